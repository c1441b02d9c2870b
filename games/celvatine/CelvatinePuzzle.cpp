// Celvatine's model: the blind generator of the blue and green layout and its clues, and the
// checks on the player's green marks.
#include "CelvatinePuzzle.h"

#include <algorithm>

namespace tesmira {
namespace {

// The generator's directions, numbered 1 up, 2 right, 3 down, 4 left; it turns through them in
// this order, so the order is part of which layout a sequence of draws makes.
constexpr std::array<GridStep, 4> kDirections = {kUp, kRight, kDown, kLeft};

}  // namespace

CelvatinePuzzle::CelvatinePuzzle(RandomSource& random) : random_(random) {}

// The difficulty is clamped before anything is sized from it: 5 becomes 1 and -3 becomes 0. The
// grid must be replaced before LayOut, because ComputeClues and HasZeroClue take the row count
// from it.
void CelvatinePuzzle::NewPuzzle(int difficulty) {
    active_ = false;
    difficulty_ = std::clamp(difficulty, 0, kDifficultyCount - 1);
    grid_ = Grid(kColumns, RowsOf(difficulty_));
    attempts_ = 0;
    if (difficulty_ == 0)
        LayOut<RowsOf(0)>();
    else
        LayOut<RowsOf(1)>();
    StartPlay();
}

template <int Rows>
void CelvatinePuzzle::LayOut() {
    // No limit on attempts: each is cheap, and a stuck one or one without a zero clue is
    // simply drawn again from scratch.
    for (;;) {
        ++attempts_;
        StartAttempt();
        bool placed = true;
        // The loop stops at the first blue cell that finds no place, so reaching the end means
        // exactly BlueCount() blue cells and as many green ones.
        for (int k = 0; k < BlueCount() && placed; ++k) placed = PlaceBlueWithGreen<Rows>();
        if (!placed) continue;
        ComputeClues();
        if (HasZeroClue()) return;
    }
}

// Arrange starts from here too. A nearGreen_ entry left by an earlier layout would bar cells that
// no green cell of the new one touches.
void CelvatinePuzzle::StartAttempt() {
    layout_.fill(Layout::Empty);
    nearGreen_.fill(false);
}

template <int Rows>
bool CelvatinePuzzle::PlaceBlueWithGreen() {
    static constexpr Grid kBoard(kColumns, Rows);
    for (int draws = 1; draws <= kDrawLimit; ++draws) {
        // The last cell is never drawn, so it never becomes blue.
        const int c = random_.Below(kBoard.CellCount() - 1);
        if (layout_[Slot(c)] != Layout::Empty) continue;
        // nearGreen_ is not asked about the blue cell, since blue may touch green; only green
        // cells must keep apart.
        layout_[Slot(c)] = Layout::Blue;
        // The first direction tried is the one after the drawn one; each is tried once.
        int direction = random_.Below(4) + 1;
        for (int tried = 0; tried < 4; ++tried) {
            // Directions run from 1 to 4 and wrap: a drawn 3 tries 4, 1, 2, 3, and a drawn 4 tries
            // 1, 2, 3, 4.
            direction = direction % 4 + 1;
            const int t = Neighbour(kBoard, c, kDirections[Slot(direction - 1)]);
            if (t == Grid::kOffBoard || layout_[Slot(t)] != Layout::Empty || nearGreen_[Slot(t)])
                continue;
            layout_[Slot(t)] = Layout::Green;
            for (const GridStep step : kAround) {
                const int around = Neighbour(kBoard, t, step);
                if (around != Grid::kOffBoard) nearGreen_[Slot(around)] = true;
            }
            return true;
        }
        // Without this the cell would stay blue with no green cell of its own, and the finished
        // layout would hold more blue cells than green.
        layout_[Slot(c)] = Layout::Empty;
    }
    return false;
}

void CelvatinePuzzle::ComputeClues() {
    rowClues_.fill(0);
    columnClues_.fill(0);
    // Row by row rather than cell by cell, so that no cell number is divided back into its row
    // and column on every finished attempt.
    for (int row = 0; row < Rows(); ++row)
        for (int column = 0; column < kColumns; ++column) {
            const int green = layout_[Slot(grid_.Cell(row, column))] == Layout::Green ? 1 : 0;
            rowClues_[Slot(row)] += green;
            columnClues_[Slot(column)] += green;
        }
}

// Only the clues of rows on the board count. With 8 rows the other 8 entries of rowClues_ stay 0
// and would make every layout pass.
bool CelvatinePuzzle::HasZeroClue() const {
    const auto zero = [](int clue) { return clue == 0; };
    return std::any_of(rowClues_.begin(), rowClues_.begin() + Rows(), zero) ||
           std::any_of(columnClues_.begin(), columnClues_.end(), zero);
}

void CelvatinePuzzle::StartPlay() {
    marks_.fill(CellMark::Unmarked);
    errorCell_ = kNoCell;
    active_ = true;
}

bool CelvatinePuzzle::Arrange(int difficulty, const std::vector<std::string>& rows) {
    if (difficulty < 0 || difficulty >= kDifficultyCount) return false;
    const int rowCount = RowsOf(difficulty);
    if (rows.size() != static_cast<std::size_t>(rowCount)) return false;
    int blue = 0;
    int green = 0;
    for (const std::string& row : rows) {
        if (row.size() != static_cast<std::size_t>(kColumns)) return false;
        if (row.find_first_not_of("Bg.") != std::string::npos) return false;
        blue += static_cast<int>(std::count(row.begin(), row.end(), 'B'));
        green += static_cast<int>(std::count(row.begin(), row.end(), 'g'));
    }
    // The last check before the first change to the puzzle, so a refusal leaves the running game
    // as it was. Only the counts are compared, 16 or 32 of each; whether green cells touch or lie
    // beside blue is not examined.
    if (blue != BlueCountOf(difficulty) || green != BlueCountOf(difficulty)) return false;

    active_ = false;
    difficulty_ = difficulty;
    grid_ = Grid(kColumns, rowCount);
    StartAttempt();
    for (int cell = 0; cell < CellCount(); ++cell) {
        const char c = rows[Slot(grid_.Row(cell))][Slot(grid_.Column(cell))];
        layout_[Slot(cell)] = c == 'B' ? Layout::Blue : c == 'g' ? Layout::Green : Layout::Empty;
    }
    ComputeClues();
    StartPlay();
    return true;
}

int CelvatinePuzzle::RowClue(int row) const {
    return row >= 0 && row < Rows() ? rowClues_[Slot(row)] : 0;
}

int CelvatinePuzzle::ColumnClue(int column) const {
    return column >= 0 && column < kColumns ? columnClues_[Slot(column)] : 0;
}

// The board check comes first, so callers may pass a cell off the board, such as what Neighbour
// gives at an edge.
bool CelvatinePuzzle::IsBlue(int cell) const {
    return OnBoard(cell) && layout_[Slot(cell)] == Layout::Blue;
}

bool CelvatinePuzzle::IsLayoutGreen(int cell) const {
    return OnBoard(cell) && layout_[Slot(cell)] == Layout::Green;
}

CelvatinePuzzle::CellMark CelvatinePuzzle::MarkOf(int cell) const {
    return OnBoard(cell) ? marks_[Slot(cell)] : CellMark::Unmarked;
}

// The caller must keep the whole line on the board, as nothing is checked here. Step 1 follows a
// row and step 10 a column: column 3 with 8 rows reads cells 3, 13 and so on to 73.
int CelvatinePuzzle::GreenMarksInLine(int start, int step, int count) const {
    int greens = 0;
    for (int i = 0, cell = start; i < count; ++i, cell += step)
        greens += marks_[Slot(cell)] == CellMark::GreenMark ? 1 : 0;
    return greens;
}

CelvatinePuzzle::GreenOutcome CelvatinePuzzle::PlaceOrLiftGreen(int cell) {
    if (!active_ || !OnBoard(cell) || IsBlue(cell)) return GreenOutcome::Ignored;
    CellMark& mark = marks_[Slot(cell)];
    if (mark == CellMark::GreenMark) {
        mark = CellMark::Unmarked;
        return GreenOutcome::Lifted;
    }
    // Set before the checks, so the line counts below include it and overflow means more than the
    // clue: with a clue of 2, the third mark gives 3 > 2. A clue of 0 fails on its first mark.
    mark = CellMark::GreenMark;

    GreenOutcome outcome = GreenOutcome::Placed;
    const int row = grid_.Row(cell);
    const int column = grid_.Column(cell);
    const bool touchesGreen = std::any_of(kAround.begin(), kAround.end(), [&](GridStep step) {
        return MarkOf(Neighbour(grid_, cell, step)) == CellMark::GreenMark;
    });
    const bool blueBeside = std::any_of(kDirections.begin(), kDirections.end(), [&](GridStep step) {
        return IsBlue(Neighbour(grid_, cell, step));
    });
    if (touchesGreen) {
        outcome = GreenOutcome::TouchesGreen;
    } else if (!blueBeside) {
        outcome = GreenOutcome::NoBlueBeside;
    } else if (GreenMarksInLine(grid_.Cell(row, 0), 1, kColumns) > RowClue(row)) {
        outcome = GreenOutcome::RowOverflow;
    } else if (GreenMarksInLine(column, kColumns, Rows()) > ColumnClue(column)) {
        outcome = GreenOutcome::ColumnOverflow;
    }
    if (outcome != GreenOutcome::Placed) {
        errorCell_ = cell;
        active_ = false;
        return outcome;
    }
    // No comparison with each clue is needed. The row clues add up to the number of green cells
    // wanted and no row may exceed its own, so when all are placed every row is exactly full; the
    // same holds for columns.
    if (GreensLeft() == 0) {
        active_ = false;
        return GreenOutcome::Won;
    }
    return GreenOutcome::Placed;
}

// Crossing a green mark takes it off the board, so GreensLeft rises by one.
bool CelvatinePuzzle::CycleCross(int cell) {
    if (!active_ || !OnBoard(cell) || IsBlue(cell)) return false;
    CellMark& mark = marks_[Slot(cell)];
    mark = mark == CellMark::CrossMark ? CellMark::Unmarked : CellMark::CrossMark;
    return true;
}

void CelvatinePuzzle::CrossOutRow(int row) {
    if (row < 0 || row >= Rows()) return;
    for (int column = 0; column < kColumns; ++column) {
        const int cell = grid_.Cell(row, column);
        // CycleCross is a toggle, so without this test it would remove crosses and replace green
        // marks. Blue cells are unmarked too and pass the test, but CycleCross refuses them.
        if (MarkOf(cell) == CellMark::Unmarked) CycleCross(cell);
    }
}

void CelvatinePuzzle::CrossOutColumn(int column) {
    if (column < 0 || column >= kColumns) return;
    for (int row = 0; row < Rows(); ++row) {
        const int cell = grid_.Cell(row, column);
        if (MarkOf(cell) == CellMark::Unmarked) CycleCross(cell);
    }
}

bool CelvatinePuzzle::HasMarks() const {
    return std::any_of(marks_.begin(), marks_.begin() + CellCount(),
                       [](CellMark mark) { return mark != CellMark::Unmarked; });
}

void CelvatinePuzzle::ClearMarks() {
    if (active_) marks_.fill(CellMark::Unmarked);
}

// Reaches 0 without a win when the last mark placed breaks a rule, since that mark stays and is
// counted.
int CelvatinePuzzle::GreensLeft() const {
    const auto greens =
        std::count(marks_.begin(), marks_.begin() + CellCount(), CellMark::GreenMark);
    return BlueCount() - static_cast<int>(greens);
}

std::string CelvatinePuzzle::ToText() const {
    std::string text;
    for (int row = 0; row < Rows(); ++row) {
        for (int column = 0; column < kColumns; ++column) {
            const int cell = grid_.Cell(row, column);
            switch (MarkOf(cell)) {
                case CellMark::GreenMark:
                    text += 'G';
                    break;
                case CellMark::CrossMark:
                    text += 'x';
                    break;
                case CellMark::Unmarked:
                    // Blue cells reach this case because they cannot be marked. A cross or green
                    // mark hides the layout's 'g' beneath it.
                    text += IsBlue(cell) ? 'B' : IsLayoutGreen(cell) ? 'g' : '.';
                    break;
            }
        }
        text += "  " + std::to_string(RowClue(row)) + '\n';
    }
    for (int column = 0; column < kColumns; ++column)
        text += (column > 0 ? " " : "") + std::to_string(ColumnClue(column));
    text += '\n';
    return text;
}

}  // namespace tesmira
