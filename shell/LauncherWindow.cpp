/*
 * Builds the launcher's ring of game buttons and turns pointing and clicking on them into emblems,
 * titles and opened games. The constructor creates and connects the controls but gives them no
 * pictures; Form_Load sizes the window, runs the splash and fills the pictures in, so it has to
 * run before the window is first shown. Pointer moves over a button arrive with its index, and
 * lastHover_ remembers the button whose emblem was last called up, so that repeated moves cost
 * nothing. A click hides the launcher, and the game window's Closed signal brings it back through
 * ShowActive.
 */
#include "LauncherWindow.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QScreen>

#include "AboutWindow.h"
#include "Fonts.h"
#include "GameWindow.h"
#include "IndexedLabel.h"
#include "KeyboardCursor.h"
#include "Placement.h"
#include "Shape.h"
#include "Twips.h"

namespace tesmira {
namespace {

constexpr int kClientWidth = 5085;
constexpr int kClientHeight = 4965;
const QColor kRingColour(64, 64, 64);

// Left and top of the eight buttons, clockwise from the top of the ring.
constexpr std::array<QPoint, kGameCount> kButtonPlaces = {{{2190, 120},
                                                           {3600, 750},
                                                           {4230, 2160},
                                                           {3600, 3570},
                                                           {2190, 4170},
                                                           {750, 3570},
                                                           {180, 2130},
                                                           {780, 720}}};

}  // namespace

Form1::Form1(Services& services, const GameRegistry& games)
    : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      services_(services),
      games_(games),
      keys_(new KeyboardCursor(*this, KeyboardCursor::TabKey::WalksControls)) {
    setWindowTitle(QStringLiteral("Tesmira Halvon 1.0"));
    setWindowIcon(services.pictures.LauncherIcon());
    // Without tracking, Qt delivers moves only while a mouse button is held, and mouseMoveEvent
    // could not clear the emblem when the pointer merely passes over the bare window.
    setMouseTracking(true);

    shape1_ = new Shape(this, Shape::Kind::Circle);
    PlaceInTwips(*shape1_, 480, 420, 4095, 4095);
    shape1_->SetBorderColor(kRingColour);
    shape2_ = new Shape(this, Shape::Kind::Square);
    PlaceInTwips(*shape2_, 450, 420, 4095, 4095);
    shape2_->SetBorderColor(kRingColour);

    for (int i = 0; i < kGameCount; ++i) {
        auto* button = new IndexedLabel(this, i);
        PlaceInTwips(*button, kButtonPlaces[Slot(i)].x(), kButtonPlaces[Slot(i)].y(), 630, 630);
        connect(button, &IndexedLabel::MouseMove, this,
                [this](int index) { Image2_MouseMove(index); });
        connect(button, &IndexedLabel::Click, this, &Form1::Image2_Click);
        button->setAccessibleName(
            QString::fromUtf8(FrameOf(i).name.data(), static_cast<int>(FrameOf(i).name.size())));
        image2_[Slot(i)] = button;
    }
    for (int i = 0; i < kGameCount; ++i) {
        auto* emblem = new IndexedLabel(this, i);
        PlaceInTwips(*emblem, 0, 0, 2250, 2250);
        emblem->hide();
        emblem->SetKeyboardSkipped();
        connect(emblem, &IndexedLabel::MouseMove, this,
                [this](int index) { Image3_MouseMove(index); });
        image3_[Slot(i)] = emblem;
    }
    image4_ = new IndexedLabel(this);
    PlaceInTwips(*image4_, 1980, 1800, 1200, 1485);
    image4_->setToolTip(QStringLiteral("Info ..."));
    image4_->setAccessibleName(QStringLiteral("Info"));
    connect(image4_, &IndexedLabel::Click, this, &Form1::Image4_Click);
    // A later sibling is stacked above earlier ones, so the figure would cover them. Form_Load
    // moves the emblems to 1380, where their 2250 twips reach 3630 and enclose the whole figure
    // (1980 to 3180 across, 1800 to 3285 down); a move over a visible emblem hides it and uncovers
    // the figure.
    for (IndexedLabel* emblem : image3_) emblem->raise();  // designed above the figure

    label1_ = new IndexedLabel(this);
    PlaceInTwips(*label1_, 1410, 3720, 2175, 255);
    label1_->SetColours(Qt::black, Qt::white);
    label1_->setFont(LayoutFont("Tahoma", 8.25, QFont::Bold));
    label1_->setAlignment(Qt::AlignCenter);
    label1_->SetKeyboardSkipped();

    // Tab follows the button indices, clockwise from the top of the ring, and comes to the figure
    // last.
    std::vector<IndexedLabel*> tabOrder(image2_.begin(), image2_.end());
    tabOrder.push_back(image4_);
    keys_->SetTabOrder(std::move(tabOrder));
}

void Form1::Form_Load() {
    setFixedSize(TwipsSize(kClientWidth, kClientHeight));
    services_.settings.LoadLevels();
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::black);
    setPalette(colours);
    setAutoFillBackground(true);
    lastHover_ = 7;
    for (IndexedLabel* button : image2_) button->setCursor(services_.pictures.HandCursor());
    image4_->setCursor(services_.pictures.HandCursor());
    for (IndexedLabel* emblem : image3_) MoveInTwips(*emblem, 1380, 1380);
    // Centring works from the window's current size, so it has to follow setFixedSize.
    CentreOn(*this, screen()->availableGeometry());
    ShowAbout();
    SetPictures();
}

void Form1::SetPictures() {
    // Not in the constructor: they are drawn while the splash is on show, so that it comes up
    // sooner.
    for (int i = 0; i < kGameCount; ++i) {
        Image2(i).SetPicture(services_.pictures.GameButton(i));
        Image3(i).SetPicture(services_.pictures.GameEmblem(i));
    }
    image4_->SetPicture(services_.pictures.Thinker());
}

void Form1::Form_Resize() {
    // Minimising leaves emblem and title alone; restoring sends another state change with neither
    // bit set, and that one clears them.
    if (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)) return;
    HideEmblems();
    label1_->clear();
}

void Form1::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Form_Resize();
}

void Form1::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Coming back from the task bar counts as a resize, as it does for a form.
    if (event->type() == QEvent::WindowStateChange) Form_Resize();
}

void Form1::mouseMoveEvent(QMouseEvent*) { ResetHover(); }

// Hiding the launcher for a game does not come through here, so Unloaded is emitted for a real
// close only.
void Form1::closeEvent(QCloseEvent* event) {
    event->accept();
    emit Unloaded();
}

void Form1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Runs at each show, so the arrows and Tab work again after a game has closed.
    keys_->setFocus(Qt::ActiveWindowFocusReason);
}

// The old emblem goes before the new one appears, so at most one is visible: moving from button 2
// to 3 hides emblem 2, shows 3 and changes the title, and further moves over 3 return at once.
void Form1::Image2_MouseMove(int index) {
    if (index == lastHover_) return;
    lastHover_ = static_cast<std::int16_t>(index);
    HideEmblems();
    Image3(index).show();
    Image3(index).raise();
    label1_->setText(QString::fromStdString(LauncherTitle(index)));
}

void Form1::Image2_Click(int index) {
    // Read while the launcher is on screen: a hidden window's frame is no longer looked up.
    const QRect area = frameGeometry();
    const QMargins frame = FrameMargins(*this);
    hide();
    QCoreApplication::processEvents();  // the launcher disappears before the game is built
    // The index is cast straight to a GameId, so the buttons have to keep the order of that
    // enumeration.
    GameWindow* window = games_.Build(static_cast<GameId>(index), services_);
    openGame_ = window;
    connect(window, &GameWindow::Closed, this, &Form1::ShowActive);
    window->Open(area, frame);
}

void Form1::ShowActive() {
    show();
    raise();
    activateWindow();
}

void Form1::Image3_MouseMove(int) { ResetHover(); }

void Form1::Image4_Click() { ShowAbout(); }

void Form1::ResetHover() {
    HideEmblems();
    label1_->clear();
    // No button has index -1, so pointing again at the button just left brings its emblem back.
    lastHover_ = -1;
}

void Form1::HideEmblems() {
    for (IndexedLabel* emblem : image3_) emblem->hide();
}

void Form1::ShowAbout() {
    // The window lives on the stack, and exec returns only once it is closed; Form_Load relies on
    // this wait for the splash.
    FormBrontel about(services_, *this);
    about.exec();
}

}  // namespace tesmira
