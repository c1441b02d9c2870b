// Uvo's rules. The fall and the close-up are done as the player sees them: one-row shifts of a
// column stretch and one-column slides of the board's right part, repeated until the gap is filled
// or nothing is left to move, rather than computed in one pass. That is what makes the window's
// animation read as tiles dropping and columns sliding, so the steps themselves are the rules here.
#include "UvoBoard.h"

#include "Grid.h"

namespace tesmira {
namespace {

// Up to four neighbours, always in the order up, down, left, right; a row's end never touches the
// next row's start.
struct Neighbours {
    std::array<std::int16_t, 4> cells{};
    int count = 0;
};

constexpr Grid kBoard(UvoBoard::kColumns, UvoBoard::kRows);
constexpr std::array<GridStep, 4> kDirections = {kUp, kDown, kLeft, kRight};

Neighbours NeighboursOf(int cell) {
    Neighbours n;
    for (const GridStep step : kDirections) {
        const int neighbour = Neighbour(kBoard, cell, step);
        if (neighbour != Grid::kOffBoard)
            n.cells[static_cast<std::size_t>(n.count++)] = static_cast<std::int16_t>(neighbour);
    }
    return n;
}

}  // namespace

UvoBoard::UvoBoard(RandomSource& random) : random_(random) { queue_.reserve(4 * kCellCount); }

bool UvoBoard::Write(int cell, std::int16_t value, Step step) {
    cells_[static_cast<std::size_t>(cell)] = value;
    return !changeObserver_ || changeObserver_({static_cast<std::int16_t>(cell), value, step});
}

bool UvoBoard::Deal(int colours) {
    if (colours < kFewestColours || colours > kMostColours) return false;
    active_ = false;  // a half-dealt board is no game
    moved_ = false;
    for (int cell = 0; cell < kCellCount; ++cell) {
        const auto value = static_cast<std::int16_t>(random_.Below(colours) + 1);
        if (!Write(cell, value, Step::Deal)) return true;
    }
    active_ = true;
    return true;
}

bool UvoBoard::Search(int start, std::vector<std::int16_t>& group) {
    group.clear();
    work_ = cells_;
    queue_.clear();
    queue_.push_back(static_cast<std::int16_t>(start));
    // The queue may hold a cell several times: it is entered once per neighbour that finds it
    // before it is taken. Taking it again later finds it emptied in the work copy.
    for (std::size_t head = 0; head < queue_.size(); ++head) {
        const std::int16_t x = queue_[head];
        const std::int16_t colour = work_[static_cast<std::size_t>(x)];
        if (colour != 0) {
            const Neighbours neighbours = NeighboursOf(x);
            for (int i = 0; i < neighbours.count; ++i) {
                const std::int16_t y = neighbours.cells[static_cast<std::size_t>(i)];
                if (work_[static_cast<std::size_t>(y)] == colour) queue_.push_back(y);
            }
            group.push_back(x);
            work_[static_cast<std::size_t>(x)] = 0;
        }
        if (searchObserver_ && !searchObserver_(x)) return false;
    }
    return true;
}

std::vector<std::int16_t> UvoBoard::GroupOf(int cell) {
    std::vector<std::int16_t> group;
    if (OnBoard(cell)) Search(cell, group);
    return group;
}

bool UvoBoard::Fall(int column) {
    for (int row = kRows - 1; row >= 0; --row) {
        const int j = row * kColumns + column;
        bool moved = true;
        while (cells_[static_cast<std::size_t>(j)] == 0 && moved) {
            moved = false;
            for (int k = j; k >= kColumns; k -= kColumns) {
                const std::int16_t above = cells_[static_cast<std::size_t>(k - kColumns)];
                if (!Write(k, above, Step::FallFill)) return false;
                if (!Write(k - kColumns, 0, Step::FallEmpty)) return false;
                if (above != 0) moved = true;
            }
        }
    }
    return true;
}

bool UvoBoard::CloseUp() {
    const int bottom = (kRows - 1) * kColumns;
    for (int i = bottom; i < bottom + kColumns - 1; ++i) {
        bool moved = true;
        while (cells_[static_cast<std::size_t>(i)] == 0 && moved) {
            moved = false;
            for (int column = Column(i); column < kColumns - 1; ++column) {
                for (int row = kRows - 1; row >= 0; --row) {
                    const int cell = row * kColumns + column;
                    const std::int16_t right = cells_[static_cast<std::size_t>(cell + 1)];
                    if (!Write(cell, right, Step::CloseFill)) return false;
                    if (!Write(cell + 1, 0, Step::CloseEmpty)) return false;
                    if (right != 0) moved = true;
                }
            }
        }
    }
    return true;
}

bool UvoBoard::AnyNeighboursAlike() const {
    for (int cell = 0; cell < kCellCount; ++cell) {
        const std::int16_t colour = cells_[static_cast<std::size_t>(cell)];
        if (colour == 0) continue;
        const Neighbours neighbours = NeighboursOf(cell);
        for (int i = 0; i < neighbours.count; ++i)
            if (cells_[static_cast<std::size_t>(neighbours.cells[static_cast<std::size_t>(i)])] ==
                colour)
                return true;
    }
    return false;
}

UvoBoard::PlayOutcome UvoBoard::Play(int cell) {
    if (!active_ || !OnBoard(cell)) return PlayOutcome::NoMove;
    std::vector<std::int16_t> group;
    const auto interrupted = [this] {
        active_ = false;
        return PlayOutcome::Interrupted;
    };
    if (!Search(cell, group)) return interrupted();
    if (group.size() < 2) return PlayOutcome::NoMove;
    moved_ = true;

    for (const std::int16_t member : group)
        if (!Write(member, 0, Step::Remove)) return interrupted();
    for (int column = 0; column < kColumns; ++column)
        if (!Fall(column)) return interrupted();
    if (!CloseUp()) return interrupted();

    bool empty = true;
    for (const std::int16_t value : cells_) empty = empty && value == 0;
    if (empty) {
        active_ = false;
        return PlayOutcome::Cleared;
    }
    if (!AnyNeighboursAlike()) {
        active_ = false;
        return PlayOutcome::Stuck;
    }
    return PlayOutcome::Moved;
}

bool UvoBoard::Arrange(const std::array<std::int16_t, kCellCount>& cells) {
    for (const std::int16_t value : cells)
        if (value < 0 || value > 9) return false;
    cells_ = cells;
    active_ = true;
    moved_ = false;
    return true;
}

std::string UvoBoard::ToText() const {
    std::string text;
    for (int cell = 0; cell < kCellCount; ++cell) {
        const std::int16_t value = cells_[static_cast<std::size_t>(cell)];
        text += value == 0 ? '.' : static_cast<char>('0' + value);
        if (Column(cell) == kColumns - 1) text += '\n';
    }
    return text;
}

}  // namespace tesmira
