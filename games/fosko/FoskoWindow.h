// The Fosko window: the domino puzzle on a black panel, one coloured face per pip value, the seven
// counters of cells still free, the three boards to choose from, and frames over the board for the
// dominoes marked, the given double six, the two-cell cursor and, on request, the solution.
//
// The first puzzle is generated on a one-shot timer, so the window is on screen before the work
// starts. Generation is the frame's guarded action and yields once per attempt; meanwhile the
// board ignores the mouse, "Nuevo" stops it and starts the generation again once it has unwound,
// and a window closed meanwhile abandons it and touches nothing more.
#pragma once

#include <QTimer>
#include <array>
#include <cstdint>
#include <memory>

#include "FoskoCursor.h"
#include "FoskoPuzzle.h"
#include "GameWindow.h"
#include "OptionButtons.h"

namespace tesmira {

class IndexedLabel;
class Shape;

class Fosko : public GameWindow {
    Q_OBJECT

public:
    static constexpr GameId kGame = GameId::Fosko;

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
    const FoskoCursor& Cursor() const { return cursor_; }
    std::int16_t LastHoverCell() const { return cursor_.LastHoverCell(); }

protected:
    void NewGame() override;
    void MnuNew_Click() override;
    void MnuReset_Click() override;
    void MnuSolut_Click() override;
    // The panel and the window background: the cursor leaves the board.
    void Form_MouseMove() override;

private:
    void Form_Load();
    void Timer1_Timer();
    bool BeforeAttempt();
    void Image1_MouseMove(int index);
    void Image1_MouseDown(int index, Qt::MouseButton button);
    void MarkDomino(int cell);
    void TakeBackDomino(int cell);

    // Board events count only while a puzzle is in play and no new one is being made.
    bool Playing() const { return model_.Active() && !ActionUnderWay(); }
    Shape& CursorFrame() const { return Shape1(model_.CursorSlot()); }
    void SetCursorSize(Shape& frame) const;
    // Draws the cursor frame as Cursor() stands.
    void ShowCursor();
    // What a screen reader hears of the frame on a cell: the cursor's colour and orientation, or
    // the marked domino and the side of its other cell; empty for none.
    QString FrameOn(int cell) const;
    void SpeakFrames();
    void ShowCounter(int value);
    void ShowStartCounters();

    std::unique_ptr<RandomSource> random_;
    FoskoPuzzle model_;
    FoskoCursor cursor_;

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
