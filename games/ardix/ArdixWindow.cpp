// Ardix's window at work: the board and the panel built at load, the player's turn led by the one
// button, claims and crosses on the cells and whole lines from the count labels, and the
// computer's paced turn run through the frame, which refuses "Nuevo" while it lasts.
#include "ArdixWindow.h"

#include "IndexedLabel.h"
#include "KeyboardCursor.h"
#include "Shape.h"
#include "Twips.h"

namespace tesmira {
namespace {

using Board = ArdixBoard;

// Where the controls stand, in twips.
constexpr int kCellLeft = 180, kCellTop = 150, kCellPitch = 270, kCellSide = 255;
constexpr int kBarLeft = 3480, kBarWidth = 2415, kBarHeight = 255;
constexpr int kPlayerBarTop = 240, kComputerBarTop = 600;
constexpr int kSlotSide = 255;
// A bar wider than this shows that its side has made progress.
constexpr int kProgressShownTwips = 20;

struct SlotPlace {
    int left;
    int top;
};
constexpr std::array<SlotPlace, ArdixComputer::kSlotCount> kSlotPlaces = {{
    {4200, 960},  {4440, 960},  {4680, 960},  {4920, 960},                 // the 4-ship
    {3840, 1320}, {4080, 1320}, {4320, 1320},                              // a 3-ship
    {4800, 1320}, {5040, 1320}, {5280, 1320},                              // the other
    {3720, 1680}, {3960, 1680}, {4440, 1680}, {4680, 1680}, {5160, 1680},  // the 2-ships
    {5400, 1680},                                                          //
    {3720, 2040}, {4260, 2040}, {4860, 2040}, {5400, 2040},                // the singles
}};

const QColor kBarFrame(64, 64, 64);
const QColor kPlayerBar(0, 128, 0), kPlayerBarText(128, 255, 128);
const QColor kComputerBar(0, 0, 255), kComputerBarText(0, 255, 255);

const QString kMissed = QStringLiteral("Fallaste!");
const QString kPlayerWon = QStringLiteral("Me has ganado!");
const QString kComputerWon = QStringLiteral("Te he ganado!!");
const QString kTooEasy = QStringLiteral("Demasiado fácil. Jugamos otra.");

constexpr int kOpensSecond = 1;  // "Sin ventaja": the computer moves first

void ThinBorder(IndexedLabel& label) {
    label.setFrameStyle(QFrame::Box | QFrame::Plain);
    label.setLineWidth(1);
}

// The bar's share of its frame, to the nearest twip: cut off to whole twips, some widths would
// come out a pixel short.
int BarTwips(int progress) { return (progress * kBarWidth + 50) / 100; }

// A bar's length alone shows its progress; a screen reader says it in figures.
QString SpokenProgress(int progress) { return QStringLiteral("%1 de 100").arg(progress); }

// What a screen reader hears when the computer hands the turn back: its shot, its progress, and
// the button that is the player's again.
QString ComputerTurnSentence(int shot, int progress) {
    QString sentence;
    if (shot != ArdixComputer::kNoShot)
        sentence =
            QStringLiteral("El ordenador disparó a la %1. ")
                .arg(
                    CellName(shot / ArdixBoard::kSide - 1, shot % ArdixBoard::kSide - 1).toLower());
    return sentence + QStringLiteral("Ordenador, %1. Disparar").arg(SpokenProgress(progress));
}

}  // namespace

Ardix::Ardix(Services& services)
    : GameWindow(services, kGame),
      random_(services.makeRandom()),
      board_(std::make_unique<Board>(*random_)),
      computer_(std::make_unique<ArdixComputer>(*board_)) {
    QWidget& client = Client();

    // The panel first, so that the bars and slots lie on it.
    shape2_ = new Shape(&client, Shape::Kind::Rectangle);
    shape2_->SetBorderColor(Qt::black);
    shape2_->SetFill(Qt::black);
    PlaceInTwips(*shape2_, 3360, 120, 2655, 2295);
    for (int bar = 0; bar < 2; ++bar) {
        auto* frame = new Shape(&client, Shape::Kind::Rectangle);
        frame->SetBorderColor(kBarFrame);
        PlaceInTwips(*frame, kBarLeft, bar == 0 ? kPlayerBarTop : kComputerBarTop, kBarWidth,
                     kBarHeight);
        shape1_[Slot(bar)] = frame;
    }
    label6_ = new IndexedLabel(&client);
    label6_->SetColours(kPlayerBar, kPlayerBarText);
    label6_->setText(QStringLiteral("Jug "));
    label5_ = new IndexedLabel(&client);
    label5_->SetColours(kComputerBar, kComputerBarText);
    label5_->setText(QStringLiteral("Pc "));
    label6_->setAccessibleName(QStringLiteral("Progreso del jugador"));
    label5_->setAccessibleName(QStringLiteral("Progreso del ordenador"));
    // Their names already say whose they are; "Jug" and "Pc" would be spelt out.
    label6_->SetSpokenText({});
    label5_->SetSpokenText({});
    for (IndexedLabel* bar : {label6_, label5_}) {
        bar->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        ThinBorder(*bar);
        bar->SetKeyboardSkipped();  // the panel only shows; the cursor stays on the sea
    }
    PlaceInTwips(*label6_, kBarLeft, kPlayerBarTop, 0, kBarHeight);
    PlaceInTwips(*label5_, kBarLeft, kComputerBarTop, 0, kBarHeight);

    for (int slot = 0; slot < ArdixComputer::kSlotCount; ++slot) {
        auto* image = new IndexedLabel(&client, slot);
        PlaceInTwips(*image, kSlotPlaces[Slot(slot)].left, kSlotPlaces[Slot(slot)].top, kSlotSide,
                     kSlotSide);
        image->SetKeyboardSkipped();
        image->setAccessibleName(QStringLiteral("Barcos del ordenador, casilla %1").arg(slot + 1));
        image3_[Slot(slot)] = image;
    }

    command1_ = new QPushButton(&client);
    PlaceInTwips(*command1_, 3360, 2640, 2655, 495);
    connect(command1_, &QPushButton::clicked, this, [this] { Command1_Click(); });

    option1_ = std::make_unique<OptionButtons>(
        &client,
        std::vector<OptionButtons::Option>{
            {QStringLiteral("Con ventaja"), {480, 3240, 1335, 255}},
            {QStringLiteral("Sin ventaja"), {1800, 3240, 1335, 255}}},
        0);

    // The design's first cell and first count labels; the load adds the rest.
    image1_[0] = new IndexedLabel(&client, 0);
    label1_[0] = new IndexedLabel(&client, 0);
    label2_[0] = new IndexedLabel(&client, 0);

    timer1_.setInterval(1);
    connect(&timer1_, &QTimer::timeout, this, &Ardix::Timer1_Timer);

    Form_Load();
}

Ardix::~Ardix() = default;

void Ardix::Form_Load() {
    option1_->Select(StoredLevel());

    QWidget& client = Client();
    for (int cell = 0; cell < Board::kCellCount; ++cell) {
        if (cell > 0) image1_[Slot(cell)] = new IndexedLabel(&client, cell);
        IndexedLabel& image = Image1(cell);
        PlaceInTwips(image, kCellLeft + kCellPitch * (cell % Board::kSide),
                     kCellTop + kCellPitch * (cell / Board::kSide), kCellSide, kCellSide);
        image.raise();
        image.setVisible(Board::IsSeaCell(cell));
        // Grid rows and columns 1 to 10 are the sea's, as the player counts them.
        image.setAccessibleName(CellName(cell / Board::kSide - 1, cell % Board::kSide - 1));
        connect(&image, &IndexedLabel::MouseDown, this,
                [this](int index, Qt::MouseButton button) { Image1_MouseDown(index, button); });
    }
    const QColor windowText = palette().color(QPalette::WindowText);
    const QColor windowBackground = palette().color(QPalette::Base);
    for (int k = 0; k < Board::kSeaSide; ++k) {
        if (k > 0) label1_[Slot(k)] = new IndexedLabel(&client, k);
        if (k > 0) label2_[Slot(k)] = new IndexedLabel(&client, k);
        for (IndexedLabel* count : {label1_[Slot(k)], label2_[Slot(k)]}) {
            count->SetColours(windowBackground, windowText);
            count->setAlignment(Qt::AlignCenter);
            ThinBorder(*count);
        }
        PlaceInTwips(Label1(k), 450 + kCellPitch * k, 150, kCellSide, kCellSide);
        PlaceInTwips(Label2(k), 180, 420 + kCellPitch * k, kCellSide, kCellSide);
        Label1(k).setAccessibleName(QStringLiteral("Barcos de la columna %1").arg(k + 1));
        Label2(k).setAccessibleName(QStringLiteral("Barcos de la fila %1").arg(k + 1));
        connect(&Label1(k), &IndexedLabel::DblClick, this, &Ardix::Label1_DblClick);
        connect(&Label2(k), &IndexedLabel::Click, this, &Ardix::Label2_Click);
    }

    // The generator was seeded from the clock when the window was built, the only seeding while
    // the window lives.
    StartNewGame();
}

void Ardix::NewGame() {
    timer1_.stop();
    const int opener = option1_->Selected();
    SaveLevel(opener);

    computer_->StartGame(board_->NewPuzzle());
    Arm(false);
    for (int cell = 0; cell < Board::kCellCount; ++cell) ShowCell(cell);
    for (int k = 0; k < Board::kSeaSide; ++k) {
        Label1(k).setText(QString::number(board_->ColumnCount(k)));
        Label2(k).setText(QString::number(board_->RowCount(k)));
    }
    ShowSlots();

    SetButton(TurnButton::Shoot);
    command1_->setEnabled(true);
    playerBarTwips_ = computerBarTwips_ = 0;
    for (IndexedLabel* bar : {label6_, label5_}) {
        ResizeInTwips(*bar, 0, kBarHeight);
        bar->SetSpokenState(SpokenProgress(0));
    }
    computer_->SetFirstTurn(false);

    if (opener != kOpensSecond) return;
    if (isVisible()) {
        computer_->SetFirstTurn(true);
        ComputerTurn();
    } else {
        timer1_.start();  // still loading: the computer moves once the window is on screen
    }
}

void Ardix::Timer1_Timer() {
    timer1_.stop();
    computer_->SetFirstTurn(true);
    ComputerTurn();
}

void Ardix::Command1_Click() {
    if (!InputAllowed()) return;
    switch (button_) {
        case TurnButton::Shoot:
            Arm(true);
            SetButton(TurnButton::CancelShot);
            break;
        case TurnButton::CancelShot:
            Arm(false);
            SetButton(TurnButton::Shoot);
            break;
        case TurnButton::PassTurn:
            ComputerTurn();
            break;
        case TurnButton::Hidden:
            break;
    }
}

void Ardix::Image1_MouseDown(int index, Qt::MouseButton button) {
    if (!board_->IsActive() || !InputAllowed()) return;
    if (armed_[Slot(index)]) {
        board_->Shoot(index);
        Arm(false);
        SetButton(TurnButton::PassTurn);
        RunAction([this, index] {
            if (!Yield()) return;
            AfterBoardAction(index);
        });
        return;
    }
    if (button_ == TurnButton::CancelShot) return;  // while armed, only armed cells respond
    if (button == Qt::LeftButton) {
        if (board_->Claim(index).outcome == Board::ClaimOutcome::Missed) {
            for (int cell = 0; cell < Board::kCellCount; ++cell) ShowCell(cell);
            Tell(kMissed, MessageIcon::Exclamation);
            SetButton(TurnButton::Hidden);
            ShowPlayerBar();
            return;
        }
    } else {
        board_->ToggleMark(index);
    }
    AfterBoardAction(index);
}

void Ardix::AfterBoardAction(int cell) {
    ShowCell(cell);
    ShowPlayerBar();
    if (!board_->IsWon()) return;
    // The shot or claim that showed the last ship cell has ended the game on the board.
    SetButton(TurnButton::Hidden);
    Tell(kPlayerWon, MessageIcon::Information);
}

void Ardix::Label1_DblClick(int column) {
    if (button_ == TurnButton::CancelShot) return;
    for (int row = 0; row < Board::kSeaSide; ++row)
        Image1_MouseDown(Board::SeaCell(row, column), Qt::RightButton);
}

void Ardix::Label2_Click(int row) {
    if (button_ == TurnButton::CancelShot) return;
    for (int column = 0; column < Board::kSeaSide; ++column)
        Image1_MouseDown(Board::SeaCell(row, column), Qt::RightButton);
}

void Ardix::MnuNew_Click() {
    const bool progress =
        playerBarTwips_ > kProgressShownTwips || computerBarTwips_ > kProgressShownTwips;
    if (board_->IsActive() && progress && !Confirm(kNewGameQuestion)) return;
    StartNewGame();
}

void Ardix::ComputerTurn() {
    RunAction(
        [this] {
            SetButton(TurnButton::Hidden);
            if (!Yield()) return;

            const auto step = [this] {
                if (!Pause(kStepPause)) return false;
                ShowComputerBar();
                ShowSlots();
                return true;
            };
            ArdixComputer::Outcome outcome = computer_->Deduce(step);
            if (outcome == ArdixComputer::Outcome::Stopped) return;  // closed: touch nothing more
            if (outcome != ArdixComputer::Outcome::Continue) {
                FinishByComputer(outcome);
                return;
            }
            const int shot = computer_->ComputerShot(*random_);
            outcome = computer_->Deduce(step);
            if (outcome == ArdixComputer::Outcome::Stopped) return;
            ShowComputerBar();
            if (outcome != ArdixComputer::Outcome::Continue) {
                FinishByComputer(outcome);
                return;
            }
            SetButton(TurnButton::Shoot);
            Say(ComputerTurnSentence(shot, computer_->ComputerProgress()));
            computer_->SetFirstTurn(false);
        },
        NewGameWhileAction::Refused);
}

void Ardix::FinishByComputer(ArdixComputer::Outcome outcome) {
    if (outcome == ArdixComputer::Outcome::TooEasy) {
        Tell(kTooEasy, MessageIcon::Information);
        StartNewGame();  // runs as soon as this turn has unwound, without asking
        return;
    }
    board_->EndGame();
    // The button stays hidden: "Nuevo" starts the next game once this turn has unwound.
    Tell(kComputerWon, MessageIcon::Information);
}

void Ardix::SetButton(TurnButton button) {
    button_ = button;
    switch (button) {
        case TurnButton::Shoot:
            command1_->setText(QStringLiteral("Disparar"));
            break;
        case TurnButton::CancelShot:
            command1_->setText(QStringLiteral("Cancelar disparo"));
            break;
        case TurnButton::PassTurn:
            command1_->setText(QStringLiteral("Pasar turno"));
            break;
        case TurnButton::Hidden:
            KeepFocusOnBoard(*command1_);
            break;
    }
    command1_->setVisible(button != TurnButton::Hidden);
}

void Ardix::Arm(bool armed) {
    for (int cell = 0; cell < Board::kCellCount; ++cell) {
        const bool arm =
            armed && Board::IsSeaCell(cell) && board_->ViewOf(cell) == Board::View::Covered;
        armed_[Slot(cell)] = arm;
        if (arm)
            Image1(cell).setCursor(services().pictures.HandCursor());
        else
            Image1(cell).unsetCursor();
    }
}

void Ardix::ShowCell(int cell) {
    const Pictures& pictures = services().pictures;
    IndexedLabel& image = Image1(cell);
    // The face's colour tells the ship's kind, the outline water; a reader is told what it means.
    switch (board_->ViewOf(cell)) {
        case Board::View::Covered:
            image.SetPicture(pictures.Blank());
            image.SetSpokenState({});
            break;
        case Board::View::Crossed:
            image.SetPicture(pictures.Ekis());
            image.SetSpokenState({});
            break;
        case Board::View::ShipShown:
            image.SetPicture(pictures.Face(board_->SolutionOf(cell)));
            image.SetSpokenState(QStringLiteral("barco"));
            break;
        case Board::View::WaterShown:
            image.SetPicture(pictures.Face(Pictures::kFaceCount - 1));
            image.SetSpokenState(QStringLiteral("agua"));
            break;
    }
}

void Ardix::ShowPlayerBar() {
    playerBarTwips_ = BarTwips(board_->PlayerProgress());
    ResizeInTwips(*label6_, playerBarTwips_, kBarHeight);
    const QString progress = SpokenProgress(board_->PlayerProgress());
    if (progress != label6_->SpokenState()) Say(QStringLiteral("Jugador, ") + progress);
    label6_->SetSpokenState(progress);
}

void Ardix::ShowComputerBar() {
    computerBarTwips_ = BarTwips(computer_->ComputerProgress());
    ResizeInTwips(*label5_, computerBarTwips_, kBarHeight);
    label5_->SetSpokenState(SpokenProgress(computer_->ComputerProgress()));
}

void Ardix::ShowSlots() {
    const Pictures& pictures = services().pictures;
    const ArdixComputer::Slots& filled = computer_->SlotsOf();
    for (int slot = 0; slot < ArdixComputer::kSlotCount; ++slot) {
        const std::int16_t type = filled[Slot(slot)];
        const bool empty = type == ArdixComputer::kEmptySlot;
        Image3(slot).SetPicture(pictures.Face(empty ? Pictures::kFaceCount - 1 : type));
        Image3(slot).SetSpokenState(empty ? QStringLiteral("sin barco") : QStringLiteral("barco"));
    }
}

}  // namespace tesmira
