// Dova's window: a 5 by 5 board of cell pictures, each with a clue label on top, a black tray
// below it with the five pieces and the counter of probes left, and the two kinds of clue. A left
// click on an empty cell probes it, any other button crosses it; a piece is dragged from the tray
// onto an occupied cell. The first wrong piece shows the whole arrangement and frames the wrong
// cell; five right pieces win. Nothing here waits: every handler runs to its end at once.
#pragma once

#include <QPixmap>
#include <QPoint>
#include <array>
#include <cstdint>
#include <memory>

#include "DovaBoard.h"
#include "GameWindow.h"

namespace tesmira {

class IndexedLabel;
class OptionButtons;
class Shape;

class Dova : public GameWindow {
    Q_OBJECT

public:
    static constexpr GameId kGame = GameId::Dova;
    // `DraggedPiece` when no drag is under way.
    static constexpr std::int16_t kNoPiece = 100;

    explicit Dova(Services& services);
    ~Dova() override;

    // Read access for tests.
    const DovaBoard& Model() const { return *board_; }
    IndexedLabel& Image1(int cell) const { return *image1_.at(Slot(cell)); }
    IndexedLabel& Label1(int cell) const { return *label1_.at(Slot(cell)); }
    IndexedLabel& Image2(int piece) const { return *image2_.at(Slot(piece)); }
    IndexedLabel& Label2() const { return *label2_; }
    const Shape& Shape1() const { return *shape1_; }
    const Shape& Shape2() const { return *shape2_; }
    OptionButtons& Option1() const { return *option1_; }
    std::int16_t DraggedPiece() const { return draggedPiece_; }
    // The picture of a piece in the tray and the icon its drag shows.
    const QPixmap& PiecePicture(int piece) const { return piecePictures_.at(Slot(piece)); }
    const QPixmap& PieceDragIcon(int piece) const { return dragIcons_.at(Slot(piece)); }

protected:
    void MnuNew_Click() override;
    void NewGame() override;
    void Form_DragDrop() override;

private:
    void Form_Load();
    void Label1_MouseDown(int index, Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
                          QPoint pos);
    void Image2_DragOver(int index);
    void Image1_DragDrop(int index, QPoint pos);
    void Label1_DragDrop(int index, QPoint pos);
    void Image2_DragDrop(int index, QPoint pos);
    void Label2_DragDrop(int index, QPoint pos);
    // A drop on cell `cell`, by its picture or by its clue label.
    void DropOnCell(int cell);
    void EndGameDisplay(std::int16_t wrongCell);
    // The picture and clue label of a cell as the model's state of it says.
    void ShowCell(int cell);
    // The pointing hand over a cell, or the arrow.
    void SetCellPointer(int cell, bool hand);

    std::unique_ptr<RandomSource> random_;
    std::unique_ptr<DovaBoard> board_;
    std::array<IndexedLabel*, DovaBoard::kCellCount> image1_{};   // cell pictures, by cell number
    std::array<IndexedLabel*, DovaBoard::kCellCount> label1_{};   // clue labels, by cell number
    std::array<IndexedLabel*, DovaBoard::kPieceCount> image2_{};  // tray pieces, by piece number
    IndexedLabel* label2_;                                        // the probes left
    Shape* shape1_;                                               // the tray
    Shape* shape2_;                           // the frame round a wrong piece's cell
    std::unique_ptr<OptionButtons> option1_;  // "Secillo", "Avanzado"
    std::array<QPixmap, DovaBoard::kPieceCount> piecePictures_;
    std::array<QPixmap, DovaBoard::kPieceCount> dragIcons_;

    std::int16_t draggedPiece_ = kNoPiece;
};

}  // namespace tesmira
