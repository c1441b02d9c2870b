/*
 * Drives a real Uvo window with mouse, key and menu input and compares the tiles on show with the
 * model after it. A test usually scripts its boards first, because the window makes its generator
 * and deals in its constructor; then it opens the window, plays, and checks model text, pictures
 * and recorded dialogs. The fixture shares a draw counter with the window's generator, so a test
 * can tell how far a deal got. Tests that interrupt an action post a queued call, which a yield
 * inside the action runs. Two tests send random input, and one starts the program twice over a
 * folder that takes no file.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QFile>
#include <QPointer>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "IndexedLabel.h"
#include "Keyboard.h"
#include "KeyboardCursor.h"
#include "ManualPicture.h"
#include "OptionButtons.h"
#include "ProgramFiles.h"
#include "RandomInputDriver.h"
#include "ScriptedRandom.h"
#include "TestServices.h"
#include "Twips.h"
#include "UvoBoards.h"
#include "UvoWindow.h"

namespace tesmira {
namespace {

// Takes the board by value, so calls can nest and a base board is never altered; where cell lists
// overlap, the outer call wins. On the checkerboard of colours 1 and 2, cells set to 3 can match
// nothing but each other: With(Checkerboard(), {160, 176}, 3) is a board with exactly one group.
Cells With(Cells cells, std::initializer_list<int> changed, std::int16_t colour) {
    for (int cell : changed) cells[static_cast<std::size_t>(cell)] = colour;
    return cells;
}

// The window's generator: the values that deal these boards first, then a seeded stream. It
// counts every value drawn.
class ScriptedDeals : public RandomSource {
public:
    ScriptedDeals(std::vector<double> script, std::shared_ptr<int> drawn)
        : script_(std::move(script)), drawn_(std::move(drawn)) {}
    // Counts before it chooses, so values from the script and from the stream behind it are both
    // in the total. Once the script is used up, later deals go on from the stream without a break.
    double Next() override {
        ++*drawn_;
        return next_ < script_.size() ? script_[next_++] : rest_.Next();
    }

private:
    std::vector<double> script_;
    std::size_t next_ = 0;
    // Shared with the fixture, since the generator itself belongs to the window and goes with it.
    std::shared_ptr<int> drawn_;
    // The constant seed makes the deals after the script the same in every run.
    ClockRandom rest_{99};
};

// Runs a function whenever the watched widget gets an event of one type, until told otherwise.
class OnEvent : public QObject {
public:
    OnEvent(QEvent::Type type, std::function<void(QObject*)> action)
        : type_(type), action_(std::move(action)) {}
    // Runs the action before the watched widget handles the event, and returns false so that the
    // widget still gets it. The tile thus hides or shows as usual while the test looks on.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == type_ && action_) action_(watched);
        return false;
    }

private:
    QEvent::Type type_;
    std::function<void(QObject*)> action_;
};

class UvoWindowTest : public ::testing::Test {
protected:
    // Runs also when a fatal assertion has ended the test early, so that no window stays open into
    // the next test.
    void TearDown() override { CloseWindow(window); }

    // The first deals give these boards (colours 1 to 3, as on "Inicial").
    void ScriptDeals(const std::vector<Cells>& boards) {
        // Lays the boards end to end in cell order, 192 values for each, as a deal draws one value
        // per cell from cell 0 on. The nth board is therefore the nth deal only while the deals
        // before it ran to their end. The values choose among three colours, so the window must be
        // on "Inicial" and no scripted cell may be 0, which would ask for choice -1.
        std::vector<double> script;
        for (const Cells& board : boards)
            for (const std::int16_t colour : board)
                script.push_back(ScriptedRandom::Choosing(colour - 1, 3));
        // The factory holds its own copy of the script, so a window opened later starts again at
        // the first board. The counter is shared instead of copied and keeps its total from one
        // window to the next; a test that opens several must compare with a value read after
        // opening.
        services.Get().makeRandom = [script, drawn = drawn] {
            return std::make_unique<ScriptedDeals>(script, drawn);
        };
    }

    void Open() {
        // The constructor already loads the level, makes the generator and deals the first board,
        // so settings and scripts have to be in place before this call.
        window = OpenWindow<Uvo>(services);
        ASSERT_TRUE(window);
    }

    IndexedLabel& Tile(int cell) const { return window->Image2(cell); }

    void PointAt(QWidget& widget, QPoint pos = QPoint(8, 8)) { QTest::mouseMove(&widget, pos); }

    // Each tile as the model has it: hidden when empty, else its colour's face, or the cross
    // while it belongs to a marked group of two or more.
    ::testing::AssertionResult ShownAsModel() const {
        const std::vector<std::int16_t>& hover = window->HoverGroup();
        // The window keeps a group of one in HoverGroup, so that moving within a lone tile starts
        // no new search, but draws no cross on it. Such a group must count as unmarked here.
        const std::set<int> marked =
            hover.size() >= 2 ? std::set<int>(hover.begin(), hover.end()) : std::set<int>();
        const Pictures& pictures = TestPictures();
        for (int cell = 0; cell < UvoBoard::kCellCount; ++cell) {
            const int value = window->Model().ValueAt(cell);
            const IndexedLabel& tile = Tile(cell);
            if (value == 0) {
                // isHidden tells whether the tile itself was hidden, whatever the state of its
                // window. The picture of an empty cell is not compared.
                if (!tile.isHidden())
                    return ::testing::AssertionFailure() << "cell " << cell << " empty but shown";
                continue;
            }
            if (tile.isHidden())
                return ::testing::AssertionFailure() << "cell " << cell << " hidden";
            // Colours count from 1 and faces from 0, so colour 3 is face 2.
            const QPixmap& expected =
                marked.count(cell) ? pictures.Ekis() : pictures.Face(value - 1);
            if (!tile.Shows(expected))
                return ::testing::AssertionFailure()
                       << "cell " << cell << " shows the wrong picture\n"
                       << window->Model().ToText();
        }
        return ::testing::AssertionSuccess();
    }

    // The tiles on show with the cross.
    std::set<int> Crossed() const {
        // Reads the pictures alone and not HoverGroup, so a cross left behind after the window has
        // forgotten its group still turns up.
        std::set<int> crossed;
        for (int cell = 0; cell < UvoBoard::kCellCount; ++cell)
            if (!Tile(cell).isHidden() && Tile(cell).Shows(TestPictures().Ekis()))
                crossed.insert(cell);
        return crossed;
    }

    TestServices services;
    // Does not own the window; it turns null when the window is deleted, which the closing tests
    // rely on.
    QPointer<Uvo> window;
    std::shared_ptr<int> drawn = std::make_shared<int>(0);
};

TEST_F(UvoWindowTest, TheBoardIsBlackWithTouchingTilesAndTheDealFillsIt) {
    Open();
    // The last tile starts at 240 + 255 * 15 = 4065 across and 240 + 255 * 11 = 3045 down, so its
    // far edges are at 4320 and 3300. Used as the size of a board that starts at 120, these leave
    // 120 twips of black on the far sides too, as on the near ones.
    EXPECT_EQ(GeometryInTwips(window->Label1()), QRect(120, 120, 4320, 3300));
    EXPECT_EQ(window->Label1().Background(), QColor(Qt::black));
    for (int cell = 0; cell < UvoBoard::kCellCount; ++cell)
        ASSERT_EQ(GeometryInTwips(Tile(cell)),
                  QRect(240 + 255 * (cell % 16), 240 + 255 * (cell / 16), 255, 255))
            << cell;
    const char* captions[] = {"Inicial", "Medio", "Avanzado"};
    const QRect places[] = {{360, 3480, 975, 255}, {1680, 3480, 975, 255}, {3000, 3480, 1215, 255}};
    ASSERT_EQ(window->Option1().Count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(window->Option1().Button(i).text(), captions[i]);
        EXPECT_EQ(GeometryInTwips(window->Option1().Button(i)), places[i]);
    }
    EXPECT_EQ(window->Option1().Selected(), 0);
    EXPECT_TRUE(window->Model().IsActive());
    EXPECT_FALSE(window->Busy());
    // No board was scripted, so the colours are not known beforehand; what can be checked is that
    // every cell is filled and that "Inicial" stays within three colours.
    for (int cell = 0; cell < UvoBoard::kCellCount; ++cell) {
        ASSERT_GE(window->Model().ValueAt(cell), 1);
        ASSERT_LE(window->Model().ValueAt(cell), 3);
    }
    EXPECT_TRUE(ShownAsModel());
    // Entry 6 of the level table is the one this window reads and writes.
    EXPECT_EQ(services.Settings().Levels()[6], 0);
    EXPECT_NE(services.SettingsFileText().find("Uvo\r\n 0 \r\n"), std::string::npos)
        << "the first game stores the level too";
}

TEST_F(UvoWindowTest, TheMarkingFollowsThePointer) {
    // Colour 3: cells 1, 2, 3 in a row, and the pair 21 above 37; every other tile stands alone.
    ScriptDeals({With(With(Checkerboard(), {1, 2, 3}, 3), {21, 37}, 3)});
    Open();
    struct Step {
        const char* where;
        std::function<QWidget&()> widget;
        QPoint pos;
        std::vector<int> hoverStart;  // the first cells of HoverGroup, in search order
        std::set<int> crossed;
    };
    const std::set<int> row = {1, 2, 3};
    const std::set<int> pair = {21, 37};
    // The steps run in order on one window, and each depends on where the last one left the
    // pointer. Moving from tile 2 to tile 3 stays inside the marked group, so no new search runs
    // and the group still begins with 2. From tile 2 the search may take 1 or 3 next, hence one
    // expected cell there; from tile 1 the row can only be found as 1, 2, 3.
    const Step steps[] = {
        {"onto a group of three", [&]() -> QWidget& { return Tile(2); }, {8, 8}, {2}, row},
        {"within the group", [&]() -> QWidget& { return Tile(3); }, {8, 8}, {2}, row},
        {"onto another group", [&]() -> QWidget& { return Tile(37); }, {8, 8}, {37, 21}, pair},
        {"onto a lone tile", [&]() -> QWidget& { return Tile(100); }, {8, 8}, {100}, {}},
        {"back onto the pair", [&]() -> QWidget& { return Tile(21); }, {8, 8}, {21, 37}, pair},
        {"onto the black border", [&]() -> QWidget& { return window->Label1(); }, {3, 3}, {}, {}},
        {"onto the row", [&]() -> QWidget& { return Tile(1); }, {4, 4}, {1, 2, 3}, row},
        {"off the board", [&]() -> QWidget& { return window->Client(); }, {3, 3}, {}, {}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.where);
        PointAt(step.widget(), step.pos);
        const std::vector<std::int16_t>& hover = window->HoverGroup();
        // Must come before std::equal, which takes the length from hoverStart and would read past
        // the end of a shorter group. An empty hoverStart matches any group, so for those steps
        // the crosses are the real check.
        ASSERT_GE(hover.size(), step.hoverStart.size());
        EXPECT_TRUE(std::equal(step.hoverStart.begin(), step.hoverStart.end(), hover.begin()));
        EXPECT_EQ(Crossed(), step.crossed);
        EXPECT_TRUE(ShownAsModel());
        EXPECT_FALSE(window->Busy());
    }
    EXPECT_EQ(window->Model().ToText(),
              Text(With(With(Checkerboard(), {1, 2, 3}, 3), {21, 37}, 3)));
}

TEST_F(UvoWindowTest, AClickRemovesTheGroupTheTilesAboveFallAndEmptyColumnsClose) {
    // Column 0 is one group of colour 3; the pair 150 over 166 (column 6) has tiles above it;
    // the pair 188 and 189 keeps the game going to the end.
    const Cells dealt =
        With(With(Checkerboard(), {0, 16, 32, 48, 64, 80, 96, 112, 128, 144, 160, 176}, 3),
             {150, 166, 188, 189}, 3);
    ScriptDeals({dealt});
    Open();

    QTest::mouseClick(&Tile(101), Qt::LeftButton);  // a lone tile
    EXPECT_EQ(window->Model().ToText(), Text(dealt));
    EXPECT_FALSE(window->Busy());

    QTest::mouseClick(&Tile(166), Qt::LeftButton);
    // Cells 150 and 166 are rows 9 and 10 of column 6, so rows 0 to 8 drop by two: cell 166 takes
    // what cell 134 held, and cells 6 and 22 are left empty. Row 11 lies below the gap and stays.
    // A drop of two rows keeps the checkerboard's alternation, so the fall makes no new groups.
    Cells fallen = dealt;
    for (int row = 10; row >= 2; --row)
        fallen[static_cast<std::size_t>(row * 16 + 6)] =
            dealt[static_cast<std::size_t>((row - 2) * 16 + 6)];
    fallen[6] = fallen[22] = 0;
    EXPECT_EQ(window->Model().ToText(), Text(fallen));
    EXPECT_TRUE(ShownAsModel());
    EXPECT_TRUE(Tile(6).isHidden() && Tile(22).isHidden());
    EXPECT_FALSE(window->Busy());

    // Cell 64 belongs to column 0's group of twelve, so the whole column goes and the fifteen
    // others slide one place to the left.
    QTest::mouseClick(&Tile(64), Qt::LeftButton);
    // Column 15 is left out of the copy: it has no right neighbour, and cell + 1 would be the
    // first cell of the next row. It keeps the zeros it starts with, which is the column the
    // close-up empties.
    Cells closed{};
    for (int cell = 0; cell < UvoBoard::kCellCount; ++cell)
        if (cell % 16 != 15)
            closed[static_cast<std::size_t>(cell)] = fallen[static_cast<std::size_t>(cell + 1)];
    EXPECT_EQ(window->Model().ToText(), Text(closed));
    EXPECT_TRUE(ShownAsModel());
    for (int row = 0; row < 12; ++row) EXPECT_TRUE(Tile(row * 16 + 15).isHidden());
    // The pair dealt at 188 and 189 now stands at 187 and 188, so a move remains and no end
    // message may appear.
    EXPECT_TRUE(services.dialogs.Calls().empty());
}

struct EndCase {
    const char* name;
    Cells board;
    int cell;
    // Held as UTF-8 and decoded with fromUtf8 for the comparison, because one of the messages has
    // an accented letter.
    const char* message;
    MessageIcon icon;
};

TEST_F(UvoWindowTest, AfterTheEndMessageTheBoardIsDeadAndNuevoAsksNothing) {
    const EndCase cases[] = {
        {"cleared", AllOneColour(), 77, "Muy bien!", MessageIcon::Information},
        // Column 0 drops by two rows, which keeps the checkerboard: no pair is left.
        {"stuck", With(Checkerboard(), {160, 176}, 3), 176, "Se acabó!!", MessageIcon::Exclamation},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptDeals({c.board});
        services.dialogs.Clear();
        Open();
        // Marks the group before the click, so that the check for no crosses below shows that the
        // move took the marking away, not that there never was one.
        PointAt(Tile(c.cell));
        QTest::mouseClick(&Tile(c.cell), Qt::LeftButton);
        ASSERT_EQ(services.dialogs.Calls().size(), 1u);
        EXPECT_EQ(services.dialogs.Calls()[0],
                  (DialogCall{false, QString::fromUtf8(c.message), "Tesmira", c.icon}));
        EXPECT_FALSE(window->Model().IsActive());
        EXPECT_TRUE(window->Busy());
        EXPECT_TRUE(ShownAsModel());
        EXPECT_TRUE(Crossed().empty());

        const std::string over = window->Model().ToText();
        // Hidden tiles cannot be pointed at. After "cleared" that is all of them and the loop does
        // nothing; after "stuck" cell 0 is empty, as column 0 dropped by two, and the other three
        // are tried.
        for (int cell : {0, 100, 191, 177}) {
            if (Tile(cell).isHidden()) continue;
            PointAt(Tile(cell), QPoint(5, 9));
            EXPECT_TRUE(window->HoverGroup().empty()) << "the pointer still works on " << cell;
            QTest::mouseClick(&Tile(cell), Qt::LeftButton);
        }
        EXPECT_EQ(window->Model().ToText(), over);

        // The move made would normally call for the question, but a finished game is no longer
        // active and MnuNew_Click tests that first. The script held one board, so this deal comes
        // from the seeded stream.
        window->MnuNew().trigger();
        EXPECT_EQ(services.dialogs.Calls().size(), 1u) << "no question after the end";
        EXPECT_TRUE(window->Model().IsActive());
        EXPECT_FALSE(window->Busy());
        EXPECT_TRUE(ShownAsModel());
        CloseWindow(window);
    }
}

TEST_F(UvoWindowTest, NuevoAsksOnlyOnceAMoveHasBeenMade) {
    const Cells first = With(With(Checkerboard(), {160, 176}, 3), {14, 15}, 3);
    // The pair 190 and 191 outlives the click on cell 0. Without it that click would end the game,
    // and "Nuevo" would have nothing to ask.
    const Cells second = With(Checkerboard(), {0, 1, 190, 191}, 3);
    ScriptDeals({first, second});
    Open();
    window->MnuNew().trigger();
    EXPECT_TRUE(services.dialogs.Calls().empty()) << "no move yet: no question";
    EXPECT_EQ(window->Model().ToText(), Text(second));

    QTest::mouseClick(&Tile(0), Qt::LeftButton);
    ASSERT_TRUE(window->Model().IsActive());
    const std::string played = window->Model().ToText();
    // Taken before the refused question, since starting a game stores the level: an unchanged file
    // shows that no new game was begun.
    const std::string settings = services.SettingsFileText();

    services.dialogs.AnswerNext({false});
    window->MnuNew().trigger();
    ASSERT_EQ(services.dialogs.Calls().size(), 1u);
    EXPECT_EQ(services.dialogs.Calls()[0], (DialogCall{true, "Quieres empezar otra partida?",
                                                       "Tesmira", MessageIcon::Question}));
    EXPECT_EQ(window->Model().ToText(), played) << "Cancel keeps the game";
    EXPECT_EQ(services.SettingsFileText(), settings);

    window->MnuNew().trigger();  // answered OK
    EXPECT_EQ(services.dialogs.Calls().size(), 2u);
    EXPECT_TRUE(window->Model().IsActive());
    // This is the third deal and the script holds two boards, so the test checks for a full board
    // and not for a particular one.
    for (int cell = 0; cell < UvoBoard::kCellCount; ++cell)
        ASSERT_NE(window->Model().ValueAt(cell), 0);
    EXPECT_TRUE(ShownAsModel());
}

TEST_F(UvoWindowTest, TheLevelTakesEffectAndIsStoredAtTheNextNewGame) {
    Open();
    const std::string before = window->Model().ToText();
    // Choosing an option changes the selection and nothing else; the deal and the settings read it
    // when the next game starts.
    QTest::mouseClick(&window->Option1().Button(2), Qt::LeftButton);
    ASSERT_EQ(window->Option1().Selected(), 2);
    EXPECT_EQ(window->Model().ToText(), before);
    EXPECT_EQ(services.Settings().Levels()[6], 0);

    window->MnuNew().trigger();
    EXPECT_EQ(services.Settings().Levels()[6], 2);
    // Compares the whole file, so a level stored in another game's entry fails the test as well.
    SettingsStore::LevelTable expected{};
    expected[6] = 2;
    EXPECT_EQ(services.SettingsFileText(), SettingsStore::FileText(expected));
    std::set<int> colours;
    for (int cell = 0; cell < UvoBoard::kCellCount; ++cell)
        colours.insert(window->Model().ValueAt(cell));
    // The set must match exactly: a sixth colour would fail, and among 192 evenly drawn tiles a
    // missing colour is next to impossible.
    EXPECT_EQ(colours, (std::set<int>{1, 2, 3, 4, 5}));
    EXPECT_TRUE(ShownAsModel());
}

TEST_F(UvoWindowTest, TheStoredLevelSelectsItsOptionAndAnyOtherValueLeavesInicial) {
    // Pairs of stored level and option expected. Levels 0 to 2 have an option; 3, -1 and 300 have
    // none and fall back to 0.
    const std::pair<std::int16_t, int> cases[] = {{0, 0}, {1, 1},  {2, 2},
                                                  {3, 0}, {-1, 0}, {300, 0}};
    for (auto [stored, selected] : cases) {
        SCOPED_TRACE(stored);
        SettingsStore::LevelTable levels{};
        levels[6] = stored;
        services.LoadSettingsFile(SettingsStore::FileText(levels));
        Open();
        EXPECT_EQ(window->Option1().Selected(), selected);
        // Opening starts a game, and that stores the selected option, so a stored 300 has become 0
        // by now.
        EXPECT_EQ(services.Settings().Levels()[6], selected) << "the new game stores the level";
        int highest = 0;
        for (int cell = 0; cell < UvoBoard::kCellCount; ++cell)
            highest = std::max<int>(highest, window->Model().ValueAt(cell));
        // The options deal 3, 4 and 5 colours, so the highest colour on the board gives away the
        // level really used: level 2 must reach 5.
        EXPECT_EQ(highest, 3 + selected);
        CloseWindow(window);
    }
}

// The tests below break into a deal or a move from inside it: a tile's hide or show event posts
// the command, which the next yield of the action then runs.

TEST_F(UvoWindowTest, NuevoDuringAMoveStopsItAndTheNewBoardIsLeftAlone) {
    // Two separate pairs: the first is played so that a move has been made, the second is the move
    // that gets interrupted.
    const Cells first = With(With(Checkerboard(), {160, 176}, 3), {168, 184}, 3);
    const Cells second = With(Checkerboard(), {5, 6}, 3);
    ScriptDeals({first, second});
    Open();
    QTest::mouseClick(&Tile(176), Qt::LeftButton);  // a first move, so "Nuevo" asks
    ASSERT_TRUE(window->Model().IsActive());

    std::vector<int> hidden;
    OnEvent filter(QEvent::Hide, [&](QObject* watched) {
        if (!static_cast<QWidget*>(watched)->isHidden()) return;  // only the tile itself hid
        hidden.push_back(static_cast<IndexedLabel*>(watched)->Index());
        // Posts the command once. It is queued, not called, because the tile is still in the
        // middle of its hide; the yield after this removal then runs it.
        if (hidden.size() == 1)
            QMetaObject::invokeMethod(
                window, [w = window] { w->MnuNew().trigger(); }, Qt::QueuedConnection);
    });
    // Installed after the first move, so the tiles which that move hid are not in the list.
    for (int cell = 0; cell < UvoBoard::kCellCount; ++cell) Tile(cell).installEventFilter(&filter);
    QTest::mouseClick(&Tile(184), Qt::LeftButton);

    // Removal starts at the clicked cell, so 184 goes first and its partner 168 must still be
    // standing when the move stops. The new deal fills every cell and hides none, so it adds
    // nothing to the list.
    EXPECT_EQ(hidden, std::vector<int>{184}) << "the move stopped after its first removal";
    ASSERT_EQ(services.dialogs.Calls().size(), 1u);
    EXPECT_TRUE(services.dialogs.Calls()[0].question);
    EXPECT_EQ(window->Model().ToText(), Text(second));
    EXPECT_TRUE(window->Model().IsActive());
    EXPECT_FALSE(window->Busy());
    EXPECT_TRUE(ShownAsModel());
}

TEST_F(UvoWindowTest, NuevoDuringADealStartsAnotherAtOnce) {
    ScriptDeals({AllOneColour()});
    Open();
    QTest::mouseClick(&Tile(0), Qt::LeftButton);  // "Muy bien!": every tile is hidden now
    // One value drawn per cell: the first deal took 192. This is the base for the count below.
    ASSERT_EQ(*drawn, 192);

    bool posted = false;
    OnEvent filter(QEvent::Show, [&](QObject*) {
        // Lets the command be posted once, so the deal that follows the interrupted one runs to
        // its end.
        if (std::exchange(posted, true)) return;
        QMetaObject::invokeMethod(
            window, [w = window] { w->MnuNew().trigger(); }, Qt::QueuedConnection);
    });
    // A show event needs a tile that was hidden, which is why the board was cleared first. Tile 5
    // then appears just as the deal reaches cell 5.
    Tile(5).installEventFilter(&filter);
    window->MnuNew().trigger();

    EXPECT_TRUE(posted);
    // The first deal drew 192 values, the interrupted one 6 for cells 0 to 5, and the last one 192
    // again.
    EXPECT_EQ(*drawn, 192 + 6 + 192) << "the second deal stopped after cell 5";
    EXPECT_EQ(services.dialogs.Calls().size(), 1u) << "only \"Muy bien!\": a deal asks nothing";
    EXPECT_TRUE(window->Model().IsActive());
    EXPECT_FALSE(window->Busy());
    EXPECT_TRUE(ShownAsModel());
}

TEST_F(UvoWindowTest, ClosingDuringAMoveEndsItQuietly) {
    ScriptDeals({AllOneColour()});
    Open();
    int hides = 0;
    OnEvent filter(QEvent::Hide, [&](QObject* watched) {
        // Closing hides the window and so every tile in it; count only the tiles the move hid.
        if (!static_cast<QWidget*>(watched)->isHidden()) return;
        // Queued at the third removal and run by the yield that follows it; the model is then told
        // to stop, with 189 tiles still to go.
        if (++hides == 3) QMetaObject::invokeMethod(window, &QWidget::close, Qt::QueuedConnection);
    });
    for (int cell = 0; cell < UvoBoard::kCellCount; ++cell) Tile(cell).installEventFilter(&filter);
    QTest::mouseClick(&Tile(0), Qt::LeftButton);
    EXPECT_EQ(hides, 3) << "nothing more was removed once the window had closed";
    EXPECT_TRUE(services.dialogs.Calls().empty()) << "no \"Muy bien!\" from a closed window";
    // The window outlives its own close, because its click handler was still running; the deferred
    // deletion is carried out here.
    FlushDeletes();
    EXPECT_TRUE(window.isNull());
}

TEST_F(UvoWindowTest, ClosingDuringADealOrASearchEndsItQuietly) {
    enum class During { Deal, Search };
    for (const During during : {During::Deal, During::Search}) {
        SCOPED_TRACE(during == During::Deal ? "deal" : "search");
        // Two boards: opening uses up the first, and "Nuevo" in the deal case begins the second.
        ScriptDeals({AllOneColour(), AllOneColour()});
        Open();
        // The counter still holds the draws of the earlier pass, so the deal is measured from
        // here.
        const int dealt = *drawn;
        // The close waits for the action's first yield.
        QMetaObject::invokeMethod(window, &QWidget::close, Qt::QueuedConnection);
        if (during == During::Deal) {
            window->MnuNew().trigger();
            EXPECT_EQ(*drawn, dealt + 1) << "the deal stopped at its first tile";
        } else {
            PointAt(Tile(40));
            EXPECT_TRUE(Crossed().empty()) << "a closed window marks no group";
        }
        // Checked before FlushDeletes: closing in the middle of an action must not delete the
        // object whose code is still on the stack.
        ASSERT_FALSE(window.isNull()) << "gone while its handler still ran";
        EXPECT_TRUE(window->IsClosed());
        FlushDeletes();
        EXPECT_TRUE(window.isNull());
        EXPECT_TRUE(services.dialogs.Calls().empty());
    }
}

TEST_F(UvoWindowTest, NuevoDuringASearchStopsItAndTheNewBoardIsLeftAlone) {
    const Cells second = With(Checkerboard(), {5, 6}, 3);
    ScriptDeals({AllOneColour(), second});
    Open();
    QMetaObject::invokeMethod(
        window, [w = window] { w->MnuNew().trigger(); }, Qt::QueuedConnection);
    PointAt(Tile(40));
    EXPECT_TRUE(services.dialogs.Calls().empty()) << "no move yet: Nuevo asks nothing";
    EXPECT_EQ(window->Model().ToText(), Text(second));
    // The stopped search returns before it marks anything, and the new game's RefreshTiles then
    // clears whatever group the search had handed back.
    EXPECT_TRUE(window->HoverGroup().empty());
    EXPECT_TRUE(Crossed().empty()) << "the old search marked the new board";
    EXPECT_FALSE(window->Busy());
    EXPECT_TRUE(ShownAsModel());
}

// Keyboard play: the cursor's moves are the pointer's, its Space a click; no mouse event at all.

// Three bands of colour: columns 0 to 4, 5 to 10 and 11 to 15.
Cells Bands() {
    Cells cells{};
    for (int cell = 0; cell < UvoBoard::kCellCount; ++cell) {
        const int column = cell % UvoBoard::kColumns;
        cells[static_cast<std::size_t>(cell)] = static_cast<std::int16_t>(column < 5    ? 1
                                                                          : column < 11 ? 2
                                                                                        : 3);
    }
    return cells;
}

// Both ends are included: Columns(5, 10) is six columns of twelve, 72 cells.
std::set<int> Columns(int first, int last) {
    std::set<int> cells;
    for (int cell = 0; cell < UvoBoard::kCellCount; ++cell)
        if (cell % UvoBoard::kColumns >= first && cell % UvoBoard::kColumns <= last)
            cells.insert(cell);
    return cells;
}

TEST_F(UvoWindowTest, KeysAloneMarkTheGroupUnderTheCursorAndClearTheBoard) {
    ScriptDeals({Bands()});
    Open();
    EXPECT_FALSE(window->Keys().IsShown());
    // The first key shows the cursor: on the first tile, or where an earlier test left the
    // pointer.
    Key(*window, Qt::Key_Right);
    // A fatal check, since the next line reads the target's index.
    ASSERT_NE(window->Keys().Target(), nullptr);
    const int column = window->Keys().Target()->Index() % UvoBoard::kColumns;
    EXPECT_EQ(Crossed(), column < 5    ? Columns(0, 4)
                         : column < 11 ? Columns(5, 10)
                                       : Columns(11, 15))
        << "standing on a tile is pointing at it";

    ASSERT_TRUE(WalkTo(*window, Tile(7)));
    EXPECT_EQ(Crossed(), Columns(5, 10));
    Key(*window, Qt::Key_Space);
    // The middle band is gone and the right one has closed up onto columns 5 to 9.
    EXPECT_EQ(window->Model().ValueAt(7), 3);
    // The right band was five columns wide, 11 to 15, and now fills 5 to 9, so column 10 is the
    // first empty one.
    EXPECT_EQ(window->Model().ValueAt(10), 0);
    EXPECT_TRUE(ShownAsModel());
    EXPECT_TRUE(Crossed().empty()) << "a move clears the marking";

    // Cell 9 is in the right band's new place and cell 64 in the left band. Two bands are left, so
    // the first move must bring no message and the second clears the board.
    const std::pair<int, const char*> moves[] = {{9, nullptr}, {64, "Muy bien!"}};
    for (const auto& [cell, message] : moves) {
        ASSERT_TRUE(KeyOn(*window, Tile(cell), Qt::Key_Space)) << cell;
        EXPECT_TRUE(ShownAsModel());
        ASSERT_EQ(services.dialogs.Calls().empty(), message == nullptr) << cell;
    }
    EXPECT_EQ(services.dialogs.Calls()[0],
              (DialogCall{false, "Muy bien!", "Tesmira", MessageIcon::Information}));
    EXPECT_FALSE(window->Model().IsActive());
}

TEST_F(UvoWindowTest, KeysAloneLoseAGameThatGetsStuckAndThenChangeNothing) {
    ScriptDeals({With(Checkerboard(), {160, 176}, 3)});
    Open();
    // Cell 177 touches the pair at 176 but has another colour, so Space on it must neither remove
    // anything nor end the game.
    ASSERT_TRUE(KeyOn(*window, Tile(177), Qt::Key_Space));  // a lone tile: no move
    EXPECT_EQ(window->Model().ToText(), Text(With(Checkerboard(), {160, 176}, 3)));
    ASSERT_TRUE(KeyOn(*window, Tile(176), Qt::Key_Space));
    ASSERT_EQ(services.dialogs.Calls().size(), 1u);
    EXPECT_EQ(services.dialogs.Calls()[0],
              (DialogCall{false, "Se acabó!!", "Tesmira", MessageIcon::Exclamation}));

    const std::string over = window->Model().ToText();
    for (const Qt::Key key : {Qt::Key_Up, Qt::Key_Space, Qt::Key_Right, Qt::Key_Space, Qt::Key_X})
        Key(*window, key);
    EXPECT_EQ(window->Model().ToText(), over);
    EXPECT_TRUE(Crossed().empty()) << "the cursor marks nothing on a dead board";
    EXPECT_EQ(services.dialogs.Calls().size(), 1u);
}

// Keys arriving while a deal, a group search or a move is shown are refused as the mouse is. Each
// case posts its keys so that the action's next yield runs them, then starts the action.
TEST_F(UvoWindowTest, KeysDuringADealASearchOrAMoveChangeNothing) {
    // The pair 182 and 183 is the bait: the keys pressed during an action aim at it, so a key that
    // got through would change the board.
    const Cells first = With(With(Checkerboard(), {160, 176}, 3), {182, 183}, 3);
    const Cells second = With(Checkerboard(), {5, 6}, 3);
    ScriptDeals({first, second});
    Open();
    bool ran = false;
    const auto pressDuringTheAction = [&] {
        // Reset for each action and checked after it; without that, a call that was never run
        // would look like keys correctly refused.
        ran = false;
        QMetaObject::invokeMethod(
            window,
            [&] {
                ran = true;
                EXPECT_TRUE(window->Busy());
                // The cursor may still walk to tile 183 during the action; it is the Space there
                // that must do nothing. Each later case therefore has to bring the cursor back
                // first.
                EXPECT_TRUE(KeyOn(*window, Tile(183), Qt::Key_Space));
                Key(*window, Qt::Key_X);
            },
            Qt::QueuedConnection);
    };

    // A search: the arrow that brings the cursor onto the pair starts it.
    ASSERT_TRUE(WalkTo(*window, Tile(177)));
    pressDuringTheAction();
    Key(*window, Qt::Key_Left);
    EXPECT_TRUE(ran);
    EXPECT_EQ(window->Model().ToText(), Text(first));

    // A move.
    ASSERT_TRUE(WalkTo(*window, Tile(176)));
    UvoBoard expected = window->Model();
    // The copy brings the window's observers with it. Left in place, they would draw the trial
    // move on the real tiles and yield to the event loop, so both are taken off before Play.
    expected.SetChangeObserver({});
    expected.SetSearchObserver({});
    // Moved and not Stuck, because the pair 182 and 183 is still there; the game must be alive for
    // the deal case below.
    ASSERT_EQ(expected.Play(176), UvoBoard::PlayOutcome::Moved);
    pressDuringTheAction();
    Key(*window, Qt::Key_Space);
    EXPECT_TRUE(ran);
    EXPECT_EQ(window->Model().ToText(), expected.ToText()) << "only the pair under the cursor went";
    EXPECT_TRUE(ShownAsModel());

    // A deal, asked for with F2 and answered OK.
    pressDuringTheAction();
    Key(*window, Qt::Key_F2);
    EXPECT_TRUE(ran);
    EXPECT_EQ(window->Model().ToText(), Text(second)) << "the new board is as dealt";
    EXPECT_TRUE(ShownAsModel());
    EXPECT_FALSE(window->Busy());
}

TEST_F(UvoWindowTest, AScreenReaderHearsEachTileItsColourAndItsMarkedGroup) {
    ScriptDeals({With(Checkerboard(), {160, 176, 182, 183}, 3)});
    Open();
    const auto said = Heard;
    const auto cursor = [&](QAccessible::Text kind) { return HeardAtCursor(window, kind); };
    EXPECT_EQ(said(&Tile(0), QAccessible::Name), "Fila 1, columna 1");
    EXPECT_EQ(said(&Tile(177), QAccessible::Name), "Fila 12, columna 2");
    EXPECT_EQ(said(&Tile(0), QAccessible::Description), "cara verde");
    EXPECT_EQ(said(&Tile(1), QAccessible::Description), "cara roja");

    ASSERT_TRUE(WalkTo(*window, Tile(176)));
    EXPECT_EQ(cursor(QAccessible::Name), "Fila 12, columna 1");
    // The picture comes first, then the spoken state: the cross hides the face, so the state names
    // the colour and the size of the group.
    EXPECT_EQ(cursor(QAccessible::Description), "cruz roja, cara azul, grupo de 2");
    EXPECT_EQ(said(&Tile(160), QAccessible::Description), "cruz roja, cara azul, grupo de 2");

    // Made after the walk, so it collects what the move announces and not the steps that led
    // there.
    ReaderEvents reader;
    Key(*window, Qt::Key_Space);
    // Column 0 has fallen two rows: the tile under the cursor is the one from row 10 now.
    EXPECT_EQ(cursor(QAccessible::Name), "Fila 12, columna 1");
    EXPECT_EQ(cursor(QAccessible::Description), "cara roja");
    // Cell 160 now holds the tile dealt at cell 128: row 8, column 0, an even sum and so colour 1,
    // the green face. The tile below it came from cell 144, with an odd sum and colour 2.
    EXPECT_EQ(said(&Tile(160), QAccessible::Description), "cara verde");
    EXPECT_TRUE(Tile(0).isHidden());
    EXPECT_EQ(said(&Tile(0), QAccessible::Description), "vacía") << "not the cross it showed";
    EXPECT_EQ(reader.Sentences(), (std::vector<std::string>{"Grupo de 2 quitado", "cara roja"}));
    Key(*window, Qt::Key_Right);
    EXPECT_EQ(cursor(QAccessible::Description), "cara verde") << "a lone tile is not marked";
}

// Boards mostly of colour 1 with some of colour 2, whose games end after a few moves.
class TwoColours : public RandomSource {
public:
    explicit TwoColours(std::uint64_t seed) : random_(seed) {}
    // Two possible values can pick at most two colours, whichever level the random input selects.
    // One of them comes up about four times in five, which makes large groups.
    double Next() override { return random_.Next() < 0.8 ? 0.0 : 0.5; }

private:
    ClockRandom random_;
};

class UvoRandomInputTest : public UvoWindowTest {
protected:
    // Random input on the window; after every event each tile must show what the model holds.
    // Returns the number of events after which the board had changed.
    int RunRandomInput(std::uint64_t seed, int events) {
        Open();
        RandomInputDriver driver(*window, services.dialogs, seed);
        int changes = 0;
        // Text of the board after the previous event, so one event counts as one change however
        // many cells it altered.
        std::string last = window->Model().ToText();
        driver.Run(events, [&](int step, const std::string& event) {
            ASSERT_TRUE(ShownAsModel()) << "step " << step << ": " << event;
            // Between events no action is under way: the board is dead exactly when the game is.
            ASSERT_EQ(window->Busy(), !window->Model().IsActive())
                << "step " << step << ": " << event;
            const std::string now = window->Model().ToText();
            if (now != last) ++changes;
            last = now;
        });
        return changes;
    }
};

TEST_F(UvoRandomInputTest, EveryTileShowsTheModelOnClockSeededDeals) {
    // Guards against an empty success: tiles and model would also agree if no input ever reached
    // the board.
    EXPECT_GT(RunRandomInput(2024, 2000), 50) << "the input reached the board";
}

TEST_F(UvoRandomInputTest, EveryTileShowsTheModelInGamesThatEndSoon) {
    // Has to replace the factory before RunRandomInput opens the window.
    services.Get().makeRandom = [] { return std::make_unique<TwoColours>(7); };
    EXPECT_GT(RunRandomInput(7, 2000), 50) << "the input reached the board";
    const auto& calls = services.dialogs.Calls();
    // Messages that are not questions are the end messages, so more than five of them mean several
    // finished games.
    EXPECT_GT(std::count_if(calls.begin(), calls.end(),
                            [](const DialogCall& call) { return !call.question; }),
              5)
        << "games were played to their end";
}

// An installed program: its folder takes no file (nobody can create one in /proc), so the level
// chosen goes to the user's configuration folder and is there at the next start. The folder is
// moved into the test's own through XDG_CONFIG_HOME, which Windows does not follow.
#ifndef Q_OS_WIN
TEST(UvoInstalled, ALevelChosenInAnInstalledProgramIsThereAtTheNextStart) {
    QTemporaryDir home;
    const QByteArray savedConfig = qgetenv("XDG_CONFIG_HOME");
    // Set before UserSettingsFolder is asked for the folder below, so that the test writes into
    // its temporary folder and not into the user's own.
    qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
    TestServices test;
    for (const int run : {1, 2}) {
        SCOPED_TRACE(run);
        // A new store for each run, so the level can pass from the first run to the second through
        // the file alone.
        SettingsStore settings("/proc", UserSettingsFolder());
        settings.LoadLevels();
        Services installed{settings,       test.dialogs,          test.shell,
                           TestPictures(), test.Get().makeRandom, 0.0};
        QPointer<Uvo> window = new Uvo(installed);
        window->Open(QRect());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        if (run == 1) {
            EXPECT_EQ(window->Option1().Selected(), 0);
            QTest::mouseClick(&window->Option1().Button(2), Qt::LeftButton);
            // No move has been made, so this deals without a question and stores level 2.
            window->MnuNew().trigger();
        } else {
            EXPECT_EQ(window->Option1().Selected(), 2) << "the level survived the restart";
        }
        CloseWindow(window);
    }
    QFile file(home.filePath("Tesmira/Tesmira.ini"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    SettingsStore::LevelTable expected{};
    expected[6] = 2;
    EXPECT_EQ(file.readAll().toStdString(), SettingsStore::FileText(expected));
    qputenv("XDG_CONFIG_HOME", savedConfig);
}
#endif

// The manual's picture: a game on "Medio" a few moves in, with the pointer over a group.
TEST_F(UvoWindowTest, ManualPictureOfAGameAFewMovesIn) {
    services.LoadSettingsFile(SettingsStore::FileText({0, 0, 0, 0, 0, 0, 1, 0}));
    Open();
    // The size of a cell's group, asked of a copy of the board that reports to no one.
    const auto groupSize = [this](int cell) {
        // Works on a copy because GroupOf is not const and the window lends its model as const.
        // The search observer has to go, as it would yield to the window's event loop; the change
        // observer can stay, as a search writes no cell.
        UvoBoard board = window->Model();
        board.SetSearchObserver({});
        return board.GroupOf(cell).size();
    };
    int moves = 0;
    // Goes from the bottom right corner backwards and asks for the group size afresh at each cell,
    // since every move shifts tiles. Empty cells have a group of 0 and are passed over.
    for (int cell = UvoBoard::kCellCount - 1; cell >= 0 && moves < 4; --cell) {
        if (groupSize(cell) < 3) continue;
        QTest::mouseClick(&Tile(cell), Qt::LeftButton);
        ++moves;
    }
    ASSERT_EQ(moves, 4);
    int empty = 0;
    for (int cell = 0; cell < UvoBoard::kCellCount; ++cell)
        empty += window->Model().ValueAt(cell) == 0 ? 1 : 0;
    // Four moves of at least three tiles give 4 * 3 = 12; the fall and the close-up move empty
    // cells about but do not change their number.
    EXPECT_GE(empty, 12) << "four groups of three or more are gone";
    EXPECT_TRUE(window->Model().IsActive());
    EXPECT_TRUE(ShownAsModel());
    // Marks the first group found from the top left. The game is still active, so a pair must
    // exist and the loop reaches its break.
    for (int cell = 0; cell < UvoBoard::kCellCount; ++cell) {
        if (groupSize(cell) >= 2) {
            PointAt(Tile(cell));
            break;
        }
    }
    EXPECT_TRUE(SaveManualPicture(*window, "uvo"));
}

}  // namespace
}  // namespace tesmira
