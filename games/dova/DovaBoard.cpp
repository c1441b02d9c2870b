// Dova's rules: the blind draw of the five pieces, the clue scan (king's ring, eight rays that
// nothing blocks, knight's moves) and the probe, cross and placement rules with the end of the
// game.
#include "DovaBoard.h"

namespace tesmira {
namespace {

// The pieces as plain numbers, in the type content_ stores, so that the scan compares them without
// casts.
constexpr std::int16_t kKing = DovaBoard::Number(DovaBoard::Piece::King);
constexpr std::int16_t kQueen = DovaBoard::Number(DovaBoard::Piece::Queen);
constexpr std::int16_t kKnight = DovaBoard::Number(DovaBoard::Piece::Knight);
constexpr std::int16_t kBishop = DovaBoard::Number(DovaBoard::Piece::Bishop);
constexpr std::int16_t kRook = DovaBoard::Number(DovaBoard::Piece::Rook);

// The king's ring in the order the scan visits it: left, up-left, down-left, right, up-right,
// down-right, up, down.
constexpr std::array<GridStep, 8> kKingSteps = {{
    {0, -1},
    {-1, -1},
    {1, -1},
    {0, 1},
    {-1, 1},
    {1, 1},
    {-1, 0},
    {1, 0},
}};

// The rays, in scan order, each with the long-range piece besides the queen that moves along it.
struct Ray {
    GridStep step;
    std::int16_t piece;
};
constexpr std::array<Ray, 8> kRays = {{
    {{-1, -1}, kBishop},  // up and left
    {{-1, 0}, kRook},     // up
    {{-1, 1}, kBishop},   // up and right
    {{0, 1}, kRook},      // right
    {{1, 1}, kBishop},    // down and right
    {{1, 0}, kRook},      // down
    {{1, -1}, kBishop},   // down and left
    {{0, -1}, kRook},     // left
}};

constexpr std::array<GridStep, 8> kKnightSteps = {{
    {-2, -1},
    {-2, 1},
    {-1, 2},
    {1, 2},
    {2, 1},
    {2, -1},
    {1, -2},
    {-1, -2},
}};

// A knight's move has no length along a line, so in the sum it weighs a fixed 2.
constexpr int kKnightDistance = 2;

}  // namespace

// The arrays start out zeroed, and 0 is the king's number, so they are filled with kNone to read
// as empty. The board stays inactive and ignores moves until NewPuzzle or Arrange starts a game.
DovaBoard::DovaBoard(RandomSource& random) : random_(random) {
    content_.fill(kNone);
    placed_.fill(kNone);
    clue_.fill(kNone);
}

// Resets everything the player has done but leaves content_ alone; both callers lay out the pieces
// first.
void DovaBoard::StartGame(ClueMode mode) {
    placed_.fill(kNone);
    clue_.fill(kNone);
    crossed_.fill(false);
    piecePlaced_.fill(false);
    probesLeft_ = kProbes;
    placedCount_ = 0;
    wrongCell_ = kNone;
    revealed_ = false;
    active_ = true;
    // A value other than Advanced ends up as Simple, so mode_ holds one of the two.
    mode_ = mode == ClueMode::Advanced ? ClueMode::Advanced : ClueMode::Simple;
}

void DovaBoard::NewPuzzle(ClueMode mode) {
    content_.fill(kNone);
    for (std::int16_t piece = 0; piece < kPieceCount; ++piece) {
        // Draws again while the cell is taken. At most four of the 25 cells are, so a free one
        // turns up quickly, and each free cell is equally likely.
        int cell = random_.Below(kCellCount);
        while (content_[static_cast<std::size_t>(cell)] != kNone) cell = random_.Below(kCellCount);
        content_[static_cast<std::size_t>(cell)] = piece;
    }
    StartGame(mode);
}

bool DovaBoard::Arrange(const std::array<int, kPieceCount>& cellOfPiece, ClueMode mode) {
    // The whole input is checked before anything is written, so a refused arrangement leaves the
    // current game as it was.
    std::array<bool, kCellCount> taken{};
    for (const int cell : cellOfPiece) {
        if (!IsCell(cell) || taken[static_cast<std::size_t>(cell)]) return false;
        taken[static_cast<std::size_t>(cell)] = true;
    }
    content_.fill(kNone);
    for (std::size_t piece = 0; piece < cellOfPiece.size(); ++piece)
        content_[static_cast<std::size_t>(cellOfPiece[piece])] = static_cast<std::int16_t>(piece);
    StartGame(mode);
    return true;
}

bool DovaBoard::IsOccupied(int cell) const { return ContentOf(cell) != kNone; }

std::int16_t DovaBoard::ContentOf(int cell) const {
    return IsCell(cell) ? content_[static_cast<std::size_t>(cell)] : kNone;
}

std::int16_t DovaBoard::PlacedPieceOf(int cell) const {
    return IsCell(cell) ? placed_[static_cast<std::size_t>(cell)] : kNone;
}

std::int16_t DovaBoard::ClueOf(int cell) const {
    return IsCell(cell) ? clue_[static_cast<std::size_t>(cell)] : kNone;
}

bool DovaBoard::IsCrossed(int cell) const {
    return IsCell(cell) && crossed_[static_cast<std::size_t>(cell)];
}

bool DovaBoard::IsPiecePlaced(int piece) const {
    return IsPiece(piece) && piecePlaced_[static_cast<std::size_t>(piece)];
}

// Looks outward from the cell for pieces that attack it. From the centre, cell 12, with the king
// on 11, queen on 0, knight on 1, bishop on 4 and rook on 14, the sum is 1 + 2 + 2 + 2 + 2 = 9 and
// the count is 5.
std::int16_t DovaBoard::ComputeClue(int cell, ClueMode mode) const {
    if (!IsCell(cell)) return 0;
    const auto holds = [this](int at, std::int16_t piece) {
        return at != Grid::kOffBoard && content_[static_cast<std::size_t>(at)] == piece;
    };
    int sum = 0;
    int count = 0;
    for (const GridStep step : kKingSteps)
        if (holds(Neighbour(kGrid, cell, step), kKing)) sum += 1;
    // There is one king and it adds 1, so after the ring the sum is also the count, 0 or 1.
    count = sum;
    for (const Ray& ray : kRays) {
        int at = Neighbour(kGrid, cell, ray.step);
        for (int distance = 1; at != Grid::kOffBoard; ++distance) {
            // The walk goes on to the edge after a hit, because a piece further along the ray
            // attacks too. A cell holds one piece, so the two tests cannot both count.
            if (holds(at, kQueen) || holds(at, ray.piece)) {
                sum += distance;
                count += 1;
            }
            at = Neighbour(kGrid, at, ray.step);
        }
    }
    for (const GridStep step : kKnightSteps) {
        if (holds(Neighbour(kGrid, cell, step), kKnight)) {
            sum += kKnightDistance;
            count += 1;
        }
    }
    return static_cast<std::int16_t>(mode == ClueMode::Advanced ? count : sum);
}

DovaBoard::ProbeOutcome DovaBoard::Probe(int cell) {
    // A clue of 0 is a real clue and differs from kNone, so such a cell cannot be probed again. An
    // ignored probe costs nothing, and a crossed cell can still be probed.
    if (!active_ || !IsCell(cell) || IsOccupied(cell) || ClueOf(cell) != kNone || probesLeft_ == 0)
        return ProbeOutcome::Ignored;
    --probesLeft_;
    clue_[static_cast<std::size_t>(cell)] = ComputeClue(cell, mode_);
    return ProbeOutcome::Shown;
}

bool DovaBoard::Cross(int cell) {
    // Crossing a crossed cell succeeds again and changes nothing; only a new game removes a cross.
    if (!active_ || !IsCell(cell) || IsOccupied(cell)) return false;
    crossed_[static_cast<std::size_t>(cell)] = true;
    return true;
}

DovaBoard::PlaceOutcome DovaBoard::PlacePiece(int piece, int cell) {
    if (!active_ || !IsPiece(piece) || IsPiecePlaced(piece)) return PlaceOutcome::Ignored;
    // IsOccupied is false off the board, so this also guards the index used below.
    if (!IsOccupied(cell) || PlacedPieceOf(cell) != kNone) return PlaceOutcome::Ignored;
    // The piece is recorded before it is judged, so a wrong one stays visible on its cell, though
    // placedCount_ does not include it.
    placed_[static_cast<std::size_t>(cell)] = static_cast<std::int16_t>(piece);
    piecePlaced_[static_cast<std::size_t>(piece)] = true;
    if (ContentOf(cell) != piece) {
        EndGame(static_cast<std::int16_t>(cell));
        return PlaceOutcome::Missed;
    }
    if (++placedCount_ == kPieceCount) {
        EndGame(kNone);
        return PlaceOutcome::Won;
    }
    return PlaceOutcome::Placed;
}

// A win passes kNone, so wrongCell_ tells a loss from a win once the game is over.
void DovaBoard::EndGame(std::int16_t wrongCell) {
    active_ = false;
    revealed_ = true;
    wrongCell_ = wrongCell;
}

bool DovaBoard::HasProgress() const {
    // A clue of 0 counts as progress, since it has used up a probe.
    for (const std::int16_t clue : clue_)
        if (clue != kNone) return true;
    for (const bool placed : piecePlaced_)
        if (placed) return true;
    return false;
}

std::string DovaBoard::ToText() const {
    static constexpr char kLetters[] = "KQNBR";
    // One hex digit is enough: king 1, knight 2 and three long-range pieces at distance 4 make 15
    // at most, written 'f'.
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    for (int cell = 0; cell < kCellCount; ++cell) {
        const auto at = static_cast<std::size_t>(cell);
        const std::int16_t content = content_[at];
        text += content == kNone ? '.' : kLetters[content];
        // Piece numbers index kLetters, and the shift turns 'K' into 'k'. Clues appear only on
        // empty cells and placed pieces only on occupied ones, so the order of these tests hides
        // nothing.
        if (placed_[at] != kNone)
            text += static_cast<char>(kLetters[placed_[at]] - 'A' + 'a');
        else if (clue_[at] != kNone)
            text += clue_[at] < 16 ? kDigits[clue_[at]] : '?';
        else
            text += '-';
        text += crossed_[at] ? 'x' : ' ';
        text += kGrid.Column(cell) == kSide - 1 ? '\n' : ' ';
    }
    text += "probes " + std::to_string(probesLeft_) + " placed " + std::to_string(placedCount_) +
            (active_ ? " active" : "") + (revealed_ ? " revealed" : "") + " wrong " +
            std::to_string(wrongCell_) + '\n';
    return text;
}

}  // namespace tesmira
