// Pilune's window: 225 cell pictures under 15 column clues and beside 15 row clues, separator
// lines after every fifth row and column, and the three difficulties below. A left click claims a
// cell filled, any other button claims it empty; with Shift, Ctrl or Alt held the first click
// picks a corner and the second marks the whole straight run between them, drawn cell by cell.
// The clues of the cell under the pointer are lit. The first wrong mark loses, the last right one
// wins.
//
// A mark, and a run above all, is the frame's guarded action: it yields after each right mark so
// that the run is seen being drawn, the board takes no press meanwhile, and "Nuevo" stops the run
// at its next cell and deals once it has unwound.
#pragma once

#include <QPoint>
#include <array>
#include <cstdint>
#include <memory>

#include "GameWindow.h"
#include "PiluneBoard.h"
#include "PiluneCorner.h"

namespace tesmira {

class IndexedLabel;
class Line;
class OptionButtons;
class Shape;

class Pilune : public GameWindow {
    Q_OBJECT

public:
    static constexpr GameId kGame = GameId::Pilune;

    explicit Pilune(Services& services);
    ~Pilune() override;

    // Read access for tests.
    const PiluneBoard& Model() const { return *board_; }
    IndexedLabel& Image1(int cell) const { return *image1_.at(Slot(cell)); }
    IndexedLabel& Label1(int row) const { return *label1_.at(Slot(row)); }
    IndexedLabel& Label2(int column) const { return *label2_.at(Slot(column)); }
    const Line& Line1(int index) const { return *line1_.at(Slot(index)); }
    const Shape& Shape1() const { return *shape1_; }
    const Shape& Shape2() const { return *shape2_; }
    OptionButtons& Option1() const { return *option1_; }
    std::int16_t LastHoverCell() const { return lastHoverCell_; }
    bool RangePending() const { return corner_.Pending(); }
    std::int16_t RangeStart() const { return corner_.Cell(); }

protected:
    void NewGame() override;
    void MnuNew_Click() override;

private:
    void Form_Load();
    void Image1_MouseDown(int index, Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
                          QPoint pos);
    void Image1_MouseMove(int index, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
                          QPoint pos);
    // Shows one mark's outcome; after a right mark it yields once. False when the caller must
    // stop: the game is over, the window was closed, or another game was asked for meanwhile.
    bool ShowOutcome(int cell, PiluneBoard::MarkOutcome outcome);
    void ShowMark(int cell);
    void ClearHighlight();
    // Forgets the first corner of a run and hides its square; HideCorner only hides it.
    void DropCorner();
    void HideCorner();

    std::unique_ptr<RandomSource> random_;
    std::unique_ptr<PiluneBoard> board_;
    std::array<IndexedLabel*, PiluneBoard::kCellCount> image1_{};  // board cells, by cell number
    std::array<IndexedLabel*, PiluneBoard::kSide> label1_{};       // row clues, by row
    std::array<IndexedLabel*, PiluneBoard::kSide> label2_{};       // column clues, by column
    std::array<Line*, 4> line1_{};            // separators: two vertical, then two horizontal
    Shape* shape1_;                           // the circle round a missed cell
    Shape* shape2_;                           // the square on a run's first corner
    std::unique_ptr<OptionButtons> option1_;  // "Fácil", "Medio", "Difícil"

    std::int16_t lastHoverCell_ = 1000;  // 1000: no cell's clues are lit
    PiluneCorner corner_;
};

}  // namespace tesmira
