#include "SeedTexts.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>

#include "ArdixBoard.h"
#include "ArdixComputer.h"
#include "CelvatinePuzzle.h"
#include "DovaBoard.h"
#include "FoskoPuzzle.h"
#include "NerlaBoard.h"
#include "PiluneBoard.h"
#include "RandomSource.h"
#include "SireloBoard.h"
#include "UvoBoard.h"

namespace tesmira {
namespace {

// A small seed, a date and the largest seed there is, so that seeding the engine is covered too.
constexpr std::array<std::uint64_t, 3> kSeeds = {1, 20261218, UINT64_MAX};

// For every seed, one generator and one model, as in a window that stays open: a new game at
// each level in turn, each printed after the seed and the level. `newGame` answers whether the
// model dealt one.
template <typename Model, typename NewGame>
std::string Texts(const std::vector<int>& levels, NewGame newGame) {
    std::string text;
    for (const std::uint64_t seed : kSeeds) {
        ClockRandom random(seed);
        Model model(random);
        for (const int level : levels) {
            text += "== seed " + std::to_string(seed) + ", level " + std::to_string(level) + "\n";
            text += newGame(model, level) ? model.ToText() : "the generator gave up\n";
        }
    }
    return text;
}

// Ardix's new sea and then the computer's whole game alone on it: every shot it fires between
// its deductions, so that its random shots and its rules are pinned down as well as the fleet.
class ArdixRace {
public:
    explicit ArdixRace(RandomSource& random) : random_(random), board_(random), computer_(board_) {}

    bool NewGame() {
        computer_.StartGame(board_.NewPuzzle());
        text_ = board_.ToText() + "computer's shots:";
        ArdixComputer::Outcome outcome = computer_.Deduce();
        while (outcome == ArdixComputer::Outcome::Continue) {
            text_ += ' ' + std::to_string(computer_.ComputerShot(random_));
            outcome = computer_.Deduce();
        }
        text_ += outcome == ArdixComputer::Outcome::ComputerWon ? "; the whole sea known\n"
                                                                : "; stopped unsolved\n";
        return true;
    }
    const std::string& ToText() const { return text_; }

private:
    RandomSource& random_;
    ArdixBoard board_;
    ArdixComputer computer_;
    std::string text_;
};

const std::map<std::string_view, std::function<std::string()>>& Games() {
    static const std::map<std::string_view, std::function<std::string()>> games = {
        {"fosko",
         [] {
             return Texts<FoskoPuzzle>({0, 1, 2}, [](FoskoPuzzle& puzzle, int difficulty) {
                 return puzzle.NewPuzzle(difficulty);
             });
         }},
        {"celvatine",
         [] {
             return Texts<CelvatinePuzzle>({0, 1}, [](CelvatinePuzzle& puzzle, int difficulty) {
                 puzzle.NewPuzzle(difficulty);
                 return true;
             });
         }},
        {"pilune",
         [] {
             return Texts<PiluneBoard>({0, 1, 2}, [](PiluneBoard& board, int difficulty) {
                 board.NewPuzzle(difficulty);
                 return true;
             });
         }},
        {"dova",
         [] {
             return Texts<DovaBoard>({0, 1}, [](DovaBoard& board, int mode) {
                 board.NewPuzzle(mode == 0 ? DovaBoard::ClueMode::Simple
                                           : DovaBoard::ClueMode::Advanced);
                 return true;
             });
         }},
        {"sirelo",
         [] {
             return Texts<SireloBoard>({0, 1, 2}, [](SireloBoard& board, int difficulty) {
                 return board.NewPuzzle(difficulty);
             });
         }},
        {"ardix",
         [] { return Texts<ArdixRace>({0}, [](ArdixRace& race, int) { return race.NewGame(); }); }},
        {"uvo",
         [] {
             return Texts<UvoBoard>(
                 {3, 4, 5}, [](UvoBoard& board, int colours) { return board.Deal(colours); });
         }},
        {"nerla",
         [] {
             return Texts<NerlaBoard>({4, 5, 6, 7, 8}, [](NerlaBoard& board, int colours) {
                 return board.NewPuzzle(colours);
             });
         }},
    };
    return games;
}

}  // namespace

const std::vector<std::string_view>& SeededGames() {
    static const std::vector<std::string_view> names = {"fosko",  "celvatine", "pilune", "dova",
                                                        "sirelo", "ardix",     "uvo",    "nerla"};
    return names;
}

std::string SeedTexts(std::string_view game) {
    const auto found = Games().find(game);
    return found == Games().end() ? std::string() : found->second();
}

}  // namespace tesmira
