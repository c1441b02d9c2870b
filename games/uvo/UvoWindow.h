// Uvo's window: a black board of 16 by 12 touching tiles and three colour counts below it. The
// group under the pointer is crossed out when it has two or more tiles; a click removes it, and
// the tiles above fall and the empty columns close up before the player's eyes, because every
// write the model reports is drawn as it happens, with a yield to the event loop after each dealt
// cell, each cell the group search takes, each removed tile and each shifted cell of the fall.
//
// The deal, the group search and the move run as the frame's guarded actions; while one runs, or
// once the game is over, `Busy` keeps the board's own handlers out. "Nuevo" is accepted at any
// time: during a deal, a search or a move it stops that action at its next step and the new game
// starts once the action has unwound, so nothing of the old action ever touches the new board.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "GameWindow.h"
#include "UvoBoard.h"

namespace tesmira {

class IndexedLabel;
class OptionButtons;

class Uvo : public GameWindow {
    Q_OBJECT

public:
    static constexpr GameId kGame = GameId::Uvo;

    // How long the steps of a deal and of a fall stay on screen: long enough that the board is
    // seen filling and the tiles are seen dropping row by row, short enough that a move comes to
    // rest quickly. A fall of many tiles shares out its budget, so that even the largest move is
    // over in about half a second.
    static constexpr std::chrono::milliseconds kDealtTilePace{1};
    static constexpr std::chrono::milliseconds kFallenRowPace{20};  // one row of one column's fall
    static constexpr std::chrono::milliseconds kFallBudget{400};    // a move's rows together

    explicit Uvo(Services& services);
    ~Uvo() override;

    // Read access for tests.
    const UvoBoard& Model() const { return *board_; }
    IndexedLabel& Image2(int cell) const { return *image2_.at(Slot(cell)); }
    IndexedLabel& Label1() const { return *label1_; }
    OptionButtons& Option1() const { return *option1_; }
    // A deal, a search or a move is under way, or the game is over: the board takes no input.
    bool Busy() const { return ActionUnderWay() || !board_->IsActive(); }
    const std::vector<std::int16_t>& HoverGroup() const { return hoverGroup_; }

protected:
    void NewGame() override;
    void MnuNew_Click() override;
    void Form_MouseMove() override;

private:
    void Form_Load();
    void RefreshTiles();
    void Image2_MouseMove(int index);
    void Image2_Click(int index);
    void Label1_MouseMove();

    // Draws one reported cell and waits where the fall, removal or deal wants it. False stops
    // the model: the window was closed or a new game was asked for.
    bool ShowChange(const UvoBoard::CellChange& change);
    void ShowCell(int cell, std::int16_t value);
    std::chrono::milliseconds RowPace() const;

    std::unique_ptr<RandomSource> random_;
    std::unique_ptr<UvoBoard> board_;
    IndexedLabel* label1_;                                      // the black board behind the tiles
    std::array<IndexedLabel*, UvoBoard::kCellCount> image2_{};  // tiles, by cell number
    std::unique_ptr<OptionButtons> option1_;  // "Inicial", "Medio", "Avanzado": 3, 4, 5 colours

    std::vector<std::int16_t> hoverGroup_;
    bool shiftMoved_ = false;  // the fall's shift under way has moved a tile
    int removedTiles_ = 0;     // by the move under way
};

}  // namespace tesmira
