// Uvo's window: a black board of 16 by 12 touching tiles and three colour counts below it. The
// group under the pointer is crossed out when it has two or more tiles; a click removes it, and
// the tiles above fall and the empty columns close up before the player's eyes, because every
// write the model reports is drawn as it happens, with a yield to the event loop after each dealt
// cell, each cell the group search takes, each removed tile and each shifted cell of the fall.
//
// While the board is being dealt, searched or moved, `Busy` keeps the board's own handlers out.
// "Nuevo" is accepted at any time: during a deal, a search or a move it stops that action at its
// next step and the new game starts once the action has unwound, so nothing of the old action
// ever touches the new board.
#pragma once

#include <QElapsedTimer>
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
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
    // How long the steps of a deal and of a fall stay on screen at least, while the window is
    // visible: long enough that the board is seen filling and the tiles are seen dropping row by
    // row, short enough that a move comes to rest quickly. A fall of many tiles shares out its
    // budget, so that even the largest move is over in about half a second.
    struct Pace {
        std::chrono::microseconds dealtTile;
        std::chrono::microseconds fallenRow;   // one row of one column's fall
        std::chrono::microseconds fallBudget;  // the most a move's rows may take together
    };
    static constexpr Pace kPace{std::chrono::microseconds(1000), std::chrono::microseconds(20000),
                                std::chrono::microseconds(400000)};

    explicit Uvo(Services& services);
    ~Uvo() override;

    // Read access for tests.
    const UvoBoard& Model() const { return *board_; }
    IndexedLabel& Image2(int cell) const { return *image2_.at(Slot(cell)); }
    IndexedLabel& Label1() const { return *label1_; }
    OptionButtons& Option1() const { return *option1_; }
    bool Busy() const { return busy_; }
    const std::vector<std::int16_t>& HoverGroup() const { return hoverGroup_; }

    // Tests deal and move without pauses.
    void SetPace(Pace pace) { pace_ = pace; }

protected:
    void MnuNew_Click() override;
    void Form_MouseMove() override;

private:
    static std::size_t Slot(int index) { return static_cast<std::size_t>(index); }

    void Form_Load();
    void NewGame();
    void RefreshTiles();
    void Image2_MouseMove(int index);
    void Image2_Click(int index);
    void Label1_MouseMove();

    // Runs an action that yields; a new game asked for meanwhile starts when it has unwound.
    void RunAction(const std::function<void()>& action);
    // Draws one reported cell and yields where the fall, removal or deal wants it. False stops
    // the model: the window was closed or a new game was asked for.
    bool ShowChange(const UvoBoard::CellChange& change);
    void ShowCell(int cell, std::int16_t value);
    bool Pause();
    bool PacedPause(std::chrono::microseconds pace);
    std::chrono::microseconds RowPace() const;
    bool AnyTileHidden() const;
    bool Interrupted() const { return IsClosed() || newGameRequested_; }

    std::unique_ptr<RandomSource> random_;
    std::unique_ptr<UvoBoard> board_;
    IndexedLabel* label1_;                                      // the black board behind the tiles
    std::array<IndexedLabel*, UvoBoard::kCellCount> image2_{};  // tiles, by cell number
    std::unique_ptr<OptionButtons> option1_;  // "Inicial", "Medio", "Avanzado": 3, 4, 5 colours

    bool busy_ = false;
    std::vector<std::int16_t> hoverGroup_;
    bool actionUnderWay_ = false;
    bool newGameRequested_ = false;
    bool shiftMoved_ = false;  // the fall's shift under way has moved a tile
    int removedTiles_ = 0;     // by the move under way
    Pace pace_ = kPace;
    QElapsedTimer paceClock_;
};

}  // namespace tesmira
