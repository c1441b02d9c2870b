// Ardix's computer player: the deduction rules, the ship-growing steps they rely on and the shot.
// The rules are tried strictly in order and the list starts again from the top after every
// application, so a cheap line rule always gets its chance before the ship rules look again.
#include "ArdixComputer.h"

#include <cstdlib>

namespace tesmira {
namespace {

constexpr int kSide = ArdixBoard::kSide;
constexpr int kSeaSide = ArdixBoard::kSeaSide;

constexpr std::size_t At(int cell) { return static_cast<std::size_t>(cell); }

// The corners first, then the sides: the order in which a finished ship's margin is written.
constexpr std::array<int, 4> kDiagonals = {-13, -11, 11, 13};
constexpr std::array<int, 8> kNeighbours = {-13, -11, 11, 13, -12, -1, 1, 12};

// A shot's draw into a line that keeps landing on known cells is given up after this many tries,
// so that a random source that repeats itself cannot hang the turn.
constexpr int kShotDrawLimit = 10000;

int LineCell(bool column, int line, int index) {
    return column ? ArdixBoard::SeaCell(index, line) : ArdixBoard::SeaCell(line, index);
}

}  // namespace

ArdixComputer::ArdixComputer(const ArdixBoard& board) : board_(board) { Clear(); }

void ArdixComputer::Clear() {
    for (int cell = 0; cell < ArdixBoard::kCellCount; ++cell)
        know_[At(cell)] = ArdixBoard::IsSeaCell(cell) ? kUnknown : kWater;
    done_.fill(false);
    orientation_.fill(Orientation::Undecided);
    shipCells_.fill(kNoCell);
    roomLength_ = 0;
    firstTurn_ = false;
    slots_.fill(kEmptySlot);
}

bool ArdixComputer::StartGame(const ArdixBoard::Hints& hints) {
    for (int type = 0; type < ArdixBoard::kTypeCount; ++type) {
        const int cell = hints[At(type)];
        if (!ArdixBoard::IsSeaCell(cell) || board_.SolutionOf(cell) != type) return false;
    }
    Clear();
    for (int type = 0; type < ArdixBoard::kTypeCount; ++type) Set(hints[At(type)], ShipOf(type));
    return true;
}

std::int16_t ArdixComputer::Know(int cell) const {
    return ArdixBoard::IsCell(cell) ? know_[At(cell)] : kWater;
}

bool ArdixComputer::Done(int cell) const { return ArdixBoard::IsCell(cell) && done_[At(cell)]; }

ArdixComputer::Orientation ArdixComputer::OrientationOf(int cell) const {
    return ArdixBoard::IsCell(cell) ? orientation_[At(cell)] : Orientation::Undecided;
}

// The frame is water for good: it is what stops every walk along a line.
void ArdixComputer::Set(int cell, std::int16_t know) {
    if (ArdixBoard::IsSeaCell(cell)) know_[At(cell)] = know;
}

ArdixComputer::LineTally ArdixComputer::TallyRow(int seaRow) const {
    LineTally tally;
    for (int i = 0; i < kSeaSide; ++i) {
        const std::int16_t know = know_[At(LineCell(false, seaRow, i))];
        if (know == kUnknown) ++tally.unknown;
        if (IsShip(know)) ++tally.ships;
    }
    return tally;
}

ArdixComputer::LineTally ArdixComputer::TallyColumn(int seaColumn) const {
    LineTally tally;
    for (int i = 0; i < kSeaSide; ++i) {
        const std::int16_t know = know_[At(LineCell(true, seaColumn, i))];
        if (know == kUnknown) ++tally.unknown;
        if (IsShip(know)) ++tally.ships;
    }
    return tally;
}

ArdixComputer::Outcome ArdixComputer::Deduce(const StepHook& stepHook) {
    for (;;) {
        if (stepHook && !stepHook()) return Outcome::Stopped;
        if (DeduceStep() != Rule::None) continue;
        for (const std::int16_t know : know_)
            if (know == kUnknown) return Outcome::Continue;
        return firstTurn_ ? Outcome::TooEasy : Outcome::ComputerWon;
    }
}

ArdixComputer::Rule ArdixComputer::DeduceStep() {
    if (RuleFullLines(true)) return Rule::A;
    if (RuleFullLines(false)) return Rule::B;
    if (RuleCorners()) return Rule::C;
    if (RuleForcedLines(true)) return Rule::D;
    if (RuleForcedLines(false)) return Rule::E;
    return RuleShips();
}

// A and B: a line whose ships are all known is water everywhere else.
bool ArdixComputer::RuleFullLines(bool columns) {
    for (int line = 0; line < kSeaSide; ++line) {
        const LineTally tally = columns ? TallyColumn(line) : TallyRow(line);
        const int count = columns ? board_.ColumnCount(line) : board_.RowCount(line);
        if (tally.ships != count || tally.unknown == 0) continue;
        for (int i = 0; i < kSeaSide; ++i) {
            const int cell = LineCell(columns, line, i);
            if (!IsShip(know_[At(cell)])) Set(cell, kWater);
        }
        return true;
    }
    return false;
}

// C: ships never touch at a corner.
bool ArdixComputer::RuleCorners() {
    for (int cell = 0; cell < ArdixBoard::kCellCount; ++cell) {
        if (!IsShip(know_[At(cell)])) continue;
        bool changed = false;
        for (const int offset : kDiagonals)
            if (Know(cell + offset) == kUnknown) {
                Set(cell + offset, kWater);
                changed = true;
            }
        if (changed) return true;
    }
    return false;
}

// D and E: a line with exactly as many unknown cells as ship cells still missing is all ships.
// The computer learns their types from the solution, as a player's claim would show them.
bool ArdixComputer::RuleForcedLines(bool columns) {
    for (int line = 0; line < kSeaSide; ++line) {
        const LineTally tally = columns ? TallyColumn(line) : TallyRow(line);
        const int count = columns ? board_.ColumnCount(line) : board_.RowCount(line);
        if (tally.unknown != count - tally.ships || tally.unknown <= 0) continue;
        for (int i = 0; i < kSeaSide; ++i) {
            const int cell = LineCell(columns, line, i);
            if (know_[At(cell)] == kUnknown) Set(cell, ShipOf(board_.SolutionOf(cell)));
        }
        return true;
    }
    return false;
}

// F: the first known ship cell not yet part of a finished ship that one of the growing steps
// can take further.
ArdixComputer::Rule ArdixComputer::RuleShips() {
    for (int cell = 0; cell < ArdixBoard::kCellCount; ++cell) {
        if (!IsShip(know_[At(cell)]) || done_[At(cell)]) continue;
        const Rule applied = GrowShip(cell);
        if (applied != Rule::None) return applied;
    }
    return Rule::None;
}

ArdixComputer::Rule ArdixComputer::GrowShip(int cell) {
    const int type = know_[At(cell)] - 1;
    const int length = ArdixBoard::LengthOf(type);

    if (Pegadas(cell) == length) {
        shipCells_[0] = static_cast<std::int16_t>(cell);
        CompleteShip();
        return Rule::F1;
    }

    if (orientation_[At(cell)] == Orientation::Undecided) {
        FindOrientation(cell);
        // Deciding counts as progress even when the cells beside it were known water already.
        if (orientation_[At(cell)] == Orientation::Horizontal) {
            Set(cell - kSide, kWater);
            Set(cell + kSide, kWater);
            return Rule::F2;
        }
        if (orientation_[At(cell)] == Orientation::Vertical) {
            Set(cell - 1, kWater);
            Set(cell + 1, kWater);
            return Rule::F2;
        }
        return Rule::None;
    }

    MeasureRoom(cell);
    if (roomLength_ == length) {
        shipCells_[0] = static_cast<std::int16_t>(cell);
        CompleteShip();
        return Rule::F4;
    }

    // Water on one side of the cell along its ship: the ship runs from here the other way.
    const int step = orientation_[At(cell)] == Orientation::Horizontal ? 1 : kSide;
    int direction = 0;
    if (Know(cell - step) == kWater)
        direction = step;
    else if (Know(cell + step) == kWater)
        direction = -step;
    if (direction != 0) {
        shipCells_.fill(kNoCell);
        for (int i = 0; i < length; ++i)
            shipCells_[At(i)] = static_cast<std::int16_t>(cell + i * direction);
        CompleteShip();
        return Rule::F5;
    }

    if (type <= 1 && GapPatterns(cell, type)) return Rule::F6;
    return Rule::None;
}

std::int16_t ArdixComputer::Pegadas(int cell) {
    if (!ArdixBoard::IsCell(cell)) return 0;
    shipCells_.fill(kNoCell);
    const std::int16_t same = know_[At(cell)];
    std::int16_t count = 1;
    for (const int offset : {1, -1, -kSide, kSide}) {
        for (int next = cell + offset; ArdixBoard::IsCell(next) && know_[At(next)] == same;
             next += offset) {
            if (count < static_cast<int>(shipCells_.size()))
                shipCells_[At(count)] = static_cast<std::int16_t>(next);
            ++count;
        }
    }
    return count;
}

void ArdixComputer::FindOrientation(int cell) {
    const std::int16_t same = know_[At(cell)];
    const int length = ArdixBoard::LengthOf(same - 1);
    const int row = cell / kSide - 1;
    const int column = cell - kSide * (row + 1) - 1;
    Orientation& orientation = orientation_[At(cell)];

    if (board_.ColumnCount(column) < length) {
        orientation = Orientation::Horizontal;
        return;
    }
    if (board_.RowCount(row) < length) {
        orientation = Orientation::Vertical;
        return;
    }

    // Ship cells in the same line that cannot belong to this cell's ship: another type, or too
    // far away to be part of one ship with it.
    int elsewhere = 0;
    for (int i = 0; i < kSeaSide; ++i) {
        const int other = ArdixBoard::SeaCell(i, column);
        const std::int16_t know = know_[At(other)];
        if (other != cell && IsShip(know) &&
            (know != same || std::abs(cell - other) / kSide + 1 > length))
            ++elsewhere;
    }
    if (board_.ColumnCount(column) - elsewhere < length) {
        orientation = Orientation::Horizontal;
        return;
    }
    elsewhere = 0;
    for (int i = 0; i < kSeaSide; ++i) {
        const int other = ArdixBoard::SeaCell(row, i);
        const std::int16_t know = know_[At(other)];
        if (other != cell && IsShip(know) && (know != same || std::abs(cell - other) + 1 > length))
            ++elsewhere;
    }
    if (board_.RowCount(row) - elsewhere < length) {
        orientation = Orientation::Vertical;
        return;
    }

    // The room along each direction: unknown cells and cells of this type, both ways.
    auto room = [&](int step) {
        int cells = 1;
        for (const int offset : {step, -step})
            for (int next = cell + offset; Know(next) == kUnknown || Know(next) == same;
                 next += offset)
                ++cells;
        return cells;
    };
    if (room(1) < length) {
        orientation = Orientation::Vertical;
        return;
    }
    if (room(-kSide) < length) {
        orientation = Orientation::Horizontal;
        return;
    }
    if (Know(cell + 1) == kWater && Know(cell - 1) == kWater) {
        orientation = Orientation::Vertical;
        return;
    }
    if (Know(cell + kSide) == kWater && Know(cell - kSide) == kWater)
        orientation = Orientation::Horizontal;
}

void ArdixComputer::MeasureRoom(int cell) {
    const std::int16_t same = know_[At(cell)];
    const int length = ArdixBoard::LengthOf(same - 1);
    // Right then left for a row, up then down for a column.
    const int first = orientation_[At(cell)] == Orientation::Horizontal ? 1 : -kSide;
    for (std::size_t i = 1; i < shipCells_.size(); ++i) shipCells_[i] = kNoCell;
    roomLength_ = 1;
    for (const int offset : {first, -first})
        for (int next = cell + offset; Know(next) == kUnknown || Know(next) == same;
             next += offset) {
            if (roomLength_ < length) shipCells_[At(roomLength_)] = static_cast<std::int16_t>(next);
            ++roomLength_;
        }
}

// A long ship (four or three cells) with little room on one side must reach out to the other.
bool ArdixComputer::GapPatterns(int cell, int type) {
    auto unknown = [&](int offset) { return Know(cell + offset) == kUnknown; };
    auto water = [&](int offset) { return Know(cell + offset) == kWater; };
    auto ships = [&](std::initializer_list<int> offsets) {
        for (const int offset : offsets) Set(cell + offset, ShipOf(type));
        return true;
    };
    const bool four = type == 0;

    if (orientation_[At(cell)] == Orientation::Horizontal) {
        if (unknown(-1) && water(-2) && unknown(1)) return four ? ships({1, 2}) : ships({1});
        if (four && unknown(-1) && unknown(-2) && water(-3) && unknown(1)) return ships({1});
        if (unknown(1) && water(2) && unknown(-1)) return four ? ships({-1, -2}) : ships({-1});
        if (four && unknown(1) && unknown(2) && water(3) && unknown(-1)) return ships({-1});
        return false;
    }
    // The bounds keep the look-ups on the grid; the last one is stricter than it needs to be,
    // which only leaves that pattern to the other rules in the eighth sea row.
    if (cell > 23 && unknown(-12) && water(-24) && unknown(12))
        return four ? ships({12, 24}) : ships({12});
    if (four && cell > 36 && unknown(-12) && unknown(-24) && water(-36) && unknown(12))
        return ships({12});
    if (cell < 120 && unknown(12) && water(24) && unknown(-12))
        return four ? ships({-12, -24}) : ships({-12});
    if (four && cell < 96 && unknown(12) && unknown(24) && water(36) && unknown(-12))
        return ships({-12});
    return false;
}

void ArdixComputer::CompleteShip() {
    std::int16_t know = kUnknown;
    for (const std::int16_t cell : shipCells_)
        if (cell != kNoCell && Know(cell) != kUnknown) {
            know = Know(cell);
            break;
        }
    if (know == kUnknown) return;  // nothing known to complete
    for (const std::int16_t cell : shipCells_)
        if (cell != kNoCell && ArdixBoard::IsCell(cell)) done_[At(cell)] = true;
    for (const std::int16_t cell : shipCells_)
        if (cell != kNoCell)
            for (const int offset : kNeighbours) Set(cell + offset, kWater);
    // The margins of neighbouring listed cells overwrote the ship itself; put it back.
    for (const std::int16_t cell : shipCells_)
        if (cell != kNoCell) Set(cell, know);
    FillSlots(know - 1);
}

void ArdixComputer::FillSlots(int type) {
    auto fill = [&](int first, int count) {
        for (int slot = first; slot < first + count; ++slot)
            slots_[At(slot)] = static_cast<std::int16_t>(type);
    };
    switch (type) {
        case 0:
            fill(0, 4);
            break;
        case 1:
            fill(slots_[4] == kEmptySlot ? 4 : 7, 3);
            break;
        case 2:
            for (const int first : {10, 12, 14})
                if (slots_[At(first)] == kEmptySlot) {
                    fill(first, 2);
                    break;
                }
            break;
        case 3:
            for (int slot = 16; slot < kSlotCount; ++slot)
                if (slots_[At(slot)] == kEmptySlot) {
                    fill(slot, 1);
                    break;
                }
            break;
        default:
            break;
    }
}

int ArdixComputer::ComputerShot(RandomSource& random) {
    int bestRow = -1;
    int bestRowSlack = 1000;
    int bestColumn = -1;
    int bestColumnSlack = 1000;
    bool anyUnknown = false;
    for (int line = 0; line < kSeaSide; ++line) {
        const LineTally row = TallyRow(line);
        anyUnknown = anyUnknown || row.unknown > 0;
        const int rowSlack = row.unknown - (board_.RowCount(line) - row.ships);
        if (rowSlack >= 1 && rowSlack < bestRowSlack) {
            bestRow = line;
            bestRowSlack = rowSlack;
        }
    }
    if (!anyUnknown) return kNoShot;
    for (int line = 0; line < kSeaSide; ++line) {
        const LineTally column = TallyColumn(line);
        const int columnSlack = column.unknown - (board_.ColumnCount(line) - column.ships);
        if (columnSlack >= 1 && columnSlack < bestColumnSlack) {
            bestColumn = line;
            bestColumnSlack = columnSlack;
        }
    }

    int cell = kNoShot;
    const bool inColumn = bestRowSlack >= bestColumnSlack;
    const int line = inColumn ? bestColumn : bestRow;
    if (line >= 0) {
        for (int draws = 0; draws < kShotDrawLimit && cell == kNoShot; ++draws) {
            const int drawn = inColumn ? kSide * random.Below(kSeaSide) + (line + 13)
                                       : kSide * (line + 1) + 1 + random.Below(kSeaSide);
            if (know_[At(drawn)] == kUnknown) cell = drawn;
        }
        for (int i = 0; i < kSeaSide && cell == kNoShot; ++i)
            if (know_[At(LineCell(inColumn, line, i))] == kUnknown)
                cell = LineCell(inColumn, line, i);
    }
    // No line has room to spare, which sound knowledge of a real puzzle never gives: the first
    // unknown cell is shot rather than none, so that the game still moves on.
    for (int n = 0; n < ArdixBoard::kCellCount && cell == kNoShot; ++n)
        if (know_[At(n)] == kUnknown) cell = n;

    const std::int16_t type = board_.SolutionOf(cell);
    Set(cell, type == ArdixBoard::kWater ? kWater : ShipOf(type));
    return cell;
}

int ArdixComputer::ComputerProgress() const {
    int known = 0;
    for (const std::int16_t know : know_)
        if (know != kUnknown) ++known;
    return known - ArdixBoard::kFrameCells;
}

bool ArdixComputer::Arrange(const std::vector<std::string>& rows) {
    if (rows.size() != static_cast<std::size_t>(kSeaSide)) return false;
    for (const std::string& row : rows)
        if (row.size() != static_cast<std::size_t>(kSeaSide) ||
            row.find_first_not_of("?.0123") != std::string::npos)
            return false;
    Clear();
    for (int row = 0; row < kSeaSide; ++row)
        for (int column = 0; column < kSeaSide; ++column) {
            const char c = rows[At(row)][At(column)];
            const int cell = ArdixBoard::SeaCell(row, column);
            if (c == '.') Set(cell, kWater);
            if (c >= '0' && c <= '3') Set(cell, ShipOf(c - '0'));
        }
    return true;
}

std::string ArdixComputer::ToText() const {
    std::string text;
    for (int row = 0; row < kSeaSide; ++row) {
        for (int column = 0; column < kSeaSide; ++column) {
            const std::int16_t know = know_[At(ArdixBoard::SeaCell(row, column))];
            text += know == kUnknown ? '?'
                    : know == kWater ? '.'
                                     : static_cast<char>('0' + know - 1);
        }
        text += '\n';
    }
    return text;
}

}  // namespace tesmira
