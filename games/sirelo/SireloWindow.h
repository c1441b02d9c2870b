// Sirelo's window: a 10 by 10 board of cell pictures, each under a small label for a ray's count,
// the player's three arches lying on it as green outlines, a compass of eight arrow buttons around
// the counter of rays left, an "OK" button that ends the game with the check, and the three
// levels. Dragging an arrow onto a cell fires a ray from it, dragging an arch onto a cell moves its
// centre there, a right click crosses a cell out. Nothing here waits: every handler runs to its
// end at once.
#pragma once

#include <QPixmap>
#include <QPoint>
#include <array>
#include <cstdint>
#include <memory>

#include "GameWindow.h"
#include "SireloBoard.h"

class QPushButton;

namespace tesmira {

class IndexedLabel;
class OptionButtons;
class Shape;

class Sirelo : public GameWindow {
    Q_OBJECT

public:
    static constexpr GameId kGame = GameId::Sirelo;
    // What DraggedPiece and DraggedArrow hold while nothing of theirs is dragged.
    static constexpr std::int16_t kNothingDragged = 100;

    explicit Sirelo(Services& services);
    ~Sirelo() override;

    // Read access for tests.
    const SireloBoard& Model() const { return *board_; }
    IndexedLabel& Image1(int cell) const { return *image1_.at(Slot(cell)); }
    IndexedLabel& Label1(int cell) const { return *label1_.at(Slot(cell)); }
    IndexedLabel& Image2(int piece) const { return *image2_.at(Slot(piece)); }
    IndexedLabel& Image3(int direction) const { return *image3_.at(Slot(direction)); }
    IndexedLabel& Label2() const { return *label2_; }
    const Shape& Shape1() const { return *shape1_; }
    QPushButton& Command1() const { return *command1_; }
    OptionButtons& Option1() const { return *option1_; }
    std::int16_t DraggedPiece() const { return draggedPiece_; }
    std::int16_t DraggedArrow() const { return draggedArrow_; }
    // The pictures the window draws with: an arrow button's (also a ray's start), the arch.
    const QPixmap& ArrowPicture(int direction) const { return arrowPictures_.at(Slot(direction)); }
    const QPixmap& PiecePicture() const { return piecePicture_; }
    const QPixmap& PieceDragIcon() const { return pieceDragIcon_; }
    const QPixmap& ArrowDragIcon() const { return arrowDragIcon_; }
    // The cell whose rectangle holds, strictly inside, this point of a piece image (in pixels
    // from its top left); -1 in a gap between cells or on a cell's border.
    int CellUnderPiecePoint(int piece, QPoint pos) const;

protected:
    void MnuNew_Click() override;
    void NewGame() override;
    void Form_DragDrop() override;

private:
    void Form_Load();
    void Command1_Click();
    void Image1_MouseDown(int index, Qt::MouseButton button);
    void Image2_MouseDown(int index, Qt::MouseButton button, QPoint pos);
    void Image2_DragOver(int index);
    void Image3_DragOver(int index);
    void Image1_DragDrop(int index);
    void Image2_DragDrop(int index, QPoint pos);
    // A drop that does nothing but end the drag: on an arrow button, the counter, the form.
    void EndDrag();

    void MovePieceTo(int cell);
    void FireRayFrom(int cell);
    void ShowCell(int cell);
    void ShowRayLabels();
    void PlacePiece(int piece);
    void SetArrowsDraggable(bool draggable);
    void SetPiecesDraggable(bool draggable);

    std::unique_ptr<RandomSource> random_;
    std::unique_ptr<SireloBoard> board_;
    std::array<IndexedLabel*, SireloBoard::kCellCount> image1_{};   // board cells, by cell number
    std::array<IndexedLabel*, SireloBoard::kCellCount> label1_{};   // ray counts, by cell number
    std::array<IndexedLabel*, SireloBoard::kPieceCount> image2_{};  // the player's arches
    std::array<IndexedLabel*, SireloBoard::kDirectionCount> image3_{};  // arrows, by direction
    IndexedLabel* label2_;                                              // rays left
    Shape* shape1_;                                                     // frame of a dragged arrow
    QPushButton* command1_;                                             // "OK": the check
    std::unique_ptr<OptionButtons> option1_;  // "Inicial", "Medio", "Difícil"

    std::array<QPixmap, SireloBoard::kDirectionCount> arrowPictures_;
    QPixmap piecePicture_;
    QPixmap pieceDragIcon_;
    QPixmap arrowDragIcon_;

    std::int16_t draggedPiece_ = kNothingDragged;
    std::int16_t draggedArrow_ = kNothingDragged;
};

}  // namespace tesmira
