#include "GameWindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>

#include "FreedMemory.h"
#include "Placement.h"
#include "Twips.h"

namespace tesmira {

GameWindow::GameWindow(Services& services, GameId game)
    : QMainWindow(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                               Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      services_(services),
      game_(game),
      client_(new QWidget(this)) {
    const GameFrame& frame = FrameOf(game);
    setWindowTitle(WindowCaption(GameIndex()));
    setWindowIcon(services.pictures.GameIcon(GameIndex()));
    setCentralWidget(client_);
    client_->setMouseTracking(true);
    client_->installEventFilter(this);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    SetClientSize(frame.clientTwips.width(), frame.clientTwips.height());

    mnuGame_ = menuBar()->addMenu(QStringLiteral("Juego"));
    mnuNew_ = mnuGame_->addAction(QStringLiteral("Nuevo"), this, [this] { MnuNew_Click(); });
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

void GameWindow::Open(const QRect& launcherArea) {
    adjustSize();
    const bool onLauncher = FrameOf(game_).centreOnLauncher && launcherArea.isValid();
    const QRect area = onLauncher ? launcherArea : screen()->availableGeometry();
    CentreOn(*this, area);
    show();
    CentreOn(*this, area);  // again, now that the frame around the window is known
    setWindowState(windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
    raise();
    activateWindow();
}

void GameWindow::MnuHelp_Click() {
    const QString path = QString::fromStdString(services_.settings.ProgramFolder()) + kHelpDocument;
    services_.shell.Open(QUrl::fromLocalFile(path));
}

void GameWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    if (closed_) return;
    closed_ = true;
    emit Closed();
    ReleaseWhenIdle();
}

bool GameWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == client_ && event->type() == QEvent::MouseMove) Form_MouseMove();
    return QMainWindow::eventFilter(watched, event);
}

bool GameWindow::Confirm(const QString& text, const QString& title) {
    return !closed_ && services_.dialogs.Ask(this, text, title) && !closed_;
}

void GameWindow::Tell(const QString& text, MessageIcon icon, const QString& title) {
    if (!closed_) services_.dialogs.Tell(this, text, icon, title);
}

bool GameWindow::Yield() {
    if (closed_) return false;
    ++yieldDepth_;
    QCoreApplication::processEvents();
    --yieldDepth_;
    if (closed_) ReleaseWhenIdle();
    return !closed_;
}

void GameWindow::ReleaseWhenIdle() {
    // Deleting the window while one of its handlers waits inside Yield() would pull the model
    // from under it; the outermost Yield() releases it instead, and the deletion itself runs
    // once control is back in the main event loop.
    if (yieldDepth_ > 0 || released_) return;
    released_ = true;
    deleteLater();
}

std::int16_t GameWindow::StoredLevel() const {
    return services_.settings.Levels()[static_cast<std::size_t>(GameIndex())];
}

void GameWindow::SaveLevel(int value) {
    services_.settings.SaveLevel(static_cast<std::int16_t>(value),
                                 static_cast<std::int16_t>(GameIndex()));
}

void GameWindow::SetClientSize(int widthTwips, int heightTwips) {
    client_->setFixedSize(TwipsSize(widthTwips, heightTwips));
}

}  // namespace tesmira
