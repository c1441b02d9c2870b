// Dova's window: builds the board and the tray when it loads, turns presses on the clue labels
// into probes and crosses, drops of tray pieces on the cells into placements, and shows the end of
// a game. The clue mode is the option selected when a game starts.
#include "DovaWindow.h"

#include <QEvent>
#include <QFont>
#include <QMouseEvent>
#include <QString>

#include "IndexedLabel.h"
#include "OptionButtons.h"
#include "Shape.h"
#include "Twips.h"

namespace tesmira {
namespace {

using Board = DovaBoard;

// Where the controls stand, in twips.
constexpr int kCellLeft = 120, kCellTop = 120, kCellSide = 615, kCellGap = 15;
constexpr int kPieceTop = 3360, kPieceSide = 240;
// The tray shows king, queen, rook, bishop, knight from left to right.
constexpr std::array<int, Board::kPieceCount> kPieceLefts = {240, 600, 1680, 1320, 960};

const QColor kClueText(128, 128, 128);
const QColor kCounterText(0, 255, 255);
const QColor kWrongFrame(255, 128, 255);
constexpr int kOutlineFace = 8;

const QString kPieceNames[] = {
    QStringLiteral("king"),   QStringLiteral("queen"), QStringLiteral("knight"),
    QStringLiteral("bishop"), QStringLiteral("rook"),
};
// What a screen reader hears of each piece: its name in the tray, the word for it on a cell that
// shows its colour, and its tray picture.
struct SpokenPiece {
    QString name, word, picture;
};
const SpokenPiece kSpokenPieces[] = {
    {QStringLiteral("Rey"), QStringLiteral("rey"), QStringLiteral("rey verde")},
    {QStringLiteral("Dama"), QStringLiteral("dama"), QStringLiteral("dama roja")},
    {QStringLiteral("Caballo"), QStringLiteral("caballo"), QStringLiteral("caballo azul")},
    {QStringLiteral("Alfil"), QStringLiteral("alfil"), QStringLiteral("alfil amarillo")},
    {QStringLiteral("Torre"), QStringLiteral("torre"), QStringLiteral("torre naranja")},
};

const QString kMissed = QStringLiteral("Fallaste!!");
const QString kWon = QStringLiteral("Lo lograste!!");

}  // namespace

Dova::Dova(Services& services)
    : GameWindow(services, kGame),
      random_(services.makeRandom()),
      board_(std::make_unique<Board>(*random_)) {
    QWidget& client = Client();

    shape1_ = new Shape(&client, Shape::Kind::Rectangle);
    PlaceInTwips(*shape1_, 180, 3300, 3135, 375);
    shape1_->SetFill(Qt::black);
    shape1_->SetBorderColor(Qt::black);

    for (int piece = 0; piece < Board::kPieceCount; ++piece) {
        piecePictures_[Slot(piece)] =
            Picture(QStringLiteral(":/dova/%1.svg").arg(kPieceNames[piece]), QSize(16, 16),
                    kSpokenPieces[piece].picture);
        dragIcons_[Slot(piece)] =
            Picture(QStringLiteral(":/dova/drag-%1.svg").arg(kPieceNames[piece]), QSize(32, 32));
        auto* image = new IndexedLabel(&client, piece);
        PlaceInTwips(*image, kPieceLefts[Slot(piece)], kPieceTop, kPieceSide, kPieceSide);
        image->SetPicture(piecePictures_[Slot(piece)]);
        image->setAccessibleName(kSpokenPieces[piece].name);
        connect(image, &IndexedLabel::DragOver, this, &Dova::Image2_DragOver);
        connect(image, &IndexedLabel::DragDrop, this, &Dova::Image2_DragDrop);
        // A drag dropped where nothing takes a drop (outside the window, say) reached no drop
        // handler to forget its piece; its end does, so that the next drag records its own.
        connect(image, &IndexedLabel::DragEnded, this, [this] { draggedPiece_ = kNoPiece; });
        image2_[Slot(piece)] = image;
    }

    label2_ = new IndexedLabel(&client, 0);
    PlaceInTwips(*label2_, 2880, 3360, 255, 255);
    label2_->SetColours(Qt::black, kCounterText);
    label2_->setAlignment(Qt::AlignCenter);
    label2_->setText(QStringLiteral("8"));
    label2_->setAccessibleName(QStringLiteral("Sondeos que quedan"));
    connect(label2_, &IndexedLabel::DragDrop, this, &Dova::Label2_DragDrop);

    shape2_ = new Shape(&client, Shape::Kind::Rectangle);
    shape2_->SetBorderColor(kWrongFrame);
    shape2_->SetBorderWidth(3);
    shape2_->hide();

    option1_ = std::make_unique<OptionButtons>(
        &client,
        std::vector<OptionButtons::Option>{{QStringLiteral("Secillo"), {120, 3780, 1335, 255}},
                                           {QStringLiteral("Avanzado"), {1200, 3780, 1335, 255}}},
        0);

    Form_Load();
}

Dova::~Dova() = default;

void Dova::Form_Load() {
    // A damaged settings file may hold any value; "Secillo" stays selected then.
    option1_->Select(StoredLevel());

    QWidget& client = Client();
    QFont clueFont(QStringLiteral("MS Sans Serif"));
    clueFont.setPointSize(24);
    for (int cell = 0; cell < Board::kCellCount; ++cell) {
        auto* image = new IndexedLabel(&client, cell);
        PlaceInTwips(*image, kCellLeft + (kCellSide + kCellGap) * (cell % Board::kSide),
                     kCellTop + (kCellSide + kCellGap) * (cell / Board::kSide), kCellSide,
                     kCellSide);
        image->SetPicture(services().pictures.Blank());
        const QString name = CellName(cell / Board::kSide, cell % Board::kSide);
        image->setAccessibleName(name);
        connect(image, &IndexedLabel::DragDrop, this, &Dova::Image1_DragDrop);
        image->raise();
        image->show();
        image1_[Slot(cell)] = image;

        // The clue stands on its cell's picture, which shows through.
        auto* label = new IndexedLabel(&client, cell);
        label->setGeometry(image->geometry());
        label->SetTransparent(kClueText);
        label->setFont(clueFont);
        label->setAlignment(Qt::AlignCenter);
        label->setAccessibleName(name);
        connect(label, &IndexedLabel::MouseDown, this, &Dova::Label1_MouseDown);
        connect(label, &IndexedLabel::DragDrop, this, &Dova::Label1_DragDrop);
        label->raise();
        label->show();
        label1_[Slot(cell)] = label;
    }

    StartNewGame();
}

void Dova::NewGame() {
    const int level = option1_->Selected() == 1 ? 1 : 0;
    SaveLevel(level);
    board_->NewPuzzle(level == 0 ? Board::ClueMode::Simple : Board::ClueMode::Advanced);

    for (int cell = 0; cell < Board::kCellCount; ++cell) {
        ShowCell(cell);
        SetCellPointer(cell, !board_->IsOccupied(cell));
    }
    for (int piece = 0; piece < Board::kPieceCount; ++piece)
        Image2(piece).SetDragIcon(dragIcons_[Slot(piece)]);
    label2_->setText(QStringLiteral("5"));
    draggedPiece_ = kNoPiece;
    shape2_->hide();
}

void Dova::ShowCell(int cell) {
    const Pictures& pictures = services().pictures;
    IndexedLabel& label = Label1(cell);
    if (!board_->IsOccupied(cell)) {
        Image1(cell).SetPicture(board_->IsCrossed(cell) ? pictures.Ekis() : pictures.Blank());
        const std::int16_t clue = board_->ClueOf(cell);
        label.setText(clue == Board::kNone ? QString() : QString::number(clue));
        label.show();
        return;
    }
    label.hide();
    std::int16_t face = board_->PlacedPieceOf(cell);
    if (board_->IsRevealed()) face = board_->ContentOf(cell);
    Image1(cell).SetPicture(pictures.Face(face == Board::kNone ? kOutlineFace : face));
    // The face's colour is all that tells which piece it means, and the pink frame that the cell
    // was the wrong one.
    QString state = face == Board::kNone ? QStringLiteral("ocupada") : kSpokenPieces[face].word;
    if (board_->WrongCell() == cell) state += QStringLiteral(", pieza equivocada");
    Image1(cell).SetSpokenState(state);
}

void Dova::SetCellPointer(int cell, bool hand) {
    const QCursor pointer = hand ? services().pictures.HandCursor() : QCursor(Qt::ArrowCursor);
    Image1(cell).setCursor(pointer);
    Label1(cell).setCursor(pointer);
}

void Dova::Label1_MouseDown(int index, Qt::MouseButton button, Qt::KeyboardModifiers, QPoint) {
    if (!board_->IsActive()) return;
    if (button == Qt::LeftButton) {
        if (board_->Probe(index) != Board::ProbeOutcome::Shown) return;
        label2_->setText(QString::number(board_->ProbesLeft()));
        ShowCell(index);
        SetCellPointer(index, false);
        if (board_->ProbesLeft() == 0)
            for (int cell = 0; cell < Board::kCellCount; ++cell) SetCellPointer(cell, false);
        return;
    }
    if (board_->Cross(index)) ShowCell(index);
}

void Dova::Image2_DragOver(int index) {
    if (draggedPiece_ == kNoPiece) draggedPiece_ = static_cast<std::int16_t>(index);
}

void Dova::Image1_DragDrop(int index, QPoint) { DropOnCell(index); }

void Dova::Label1_DragDrop(int index, QPoint) { DropOnCell(index); }

void Dova::DropOnCell(int cell) {
    if (draggedPiece_ == kNoPiece) return;
    const int piece = draggedPiece_;
    draggedPiece_ = kNoPiece;
    const Board::PlaceOutcome outcome = board_->PlacePiece(piece, cell);
    if (outcome == Board::PlaceOutcome::Ignored) return;
    // The face of the piece just placed; a lost game then turns it to its true piece's.
    Image1(cell).SetPicture(services().pictures.Face(piece));
    Image1(cell).SetSpokenState(kSpokenPieces[piece].word);
    switch (outcome) {
        case Board::PlaceOutcome::Placed:
            Image2(piece).SetDragIcon(QPixmap());
            break;
        case Board::PlaceOutcome::Missed:
            EndGameDisplay(static_cast<std::int16_t>(cell));
            Tell(kMissed, MessageIcon::Information);
            break;
        case Board::PlaceOutcome::Won:
            EndGameDisplay(Board::kNone);
            Tell(kWon, MessageIcon::Information);
            break;
        case Board::PlaceOutcome::Ignored:
            break;
    }
}

void Dova::Image2_DragDrop(int, QPoint) { draggedPiece_ = kNoPiece; }

void Dova::Label2_DragDrop(int, QPoint) { draggedPiece_ = kNoPiece; }

void Dova::Form_DragDrop() { draggedPiece_ = kNoPiece; }

void Dova::EndGameDisplay(std::int16_t wrongCell) {
    for (IndexedLabel* piece : image2_) piece->SetDragIcon(QPixmap());
    for (int cell = 0; cell < Board::kCellCount; ++cell) {
        SetCellPointer(cell, false);
        if (board_->IsOccupied(cell)) ShowCell(cell);
    }
    if (wrongCell != Board::kNone) {
        shape2_->setGeometry(Image1(wrongCell).geometry());
        shape2_->raise();
        shape2_->show();
    }
}

void Dova::MnuNew_Click() {
    if (board_->IsActive() && board_->HasProgress() && !Confirm(kNewGameQuestion)) return;
    StartNewGame();
}

}  // namespace tesmira
