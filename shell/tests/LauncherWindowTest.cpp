/*
 * Checks the launcher: hovering over a button shows that game's emblem and title, a click hides
 * the launcher and opens the game, and closing the game brings it back. The fixture arranges for
 * the splash to be closed, then runs Form_Load and only then shows the window, because the splash
 * is modal and opens inside the load. Tests move the pointer with PointAt and read the emblems,
 * the title and LastHover. LastHover starts at 7 and becomes -1 on a reset, and many expectations
 * rest on that. The last test checks the same rules under a long run of random input.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "AboutWindow.h"
#include "GameWindow.h"
#include "IndexedLabel.h"
#include "LauncherWindow.h"
#include "ModalHelpers.h"
#include "RandomInputDriver.h"
#include "TestServices.h"
#include "Twips.h"

namespace tesmira {
namespace {

// No game registered: every button opens the bare frame of its game.
const GameRegistry kFrames;

// Clicks the splash away as soon as the launcher's load shows it.
void CloseSplashWhenItOpens() {
    WhenModalOpens([](QWidget& modal) {
        // A failed ASSERT leaves only this lambda, so a modal window of another type would not be
        // clicked.
        ASSERT_NE(qobject_cast<FormBrontel*>(&modal), nullptr);
        QTest::mouseClick(&modal, Qt::LeftButton, {}, QPoint(5, 5));
    });
}

class LauncherTest : public ::testing::Test {
protected:
    void SetUp() override {
        CloseSplashWhenItOpens();
        launcher.Form_Load();
        launcher.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&launcher));
    }
    // A game window is separate from the launcher, so it is closed here, while the launcher and
    // the services it was built with still exist.
    void TearDown() override {
        if (launcher.OpenGame() != nullptr) CloseWindow(launcher.OpenGame());
    }

    // Moves the pointer to a point of the launcher, as a real mouse does.
    void PointAt(QPoint point) { QTest::mouseMove(&launcher, point); }
    // geometry() is relative to the parent, so this works only for direct children of the
    // launcher. Whatever lies on top at that point gets the move, which is the emblem and not the
    // figure while an emblem is on show.
    void PointAt(const QWidget& control) { PointAt(control.geometry().center()); }
    // This is pixel (10, 320) in a window of 339 by 331, near the lower left corner and clear of
    // the buttons.
    QPoint Background() const { return TwipsPoint(150, 4800); }

    // The emblems on show, by index.
    std::vector<int> EmblemsShown() const {
        // Collects the indexes of all visible emblems, so a test also notices two on show at once.
        std::vector<int> shown;
        for (int i = 0; i < kGameCount; ++i)
            if (launcher.Image3(i).isVisible()) shown.push_back(i);
        return shown;
    }
    void ExpectShowing(int game) const {
        EXPECT_EQ(EmblemsShown(), std::vector<int>{game});
        EXPECT_EQ(launcher.Label1().text(), QString::fromStdString(LauncherTitle(game)));
        EXPECT_EQ(launcher.LastHover(), game);
    }
    // LastHover is left out on purpose, since nothing on show can go with different values: 7 at
    // the start, -1 after a reset, or the last button after the window was minimised.
    void ExpectNothingShown() const {
        EXPECT_TRUE(EmblemsShown().empty());
        EXPECT_TRUE(launcher.Label1().text().isEmpty());
    }

    TestServices services;
    // Declared after services, because it is built from them and must be destroyed before them.
    Form1 launcher{services.Get(), kFrames};
};

TEST(LauncherStartUp, TheSplashComesBeforeTheLauncherAndTheSettingsAreWritten) {
    TestServices services;
    Form1 launcher(services.Get(), kFrames);
    bool launcherHiddenDuringSplash = false;
    // The launcher's visibility can only be sampled in here, while the splash is up; once
    // Form_Load returns, the splash is gone.
    WhenModalOpens([&](QWidget& modal) {
        launcherHiddenDuringSplash = !launcher.isVisible();
        QTest::keyClick(&modal, Qt::Key_X);
    });
    launcher.Form_Load();
    EXPECT_TRUE(launcherHiddenDuringSplash);
    // By the end of the load the file holds all eight games in index order, each with its name on
    // one line and level 0 on the next.
    EXPECT_EQ(services.SettingsFileText(),
              "Fosko\r\n 0 \r\nCelvatine\r\n 0 \r\nPilune\r\n 0 \r\nDova\r\n 0 \r\n"
              "Sirelo\r\n 0 \r\nArdix\r\n 0 \r\nUvo\r\n 0 \r\nNerla\r\n 0 \r\n");
    launcher.show();
    EXPECT_EQ(launcher.windowTitle(), "Tesmira Halvon 1.0");
    EXPECT_EQ(GeometryInTwips(launcher).size(), QSize(5085, 4965));
    EXPECT_EQ(launcher.LastHover(), 7);
    EXPECT_EQ(launcher.palette().color(QPalette::Window), QColor(Qt::black));
}

TEST_F(LauncherTest, LayoutInTwips) {
    const QRect buttons[] = {{2190, 120, 630, 630},  {3600, 750, 630, 630},  {4230, 2160, 630, 630},
                             {3600, 3570, 630, 630}, {2190, 4170, 630, 630}, {750, 3570, 630, 630},
                             {180, 2130, 630, 630},  {780, 720, 630, 630}};
    for (int i = 0; i < kGameCount; ++i) {
        EXPECT_EQ(GeometryInTwips(launcher.Image2(i)), buttons[i]);
        // All emblems share one square, so no more than one should be visible. It runs from 1380
        // to 3630 both ways and so contains the figure, which spans 1980 to 3180 across and 1800
        // to 3285 down.
        EXPECT_EQ(GeometryInTwips(launcher.Image3(i)), QRect(1380, 1380, 2250, 2250));
        EXPECT_EQ(launcher.Image2(i).cursor().hotSpot(), QPoint(3, 0));
        EXPECT_TRUE(launcher.Image2(i).Shows(services.Get().pictures.GameButton(i))) << i;
        EXPECT_TRUE(launcher.Image3(i).Shows(services.Get().pictures.GameEmblem(i))) << i;
    }
    EXPECT_TRUE(launcher.Image4().Shows(services.Get().pictures.Thinker()));
    EXPECT_EQ(GeometryInTwips(launcher.Image4()), QRect(1980, 1800, 1200, 1485));
    EXPECT_EQ(launcher.Image4().toolTip(), "Info ...");
    EXPECT_EQ(GeometryInTwips(launcher.Label1()), QRect(1410, 3720, 2175, 255));
    ExpectNothingShown();
}

TEST_F(LauncherTest, TheTitlesOfTheGames) {
    const char* titles[] = {"·  F O S K O  ·", "·  C E L V A T I N E  ·", "·  P I L U N E  ·",
                            "·  D O V A  ·",   "·  S I R E L O  ·",       "·  A R D I X  ·",
                            "·  U V O  ·",     "·  N E R L A  ·"};
    for (int i = 0; i < kGameCount; ++i) {
        PointAt(launcher.Image2(i));
        EXPECT_EQ(launcher.Label1().text(), QString::fromUtf8(titles[i]));
        // Pins the exact code point of the dot, because similar looking characters are easy to mix
        // up in the source.
        EXPECT_EQ(launcher.Label1().text().at(0), QChar(0x00B7));
    }
}

TEST_F(LauncherTest, TheFirstHoverOnButtonSevenShowsNothing) {
    // LastHover already is 7, so pointing at button 7 looks like no change and nothing is shown,
    // even on a second move within the button. The background sets it to -1, after which the same
    // button counts as new.
    PointAt(launcher.Image2(7));
    PointAt(launcher.Image2(7).geometry().center() + QPoint(3, 2));
    ExpectNothingShown();
    EXPECT_EQ(launcher.LastHover(), 7);
    PointAt(Background());
    EXPECT_EQ(launcher.LastHover(), -1);
    PointAt(launcher.Image2(7));
    ExpectShowing(7);
}

TEST_F(LauncherTest, MovingFromButtonToButtonSwitchesEmblemAndTitle) {
    PointAt(launcher.Image2(0));
    ExpectShowing(0);
    PointAt(launcher.Image2(1));
    ExpectShowing(1);
    EXPECT_TRUE(launcher.Image3(1).geometry().contains(launcher.Image4().geometry()));
    EXPECT_EQ(launcher.childAt(launcher.Image4().geometry().center()), &launcher.Image3(1))
        << "the emblem covers the figure";
}

TEST_F(LauncherTest, BackgroundAndEmblemResetTheHoverButTitleAndFigureDoNot) {
    PointAt(launcher.Image2(2));
    PointAt(launcher.Label1());
    ExpectShowing(2);
    // The emblem covers the middle of the window and receives the move itself. That resets the
    // hover, so the emblem disappears under the pointer.
    PointAt(launcher.Image3(2).geometry().center());
    ExpectNothingShown();
    EXPECT_EQ(launcher.LastHover(), -1);

    PointAt(launcher.Image2(3));
    PointAt(Background());
    ExpectNothingShown();

    PointAt(launcher.Image2(4));
    PointAt(TwipsPoint(4500, 500));  // inside the square, outside the ring: a shape
    ExpectNothingShown();

    // With no emblem on show the figure is uncovered; pointing at it changes nothing.
    PointAt(launcher.Image4());
    EXPECT_EQ(launcher.LastHover(), -1);
}

TEST_F(LauncherTest, AClickHidesTheLauncherAndOpensTheGameWhichBringsItBack) {
    PointAt(launcher.Image2(6));
    QTest::mouseClick(&launcher.Image2(6), Qt::LeftButton);
    EXPECT_FALSE(launcher.isVisible());
    QPointer<GameWindow> game = launcher.OpenGame();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->Game(), GameId::Uvo);
    EXPECT_TRUE(game->isVisible());
    EXPECT_EQ(game->windowState(), Qt::WindowNoState);

    game->close();
    EXPECT_TRUE(launcher.isVisible());
    // The hover from before the click outlives the time the launcher was hidden, so emblem 6 and
    // its title are on show again without a new move.
    ExpectShowing(6);
    // The launcher is back as soon as the game closes, but the game window itself is only gone
    // after this.
    FlushDeletes();
    EXPECT_TRUE(game.isNull());

    QTest::mouseClick(&launcher.Image2(0), Qt::LeftButton);
    ASSERT_NE(launcher.OpenGame(), nullptr);
    EXPECT_EQ(launcher.OpenGame()->Game(), GameId::Fosko) << "opening again works";
}

// The launcher is gone from the screen before the game window is built: it hides, lets the event
// loop run once, and only then builds and opens the game.
TEST(LauncherClick, HidesThenYieldsOnceThenOpensTheGame) {
    TestServices services;
    GameRegistry games;
    // The factory below is registered before the launcher exists, so it reaches the launcher
    // through this pointer, which is set right after construction and before the click.
    Form1* launcherSeen = nullptr;
    bool hiddenWhenBuilt = false;
    bool yieldedBeforeBuilt = false;
    bool hiddenWhenYielded = false;
    bool secondPassBeforeBuilt = false;
    games.Register(GameId::Dova, [&](Services& s) {
        hiddenWhenBuilt = !launcherSeen->isVisible();
        return new GameWindow(s, GameId::Dova);
    });
    Form1 launcher(services.Get(), games);
    launcherSeen = &launcher;
    CloseSplashWhenItOpens();
    launcher.Form_Load();
    launcher.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&launcher));

    // Due at the next pass of the event loop, and the second one due at the pass after.
    QTimer::singleShot(0, &launcher, [&] {
        // Runs during the yield inside the click. Both flags start as false, so a click that never
        // yielded would fail the test.
        yieldedBeforeBuilt = launcher.OpenGame() == nullptr;
        hiddenWhenYielded = !launcher.isVisible();
        // Armed during the first pass, so it can run before the game is built only if the launcher
        // yields a second time. Run any later, it finds the open game and leaves the flag false.
        QTimer::singleShot(0, &launcher, [&] { secondPassBeforeBuilt = !launcher.OpenGame(); });
    });
    QTest::mouseClick(&launcher.Image2(3), Qt::LeftButton);
    EXPECT_TRUE(hiddenWhenYielded) << "the yield comes after the launcher hid";
    EXPECT_TRUE(yieldedBeforeBuilt) << "and before the game was built";
    EXPECT_FALSE(secondPassBeforeBuilt) << "once";
    EXPECT_TRUE(hiddenWhenBuilt);
    ASSERT_NE(launcher.OpenGame(), nullptr);
    EXPECT_TRUE(launcher.OpenGame()->isVisible());
    EXPECT_FALSE(launcher.isVisible());
    CloseWindow(launcher.OpenGame());
}

TEST_F(LauncherTest, OnlyTheLeftButtonOpensAGame) {
    QTest::mouseClick(&launcher.Image2(1), Qt::RightButton);
    EXPECT_TRUE(launcher.isVisible());
    EXPECT_EQ(launcher.OpenGame(), nullptr);
}

TEST_F(LauncherTest, TheFigureShowsTheAboutWindowOverTheLauncher) {
    bool launcherVisible = false;
    // The About window is modal and runs inside the click on the figure, so the launcher's
    // visibility has to be read in here. The click below returns only once the window has been
    // closed.
    WhenModalOpens([&](QWidget& modal) {
        launcherVisible = launcher.isVisible();
        QTest::mouseClick(&modal, Qt::LeftButton, {}, QPoint(5, 5));
    });
    QTest::mouseClick(&launcher.Image4(), Qt::LeftButton);
    EXPECT_TRUE(launcherVisible);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(LauncherTest, ClosingTheLauncherEndsTheProgram) {
    QSignalSpy unloaded(&launcher, &Form1::Unloaded);
    launcher.close();
    EXPECT_EQ(unloaded.count(), 1);
}

TEST_F(LauncherTest, ComingBackFromMinimisedClearsTheEmblem) {
    PointAt(launcher.Image2(5));
    launcher.setWindowState(Qt::WindowMinimized);
    launcher.setWindowState(Qt::WindowNoState);
    ExpectNothingShown();
    // The emblem is cleared while LastHover still names button 5, the same kind of mismatch as at
    // the start with 7.
    EXPECT_EQ(launcher.LastHover(), 5) << "a resize leaves LastHover as it was";
}

// Closes every About window as soon as it shows, from inside its own modal loop.
class AboutCloser : public QObject {
public:
    // Installed on the application because the About windows are created by the launcher and the
    // test has no pointer to them.
    AboutCloser() { qApp->installEventFilter(this); }
    ~AboutCloser() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && qobject_cast<FormBrontel*>(watched) != nullptr) {
            QPointer<QWidget> about = static_cast<QWidget*>(watched);
            // At the Show event the window may not yet be running its modal loop, so the click
            // waits for the next pass of the event loop. The QPointer covers the case that the
            // window has gone by then.
            QTimer::singleShot(0, about, [about] {
                if (about) QTest::mouseClick(about, Qt::LeftButton, {}, QPoint(5, 5));
            });
            // Counted when the window shows, ahead of the click that closes it.
            ++closed;
        }
        // Returning false lets the event continue to its receiver; the filter only watches.
        return false;
    }
    int closed = 0;
};

TEST_F(LauncherTest, RandomInputKeepsTheEmblemAndTitleInStepWithThePointer) {
    AboutCloser aboutCloser;
    int gamesOpened = 0;
    RandomInputDriver driver(launcher, services.dialogs, 2024);
    driver.WhenHidden([&] {
        // A game opened: it is on show in the launcher's place, and closing it brings it back.
        QPointer<GameWindow> game = launcher.OpenGame();
        ASSERT_NE(game, nullptr);
        EXPECT_TRUE(game->isVisible());
        ++gamesOpened;
        // Brings the launcher back before the next check, which asserts that it is visible and
        // that no game is open.
        CloseWindow(game);
        EXPECT_TRUE(game.isNull());
    });
    // The empty title stands for no hover, which with the eight games makes nine permitted texts.
    QStringList titles = {QString()};
    for (int i = 0; i < kGameCount; ++i) titles << QString::fromStdString(LauncherTitle(i));
    const int sent = driver.Run(3000, [&](int step, const std::string& event) {
        SCOPED_TRACE("step " + std::to_string(step) + ": " + event);
        ASSERT_TRUE(launcher.isVisible());
        ASSERT_EQ(launcher.OpenGame(), nullptr);
        const std::vector<int> shown = EmblemsShown();
        ASSERT_LE(shown.size(), 1u);
        // The check goes one way only. A visible emblem must agree with LastHover and the title,
        // but with none visible LastHover may still name a button, as it does at the start and
        // after a resize.
        if (!shown.empty()) {
            ASSERT_EQ(launcher.LastHover(), shown.front());
            ASSERT_EQ(launcher.Label1().text(), QString::fromStdString(LauncherTitle(shown.front())));
        }
        ASSERT_TRUE(titles.contains(launcher.Label1().text()))
            << launcher.Label1().text().toStdString();
    });
    EXPECT_GE(sent, 2999) << "the launcher stayed open throughout";
    // Without these lower bounds the run could pass on input that never touched a button or the
    // figure.
    EXPECT_GT(gamesOpened, 5) << "the input reached the buttons";
    EXPECT_GT(aboutCloser.closed, 0) << "the input reached the figure";
}

}  // namespace
}  // namespace tesmira
