// Ardix's board: the generator, the line counts and the player's shots, claims and crosses.
#include "ArdixBoard.h"

namespace tesmira {
namespace {

// The fleet in placing order, largest first: a long ship is hardest to fit, so it goes in while
// the sea is still empty.
constexpr std::array<int, 10> kFleet = {0, 1, 1, 2, 2, 2, 3, 3, 3, 3};

constexpr std::size_t At(int cell) { return static_cast<std::size_t>(cell); }

}  // namespace

// Worked out by the compiler: constinit refuses any initialisation left to run at start-up.
constinit const ArdixBoard::Blocked ArdixBoard::kEmptySeaBlocked = [] {
    Blocked blocked{};
    for (int cell = 0; cell < kBlockedCount; ++cell) blocked[At(cell)] = !IsSeaCell(cell);
    return blocked;
}();

ArdixBoard::ArdixBoard(RandomSource& random) : random_(random) {
    solution_.fill(kWater);
    ClearViews();
}

void ArdixBoard::ClearViews() { views_.fill(View::Covered); }

bool ArdixBoard::PlaceFleet() {
    solution_.fill(kWater);
    blocked_ = kEmptySeaBlocked;
    for (const int type : kFleet) {
        const int length = LengthOf(type);
        for (int attempts = 1;; ++attempts) {
            if (attempts > kAttemptLimit) return false;
            // Two draws an attempt, start cell first, even when the start already rules it out.
            const int start = random_.Below(kCellCount);
            const bool horizontal = random_.Below(2) + 1 == 1;
            const int step = horizontal ? 1 : kSide;
            // A start too close to the right or bottom edge puts a cell on the frame, so this one
            // test also keeps the ship inside the sea.
            bool taken = false;
            for (int i = 0; i < length; ++i) taken |= blocked_[At(start + i * step)];
            if (taken) continue;

            for (int i = 0; i < length; ++i)
                solution_[At(start + i * step)] = static_cast<std::int16_t>(type);
            const int end = start + (length - 1) * step;
            for (int row = start / kSide - 1; row <= end / kSide + 1; ++row)
                for (int column = start % kSide - 1; column <= end % kSide + 1; ++column)
                    blocked_[At(row * kSide + column)] = true;
            break;
        }
    }
    return true;
}

void ArdixBoard::ComputeCounts() {
    rowCounts_.fill(0);
    columnCounts_.fill(0);
    for (int row = 0; row < kSeaSide; ++row)
        for (int column = 0; column < kSeaSide; ++column) {
            const int ship = solution_[At(SeaCell(row, column))] != kWater ? 1 : 0;
            rowCounts_[At(row)] += ship;
            columnCounts_[At(column)] += ship;
        }
}

ArdixBoard::Hints ArdixBoard::NewPuzzle() {
    active_ = false;
    restarts_ = 0;
    for (;;) {
        if (PlaceFleet()) {
            ComputeCounts();
            bool anyEmptyLine = false;
            for (int line = 0; line < kSeaSide; ++line)
                anyEmptyLine =
                    anyEmptyLine || rowCounts_[At(line)] == 0 || columnCounts_[At(line)] == 0;
            if (anyEmptyLine) break;
        }
        ++restarts_;
    }

    // The views are cleared once the sea is kept, not at every restart. A drawn cell of the
    // hint's type is always still covered, since the hints shown so far are of other types.
    ClearViews();
    Hints hints{};
    for (int type = 0; type < kTypeCount; ++type) {
        int cell = random_.Below(kCellCount);
        while (solution_[At(cell)] != type) cell = random_.Below(kCellCount);
        views_[At(cell)] = View::ShipShown;
        hints[At(type)] = static_cast<std::int16_t>(cell);
    }
    active_ = true;
    return hints;
}

std::int16_t ArdixBoard::SolutionOf(int cell) const {
    return IsCell(cell) ? solution_[At(cell)] : kWater;
}

ArdixBoard::View ArdixBoard::ViewOf(int cell) const {
    return IsCell(cell) ? views_[At(cell)] : View::Covered;
}

int ArdixBoard::RowCount(int seaRow) const {
    return seaRow >= 0 && seaRow < kSeaSide ? rowCounts_[At(seaRow)] : 0;
}

int ArdixBoard::ColumnCount(int seaColumn) const {
    return seaColumn >= 0 && seaColumn < kSeaSide ? columnCounts_[At(seaColumn)] : 0;
}

ArdixBoard::ShotResult ArdixBoard::Shoot(int cell) {
    if (!active_ || !IsSeaCell(cell) || views_[At(cell)] != View::Covered)
        return {ShotOutcome::Ignored, kWater};
    const std::int16_t type = solution_[At(cell)];
    if (type == kWater) {
        views_[At(cell)] = View::Crossed;
        return {ShotOutcome::Miss, kWater};
    }
    views_[At(cell)] = View::ShipShown;
    if (IsWon()) active_ = false;
    return {ShotOutcome::Hit, type};
}

ArdixBoard::ClaimResult ArdixBoard::Claim(int cell) {
    if (!active_ || !IsSeaCell(cell)) return {ClaimOutcome::Ignored, kWater};
    const std::int16_t type = solution_[At(cell)];
    if (type != kWater) {
        views_[At(cell)] = View::ShipShown;
        if (IsWon()) active_ = false;
        return {ClaimOutcome::ShipFound, type};
    }
    // Lost: the water that is left shows, so only the ships still to find stay covered or crossed.
    // The frame is water too and turns with the rest; the window never shows it.
    for (int n = 0; n < kCellCount; ++n)
        if (solution_[At(n)] == kWater &&
            (views_[At(n)] == View::Covered || views_[At(n)] == View::Crossed))
            views_[At(n)] = View::WaterShown;
    active_ = false;
    return {ClaimOutcome::Missed, kWater};
}

void ArdixBoard::ToggleMark(int cell) {
    if (!active_ || !IsSeaCell(cell)) return;
    View& view = views_[At(cell)];
    if (view == View::Covered)
        view = View::Crossed;
    else if (view == View::Crossed)
        view = View::Covered;
}

int ArdixBoard::ShipCellsShown() const {
    int shown = 0;
    for (int cell = 0; cell < kCellCount; ++cell)
        if (views_[At(cell)] == View::ShipShown && solution_[At(cell)] != kWater) ++shown;
    return shown;
}

int ArdixBoard::PlayerProgress() const {
    int progress = 0;
    for (int cell = 0; cell < kCellCount; ++cell)
        if (views_[At(cell)] == View::ShipShown || views_[At(cell)] == View::Crossed) ++progress;
    return progress;
}

bool ArdixBoard::LoadSolution(const std::vector<std::string>& rows) {
    if (rows.size() != static_cast<std::size_t>(kSeaSide)) return false;
    for (const std::string& row : rows)
        if (row.size() != static_cast<std::size_t>(kSeaSide) ||
            row.find_first_not_of(".0123") != std::string::npos)
            return false;
    solution_.fill(kWater);
    for (int row = 0; row < kSeaSide; ++row)
        for (int column = 0; column < kSeaSide; ++column) {
            const char c = rows[At(row)][At(column)];
            if (c != '.') solution_[At(SeaCell(row, column))] = static_cast<std::int16_t>(c - '0');
        }
    ClearViews();
    ComputeCounts();
    restarts_ = 0;
    active_ = true;
    return true;
}

std::string ArdixBoard::ToText() const {
    std::string text;
    for (int row = 0; row < kSeaSide; ++row) {
        for (int column = 0; column < kSeaSide; ++column) {
            const int cell = SeaCell(row, column);
            const std::int16_t type = solution_[At(cell)];
            switch (views_[At(cell)]) {
                case View::Covered:
                    text += type == kWater ? '.' : static_cast<char>('0' + type);
                    break;
                case View::Crossed:
                    text += type == kWater ? 'x' : 'X';
                    break;
                case View::ShipShown:
                    text += '#';
                    break;
                case View::WaterShown:
                    text += 'o';
                    break;
            }
        }
        text += ' ' + std::to_string(rowCounts_[At(row)]) + '\n';
    }
    for (int column = 0; column < kSeaSide; ++column)
        text += static_cast<char>('0' + columnCounts_[At(column)]);
    text += '\n';
    return text;
}

}  // namespace tesmira
