/*
 * Generates a domino layout by repeated random attempts and then referees play on it. StartAttempt
 * clears the board, LayTile fills it tile by tile, and StartPlay opens the finished layout, both
 * after generation and on a reset. During play covered_, slotOf_, slots_, marked_ and counters_
 * describe the same set of marked dominoes, so PlaceDomino and RemoveDomino have to update them
 * together. While active_ is false both refuse to act.
 */
#include "FoskoPuzzle.h"

#include <algorithm>
#include <sstream>

#include "Grid.h"

namespace tesmira {
namespace {

// One character per cell, "1" for a playable one; each board has 56 of them, two per tile.
constexpr std::array<std::string_view, FoskoPuzzle::kDifficultyCount> kMasks = {
    // A cross with four holes.
    "0000110000"
    "0000110000"
    "1111111111"
    "1111111111"
    "0011001100"
    "0011001100"
    "1111111111"
    "1111111111"
    "0000110000"
    "0000110000",
    // A diamond.
    "0000110000"
    "0001111000"
    "0001111000"
    "0111111110"
    "1111111111"
    "1111111111"
    "0111111110"
    "0001111000"
    "0001111000"
    "0000110000",
    // A block of seven rows by eight columns.
    "0000000000"
    "0000000000"
    "0111111110"
    "0111111110"
    "0111111110"
    "0111111110"
    "0111111110"
    "0111111110"
    "0111111110"
    "0000000000",
};

// Two digits per tile, smaller value first, in the order the generator lays them.
constexpr std::string_view kTileCodes = "00010203040506111213141516222324252633343536444546555666";

// After generation and after a reset: eight cells of each value are free, except two of the
// sixes, which the given double six covers.
constexpr std::array<int, FoskoPuzzle::kValueCount> kStartCounters = {8, 8, 8, 8, 8, 8, 6};

constexpr Grid kBoard(FoskoPuzzle::kWidth, FoskoPuzzle::kCellCount / FoskoPuzzle::kWidth);

// Directions in the order the generator turns through them: up, right, down, left.
constexpr int kDirectionCount = 4;
constexpr std::array<GridStep, kDirectionCount> kDirections = {kUp, kRight, kDown, kLeft};

// The neighbour of `cell` in `direction`, or -1 at the edge of the board.
int Neighbour(int cell, int direction) {
    return tesmira::Neighbour(kBoard, cell, kDirections[static_cast<std::size_t>(direction)]);
}

}  // namespace

FoskoPuzzle::FoskoPuzzle(RandomSource& random) : random_(random) {
    // No board until the first layout: every cell off the board.
    StartAttempt(std::string(kCellCount, '0'));
}

// Sorting the pair first lets 5-2 and 2-5 both match the code "25", which is tile 16.
int FoskoPuzzle::TileOf(int x, int y) {
    const int low = std::min(x, y);
    const int high = std::max(x, y);
    for (int tile = 0; tile < kTileCount; ++tile)
        if (FirstValue(tile) == low && SecondValue(tile) == high) return tile;
    return -1;
}

int FoskoPuzzle::FirstValue(int tile) {
    return tile >= 0 && tile < kTileCount ? kTileCodes[Index(2 * tile)] - '0' : -1;
}

int FoskoPuzzle::SecondValue(int tile) {
    return tile >= 0 && tile < kTileCount ? kTileCodes[Index(2 * tile + 1)] - '0' : -1;
}

// Plain arithmetic with no test for the board's edges: cell 39 horizontal gives 40, which is on
// the next row, and cell 95 vertical gives 105. Callers must catch both cases, as
// EvaluatePlacement does before it uses the result as an index.
int FoskoPuzzle::Partner(int cell, Orientation orientation) {
    if (!OnBoard(cell)) return -1;
    return cell + (orientation == Orientation::Horizontal ? 1 : kWidth);
}

bool FoskoPuzzle::NewPuzzle(int difficulty, const AttemptHook& beforeAttempt) {
    if (difficulty < 0 || difficulty >= kDifficultyCount) return false;
    // Play stays refused while the layout is unfinished, and also after the hook abandons it.
    active_ = false;
    difficulty_ = difficulty;
    attempts_ = 0;
    for (;;) {
        ++attempts_;
        // Clearing here wipes what a failed attempt laid, and does so before the hook runs, so
        // that the hook sees an empty board.
        StartAttempt(kMasks[Index(difficulty)]);
        if (beforeAttempt && !beforeAttempt()) return false;
        int tile = 0;
        while (tile < kTileCount && LayTile(tile)) ++tile;
        if (tile == kTileCount) break;
    }
    StartPlay();
    return true;
}

// `mask` must hold at least kCellCount characters, because it is indexed without a check.
void FoskoPuzzle::StartAttempt(std::string_view mask) {
    for (int cell = 0; cell < kCellCount; ++cell) {
        playable_[Index(cell)] = mask[Index(cell)] == '1';
        covered_[Index(cell)] = !playable_[Index(cell)];
        free_[Index(cell)] = playable_[Index(cell)];
        value_[Index(cell)] = -1;
        slotOf_[Index(cell)] = -1;
    }
    slots_.fill(std::nullopt);
    marked_.fill(false);
    counters_.fill(0);
    solution_.fill(Domino{-1, -1});
}

bool FoskoPuzzle::LayTile(int tile) {
    // Cell 99 is never drawn; it lies off every board.
    int first;
    // Relies on a free cell being left for each tile: before tile t, 56 - 2t cells are free, so
    // even tile 27 finds two.
    do {
        first = random_.Below(kCellCount - 1);
    } while (!free_[Index(first)]);

    // The first direction is drawn, then the others are tried clockwise; the drawn one is tested
    // a second time before the attempt gives up, as the rule has it.
    const int start = random_.Below(kDirectionCount);
    int second = -1;
    // With a drawn direction of 3 the order is 3, 0, 1, 2, 3.
    for (int turn = 0; turn <= kDirectionCount && second < 0; ++turn) {
        const int neighbour = Neighbour(first, (start + turn) % kDirectionCount);
        if (neighbour >= 0 && free_[Index(neighbour)]) second = neighbour;
    }
    if (second < 0) return false;

    free_[Index(first)] = false;
    free_[Index(second)] = false;
    // The first cell drawn takes the smaller value, so the pair in solution_ is ordered by value
    // and not by cell: second may be the lower-numbered cell.
    value_[Index(first)] = static_cast<std::int8_t>(FirstValue(tile));
    value_[Index(second)] = static_cast<std::int8_t>(SecondValue(tile));
    solution_[Index(tile)] =
        Domino{static_cast<std::int16_t>(first), static_cast<std::int16_t>(second)};
    return true;
}

// Leaves playable_, value_ and solution_ alone, which is what lets a reset replay the same layout.
void FoskoPuzzle::StartPlay() {
    counters_ = kStartCounters;
    marked_.fill(false);
    slots_.fill(std::nullopt);
    for (int cell = 0; cell < kCellCount; ++cell) {
        covered_[Index(cell)] = !playable_[Index(cell)];
        slotOf_[Index(cell)] = -1;
    }
    const Domino given = solution_[kGivenTile];
    // The given tile is entered as a marked domino in its own slot without touching the counters,
    // since kStartCounters already leaves its two sixes out.
    slots_[kGivenSlot] = given;
    for (const int cell : {given.first, given.second}) {
        covered_[Index(cell)] = true;
        slotOf_[Index(cell)] = kGivenSlot;
    }
    marked_[kGivenTile] = true;
    cursorSlot_ = 1;
    orientation_ = Orientation::Horizontal;
    active_ = true;
}

FoskoPuzzle::CursorState FoskoPuzzle::EvaluatePlacement(int cell, Orientation orientation) const {
    if (!OnBoard(cell) || covered_[Index(cell)]) return CursorState::Hidden;
    const int partner = Partner(cell, orientation);
    // Tested before covered_ is read at `partner`, which would be out of range here.
    if (partner >= kCellCount) return CursorState::Hidden;
    // A horizontal domino in the last column would wrap round to the next row.
    if (orientation == Orientation::Horizontal && cell % kWidth == kWidth - 1)
        return CursorState::Invalid;
    if (covered_[Index(partner)]) return CursorState::Invalid;
    return CursorState::Valid;
}

FoskoPuzzle::PlaceOutcome FoskoPuzzle::PlaceDomino(int cell, Orientation orientation) {
    // Valid guarantees two uncovered playable cells, and an active puzzle has a value in each, so
    // TileOf below cannot give -1.
    if (!active_ || EvaluatePlacement(cell, orientation) != CursorState::Valid)
        return PlaceOutcome::Ignored;
    const int partner = Partner(cell, orientation);
    const int x = value_[Index(cell)];
    const int y = value_[Index(partner)];
    const int tile = TileOf(x, y);
    // Refused before anything is written, so the player can mark this tile here only after taking
    // the other one back.
    if (marked_[Index(tile)]) return PlaceOutcome::TileAlreadyMarked;

    marked_[Index(tile)] = true;
    // A double lowers the same counter twice: marking 3-3 first takes the threes from 8 to 6.
    --counters_[Index(x)];
    --counters_[Index(y)];
    slots_[Index(cursorSlot_)] =
        Domino{static_cast<std::int16_t>(cell), static_cast<std::int16_t>(partner)};
    for (const int covered : {cell, partner}) {
        covered_[Index(covered)] = true;
        slotOf_[Index(covered)] = static_cast<std::int8_t>(cursorSlot_);
    }

    // Scanning from 0 fills gaps left by RemoveDomino. With slots 0 to 5 filled and the cursor on
    // 6, taking back slot 2 leaves the cursor on 6; the next mark goes into 6, and only then does
    // the cursor move to 2.
    for (int slot = 0; slot < kSlotCount; ++slot) {
        if (!slots_[Index(slot)]) {
            cursorSlot_ = slot;
            return PlaceOutcome::Placed;
        }
    }
    active_ = false;
    return PlaceOutcome::Solved;
}

std::optional<int> FoskoPuzzle::RemoveDomino(int cell) {
    if (!active_ || !OnBoard(cell)) return std::nullopt;
    const int slot = slotOf_[Index(cell)];
    if (slot < 0 || slot == kGivenSlot) return std::nullopt;
    // Copied, because the slot is emptied below while its two cells are still needed.
    const Domino domino = *slots_[Index(slot)];
    for (const int uncovered : {domino.first, domino.second}) {
        covered_[Index(uncovered)] = false;
        slotOf_[Index(uncovered)] = -1;
        ++counters_[Index(value_[Index(uncovered)])];
    }
    slots_[Index(slot)].reset();
    marked_[Index(TileOf(value_[Index(domino.first)], value_[Index(domino.second)]))] = false;
    return slot;
}

bool FoskoPuzzle::NeedsResetConfirmation() const {
    // Starts past the given slot, which is filled from the start.
    for (int slot = 1; slot < kSlotCount; ++slot)
        if (slots_[Index(slot)]) return true;
    return false;
}

bool FoskoPuzzle::ResetPuzzle() {
    if (!active_) return false;
    StartPlay();
    return true;
}

std::optional<std::array<FoskoPuzzle::Domino, FoskoPuzzle::kTileCount>>
FoskoPuzzle::SolutionPairs() {
    if (!active_) return std::nullopt;
    // Play ends here, but the marks stay, so Covered and SlotDomino still answer as before.
    active_ = false;
    return solution_;
}

bool FoskoPuzzle::Playable(int cell) const { return OnBoard(cell) && playable_[Index(cell)]; }

int FoskoPuzzle::Value(int cell) const { return OnBoard(cell) ? value_[Index(cell)] : -1; }

bool FoskoPuzzle::Covered(int cell) const { return !OnBoard(cell) || covered_[Index(cell)]; }

std::optional<int> FoskoPuzzle::CoveringSlot(int cell) const {
    if (!OnBoard(cell) || slotOf_[Index(cell)] < 0) return std::nullopt;
    return slotOf_[Index(cell)];
}

std::optional<FoskoPuzzle::Domino> FoskoPuzzle::SlotDomino(int slot) const {
    if (slot < 0 || slot >= kSlotCount) return std::nullopt;
    return slots_[Index(slot)];
}

std::string FoskoPuzzle::ToText() const {
    std::ostringstream text;
    for (int row = 0; row < kCellCount / kWidth; ++row) {
        for (int column = 0; column < kWidth; ++column) {
            const int cell = row * kWidth + column;
            if (!playable_[Index(cell)]) {
                text << " . ";
            } else if (value_[Index(cell)] < 0) {
                text << " ? ";
            } else if (covered_[Index(cell)]) {
                // The cast makes the std::int8_t print as a number; as a character type it would
                // print a control character.
                text << '[' << int(value_[Index(cell)]) << ']';
            } else {
                text << ' ' << int(value_[Index(cell)]) << ' ';
            }
        }
        text << '\n';
    }
    text << "counters";
    for (const int counter : counters_) text << ' ' << counter;
    text << "; cursor slot " << cursorSlot_ << ' '
         << (orientation_ == Orientation::Horizontal ? "horizontal" : "vertical")
         << (active_ ? "; active" : "; not active") << '\n';
    return text.str();
}

}  // namespace tesmira
