/*
 * Checks the frame that a game window is built on: its caption, menu and size, its keys and
 * pointer moves, its questions, its stored level, how it closes and where it opens. The fixture
 * opens one Fosko CountingWindow on test services that record dialogs, opened pages and settings;
 * a test then acts through events or menu commands and reads the counters or the records. A closed
 * window is deleted later, so tests flush the pending deletes before they look whether it is gone.
 * The placement tests start with plain widgets and rectangles and end with real game windows.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>

#include "GameWindow.h"
#include "IndexedLabel.h"
#include "KeyboardCursor.h"
#include "Placement.h"
#include "TestServices.h"
#include "Twips.h"

namespace tesmira {
namespace {

// A frame that counts its menu commands and can be told to yield from "Nuevo".
class CountingWindow : public GameWindow {
public:
    // The text field gives the client a child that can hold the focus and lie under the pointer.
    // It covers x 10 to 89 and y 10 to 29, so the pointer test is on it at (20, 15) and off it at
    // (150, 150).
    CountingWindow(Services& services, GameId game) : GameWindow(services, game) {
        auto* field = new QLineEdit(&Client());
        field->setGeometry(10, 10, 80, 20);
        field->setFocus();
    }
    using GameWindow::Confirm;
    using GameWindow::SaveLevel;
    using GameWindow::StoredLevel;
    using GameWindow::Yield;

    int news = 0;
    int resets = 0;
    int backgroundMoves = 0;
    // Empty unless a test sets it, and tested before the call because calling an empty
    // std::function throws. It runs inside the menu handler, so a test can close the window while
    // the window's own code is still on the stack.
    std::function<void()> onNew;

protected:
    void MnuNew_Click() override {
        ++news;
        if (onNew) onNew();
    }
    void MnuReset_Click() override { ++resets; }
    void Form_MouseMove() override { ++backgroundMoves; }
};

// A dash takes the place of each separator, so comparing the list checks the order and where the
// separator stands as well as the names.
QStringList MenuCaptions(const GameWindow& window) {
    QStringList captions;
    for (QAction* action : window.MnuGame().actions())
        captions << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return captions;
}

TEST(GameWindow, CaptionMenuAndClientSizeOfEveryGame) {
    struct Case {
        GameId game;
        const char* caption;
        QStringList menu;
        QSize client;
    };
    const QStringList plain = {"Nuevo", "-", "Ayuda"};
    const Case cases[] = {
        {GameId::Fosko,
         "  f o s k o",
         {"Nuevo", "Reiniciar", "Solución", "-", "Ayuda"},
         {3255, 4185}},
        {GameId::Celvatine,
         "  c e l v a t i n e",
         {"Nuevo", "Reiniciar", "-", "Ayuda"},
         {3345, 5475}},
        {GameId::Pilune, "  p i l u n e", plain, {5280, 5880}},
        {GameId::Dova, "  d o v a", plain, {3390, 4095}},
        {GameId::Sirelo, "  s i r e l o", plain, {2910, 3810}},
        {GameId::Ardix, "  a r d i x", plain, {6225, 3600}},
        {GameId::Uvo, "  u v o", plain, {4530, 3825}},
        {GameId::Nerla, "  n e r l a", {"Nuevo", "Reiniciar", "-", "Ayuda"}, {6735, 5220}},
    };
    // One set of services serves all eight windows, which is why the record of opened pages is
    // emptied before each Help command: the second game would otherwise find two entries.
    TestServices services;
    for (const Case& c : cases) {
        // Built on the stack and never shown, so whatever is compared below has to be ready when
        // the constructor returns.
        GameWindow window(services.Get(), c.game);
        EXPECT_EQ(window.windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(window.menuBar()->actions().size(), 1);
        EXPECT_EQ(window.MnuGame().title(), "&Juego") << "shown as Juego, opened with Alt+J";
        EXPECT_EQ(MenuCaptions(window), c.menu) << c.caption;
        EXPECT_EQ(window.MnuNew().shortcut(), QKeySequence(Qt::Key_F2));
        EXPECT_EQ(window.MnuHelp().shortcut(), QKeySequence(Qt::Key_F1));
        EXPECT_EQ(GeometryInTwips(window.Client()).size(), c.client) << c.caption;
        // QIcon has no equality operator; equal cache keys show that the window holds a copy of
        // the very icon the pictures hand out.
        EXPECT_EQ(window.windowIcon().cacheKey(),
                  services.Get().pictures.GameIcon(IndexOf(c.game)).cacheKey())
            << c.caption;
        // Help opens the game's own page, named for its folder, as a plain file: an opener
        // that drops a fragment would otherwise land at the manual's top.
        services.shell.opened.clear();
        window.MnuHelp().trigger();
        ASSERT_EQ(services.shell.opened.size(), 1u);
        const QUrl help = services.shell.opened[0];
        EXPECT_TRUE(help.isLocalFile()) << c.caption;
        EXPECT_FALSE(help.hasFragment()) << c.caption;
        // Only the end of the path is compared, leaving the program folder out of it. For Fosko it
        // is /manual/fosko.htm.
        EXPECT_TRUE(help.toLocalFile().endsWith(
            QStringLiteral("/manual/%1.htm").arg(QLatin1String(FrameOf(c.game).folder))))
            << help.toString().toStdString();
    }
}

class GameWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        services.Settings().LoadLevels();
        window = OpenWindow<CountingWindow>(services, GameId::Fosko);
    }
    // The closing tests have already emptied the pointer when this runs, so CloseWindow is handed
    // null there.
    void TearDown() override { CloseWindow(window); }

    TestServices services;
    // Does not own the window. It turns null when the window is destroyed, which is how the
    // closing tests see that the deletion took place.
    QPointer<CountingWindow> window;
};

TEST_F(GameWindowTest, FunctionKeysWorkWhileAChildHasTheFocus) {
    window->Client().findChild<QLineEdit*>()->setFocus();
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(qobject_cast<QLineEdit*>(focus), nullptr);
    // The key is sent to the text field, not to the window, so the count rises only if the menu's
    // shortcut takes F2 even there.
    QTest::keyClick(focus, Qt::Key_F2);
    EXPECT_EQ(window->news, 1);
    QTest::keyClick(focus, Qt::Key_F1);
    ASSERT_EQ(services.shell.opened.size(), 1u);
    EXPECT_EQ(services.shell.opened[0],
              QUrl::fromLocalFile(QString::fromStdString(services.Settings().ProgramFolder()) +
                                  "manual/fosko.htm"));
    // Fosko is one of the three games with Reiniciar in the menu, so there is a command to
    // trigger.
    window->MnuReset()->trigger();
    EXPECT_EQ(window->resets, 1);
    EXPECT_TRUE(window->isVisible()) << "help leaves the game going";
}

TEST_F(GameWindowTest, TheJuegoMenuOpensFromTheBoardWithF10OrAltJ) {
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    for (const Case c : {Case{Qt::Key_F10, {}}, Case{Qt::Key_J, Qt::AltModifier}}) {
        // Each round has to begin on the board: the constructor gave the focus to the text field,
        // and the first round ends in the menu.
        window->Keys().setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->Keys().hasFocus(); }));
        // Both rounds use the same window, so the count is compared with its value before the key:
        // 0 to 1, then 1 to 2.
        const int resets = window->resets;
        QTest::keyClick(&window->Keys(), c.key, c.modifiers);
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->MnuGame().isVisible(); })) << c.key;
        // Nuevo must already be the active entry, because the single Down below counts on it. With
        // no active entry, Down would stop on Nuevo and Return would not reset.
        EXPECT_EQ(window->MnuGame().activeAction(), &window->MnuNew()) << c.key;
        QTest::keyClick(&window->MnuGame(), Qt::Key_Down);  // "Reiniciar"
        QTest::keyClick(&window->MnuGame(), Qt::Key_Return);
        EXPECT_EQ(window->resets, resets + 1) << c.key;
        EXPECT_FALSE(window->MnuGame().isVisible());
    }
}

TEST_F(GameWindowTest, PointerMovesOverTheBackgroundReachFormMouseMove) {
    QTest::mouseMove(&window->Client(), QPoint(150, 150));
    // A second, different point makes sure of a real move even if the pointer already stood at the
    // first one.
    QTest::mouseMove(&window->Client(), QPoint(151, 150));
    EXPECT_GE(window->backgroundMoves, 1);
    const int before = window->backgroundMoves;
    QTest::mouseMove(&window->Client(), QPoint(20, 15));  // over the text field
    EXPECT_EQ(window->backgroundMoves, before);
}

TEST_F(GameWindowTest, ConfirmAsksWithTheQuestionIconAndCancelAnswersNo) {
    // The answers are used up in order: the first Confirm gets false and the second true. The
    // second also leaves out the title, so its record must show the application's own.
    services.dialogs.AnswerNext({false, true});
    EXPECT_FALSE(window->Confirm(kNewGameQuestion, "Dominó"));
    EXPECT_TRUE(window->Confirm(kResetQuestion));
    ASSERT_EQ(services.dialogs.Calls().size(), 2u);
    EXPECT_EQ(services.dialogs.Calls()[0],
              (DialogCall{true, "Quieres empezar otra partida?", "Dominó", MessageIcon::Question}));
    EXPECT_EQ(services.dialogs.Calls()[1], (DialogCall{true, "Quieres reiniciar la partida?",
                                                       "Tesmira", MessageIcon::Question}));
}

TEST_F(GameWindowTest, LevelsAreReadAndStoredUnderTheGamesOwnIndex) {
    // The file is replaced after SetUp opened the window, so StoredLevel has to give the level as
    // it is now.
    services.LoadSettingsFile("Fosko\r\n 2 \r\nCelvatine\r\n 1 \r\n");
    EXPECT_EQ(window->StoredLevel(), 2);
    window->SaveLevel(1);
    // Fosko's level goes from 2 to 1 while Celvatine keeps its 1. Saved under another index, the
    // first entry would still be 2.
    EXPECT_EQ(services.Settings().Levels()[0], 1);
    EXPECT_EQ(services.Settings().Levels()[1], 1);
    // Twelve characters are Fosko's whole entry: 7 for the name with its line end and 5 for the
    // level, its two spaces and its line end.
    EXPECT_EQ(services.SettingsFileText().substr(0, 12), "Fosko\r\n 1 \r\n");
}

TEST_F(GameWindowTest, ClosingAsksNothingAndDeletesTheWindow) {
    QSignalSpy closed(window.data(), &GameWindow::Closed);
    window->close();
    EXPECT_EQ(closed.count(), 1);
    EXPECT_TRUE(services.dialogs.Calls().empty());
    FlushDeletes();
    EXPECT_TRUE(window.isNull());
}

TEST_F(GameWindowTest, ClosingDuringAYieldWaitsUntilTheHandlerHasUnwound) {
    // Both flags start at the value that fails, so a handler that never ran could not pass.
    bool stillThereAfterYield = false;
    bool yieldSaidOpen = true;
    // This closure is stored in the window itself. Deleting the window before it returns would
    // destroy the closure while it runs, along with the handler's object.
    window->onNew = [&] {
        // Queued, so the close does not happen here but when Yield next processes events.
        QMetaObject::invokeMethod(window, &QWidget::close, Qt::QueuedConnection);
        yieldSaidOpen = window->Yield();    // the close is handled in here
        QCoreApplication::processEvents();  // a further yield must not pull the window away
        stillThereAfterYield = !window.isNull();
    };
    window->MnuNew().trigger();
    EXPECT_FALSE(yieldSaidOpen);
    EXPECT_TRUE(stillThereAfterYield);
    FlushDeletes();
    EXPECT_TRUE(window.isNull());
}

// Until the window manager has framed a window, which it does only after the window is shown,
// its frame is unknown; centring it as if it had none put every game 10 pixels low under a
// window manager. The frame of another window of ours stands in for it until then.
TEST(GameWindowPlace, AnUnframedWindowIsCentredWithTheFrameItWillGet) {
    const QRect area(0, 0, 1000, 800);  // centre (499, 399)
    struct Case {
        QMargins expected;
        QPoint frameTopLeft;
    };
    // QRect::center rounds down, so a side of n pixels has its centre (n - 1) / 2 from its start.
    // Unframed: 499 - 99 = 400 and 399 - 49 = 350. Framed, 202 x 121: 499 - 100 = 399 and 399 - 60
    // = 339.
    const Case cases[] = {
        {{}, {400, 350}},             // no window manager: the client is the whole window
        {{1, 20, 1, 1}, {399, 339}},  // a 202 x 121 frame centred
    };
    for (const Case& c : cases) {
        QWidget window;
        window.resize(200, 100);
        ASSERT_TRUE(FrameMargins(window).isNull()) << "never shown, so never framed";
        CentreOn(window, area, c.expected);
        EXPECT_EQ(window.pos(), c.frameTopLeft) << c.expected.top();
    }
    // Once the frame is known, it is the one used.
    QWidget shown;
    shown.resize(200, 100);
    shown.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&shown));
    ASSERT_FALSE(FrameMargins(shown).isNull()) << "the test platform frames its windows at once";
    // The margins passed here are only an expectation and must lose to the known ones. The one
    // pixel allowed below covers the rounding of odd sizes.
    CentreOn(shown, area, QMargins(0, 60, 0, 0));
    EXPECT_LE((shown.frameGeometry().center() - area.center()).manhattanLength(), 1)
        << "frame " << FrameMargins(shown).top();
}

// A window that fits the screen is centred exactly; one larger than the screen (the About window
// or Pilune at scale 2 on a 1280 x 800 screen) would lose its title bar off the top, so along the
// side that does not fit it starts at the screen's edge.
TEST(GameWindowPlace, AWindowLargerThanTheScreenKeepsItsTopAndLeftOnIt) {
    const QRect screen(0, 30, 640, 370);  // a panel above it
    struct Case {
        const char* what;
        QSize frame;
        QRect area;
        QPoint topLeft;
    };
    // The screen's centre is (319, 214), so a 200 x 100 frame goes to 319 - 99 = 220 and 214 - 49
    // = 165. Whether a side fits depends on its length against the screen, not on where it lands:
    // on the launcher the frame fits, so its x stays at -50. A frame 436 high exceeds 370 and
    // starts at y 30, while its x is still centred at 319 - 142 = 177.
    const Case cases[] = {
        {"fits: centred", {200, 100}, screen, {220, 165}},
        {"fits, on the launcher: centred there", {200, 100}, {0, 30, 100, 100}, {-50, 30}},
        {"too tall", {286, 436}, screen, {177, 30}},
        {"too wide", {700, 100}, screen, {0, 165}},
        {"too wide and too tall", {700, 436}, {100, 100, 100, 100}, {0, 30}},
        {"exactly the screen", {640, 370}, screen, {0, 30}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CentredTopLeft(c.frame, c.area, screen), c.topLeft) << c.what;

    // And so does a real window, on the test platform's screen.
    QWidget window;
    const QRect available = window.screen()->availableGeometry();
    window.resize(available.width() / 2, available.height() + 100);
    CentreOn(window, available);
    // Half the width leaves a quarter on each side: on an area 800 wide, a window of 400 starts
    // 200 in. The height is 100 too much, so the top stays at the area's edge.
    EXPECT_EQ(window.pos(), QPoint(available.left() + available.width() / 4, available.top()));
}

TEST(GameWindowPlace, FoskoAndNerlaCentreOnTheLauncherTheOthersOnTheScreen) {
    TestServices services;
    const QRect launcher(40, 30, 339, 331);
    for (GameId game : {GameId::Fosko, GameId::Nerla, GameId::Uvo}) {
        QPointer<GameWindow> window = new GameWindow(services.Get(), game);
        window->Open(launcher);
        // The area follows the game's own flag, so this checks that Open obeys the flag. It is
        // read after Open, when the window is on its screen.
        const QRect expectedArea =
            FrameOf(game).centreOnLauncher ? launcher : window->screen()->availableGeometry();
        EXPECT_LE((window->frameGeometry().center() - expectedArea.center()).manhattanLength(), 2)
            << FrameOf(game).name;
        CloseWindow(window);
    }
}

}  // namespace
}  // namespace tesmira
