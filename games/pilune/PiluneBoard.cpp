// Pilune's model: the hidden pattern and its generator, the clue texts, and the marking rules for
// single cells and straight runs of cells.
#include "PiluneBoard.h"

#include <algorithm>

namespace tesmira {
namespace {

// Keeps a hidden pattern in filled_ and checks the player's claims against it. NewPuzzle and
// LoadPattern each store a pattern, clear the marks, build the clue texts and then set active_;
// until one of them has succeeded, marks are ignored. The run limit and the clue texts both rest
// on LineRuns, so they agree on what a run is. Marks go through MarkCell, which MarkRange repeats
// along a line, and a miss or the last right mark clears active_ and so freezes the board.
constexpr std::array<int, 3> kFilledCounts = {201, 161, 113};

// The names are mapped one by one because the numbers differ: NotInLine comes first in
// RangeOutcome, so a cast would turn Marked (1) into Ignored (1).
PiluneBoard::RangeOutcome AsRangeOutcome(PiluneBoard::MarkOutcome outcome) {
    switch (outcome) {
        case PiluneBoard::MarkOutcome::Marked:
            return PiluneBoard::RangeOutcome::Marked;
        case PiluneBoard::MarkOutcome::Won:
            return PiluneBoard::RangeOutcome::Won;
        case PiluneBoard::MarkOutcome::Missed:
            return PiluneBoard::RangeOutcome::Missed;
        case PiluneBoard::MarkOutcome::Ignored:
            break;
    }
    return PiluneBoard::RangeOutcome::Ignored;
}

}  // namespace

PiluneBoard::PiluneBoard(RandomSource& random) : random_(random) {
    // A row without runs reads " " and a column "", so just the rows need filling for a board that
    // has no pattern yet.
    rowClues_.fill(" ");
    ClearMarks();
}

int PiluneBoard::FilledCount(int difficulty) {
    // Clamping keeps the index inside the table: -4 gives 201 cells and 7 gives 113.
    return kFilledCounts[static_cast<std::size_t>(std::clamp(difficulty, 0, 2))];
}

void PiluneBoard::NewPuzzle(int difficulty) {
    const int count = FilledCount(difficulty);
    active_ = false;
    attempts_ = 0;
    // Blind placement; a pattern with a line of more than five runs is thrown away whole.
    do {
        // The accepted draw is counted too, so the total is at least 1. The number of retries has
        // no upper bound.
        ++attempts_;
        filled_.fill(false);
        for (int placed = 0; placed < count; ++placed) {
            // An occupied cell is drawn again, so exactly count different cells get filled. The
            // search can end because even 201 leaves 24 of the 225 cells free.
            int cell = random_.Below(kCellCount);
            while (filled_[static_cast<std::size_t>(cell)]) cell = random_.Below(kCellCount);
            filled_[static_cast<std::size_t>(cell)] = true;
        }
    } while (!WithinRunLimit());
    ClearMarks();
    ComputeClueTexts();
    active_ = true;
}

bool PiluneBoard::LoadPattern(const std::vector<std::string>& rows) {
    // All checks come before the first write to filled_, so a rejected picture leaves the running
    // game as it was. They also keep the indexing below in bounds.
    if (rows.size() != static_cast<std::size_t>(kSide)) return false;
    for (const std::string& row : rows) {
        if (row.size() != static_cast<std::size_t>(kSide)) return false;
        if (row.find_first_not_of("#.") != std::string::npos) return false;
    }
    for (int cell = 0; cell < kCellCount; ++cell)
        filled_[static_cast<std::size_t>(cell)] =
            rows[static_cast<std::size_t>(RowOf(cell))][static_cast<std::size_t>(ColumnOf(cell))] ==
            '#';
    ClearMarks();
    ComputeClueTexts();
    active_ = true;
    return true;
}

// `start` must be the first cell of a row (step 1) or of a column (step kSide). Lengths are added
// to what the array holds, so the caller passes it zeroed. For "##.#" and then empty cells, the
// counts become 2 and 1 and the result is 2.
int PiluneBoard::LineRuns(int start, int step, RunLengths* lengths) const {
    int runs = 0;
    bool inRun = false;
    for (int i = 0, cell = start; i < kSide; ++i, cell += step) {
        const bool filled = filled_[static_cast<std::size_t>(cell)];
        if (filled && !inRun) ++runs;
        // A filled cell has already raised runs to at least 1, so runs - 1 is a valid index.
        if (filled && lengths != nullptr) ++(*lengths)[static_cast<std::size_t>(runs - 1)];
        inRun = filled;
    }
    return runs;
}

bool PiluneBoard::WithinRunLimit() const {
    for (int row = 0; row < kSide; ++row)
        if (LineRuns(CellOf(row, 0), 1, nullptr) > kMaxRuns) return false;
    for (int column = 0; column < kSide; ++column)
        if (LineRuns(CellOf(0, column), kSide, nullptr) > kMaxRuns) return false;
    return true;
}

void PiluneBoard::ComputeClueTexts() {
    for (int line = 0; line < kSide; ++line) {
        RunLengths lengths{};
        const int rowRuns = LineRuns(CellOf(line, 0), 1, &lengths);
        std::string row;
        for (int i = 0; i < rowRuns; ++i) {
            if (i > 0) row += '-';
            row += std::to_string(lengths[static_cast<std::size_t>(i)]);
        }
        rowClues_[static_cast<std::size_t>(line)] = row + ' ';

        // Without this reset the column's lengths would be added to those of the row.
        lengths = {};
        const int columnRuns = LineRuns(CellOf(0, line), kSide, &lengths);
        std::string column;
        for (int i = 0; i < columnRuns; ++i)
            column += std::to_string(lengths[static_cast<std::size_t>(i)]) + "  ";
        columnClues_[static_cast<std::size_t>(line)] = column;
    }
}

void PiluneBoard::ClearMarks() {
    marks_.fill(Mark::Unmarked);
    correctMarks_ = 0;
}

const std::string& PiluneBoard::RowClueText(int row) const {
    // Static, so that the returned reference stays valid after the call.
    static const std::string kNone;
    return row >= 0 && row < kSide ? rowClues_[static_cast<std::size_t>(row)] : kNone;
}

const std::string& PiluneBoard::ColumnClueText(int column) const {
    static const std::string kNone;
    return column >= 0 && column < kSide ? columnClues_[static_cast<std::size_t>(column)] : kNone;
}

bool PiluneBoard::IsFilled(int cell) const {
    return IsCell(cell) && filled_[static_cast<std::size_t>(cell)];
}

PiluneBoard::Mark PiluneBoard::MarkOf(int cell) const {
    return IsCell(cell) ? marks_[static_cast<std::size_t>(cell)] : Mark::Unmarked;
}

PiluneBoard::MarkOutcome PiluneBoard::MarkCell(int cell, Claim claim) {
    if (!active_ || !IsCell(cell) || MarkOf(cell) != Mark::Unmarked) return MarkOutcome::Ignored;
    const bool filled = IsFilled(cell);
    Mark& mark = marks_[static_cast<std::size_t>(cell)];
    // Written before the claim is judged, so a miss leaves a mark as well, though correctMarks_
    // doesn't count it.
    mark = filled ? Mark::MarkedFilled : Mark::MarkedEmpty;
    if (filled != (claim == Claim::Filled)) {
        // The missed cell shows what it really is.
        active_ = false;
        return MarkOutcome::Missed;
    }
    // Only right marks are ever kept, so counting them is counting the marked cells.
    if (++correctMarks_ == kCellCount) {
        active_ = false;
        return MarkOutcome::Won;
    }
    return MarkOutcome::Marked;
}

bool PiluneBoard::HasMarks() const {
    // Scans the marks because correctMarks_ is still 0 when the very first claim was a miss.
    return std::any_of(marks_.begin(), marks_.end(),
                       [](Mark mark) { return mark != Mark::Unmarked; });
}

PiluneBoard::RangeResult PiluneBoard::MarkRange(int first, int second, Claim claim,
                                                const MarkObserver& observer) {
    if (!IsCell(first) || !IsCell(second)) return {RangeOutcome::Ignored, -1};
    int step = 0;
    // Two equal corners land here and give a walk of one cell.
    if (RowOf(first) == RowOf(second)) {
        step = 1;
    } else if (ColumnOf(first) == ColumnOf(second)) {
        step = kSide;
    } else {
        return {RangeOutcome::NotInLine, -1};
    }
    const int lo = std::min(first, second);
    const int hi = std::max(first, second);
    // Stays like this when the game is inactive or each cell of the run is already marked.
    RangeResult result{RangeOutcome::Ignored, -1};
    // From 47 to 17 the walk visits 17, 32 and 47. Testing active_ each time ends it after a win
    // or a miss.
    for (int cell = lo; cell <= hi && active_; cell += step) {
        if (MarkOf(cell) != Mark::Unmarked) continue;
        const MarkOutcome outcome = MarkCell(cell, claim);
        result = {AsRangeOutcome(outcome), cell};
        // An observer that starts another puzzle must return false: active_ would be true again
        // and the walk would go on marking the new board. After false just the local result is
        // used, so the board may even be gone by then.
        if (observer && !observer(cell, outcome)) break;
    }
    return result;
}

std::string PiluneBoard::ToText() const {
    std::string text;
    for (int row = 0; row < kSide; ++row) {
        for (int column = 0; column < kSide; ++column) {
            const int cell = CellOf(row, column);
            switch (MarkOf(cell)) {
                case Mark::Unmarked:
                    text += IsFilled(cell) ? '#' : '.';
                    break;
                case Mark::MarkedFilled:
                    text += 'O';
                    break;
                case Mark::MarkedEmpty:
                    text += 'x';
                    break;
            }
        }
        // The row clue brings its own trailing space, so each line ends in a space before the line
        // break.
        text += "  " + RowClueText(row) + '\n';
    }
    return text;
}

}  // namespace tesmira
