// Uvo's window at work: the tiles built at load, the marking under the pointer, a click played
// through the model with every reported write drawn as it happens, and "Nuevo". Long actions run
// inside RunAction, so that a new game asked for during one starts only once it has unwound.
#include "UvoWindow.h"

#include <algorithm>
#include <thread>
#include <utility>

#include "IndexedLabel.h"
#include "OptionButtons.h"
#include "Twips.h"

namespace tesmira {
namespace {

constexpr int kTileTwips = 255;
constexpr int kFirstTileTwips = 240;
constexpr int kColoursOfLevel[] = {3, 4, 5};

}  // namespace

Uvo::Uvo(Services& services)
    : GameWindow(services, GameId::Uvo), label1_(new IndexedLabel(&Client())) {
    label1_->SetColours(Qt::black, Qt::black);
    label1_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label1_->setLineWidth(1);
    PlaceInTwips(*label1_, 120, 120, 1095, 975);
    connect(label1_, &IndexedLabel::MouseMove, this, [this] { Label1_MouseMove(); });

    image2_[0] = new IndexedLabel(&Client(), 0);
    PlaceInTwips(*image2_[0], kFirstTileTwips, kFirstTileTwips, kTileTwips, kTileTwips);

    option1_ = std::make_unique<OptionButtons>(
        &Client(),
        std::vector<OptionButtons::Option>{{QStringLiteral("Inicial"), {360, 3480, 975, 255}},
                                           {QStringLiteral("Medio"), {1680, 3480, 975, 255}},
                                           {QStringLiteral("Avanzado"), {3000, 3480, 1215, 255}}},
        0);

    Form_Load();
}

Uvo::~Uvo() = default;

void Uvo::Form_Load() {
    option1_->Select(StoredLevel());
    ResizeInTwips(*image2_[0], kTileTwips, kTileTwips);
    for (int i = 1; i < UvoBoard::kCellCount; ++i) {
        image2_[Slot(i)] = new IndexedLabel(&Client(), i);
        ResizeInTwips(*image2_[Slot(i)], kTileTwips, kTileTwips);
        image2_[Slot(i)]->raise();
        image2_[Slot(i)]->show();
    }
    for (int i = 0; i < UvoBoard::kCellCount; ++i) {
        IndexedLabel* tile = image2_[Slot(i)];
        MoveInTwips(*tile, kFirstTileTwips + kTileTwips * (i % UvoBoard::kColumns),
                    kFirstTileTwips + kTileTwips * (i / UvoBoard::kColumns));
        connect(tile, &IndexedLabel::MouseMove, this,
                [this](int index) { Image2_MouseMove(index); });
        connect(tile, &IndexedLabel::Click, this, &Uvo::Image2_Click);
    }
    // The board reaches as far beyond the last tile as the first tile stands inside it.
    const QRect last = GeometryInTwips(*image2_[UvoBoard::kCellCount - 1]);
    ResizeInTwips(*label1_, last.x() + last.width(), last.y() + last.height());

    random_ = services().makeRandom();
    board_ = std::make_unique<UvoBoard>(*random_);
    board_->SetChangeObserver(
        [this](const UvoBoard::CellChange& change) { return ShowChange(change); });
    board_->SetSearchObserver([this](std::int16_t) { return Pause(); });
    busy_ = false;
    RunAction([this] { NewGame(); });
}

void Uvo::RunAction(const std::function<void()>& action) {
    actionUnderWay_ = true;
    action();
    while (newGameRequested_ && !IsClosed()) {
        newGameRequested_ = false;
        NewGame();
    }
    actionUnderWay_ = false;
}

void Uvo::NewGame() {
    const int level = option1_->Selected();
    SaveLevel(level);
    busy_ = true;
    board_->Deal(kColoursOfLevel[level]);
    if (Interrupted()) return;
    busy_ = false;
    RefreshTiles();
}

void Uvo::RefreshTiles() {
    for (int cell = 0; cell < UvoBoard::kCellCount; ++cell) {
        const std::int16_t value = board_->ValueAt(cell);
        if (value != 0) image2_[Slot(cell)]->SetPicture(services().pictures.Face(value - 1));
    }
    hoverGroup_.clear();
}

void Uvo::ShowCell(int cell, std::int16_t value) {
    IndexedLabel& tile = *image2_[Slot(cell)];
    if (value == 0) {
        tile.hide();
        return;
    }
    tile.SetPicture(services().pictures.Face(value - 1));
    tile.show();
}

bool Uvo::Pause() { return Yield() && !newGameRequested_; }

bool Uvo::PacedPause(std::chrono::microseconds pace) {
    if (!Pause()) return false;
    // A window still loading, or hidden, shows nothing worth waiting for.
    if (pace.count() <= 0 || !isVisible()) return true;
    // Yields again until the step has been on screen long enough, so events stay live meanwhile.
    const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(pace).count();
    while (paceClock_.isValid() && paceClock_.nsecsElapsed() < nanoseconds) {
        std::this_thread::sleep_for(std::chrono::microseconds(100));
        if (!Pause()) return false;
    }
    paceClock_.start();
    return true;
}

std::chrono::microseconds Uvo::RowPace() const {
    // A fall has at most one row step that moves tiles for each removed tile.
    return std::min(pace_.fallenRow, pace_.fallBudget / std::max(1, removedTiles_));
}

bool Uvo::ShowChange(const UvoBoard::CellChange& change) {
    ShowCell(change.cell, change.value);
    switch (change.step) {
        case UvoBoard::Step::Deal:
            return PacedPause(pace_.dealtTile);
        case UvoBoard::Step::Remove:
            ++removedTiles_;
            return Pause();
        case UvoBoard::Step::FallFill:
            shiftMoved_ = shiftMoved_ || change.value != 0;
            return true;
        case UvoBoard::Step::FallEmpty:
            // A shift ends by emptying the top cell of its column. One that moved tiles is a row
            // of the fall and stays a moment; the many that copy empty cells over empty cells
            // change nothing on screen.
            if (change.cell >= UvoBoard::kColumns) return Pause();
            if (!std::exchange(shiftMoved_, false)) return Pause();
            return PacedPause(RowPace());
        case UvoBoard::Step::CloseFill:
        case UvoBoard::Step::CloseEmpty:
            return true;  // the columns close up in one go
    }
    return true;
}

void Uvo::Image2_MouseMove(int index) {
    if (!board_->IsActive() || busy_) return;
    busy_ = true;
    if (std::find(hoverGroup_.begin(), hoverGroup_.end(), index) != hoverGroup_.end()) {
        busy_ = false;
        return;
    }
    RunAction([this, index] {
        RefreshTiles();
        hoverGroup_ = board_->GroupOf(index);
        if (Interrupted()) return;
        if (hoverGroup_.size() >= 2)
            for (const std::int16_t cell : hoverGroup_)
                image2_[Slot(cell)]->SetPicture(services().pictures.Ekis());
        busy_ = false;
    });
}

void Uvo::Image2_Click(int index) {
    if (!board_->IsActive() || busy_) return;
    busy_ = true;
    RunAction([this, index] {
        removedTiles_ = 0;
        shiftMoved_ = false;
        const UvoBoard::PlayOutcome outcome = board_->Play(index);
        if (outcome == UvoBoard::PlayOutcome::Interrupted || Interrupted()) return;
        if (outcome == UvoBoard::PlayOutcome::NoMove) {
            busy_ = false;
            return;
        }
        RefreshTiles();
        switch (outcome) {
            case UvoBoard::PlayOutcome::Cleared:
                Tell(QStringLiteral("Muy bien!"), MessageIcon::Information);
                break;  // Busy stays set: the board is dead until the next game
            case UvoBoard::PlayOutcome::Stuck:
                Tell(QStringLiteral("Se acabó!!"), MessageIcon::Exclamation);
                break;
            default:
                busy_ = false;
                break;
        }
    });
}

void Uvo::Label1_MouseMove() {
    if (!busy_) RefreshTiles();
}

void Uvo::Form_MouseMove() {
    if (!busy_) RefreshTiles();
}

bool Uvo::AnyTileHidden() const {
    return std::any_of(image2_.begin(), image2_.end(),
                       [](const IndexedLabel* tile) { return tile->isHidden(); });
}

void Uvo::MnuNew_Click() {
    if (board_->IsActive() && AnyTileHidden() && !Confirm(kNewGameQuestion)) return;
    if (actionUnderWay_) {
        newGameRequested_ = true;  // the action stops at its next step and RunAction deals
        return;
    }
    RunAction([this] { NewGame(); });
}

}  // namespace tesmira
