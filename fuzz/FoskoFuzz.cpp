// Plays Fosko with whatever the fuzzer sends: new puzzles of any difficulty, placements, removals,
// resets and solution requests on any cell in any orientation, and every read with any argument.
// After every operation the puzzle must keep its own books: each counter equals the uncovered
// cells of its value, the covered cells are the dominoes in the slots, the marked tiles are
// exactly the tiles of those dominoes, and a refused operation changes nothing.
#include <array>
#include <cstdint>
#include <string>

#include "FoskoPuzzle.h"
#include "FuzzInput.h"
#include "RandomSource.h"

namespace tesmira {
namespace {

using Domino = FoskoPuzzle::Domino;
using Orientation = FoskoPuzzle::Orientation;
using CursorState = FoskoPuzzle::CursorState;
using PlaceOutcome = FoskoPuzzle::PlaceOutcome;

// Everything a caller can observe, to show that a refused operation changed nothing.
std::string Snapshot(const FoskoPuzzle& puzzle) {
    std::string text = puzzle.ToText();
    for (int slot = 0; slot < FoskoPuzzle::kSlotCount; ++slot) {
        const auto domino = puzzle.SlotDomino(slot);
        text += domino ? std::to_string(domino->first) + "-" + std::to_string(domino->second) : "_";
        text += ' ';
    }
    for (int tile = 0; tile < FoskoPuzzle::kTileCount; ++tile)
        text += puzzle.Marked(tile) ? 'M' : '.';
    return text;
}

bool Neighbours(int a, int b) {
    const int low = a < b ? a : b;
    const int high = a < b ? b : a;
    return (high - low == 1 && low / 10 == high / 10) || high - low == 10;
}

void CheckBooks(const FoskoPuzzle& puzzle) {
    std::array<int, FoskoPuzzle::kValueCount> uncovered{};
    std::array<int, FoskoPuzzle::kCellCount> coveringSlot;
    coveringSlot.fill(-1);
    std::array<bool, FoskoPuzzle::kTileCount> tileOnBoard{};
    int emptySlots = 0;
    for (int slot = 0; slot < FoskoPuzzle::kSlotCount; ++slot) {
        const auto domino = puzzle.SlotDomino(slot);
        if (!domino) {
            ++emptySlots;
            continue;
        }
        FUZZ_CHECK(Neighbours(domino->first, domino->second));
        for (const int cell : {domino->first, domino->second}) {
            FUZZ_CHECK(puzzle.Playable(cell));
            FUZZ_CHECK(coveringSlot[cell] < 0);  // no cell lies under two dominoes
            coveringSlot[cell] = slot;
        }
        const int tile =
            FoskoPuzzle::TileOf(puzzle.Value(domino->first), puzzle.Value(domino->second));
        FUZZ_CHECK(tile >= 0 && !tileOnBoard[tile]);  // a tile lies on the board once at most
        tileOnBoard[tile] = true;
    }
    FUZZ_CHECK(puzzle.SlotDomino(FoskoPuzzle::kGivenSlot) ==
               puzzle.Solution()[FoskoPuzzle::kGivenTile]);
    for (int cell = 0; cell < FoskoPuzzle::kCellCount; ++cell) {
        const bool playable = puzzle.Playable(cell);
        FUZZ_CHECK(puzzle.Covered(cell) == (!playable || coveringSlot[cell] >= 0));
        FUZZ_CHECK(puzzle.CoveringSlot(cell).value_or(-1) == coveringSlot[cell]);
        if (playable && coveringSlot[cell] < 0) ++uncovered[puzzle.Value(cell)];
    }
    for (int value = 0; value < FoskoPuzzle::kValueCount; ++value)
        FUZZ_CHECK(puzzle.Counter(value) == uncovered[value]);
    for (int tile = 0; tile < FoskoPuzzle::kTileCount; ++tile)
        FUZZ_CHECK(puzzle.Marked(tile) == tileOnBoard[tile]);
    // While play goes on the next domino has an empty slot to go to; a full board has ended it.
    if (puzzle.Active()) {
        FUZZ_CHECK(puzzle.CursorSlot() >= 1 && puzzle.CursorSlot() < FoskoPuzzle::kSlotCount);
        FUZZ_CHECK(!puzzle.SlotDomino(puzzle.CursorSlot()));
    }
    if (emptySlots == 0) FUZZ_CHECK(!puzzle.Active());
}

// The generated layout holds every tile once, on neighbouring cells of the board, the smaller
// value on the first cell.
void CheckLayout(const FoskoPuzzle& puzzle) {
    std::array<bool, FoskoPuzzle::kCellCount> used{};
    for (int tile = 0; tile < FoskoPuzzle::kTileCount; ++tile) {
        const Domino domino = puzzle.Solution()[tile];
        FUZZ_CHECK(puzzle.Playable(domino.first) && puzzle.Playable(domino.second));
        FUZZ_CHECK(Neighbours(domino.first, domino.second));
        FUZZ_CHECK(!used[domino.first] && !used[domino.second]);
        used[domino.first] = used[domino.second] = true;
        FUZZ_CHECK(puzzle.Value(domino.first) == FoskoPuzzle::FirstValue(tile));
        FUZZ_CHECK(puzzle.Value(domino.second) == FoskoPuzzle::SecondValue(tile));
    }
}

}  // namespace
}  // namespace tesmira

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tesmira;
    FuzzInput input(data, size);
    ClockRandom random(input.Seed());
    FoskoPuzzle puzzle(random);
    // The block board generates at once; the others take longer and come from the input.
    FUZZ_CHECK(puzzle.NewPuzzle(2));
    CheckLayout(puzzle);
    for (int operations = 0; !input.Done() && operations < 300; ++operations) {
        const std::string before = Snapshot(puzzle);
        const bool wasActive = puzzle.Active();
        const int cell = input.Around(0, FoskoPuzzle::kCellCount - 1);
        const auto orientation = static_cast<Orientation>(input.Around(0, 1));
        bool unchanged = false;  // whether the operation must have changed nothing
        switch (input.Choice(8)) {
            case 0: {
                const int difficulty = input.Around(0, FoskoPuzzle::kDifficultyCount - 1);
                const bool laid = puzzle.NewPuzzle(difficulty);
                FUZZ_CHECK(laid == (difficulty >= 0 && difficulty < 3));
                if (laid) {
                    FUZZ_CHECK(puzzle.Active() && puzzle.Difficulty() == difficulty);
                    FUZZ_CHECK(puzzle.CursorSlot() == 1 &&
                               puzzle.CurrentOrientation() == Orientation::Horizontal);
                    CheckLayout(puzzle);
                }
                unchanged = !laid;
                break;
            }
            case 1:
            case 2:
            case 3: {
                const CursorState cursor = puzzle.EvaluatePlacement(cell, orientation);
                FUZZ_CHECK(Snapshot(puzzle) == before);
                const int slot = puzzle.CursorSlot();
                const PlaceOutcome outcome = puzzle.PlaceDomino(cell, orientation);
                const bool allowed = wasActive && cursor == CursorState::Valid;
                FUZZ_CHECK((outcome == PlaceOutcome::Ignored) == !allowed);
                if (outcome == PlaceOutcome::Placed || outcome == PlaceOutcome::Solved) {
                    const auto domino = puzzle.SlotDomino(slot);
                    FUZZ_CHECK(domino && domino->first == cell &&
                               domino->second == FoskoPuzzle::Partner(cell, orientation));
                    FUZZ_CHECK(puzzle.Active() == (outcome == PlaceOutcome::Placed));
                }
                unchanged =
                    outcome == PlaceOutcome::Ignored || outcome == PlaceOutcome::TileAlreadyMarked;
                break;
            }
            case 4: {
                const int slotBefore = puzzle.CursorSlot();
                const auto removed = puzzle.RemoveDomino(cell);
                if (removed) {
                    FUZZ_CHECK(wasActive && *removed > 0 && !puzzle.SlotDomino(*removed));
                    FUZZ_CHECK(!puzzle.Covered(cell) && puzzle.CursorSlot() == slotBefore);
                }
                unchanged = !removed;
                break;
            }
            case 5: {
                const bool reset = puzzle.ResetPuzzle();
                FUZZ_CHECK(reset == wasActive);
                if (reset) FUZZ_CHECK(!puzzle.NeedsResetConfirmation());
                unchanged = !reset;
                break;
            }
            case 6: {
                const auto solution = puzzle.SolutionPairs();
                FUZZ_CHECK(solution.has_value() == wasActive && !puzzle.Active());
                if (solution) FUZZ_CHECK(*solution == puzzle.Solution());
                unchanged = !solution;
                break;
            }
            default:
                puzzle.SetOrientation(orientation);
                FUZZ_CHECK(puzzle.CurrentOrientation() == Orientation::Horizontal ||
                           puzzle.CurrentOrientation() == Orientation::Vertical);
                // Reads with any argument answer and change nothing.
                (void)puzzle.Value(cell);
                (void)puzzle.Covered(cell);
                (void)puzzle.CoveringSlot(cell);
                (void)puzzle.SlotDomino(cell);
                (void)puzzle.Marked(cell);
                (void)puzzle.Counter(cell);
                (void)FoskoPuzzle::FirstValue(cell);
                (void)FoskoPuzzle::SecondValue(cell);
                (void)FoskoPuzzle::TileOf(cell, orientation == Orientation::Horizontal ? 1 : cell);
                break;
        }
        if (unchanged) FUZZ_CHECK(Snapshot(puzzle) == before);
        CheckBooks(puzzle);
    }
    return 0;
}
