// The launcher, Form1: the start-up window and the only way into the eight games. Its load is the
// program's start-up: it reads the settings and shows the About window as a splash before the
// launcher itself appears. Pointing at one of the eight round buttons shows that game's emblem in
// the ring and its title below it; clicking the button hides the launcher and opens the game.
// From the keyboard, Tab and the arrows move between the buttons and the figure, pointing at
// each as the mouse would, and Space or Enter clicks.
#pragma once

#include <QPointer>
#include <QWidget>
#include <array>
#include <cstdint>

#include "GameRegistry.h"
#include "GameTable.h"
#include "GameWindow.h"
#include "Services.h"

class QLabel;

namespace tesmira {

class GameWindow;
class IndexedLabel;
class KeyboardCursor;
class Shape;

class Form1 : public QWidget {
    Q_OBJECT

public:
    Form1(Services& services, const GameRegistry& games);

    // The start-up sequence; it returns once the About window has been closed, and the caller
    // then shows the launcher.
    void Form_Load();
    // Shows the launcher as the window the keys go to, as a game window opens: without a window
    // manager to do it, and so that a screen reader presents it.
    void ShowActive();

    std::int16_t LastHover() const { return lastHover_; }
    IndexedLabel& Image2(int index) const { return *image2_.at(Slot(index)); }  // game buttons
    IndexedLabel& Image3(int index) const { return *image3_.at(Slot(index)); }  // emblems
    IndexedLabel& Image4() const { return *image4_; }  // the thinking figure: About
    IndexedLabel& Label1() const { return *label1_; }  // the title of the game pointed at
    // The game window opened last, while it is open.
    GameWindow* OpenGame() const { return openGame_; }
    KeyboardCursor& Keys() const { return *keys_; }

signals:
    // The launcher was closed: the program ends.
    void Unloaded();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    static std::size_t Slot(int index) { return static_cast<std::size_t>(index); }

    void Form_Resize();
    void Image2_MouseMove(int index);
    void Image2_Click(int index);
    void Image3_MouseMove(int index);
    void Image4_Click();
    void ResetHover();
    void HideEmblems();
    void ShowAbout();
    void SetPictures();

    Services& services_;
    const GameRegistry& games_;
    KeyboardCursor* keys_;
    std::int16_t lastHover_ = 7;
    Shape* shape1_;  // the ring through the buttons
    Shape* shape2_;  // the square around the ring
    std::array<IndexedLabel*, kGameCount> image2_{};
    std::array<IndexedLabel*, kGameCount> image3_{};
    IndexedLabel* image4_;
    IndexedLabel* label1_;
    QPointer<GameWindow> openGame_;
};

}  // namespace tesmira
