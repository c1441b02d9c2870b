// Nerla's window: a black board of 100 framed cells, each showing a coloured face and a label,
// and five colour counts below it. Releasing the left button on a cell's face or label claims the
// cell on the path, any other button claims it off the path; the frames show the model's green
// and red, and a removed clue leaves only its black frame, which takes no click. "Reiniciar"
// restarts the same puzzle without a question. Nothing here waits: every handler runs to its end
// at once.
#pragma once

#include <QPoint>
#include <array>
#include <memory>

#include "GameWindow.h"
#include "NerlaBoard.h"

namespace tesmira {

class IndexedLabel;
class OptionButtons;
class Shape;

class Nerla : public GameWindow {
    Q_OBJECT

public:
    static constexpr GameId kGame = GameId::Nerla;

    explicit Nerla(Services& services);
    ~Nerla() override;

    // Read access for tests.
    const NerlaBoard& Model() const { return *board_; }
    IndexedLabel& Fondo() const { return *fondo_; }
    Shape& Shape1(int cell) const { return *shape1_.at(Slot(cell)); }
    IndexedLabel& Image1(int cell) const { return *image1_.at(Slot(cell)); }
    IndexedLabel& Label1(int cell) const { return *label1_.at(Slot(cell)); }
    OptionButtons& Option1() const { return *option1_; }

protected:
    void MnuNew_Click() override;
    void MnuReset_Click() override;
    void NewGame() override;

private:
    void Form_Load();
    void Image1_MouseUp(int index, Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
                        QPoint pos);
    void Label1_MouseUp(int index, Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
                        QPoint pos);
    void Claim(int cell, Qt::MouseButton button);
    // How many clues were taken off the board.
    int HiddenCount() const;
    void ShowCell(int cell);
    void ShowBoard();

    std::unique_ptr<RandomSource> random_;
    std::unique_ptr<NerlaBoard> board_;
    IndexedLabel* fondo_;                                         // the black board background
    std::array<Shape*, NerlaBoard::kCellCount> shape1_{};         // cell frames, by cell number
    std::array<IndexedLabel*, NerlaBoard::kCellCount> image1_{};  // clue faces, by cell number
    std::array<IndexedLabel*, NerlaBoard::kCellCount> label1_{};  // clue labels, by cell number
    std::unique_ptr<OptionButtons> option1_;  // "4 Colores" to "8 colores.": 4 to 8 colours
};

}  // namespace tesmira
