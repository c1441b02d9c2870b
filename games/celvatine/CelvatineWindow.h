// Celvatine's window: a board of 10 columns and 8 or 16 rows of cell pictures, the column clues
// above it and the row clues to its left, the counter of green cells still to place and the two
// difficulties below. The left button places or lifts a green face, any other button cycles a
// red X; a double click on a clue crosses out the unmarked cells of its line. A green face that
// breaks a rule is ringed in pink and ends the game. The window grows or shrinks with the
// difficulty at every new game, while it is hidden.
//
// The new game is the only waiting work: the frame runs it as a guarded action that hides the
// window and yields once before the resize, and a "Nuevo" asked for meanwhile runs after it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "CelvatinePuzzle.h"
#include "GameWindow.h"

namespace tesmira {

class IndexedLabel;
class OptionButtons;
class Shape;

class Celvatine : public GameWindow {
    Q_OBJECT

public:
    static constexpr GameId kGame = GameId::Celvatine;

    // Outer window heights per difficulty, frame, caption and menu bar included; the controls
    // below the board stand this far above the window's bottom edge.
    static constexpr std::array<int, 2> kOuterHeight = {3835, 5940};
    static constexpr int kLowerControlsFromBottom = 1100;
    // How much of the outer height the frame, caption and menu bar take: the design's 5475 twips
    // of client area belong to the 5940 twips of the "Avanzado" window.
    static constexpr int kFrameHeight = 5940 - 5475;
    static constexpr int kClientWidth = 3345;

    explicit Celvatine(Services& services);
    ~Celvatine() override;

    // Read access for tests.
    const CelvatinePuzzle& Model() const { return *puzzle_; }
    IndexedLabel& Image1(int cell) const { return *image1_.at(Slot(cell)); }
    IndexedLabel& Label1(int column) const { return *label1_.at(Slot(column)); }
    IndexedLabel& Label2(int row) const { return *label2_.at(Slot(row)); }
    IndexedLabel& Label3() const { return *label3_; }
    const Shape& Shape1() const { return *shape1_; }
    OptionButtons& Option1() const { return *option1_; }

protected:
    void MnuNew_Click() override;
    void MnuReset_Click() override { MnuREset_Click(); }
    void NewGame() override;

private:
    void Form_Load();
    void MnuREset_Click();
    void Image1_MouseDown(int index, Qt::MouseButton button);
    void Label1_DblClick(int index);
    void Label2_DblClick(int index);

    // Fits the window to the rows of `difficulty`: the row clues and cells shown, the client
    // height and the place of the controls below the board.
    void ApplyDifficulty(int difficulty);
    void CentreVertically();
    void ShowCell(int cell);
    void ShowAllCells();
    void RefreshCounter();

    std::unique_ptr<RandomSource> random_;
    std::unique_ptr<CelvatinePuzzle> puzzle_;
    std::array<IndexedLabel*, CelvatinePuzzle::kColumns> label1_{};       // column clues, by column
    std::array<IndexedLabel*, CelvatinePuzzle::kMaxRows> label2_{};       // row clues, by row
    std::array<IndexedLabel*, CelvatinePuzzle::kMaxCellCount> image1_{};  // cells, by cell number
    IndexedLabel* label3_;                    // green cells still to place
    Shape* shape1_;                           // the pink circle round the cell that broke a rule
    std::unique_ptr<OptionButtons> option1_;  // "Sencillo", "Avanzado"
    // A new game hid the window to resize it and has not shown it again yet; a new game that
    // takes over from it shows the window instead.
    bool hiddenForNewGame_ = false;
};

}  // namespace tesmira
