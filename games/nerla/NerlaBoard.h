// Nerla's board: 10 by 10 cells crossed by a hidden path from the left column to the right one.
// Every cell shows a clue, a colour and a label (a number or a letter). A secret code gives each
// colour one number and one letter; path cells pair a colour with its own number or letter, every
// other cell with another colour's. One path cell of the left column is framed green from the
// start. The player claims cells as on the path (framing them) or off it (removing their clue and
// every twin of it); the first wrong claim loses, and the game is won once every path cell is
// framed or every off-path clue is gone.
//
// The path is drawn blindly, one step right, down or up at a time, with a touch test that keeps
// it from running alongside itself. A walk that gets boxed in, or that lays five cells side by side
// in a row, is thrown away and drawn again from scratch; the failure count that decides "boxed in"
// is kept exactly as the rules count it, because it fixes which draws a puzzle is made of.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "RandomSource.h"

namespace tesmira {

class NerlaBoard {
public:
    static constexpr int kColumns = 10;
    static constexpr int kRows = 10;
    static constexpr int kCellCount = kColumns * kRows;
    static constexpr int kMinColours = 4;
    static constexpr int kMaxColours = 8;
    // The longest run of path cells side by side in one row that a puzzle may show.
    static constexpr int kLongestRun = 4;

    enum class Kind { Number, Letter };
    enum class Frame { FrameNone, FrameGreen, FrameRed };
    enum class ClickOutcome { Ignored, Toggled, Removed, Won, Missed };

    struct Clue {
        std::int16_t colour = 0;  // 1 to N; 0 for no clue (before the first deal, off the board)
        Kind kind = Kind::Number;
        std::int16_t value = 0;  // 1 to N: the number, or the letter's place in the alphabet
        std::string text;        // " 3" or " C"; empty for no clue
    };

    explicit NerlaBoard(RandomSource& random);

    // A new path, a new code and new clues for `colours` colours (4 to 8), the start cell framed
    // green and the game active. Any other count is refused: false, and nothing changes.
    bool NewPuzzle(int colours);

    // Cell state; a number off the board reads as no clue, no frame, shown, off the path.
    const Clue& ClueOf(int cell) const;
    Frame FrameOf(int cell) const;
    bool IsHidden(int cell) const;
    bool IsOnPath(int cell) const;

    // The player's claims. Ignored while the game is not active, on the start cell, on a cell
    // whose clue is hidden (the window offers no target there) and off the board.
    ClickOutcome ClaimOnPath(int cell);   // the left button
    ClickOutcome ClaimOffPath(int cell);  // any other button

    // "Reiniciar": while active, clears every frame and shows every clue again, then frames every
    // path cell of the left column. The path, the code, the clues and the start cell stay.
    void Restart();

    bool IsActive() const { return active_; }
    // Cells framed green plus hidden clues: 1 right after a deal, the start frame alone.
    int WorkCount() const;

    int Colours() const { return colours_; }
    int StartCell() const { return startCell_; }
    // The code: colour k's number and letter (1 to N); 0 outside 1 to N.
    int CodeNumber(int colour) const;
    int CodeLetter(int colour) const;
    // How many paths the last NewPuzzle drew, the kept one included.
    long long Attempts() const { return attempts_; }

    // The code, then ten rows of cells. Each cell is its colour digit and label character, then
    // '#' on the path or '.' off it, then 'G' framed green, 'R' framed red, 'h' hidden or '.'.
    std::string ToText() const;

    static bool IsCell(int cell) { return cell >= 0 && cell < kCellCount; }
    static int RowOf(int cell) { return cell / kColumns; }
    static int ColumnOf(int cell) { return cell % kColumns; }

private:
    static std::size_t Slot(int cell) { return static_cast<std::size_t>(cell); }

    // One walk from the left column to the right one; false when it got boxed in.
    bool DrawPath();
    bool PassesTouchTest(int cell) const;
    bool HasLongRun() const;
    void DrawCode(std::array<std::int16_t, kMaxColours + 1>& table);
    void DealClues();
    int DrawColour() { return random_.Below(colours_) + 1; }
    Kind DrawKind() { return random_.Below(2) == 1 ? Kind::Number : Kind::Letter; }
    Clue MakeClue(int colour, Kind kind, int codeColour) const;
    ClickOutcome Miss(int cell, bool claimedOnPath);
    ClickOutcome WinTest(ClickOutcome outcome);

    RandomSource& random_;
    int colours_ = kMinColours;
    std::array<bool, kCellCount> onPath_{};
    std::array<Clue, kCellCount> clues_{};
    std::array<Frame, kCellCount> frames_{};
    std::array<bool, kCellCount> hidden_{};
    // Indexed by colour 1 to N; entry 0 is unused.
    std::array<std::int16_t, kMaxColours + 1> codeNumber_{};
    std::array<std::int16_t, kMaxColours + 1> codeLetter_{};
    int pathCount_ = 0;
    int startCell_ = -1;
    bool active_ = false;
    long long attempts_ = 0;
};

}  // namespace tesmira
