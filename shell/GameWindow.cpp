#include "GameWindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDropEvent>
#include <QEventLoop>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "FreedMemory.h"
#include "IndexedLabel.h"
#include "KeyboardCursor.h"
#include "Placement.h"
#include "ProgramFiles.h"
#include "SvgArt.h"
#include "Twips.h"

namespace tesmira {

GameWindow::GameWindow(Services& services, GameId game)
    : QMainWindow(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                               Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      services_(services),
      game_(game),
      client_(new QWidget(this)),
      keys_(new KeyboardCursor(*client_, KeyboardCursor::TabKey::LeavesBoard)) {
    const GameFrame& frame = FrameOf(game);
    setWindowTitle(QString::fromStdString(WindowCaption(GameIndex())));
    // The caption's spaced letters would be read out one by one.
    setAccessibleName(
        QString::fromUtf8(frame.name.data(), static_cast<qsizetype>(frame.name.size())));
    setWindowIcon(services.pictures.GameIcon(GameIndex()));
    setCentralWidget(client_);
    client_->setMouseTracking(true);
    client_->setAcceptDrops(true);
    client_->installEventFilter(this);
    keys_->SetBoardDrop([this] { Form_DragDrop(); });
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    SetClientSize(frame.clientWidthTwips, frame.clientHeightTwips);

    // Alt+J opens it, as does F10, as in any desktop program; the caption still reads "Juego".
    mnuGame_ = menuBar()->addMenu(QStringLiteral("&Juego"));
    auto* menuKey = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(menuKey, &QShortcut::activated, this, [this] {
        menuBar()->setActiveAction(mnuGame_->menuAction());
        mnuGame_->setActiveAction(mnuNew_);  // as Alt+J does, so that the arrows start there
    });
    mnuNew_ = mnuGame_->addAction(QStringLiteral("Nuevo"), this, [this] {
        if (!NewGameRefused()) MnuNew_Click();
    });
    mnuNew_->setShortcut(Qt::Key_F2);
    if (frame.hasReset)
        mnuReset_ =
            mnuGame_->addAction(QStringLiteral("Reiniciar"), this, [this] { MnuReset_Click(); });
    if (frame.hasSolution)
        mnuSolut_ =
            mnuGame_->addAction(QStringLiteral("Solución"), this, [this] { MnuSolut_Click(); });
    mnuGame_->addSeparator();
    mnuHelp_ = mnuGame_->addAction(QStringLiteral("Ayuda"), this, [this] { MnuHelp_Click(); });
    mnuHelp_->setShortcut(Qt::Key_F1);
    // Window-wide, so that the keys work whichever control has the focus.
    for (QAction* action : mnuGame_->actions()) action->setShortcutContext(Qt::WindowShortcut);
}

// The window's controls and pictures are freed after this body, so the release waits for the
// event loop.
GameWindow::~GameWindow() { ReturnFreedMemorySoon(); }

void GameWindow::Open(const QRect& launcherArea, const QMargins& launcherFrame) {
    // The size must be settled before the window can be centred.
    adjustSize();
    // Without a valid launcher area, even a game marked for centring on the launcher goes to the
    // middle of the screen.
    const bool onLauncher = FrameOf(game_).centreOnLauncher && launcherArea.isValid();
    const QRect area = onLauncher ? launcherArea : screen()->availableGeometry();
    CentreOn(*this, area, launcherFrame);
    show();
    CentreOn(*this, area, launcherFrame);  // again, in case the frame is known now
    setWindowState(windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
    raise();
    activateWindow();
    keys_->setFocus(Qt::ActiveWindowFocusReason);  // the arrow keys are the board's, not a level's
}

void GameWindow::Say(const QString& sentence) { keys_->Announce(sentence); }

void GameWindow::KeepFocusOnBoard(const QWidget& leaving) {
    if (focusWidget() == &leaving) keys_->setFocus(Qt::OtherFocusReason);
}

void GameWindow::MnuHelp_Click() {
    // The game's own page, which leads on to its section of the manual: a "#section" in the
    // address would be dropped by most desktops' openers, a plain path never is.
    services_.shell.Open(QUrl::fromLocalFile(HelpDocumentPath(
        QString::fromStdString(services_.settings.ProgramFolder()), HelpPageOf(game_))));
}

// closed_ is set before anything else runs, so the handlers of Closed() and the woken pauses
// already see a closed window. A repeated close is accepted but announces nothing a second time.
void GameWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    if (closed_) return;
    closed_ = true;
    emit Closed();
    WakePauses();
    ReleaseWhenIdle();
}

// Drag events on the client area stop here whether accepted or not, while mouse moves go on to the
// normal handling after the game has been told.
bool GameWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == client_) {
        switch (event->type()) {
            case QEvent::MouseMove:
                Form_MouseMove();
                break;
            case QEvent::DragEnter:
            case QEvent::DragMove: {
                auto* drag = static_cast<QDragMoveEvent*>(event);
                if (IsOwnDrag(*drag)) drag->acceptProposedAction();
                return true;
            }
            case QEvent::Drop: {
                auto* drop = static_cast<QDropEvent*>(event);
                if (IsOwnDrag(*drop)) {
                    drop->acceptProposedAction();
                    Form_DragDrop();
                }
                return true;
            }
            default:
                break;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

bool GameWindow::Confirm(const QString& text, const QString& title) {
    if (closed_) return false;
    keys_->SpeakChanges();  // what the key did, before the question takes the focus
    return services_.dialogs.Ask(this, text, title) && !closed_;
}

void GameWindow::Tell(const QString& text, MessageIcon icon, const QString& title) {
    if (closed_) return;
    keys_->SpeakChanges();  // the cell that lost the game, then the message
    services_.dialogs.Tell(this, text, icon, title);
}

// With an action under way this returns before the new game has been dealt. The request is a flag,
// not a count, so several presses during one action lead to a single new game.
void GameWindow::StartNewGame() {
    if (closed_) return;
    newGamePending_ = true;
    if (ActionUnderWay()) {
        WakePauses();  // the action stops at its wait, and its end deals
        return;
    }
    RunPendingNewGames();
}

// The entry stays on the stack for as long as the work runs, including its waits. Nested actions
// leave a pending game alone; only when the stack is empty again is it dealt, so NewGame() never
// changes the board under an outer action.
void GameWindow::RunAction(const std::function<void()>& work, NewGameWhileAction whileRunning) {
    if (closed_) return;
    actions_.push_back({serial_, whileRunning});
    work();
    actions_.pop_back();
    if (!ActionUnderWay()) RunPendingNewGames();
}

void GameWindow::RunPendingNewGames() {
    // A "Nuevo" pressed during a new game's own generation asks for yet another one.
    while (newGamePending_ && !closed_) {
        // Cleared before NewGame() runs, or MayGoOn() would be false from the start and the
        // generation would stop at its first wait. A flag found set afterwards is thus a fresh
        // request and takes another turn of the loop.
        newGamePending_ = false;
        // Raised before the action is pushed, so both carry the same number: after game 4, serial_
        // becomes 5 and the action records 5.
        ++serial_;
        actions_.push_back({serial_, NewGameWhileAction::Deferred});
        NewGame();
        actions_.pop_back();
    }
    newGamePending_ = false;
    if (closed_) ReleaseWhenIdle();
}

// One refusing action anywhere on the stack is enough, even beneath a nested action that would
// defer.
bool GameWindow::NewGameRefused() const {
    return std::any_of(actions_.begin(), actions_.end(), [](const Action& action) {
        return action.whileRunning == NewGameWhileAction::Refused;
    });
}

bool GameWindow::MayGoOn() const {
    return !closed_ && !newGamePending_ && (actions_.empty() || actions_.back().serial == serial_);
}

bool GameWindow::Yield() {
    if (!MayGoOn()) return false;
    // Counted so that a close handled among these events can't delete the window before this call
    // returns.
    ++waits_;
    QCoreApplication::processEvents();
    --waits_;
    return AfterWait();
}

bool GameWindow::Pause(std::chrono::milliseconds duration) {
    // A step of 200 ms at a pace of 0.5 waits 100 ms; at a pace of 0 it rounds to 0 and only
    // yields.
    const auto scaled = std::lround(static_cast<double>(duration.count()) * services_.pace);
    if (scaled <= 0 || !isVisible()) return Yield();
    if (!MayGoOn()) return false;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    pauses_.push_back(&loop);
    ++waits_;
    // One minute is the longest wait, however slow the pace.
    timer.start(static_cast<int>(std::min<long>(scaled, 60'000)));
    loop.exec();
    --waits_;
    pauses_.erase(std::find(pauses_.begin(), pauses_.end(), &loop));
    return AfterWait();
}

// Pauses nest when an event handled in one starts another. All loops are told to quit, but an
// outer one returns only after the inner ones have unwound.
void GameWindow::WakePauses() {
    for (QEventLoop* loop : pauses_) loop->quit();
}

// The release only schedules the deletion, so members may still be read for the answer.
bool GameWindow::AfterWait() {
    if (closed_) ReleaseWhenIdle();
    return MayGoOn();
}

void GameWindow::ReleaseWhenIdle() {
    // Deleting the window while one of its handlers waits would pull the model from under it; the
    // last wait or action to end releases it instead, and the deletion itself runs once control
    // is back in the main event loop.
    if (waits_ > 0 || ActionUnderWay() || released_) return;
    // Several endings can reach this point after one close; the flag lets only the first schedule
    // the deletion.
    released_ = true;
    deleteLater();
}

std::int16_t GameWindow::StoredLevel() const {
    return services_.settings.Levels()[static_cast<std::size_t>(GameIndex())];
}

// Both numbers are narrowed to 16 bits, so the level has to fit that range.
void GameWindow::SaveLevel(int value) {
    services_.settings.SaveLevel(static_cast<std::int16_t>(value),
                                 static_cast<std::int16_t>(GameIndex()));
}

void GameWindow::SetClientSize(int widthTwips, int heightTwips) {
    client_->setFixedSize(TwipsSize(widthTwips, heightTwips));
}

QPixmap GameWindow::Picture(const QString& resource, QSize logicalSize, const QString& spokenName) {
    const qreal ratio = devicePixelRatioF();
    QPixmap picture = RenderPicture(ReadResource(resource), logicalSize, ratio);
    // Every window draws its own, so their words go with it.
    if (!spokenName.isEmpty()) SetSpokenName(picture, spokenName, this);
    return picture;
}

}  // namespace tesmira
