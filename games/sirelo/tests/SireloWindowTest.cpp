/*
 * Opens the window against test services, plays drags, clicks and keys on its controls, and
 * compares what the controls then show with what the board model holds. Most tests script the
 * hidden pieces first, because the window draws its first puzzle while it is being constructed,
 * then open, act and check. The fixture holds the services and a pointer to the open window, and
 * its helpers emit the same DragOver and DragDrop signals that the window's handlers are connected
 * to. ShownAsModel is the common yardstick, run after nearly every action. The last tests feed
 * seeded random input through that same check.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "IndexedLabel.h"
#include "Keyboard.h"
#include "ManualPicture.h"
#include "OptionButtons.h"
#include "RandomInputDriver.h"
#include "ScriptedRandom.h"
#include "Shape.h"
#include "SireloWindow.h"
#include "TestServices.h"
#include "Twips.h"

namespace tesmira {
namespace {

using Board = SireloBoard;
// Holds 100, which is neither a piece number (0 to 2) nor a direction (0 to 7), so a recorded drag
// cannot be mistaken for it.
constexpr std::int16_t kNone = Sirelo::kNothingDragged;

// Turns cell numbers into the generator values that make the board choose those cells, one value
// per cell out of 100. A puzzle takes three of them, so {44, 48, 82} fixes one whole puzzle and a
// list of six cells fixes two tries.
std::vector<double> Draws(const std::vector<int>& cells) {
    std::vector<double> values;
    for (int cell : cells) values.push_back(ScriptedRandom::Choosing(cell, Board::kCellCount));
    return values;
}

// The window's generator: these values first, then a seeded stream.
class ScriptedThenSeeded : public RandomSource {
public:
    explicit ScriptedThenSeeded(std::vector<double> script) : script_(std::move(script)) {}
    // Falls through to the seeded stream once the script is used up, so a second game in the same
    // window still gets draws without being scripted.
    double Next() override { return next_ < script_.size() ? script_[next_++] : rest_.Next(); }

private:
    std::vector<double> script_;
    std::size_t next_ = 0;
    ClockRandom rest_{99};
};

// Cell n's rectangle in twips, as the layout gives it.
QRect CellRect(int cell) { return {120 + 270 * (cell % 10), 120 + 270 * (cell / 10), 255, 255}; }

// Where a piece with this centre lies: its outline runs through the gaps around its square.
// A control's place in the stacking order of its parent: higher lies in front.
int StackingOf(const QWidget& widget) {
    // Qt keeps a parent's children in stacking order and raise() moves a widget to the end of that
    // list, so the index itself can be compared. It means something only between siblings. The
    // const_cast is there because indexOf wants a non-const pointer; nothing is changed through
    // it.
    return widget.parentWidget()->children().indexOf(const_cast<QWidget*>(&widget));
}

// Goes from the centre to the top left cell of its 3 by 3 square, one row up and one column left,
// hence minus 11. Centre 34 gives cell 23 at 930, 660 and so a piece at 915, 645. The side of 825
// is three cells of 255 and four gaps of 15. The centre must not lie on the board's edge, or cell
// minus 11 is no longer its neighbour.
QRect PieceRect(int centre) {
    const QRect corner = CellRect(centre - 11);
    return {corner.x() - 15, corner.y() - 15, 825, 825};
}

// Public, so that the drop cases of the tables below can reach it.
class SireloWindowTest : public ::testing::Test {
public:
    // Also runs after tests that closed their window themselves, in a loop or through a dialog.
    // The pointer passed on is null then, so CloseWindow has to accept that.
    void TearDown() override { CloseWindow(window); }

    // The first puzzles have their hidden pieces on these centres (three draws each).
    void ScriptPuzzles(const std::vector<int>& centres) {
        // Must run before Open, because the window's constructor asks for its generator and draws
        // the first puzzle at once. The lambda keeps the script and builds a new generator from it
        // at each call, so a test that reopens the window in a loop gets the same puzzle again
        // without scripting it anew.
        services.Get().makeRandom = [script = Draws(centres)] {
            return std::make_unique<ScriptedThenSeeded>(script);
        };
    }

    // Returns void because ASSERT_TRUE leaves the function with a plain return. For the same
    // reason such a failure ends this helper and not the test that called it.
    void Open() {
        window = OpenWindow<Sirelo>(services);
        ASSERT_TRUE(window);
    }

    // Opens the window with this level stored.
    void OpenOn(int level) {
        // Entry 4 of the table is this game's level. The file has to be loaded before the window
        // opens, since the constructor selects the stored level and starts a game on it. Values
        // outside 0 to 2 are let through on purpose of the range test.
        SettingsStore::LevelTable levels{};
        levels[4] = static_cast<std::int16_t>(level);
        services.LoadSettingsFile(SettingsStore::FileText(levels));
        Open();
    }

    // A point of piece `piece`'s image, in pixels, that lies over the middle of `cell`.
    QPoint PointOver(int piece, int cell) const {
        // Takes the point 120 twips, or 8 pixels, inside the cell's left and top edges and
        // expresses it relative to the image. With piece 0 on centre 34 its image starts at 915,
        // 645 and cell 33 at 930, 930, which gives (930 + 120 - 915) / 15 = 9 and (930 + 120 -
        // 645) / 15 = 27.
        const QRect at = GeometryInTwips(window->Image2(piece));
        const QRect c = CellRect(cell);
        return {(c.x() + 120 - at.x()) / kTwipsPerPixel, (c.y() + 120 - at.y()) / kTwipsPerPixel};
    }

    // The drag of arrow button `direction`: it gets the first drag-over, as it lies under the
    // pointer when the drag starts.
    void StartArrowDrag(int direction) { emit window->Image3(direction).DragOver(direction); }
    // Emits the signal directly, so the window records the piece without a system drag being run.
    // The record is made only if nothing else is recorded as dragged at that moment.
    void StartPieceDrag(int piece) { emit window->Image2(piece).DragOver(piece); }
    // The point is arbitrary: for a drop on a cell the window passes on the index alone. A drop on
    // a piece is different, because there the point decides the cell.
    void DropOnCell(int cell) { emit window->Label1(cell).DragDrop(cell, QPoint(8, 8)); }
    void DropOnPiece(int piece, QPoint pos) { emit window->Image2(piece).DragDrop(piece, pos); }

    // The drag-over has to come first, since it is what records the arrow; a drop with nothing
    // recorded would fire no ray. The drop then clears the record, so calls can follow one
    // another.
    void FireRay(int direction, int cell) {
        StartArrowDrag(direction);
        DropOnCell(cell);
    }
    // Works like FireRay but records a piece. The board may refuse the new centre, so tests read
    // CentreOf afterwards instead of assuming that the piece moved.
    void MovePiece(int piece, int cell) {
        StartPieceDrag(piece);
        DropOnCell(cell);
    }

    // A drag with keys alone of what lies at `from` (an arrow, or the arch over a cell).
    void KeyDrag(const IndexedLabel& from, const IndexedLabel& to, Qt::Key end = Qt::Key_Space) {
        // The namespace must be written out: this member hides the free function of the same name,
        // and an unqualified call would look no further than the class.
        ASSERT_NE(tesmira::KeyDrag(*window, from, to, end), nullptr);
    }
    bool TabTo(const QWidget& control) { return tesmira::TabTo(*window, control); }

    // Reads back the colour that the window gives a count: yellow where it agrees with the
    // player's arches, red where it does not.
    QColor TextColour(const IndexedLabel& label) const {
        return label.palette().color(QPalette::WindowText);
    }

    // Everything the window shows of the game agrees with the model.
    ::testing::AssertionResult ShownAsModel() const {
        // Works out from the model alone what each control should show and stops at the first
        // difference, so the failure names one cell, piece or control. A new visible effect of the
        // game state belongs here too, as the random tests rely on this check.
        const Board& model = window->Model();
        const Pictures& pictures = TestPictures();
        for (int cell = 0; cell < Board::kCellCount; ++cell) {
            const Board::Cell state = model.CellState(cell);
            const IndexedLabel& image = window->Image1(cell);
            const IndexedLabel& label = window->Label1(cell);
            // Starts from the blank picture, which is right for a plain cell, and the three
            // conditions below replace it for the other states. They exclude one another, as a
            // cell has one state at a time.
            const QPixmap* expected = &pictures.Blank();
            if (state.state == Board::State::Crossed) expected = &pictures.Ekis();
            if (state.state == Board::State::RayStart)
                expected = &window->ArrowPicture(state.direction);
            if (state.state == Board::State::Uncovered) expected = &pictures.Face(2);
            if (!image.Shows(*expected))
                return ::testing::AssertionFailure() << "cell " << cell << " shows the wrong "
                                                     << "picture\n"
                                                     << model.ToText();
            // Anything but a ray's start must have an empty label. This catches a count left
            // behind when a cross or a face takes the place of a ray.
            const QString text =
                state.state == Board::State::RayStart ? QString::number(state.count) : QString();
            if (label.text() != text)
                return ::testing::AssertionFailure()
                       << "cell " << cell << " label reads '" << label.text().toStdString() << "'";
            // The colour matters only where a count is shown. On other cells the window clears the
            // text and leaves the last colour in place, so comparing it there would fail for
            // nothing.
            if (state.state == Board::State::RayStart &&
                TextColour(label) != (state.agrees ? QColor(255, 255, 0) : QColor(255, 0, 0)))
                return ::testing::AssertionFailure() << "cell " << cell << " count colour";
        }
        // Position and visibility must hold after the end of the game as well, since the outlines
        // stay on the board over the uncovered faces.
        for (int piece = 0; piece < Board::kPieceCount; ++piece) {
            const IndexedLabel& image = window->Image2(piece);
            if (GeometryInTwips(image) != PieceRect(model.CentreOf(piece)) || image.isHidden())
                return ::testing::AssertionFailure()
                       << "piece " << piece << " is not at " << model.CentreOf(piece);
            // Equality is the error here: an icon that is null while the game is on means a piece
            // that cannot be dragged, and one that is present after the end means a piece that
            // still can.
            if (image.DragIcon().isNull() == model.IsActive())
                return ::testing::AssertionFailure() << "piece " << piece << " draggable";
        }
        // Arrows have one condition more than pieces. They stop being draggable with the last ray,
        // while the arches can still be moved until the check.
        const bool arrowsLive = model.IsActive() && model.RaysLeft() > 0;
        for (int d = 0; d < Board::kDirectionCount; ++d)
            if (window->Image3(d).DragIcon().isNull() == arrowsLive)
                return ::testing::AssertionFailure() << "arrow " << d << " draggable";
        // A new game writes "5" into the counter as fixed text instead of asking the model, so
        // this comparison is what ties the two together.
        if (window->Label2().text() != QString::number(model.RaysLeft()))
            return ::testing::AssertionFailure()
                   << "the counter reads '" << window->Label2().text().toStdString() << "'";
        if (window->Command1().isEnabled() != model.IsActive())
            return ::testing::AssertionFailure() << "\"OK\" enabled";
        // The frame belongs to arrows alone, so it must be visible exactly while an arrow is
        // recorded and stay away during the drag of a piece.
        if (window->Shape1().isVisible() != (window->DraggedArrow() != kNone))
            return ::testing::AssertionFailure() << "the frame";
        return ::testing::AssertionSuccess();
    }

    ::testing::AssertionResult NothingDragged() const {
        // Asks isHidden and not isVisible, because a widget also counts as not visible when its
        // window is not shown. What matters here is that the frame itself has been hidden.
        if (window->DraggedPiece() != kNone || window->DraggedArrow() != kNone ||
            !window->Shape1().isHidden())
            return ::testing::AssertionFailure()
                   << "piece " << window->DraggedPiece() << " arrow " << window->DraggedArrow();
        return ::testing::AssertionSuccess();
    }

    // The window keeps using these services, so they must outlive it; TearDown closes the window
    // before the fixture's members are destroyed.
    TestServices services;
    // A QPointer becomes null by itself when the window is deleted, which lets a test see that a
    // close really destroyed it.
    QPointer<Sirelo> window;
};

// No puzzle is scripted, so the checks below concern things that do not depend on where the hidden
// pieces are.
TEST_F(SireloWindowTest, TheLayoutStandsInTwipsAsDesigned) {
    Open();
    EXPECT_EQ(window->windowTitle(), "  s i r e l o");
    EXPECT_EQ(window->Client().size(), TwipsSize(2910, 3810));
    for (int cell = 0; cell < Board::kCellCount; ++cell) {
        ASSERT_EQ(GeometryInTwips(window->Image1(cell)), CellRect(cell)) << cell;
        // The labels sit 15 twips, one pixel, lower than their cells. The drop test further down
        // depends on this shift.
        ASSERT_EQ(GeometryInTwips(window->Label1(cell)), CellRect(cell).translated(0, 15)) << cell;
    }
    const QPoint arrows[] = {{1350, 2880}, {1620, 2880}, {1620, 3150}, {1620, 3420},
                             {1350, 3420}, {1080, 3420}, {1080, 3150}, {1080, 2880}};
    for (int d = 0; d < Board::kDirectionCount; ++d) {
        EXPECT_EQ(GeometryInTwips(window->Image3(d)), QRect(arrows[d], QSize(255, 255))) << d;
        EXPECT_TRUE(window->Image3(d).Shows(window->ArrowPicture(d)));
        // Equal cache keys mean that both pixmaps share the same data, which shows that the load
        // gave arrow 0's icon to the other seven as well.
        EXPECT_EQ(window->Image3(d).DragIcon().cacheKey(), window->ArrowDragIcon().cacheKey());
    }
    EXPECT_EQ(GeometryInTwips(window->Label2()), QRect(1350, 3150, 255, 255));
    EXPECT_EQ(window->Label2().text(), "5");
    EXPECT_EQ(GeometryInTwips(window->Command1()), QRect(2040, 3000, 735, 615));
    EXPECT_EQ(window->Command1().text(), "OK");
    EXPECT_TRUE(window->Command1().isEnabled());
    const char* captions[] = {"Inicial", "Medio", "Difícil"};
    ASSERT_EQ(window->Option1().Count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(window->Option1().Button(i).text(), QString::fromUtf8(captions[i]));
        // The buttons stand 240 twips apart but are 255 high, so neighbours overlap by one pixel:
        // 2880, 3120 and 3360 for their tops.
        EXPECT_EQ(GeometryInTwips(window->Option1().Button(i)),
                  QRect(120, 2880 + 240 * i, 855, 255));
    }
    EXPECT_EQ(window->Option1().Selected(), 0) << "an all-zero levels table";
    EXPECT_TRUE(window->Shape1().isHidden());
    for (int piece = 0; piece < 3; ++piece) {
        // The arches start on centres 34, 54 and 74. Their squares share a row, but the arches
        // themselves do not count as overlapping there; several later tests take these centres as
        // given.
        EXPECT_EQ(GeometryInTwips(window->Image2(piece)), PieceRect(34 + 20 * piece));
        EXPECT_TRUE(window->Image2(piece).Shows(window->PiecePicture()));
        EXPECT_EQ(window->Image2(piece).DragIcon().cacheKey(), window->PieceDragIcon().cacheKey());
    }
    EXPECT_TRUE(NothingDragged());
    EXPECT_TRUE(ShownAsModel());
    EXPECT_NE(services.SettingsFileText().find("Sirelo\r\n 0 \r\n"), std::string::npos)
        << "the first game stores the level too";
}

TEST_F(SireloWindowTest, TheOpeningRaysShowTheirArrowsAndCountsInTheirColours) {
    // An opening ray and what it must show. It agrees when the arches on their starting centres
    // give the same count along its path. On "Medio" the ray leftwards from 19 crosses row 1,
    // which holds neither hidden nor own cells, so zero meets zero and it is yellow.
    struct Ray {
        int cell;
        int direction;
        const char* count;
        bool agrees;
    };
    // The draws are used in threes, one puzzle at a time. In the third case the first three cells
    // are turned down by the board and the next three become the puzzle, so the counts belong to
    // centres 11, 15 and 48.
    struct Case {
        int stored;
        std::vector<int> draws;
        std::vector<Ray> rays;
    };
    const QColor yellow(255, 255, 0), red(255, 0, 0);
    const Case cases[] = {
        {0,
         {44, 48, 82},
         {{2, 4, "2", false}, {29, 6, "0", false}, {70, 2, "1", false}, {97, 0, "2", false}}},
        {1,
         {44, 48, 82},
         {{1, 4, "2", false}, {19, 6, "0", true}, {80, 2, "3", false}, {98, 0, "2", false}}},
        // 44, 48, 82 open with two zeros on "Difícil"; 11, 15, 48 stand.
        {2,
         {44, 48, 82, 11, 15, 48},
         {{0, 4, "2", false}, {9, 6, "2", false}, {90, 2, "0", true}, {99, 0, "2", false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        SettingsStore::LevelTable levels{};
        levels[4] = static_cast<std::int16_t>(c.stored);
        services.LoadSettingsFile(SettingsStore::FileText(levels));
        // The settings have been read into the services by now, so overwriting the file does not
        // change the level. It makes the comparison at the end meaningful: the file can match the
        // table again only if the load wrote it.
        std::ofstream(services.Settings().FilePath(), std::ios::trunc) << "read and replaced";
        // Has to be repeated in this loop because the script differs from case to case; tests with
        // one puzzle for all their cases set it once before the loop.
        ScriptPuzzles(c.draws);
        Open();
        EXPECT_EQ(window->Option1().Selected(), c.stored);
        for (const Ray& ray : c.rays) {
            EXPECT_TRUE(window->Image1(ray.cell).Shows(window->ArrowPicture(ray.direction)))
                << ray.cell;
            EXPECT_EQ(window->Label1(ray.cell).text(), ray.count) << ray.cell;
            EXPECT_EQ(TextColour(window->Label1(ray.cell)), ray.agrees ? yellow : red) << ray.cell;
        }
        EXPECT_TRUE(ShownAsModel());
        EXPECT_EQ(services.SettingsFileText(), SettingsStore::FileText(levels))
            << "the load's new game rewrote the file";
        // Closing at the end of the round lets the next one start with a newly built window that
        // reads its own stored level.
        CloseWindow(window);
    }
}

TEST_F(SireloWindowTest, AnOrangeFrameRingsTheDraggedArrowUntilTheDropWhereverItLands) {
    ScriptPuzzles({44, 48, 82});
    // The drop is a function of the test object, not a fixed widget, because the table is built
    // before the window of each round exists.
    struct Case {
        const char* where;
        std::function<void(SireloWindowTest&)> drop;
        int firedFrom;  // -1: no ray
    };
    const Case cases[] = {
        {"on a cell's label", [](SireloWindowTest& t) { t.DropOnCell(33); }, 33},
        {"on a cell's picture",
         [](SireloWindowTest& t) { emit t.window->Image1(33).DragDrop(33, QPoint(0, 0)); }, 33},
        {"on a piece: from the cell under the pointer",
         [](SireloWindowTest& t) { t.DropOnPiece(0, t.PointOver(0, 33)); }, 33},
        {"on a piece, in a gap between cells",
         [](SireloWindowTest& t) { t.DropOnPiece(0, t.PointOver(0, 33) + QPoint(9, 0)); }, -1},
        {"on an arrow button",
         [](SireloWindowTest& t) { emit t.window->Image3(2).DragDrop(2, QPoint(3, 3)); }, -1},
        {"on the counter",
         [](SireloWindowTest& t) { emit t.window->Label2().DragDrop(0, QPoint(3, 3)); }, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        Open();
        // Arrow 4 points down. From cell 33 its path meets four hidden cells in column 3, two of
        // the piece on 44 and two of the piece on 82, hence the count of 4 expected below.
        StartArrowDrag(4);
        EXPECT_EQ(window->DraggedArrow(), 4);
        EXPECT_TRUE(window->Shape1().isVisible());
        // The frame reaches 45 twips beyond the button on each side, so it starts at 1305, 3375
        // and measures 255 + 2 * 45 = 345.
        EXPECT_EQ(GeometryInTwips(window->Shape1()), QRect(1350 - 45, 3420 - 45, 345, 345));
        EXPECT_EQ(window->Shape1().BorderColor(), QColor(255, 128, 0));
        EXPECT_EQ(window->Shape1().BorderWidth(), 5);
        // In front of everything but the dragged arrow itself.
        EXPECT_GT(StackingOf(window->Shape1()), StackingOf(window->Image3(3)));
        EXPECT_GT(StackingOf(window->Shape1()), StackingOf(window->Image2(2)));
        EXPECT_GT(StackingOf(window->Image3(4)), StackingOf(window->Shape1()));

        // Passing over other arrows and pieces changes nothing of what is dragged.
        emit window->Image3(5).DragOver(5);
        // While either record is set, both drag-over handlers return at once. Without that, the
        // control passed last would be taken for the one being dragged, and two records could be
        // set together.
        emit window->Image2(1).DragOver(1);
        EXPECT_EQ(window->DraggedArrow(), 4);
        EXPECT_EQ(window->DraggedPiece(), kNone);

        c.drop(*this);
        EXPECT_TRUE(NothingDragged());
        if (c.firedFrom >= 0) {
            EXPECT_TRUE(window->Image1(c.firedFrom).Shows(window->ArrowPicture(4)));
            EXPECT_EQ(window->Label1(c.firedFrom).text(), "4");
            EXPECT_EQ(window->Label2().text(), "4");
        } else {
            // Covers the drops that hit no cell. In the gap case the point over cell 33 is moved
            // from column 9 to 18, which is 915 + 270 = 1185 twips: exactly the cell's right
            // border, and the border does not count as inside.
            EXPECT_EQ(window->Model().RaysLeft(), 5);
        }
        EXPECT_TRUE(ShownAsModel());
        CloseWindow(window);
    }
}

// Played as the desktop delivers a drag, so the window itself decides which control takes the
// drop: the count labels lie over the cells 1 pixel lower, so the gap below a cell is its label's;
// the arches lie over the labels and answer for the cell under the point; the 1 pixel gaps between
// columns belong to no control and fall through to the window, which fires nothing.
TEST_F(SireloWindowTest, TheControlUnderTheDropPointDecidesTheRaysCell) {
    ScriptPuzzles({44, 48, 82});
    Open();
    // A cell clear of every arch, with the gaps right of and below it, and the arch 0's centre.
    const auto clear = [this](int cell) {
        // Widens the cell by one gap to the right and below, so the points used later next to the
        // cell are clear of the arches as well. Cells in column 9 and row 9 are left out because
        // they have no neighbour on that side.
        const QRect around = CellRect(cell).adjusted(0, 0, 15, 15);
        for (int piece = 0; piece < Board::kPieceCount; ++piece)
            if (PieceRect(window->Model().CentreOf(piece)).intersects(around)) return false;
        return cell % 10 < 9 && cell / 10 < 9;
    };
    // Takes the first cell that qualifies. With the arches on their starting centres that is
    // already cell 0, but the search keeps the test valid if those centres change.
    int bare = 0;
    while (bare < Board::kCellCount && !clear(bare)) ++bare;
    ASSERT_LT(bare, Board::kCellCount);
    const int centre = window->Model().CentreOf(0);
    // This window served only to read the layout. The rounds below open their own, and the
    // scripted generator gives them the same game.
    CloseWindow(window);

    // Converts to pixels, because the simulated pointer moves in pixels. Cell 0 becomes a square
    // of 17 pixels at 8, 8.
    const auto pixel = [](int cell) {
        const QRect r = CellRect(cell);
        return TwipsRect(r.x(), r.y(), r.width(), r.height());
    };
    struct Case {
        const char* where;
        QPoint at;  // in the client area
        int firedFrom;
    };
    // QRect's right and bottom edges are the last pixels inside it, so adding 1 steps just
    // outside. For cell 0 the column to its right is 25, between the cell's last column 24 and the
    // next cell's first column 26.
    const Case cases[] = {
        {"a cell's top row, under no label", pixel(bare).topLeft() + QPoint(8, 0), bare},
        {"the gap below a cell, under its label", pixel(bare).bottomLeft() + QPoint(8, 1), bare},
        {"the gap right of a cell", pixel(bare).topRight() + QPoint(1, 8), -1},
        {"an arch, over its centre cell", pixel(centre).center(), centre},
        {"an arch, over the gap beside its centre", pixel(centre).topRight() + QPoint(1, 8), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        Open();
        // Must be set up before the press further down, since the press is what starts the drag
        // and runs this function. Moving over the arrow first gives it the first drag-over, which
        // records it.
        PlayDuringNextDrag([&] {
            DesktopDrag drag(*window);
            drag.MoveTo(window->Image3(4));
            drag.MoveTo(window->Client(), c.at);
            drag.Drop();
            // Checked here and not after the press: the end of the drag clears the record as well,
            // and would hide a drop that failed to do so.
            EXPECT_TRUE(NothingDragged()) << "the drop itself ended the drag";
        });
        QTest::mousePress(&window->Image3(4), Qt::LeftButton);
        if (c.firedFrom >= 0) {
            EXPECT_EQ(window->Model().CellState(c.firedFrom).state, Board::State::RayStart);
            EXPECT_EQ(window->Model().RaysLeft(), 4);
        } else {
            // The pixel between two columns belongs to the client area, whose drop handler ends
            // the drag and leaves the rays alone.
            EXPECT_EQ(window->Model().RaysLeft(), 5);
        }
        EXPECT_TRUE(ShownAsModel());
        CloseWindow(window);
    }
}

TEST_F(SireloWindowTest, ADragThatEndsWithoutADropLeavesNothingBehind) {
    Open();
    // Released outside the window, or called off: the drag ends with no drop.
    PlayDuringNextDrag([&] {
        // Only the drag-over is played, no drop. Clearing up is then left to the signal that the
        // control sends when its drag is over, which the window connects to EndDrag.
        StartArrowDrag(2);
        EXPECT_TRUE(window->Shape1().isVisible());
    });
    QTest::mousePress(&window->Image3(2), Qt::LeftButton);
    EXPECT_EQ(LastDragSource(), &window->Image3(2)) << "a left press on an arrow starts a drag";
    EXPECT_TRUE(NothingDragged());
    EXPECT_FALSE(window->Shape1().isVisible());

    // The next drag is the piece's own, not the arrow's left over.
    QTest::mousePress(&window->Image2(0), Qt::LeftButton);
    EXPECT_EQ(LastDragSource(), &window->Image2(0));
    // With the arrow still on record this drag-over would be ignored, and the drop would fire a
    // ray from cell 11 instead of moving the piece. The two checks after the drop tell these
    // outcomes apart: centre 11 and still five rays.
    StartPieceDrag(0);
    DropOnCell(11);
    EXPECT_EQ(window->Model().CentreOf(0), 11);
    EXPECT_EQ(window->Model().RaysLeft(), 5);
    FlushDeletes();
    EXPECT_TRUE(ShownAsModel());
}

TEST_F(SireloWindowTest, ARayReplacesACrossAndACrossErasesARay) {
    ScriptPuzzles({44, 48, 82});
    Open();
    const Pictures& pictures = TestPictures();
    // Sent straight to the label, although arch 0 lies over cell 33. It therefore tests the cell's
    // own handler; presses that go through an arch are tested after the end of a game.
    QTest::mousePress(&window->Label1(33), Qt::RightButton);
    EXPECT_TRUE(window->Image1(33).Shows(pictures.Ekis()));
    FireRay(4, 33);
    EXPECT_TRUE(window->Image1(33).Shows(window->ArrowPicture(4)));
    EXPECT_EQ(window->Label1(33).text(), "4");

    // A right click turns whatever is not a cross into one, and a cross into a blank cell. It
    // takes two of them to get from a ray to a blank cell.
    QTest::mousePress(&window->Label1(33), Qt::RightButton);
    EXPECT_TRUE(window->Image1(33).Shows(pictures.Ekis()));
    EXPECT_EQ(window->Label1(33).text(), "");
    QTest::mousePress(&window->Image1(33), Qt::RightButton);
    EXPECT_TRUE(window->Image1(33).Shows(pictures.Blank()));
    // Erasing a ray's start frees the cell but not the ray: the counter stays at 4.
    EXPECT_EQ(window->Label2().text(), "4") << "the ray is not given back";

    // Left and middle presses on a cell do nothing.
    QTest::mousePress(&window->Label1(50), Qt::LeftButton);
    QTest::mousePress(&window->Label1(50), Qt::MiddleButton);
    EXPECT_TRUE(window->Image1(50).Shows(pictures.Blank()));
    EXPECT_TRUE(ShownAsModel());
}

TEST_F(SireloWindowTest, APieceMovesWhereItIsDroppedUnlessTheMoveIsRefused) {
    ScriptPuzzles({44, 48, 82});
    // Piece 2 starts at centre 74; its image's point over cell 84 is 27, 45 and the gap left of
    // cell 84 is its column 18. Column 19 is cell 84's own left border: no cell either.
    struct Case {
        // A refused move and a drop on no cell look alike from outside, as the centre stays. The
        // last five cases cover the different reasons: another arch, the edge column and row, an
        // overlap, and a control that takes no piece.
        const char* name;
        int piece;
        std::function<void(SireloWindowTest&)> drop;
        int centre;  // where the piece lies afterwards
    };
    const Case cases[] = {
        {"onto a cell", 2, [](SireloWindowTest& t) { t.DropOnCell(84); }, 84},
        {"onto a cell's picture", 2,
         [](SireloWindowTest& t) { emit t.window->Image1(82).DragDrop(82, QPoint(1, 1)); }, 82},
        {"a short drag onto itself re-centres it", 2,
         [](SireloWindowTest& t) { t.DropOnPiece(2, QPoint(27, 45)); }, 84},
        {"onto itself, in a gap", 2, [](SireloWindowTest& t) { t.DropOnPiece(2, QPoint(18, 45)); },
         74},
        {"onto itself, on a cell's border", 2,
         [](SireloWindowTest& t) { t.DropOnPiece(2, QPoint(19, 45)); }, 74},
        {"onto itself, just inside the border", 2,
         [](SireloWindowTest& t) { t.DropOnPiece(2, QPoint(20, 45)); }, 84},
        {"onto another piece", 2, [](SireloWindowTest& t) { t.DropOnPiece(1, QPoint(27, 27)); },
         74},
        {"onto column 0", 0, [](SireloWindowTest& t) { t.DropOnCell(30); }, 34},
        {"onto row 9", 2, [](SireloWindowTest& t) { t.DropOnCell(94); }, 74},
        {"overlapping another piece", 0, [](SireloWindowTest& t) { t.DropOnCell(44); }, 34},
        {"onto the counter", 0,
         [](SireloWindowTest& t) { emit t.window->Label2().DragDrop(0, QPoint(1, 1)); }, 34},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open();
        StartPieceDrag(c.piece);
        EXPECT_EQ(window->DraggedPiece(), c.piece);
        // The arrow's handler must return before it places the frame, not only before it records
        // the arrow.
        emit window->Image3(1).DragOver(1);  // passing over an arrow: no frame
        EXPECT_TRUE(window->Shape1().isHidden());
        c.drop(*this);
        EXPECT_EQ(window->Model().CentreOf(c.piece), c.centre);
        EXPECT_TRUE(NothingDragged());
        EXPECT_TRUE(ShownAsModel());
        CloseWindow(window);
    }
}

TEST_F(SireloWindowTest, MovesRecolourTheCountsAsTheyComeToAgree) {
    ScriptPuzzles({44, 48, 82});
    OpenOn(1);       // "Medio": down from 1, left from 19, right from 80, up from 98
    FireRay(2, 50);  // four hidden cells: 53, 55, 57, 59
    // Expected colours after a move, in the order in which the cells are read below. Piece -1
    // stands for the state before the first move.
    struct Step {
        int piece;
        int centre;
        std::vector<bool> yellow;  // the counts of cells 1, 19, 80, 98 and 50
    };
    // Arch 0 has to move last: centre 44 is refused while arch 1 still lies on 54. Cell 50 shows
    // why all of them matter. Row 5 holds four hidden cells, but the arches cover three of it at
    // first, then two once arch 1 is on 48, and four only after arch 0 reaches 44.
    const Step steps[] = {
        {-1, 0, {false, true, false, false, false}},
        {2, 82, {true, true, true, false, false}},
        {1, 48, {true, true, true, true, false}},
        {0, 44, {true, true, true, true, true}},
    };
    for (const Step& step : steps) {
        if (step.piece >= 0) MovePiece(step.piece, step.centre);
        SCOPED_TRACE(step.centre);
        std::vector<bool> yellow;
        for (int cell : {1, 19, 80, 98, 50})
            yellow.push_back(TextColour(window->Label1(cell)) == QColor(255, 255, 0));
        EXPECT_EQ(yellow, step.yellow);
        EXPECT_TRUE(ShownAsModel());
    }
}

TEST_F(SireloWindowTest, AfterTheFifthRayTheCounterShowsZeroAndNoArrowCanBeDragged) {
    Open();
    // Uses a different direction and a different cell for each ray, and cells away from the edge,
    // where the opening rays stand. The counter must run 4, 3, 2, 1, 0.
    for (int ray = 0; ray < 5; ++ray) {
        FireRay(ray, 41 + ray);
        EXPECT_EQ(window->Label2().text(), QString::number(4 - ray));
    }
    for (int d = 0; d < Board::kDirectionCount; ++d)
        EXPECT_TRUE(window->Image3(d).DragIcon().isNull()) << d;
    // The model's text is compared as a whole, so a refused ray may not leave a mark on cell 60
    // either, even though the window repaints that cell and the counter.
    const std::string spent = window->Model().ToText();
    FireRay(5, 60);  // played anyway, as if a drag had started
    EXPECT_EQ(window->Model().ToText(), spent);
    EXPECT_EQ(window->Label2().text(), "0");
    EXPECT_TRUE(ShownAsModel());
}

TEST_F(SireloWindowTest, OkOnTheHiddenPiecesWinsAndShowsBlueFacesUnderTheOutlines) {
    ScriptPuzzles({44, 48, 82});
    Open();
    // Cell 33 is the top left corner of the square around 44 but not one of the arch's own cells.
    // Its ray must therefore survive the check that turns those cells into faces.
    FireRay(4, 33);
    // The order matters as in the recolouring test: arch 1 has to leave 54 before arch 0 can take
    // 44.
    MovePiece(2, 82);
    MovePiece(1, 48);
    MovePiece(0, 44);
    QTest::mousePress(&window->Label1(60), Qt::RightButton);
    QTest::mouseClick(&window->Command1(), Qt::LeftButton);

    ASSERT_EQ(services.dialogs.Calls().size(), 1u);
    EXPECT_EQ(services.dialogs.Calls()[0],
              (DialogCall{false, "Lo lograste!!", "Tesmira", MessageIcon::Information}));
    for (int cell : Board::PieceCells(44)) {
        EXPECT_TRUE(window->Image1(cell).Shows(TestPictures().Face(2))) << cell;
        // A cell that turns into a face must lose any count, or the digit would lie over the
        // picture.
        EXPECT_EQ(window->Label1(cell).text(), "");
    }
    EXPECT_TRUE(window->Image1(33).Shows(window->ArrowPicture(4))) << "rays elsewhere stay";
    EXPECT_TRUE(window->Image1(60).Shows(TestPictures().Ekis()));
    EXPECT_FALSE(window->Command1().isEnabled());
    EXPECT_TRUE(ShownAsModel());
    EXPECT_GT(StackingOf(window->Image2(0)), StackingOf(window->Label1(44)))
        << "the outline lies over the faces";

    // After the end a bare cell takes no cross, a cell under a piece does.
    QTest::mousePress(&window->Label1(61), Qt::RightButton);
    EXPECT_TRUE(window->Image1(61).Shows(TestPictures().Blank()));
    QTest::mousePress(&window->Image2(0), Qt::RightButton, {}, PointOver(0, 44));
    EXPECT_TRUE(window->Image1(44).Shows(TestPictures().Ekis()));
    // The second press leaves the cell blank. The face is not brought back, since the first cross
    // replaced that state in the model.
    QTest::mousePress(&window->Image2(0), Qt::RightButton, {}, PointOver(0, 44));
    EXPECT_TRUE(window->Image1(44).Shows(TestPictures().Blank()));
    EXPECT_TRUE(ShownAsModel());

    // The menu asks for confirmation only while a game is on, so the number of dialogs must stay
    // at the one that told the result.
    window->MnuNew().trigger();
    EXPECT_EQ(services.dialogs.Calls().size(), 1u) << "no question after the end";
    EXPECT_TRUE(window->Model().IsActive());
    EXPECT_TRUE(window->Command1().isEnabled());
    EXPECT_TRUE(ShownAsModel());
}

TEST_F(SireloWindowTest, OkOffTheHiddenPiecesMisses) {
    ScriptPuzzles({44, 48, 82});
    Open();
    MovePiece(2, 82);
    MovePiece(1, 48);
    // Centre 45 is a legal place beside the arch on 48, so the move is accepted and the miss comes
    // from the check, not from an arch that stayed behind on 34.
    MovePiece(0, 45);  // one cell off
    QTest::mouseClick(&window->Command1(), Qt::LeftButton);
    ASSERT_EQ(services.dialogs.Calls().size(), 1u);
    EXPECT_EQ(services.dialogs.Calls()[0],
              (DialogCall{false, "Fallaste!!", "Tesmira", MessageIcon::Information}));
    EXPECT_FALSE(window->Model().IsActive());
    EXPECT_TRUE(ShownAsModel());
}

TEST_F(SireloWindowTest, NuevoAlwaysAsksWhileTheGameIsOn) {
    Open();
    const std::string fresh = window->Model().ToText();
    const std::string settings = services.SettingsFileText();
    // Queues one refusal. The second "Nuevo" in this test finds no queued answer and is accepted.
    services.dialogs.AnswerNext({false});
    window->MnuNew().trigger();
    ASSERT_EQ(services.dialogs.Calls().size(), 1u);
    EXPECT_EQ(services.dialogs.Calls()[0], (DialogCall{true, "Quieres empezar otra partida?",
                                                       "Tesmira", MessageIcon::Question}));
    EXPECT_EQ(window->Model().ToText(), fresh) << "Cancel keeps even an untouched game";
    EXPECT_EQ(services.SettingsFileText(), settings);

    // "Nuevo" in the middle of a drag: the new game forgets it.
    QTest::mouseClick(&window->Option1().Button(0), Qt::LeftButton);
    FireRay(4, 33);
    // Leaves the arrow recorded and its frame on screen with no drop to clear them. Starting a
    // game resets both itself, so the old drag cannot act on the new board.
    StartArrowDrag(2);
    window->MnuNew().trigger();  // answered OK
    EXPECT_EQ(services.dialogs.Calls().size(), 2u);
    EXPECT_TRUE(NothingDragged());
    EXPECT_EQ(window->Label2().text(), "5");
    EXPECT_EQ(services.Settings().Levels()[4], 0) << "the level chosen meanwhile is stored";
    EXPECT_EQ(window->Model().CellState(2).state, Board::State::RayStart) << "an \"Inicial\" ray";
    EXPECT_TRUE(ShownAsModel());
}

TEST_F(SireloWindowTest, AStoredLevelOutOfRangeLeavesMedioSelected) {
    // Pairs of stored value and level selected. The options are numbered 0 to 2 and start on 1; a
    // value outside that range selects nothing, so 3, -1 and 300 all end on 1.
    const std::pair<std::int16_t, int> cases[] = {{0, 0}, {1, 1},  {2, 2},
                                                  {3, 1}, {-1, 1}, {300, 1}};
    for (auto [stored, selected] : cases) {
        SCOPED_TRACE(stored);
        OpenOn(stored);
        EXPECT_EQ(window->Option1().Selected(), selected);
        EXPECT_EQ(services.Settings().Levels()[4], selected) << "the new game stores the level";
        // The first opening ray starts at cell 2, 1 or 0 for levels 0, 1 and 2, which is 2 minus
        // the level. This shows that the puzzle was made for the selected level and not for the
        // stored number.
        EXPECT_EQ(window->Model().CellState(2 - selected).state, Board::State::RayStart);
        EXPECT_TRUE(ShownAsModel());
        CloseWindow(window);
    }
}

TEST_F(SireloWindowTest, NuevoOrClosingWhileTheResultIsShown) {
    Open();
    bool asked = false;
    // Runs while a dialog is open. The exchange lets only the first dialog start a new game; if
    // that raised a question of its own, the function would be entered again and must then do
    // nothing.
    services.dialogs.whileOpen = [this, &asked] {
        if (std::exchange(asked, true)) return;
        window->MnuNew().trigger();
    };
    QTest::mouseClick(&window->Command1(), Qt::LeftButton);
    EXPECT_EQ(services.dialogs.Calls().size(), 1u) << "the game had ended: no question";
    EXPECT_TRUE(window->Model().IsActive());
    // Holds because the handler disables the button before it shows the message. Done afterwards,
    // it would switch off the button that the new game has just enabled.
    EXPECT_TRUE(window->Command1().isEnabled()) << "the new game keeps its button";
    EXPECT_TRUE(ShownAsModel());

    // Closes the window from inside its own click handler. This works as long as that handler
    // touches none of the window's members once the message returns.
    services.dialogs.whileOpen = [this] { window->close(); };
    QTest::mouseClick(&window->Command1(), Qt::LeftButton);
    // The deletion is deferred until events are processed, so it has to be forced before the
    // pointer can be expected to be null.
    FlushDeletes();
    EXPECT_TRUE(window.isNull());
}

// The manual's picture: a "Medio" game with two rays fired besides the opening four, the empty
// second row crossed, one arch moved onto a hidden one and the others each next to one.
TEST_F(SireloWindowTest, ManualPictureOfAGameUnderWay) {
    ScriptPuzzles({44, 48, 82});
    OpenOn(1);  // down from 1, left from 19 (which counts zero), right from 80, up from 98
    FireRay(2, 50);
    FireRay(4, 5);
    // Row 1 holds no hidden cell, as the zero of the ray from 19 tells the player. Crossing three
    // of its cells shows in the picture how such a result is noted.
    for (const int cell : {12, 14, 16}) QTest::mousePress(&window->Label1(cell), Qt::RightButton);
    MovePiece(2, 82);
    // Arch 0 moves before arch 1, because on centre 43 arch 1 would overlap it while it is still
    // on 34.
    MovePiece(0, 38);
    MovePiece(1, 43);
    // Pins the state shown in the picture. A refused move or a lost ray would otherwise change the
    // manual's picture without a failure.
    const Board& model = window->Model();
    EXPECT_TRUE(model.IsActive());
    EXPECT_EQ(model.RaysLeft(), 3);
    EXPECT_EQ(model.CentreOf(2), 82);
    EXPECT_EQ(model.CentreOf(0), 38);
    EXPECT_EQ(model.CentreOf(1), 43);
    EXPECT_EQ(model.CellState(14).state, Board::State::Crossed);
    EXPECT_TRUE(services.dialogs.Calls().empty());
    EXPECT_TRUE(NothingDragged());
    EXPECT_TRUE(ShownAsModel());
    EXPECT_TRUE(SaveManualPicture(*window, "sirelo"));
}

TEST_F(SireloWindowTest, KeysAloneFireMoveCrossAndCheckToAWinOrAMiss) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> moves;  // piece, new centre
        const char* result;
    };
    // Each arch is picked up by a cell of it off its centre; the last move drops arch 0 on
    // itself, which re-centres it.
    const Case cases[] = {
        {"on the hidden pieces", {{2, 82}, {1, 48}, {0, 44}}, "Lo lograste!!"},
        {"one cell off", {{2, 82}, {1, 48}, {0, 45}}, "Fallaste!!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptPuzzles({44, 48, 82});
        Open();
        // Cell 13 is clear of the arches, so the drop reaches the cell itself. The count is 4 as
        // from 33, because cells 23 and 33, which this longer path adds, hold no hidden piece.
        KeyDrag(window->Image3(4), window->Label1(13));
        EXPECT_TRUE(window->Image1(13).Shows(window->ArrowPicture(4)));
        EXPECT_EQ(window->Label1(13).text(), "4");
        EXPECT_EQ(window->Label2().text(), "4");
        ASSERT_TRUE(KeyOn(*window, window->Label1(60), Qt::Key_X));
        EXPECT_EQ(window->Model().CellState(60).state, Board::State::Crossed);
        for (const auto& [piece, centre] : c.moves) {
            // Picks the arch up one cell right of its centre. The cell where it is dropped becomes
            // the centre all the same: the offset of the grip plays no part.
            KeyDrag(window->Label1(window->Model().CentreOf(piece) + 1), window->Label1(centre));
            EXPECT_EQ(window->Model().CentreOf(piece), centre) << "piece " << piece;
            EXPECT_TRUE(NothingDragged());
        }
        ASSERT_TRUE(TabTo(window->Command1()));
        Key(*window, Qt::Key_Space);
        ASSERT_EQ(services.dialogs.Calls().size(), 1u);
        EXPECT_EQ(services.dialogs.Calls()[0].text, c.result);
        EXPECT_TRUE(window->Keys().hasFocus()) << "back on the board, where no arrow picks a level";
        EXPECT_FALSE(window->Model().IsActive());
        EXPECT_TRUE(ShownAsModel());

        // After the end only crosses under the arches are taken.
        ASSERT_TRUE(TabTo(window->Keys()));
        const std::string ended = window->Model().ToText();
        // A bare cell, an arrow and a cell under arch 0, which covers 45 in both cases. With the
        // drag icons gone, none of them can be picked up.
        for (IndexedLabel* control : {&window->Label1(61), &window->Image3(2), &window->Label1(45)})
            ASSERT_TRUE(KeyOn(*window, *control, Qt::Key_Space));
        EXPECT_EQ(window->Keys().Carried(), nullptr);
        ASSERT_TRUE(KeyOn(*window, window->Label1(61), Qt::Key_X));
        // The cross on bare cell 61 must leave the model as it was, while the next one, on a cell
        // under an arch, must go through.
        EXPECT_EQ(window->Model().ToText(), ended);
        ASSERT_TRUE(KeyOn(*window, window->Label1(45), Qt::Key_X));
        EXPECT_EQ(window->Model().CellState(45).state, Board::State::Crossed);
        EXPECT_TRUE(ShownAsModel());
        // The services outlive the window, so the recorded dialogs have to be emptied for the next
        // case to count exactly one again.
        services.dialogs.Clear();
        CloseWindow(window);
    }
}

TEST_F(SireloWindowTest, TheOrangeFrameRingsAnArrowCarriedWithKeysUntilItsDragEnds) {
    struct Case {
        const char* name;
        // Returns the control when asked, because the window that owns it is opened only after
        // this table is built.
        std::function<IndexedLabel&(SireloWindowTest&)> target;
        Qt::Key end;
        int firedFrom;  // -1: no ray
    };
    const Case cases[] = {
        {"onto a bare cell",
         [](SireloWindowTest& t) -> IndexedLabel& { return t.window->Label1(13); }, Qt::Key_Space,
         13},
        // The drop reaches the arch lying there, which fires from the cell under the point.
        {"onto a cell under an arch",
         [](SireloWindowTest& t) -> IndexedLabel& { return t.window->Label1(33); }, Qt::Key_Return,
         33},
        {"onto another arrow",
         [](SireloWindowTest& t) -> IndexedLabel& { return t.window->Image3(2); }, Qt::Key_Space,
         -1},
        {"onto the counter",
         [](SireloWindowTest& t) -> IndexedLabel& { return t.window->Label2(); }, Qt::Key_Space,
         -1},
        {"called off over a cell",
         [](SireloWindowTest& t) -> IndexedLabel& { return t.window->Label1(13); }, Qt::Key_Escape,
         -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptPuzzles({44, 48, 82});
        Open();
        ASSERT_TRUE(KeyOn(*window, window->Image3(4)));
        // Keys and window keep separate records of the drag: the control being carried, and the
        // direction of the arrow. Both must be set here and both must be cleared by the key that
        // ends the drag.
        EXPECT_EQ(window->Keys().Carried(), &window->Image3(4));
        EXPECT_EQ(window->DraggedArrow(), 4);
        EXPECT_TRUE(window->Shape1().isVisible());
        EXPECT_EQ(GeometryInTwips(window->Shape1()), QRect(1350 - 45, 3420 - 45, 345, 345));
        // Carried over another arrow and up the board, it stays the arrow dragged.
        ASSERT_TRUE(WalkTo(*window, window->Image3(5)));
        // Walking passes over other controls on the way, which must change neither the recorded
        // arrow nor the place of the frame.
        ASSERT_TRUE(WalkTo(*window, c.target(*this)));
        EXPECT_EQ(window->DraggedArrow(), 4);
        EXPECT_EQ(window->DraggedPiece(), kNone);
        EXPECT_TRUE(window->Shape1().isVisible());
        EXPECT_EQ(GeometryInTwips(window->Shape1()), QRect(1350 - 45, 3420 - 45, 345, 345));
        Key(*window, c.end);
        EXPECT_EQ(window->Keys().Carried(), nullptr);
        EXPECT_TRUE(NothingDragged());
        if (c.firedFrom >= 0) {
            EXPECT_TRUE(window->Image1(c.firedFrom).Shows(window->ArrowPicture(4)));
            EXPECT_EQ(window->Label1(c.firedFrom).text(), "4");
            EXPECT_EQ(window->Model().RaysLeft(), 4);
        } else {
            EXPECT_EQ(window->Model().RaysLeft(), 5);
        }
        EXPECT_TRUE(ShownAsModel());
        CloseWindow(window);
    }
}

TEST_F(SireloWindowTest, KeysReachEveryCellUnderAnArchAndMoveItAsTheMouseDoes) {
    ScriptPuzzles({44, 48, 82});
    // Arch 2 lies on centre 74; cell 85 is its bottom right corner, away from its centre.
    struct Case {
        const char* name;
        int to;  // the cell the arch is carried to; -1: the counter
        Qt::Key end;
        int centre;  // where the arch lies afterwards
    };
    const Case cases[] = {
        {"onto a bare cell", 82, Qt::Key_Space, 82},
        {"onto a cell of its own: re-centred there", 84, Qt::Key_Space, 84},
        {"onto another arch", 53, Qt::Key_Space, 74},
        {"onto the counter", -1, Qt::Key_Space, 74},
        {"called off over a bare cell", 82, Qt::Key_Escape, 74},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open();
        ASSERT_TRUE(KeyOn(*window, window->Label1(85)));
        // The cursor stands on the cell's label, but what is picked up is the arch lying over it,
        // just as with a press of the mouse there.
        EXPECT_EQ(window->Keys().Carried(), &window->Image2(2));
        EXPECT_EQ(window->DraggedPiece(), 2);
        EXPECT_TRUE(window->Shape1().isHidden());
        // Cell 53 lies under arch 1, so that drop reaches arch 1 while arch 2 is recorded. Only a
        // drop on the dragged arch itself or on a bare cell moves it, so it stays on 74.
        ASSERT_TRUE(WalkTo(*window, c.to < 0 ? window->Label2() : window->Label1(c.to)));
        Key(*window, c.end);
        EXPECT_EQ(window->Model().CentreOf(2), c.centre);
        EXPECT_TRUE(NothingDragged());
        EXPECT_TRUE(ShownAsModel());
        CloseWindow(window);
    }
    // The other button on a cell under an arch crosses that very cell.
    Open();
    ASSERT_TRUE(KeyOn(*window, window->Label1(85), Qt::Key_X));
    EXPECT_EQ(window->Model().CellState(85).state, Board::State::Crossed);
    // The centre must stay plain: the cross goes to the cell under the cursor's point, not to the
    // middle of the arch that received the press.
    EXPECT_EQ(window->Model().CellState(74).state, Board::State::Plain);
    EXPECT_TRUE(ShownAsModel());
}

TEST_F(SireloWindowTest, AScreenReaderHearsTheControlUnderTheCursorAsItChanges) {
    ScriptPuzzles({44, 48, 82});
    Open();
    // Arch 0 lies on centre 34, arch 2 on 74; a ray down from 33 meets four hidden cells and
    // five of the player's.
    const std::vector<HeardStep> steps = {
        {"on a bare cell", [this] { ASSERT_TRUE(WalkTo(*window, window->Label1(13))); },
         "Fila 2, columna 4", "vacía"},
        {"crossed", [this] { Key(*window, Qt::Key_X); }, "Fila 2, columna 4", "cruz roja"},
        {"on a cell under an arch", [this] { ASSERT_TRUE(WalkTo(*window, window->Label1(33))); },
         "Fila 4, columna 4", "vacía, tu pieza"},
        {"on an arrow", [this] { ASSERT_TRUE(WalkTo(*window, window->Image3(4))); },
         "Flecha hacia abajo", "flecha hacia abajo"},
        {"picked up and carried",
         [this] {
             // Nothing is fired yet. Until the next step drops the arrow, the cell keeps its own
             // description, with the carried arrow's name put in front.
             Key(*window, Qt::Key_Space);
             ASSERT_TRUE(WalkTo(*window, window->Label1(33)));
         },
         "Fila 4, columna 4", "llevando Flecha hacia abajo, vacía, tu pieza"},
        {"the ray fired", [this] { Key(*window, Qt::Key_Space); }, "Fila 4, columna 4",
         "4, flecha hacia abajo, no coincide, tu pieza"},
        {"on the counter", [this] { ASSERT_TRUE(WalkTo(*window, window->Label2())); },
         "Rayos que quedan", "4"},
        {"arch 2 moved off a cell", [this] { KeyDrag(window->Label1(85), window->Label1(82)); },
         "Fila 9, columna 3", "vacía, tu pieza"},
        {"the cell it left", [this] { ASSERT_TRUE(WalkTo(*window, window->Label1(85))); },
         "Fila 9, columna 6", "vacía"},
        {"a hidden piece's cell after the check",
         [this] {
             // The check uncovers cell 59, the bottom right corner of the hidden piece on 48. No
             // arch has been moved there, so "tu pieza" must be missing. Names count from 1, which
             // makes row 5, column 9 "Fila 6, columna 10".
             ASSERT_TRUE(TabTo(window->Command1()));
             Key(*window, Qt::Key_Space);
             ASSERT_TRUE(TabTo(window->Keys()));
             ASSERT_TRUE(WalkTo(*window, window->Label1(59)));
         },
         "Fila 6, columna 10", "cara azul, pieza escondida"},
    };
    // The steps run in order on one window, so each starts from the state the one before it left;
    // moving or removing one changes what the later ones hear.
    ExpectHeard(window, steps);
}

// Adds random drags to the fixture, so long runs of mixed input can be held against ShownAsModel
// in states that no single test sets up.
class SireloRandomInputTest : public SireloWindowTest {
protected:
    // Plays a drag of a draggable arrow or piece, passing over a few controls, dropped on a
    // random control; the drag itself cannot run offscreen, so its events are played.
    std::string RandomDrag(std::mt19937_64& random) {
        // Gives a number from 0 to n - 1 by remainder. The standard fixes what this generator
        // yields for a seed, but not how its distributions use it, so this keeps a failing run
        // repeatable across libraries.
        auto pick = [&random](int n) {
            return static_cast<int>(random() % static_cast<unsigned>(n));
        };
        const bool arrow = pick(2) == 0;
        const int source = arrow ? pick(8) : pick(3);
        IndexedLabel& control = arrow ? window->Image3(source) : window->Image2(source);
        // A null icon means that the control cannot be dragged at this moment: the game is over,
        // or it is an arrow and the rays are spent. Playing the signals anyway would test a drag
        // that no user can start.
        if (control.DragIcon().isNull()) return "no drag";
        std::string event = (arrow ? "drag arrow " : "drag piece ") + std::to_string(source);
        // Comes before the passes below, so the source is the one recorded and the controls passed
        // over are ignored.
        emit control.DragOver(source);
        for (int passes = pick(3); passes > 0; --passes) {
            // One number covers both kinds of control: 0 to 7 are the arrows, 8 to 10 the pieces 0
            // to 2.
            const int over = pick(11);
            if (over < 8)
                emit window->Image3(over).DragOver(over);
            else
                emit window->Image2(over - 8).DragOver(over - 8);
        }
        // Two of the five outcomes drop on a piece, where the point matters and may fall into a
        // gap or on a border. The others are a label, a cell picture and the counter.
        switch (pick(5)) {
            case 0: {
                const int cell = pick(100);
                emit window->Label1(cell).DragDrop(cell, QPoint(pick(17), pick(17)));
                return event + " onto label " + std::to_string(cell);
            }
            case 1: {
                const int cell = pick(100);
                emit window->Image1(cell).DragDrop(cell, QPoint(pick(17), pick(17)));
                return event + " onto cell " + std::to_string(cell);
            }
            case 2:
            case 3: {
                const int piece = pick(3);
                // A piece's image is 825 twips or 55 pixels wide and high, so these points cover
                // all of it, from 0 to 54.
                const QPoint pos(pick(55), pick(55));
                emit window->Image2(piece).DragDrop(piece, pos);
                return event + " onto piece " + std::to_string(piece) + " at " +
                       std::to_string(pos.x()) + "," + std::to_string(pos.y());
            }
            default:
                emit window->Label2().DragDrop(0, QPoint(1, 1));
                return event + " onto the counter";
        }
    }

    // Random input, with a random drag after every third event; after each, the window must
    // show what the model holds. Returns how many times the model changed.
    int RunRandomInput(std::uint64_t seed, int events) {
        Open();
        RandomInputDriver driver(*window, services.dialogs, seed);
        // A generator apart from the driver's, so that the draws for the drags do not shift the
        // driver's own sequence of events.
        std::mt19937_64 random(seed);
        int changes = 0;
        std::string last = window->Model().ToText();
        driver.Run(events, [&](int step, const std::string& event) {
            // Runs before the extra drag, so a failure names the driver's event and not the drag
            // that follows it. A failed assertion here leaves this callback, not the whole run.
            ASSERT_TRUE(ShownAsModel()) << "step " << step << ": " << event;
            if (step % 3 == 0) {
                const std::string drag = RandomDrag(random);
                ASSERT_TRUE(NothingDragged()) << "step " << step << ": " << drag;
                ASSERT_TRUE(ShownAsModel()) << "step " << step << ": " << drag;
            }
            const std::string now = window->Model().ToText();
            // Counts a step once, even if both the event and the drag changed the model. Presses
            // that do nothing and refused moves leave the text equal and are not counted.
            if (now != last) ++changes;
            last = now;
        });
        return changes;
    }
};

TEST_F(SireloRandomInputTest, EveryCellCountAndArchShowsTheModel) {
    // The lower bound guards against a run that passes only because its input never changed
    // anything on the board.
    EXPECT_GT(RunRandomInput(2024, 2000), 50) << "the input reached the board";
}

TEST_F(SireloRandomInputTest, GamesPlayedToTheirEndStillShowTheModel) {
    EXPECT_GT(RunRandomInput(11, 2000), 50) << "the input reached the board";
    const auto& calls = services.dialogs.Calls();
    // Questions come from "Nuevo" and plain messages from the check, so leaving out the questions
    // counts finished games. At least three are needed for the run to have covered the state after
    // the end and the restart from it.
    EXPECT_GT(std::count_if(calls.begin(), calls.end(),
                            [](const DialogCall& call) { return !call.question; }),
              2)
        << "games were ended with \"OK\"";
}

}  // namespace
}  // namespace tesmira
