// Sirelo's rules. Every neighbour, piece cell and ray step is read through the board's rows and
// columns rather than by adding cell-number offsets, so nothing ever runs off one row into the
// next.
#include "SireloBoard.h"

namespace tesmira {
namespace {

// Direction d of the arrow buttons as a step on the board.
constexpr std::array<GridStep, SireloBoard::kDirectionCount> kRaySteps{{
    {-1, 0},   // 0 up
    {-1, 1},   // 1 up and right
    {0, 1},    // 2 right
    {1, 1},    // 3 down and right
    {1, 0},    // 4 down
    {1, -1},   // 5 down and left
    {0, -1},   // 6 left
    {-1, -1},  // 7 up and left
}};

// The six cells of the arch around its centre: the top middle, the middle row, the bottom corners.
constexpr std::array<GridStep, SireloBoard::kPieceCells> kPieceShape{{
    {-1, 0},
    {0, -1},
    {0, 0},
    {0, 1},
    {1, -1},
    {1, 1},
}};

// A starting cell and a direction for one ray the generator fires. In the table below each ray
// starts on the board's edge and runs straight across, so it crosses nine cells: 29 with Left
// meets 28 down to 20, and 29 itself is not counted.
struct OpeningRay {
    std::int16_t cell;
    std::int16_t direction;
};

// The four opening rays of each difficulty, fired in this order: down, left, right, up.
constexpr std::array<std::array<OpeningRay, 4>, SireloBoard::kDifficultyCount> kOpeningRays{{
    {{{2, SireloBoard::Down},
      {29, SireloBoard::Left},
      {70, SireloBoard::Right},
      {97, SireloBoard::Up}}},
    {{{1, SireloBoard::Down},
      {19, SireloBoard::Left},
      {80, SireloBoard::Right},
      {98, SireloBoard::Up}}},
    {{{0, SireloBoard::Down},
      {9, SireloBoard::Left},
      {90, SireloBoard::Right},
      {99, SireloBoard::Up}}},
}};

// Turns a cell, piece or direction number into an array index. A negative number would become a
// huge index, so callers check the range first.
std::size_t At(int cell) { return static_cast<std::size_t>(cell); }

}  // namespace

// Keeps a reference to the source, which must therefore outlive the board. The pieces stand at
// their start, but the game stays inactive until NewPuzzle succeeds.
SireloBoard::SireloBoard(RandomSource& random) : random_(random) { PlacePlayersPieces(); }

bool SireloBoard::IsValidCentre(int centre) {
    if (!IsCellNumber(centre)) return false;
    const int row = kGrid.Row(centre);
    const int column = kGrid.Column(centre);
    return row >= 1 && row <= kSide - 2 && column >= 1 && column <= kSide - 2;
}

// Needs a centre that passes IsValidCentre. Nearer the edge Neighbour can yield kOffBoard, which
// callers would then use as an index. Centre 34 gives 24, 33, 34, 35, 43, 45.
std::array<std::int16_t, SireloBoard::kPieceCells> SireloBoard::PieceCells(int centre) {
    std::array<std::int16_t, kPieceCells> cells{};
    for (std::size_t i = 0; i < kPieceShape.size(); ++i)
        cells[i] = static_cast<std::int16_t>(Neighbour(kGrid, centre, kPieceShape[i]));
    return cells;
}

// A direction out of range gives an empty ray. The array's nine slots suffice because even a ray
// from one edge to the opposite one leaves out its own cell.
SireloBoard::Ray SireloBoard::RayFrom(int cell, int direction) {
    Ray ray;
    if (direction < 0 || direction >= kDirectionCount) return ray;
    const GridStep step = kRaySteps[At(direction)];
    for (int next = Neighbour(kGrid, cell, step); next != Grid::kOffBoard;
         next = Neighbour(kGrid, next, step))
        ray.cells[At(ray.length++)] = static_cast<std::int16_t>(next);
    return ray;
}

// Tests the piece's own cells as well as their neighbours, so overlap and contact are both caught.
// The centre must already be valid.
bool SireloBoard::TouchesHiddenPiece(int centre) const {
    for (const std::int16_t cell : PieceCells(centre)) {
        if (hidden_[At(cell)] != 0) return true;
        for (const GridStep step : kAround) {
            const int next = Neighbour(kGrid, cell, step);
            if (next != Grid::kOffBoard && hidden_[At(next)] != 0) return true;
        }
    }
    return false;
}

// Clearing is only right while the player's pieces never share a cell; otherwise lifting one would
// also erase part of another. MovePiece keeps that rule.
void SireloBoard::SetOccupancy(int centre, bool occupied) {
    for (const std::int16_t cell : PieceCells(centre)) occupied_[At(cell)] = occupied;
}

void SireloBoard::PlacePlayersPieces() {
    occupied_.fill(false);
    centres_ = kStartCentres;
    for (const std::int16_t centre : centres_) SetOccupancy(centre, true);
}

// Counts covered cells, not pieces, so one piece can add more than one. `hidden` chooses between
// the hidden pieces and the player's.
int SireloBoard::CountAlong(int cell, int direction, bool hidden) const {
    const Ray ray = RayFrom(cell, direction);
    int count = 0;
    for (int i = 0; i < ray.length; ++i) {
        const std::size_t at = At(ray.cells[At(i)]);
        if (hidden ? hidden_[at] != 0 : occupied_[at]) ++count;
    }
    return count;
}

// Overwrites whatever the cell showed. The count is fixed here from the hidden pieces, which must
// already be in place; agreement stays false until RecomputeAgreement runs.
void SireloBoard::StartRay(int cell, int direction) {
    Cell& start = cells_[At(cell)];
    start.state = State::RayStart;
    start.direction = static_cast<std::int16_t>(direction);
    start.count = static_cast<std::int16_t>(CountAlong(cell, direction, true));
    start.agrees = false;
}

// Compares each ray's stored count with the player's present occupancy, so it must run after every
// new ray or move. Equal counts do not mean that the same cells are covered.
void SireloBoard::RecomputeAgreement() {
    for (int cell = 0; cell < kCellCount; ++cell) {
        Cell& c = cells_[At(cell)];
        if (c.state == State::RayStart) c.agrees = CountAlong(cell, c.direction, false) == c.count;
    }
}

int SireloBoard::TryArrangement(int difficulty) {
    cells_.fill(Cell{});
    hidden_.fill(0);
    occupied_.fill(false);

    // Pieces are numbered from 1 because 0 in hidden_ means an empty cell.
    for (std::int16_t piece = 1; piece <= kPieceCount; ++piece) {
        int centre = 0;
        do {
            // The validity test comes first in the condition below, so TouchesHiddenPiece never
            // sees a centre whose cells could leave the board.
            centre = random_.Below(kCellCount);
        } while (!IsValidCentre(centre) || TouchesHiddenPiece(centre));
        for (const std::int16_t cell : PieceCells(centre)) hidden_[At(cell)] = piece;
    }

    PlacePlayersPieces();

    int zeros = 0;
    for (const OpeningRay& ray : kOpeningRays[At(difficulty)]) {
        StartRay(ray.cell, ray.direction);
        if (cells_[At(ray.cell)].count == 0) ++zeros;
    }
    return zeros;
}

bool SireloBoard::NewPuzzle(int difficulty) {
    if (difficulty < 0 || difficulty >= kDifficultyCount) return false;
    active_ = false;
    // Each attempt clears the board itself, so nothing of a rejected arrangement remains. The
    // opening rays go through StartRay, not FireRay, and so cost none of the player's rays.
    while (TryArrangement(difficulty) != 1) {
    }
    raysLeft_ = kRaysPerGame;
    active_ = true;
    RecomputeAgreement();
    return true;
}

SireloBoard::Cell SireloBoard::CellState(int cell) const {
    return IsCellNumber(cell) ? cells_[At(cell)] : Cell{};
}

std::int16_t SireloBoard::CentreOf(int piece) const {
    if (piece < 0 || piece >= kPieceCount) return kNoCell;
    return centres_[At(piece)];
}

std::int16_t SireloBoard::HiddenPieceAt(int cell) const {
    return IsCellNumber(cell) ? hidden_[At(cell)] : 0;
}

bool SireloBoard::IsOccupied(int cell) const { return IsCellNumber(cell) && occupied_[At(cell)]; }

bool SireloBoard::FireRay(int cell, int direction) {
    if (!active_ || raysLeft_ == 0) return false;
    if (!IsCellNumber(cell) || direction < 0 || direction >= kDirectionCount) return false;
    // Firing from a cell that already starts a ray replaces that ray and still uses one up.
    StartRay(cell, direction);
    --raysLeft_;
    RecomputeAgreement();
    return true;
}

bool SireloBoard::MovePiece(int piece, int centre) {
    if (!active_ || !IsValidCentre(centre) || piece < 0 || piece >= kPieceCount) return false;
    const std::int16_t old = centres_[At(piece)];
    // The piece is lifted before the test so that it cannot block itself: going from centre 34 to
    // 35, both places cover cells 34 and 35. If another piece is in the way, it is put back.
    SetOccupancy(old, false);
    for (const std::int16_t cell : PieceCells(centre)) {
        if (occupied_[At(cell)]) {
            SetOccupancy(old, true);
            return false;
        }
    }
    SetOccupancy(centre, true);
    centres_[At(piece)] = static_cast<std::int16_t>(centre);
    RecomputeAgreement();
    return true;
}

void SireloBoard::ToggleMark(int cell) {
    if (!IsCellNumber(cell)) return;
    Cell& c = cells_[At(cell)];
    // Building a new Cell also resets direction, count and agreement, so nothing of an erased ray
    // lingers.
    c = Cell{c.state == State::Crossed ? State::Plain : State::Crossed};
}

SireloBoard::CheckOutcome SireloBoard::CheckArrangement() {
    if (!active_) return CheckOutcome::Ignored;
    bool covered = true;
    // Checking one way is enough: the player's three pieces never overlap, so they cover 18
    // different cells, and if all of those are hidden cells they are all 18 hidden cells.
    for (const std::int16_t centre : centres_)
        for (const std::int16_t cell : PieceCells(centre))
            covered = covered && hidden_[At(cell)] != 0;
    for (int cell = 0; cell < kCellCount; ++cell)
        if (hidden_[At(cell)] != 0) cells_[At(cell)] = Cell{State::Uncovered};
    active_ = false;
    return covered ? CheckOutcome::Won : CheckOutcome::Missed;
}

// Each line shows the same board row three times, once per view. Piece numbers and directions stay
// below ten, so adding them to '0' gives one digit.
std::string SireloBoard::ToText() const {
    std::string text;
    for (int row = 0; row < kSide; ++row) {
        for (int column = 0; column < kSide; ++column) {
            const std::int16_t piece = hidden_[At(kGrid.Cell(row, column))];
            text += piece == 0 ? '.' : static_cast<char>('0' + piece);
        }
        text += ' ';
        for (int column = 0; column < kSide; ++column)
            text += occupied_[At(kGrid.Cell(row, column))] ? '#' : '.';
        text += ' ';
        for (int column = 0; column < kSide; ++column) {
            const Cell& c = cells_[At(kGrid.Cell(row, column))];
            switch (c.state) {
                case State::Plain:
                    text += '.';
                    break;
                case State::Crossed:
                    text += 'x';
                    break;
                case State::RayStart:
                    text += static_cast<char>('0' + c.direction);
                    break;
                case State::Uncovered:
                    text += 'U';
                    break;
            }
        }
        text += '\n';
    }
    text += "rays left " + std::to_string(raysLeft_) + (active_ ? ", active\n" : ", ended\n");
    return text;
}

}  // namespace tesmira
