// Uvo's window at work: the tiles built at load, the marking under the pointer, a click played
// through the model with every reported write drawn as it happens, and "Nuevo". Long actions run
// as the frame's guarded actions, so that a new game asked for during one starts only once it has
// unwound.
#include "UvoWindow.h"

#include <algorithm>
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

Uvo::Uvo(Services& services) : GameWindow(services, kGame), label1_(new IndexedLabel(&Client())) {
    label1_->SetColours(Qt::black, Qt::black);
    label1_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label1_->setLineWidth(1);
    PlaceInTwips(*label1_, 120, 120, 1095, 975);
    label1_->SetKeyboardSkipped();  // the cursor goes from tile to tile, never onto the border
    label1_->setAccessibleName(QStringLiteral("Tablero"));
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
        tile->setAccessibleName(CellName(i / UvoBoard::kColumns, i % UvoBoard::kColumns));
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
    board_->SetSearchObserver([this](std::int16_t) { return Yield(); });
    StartNewGame();
}

void Uvo::NewGame() {
    const int level = option1_->Selected();
    SaveLevel(level);
    board_->Deal(kColoursOfLevel[level]);
    if (Interrupted()) return;
    RefreshTiles();
}

void Uvo::RefreshTiles() {
    for (int cell = 0; cell < UvoBoard::kCellCount; ++cell) {
        const std::int16_t value = board_->ValueAt(cell);
        IndexedLabel& tile = *image2_[Slot(cell)];
        if (value != 0) tile.SetPicture(services().pictures.Face(value - 1));
        tile.SetSpokenState({});
    }
    hoverGroup_.clear();
}

void Uvo::ShowCell(int cell, std::int16_t value) {
    IndexedLabel& tile = *image2_[Slot(cell)];
    if (value == 0) {
        // An empty place says so, whatever it showed before (a hover's cross).
        tile.SetPicture(services().pictures.Blank());
        tile.SetSpokenState({});
        tile.hide();
        return;
    }
    tile.SetPicture(services().pictures.Face(value - 1));
    tile.show();
}

std::chrono::milliseconds Uvo::RowPace() const {
    // A fall has at most one row step that moves tiles for each removed tile.
    return std::min(kFallenRowPace, kFallBudget / std::max(1, removedTiles_));
}

bool Uvo::ShowChange(const UvoBoard::CellChange& change) {
    ShowCell(change.cell, change.value);
    switch (change.step) {
        case UvoBoard::Step::Deal:
            return Pause(kDealtTilePace);
        case UvoBoard::Step::Remove:
            ++removedTiles_;
            return Yield();
        case UvoBoard::Step::FallFill:
            shiftMoved_ = shiftMoved_ || change.value != 0;
            return true;
        case UvoBoard::Step::FallEmpty:
            // A shift ends by emptying the top cell of its column. One that moved tiles is a row
            // of the fall and stays a moment; the many that copy empty cells over empty cells
            // change nothing on screen.
            if (change.cell >= UvoBoard::kColumns) return Yield();
            if (!std::exchange(shiftMoved_, false)) return Yield();
            return Pause(RowPace());
        case UvoBoard::Step::CloseFill:
        case UvoBoard::Step::CloseEmpty:
            return true;  // the columns close up in one go
    }
    return true;
}

void Uvo::Image2_MouseMove(int index) {
    if (Busy()) return;
    if (std::find(hoverGroup_.begin(), hoverGroup_.end(), index) != hoverGroup_.end()) return;
    RunAction([this, index] {
        RefreshTiles();
        hoverGroup_ = board_->GroupOf(index);
        if (Interrupted()) return;
        if (hoverGroup_.size() < 2) return;
        // The cross hides the group's colour, which a screen reader still tells, with its size.
        const QString group =
            QStringLiteral("%1, grupo de %2")
                .arg(SpokenName(services().pictures.Face(board_->ValueAt(index) - 1)))
                .arg(hoverGroup_.size());
        for (const std::int16_t cell : hoverGroup_) {
            image2_[Slot(cell)]->SetPicture(services().pictures.Ekis());
            image2_[Slot(cell)]->SetSpokenState(group);
        }
    });
}

void Uvo::Image2_Click(int index) {
    if (Busy()) return;
    RunAction([this, index] {
        removedTiles_ = 0;
        shiftMoved_ = false;
        const UvoBoard::PlayOutcome outcome = board_->Play(index);
        if (outcome == UvoBoard::PlayOutcome::Interrupted || Interrupted()) return;
        if (outcome == UvoBoard::PlayOutcome::NoMove) return;
        Say(QStringLiteral("Grupo de %1 quitado").arg(removedTiles_));
        RefreshTiles();
        // After either message the game is over, and Busy keeps the board dead until the next.
        if (outcome == UvoBoard::PlayOutcome::Cleared) {
            Tell(QStringLiteral("Muy bien!"), MessageIcon::Information);
        } else if (outcome == UvoBoard::PlayOutcome::Stuck) {
            Tell(QStringLiteral("Se acabó!!"), MessageIcon::Exclamation);
        }
    });
}

void Uvo::Label1_MouseMove() {
    if (!Busy()) RefreshTiles();
}

void Uvo::Form_MouseMove() {
    if (!Busy()) RefreshTiles();
}

void Uvo::MnuNew_Click() {
    if (board_->IsActive() && board_->HasMoved() && !Confirm(kNewGameQuestion)) return;
    StartNewGame();
}

}  // namespace tesmira
