// Pilune's window: builds the board when it loads, turns presses on the cells into claims on the
// model and shows what they did, lights the clues of the cell under the pointer, and starts new
// games with the difficulty chosen at that moment.
#include "PiluneWindow.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "IndexedLabel.h"
#include "OptionButtons.h"
#include "Shape.h"
#include "Twips.h"

namespace tesmira {
namespace {

using Board = PiluneBoard;

const QColor kClueBackground(224, 224, 224);
const QColor kClueLit(255, 255, 255);
const QColor kSeparator(128, 128, 255);
const QColor kMissCircle(255, 128, 255);

// Where the controls stand, in twips.
constexpr int kColumnClueLeft = 870, kColumnClueTop = 90, kColumnClueWidth = 255,
              kColumnClueHeight = 975;
constexpr int kRowClueLeft = 90, kRowClueTop = 1110, kRowClueWidth = 735, kRowClueHeight = 255;
constexpr int kCellSide = 255;
constexpr int kGap = 30;
constexpr int kMissMargin = 60;

const QString kNotInLine =
    QStringLiteral("La casilla inicial y final deben estar en la misma Fila o Columna.");
const QString kMissed = QStringLiteral("Fallaste!");
const QString kWon = QStringLiteral("Lo lograste!!");

// What a screen reader hears beside a cell's picture: the frames drawn on it.
const QString kCornerSpoken = QStringLiteral("esquina de la serie, cuadro blanco");
const QString kMissSpoken = QStringLiteral("error, círculo rosa");

// A run marked, as a screen reader hears it: its length and its two ends, most of which lie away
// from the cursor.
QString SpokenRun(int first, int second) {
    const int length = std::max(std::abs(Board::RowOf(first) - Board::RowOf(second)),
                                std::abs(Board::ColumnOf(first) - Board::ColumnOf(second))) +
                       1;
    return QStringLiteral("Serie de %1 casillas marcada, de la %2 a la %3")
        .arg(length)
        .arg(CellName(Board::RowOf(first), Board::ColumnOf(first)).toLower())
        .arg(CellName(Board::RowOf(second), Board::ColumnOf(second)).toLower());
}

bool AnyModifier(Qt::KeyboardModifiers modifiers) {
    return (modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) != 0;
}

// A column clue as its label shows it. Each number is followed by blanks so that the label wraps
// one number to a line; the blanks after the last number are left out, because the toolkit counts
// them when it right-aligns the last line, which would push that number out of the column.
QString ColumnCaption(const std::string& clue) {
    QString caption = QString::fromStdString(clue);
    while (caption.endsWith(' ')) caption.chop(1);
    return caption;
}

}  // namespace

Pilune::Pilune(Services& services)
    : GameWindow(services, kGame),
      random_(services.makeRandom()),
      board_(std::make_unique<Board>(*random_)) {
    QWidget& client = Client();

    // The clue labels: grey, right-aligned, a column's numbers wrapping one to a line.
    for (int i = 0; i < Board::kSide; ++i) {
        auto* column = new IndexedLabel(&client, i);
        PlaceInTwips(*column, kColumnClueLeft + (kColumnClueWidth + kGap) * i, kColumnClueTop,
                     kColumnClueWidth, kColumnClueHeight);
        column->SetColours(kClueBackground, palette().color(QPalette::WindowText));
        column->setAlignment(Qt::AlignRight | Qt::AlignTop);
        column->setWordWrap(true);
        // A pixel of air at the right edge; it also keeps two numbers from sharing a line.
        column->setIndent(1);
        column->setAccessibleName(QStringLiteral("Pista de la columna %1").arg(i + 1));
        label2_[Slot(i)] = column;

        auto* row = new IndexedLabel(&client, i);
        PlaceInTwips(*row, kRowClueLeft, kRowClueTop + (kRowClueHeight + kGap) * i, kRowClueWidth,
                     kRowClueHeight);
        row->SetColours(kClueBackground, palette().color(QPalette::WindowText));
        row->setAlignment(Qt::AlignRight | Qt::AlignTop);
        row->setWordWrap(true);
        row->setAccessibleName(QStringLiteral("Pista de la fila %1").arg(i + 1));
        label1_[Slot(i)] = row;
    }

    // Cell n stands under column clue n mod 15, beside row clue n div 15.
    for (int cell = 0; cell < Board::kCellCount; ++cell) {
        auto* image = new IndexedLabel(&client, cell);
        const QRect column = GeometryInTwips(Label2(Board::ColumnOf(cell)));
        const QRect row = GeometryInTwips(Label1(Board::RowOf(cell)));
        PlaceInTwips(*image, column.x(), row.y(), kCellSide, kCellSide);
        image->SetPicture(services.pictures.Blank());
        image->setAccessibleName(CellName(Board::RowOf(cell), Board::ColumnOf(cell)));
        connect(image, &IndexedLabel::MouseDown, this, &Pilune::Image1_MouseDown);
        connect(image, &IndexedLabel::MouseMove, this, &Pilune::Image1_MouseMove);
        image->raise();
        image1_[Slot(cell)] = image;
    }

    // Separators through the middle of the gaps after the fifth and tenth line; their far ends
    // reach into the clue area.
    for (int i = 0; i < 4; ++i) line1_[Slot(i)] = new Line(&client, kSeparator, 2);
    const int x5 = GeometryInTwips(Label2(5)).x() - kGap / 2;
    const int x10 = GeometryInTwips(Label2(10)).x() - kGap / 2;
    const int y5 = GeometryInTwips(Label1(5)).y() - kGap / 2;
    const int y10 = GeometryInTwips(Label1(10)).y() - kGap / 2;
    line1_[0]->SetEnds(x5, 5340, x5, 120);
    line1_[1]->SetEnds(x10, 5340, x10, 120);
    line1_[2]->SetEnds(5100, y5, 120, y5);
    line1_[3]->SetEnds(5100, y10, 120, y10);

    shape1_ = new Shape(&client, Shape::Kind::Circle);
    shape1_->SetBorderColor(kMissCircle);
    shape1_->SetBorderWidth(4);
    shape1_->hide();
    shape2_ = new Shape(&client, Shape::Kind::Square);
    shape2_->SetBorderColor(Qt::white);
    shape2_->SetBorderWidth(3);
    shape2_->hide();

    option1_ = std::make_unique<OptionButtons>(
        &client,
        // "Medio" is 45 twips wider than its neighbours, so that its caption fits: at 735 the last
        // pixel of its "o" was cut off.
        std::vector<OptionButtons::Option>{{QStringLiteral("Fácil"), {1320, 5460, 735, 255}},
                                           {QStringLiteral("Medio"), {2520, 5460, 780, 255}},
                                           {QStringLiteral("Difícil"), {3720, 5460, 735, 255}}},
        1);

    Form_Load();
}

Pilune::~Pilune() = default;

void Pilune::Form_Load() {
    // A damaged settings file may hold any value; Select keeps "Medio" then.
    option1_->Select(StoredLevel());
    StartNewGame();
}

void Pilune::NewGame() {
    const int difficulty = option1_->Selected();
    SaveLevel(difficulty);
    board_->NewPuzzle(difficulty);

    for (IndexedLabel* image : image1_) image->SetPicture(services().pictures.Blank());
    for (int line = 0; line < Board::kSide; ++line) {
        Label1(line).setText(QString::fromStdString(board_->RowClueText(line)));
        Label2(line).setText(ColumnCaption(board_->ColumnClueText(line)));
    }
    for (Line* line : line1_) line->raise();

    lastHoverCell_ = 1000;
    shape1_->hide();
    for (IndexedLabel* image : image1_) image->SetSpokenState({});
    DropCorner();
}

void Pilune::DropCorner() {
    corner_.Drop();
    HideCorner();
}

void Pilune::HideCorner() {
    shape2_->hide();
    Image1(corner_.Cell()).SetSpokenState({});
}

void Pilune::Image1_MouseDown(int index, Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
                              QPoint) {
    // A run being drawn takes no other press: neither a second run nor a mark in between.
    if (ActionUnderWay()) return;
    if (!board_->IsActive() || board_->MarkOf(index) != Board::Mark::Unmarked) return;
    const Board::Claim claim =
        button == Qt::LeftButton ? Board::Claim::Filled : Board::Claim::Empty;

    const PiluneCorner::Press press = corner_.OnPress(index, AnyModifier(modifiers));
    switch (press.action) {
        case PiluneCorner::Action::MarkCell:
            // A corner picked before is dropped. Done before the mark, whose yield may already
            // let the player pick a new one.
            HideCorner();
            RunAction([&] { ShowOutcome(index, board_->MarkCell(index, claim)); });
            return;
        case PiluneCorner::Action::PickCorner:
            shape2_->setGeometry(Image1(index).geometry());
            shape2_->raise();
            shape2_->show();
            Image1(index).SetSpokenState(kCornerSpoken);
            return;
        case PiluneCorner::Action::MarkRun:
            break;
    }

    RunAction([&] {
        const Board::RangeResult result = board_->MarkRange(
            press.first, press.second, claim,
            [this](int cell, Board::MarkOutcome outcome) { return ShowOutcome(cell, outcome); });
        // Closed or replaced meanwhile: what follows belongs to a game that is gone.
        if (Interrupted()) return;
        if (result.outcome == Board::RangeOutcome::Marked)
            Say(SpokenRun(press.first, press.second));
        if (result.outcome == Board::RangeOutcome::NotInLine) {
            Tell(kNotInLine, MessageIcon::Exclamation);
        } else if (!board_->IsActive()) {
            return;  // the run ended the game: its corner stays shown until the next game
        }
        DropCorner();
    });
}

bool Pilune::ShowOutcome(int cell, Board::MarkOutcome outcome) {
    switch (outcome) {
        case Board::MarkOutcome::Ignored:
            return true;
        case Board::MarkOutcome::Marked:
            ShowMark(cell);
            break;
        case Board::MarkOutcome::Missed: {
            ClearHighlight();
            ShowMark(cell);
            const QRect at = GeometryInTwips(Image1(cell));
            PlaceInTwips(*shape1_, at.x() - kMissMargin, at.y() - kMissMargin,
                         kCellSide + 2 * kMissMargin, kCellSide + 2 * kMissMargin);
            shape1_->raise();
            shape1_->show();
            // A run that misses on its first corner leaves both frames there.
            Image1(cell).SetSpokenState(corner_.Pending() && corner_.Cell() == cell
                                            ? kCornerSpoken + QStringLiteral(", ") + kMissSpoken
                                            : kMissSpoken);
            Tell(kMissed, MessageIcon::Exclamation);
            return false;
        }
        case Board::MarkOutcome::Won:
            ShowMark(cell);
            ClearHighlight();
            Tell(kWon, MessageIcon::Information);
            break;
    }
    // Let the cell be drawn before the next one of a run.
    return Yield();
}

void Pilune::ShowMark(int cell) {
    const Pictures& pictures = services().pictures;
    switch (board_->MarkOf(cell)) {
        case Board::Mark::Unmarked:
            Image1(cell).SetPicture(pictures.Blank());
            break;
        case Board::Mark::MarkedFilled:
            Image1(cell).SetPicture(pictures.Face(0));
            break;
        case Board::Mark::MarkedEmpty:
            Image1(cell).SetPicture(pictures.Ekis());
            break;
    }
}

void Pilune::ClearHighlight() {
    for (int i = 0; i < Board::kSide; ++i) {
        Label1(i).SetBackground(kClueBackground);
        Label2(i).SetBackground(kClueBackground);
    }
}

void Pilune::Image1_MouseMove(int index, Qt::MouseButtons, Qt::KeyboardModifiers, QPoint) {
    if (!board_->IsActive() || index == lastHoverCell_) return;
    lastHoverCell_ = static_cast<std::int16_t>(index);
    ClearHighlight();
    Label1(Board::RowOf(index)).SetBackground(kClueLit);
    Label2(Board::ColumnOf(index)).SetBackground(kClueLit);
}

void Pilune::MnuNew_Click() {
    if (board_->HasMarks() && board_->IsActive() && !Confirm(kNewGameQuestion)) return;
    StartNewGame();
}

}  // namespace tesmira
