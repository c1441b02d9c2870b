// Ardix's window: the player's sea with its column counts above and row counts beside it, and a
// black panel with the player's green bar, the computer's blue bar and the row of ships the
// computer has completed. One button leads the player through a turn ("Disparar", "Cancelar
// disparo", "Pasar turno"); a left click claims a cell as a ship, any other button crosses it.
// Two option buttons choose who moves first.
//
// The computer's turn runs as the frame's guarded action with "Nuevo" refused: it pauses before
// every pass of its rules, so that its bar is seen growing, and meanwhile the board and the button
// take no input. Closing the window ends the turn at its next pause. When the computer opens a
// game, the first turn waits for a one-shot timer so that the window is on screen first.
#pragma once

#include <QPushButton>
#include <QTimer>
#include <array>
#include <chrono>
#include <cstdint>
#include <memory>

#include "ArdixBoard.h"
#include "ArdixComputer.h"
#include "GameWindow.h"
#include "OptionButtons.h"

namespace tesmira {

class IndexedLabel;
class Shape;

class Ardix : public GameWindow {
    Q_OBJECT

public:
    static constexpr GameId kGame = GameId::Ardix;
    // The wait before each pass of the computer's rules.
    static constexpr std::chrono::milliseconds kStepPause{200};

    // What the turn button stands for; its caption follows.
    enum class TurnButton { Shoot, CancelShot, PassTurn, Hidden };

    explicit Ardix(Services& services);
    ~Ardix() override;

    // Read access for tests.
    const ArdixBoard& Model() const { return *board_; }
    const ArdixComputer& Computer() const { return *computer_; }
    IndexedLabel& Image1(int cell) const { return *image1_.at(Slot(cell)); }
    IndexedLabel& Label1(int column) const { return *label1_.at(Slot(column)); }
    IndexedLabel& Label2(int row) const { return *label2_.at(Slot(row)); }
    IndexedLabel& Label5() const { return *label5_; }
    IndexedLabel& Label6() const { return *label6_; }
    IndexedLabel& Image3(int slot) const { return *image3_.at(Slot(slot)); }
    Shape& Shape1(int bar) const { return *shape1_.at(Slot(bar)); }
    Shape& Shape2() const { return *shape2_; }
    QPushButton& Command1() const { return *command1_; }
    const OptionButtons& Option1() const { return *option1_; }
    OptionButtons& Option1() { return *option1_; }
    const QTimer& Timer1() const { return timer1_; }
    // False while the computer's turn (or any other action of the window) is under way.
    bool InputAllowed() const { return !ActionUnderWay(); }
    TurnButton Button() const { return button_; }
    bool Armed(int cell) const { return armed_.at(Slot(cell)); }

    // The computer player's count of known cells in line with a cell, offered by the window too.
    std::int16_t Pegadas(int cell) { return computer_->Pegadas(cell); }

protected:
    void NewGame() override;
    void MnuNew_Click() override;

private:
    void Form_Load();
    void Command1_Click();
    void Image1_MouseDown(int index, Qt::MouseButton button);
    void Label1_DblClick(int column);
    void Label2_Click(int row);
    void Timer1_Timer();
    void ComputerTurn();
    void FinishByComputer(ArdixComputer::Outcome outcome);
    // The last step of a board action: the cell and the bar redrawn, then the win check.
    void AfterBoardAction(int cell);

    void SetButton(TurnButton button);
    void Arm(bool armed);
    void ShowCell(int cell);
    void ShowPlayerBar();
    void ShowComputerBar();
    void ShowSlots();

    std::unique_ptr<RandomSource> random_;
    std::unique_ptr<ArdixBoard> board_;
    std::unique_ptr<ArdixComputer> computer_;

    Shape* shape2_;                                                  // the panel's black background
    std::array<Shape*, 2> shape1_{};                                 // bar frames: player, computer
    std::array<IndexedLabel*, ArdixBoard::kCellCount> image1_{};     // board cells, by cell number
    std::array<IndexedLabel*, ArdixBoard::kSeaSide> label1_{};       // column counts, by sea column
    std::array<IndexedLabel*, ArdixBoard::kSeaSide> label2_{};       // row counts, by sea row
    IndexedLabel* label5_;                                           // the computer's bar
    IndexedLabel* label6_;                                           // the player's bar
    std::array<IndexedLabel*, ArdixComputer::kSlotCount> image3_{};  // completed-ship slots
    QPushButton* command1_;                                          // the turn button
    std::unique_ptr<OptionButtons> option1_;  // "Con ventaja", "Sin ventaja": who moves first
    QTimer timer1_;                           // the computer's opening move, once shown

    TurnButton button_ = TurnButton::Shoot;
    std::array<bool, ArdixBoard::kCellCount> armed_{};
    // The bars' widths as drawn, in twips: "Nuevo" asks once either side has shown progress.
    int playerBarTwips_ = 0;
    int computerBarTwips_ = 0;
};

}  // namespace tesmira
