// The Fosko window: the domino puzzle on a black panel, one coloured face per pip value, the seven
// counters of cells still free, the three boards to choose from, and frames over the board for the
// dominoes marked, the given double six, the two-cell cursor and, on request, the solution.
//
// The first puzzle is generated on a one-shot timer, so the window is on screen before the work
// starts. Generation yields to the event loop once per attempt; meanwhile the board ignores the
// mouse, "Nuevo" (or a stray tick) does not start a second generation inside the first, and a
// window closed meanwhile abandons the generation and touches nothing more.
#pragma once

#include <QTimer>
#include <array>
#include <cstdint>
#include <memory>

#include "FoskoPuzzle.h"
#include "GameWindow.h"
#include "OptionButtons.h"

namespace tesmira {

class IndexedLabel;
class Shape;

class Fosko : public GameWindow {
    Q_OBJECT

public:
    // LastHoverCell after a domino was marked or taken back: no cell, so the next move over any
    // cell evaluates the cursor again.
    static constexpr std::int16_t kNoHoverCell = 150;

    explicit Fosko(Services& services);
    ~Fosko() override;

    // Read-only access for tests.
    const FoskoPuzzle& Model() const { return model_; }
    IndexedLabel& Image1(int cell) const { return *image1_.at(Slot(cell)); }
    IndexedLabel& Image2(int value) const { return *image2_.at(Slot(value)); }
    IndexedLabel& Label1(int value) const { return *label1_.at(Slot(value)); }
    IndexedLabel& Label4() const { return *label4_; }
    Shape& Shape1(int slot) const { return *shape1_.at(Slot(slot)); }
    Shape& Shape2() const { return *shape2_; }
    Shape& Shape3(int tile) const { return *shape3_.at(Slot(tile)); }
    const OptionButtons& Option1() const { return *option1_; }
    const QTimer& Timer1() const { return timer1_; }
    std::int16_t LastHoverCell() const { return lastHoverCell_; }
    // True from the start of NewGame until its new board is shown.
    bool Generating() const { return generating_; }

protected:
    void MnuNew_Click() override;
    void MnuReset_Click() override;
    void MnuSolut_Click() override;
    // The panel and the window background: the cursor leaves the board.
    void Form_MouseMove() override;

private:
    static std::size_t Slot(int index) { return static_cast<std::size_t>(index); }

    void Form_Load();
    void Timer1_Timer();
    void NewGame();
    bool BeforeAttempt();
    void Image1_MouseMove(int index);
    void Image1_MouseDown(int index, Qt::MouseButton button);
    void TurnCursor(int cell);
    void MarkDomino(int cell);
    void TakeBackDomino(int cell);

    // Board events count only while a puzzle is in play and no new one is being made.
    bool Playing() const { return model_.Active() && !generating_; }
    Shape& CursorFrame() const { return Shape1(model_.CursorSlot()); }
    void SetCursorSize(Shape& frame) const;
    void ShowCounter(int value);
    void ShowStartCounters();

    std::unique_ptr<RandomSource> random_;
    FoskoPuzzle model_;
    std::int16_t lastHoverCell_ = 0;
    bool generating_ = false;

    Shape* shape2_;                                                 // the black panel behind it all
    std::array<IndexedLabel*, FoskoPuzzle::kCellCount> image1_{};   // board cells, by cell number
    std::array<IndexedLabel*, FoskoPuzzle::kValueCount> image2_{};  // the face of each value
    std::array<IndexedLabel*, FoskoPuzzle::kValueCount> label1_{};  // free cells of each value
    IndexedLabel* label4_;                                      // "Pensando..." while generating
    std::unique_ptr<OptionButtons> option1_;                    // "Fácil", "Medio", "Difícil"
    std::array<Shape*, FoskoPuzzle::kSlotCount + 1> shape1_{};  // domino frames, by slot
    std::array<Shape*, FoskoPuzzle::kTileCount + 1> shape3_{};  // solution ovals, by tile
    QTimer timer1_;                                             // the first game, once shown
};

}  // namespace tesmira
