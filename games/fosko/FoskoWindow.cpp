/*
 * Turns pointer, button and menu events into calls on the puzzle model and the cursor state, then
 * redraws frames, counters and spoken text from what those two hold. A short timer set going at
 * construction starts the first game; laying the board calls back into the window before each
 * attempt, so it can be cleared and the generation abandoned. During play, hovering moves the
 * cursor, a right press turns it, and another press marks a domino or takes one back. The model
 * decides what is allowed, so the widgets are changed only after it has answered. Game state is
 * checked again after the reset and solution questions.
 */
#include "FoskoWindow.h"

#include <algorithm>

#include "IndexedLabel.h"
#include "Shape.h"
#include "Twips.h"

namespace tesmira {
namespace {

using Orientation = FoskoPuzzle::Orientation;
using PlaceOutcome = FoskoPuzzle::PlaceOutcome;

const QString kDominoTitle = QStringLiteral("Dominó");
const QString kTileAlreadyMarked = QStringLiteral("Esa ficha ya está marcada.");
const QString kSolved = QStringLiteral("Lo lograste!");

// The cursor where a domino may be marked and where it may not; marked dominoes.
const QColor kValidColour(0, 255, 0);
const QColor kInvalidColour(255, 0, 0);
const QColor kPlacedColour(192, 192, 192);
const QColor kCounterColour(192, 192, 192);
const QColor kThinkingColour(255, 255, 0);

// The board: cell i at 240 + 285 x column, 240 + 285 x row, leaving 30 twips of panel between
// neighbours.
constexpr int kBoardLeft = 240;
constexpr int kBoardTop = 240;
constexpr int kCellPitch = 285;
constexpr int kCellSize = 255;
// Derived from pitch and size so that a frame ends flush with its second cell: 285 + 255 = 540,
// the 30 twips of gap included.
constexpr int kDominoLength = kCellPitch + kCellSize;  // two cells and the gap: 540
constexpr int kSolutionInset = 15;

// The faces and counters below the board, 435 twips apart.
constexpr int kFacesLeft = 210;
constexpr int kFacesPitch = 435;
constexpr int kFacesTop = 3240;
constexpr int kCountersTop = 3480;

constexpr int kFrameWidthPixels = 2;

// What a screen reader hears beside a cell's face: the frame drawn on it, as the player sees it.
const QString kCursorState = QStringLiteral("marco %1 %2");
const QString kMarkedState = QStringLiteral("ficha marcada con la de %1");

// The column is the remainder by 10 and the row the quotient. Cell 47 is column 7, row 4, so its
// left edge is 240 + 7 x 285 = 2235 and its top 240 + 4 x 285 = 1380.
int CellLeft(int cell) { return kBoardLeft + kCellPitch * (cell % FoskoPuzzle::kWidth); }
int CellTop(int cell) { return kBoardTop + kCellPitch * (cell / FoskoPuzzle::kWidth); }

// The box of a domino starting at a cell and running right or down from it: 540 by 255 twips when
// horizontal, 255 by 540 when vertical.
QRect Box(int cell, Orientation orientation) {
    return orientation == Orientation::Horizontal
               ? QRect(CellLeft(cell), CellTop(cell), kDominoLength, kCellSize)
               : QRect(CellLeft(cell), CellTop(cell), kCellSize, kDominoLength);
}

// A frame over a domino covers both cells and the gap, from the lower-numbered cell on; a
// solution oval is 15 twips narrower and lower than that box.
QRect DominoFrameTwips(FoskoPuzzle::Domino domino) {
    // A pair may come in either order, since a solution pair begins with the cell of the smaller
    // value, not the lower cell. For 34 and 24 the box must start at 24; the difference of 10 is
    // one row, so it is vertical.
    const int low = std::min(domino.first, domino.second);
    const int high = std::max(domino.first, domino.second);
    return Box(low, high - low == 1 ? Orientation::Horizontal : Orientation::Vertical);
}

QRect SolutionFrameTwips(FoskoPuzzle::Domino domino) {
    // Only the right and bottom edges move in, so the oval keeps the box's top left corner: a
    // horizontal one measures 525 by 240.
    return DominoFrameTwips(domino).adjusted(0, 0, -kSolutionInset, -kSolutionInset);
}

}  // namespace

// The model keeps a reference to the generator that random_ owns. Members are initialised in
// declaration order and destroyed in reverse, so random_ has to be declared before model_.
Fosko::Fosko(Services& services)
    : GameWindow(services, kGame), random_(services.makeRandom()), model_(*random_) {
    // The design's controls.
    shape2_ = new Shape(&Client(), Shape::Kind::Rectangle);
    PlaceInTwips(*shape2_, 120, 120, 3015, 3615);
    shape2_->SetBorderColor(Qt::black);
    shape2_->SetFill(Qt::black);

    image1_[0] = new IndexedLabel(&Client(), 0);
    image2_[0] = new IndexedLabel(&Client(), 0);
    label1_[0] = new IndexedLabel(&Client(), 0);
    label1_[0]->setText(QStringLiteral("8"));

    label4_ = new IndexedLabel(&Client());
    PlaceInTwips(*label4_, 1080, 1440, 1095, 255);
    label4_->setText(QStringLiteral("Pensando..."));
    label4_->SetTransparent(kThinkingColour);
    label4_->setAlignment(Qt::AlignCenter);
    label4_->hide();
    label4_->SetKeyboardSkipped();

    // The position of a button is the difficulty passed to NewPuzzle, 0 to 2, so the captions must
    // keep this order.
    option1_ = std::make_unique<OptionButtons>(
        &Client(),
        // "Medio" is 45 twips wider than its neighbours, so that its caption fits: at 735 the last
        // pixel of its "o" was cut off, and at 780 it keeps a pixel to spare at either scale.
        std::vector<OptionButtons::Option>{{QStringLiteral("Fácil"), {210, 3840, 735, 255}},
                                           {QStringLiteral("Medio"), {1170, 3840, 780, 255}},
                                           {QStringLiteral("Difícil"), {2250, 3840, 735, 255}}},
        1);

    for (int slot = 0; slot <= FoskoPuzzle::kSlotCount; ++slot) {
        auto* frame = new Shape(&Client(), Shape::Kind::Rectangle);
        frame->SetBorderWidth(kFrameWidthPixels);
        frame->SetBorderColor(kInvalidColour);
        frame->hide();
        shape1_[Slot(slot)] = frame;
    }
    for (int tile = 0; tile <= FoskoPuzzle::kTileCount; ++tile) {
        auto* oval = new Shape(&Client(), Shape::Kind::Oval);
        oval->SetBorderColor(Qt::white);
        oval->hide();
        shape3_[Slot(tile)] = oval;
    }

    // The timeout can arrive only once the event loop runs, so the first game starts after
    // construction has finished and not inside it.
    timer1_.setInterval(1);
    connect(&timer1_, &QTimer::timeout, this, &Fosko::Timer1_Timer);

    Form_Load();
}

Fosko::~Fosko() = default;

// Completes the control arrays, whose element 0 the constructor made, and places and connects
// them. The level is selected first, because the timer started at the end leads to a game that
// reads it.
void Fosko::Form_Load() {
    option1_->Select(StoredLevel());

    image2_[0]->SetPicture(services().pictures.Face(0));
    for (int value = 0; value < FoskoPuzzle::kValueCount; ++value) {
        if (value > 0) image2_[Slot(value)] = new IndexedLabel(&Client(), value);
        if (value > 0) label1_[Slot(value)] = new IndexedLabel(&Client(), value);
        IndexedLabel& face = Image2(value);
        PlaceInTwips(face, kFacesLeft + kFacesPitch * value, kFacesTop, kCellSize, kCellSize);
        face.SetPicture(services().pictures.Face(value));
        face.setAccessibleName(QStringLiteral("Número %1").arg(value));
        // The counter beneath says the same colour, and the keyboard stops there instead.
        face.SetKeyboardSkipped();
        face.show();
        face.raise();
        IndexedLabel& counter = Label1(value);
        PlaceInTwips(counter, kFacesLeft + kFacesPitch * value, kCountersTop, kCellSize, kCellSize);
        counter.SetTransparent(kCounterColour);
        counter.setAlignment(Qt::AlignCenter);
        counter.clear();
        counter.setAccessibleName(QStringLiteral("Casillas libres con %1")
                                      .arg(SpokenName(services().pictures.Face(value))));
        counter.show();
        counter.raise();
    }

    for (int cell = 0; cell < FoskoPuzzle::kCellCount; ++cell) {
        if (cell > 0) {
            image1_[Slot(cell)] = new IndexedLabel(&Client(), cell);
            image1_[Slot(cell)]->hide();
        }
        IndexedLabel& image = Image1(cell);
        PlaceInTwips(image, CellLeft(cell), CellTop(cell), kCellSize, kCellSize);
        image.setAccessibleName(CellName(cell / FoskoPuzzle::kWidth, cell % FoskoPuzzle::kWidth));
        image.SetPicture(services().pictures.Face(0));
        image.raise();
        connect(&image, &IndexedLabel::MouseMove, this,
                [this](int index) { Image1_MouseMove(index); });
        connect(&image, &IndexedLabel::MouseDown, this,
                [this](int index, Qt::MouseButton button) { Image1_MouseDown(index, button); });
    }
    // Over the board, so that it reads while the cells are hidden.
    label4_->raise();

    // The generator was seeded from the clock when the window was built, the only seeding while
    // the window lives.
    timer1_.start();
}

void Fosko::Timer1_Timer() {
    // A QTimer repeats by default; stopping it here makes it fire once, or a new game would start
    // at each interval.
    timer1_.stop();
    StartNewGame();
}

// Saves the level, lets the model lay a board, then shows cells, given tile, cursor and counters.
// The counters stay hidden until their numbers are right.
void Fosko::NewGame() {
    // A game started before the first timeout cancels it, so that a second one does not replace
    // it.
    timer1_.stop();
    for (IndexedLabel* counter : label1_) counter->hide();
    if (!Yield()) return;

    // One difficulty for the whole game, whatever the option buttons say meanwhile.
    const int difficulty = option1_->Selected();
    SaveLevel(difficulty);
    label4_->show();
    // False means the hook gave up, as when the window was closed, or the difficulty was unknown.
    // No layout stands then, so nothing below may read the model.
    if (!model_.NewPuzzle(difficulty, [this] { return BeforeAttempt(); })) return;

    for (int cell = 0; cell < FoskoPuzzle::kCellCount; ++cell) {
        IndexedLabel& image = Image1(cell);
        if (model_.Playable(cell)) {
            image.SetPicture(services().pictures.Face(model_.Value(cell)));
            image.show();
        } else {
            image.SetPicture(services().pictures.Blank());
            image.hide();
        }
    }
    Shape& given = Shape1(FoskoPuzzle::kGivenSlot);
    given.SetBorderColor(kPlacedColour);
    PlaceInTwips(given, DominoFrameTwips(*model_.SlotDomino(FoskoPuzzle::kGivenSlot)));
    // The cells were raised when they were built, so a frame has to be raised in turn to be seen
    // over them.
    given.raise();
    given.show();
    cursor_.Restart();
    ShowCursor();

    ShowStartCounters();
    label4_->hide();
    for (IndexedLabel* counter : label1_) counter->show();
    Yield();
}

// Runs before each generation attempt and wipes what the previous game left. One loop serves
// frames and ovals because there are as many slots as tiles, 28. The result of Yield goes back to
// the generator, where false ends the generation.
bool Fosko::BeforeAttempt() {
    for (int slot = 0; slot < FoskoPuzzle::kSlotCount; ++slot) {
        Shape1(slot).hide();
        Shape1(slot).SetBorderColor(kValidColour);
        Shape3(slot).hide();
    }
    for (IndexedLabel* image : image1_) image->hide();
    for (IndexedLabel* counter : label1_) counter->clear();
    return Yield();
}

void Fosko::Image1_MouseMove(int index) {
    // Hover returns false while the pointer stays on the same cell, which spares redrawing the
    // frame and rewriting 100 spoken states at every small move.
    if (!Playing() || !cursor_.Hover(model_, index)) return;
    ShowCursor();
}

void Fosko::Form_MouseMove() {
    if (!Playing()) return;
    cursor_.Leave();
    ShowCursor();
}

void Fosko::Image1_MouseDown(int index, Qt::MouseButton button) {
    if (!Playing()) return;
    // An open menu swallows the moves that brought the pointer here, and a press may come with no
    // move before it at all: catch up with the hover first, so that the cursor is never turned or
    // marked from another cell than the one pressed.
    if (index != cursor_.LastHoverCell()) Image1_MouseMove(index);
    if (button == Qt::RightButton) {
        cursor_.Turn(model_, index);
        ShowCursor();
        return;
    }
    // A hidden cursor means no domino can start here, so the press is tried as a take-back. A red
    // cursor falls through both branches and the press does nothing.
    if (!cursor_.Shown()) {
        TakeBackDomino(index);
    } else if (cursor_.Valid()) {
        MarkDomino(index);
    }
}

// Brings the cursor's frame in line with cursor_ and the puzzle's orientation. The size is set
// each time, since a turn or a change of slot may leave the frame with the wrong shape.
void Fosko::ShowCursor() {
    Shape& frame = CursorFrame();
    SetCursorSize(frame);
    frame.SetBorderColor(cursor_.Valid() ? kValidColour : kInvalidColour);
    if (cursor_.Shown()) {
        MoveInTwips(frame, CellLeft(cursor_.Cell()), CellTop(cursor_.Cell()));
        frame.raise();
        frame.show();
    } else {
        frame.hide();
    }
    SpeakFrames();
}

// A marked domino takes precedence over the cursor. With cells 24 and 34 marked, cell 24 has a
// step of 10 and says "abajo", while cell 34 has -10 and says "arriba". The cursor is spoken only
// on the cell where it starts, not on its partner.
QString Fosko::FrameOn(int cell) const {
    if (const std::optional<int> slot = model_.CoveringSlot(cell)) {
        const FoskoPuzzle::Domino domino = *model_.SlotDomino(*slot);
        const int partner = domino.first == cell ? domino.second : domino.first;
        const int step = partner - cell;
        return kMarkedState.arg(step == 1    ? QStringLiteral("la derecha")
                                : step == -1 ? QStringLiteral("la izquierda")
                                : step > 0   ? QStringLiteral("abajo")
                                             : QStringLiteral("arriba"));
    }
    if (cursor_.Shown() && cursor_.Cell() == cell)
        return kCursorState.arg(cursor_.Valid() ? QStringLiteral("verde") : QStringLiteral("rojo"),
                                model_.CurrentOrientation() == Orientation::Horizontal
                                    ? QStringLiteral("horizontal")
                                    : QStringLiteral("vertical"));
    return {};
}

void Fosko::SpeakFrames() {
    // All cells are rewritten, because the cell the cursor has left and the partner of a changed
    // domino need new text too.
    for (int cell = 0; cell < FoskoPuzzle::kCellCount; ++cell)
        Image1(cell).SetSpokenState(FrameOn(cell));
}

void Fosko::MarkDomino(int cell) {
    // Read before PlaceDomino, which moves CursorSlot on to the lowest empty slot; afterwards the
    // slot just filled could no longer be told from it.
    const int slot = model_.CursorSlot();
    const PlaceOutcome outcome = model_.PlaceDomino(cell, model_.CurrentOrientation());
    if (outcome == PlaceOutcome::Ignored) return;
    // The tile is already marked elsewhere and the model has changed nothing, so the cursor stays
    // as it was.
    if (outcome == PlaceOutcome::TileAlreadyMarked) {
        Tell(kTileAlreadyMarked, MessageIcon::Exclamation);
        return;
    }

    const FoskoPuzzle::Domino domino = *model_.SlotDomino(slot);
    ShowCounter(model_.Value(domino.first));
    ShowCounter(model_.Value(domino.second));
    // The cursor becomes the marked domino where it stands.
    Shape& placed = Shape1(slot);
    placed.SetBorderColor(kPlacedColour);
    PlaceInTwips(placed, DominoFrameTwips(domino));
    // Besides resetting the cursor, this forgets the last hover cell, so a further press on the
    // same cell evaluates it again even without a move.
    cursor_.Marked();

    if (outcome == PlaceOutcome::Solved) {
        // No empty slot is left for a cursor, so ShowCursor is skipped and the spoken states are
        // refreshed directly, before the message opens.
        SpeakFrames();
        Tell(kSolved, MessageIcon::Information, kDominoTitle);
        return;
    }
    ShowCursor();
}

void Fosko::TakeBackDomino(int cell) {
    const std::optional<int> covering = model_.CoveringSlot(cell);
    if (!covering) return;
    // Copied before the removal, which empties the slot; the two cells are still needed to update
    // their counters.
    const std::optional<FoskoPuzzle::Domino> domino = model_.SlotDomino(*covering);
    const std::optional<int> slot = model_.RemoveDomino(cell);
    // The given double six covers its cells as well, but RemoveDomino refuses it, so it stays on
    // the board.
    if (!slot) return;
    Shape1(*slot).hide();
    ShowCounter(model_.Value(domino->first));
    ShowCounter(model_.Value(domino->second));
    cursor_.TakenBack();
    SpeakFrames();
}

void Fosko::MnuNew_Click() {
    // A solved puzzle, or one whose solution was shown, is no longer Active and is replaced
    // without asking.
    if (model_.Active() && !Confirm(kNewGameQuestion, kDominoTitle)) return;
    StartNewGame();
}

void Fosko::MnuReset_Click() {
    if (!Playing()) return;
    if (model_.NeedsResetConfirmation() && !Confirm(kResetQuestion)) return;
    // The game may have ended while the question was open, so its state is checked again before
    // anything is taken back.
    if (!Playing() || !model_.ResetPuzzle()) return;
    ShowStartCounters();
    // Starts at 1 because slot 0 holds the given tile, which survives a reset.
    for (int slot = 1; slot < FoskoPuzzle::kSlotCount; ++slot) {
        Shape1(slot).hide();
        Shape1(slot).SetBorderColor(kValidColour);
    }
    cursor_.Restart();
    ShowCursor();
}

void Fosko::MnuSolut_Click() {
    if (!Playing()) return;
    if (!Confirm(kSolutionQuestion) || !Playing()) return;
    // Asking for the pairs also ends the puzzle in the model. The player's grey frames stay, and
    // the ovals are raised over them.
    const auto pairs = model_.SolutionPairs();
    if (!pairs) return;
    for (int tile = 0; tile < FoskoPuzzle::kTileCount; ++tile) {
        Shape& oval = Shape3(tile);
        PlaceInTwips(oval, SolutionFrameTwips((*pairs)[Slot(tile)]));
        oval.show();
        oval.raise();
    }
}

void Fosko::SetCursorSize(Shape& frame) const {
    // Cell 0 is arbitrary: only the width and height of the box are used, and ShowCursor sets the
    // position.
    const QRect box = Box(0, model_.CurrentOrientation());
    ResizeInTwips(frame, box.width(), box.height());
}

void Fosko::ShowCounter(int value) {
    Label1(value).setText(QString::number(model_.Counter(value)));
}

// Each value occurs eight times in a double-six set, so 0 to 5 start at 8. The given tile already
// covers two sixes, so that counter starts at 6.
void Fosko::ShowStartCounters() {
    for (int value = 0; value < FoskoPuzzle::kValueCount; ++value) ShowCounter(value);
}

}  // namespace tesmira
