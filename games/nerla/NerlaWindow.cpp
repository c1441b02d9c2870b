// Nerla's window: builds the 100 cells and the colour counts when it loads, turns button releases
// on a cell into claims on the model and draws what they did, and starts new games with the count
// chosen at that moment.
#include "NerlaWindow.h"

#include <QFont>
#include <QFrame>

#include "Fonts.h"
#include "IndexedLabel.h"
#include "OptionButtons.h"
#include "Shape.h"
#include "Twips.h"

namespace tesmira {
namespace {

using Board = NerlaBoard;

// The design's cell 0, in twips: its frame, and the face and label inside it.
constexpr int kFrameLeft = 300, kFrameTop = 300, kFrameWidth = 555, kFrameHeight = 375;
constexpr int kFrameGap = 60;
constexpr int kImageLeft = 360, kImageTop = 360, kImageSide = 255;
constexpr int kLabelLeft = 600, kLabelTop = 360, kLabelSide = 255;
constexpr int kFondoLeft = 180, kFondoTop = 180;
constexpr int kOptionLeft = 420, kOptionWidth = 975, kOptionHeight = 255;
// "4 Colores" is drawn as wide as the others: at its design width the toolkit's font clips its
// last letter. The gap before "5 colores." leaves room for it.
constexpr int kFirstOptionWidth = kOptionWidth + 120;
constexpr int kColourCounts = Board::kMaxColours - Board::kMinColours + 1;

// The window's outer size follows the board; the frame the layout was drawn with took this much
// of it for borders, caption and menu bar, so the client area is what remains.
constexpr int kOuterWidth = 10 * kFrameWidth + 1280;
constexpr int kOuterHeight = 10 * kFrameHeight + 2200;
constexpr int kBorderWidth = 95;
constexpr int kBorderHeight = 730;

const QColor kFrameNone(0, 0, 0);
const QColor kFrameGreen(0, 255, 0);
const QColor kFrameRed(255, 0, 0);
// Wide enough that a green or red frame reads at a glance against the black board.
constexpr int kFrameBorderPixels = 2;

const QString kMissed = QStringLiteral("Fallaste!");
const QString kRemovedSpoken = QStringLiteral("pista quitada");
const QString kNoClueSpoken = QStringLiteral("sin pista");
const QString kWon = QStringLiteral("Lo lograste!");

// What a removal took off the board, as a screen reader says it: the clue and its twins.
QString SpokenRemoval(int removed) {
    return removed == 1 ? QStringLiteral("1 pista quitada")
                        : QStringLiteral("%1 pistas quitadas").arg(removed);
}

QColor FrameColour(Board::Frame frame) {
    switch (frame) {
        case Board::Frame::FrameGreen:
            return kFrameGreen;
        case Board::Frame::FrameRed:
            return kFrameRed;
        case Board::Frame::FrameNone:
            break;
    }
    return kFrameNone;
}

// What the face of a cell tells a screen reader besides its colour: the label beside it and the
// frame's colour, which alone shows the state.
QString SpokenFrame(const QString& label, Board::Frame frame) {
    switch (frame) {
        case Board::Frame::FrameGreen:
            return label + QStringLiteral(", marco verde");
        case Board::Frame::FrameRed:
            return label + QStringLiteral(", marco rojo");
        case Board::Frame::FrameNone:
            break;
    }
    return label;
}

}  // namespace

Nerla::Nerla(Services& services)
    : GameWindow(services, kGame),
      random_(services.makeRandom()),
      board_(std::make_unique<Board>(*random_)) {
    QWidget& client = Client();

    fondo_ = new IndexedLabel(&client, 0);
    PlaceInTwips(*fondo_, kFondoLeft, kFondoTop, 1155, 1095);
    fondo_->SetColours(Qt::black, Qt::white);
    fondo_->setFrameStyle(QFrame::Box | QFrame::Plain);
    fondo_->setLineWidth(1);
    fondo_->SetKeyboardSkipped();
    fondo_->setAccessibleName(QStringLiteral("Tablero"));

    const QFont clueFont = LayoutFont(QStringLiteral("MS Sans Serif"), 9.75, QFont::Bold);

    for (int cell = 0; cell < Board::kCellCount; ++cell) {
        // Cell n's frame stands at 300 + 615 x column, 300 + 435 x row; face and label keep
        // their design offsets inside it.
        const int left = kFrameLeft + (kFrameWidth + kFrameGap) * Board::ColumnOf(cell);
        const int top = kFrameTop + (kFrameHeight + kFrameGap) * Board::RowOf(cell);

        auto* shape = new Shape(&client, Shape::Kind::Rectangle);
        PlaceInTwips(*shape, left, top, kFrameWidth, kFrameHeight);
        shape->SetFill(Qt::black);
        shape->SetBorderColor(kFrameNone);
        shape->SetBorderWidth(kFrameBorderPixels);
        shape->raise();
        shape1_[Slot(cell)] = shape;

        const QString name = CellName(Board::RowOf(cell), Board::ColumnOf(cell));
        auto* image = new IndexedLabel(&client, cell);
        image->setAccessibleName(name);
        PlaceInTwips(*image, left + kImageLeft - kFrameLeft, top + kImageTop - kFrameTop,
                     kImageSide, kImageSide);
        connect(image, &IndexedLabel::MouseUp, this, &Nerla::Image1_MouseUp);
        image->raise();
        image1_[Slot(cell)] = image;

        auto* label = new IndexedLabel(&client, cell);
        PlaceInTwips(*label, left + kLabelLeft - kFrameLeft, top + kLabelTop - kFrameTop,
                     kLabelSide, kLabelSide);
        label->SetTransparent(Qt::white);
        label->setFont(clueFont);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        connect(label, &IndexedLabel::MouseUp, this, &Nerla::Label1_MouseUp);
        // One stop per cell: the cursor stands on the face, which speaks for the label too.
        label->SetKeyboardSkipped();
        label->setAccessibleName(name);
        label->raise();
        label1_[Slot(cell)] = label;
    }

    SetClientSize(kOuterWidth - kBorderWidth, kOuterHeight - kBorderHeight);
    const int fondoHeight = kOuterHeight - 1400;
    ResizeInTwips(*fondo_, kOuterWidth - 420, fondoHeight);

    // "4 Colores" keeps its design caption; the others read "5 colores." to "8 colores." and
    // stand side by side below the board, each placed from the first's design width.
    const int optionTop = kFondoTop + fondoHeight + 120;
    std::vector<OptionButtons::Option> options = {
        {QStringLiteral("4 Colores"), {kOptionLeft, optionTop, kFirstOptionWidth, kOptionHeight}}};
    for (int i = 1; i < kColourCounts; ++i)
        options.push_back({QString::number(i + 4) + QStringLiteral(" colores."),
                           {options.back().twips.x() + kOptionWidth + 240, optionTop,
                            kOptionWidth + 120, kOptionHeight}});
    option1_ = std::make_unique<OptionButtons>(&client, options, 0);

    Form_Load();
}

Nerla::~Nerla() = default;

void Nerla::Form_Load() {
    // A damaged settings file may hold any value; Select keeps "4 Colores" then.
    option1_->Select(StoredLevel());
    StartNewGame();
}

void Nerla::NewGame() {
    const int level = option1_->Selected();
    SaveLevel(level);
    board_->NewPuzzle(level + Board::kMinColours);
    ShowBoard();
}

void Nerla::ShowCell(int cell) {
    const Board::Clue& clue = board_->ClueOf(cell);
    Shape1(cell).SetBorderColor(FrameColour(board_->FrameOf(cell)));
    IndexedLabel& image = Image1(cell);
    IndexedLabel& label = Label1(cell);
    const bool shown = !board_->IsHidden(cell) && clue.colour > 0;
    if (shown) {
        image.SetPicture(services().pictures.Face(clue.colour - 1));
        label.setText(QString::fromStdString(clue.text));
        image.SetSpokenState(SpokenFrame(label.text().simplified(), board_->FrameOf(cell)));
    } else {
        // Not the clue it showed before it was taken away.
        image.SetPicture(QPixmap());
        label.setText(QString());
        image.SetSpokenState(board_->IsHidden(cell) ? kRemovedSpoken : kNoClueSpoken);
    }
    image.setVisible(shown);
    label.setVisible(shown);
}

void Nerla::ShowBoard() {
    for (int cell = 0; cell < Board::kCellCount; ++cell) ShowCell(cell);
}

void Nerla::Image1_MouseUp(int index, Qt::MouseButton button, Qt::KeyboardModifiers, QPoint) {
    Claim(index, button);
}

void Nerla::Label1_MouseUp(int index, Qt::MouseButton button, Qt::KeyboardModifiers, QPoint) {
    Claim(index, button);
}

int Nerla::HiddenCount() const {
    int hidden = 0;
    for (int cell = 0; cell < Board::kCellCount; ++cell) hidden += board_->IsHidden(cell) ? 1 : 0;
    return hidden;
}

void Nerla::Claim(int cell, Qt::MouseButton button) {
    const int hiddenBefore = HiddenCount();
    const Board::ClickOutcome outcome =
        button == Qt::LeftButton ? board_->ClaimOnPath(cell) : board_->ClaimOffPath(cell);
    switch (outcome) {
        case Board::ClickOutcome::Ignored:
            return;
        case Board::ClickOutcome::Toggled:
            ShowBoard();
            return;
        case Board::ClickOutcome::Removed:
            ShowBoard();  // a removal hides every twin, wherever it stands
            Say(SpokenRemoval(HiddenCount() - hiddenBefore));
            return;
        case Board::ClickOutcome::Missed:
            ShowBoard();
            Tell(kMissed, MessageIcon::Exclamation);
            return;
        case Board::ClickOutcome::Won:
            ShowBoard();
            Tell(kWon, MessageIcon::Information);
            return;
    }
}

void Nerla::MnuNew_Click() {
    // Only the start frame on the board, or the game over: nothing to lose.
    if (board_->IsActive() && board_->WorkCount() != 1 && !Confirm(kNewGameQuestion)) return;
    StartNewGame();
}

void Nerla::MnuReset_Click() {
    if (!board_->IsActive()) return;
    board_->Restart();
    ShowBoard();
}

}  // namespace tesmira
