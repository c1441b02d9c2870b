// Sirelo's window: builds the board when it loads, turns drops of arrows and arches into rays and
// moves, right clicks into crosses, and "OK" into the check, and draws every cell, count and arch
// from the model after each of them.
#include "SireloWindow.h"

#include <QEvent>
#include <QPushButton>
#include <QStringList>
#include <vector>

#include "Fonts.h"
#include "IndexedLabel.h"
#include "OptionButtons.h"
#include "Shape.h"
#include "Twips.h"

namespace tesmira {
namespace {

using Board = SireloBoard;

// Where the controls stand, in twips.
constexpr int kFirstCellLeft = 120, kFirstCellTop = 120, kCellSide = 255, kCellGap = 15;
constexpr int kPieceSide = 825;
constexpr int kArrowSide = 255;
// The compass: arrow button d at these lefts and tops, the counter in the middle.
constexpr std::array<QPoint, Board::kDirectionCount> kArrowPlaces{{
    {1350, 2880},  // 0 up
    {1620, 2880},  // 1 up and right
    {1620, 3150},  // 2 right
    {1620, 3420},  // 3 down and right
    {1350, 3420},  // 4 down
    {1080, 3420},  // 5 down and left
    {1080, 3150},  // 6 left
    {1080, 2880},  // 7 up and left
}};
// The frame drawn round a dragged arrow reaches this far outside the button, so that it shows
// around it while the button lies in front of it.
constexpr int kFrameOutside = 45;
constexpr int kFrameWidth = 5;
constexpr int kCountLift = 2;  // pixels

const QColor kAgrees(255, 255, 0);
const QColor kDisagrees(255, 0, 0);
const QColor kFrame(255, 128, 0);

// The arrows' directions as a screen reader says them, in the order of the directions.
const QString kSpokenDirections[] = {
    QStringLiteral("hacia arriba"),       QStringLiteral("hacia arriba y a la derecha"),
    QStringLiteral("hacia la derecha"),   QStringLiteral("hacia abajo y a la derecha"),
    QStringLiteral("hacia abajo"),        QStringLiteral("hacia abajo y a la izquierda"),
    QStringLiteral("hacia la izquierda"), QStringLiteral("hacia arriba y a la izquierda"),
};

const QString kWon = QStringLiteral("Lo lograste!!");
const QString kMissed = QStringLiteral("Fallaste!!");

}  // namespace

Sirelo::Sirelo(Services& services)
    : GameWindow(services, kGame),
      random_(services.makeRandom()),
      board_(std::make_unique<Board>(*random_)) {
    QWidget& client = Client();

    for (int d = 0; d < Board::kDirectionCount; ++d)
        arrowPictures_[Slot(d)] = Picture(QStringLiteral(":/sirelo/arrow%1.svg").arg(d),
                                          TwipsSize(kArrowSide, kArrowSide),
                                          QStringLiteral("flecha ") + kSpokenDirections[d]);
    piecePicture_ = Picture(QStringLiteral(":/sirelo/piece.svg"), TwipsSize(kPieceSide, kPieceSide),
                            QStringLiteral("contorno verde"));
    pieceDragIcon_ = Picture(QStringLiteral(":/sirelo/piece-drag.svg"), QSize(32, 32));
    arrowDragIcon_ = Picture(QStringLiteral(":/sirelo/arrow-drag.svg"), QSize(32, 32));

    // The design's controls: the first cell and its label, the arches, the arrows, the counter,
    // the frame, "OK" and the levels. The other cells are copies made by the load.
    auto* firstCell = new IndexedLabel(&client, 0);
    PlaceInTwips(*firstCell, kFirstCellLeft, kFirstCellTop, kCellSide, kCellSide);
    firstCell->setScaledContents(true);
    image1_[0] = firstCell;

    auto* firstLabel = new IndexedLabel(&client, 0);
    PlaceInTwips(*firstLabel, 480, 120, kCellSide, kCellSide);
    firstLabel->SetTransparent(kAgrees);
    firstLabel->setFont(LayoutFont(QStringLiteral("Arial"), 9));
    firstLabel->setAlignment(Qt::AlignCenter);
    // Centred in the label's upper 15 pixels, the digit sits in the middle of its cell, clear of
    // the arrow's triangle at whichever edge it points to.
    firstLabel->setContentsMargins(0, 0, 0, kCountLift);
    firstLabel->setText(QStringLiteral("8"));
    label1_[0] = firstLabel;

    for (int piece = 0; piece < Board::kPieceCount; ++piece) {
        auto* image = new IndexedLabel(&client, piece);
        ResizeInTwips(*image, kPieceSide, kPieceSide);
        image->SetTransparent(Qt::black);
        image->SetPicture(piecePicture_);
        image->setAccessibleName(QStringLiteral("Tu pieza %1").arg(piece + 1));
        // The cursor stands on the cells beneath an arch, as the pointer does: a press there
        // reaches the arch (a drag of it, or a cross on the cell under that point), and a drop
        // there is a drop on it, so every cell it covers stays in reach.
        image->SetKeyboardSkipped();
        image->hide();
        connect(image, &IndexedLabel::MouseDown, this,
                [this](int index, Qt::MouseButton button, Qt::KeyboardModifiers, QPoint pos) {
                    Image2_MouseDown(index, button, pos);
                });
        connect(image, &IndexedLabel::DragOver, this, &Sirelo::Image2_DragOver);
        connect(image, &IndexedLabel::DragDrop, this, &Sirelo::Image2_DragDrop);
        connect(image, &IndexedLabel::DragEnded, this, [this] { EndDrag(); });
        image2_[Slot(piece)] = image;
    }

    for (int d = 0; d < Board::kDirectionCount; ++d) {
        auto* arrow = new IndexedLabel(&client, d);
        PlaceInTwips(*arrow, kArrowPlaces[Slot(d)].x(), kArrowPlaces[Slot(d)].y(), kArrowSide,
                     kArrowSide);
        arrow->SetPicture(arrowPictures_[Slot(d)]);
        arrow->setAccessibleName(QStringLiteral("Flecha ") + kSpokenDirections[d]);
        connect(arrow, &IndexedLabel::DragOver, this, &Sirelo::Image3_DragOver);
        connect(arrow, &IndexedLabel::DragDrop, this, [this](int, QPoint) { EndDrag(); });
        connect(arrow, &IndexedLabel::DragEnded, this, [this] { EndDrag(); });
        image3_[Slot(d)] = arrow;
    }
    image3_[0]->SetDragIcon(arrowDragIcon_);

    label2_ = new IndexedLabel(&client, 0);
    PlaceInTwips(*label2_, 1350, 3150, 255, 255);
    label2_->setAlignment(Qt::AlignCenter);
    label2_->setText(QStringLiteral("6"));
    label2_->setAccessibleName(QStringLiteral("Rayos que quedan"));
    connect(label2_, &IndexedLabel::DragDrop, this, [this](int, QPoint) { EndDrag(); });

    shape1_ = new Shape(&client, Shape::Kind::Rectangle);
    shape1_->SetBorderColor(kFrame);
    shape1_->SetBorderWidth(kFrameWidth);
    shape1_->hide();

    command1_ = new QPushButton(QStringLiteral("OK"), &client);
    PlaceInTwips(*command1_, 2040, 3000, 735, 615);
    connect(command1_, &QPushButton::clicked, this, &Sirelo::Command1_Click);

    option1_ = std::make_unique<OptionButtons>(
        &client,
        std::vector<OptionButtons::Option>{{QStringLiteral("Inicial"), {120, 2880, 855, 255}},
                                           {QStringLiteral("Medio"), {120, 3120, 855, 255}},
                                           {QStringLiteral("Difícil"), {120, 3360, 855, 255}}},
        1);

    Form_Load();
}

Sirelo::~Sirelo() = default;

void Sirelo::Form_Load() {
    // A damaged settings file may hold any value; Select keeps "Medio" then.
    option1_->Select(StoredLevel());

    const QRect arrow = GeometryInTwips(Image3(0));
    ResizeInTwips(*shape1_, arrow.width() + 2 * kFrameOutside, arrow.height() + 2 * kFrameOutside);
    for (int d = 1; d < Board::kDirectionCount; ++d) Image3(d).SetDragIcon(Image3(0).DragIcon());

    const QRect first = GeometryInTwips(Image1(0));
    MoveInTwips(Label1(0), first.x(), first.y() + kCellGap);

    for (int i = 0; i < Board::kCellCount; ++i) {
        if (i > 0) {
            auto* image = new IndexedLabel(&Client(), i);
            const QRect before = GeometryInTwips(Image1(i - 1));
            if (i % Board::kSide != 0) {
                PlaceInTwips(*image, before.x() + before.width() + kCellGap, before.y(),
                             first.width(), first.height());
            } else {
                PlaceInTwips(*image, first.x(), before.y() + before.height() + kCellGap,
                             first.width(), first.height());
            }
            image->setScaledContents(true);
            image1_[Slot(i)] = image;

            auto* label = new IndexedLabel(&Client(), i);
            const QRect cell = GeometryInTwips(*image);
            PlaceInTwips(*label, cell.x(), cell.y() + kCellGap, first.width(), first.height());
            label->SetTransparent(kAgrees);
            label->setFont(Label1(0).font());
            label->setAlignment(Qt::AlignCenter);
            label->setContentsMargins(Label1(0).contentsMargins());
            label1_[Slot(i)] = label;
        }
        const QString name = CellName(i / Board::kSide, i % Board::kSide);
        Image1(i).setAccessibleName(name);
        Label1(i).setAccessibleName(name);
        Image1(i).raise();
        Image1(i).show();
        Label1(i).raise();
        Label1(i).show();

        for (IndexedLabel* control : {image1_[Slot(i)], label1_[Slot(i)]}) {
            connect(control, &IndexedLabel::MouseDown, this,
                    [this](int index, Qt::MouseButton button, Qt::KeyboardModifiers, QPoint) {
                        Image1_MouseDown(index, button);
                    });
            connect(control, &IndexedLabel::DragDrop, this,
                    [this](int index, QPoint) { Image1_DragDrop(index); });
        }
    }

    StartNewGame();
}

void Sirelo::NewGame() {
    const int difficulty = option1_->Selected();
    SaveLevel(difficulty);
    board_->NewPuzzle(difficulty);

    for (int cell = 0; cell < Board::kCellCount; ++cell) ShowCell(cell);
    for (int piece = 0; piece < Board::kPieceCount; ++piece) {
        PlacePiece(piece);
        Image2(piece).raise();
        Image2(piece).show();
    }
    SetPiecesDraggable(true);

    draggedPiece_ = kNothingDragged;
    draggedArrow_ = kNothingDragged;
    shape1_->hide();
    Label2().setText(QStringLiteral("5"));
    SetArrowsDraggable(true);
    command1_->setEnabled(true);
}

void Sirelo::MnuNew_Click() {
    if (board_->IsActive() && !Confirm(kNewGameQuestion)) return;
    StartNewGame();
}

void Sirelo::Command1_Click() {
    const Board::CheckOutcome outcome = board_->CheckArrangement();
    if (outcome == Board::CheckOutcome::Ignored) return;
    for (int cell = 0; cell < Board::kCellCount; ++cell) ShowCell(cell);
    SetPiecesDraggable(false);
    SetArrowsDraggable(false);
    // Disabled before the message rather than after it, so that a new game started while the
    // message is up keeps its button.
    KeepFocusOnBoard(*command1_);
    command1_->setEnabled(false);
    Tell(outcome == Board::CheckOutcome::Won ? kWon : kMissed, MessageIcon::Information);
}

void Sirelo::Image1_MouseDown(int index, Qt::MouseButton button) {
    if (!board_->IsActive() || button != Qt::RightButton) return;
    board_->ToggleMark(index);
    ShowCell(index);
}

void Sirelo::Image2_MouseDown(int index, Qt::MouseButton button, QPoint pos) {
    // Unlike a bare cell, a cell under an arch takes its cross also after the end.
    const int cell = CellUnderPiecePoint(index, pos);
    if (button != Qt::RightButton || cell < 0) return;
    board_->ToggleMark(cell);
    ShowCell(cell);
}

int Sirelo::CellUnderPiecePoint(int piece, QPoint pos) const {
    const QRect at = GeometryInTwips(Image2(piece));
    const int x = at.x() + PixelsToTwips(pos.x());
    const int y = at.y() + PixelsToTwips(pos.y());
    for (int cell = 0; cell < Board::kCellCount; ++cell) {
        const QRect c = GeometryInTwips(Image1(cell));
        if (c.x() < x && x < c.x() + c.width() && c.y() < y && y < c.y() + c.height()) return cell;
    }
    return -1;
}

void Sirelo::Image2_DragOver(int index) {
    if (draggedPiece_ != kNothingDragged || draggedArrow_ != kNothingDragged) return;
    draggedPiece_ = static_cast<std::int16_t>(index);
}

void Sirelo::Image3_DragOver(int index) {
    if (draggedPiece_ != kNothingDragged || draggedArrow_ != kNothingDragged) return;
    draggedArrow_ = static_cast<std::int16_t>(index);
    const QRect arrow = GeometryInTwips(Image3(index));
    MoveInTwips(*shape1_, arrow.x() - kFrameOutside, arrow.y() - kFrameOutside);
    shape1_->show();
    shape1_->raise();
    Image3(index).raise();
}

void Sirelo::Image1_DragDrop(int index) {
    if (draggedPiece_ != kNothingDragged) MovePieceTo(index);
    if (draggedArrow_ != kNothingDragged) FireRayFrom(index);
    EndDrag();
}

void Sirelo::Image2_DragDrop(int index, QPoint pos) {
    const int cell = CellUnderPiecePoint(index, pos);
    if (cell >= 0) {
        // Only the dragged arch itself moves: one dropped on another stays where it was.
        if (draggedPiece_ == index) MovePieceTo(cell);
        if (draggedArrow_ != kNothingDragged) FireRayFrom(cell);
    }
    EndDrag();
}

void Sirelo::Form_DragDrop() { EndDrag(); }

// Also when a drag is over without a drop in this window (outside it, or called off): its frame
// must not stay on screen, nor its record spoil the next drag.
void Sirelo::EndDrag() {
    draggedPiece_ = kNothingDragged;
    draggedArrow_ = kNothingDragged;
    shape1_->hide();
}

void Sirelo::MovePieceTo(int cell) {
    if (board_->MovePiece(draggedPiece_, cell)) PlacePiece(draggedPiece_);
    // Every cell, not the ray labels alone: what a screen reader hears of a cell says whether an
    // arch lies on it.
    for (int each = 0; each < Board::kCellCount; ++each) ShowCell(each);
}

void Sirelo::FireRayFrom(int cell) {
    board_->FireRay(cell, draggedArrow_);
    ShowCell(cell);
    ShowRayLabels();
    Label2().setText(QString::number(board_->RaysLeft()));
    if (board_->RaysLeft() == 0) SetArrowsDraggable(false);
}

void Sirelo::ShowCell(int cell) {
    const Board::Cell state = board_->CellState(cell);
    const Pictures& pictures = services().pictures;
    IndexedLabel& label = Label1(cell);
    switch (state.state) {
        case Board::State::Plain:
            Image1(cell).SetPicture(pictures.Blank());
            break;
        case Board::State::Crossed:
            Image1(cell).SetPicture(pictures.Ekis());
            break;
        case Board::State::RayStart:
            Image1(cell).SetPicture(ArrowPicture(state.direction));
            break;
        case Board::State::Uncovered:
            Image1(cell).SetPicture(pictures.Face(2));
            break;
    }
    if (state.state == Board::State::RayStart) {
        label.SetTransparent(state.agrees ? kAgrees : kDisagrees);
        label.setText(QString::number(state.count));
    } else {
        label.clear();
    }
    // What only colours and outlines tell: a count's agreement, a hidden piece's face, an arch.
    QStringList spoken;
    if (state.state == Board::State::RayStart)
        spoken << (state.agrees ? QStringLiteral("coincide") : QStringLiteral("no coincide"));
    if (state.state == Board::State::Uncovered) spoken << QStringLiteral("pieza escondida");
    if (board_->IsOccupied(cell)) spoken << QStringLiteral("tu pieza");
    Image1(cell).SetSpokenState(spoken.join(QStringLiteral(", ")));
}

void Sirelo::ShowRayLabels() {
    for (int cell = 0; cell < Board::kCellCount; ++cell)
        if (board_->CellState(cell).state == Board::State::RayStart) ShowCell(cell);
}

void Sirelo::PlacePiece(int piece) {
    // The outline runs through the gaps around the arch's 3 by 3 square.
    const QRect corner = GeometryInTwips(Image1(board_->CentreOf(piece) - Board::kSide - 1));
    MoveInTwips(Image2(piece), corner.x() - kCellGap, corner.y() - kCellGap);
}

void Sirelo::SetArrowsDraggable(bool draggable) {
    for (IndexedLabel* arrow : image3_) arrow->SetDragIcon(draggable ? arrowDragIcon_ : QPixmap());
}

void Sirelo::SetPiecesDraggable(bool draggable) {
    for (IndexedLabel* piece : image2_) piece->SetDragIcon(draggable ? pieceDragIcon_ : QPixmap());
}

}  // namespace tesmira
