// Nerla's rules: the path walk with its touch test, failure count and straightness test, the code,
// the clue deal with its usage marks, the claims with their win test, and the restart.
#include "NerlaBoard.h"

#include "Grid.h"

namespace tesmira {
namespace {

// Generates and plays one puzzle over flat arrays indexed by cell number, row times ten plus
// column. NewPuzzle repeats DrawPath until HasLongRun also accepts the walk, then draws both code
// tables, deals the clues from path and code, and picks the start cell. The claims then change
// only frames_ and hidden_, ending in Miss or WinTest, which clear active_ when the game is over.
// Path, code, clues and start share one random source, so adding or reordering a draw changes the
// puzzle a given sequence yields.
constexpr Grid kGrid(NerlaBoard::kColumns, NerlaBoard::kRows);
// A walk's directions, drawn as floor(U x 3) + 2.
constexpr int kRightStep = 2;
constexpr int kDownStep = 3;
constexpr int kUpStep = 4;
// A walk with this many failed tries at one cell is boxed in and drawn again from scratch.
constexpr int kFailuresBoxedIn = 5;

// The usage mark of a (colour, kind) pair.
std::size_t PairSlot(int colour, NerlaBoard::Kind kind) {
    // Colour 3 takes slots 6 (letter) and 7 (number). Colours start at 1, so slots 0 and 1 stay
    // unused, and colour 8 ends at 17, the last entry of DealClues' array.
    return static_cast<std::size_t>(colour * 2 + (kind == NerlaBoard::Kind::Number ? 1 : 0));
}

char LabelCharacter(const NerlaBoard::Clue& clue) {
    if (clue.colour == 0) return '-';
    // One character is enough because values stop at 8; '@' stands just before 'A', so 1 gives
    // 'A'.
    return clue.kind == NerlaBoard::Kind::Number ? static_cast<char>('0' + clue.value)
                                                 : static_cast<char>('@' + clue.value);
}

}  // namespace

NerlaBoard::NerlaBoard(RandomSource& random) : random_(random) {}

bool NerlaBoard::NewPuzzle(int colours) {
    if (colours < kMinColours || colours > kMaxColours) return false;
    colours_ = colours;
    active_ = false;
    attempts_ = 0;
    // An abandoned walk leaves its cells marked, so the path must be cleared before every attempt.
    do {
        ++attempts_;
        onPath_.fill(false);
        clues_.fill(Clue{});
        frames_.fill(Frame::FrameNone);
        hidden_.fill(false);
    } while (!DrawPath() || HasLongRun());
    pathCount_ = 0;
    for (const bool on : onPath_) pathCount_ += on ? 1 : 0;

    DrawCode(codeNumber_);
    DrawCode(codeLetter_);
    DealClues();

    // The walk can run up or down the left column, so several cells there may qualify. DrawPath
    // marks at least one, so a match exists.
    int start = random_.Below(kRows) * kColumns;
    while (!onPath_[Slot(start)]) start = random_.Below(kRows) * kColumns;
    startCell_ = start;
    frames_[Slot(start)] = Frame::FrameGreen;
    active_ = true;
    return true;
}

bool NerlaBoard::PassesTouchTest(int cell) const {
    int touching = 0;
    for (const GridStep step : {kUp, kDown, kLeft, kRight}) {
        const int neighbour = Neighbour(kGrid, cell, step);
        if (neighbour != Grid::kOffBoard && onPath_[Slot(neighbour)]) ++touching;
    }
    // The candidate already borders the cell the walk stands on, which accounts for the one
    // neighbour allowed; a second would make the path touch itself.
    return touching <= 1;
}

bool NerlaBoard::DrawPath() {
    int pos = random_.Below(kRows) * kColumns;
    onPath_[Slot(pos)] = true;
    const auto drawDirection = [this] { return random_.Below(3) + 2; };
    while (ColumnOf(pos) != kColumns - 1) {
        // Counting from one means the fourth failure reaches five and ends the walk. Down, down,
        // down, up, all failing, gives up; down, down, up reaches only four and starts over at
        // one.
        int failures = 1;
        int direction = drawDirection();
        // Tries until one move succeeds. A failed step down draws its next direction at once and
        // keeps counting; a failed step up starts the cell over with the count back at one.
        for (;;) {
            if (direction == kRightStep) {
                pos += 1;  // the column to the right is still empty, so it always passes
                break;
            }
            const int next = direction == kUpStep ? pos - kColumns : pos + kColumns;
            // IsCell comes first because it guards the array index. The onPath_ test stops the
            // walk from stepping back onto its previous cell, which could pass the touch test.
            const bool fails = !IsCell(next) || onPath_[Slot(next)] || !PassesTouchTest(next);
            if (!fails) {
                pos = next;
                break;
            }
            ++failures;
            if (direction == kDownStep) {
                direction = drawDirection();  // drawn before the count is looked at
                if (failures == kFailuresBoxedIn) return false;
            } else {
                if (failures == kFailuresBoxedIn) return false;
                failures = 1;
                direction = drawDirection();
            }
        }
        onPath_[Slot(pos)] = true;
    }
    return true;
}

bool NerlaBoard::HasLongRun() const {
    for (int row = 0; row < kRows; ++row) {
        int run = 0;
        for (int column = 0; column < kColumns; ++column) {
            // A gap resets the run, so only cells side by side count: four pass, a fifth rejects
            // the path. Vertical runs are not limited.
            run = onPath_[Slot(kGrid.Cell(row, column))] ? run + 1 : 0;
            if (run > kLongestRun) return true;
        }
    }
    return false;
}

// Deals 1 to colours_ as a random permutation, placing each value at a random entry that is still
// zero. Zero marks a free entry, so the table must be cleared first; at most k - 1 entries are
// taken when k is placed, so a free one remains.
void NerlaBoard::DrawCode(std::array<std::int16_t, kMaxColours + 1>& table) {
    table.fill(0);
    for (int k = 1; k <= colours_; ++k) {
        int entry = DrawColour();
        while (table[Slot(entry)] != 0) entry = DrawColour();
        table[Slot(entry)] = static_cast<std::int16_t>(k);
    }
}

// The label comes from codeColour, not from the colour shown. If colour 2 has number 5 and colour
// 3 has number 1, a colour 2 clue reads 5 on the path, but 1 when codeColour is 3.
NerlaBoard::Clue NerlaBoard::MakeClue(int colour, Kind kind, int codeColour) const {
    Clue clue;
    clue.colour = static_cast<std::int16_t>(colour);
    clue.kind = kind;
    clue.value =
        kind == Kind::Number ? codeNumber_[Slot(codeColour)] : codeLetter_[Slot(codeColour)];
    clue.text = std::string(" ") + LabelCharacter(clue);
    return clue;
}

void NerlaBoard::DealClues() {
    // Path cells take every (colour, kind) pair once before any pair comes again.
    std::array<bool, 2 * (kMaxColours + 1)> used{};
    int usedCount = 0;
    for (int cell = 0; cell < kCellCount; ++cell) {
        if (onPath_[Slot(cell)]) {
            int colour = 0;
            Kind kind = Kind::Letter;
            do {
                colour = DrawColour();
                kind = DrawKind();
            } while (used[PairSlot(colour, kind)]);
            clues_[Slot(cell)] = MakeClue(colour, kind, colour);
            used[PairSlot(colour, kind)] = true;
            ++usedCount;
        } else {
            int colour = 0;
            int other = 0;
            do {
                colour = DrawColour();
                other = DrawColour();
            } while (other == colour);
            clues_[Slot(cell)] = MakeClue(colour, DrawKind(), other);
        }
        // With 4 colours, eight path cells use up all pairs. Without this reset the search for an
        // unused pair would never end at the ninth.
        if (usedCount == 2 * colours_) {
            used.fill(false);
            usedCount = 0;
        }
    }
}

const NerlaBoard::Clue& NerlaBoard::ClueOf(int cell) const {
    // Static because the function returns a reference, which must outlive the call.
    static const Clue kNoClue;
    return IsCell(cell) ? clues_[Slot(cell)] : kNoClue;
}

NerlaBoard::Frame NerlaBoard::FrameOf(int cell) const {
    return IsCell(cell) ? frames_[Slot(cell)] : Frame::FrameNone;
}

bool NerlaBoard::IsHidden(int cell) const { return IsCell(cell) && hidden_[Slot(cell)]; }

bool NerlaBoard::IsOnPath(int cell) const { return IsCell(cell) && onPath_[Slot(cell)]; }

int NerlaBoard::CodeNumber(int colour) const {
    return colour >= 1 && colour <= colours_ ? codeNumber_[Slot(colour)] : 0;
}

int NerlaBoard::CodeLetter(int colour) const {
    return colour >= 1 && colour <= colours_ ? codeLetter_[Slot(colour)] : 0;
}

// A cell wrongly claimed as on the path lies off it, so its red frame replaces none of the green
// ones.
NerlaBoard::ClickOutcome NerlaBoard::Miss(int cell, bool claimedOnPath) {
    for (int n = 0; n < kCellCount; ++n)
        if (onPath_[Slot(n)]) frames_[Slot(n)] = Frame::FrameGreen;
    if (claimedOnPath) frames_[Slot(cell)] = Frame::FrameRed;
    active_ = false;
    return ClickOutcome::Missed;
}

NerlaBoard::ClickOutcome NerlaBoard::WinTest(ClickOutcome outcome) {
    int framed = 0;
    int shown = 0;
    for (int n = 0; n < kCellCount; ++n) {
        framed += frames_[Slot(n)] == Frame::FrameGreen ? 1 : 0;
        shown += hidden_[Slot(n)] ? 0 : 1;
    }
    // Counting is enough because a wrong claim goes to Miss instead: green frames stand only on
    // path cells and hidden clues only off them. With 20 path cells, 20 green frames or 20 clues
    // still shown wins.
    if (framed != pathCount_ && shown != pathCount_) return outcome;
    for (int n = 0; n < kCellCount; ++n) {
        if (onPath_[Slot(n)])
            frames_[Slot(n)] = Frame::FrameGreen;
        else
            hidden_[Slot(n)] = true;
    }
    active_ = false;
    return ClickOutcome::Won;
}

NerlaBoard::ClickOutcome NerlaBoard::ClaimOnPath(int cell) {
    // Refusing the start cell keeps its given frame from being toggled off.
    if (!active_ || !IsCell(cell) || cell == startCell_ || hidden_[Slot(cell)])
        return ClickOutcome::Ignored;
    if (!onPath_[Slot(cell)]) return Miss(cell, true);
    Frame& frame = frames_[Slot(cell)];
    frame = frame == Frame::FrameGreen ? Frame::FrameNone : Frame::FrameGreen;
    return WinTest(ClickOutcome::Toggled);
}

NerlaBoard::ClickOutcome NerlaBoard::ClaimOffPath(int cell) {
    if (!active_ || !IsCell(cell) || cell == startCell_ || hidden_[Slot(cell)])
        return ClickOutcome::Ignored;
    if (onPath_[Slot(cell)]) return Miss(cell, false);
    const Clue& removed = clues_[Slot(cell)];
    for (int n = 0; n < kCellCount; ++n) {
        const Clue& clue = clues_[Slot(n)];
        // A twin cannot be on the path: path clues carry their colour's own value, others another
        // colour's, and no two colours share a value.
        if (clue.colour == removed.colour && clue.text == removed.text) hidden_[Slot(n)] = true;
    }
    return WinTest(ClickOutcome::Removed);
}

void NerlaBoard::Restart() {
    if (!active_) return;
    frames_.fill(Frame::FrameNone);
    hidden_.fill(false);
    for (int row = 0; row < kRows; ++row) {
        const int cell = kGrid.Cell(row, 0);
        // If the path covers several left column cells, all are framed, so WorkCount can exceed 1
        // after a restart.
        if (onPath_[Slot(cell)]) frames_[Slot(cell)] = Frame::FrameGreen;
    }
}

int NerlaBoard::WorkCount() const {
    int count = 0;
    for (int n = 0; n < kCellCount; ++n)
        count += (frames_[Slot(n)] == Frame::FrameGreen ? 1 : 0) + (hidden_[Slot(n)] ? 1 : 0);
    return count;
}

std::string NerlaBoard::ToText() const {
    std::string text = "numbers ";
    for (int k = 1; k <= colours_; ++k) text += static_cast<char>('0' + codeNumber_[Slot(k)]);
    text += "  letters ";
    for (int k = 1; k <= colours_; ++k) text += static_cast<char>('@' + codeLetter_[Slot(k)]);
    text += "  start " + std::to_string(startCell_) + '\n';
    for (int cell = 0; cell < kCellCount; ++cell) {
        const Clue& clue = clues_[Slot(cell)];
        // A cell of colour 3 with number 5, on the path and framed green, prints as 35#G.
        text += clue.colour == 0 ? '-' : static_cast<char>('0' + clue.colour);
        text += LabelCharacter(clue);
        text += onPath_[Slot(cell)] ? '#' : '.';
        switch (frames_[Slot(cell)]) {
            case Frame::FrameGreen:
                text += 'G';
                break;
            case Frame::FrameRed:
                text += 'R';
                break;
            case Frame::FrameNone:
                text += hidden_[Slot(cell)] ? 'h' : '.';
                break;
        }
        text += ColumnOf(cell) == kColumns - 1 ? '\n' : ' ';
    }
    return text;
}

}  // namespace tesmira
