// Celvatine's window at work: the controls of the design and the cells made at load, the mouse
// turned into marks on the model, the messages of a win or a broken rule, "Nuevo" and
// "Reiniciar", and the new game that fits the window to the chosen difficulty.
#include "CelvatineWindow.h"

#include <QFont>
#include <QScreen>

#include "Fonts.h"
#include "IndexedLabel.h"
#include "OptionButtons.h"
#include "Shape.h"
#include "Twips.h"

namespace tesmira {
namespace {

using Puzzle = CelvatinePuzzle;
using Outcome = Puzzle::GreenOutcome;

const QColor kClueBackground(224, 224, 224);
const QColor kErrorCircle(255, 128, 255);

// Where the controls stand, in twips.
constexpr int kCellSide = 255;
constexpr int kPitch = 270;  // a cell and the 15 twips of window to its neighbour
// The board starts one pitch after the clue strips: 210 + 270 = 480. Row 2 of the board therefore
// has its top at 480 + 2 * 270 = 1020.
constexpr int kBoardLeft = 480, kBoardTop = 480;
constexpr int kColumnClueTop = 210, kRowClueLeft = 210;
constexpr int kCounterLeft = 2760, kCounterWidth = 375;
// How far the circle reaches past each side of its cell. The gap between cells is 15 twips, so it
// covers 45 twips of each neighbour.
constexpr int kCircleMargin = 60;

const QString kWon = QStringLiteral("Lo lograste!!");
// A screen reader hears this on the cell that broke a rule, as the player sees the circle.
const QString kCircled = QStringLiteral("error, círculo rosa");

// Cells are numbered row by row, both parts from 0: cell 23 is row 2, column 3.
QString PlaceName(int cell) { return CellName(cell / Puzzle::kColumns, cell % Puzzle::kColumns); }

// Gives text for the four rule breaks only; any other outcome yields an empty string, so the
// caller sorts those out first.
QString BreakMessage(Outcome outcome) {
    switch (outcome) {
        case Outcome::TouchesGreen:
            return QStringLiteral("Está pegada a otra verde.");
        case Outcome::NoBlueBeside:
            return QStringLiteral("No está pegada a una azul.");
        case Outcome::RowOverflow:
            return QStringLiteral("Has rebasado el nº de células en esa fila.");
        case Outcome::ColumnOverflow:
            return QStringLiteral("Has rebasado el nº de células en esa columna.");
        default:
            return {};
    }
}

}  // namespace

// The order matters at the end: Form_Load reads the geometry of the clue labels and selects a
// button of option1_, so both must exist before it is called. Only cell 0 is made here; Form_Load
// makes the others.
Celvatine::Celvatine(Services& services) : GameWindow(services, kGame) {
    QWidget& client = Client();
    const QColor text = palette().color(QPalette::WindowText);
    const auto clueLook = [&](IndexedLabel& label) {
        label.SetColours(kClueBackground, text);
        label.setAlignment(Qt::AlignCenter);
        label.setFrameStyle(QFrame::Box | QFrame::Plain);
        label.setLineWidth(1);
        label.setText(QStringLiteral("8"));
    };
    for (int column = 0; column < Puzzle::kColumns; ++column) {
        auto* label = new IndexedLabel(&client, column);
        PlaceInTwips(*label, kBoardLeft + kPitch * column, kColumnClueTop, kCellSide, kCellSide);
        clueLook(*label);
        label->setAccessibleName(QStringLiteral("Pista de la columna %1").arg(column + 1));
        connect(label, &IndexedLabel::DblClick, this, &Celvatine::Label1_DblClick);
        label1_[Slot(column)] = label;
    }
    // Row clues are made for the tallest board, whatever the difficulty; ApplyDifficulty later
    // hides those past the rows in use.
    for (int row = 0; row < Puzzle::kMaxRows; ++row) {
        auto* label = new IndexedLabel(&client, row);
        PlaceInTwips(*label, kRowClueLeft, kBoardTop + kPitch * row, kCellSide, kCellSide);
        clueLook(*label);
        label->setAccessibleName(QStringLiteral("Pista de la fila %1").arg(row + 1));
        connect(label, &IndexedLabel::DblClick, this, &Celvatine::Label2_DblClick);
        label2_[Slot(row)] = label;
    }

    image1_[0] = new IndexedLabel(&client, 0);
    PlaceInTwips(*image1_[0], kBoardLeft, kBoardTop, kCellSide, kCellSide);
    image1_[0]->SetPicture(services.pictures.Blank());
    image1_[0]->setAccessibleName(PlaceName(0));

    label3_ = new IndexedLabel(&client);
    // The top given here is only a starting value: ApplyDifficulty moves the counter and the
    // option buttons to suit the height of the window.
    PlaceInTwips(*label3_, kCounterLeft, 4920, kCounterWidth, kCellSide);
    label3_->SetColours(Qt::white, text);
    label3_->setFont(LayoutFont(QStringLiteral("Arial"), 9, QFont::Bold));
    label3_->setAlignment(Qt::AlignCenter);
    label3_->setFrameStyle(QFrame::Box | QFrame::Plain);
    label3_->setLineWidth(1);
    label3_->setText(QStringLiteral("88"));
    label3_->setAccessibleName(QStringLiteral("Caras verdes que faltan"));

    // "Sencillo" is given 105 twips more than the layout's 855, up to where "Avanzado" begins:
    // with the fonts at hand its last letter would be cut off.
    option1_ = std::make_unique<OptionButtons>(
        &client,
        std::vector<OptionButtons::Option>{{QStringLiteral("Sencillo"), {240, 4920, 960, 255}},
                                           {QStringLiteral("Avanzado"), {1200, 4920, 1095, 255}}},
        1);

    shape1_ = new Shape(&client, Shape::Kind::Circle);
    shape1_->SetBorderColor(kErrorCircle);
    shape1_->SetBorderWidth(4);
    shape1_->hide();

    Form_Load();
}

Celvatine::~Celvatine() = default;

void Celvatine::Form_Load() {
    // A damaged settings file may hold any value; Select keeps "Avanzado" then.
    option1_->Select(StoredLevel());
    // Cell i takes the left of its column's clue and the top of its row's clue.
    for (int cell = 1; cell < Puzzle::kMaxCellCount; ++cell) {
        // Cell 0 already exists, hence the start at 1. Cell 23 takes its left from column clue 3
        // (480 + 3 * 270 = 1290) and its top from row clue 2 (1020), so moving a clue label in the
        // constructor moves its cells too.
        auto* image = new IndexedLabel(&Client(), cell);
        const QRect column = GeometryInTwips(Label1(cell % Puzzle::kColumns));
        const QRect row = GeometryInTwips(Label2(cell / Puzzle::kColumns));
        PlaceInTwips(*image, column.x(), row.y(), kCellSide, kCellSide);
        image->SetPicture(services().pictures.Blank());
        image->setAccessibleName(PlaceName(cell));
        image1_[Slot(cell)] = image;
    }
    // Connected in a loop of its own so that cell 0, made in the constructor, is included.
    for (IndexedLabel* image : image1_)
        connect(image, &IndexedLabel::MouseDown, this,
                [this](int index, Qt::MouseButton button) { Image1_MouseDown(index, button); });
    random_ = services().makeRandom();
    // The puzzle is handed a reference to the random source, not ownership, so random_ must be set
    // first and stay alive as long as the puzzle draws from it.
    puzzle_ = std::make_unique<Puzzle>(*random_);
    StartNewGame();
}

void Celvatine::NewGame() {
    // Resized while hidden, so that the player never sees the board half fitted.
    if (isVisible()) {
        // Kept in a member because the return after Yield can leave the window hidden. A later
        // call then finds isVisible() false, yet still knows that it has to show the window again.
        hiddenForNewGame_ = true;
        hide();
    }
    if (!Yield()) return;

    const int difficulty = option1_->Selected();
    SaveLevel(difficulty);
    // Sizes the window before it is shown and uses only the chosen difficulty, since the model
    // still holds the previous game until NewPuzzle runs.
    ApplyDifficulty(difficulty);
    if (hiddenForNewGame_) {
        hiddenForNewGame_ = false;
        show();
        CentreVertically();
    }
    // Clears all 16 row clues, while the loop further down fills only the rows in use. After a
    // change from 16 rows to 8, the hidden labels keep no old numbers.
    for (IndexedLabel* row : label2_) row->clear();

    puzzle_->NewPuzzle(difficulty);
    ShowAllCells();
    for (int column = 0; column < Puzzle::kColumns; ++column)
        Label1(column).setText(QString::number(puzzle_->ColumnClue(column)));
    for (int row = 0; row < puzzle_->Rows(); ++row)
        Label2(row).setText(QString::number(puzzle_->RowClue(row)));
    label3_->SetBackground(Qt::white);
    RefreshCounter();
    shape1_->hide();
    // Goes through every cell, as the one that broke a rule in the last game may lie in a row that
    // is now hidden.
    for (IndexedLabel* image : image1_) image->SetSpokenState({});
}

// Fits the window to a level that must be a valid index of kOuterHeight. For level 0, rows 0 to 7
// and cells 0 to 79 are visible and the rest are hidden, not destroyed, so that a later change of
// level can show them again.
void Celvatine::ApplyDifficulty(int difficulty) {
    const int rows = Puzzle::RowsOf(difficulty);
    for (int row = 0; row < Puzzle::kMaxRows; ++row) Label2(row).setVisible(row < rows);
    for (int cell = 0; cell < Puzzle::kMaxCellCount; ++cell)
        Image1(cell).setVisible(cell < rows * Puzzle::kColumns);

    // The height is that of the whole window: the frame is taken off for the client area, and the
    // lower controls are measured up from the same figure.
    const int outer = kOuterHeight[Slot(difficulty)];
    SetClientSize(kClientWidth, outer - kFrameHeight);
    const int top = outer - kLowerControlsFromBottom;
    for (int i = 0; i < option1_->Count(); ++i)
        MoveInTwips(option1_->Button(i), GeometryInTwips(option1_->Button(i)).x(), top);
    MoveInTwips(*label3_, kCounterLeft, top);
    adjustSize();
}

// Called after show(), because Qt knows the size of the title bar and borders only once the window
// is on screen. The horizontal position stays: with 1040 pixels available from 0 and a frame 600
// high, the top goes to 220.
void Celvatine::CentreVertically() {
    const QRect screenArea = screen()->availableGeometry();
    const QRect frame = frameGeometry();
    move(frame.x(), screenArea.y() + (screenArea.height() - frame.height()) / 2);
}

void Celvatine::ShowCell(int cell) {
    const Pictures& pictures = services().pictures;
    IndexedLabel& image = Image1(cell);
    // Blue is asked first because blue cells take no marks; by its mark alone such a cell would be
    // drawn blank.
    if (puzzle_->IsBlue(cell)) {
        image.SetPicture(pictures.Face(2));
        return;
    }
    switch (puzzle_->MarkOf(cell)) {
        case Puzzle::CellMark::Unmarked:
            image.SetPicture(pictures.Blank());
            break;
        case Puzzle::CellMark::GreenMark:
            image.SetPicture(pictures.Face(0));
            break;
        case Puzzle::CellMark::CrossMark:
            image.SetPicture(pictures.Ekis());
            break;
    }
}

void Celvatine::ShowAllCells() {
    for (int cell = 0; cell < puzzle_->CellCount(); ++cell) ShowCell(cell);
}

// Read from the model each time instead of counted here, so lifting a green mark or crossing it
// out raises the number without further code.
void Celvatine::RefreshCounter() { label3_->setText(QString::number(puzzle_->GreensLeft())); }

void Celvatine::Image1_MouseDown(int index, Qt::MouseButton button) {
    if (ActionUnderWay() || index >= puzzle_->CellCount()) return;
    // Any button but the left one, the middle one included, works as the right button.
    if (button != Qt::LeftButton) {
        if (puzzle_->CycleCross(index)) {
            ShowCell(index);
            RefreshCounter();
        }
        return;
    }
    const Outcome outcome = puzzle_->PlaceOrLiftGreen(index);
    if (outcome == Outcome::Ignored) return;
    // The cell and the counter are brought up to date before any message, so the player reads it
    // beside the mark that caused it.
    ShowCell(index);
    RefreshCounter();
    if (outcome == Outcome::Won) {
        Tell(kWon, MessageIcon::Information);
    } else if (outcome != Outcome::Lifted && outcome != Outcome::Placed) {
        // Only the four rule breaks get here, so ErrorCell() names a real cell and not kNoCell.
        IndexedLabel& error = Image1(puzzle_->ErrorCell());
        const QRect at = GeometryInTwips(error);
        // For cell 0 at 480, 480 the circle starts at 420, 420 and is 255 + 2 * 60 = 375 twips
        // wide and high.
        PlaceInTwips(*shape1_, at.x() - kCircleMargin, at.y() - kCircleMargin,
                     kCellSide + 2 * kCircleMargin, kCellSide + 2 * kCircleMargin);
        // Cells 1 and up were created after the circle and so lie above it in Qt's stacking order;
        // without this they would cover it.
        shape1_->raise();
        shape1_->show();
        error.SetSpokenState(kCircled);
        Tell(BreakMessage(outcome), MessageIcon::Exclamation);
    }
}

void Celvatine::Label1_DblClick(int index) {
    if (ActionUnderWay() || !puzzle_->IsActive()) return;
    puzzle_->CrossOutColumn(index);
    // The cells of a column are 10 apart: column 3 on 8 rows redraws 3, 13 and so on to 73.
    for (int row = 0; row < puzzle_->Rows(); ++row) ShowCell(row * Puzzle::kColumns + index);
    RefreshCounter();
}

void Celvatine::Label2_DblClick(int index) {
    if (ActionUnderWay() || !puzzle_->IsActive() || index >= puzzle_->Rows()) return;
    puzzle_->CrossOutRow(index);
    for (int column = 0; column < Puzzle::kColumns; ++column)
        ShowCell(index * Puzzle::kColumns + column);
    RefreshCounter();
}

void Celvatine::MnuNew_Click() {
    // Asks only when a running game has marks to lose; a finished or untouched one is replaced at
    // once.
    if (puzzle_->IsActive() && puzzle_->HasMarks() && !Confirm(kNewGameQuestion)) return;
    StartNewGame();
}

void Celvatine::MnuREset_Click() {
    // A finished game cannot be reset, as ClearMarks works only while the game is on. No circle
    // needs hiding below either: one appears only with a broken rule, which ends the game.
    if (!puzzle_->IsActive()) return;
    if (!Confirm(kResetQuestion)) return;
    puzzle_->ClearMarks();
    ShowAllCells();
    RefreshCounter();
}

}  // namespace tesmira
