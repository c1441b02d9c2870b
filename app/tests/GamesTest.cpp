// What the whole program holds together: every registered window is the game of its slot, every
// picture compiled in renders, and the manual has every game's section in launcher order.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QDrag>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "GameWindow.h"
#include "Games.h"
#include "IndexedLabel.h"
#include "Keyboard.h"
#include "KeyboardCursor.h"
#include "LauncherWindow.h"
#include "ModalHelpers.h"
#include "SvgArt.h"
#include "TestServices.h"

namespace tesmira {
namespace {

TEST(Games, EveryRegisteredWindowIsTheGameOfItsSlot) {
    GameRegistry registry;
    RegisterGames(registry);
    int registered = 0;
    for (const GameFrame& game : kGames) {
        if (!registry.IsRegistered(game.id)) continue;
        ++registered;
        TestServices services;
        QPointer<GameWindow> window = registry.Build(game.id, services.Get());
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->Game(), game.id) << game.name;
        EXPECT_EQ(window->windowTitle(), QString::fromStdString(WindowCaption(IndexOf(game.id))));
        CloseWindow(window);
        EXPECT_TRUE(window.isNull()) << game.name << " outlives its closing";
    }
    EXPECT_GE(registered, 3);  // Fosko, Pilune and Uvo at least
}

// Builds and opens every registered game window in turn, and runs `check` on it.
void ForEveryOpenGameWindow(const std::function<void(const GameFrame&, GameWindow&)>& check) {
    GameRegistry registry;
    RegisterGames(registry);
    for (const GameFrame& game : kGames) {
        if (!registry.IsRegistered(game.id)) continue;
        TestServices services;
        QPointer<GameWindow> window = registry.Build(game.id, services.Get());
        ASSERT_NE(window, nullptr);
        window->Open(QRect());
        check(game, *window);
        CloseWindow(window);
    }
}

TEST(Games, EveryWindowIsNamedByItsGameAndTheFirstKeyStandsOnTheTopLeftCell) {
    ForEveryOpenGameWindow([](const GameFrame& game, GameWindow& window) {
        SCOPED_TRACE(std::string(game.name));
        // Read as a word, not as the caption's spaced letters.
        EXPECT_EQ(window.accessibleName().toStdString(), game.name);
        // The first row's leftmost cell; the counts or clues above or beside the board are not.
        const QRegularExpression firstRow(QStringLiteral("^Fila 1, columna (\\d+)$"));
        int leftmost = 0;
        const auto findLeftmost = [&] {
            for (const IndexedLabel* target : window.Keys().Targets()) {
                const auto found = firstRow.match(target->accessibleName());
                if (found.hasMatch() && (leftmost == 0 || found.captured(1).toInt() < leftmost))
                    leftmost = found.captured(1).toInt();
            }
            return leftmost > 0;
        };
        // A board dealt just after the window shows (Fosko's) has only its first cell before.
        ASSERT_TRUE(QTest::qWaitFor([&] { return window.Keys().Targets().size() > 20; }));
        ASSERT_TRUE(findLeftmost());
        window.Keys().setFocus();
        QTest::keyClick(&window.Keys(), Qt::Key_Down);
        ASSERT_NE(window.Keys().Target(), nullptr);
        EXPECT_EQ(window.Keys().Target()->accessibleName().toStdString(),
                  "Fila 1, columna " + std::to_string(leftmost));
    });
}

// Text sized in points grows with the desktop's DPI setting and no longer fits the controls the
// layouts give it; every font of every window is sized in pixels.
TEST(Games, NoFontOfAnyWindowFollowsTheDesktopsDpi) {
    ForEveryOpenGameWindow([](const GameFrame& game, GameWindow& window) {
        for (const QWidget* widget : window.findChildren<QWidget*>()) {
            EXPECT_GT(widget->font().pixelSize(), 0)
                << game.name << ": " << widget->metaObject()->className() << " "
                << widget->objectName().toStdString() << " '"
                << widget->property("text").toString().toStdString() << "' has a font of "
                << widget->font().pointSizeF() << " pt";
        }
    });
}

// Where the drawing of a radio button ends on the right, in logical pixels, when it has all the
// room it could want: the end of its caption as the screen renders text at its scale.
int CaptionEnd(QRadioButton& button) {
    const QSize size = button.size();
    button.resize(4 * size.width(), size.height());
    const QImage image = button.grab().toImage();
    button.resize(size);
    const QRgb background = image.pixel(image.width() - 1, 0);
    for (int x = image.width() - 1; x >= 0; --x)
        for (int y = 0; y < image.height(); ++y)
            if (image.pixel(x, y) != background)
                return static_cast<int>(std::ceil((x + 1) / image.devicePixelRatio()));
    return 0;
}

// Text renders a little differently at each scale (the build runs this test at scale 1 and again
// at scale 2): at either, each option button is wide enough for its whole caption with a pixel to
// spare, so that no caption touches the control beside it.
TEST(Games, EveryOptionCaptionFitsItsButton) {
    const double scale = qEnvironmentVariableIsSet("QT_SCALE_FACTOR")
                             ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble()
                             : 1.0;
    int checked = 0;
    ForEveryOpenGameWindow([&](const GameFrame& game, GameWindow& window) {
        for (QRadioButton* button : window.findChildren<QRadioButton*>()) {
            ++checked;
            ASSERT_EQ(button->devicePixelRatioF(), scale);
            const int end = CaptionEnd(*button);
            EXPECT_GT(end, button->width() / 2) << "the caption is drawn";
            EXPECT_LE(end + 1, button->width()) << game.name << " '" << button->text().toStdString()
                                                << "' at scale " << button->devicePixelRatioF();
        }
    });
    EXPECT_GE(checked, 16);
}

TEST(Games, EveryPictureCompiledInRendersAndIsNotBlank) {
    TestPictures();  // brings the shared resources in
    int checked = 0;
    QDirIterator it(QStringLiteral(":/"), QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (!path.endsWith(QLatin1String(".svg")) || path.contains(QLatin1String("qt-project")))
            continue;
        ++checked;
        QSvgRenderer renderer(ReadResource(path));
        ASSERT_TRUE(renderer.isValid()) << path.toStdString();
        const QSize size = renderer.defaultSize().expandedTo(QSize(16, 16));
        const QImage image = RenderSvg(ReadResource(path), size);
        bool drawn = false;
        for (int y = 0; y < image.height() && !drawn; ++y)
            for (int x = 0; x < image.width() && !drawn; ++x) drawn = qAlpha(image.pixel(x, y)) > 0;
        EXPECT_TRUE(drawn) << path.toStdString() << " renders blank";
    }
    EXPECT_GE(checked, 17);  // the shared pictures alone
}

// The build renders the first window's pictures from their SVG for the common pixel ratios. Each
// render must be the drawing its name gives, at the size its name gives, pixel for pixel as the
// program would draw it: a stale or misnamed render would otherwise show unnoticed.
TEST(Games, EveryPictureRenderedByTheBuildIsItsDrawingAtItsSize) {
    TestPictures();  // brings the shared resources in
    static const QRegularExpression kName(QStringLiteral("^:/rendered/(.+)-(\\d+)x(\\d+)\\.argb$"));
    int checked = 0;
    QDirIterator it(QStringLiteral(":/rendered"), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QRegularExpressionMatch name = kName.match(path);
        ASSERT_TRUE(name.hasMatch()) << path.toStdString();
        const QString drawing = QStringLiteral(":/%1.svg").arg(name.captured(1));
        const QSize size(name.captured(2).toInt(), name.captured(3).toInt());
        ASSERT_FALSE(ReadResource(drawing).isEmpty()) << path.toStdString() << " has no drawing";
        const QImage rendered = Rendered(drawing, size);
        ASSERT_EQ(rendered.size(), size) << path.toStdString();
        EXPECT_TRUE(rendered == RenderSvg(ReadResource(drawing), size)) << path.toStdString();
        bool drawn = false;
        for (int y = 0; y < size.height() && !drawn; ++y)
            for (int x = 0; x < size.width() && !drawn; ++x)
                drawn = qAlpha(rendered.pixel(x, y)) > 0;
        EXPECT_TRUE(drawn) << path.toStdString() << " is blank";
        ++checked;
    }
    // the logo, the icon and the hand at four ratios, and the icon at the window icon's sizes
    EXPECT_EQ(checked, 13);
}

TEST(Games, TheManualHasEveryGameInLauncherOrder) {
    QFile file(QStringLiteral(TESMIRA_HELP_DOCUMENT));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    qsizetype previous = text.indexOf(QLatin1String("<h2 id=\"menu\">"));
    ASSERT_GE(previous, 0);
    for (const GameFrame& game : kGames) {
        const QString folder = QString::fromUtf8(game.folder.data(), game.folder.size());
        EXPECT_TRUE(text.contains(QStringLiteral("<a href=\"#%1\">").arg(folder))) << game.name;
        const qsizetype at = text.indexOf(QStringLiteral("<h2 id=\"%1\">").arg(folder));
        EXPECT_GT(at, previous) << game.name << " is missing or out of order";
        previous = at;
    }
    EXPECT_TRUE(text.trimmed().endsWith(QLatin1String("</html>")));
}

// "Ayuda" opens manual/<game>.htm beside the manual; every way that page has of sending the
// browser on (script, refresh, link) must reach the manual's section of that very game.
TEST(Games, EveryGamesHelpPageLeadsToItsSectionOfTheManual) {
    const QFileInfo manual(QStringLiteral(TESMIRA_HELP_DOCUMENT));
    QFile file(manual.filePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    const QRegularExpression targets(QStringLiteral(
        R"re(location\.replace\("([^"]*)"\)|content="0; url=([^"]*)"|<a href="([^"]*)")re"));
    for (const GameFrame& game : kGames) {
        const QString folder = QString::fromUtf8(game.folder.data(), game.folder.size());
        ASSERT_TRUE(text.contains(QStringLiteral("<h2 id=\"%1\">").arg(folder))) << game.name;
        const QString pagePath = manual.dir().filePath(HelpPageOf(game.id));
        QFile page(pagePath);
        ASSERT_TRUE(page.open(QIODevice::ReadOnly)) << pagePath.toStdString();
        const QString html = QString::fromUtf8(page.readAll());
        const QUrl pageUrl = QUrl::fromLocalFile(pagePath);
        int ways = 0;
        for (auto match = targets.globalMatch(html); match.hasNext();) {
            const QRegularExpressionMatch found = match.next();
            const QString target = found.captured(1) + found.captured(2) + found.captured(3);
            const QUrl reached = pageUrl.resolved(QUrl(target));
            EXPECT_EQ(reached.adjusted(QUrl::RemoveFragment),
                      QUrl::fromLocalFile(manual.filePath()))
                << game.name << ": " << target.toStdString();
            EXPECT_EQ(reached.fragment(), folder) << game.name << ": " << target.toStdString();
            ++ways;
        }
        EXPECT_EQ(ways, 3) << game.name;
    }
}

// Every game's section names its common parts alike and in the same order, so a player who has
// read one section finds the same part in the same place in every other.
TEST(Games, EveryGameSectionHasTheCommonHeadingsInOrder) {
    QFile file(QStringLiteral(TESMIRA_HELP_DOCUMENT));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    const QStringList common = {QStringLiteral("Cómo se juega"), QStringLiteral("Niveles"),
                                QStringLiteral("Cómo se gana y cómo se pierde"),
                                QStringLiteral("Menú «Juego»")};
    const QRegularExpression heading(QStringLiteral("<h3>([^<]*)</h3>"));
    for (const GameFrame& game : kGames) {
        const QString folder = QString::fromUtf8(game.folder.data(), game.folder.size());
        const qsizetype begin = text.indexOf(QStringLiteral("<h2 id=\"%1\">").arg(folder));
        ASSERT_GE(begin, 0) << game.name;
        qsizetype end = text.indexOf(QLatin1String("<h2"), begin + 1);
        if (end < 0) end = text.size();
        QStringList found;
        for (auto match = heading.globalMatch(text.mid(begin, end - begin)); match.hasNext();) {
            const QString title = match.next().captured(1);
            if (common.contains(title)) found << title;
        }
        EXPECT_EQ(found, common) << game.name << ": "
                                 << found.join(QLatin1String(" / ")).toStdString();
    }
}

// Closing a game window while one of its pieces is dragged, by the mouse or by the keyboard, and
// then using the launcher: the window goes, the drag does not take the program with it, and the
// launcher opens games again. A mouse drag runs a loop of its own, as the desktop's drag does,
// and the window is closed and let go inside it.
TEST(Games, ClosingAWindowDuringADragLeavesALauncherThatWorks) {
    GameRegistry registry;
    RegisterGames(registry);
    std::vector<std::string> withDrags;
    for (int index = 0; index < kGameCount; ++index) {
        const GameFrame& game = kGames[static_cast<std::size_t>(index)];
        if (!registry.IsRegistered(game.id)) continue;
        for (const bool byKeyboard : {false, true}) {
            SCOPED_TRACE(std::string(game.name) + (byKeyboard ? ", by keyboard" : ", by mouse"));
            TestServices services;
            Form1 launcher(services.Get(), registry);
            WhenModalOpens([](QWidget& splash) {
                QTest::mouseClick(&splash, Qt::LeftButton, {}, QPoint(5, 5));
            });
            launcher.Form_Load();
            launcher.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&launcher));
            QTest::mouseClick(&launcher.Image2(index), Qt::LeftButton);
            QPointer<GameWindow> window = launcher.OpenGame();
            ASSERT_NE(window, nullptr);
            QPointer<IndexedLabel> source;
            for (IndexedLabel* label : window->findChildren<IndexedLabel*>())
                if (!label->DragIcon().isNull() && label->isVisible() && source == nullptr)
                    source = label;
            if (source == nullptr) {  // a game without drags
                CloseWindow(window);
                break;
            }
            if (!byKeyboard) withDrags.emplace_back(game.name);

            if (byKeyboard) {
                ASSERT_TRUE(KeyOn(*window, *source, Qt::Key_Space));
                ASSERT_EQ(window->Keys().Carried(), source.data()) << "the piece is carried";
                window->close();
            } else {
                QPointer<QDrag> drag;
                bool ran = false;
                IndexedLabel::SetDragRunner([&](IndexedLabel&, QDrag& running) {
                    ran = true;
                    drag = &running;
                    QEventLoop loop;
                    QTimer::singleShot(0, &loop, [&] {
                        window->close();
                        FlushDeletes();
                        loop.quit();
                    });
                    loop.exec();
                    // The desktop's drag reads its own object once its loop is over.
                    EXPECT_FALSE(drag.isNull()) << "the drag went with the window it came from";
                });
                QTest::mousePress(source, Qt::LeftButton);
                RecordDragsInsteadOfRunningThem();
                EXPECT_TRUE(ran);
            }
            FlushDeletes();
            EXPECT_TRUE(window.isNull());
            EXPECT_TRUE(launcher.isVisible());

            QTest::mouseClick(&launcher.Image2(0), Qt::LeftButton);
            ASSERT_NE(launcher.OpenGame(), nullptr);
            EXPECT_EQ(launcher.OpenGame()->Game(), GameId::Fosko) << "the launcher opens games";
            CloseWindow(launcher.OpenGame());
        }
    }
    EXPECT_EQ(withDrags, (std::vector<std::string>{"Dova", "Sirelo"}));
}

}  // namespace
}  // namespace tesmira
