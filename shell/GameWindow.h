// The frame every game window shares: caption and icon, its place when it opens, a fixed client
// area, the "Juego" menu with its window-wide F2 and F1 keys, the help command, the question asked
// before a game under way is thrown away, and closing back to the launcher.
//
// A game derives from it, declares its `kGame`, builds its board on Client() in its constructor
// (the window's load), implements NewGame() and overrides the menu handlers it has.
//
// Waiting work. Whatever lets events run in the middle of a handler (a generation that yields, a
// run marked cell by cell, a paced computer turn, a fall shown row by row) runs as a guarded
// action: RunAction(work), inside which Yield() and Pause() let events run and answer false as soon
// as the window was closed or a new game was asked for. The work then stops at once and touches
// nothing more. A new game asked for meanwhile (StartNewGame(), from "Nuevo" or F2) never runs
// inside the action: it runs once the action has unwound, unless the action refuses it, in which
// case "Nuevo" is not even offered to the game. The window deletes itself only once no action and
// no wait of its own is under way, so an interrupted handler can always unwind safely.
#pragma once

#include <QMainWindow>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "Dialogs.h"
#include "GameTable.h"
#include "Services.h"

class QAction;
class QEventLoop;
class QMenu;

namespace tesmira {

class KeyboardCursor;

inline const QString kNewGameQuestion = QStringLiteral("Quieres empezar otra partida?");
inline const QString kResetQuestion = QStringLiteral("Quieres reiniciar la partida?");
inline const QString kSolutionQuestion = QStringLiteral("Quieres ver la solución?");
inline const QString kHelpDocument = QStringLiteral("Instrucciones.htm");

// The game's own help page, "manual/fosko.htm", beside the manual; it opens the manual at the
// game's section.
inline QString HelpPageOf(GameId game) {
    const std::string_view folder = FrameOf(game).folder;
    return QStringLiteral("manual/%1.htm")
        .arg(QString::fromUtf8(folder.data(), static_cast<qsizetype>(folder.size())));
}

class GameWindow : public QMainWindow {
    Q_OBJECT

public:
    GameWindow(Services& services, GameId game);
    ~GameWindow() override;

    GameId Game() const { return game_; }
    int GameIndex() const { return IndexOf(game_); }

    // Places the window, centred on the screen or on `launcherArea` as the game's frame says, and
    // shows it in the normal state. `launcherFrame` is the decoration around the launcher, which
    // this window gets too once the window manager has framed it.
    void Open(const QRect& launcherArea, const QMargins& launcherFrame = {});

    // True from the moment the window was closed.
    bool IsClosed() const { return closed_; }

    // The client area, where the game places its controls.
    QWidget& Client() const { return *client_; }

    QMenu& MnuGame() const { return *mnuGame_; }
    QAction& MnuNew() const { return *mnuNew_; }
    QAction* MnuReset() const { return mnuReset_; }  // nullptr where the game has none
    QAction* MnuSolut() const { return mnuSolut_; }  // nullptr where the game has none
    QAction& MnuHelp() const { return *mnuHelp_; }
    // The keyboard's way onto the board; it holds the keyboard focus while the board has it.
    KeyboardCursor& Keys() const { return *keys_; }

    // True while a guarded action (a new game's generation included) runs.
    bool ActionUnderWay() const { return !actions_.empty(); }
    // Grows by one at every new game.
    std::uint64_t GameSerial() const { return serial_; }

signals:
    // The window was closed; the launcher shows itself again.
    void Closed();

protected:
    // What "Nuevo" does while an action runs: remembered and run once the action has unwound, or
    // refused outright (the press is dropped before MnuNew_Click).
    enum class NewGameWhileAction { Deferred, Refused };

    // The game's new-game routine: store the level, deal, show. It always runs as a guarded action
    // of its own, started by StartNewGame(); never call it directly.
    virtual void NewGame() {}

    // The pointer moving over the client area where no control takes it: the window background,
    // and the shapes, which let the mouse through.
    virtual void Form_MouseMove() {}
    // A drag of this window dropped on the client area where no control takes it.
    virtual void Form_DragDrop() {}

    virtual void MnuNew_Click() {}
    virtual void MnuReset_Click() {}
    virtual void MnuSolut_Click() {}
    void MnuHelp_Click();

    // Form_Unload: whatever closes the window, nothing is asked or stored.
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    Services& services() const { return services_; }

    // A control array's index as the position in the array that holds it.
    static std::size_t Slot(int index) { return static_cast<std::size_t>(index); }

    // Runs NewGame() now when no action is under way. Otherwise the action under way is told to
    // stop (its Yield() and Pause() answer false from now on) and NewGame() runs once it has
    // unwound. A closed window starts nothing.
    void StartNewGame();

    // Runs `work` as a guarded action. Actions may nest; the outermost one runs the new game
    // asked for meanwhile when it ends.
    void RunAction(const std::function<void()>& work,
                   NewGameWhileAction whileRunning = NewGameWhileAction::Deferred);

    // Lets pending events run once. False when the window has been closed or a new game was asked
    // for meanwhile (or before): the caller stops its work then.
    bool Yield();
    // True once Yield() and Pause() would answer false, without letting events run: the work of
    // the action under way must stop.
    bool Interrupted() const { return !MayGoOn(); }
    // The wait of a paced step: `duration` scaled by the pace setting, with events live and no CPU
    // spent, in a window that is on screen (a hidden one only yields). It ends early, and answers
    // false, as Yield() does.
    bool Pause(std::chrono::milliseconds duration);

    // The question before a game under way is discarded: OK and Cancel, the question icon; true
    // for OK. A closed window asks nothing and answers false.
    bool Confirm(const QString& text, const QString& title = kAppTitle);
    // A message with an OK button; a closed window shows none.
    void Tell(const QString& text, MessageIcon icon, const QString& title = kAppTitle);
    // Tells a screen reader what changed away from the keyboard cursor ("Salió por la fila 3"),
    // or what the computer did; what changes under the cursor it hears without being told.
    void Say(const QString& sentence);
    // Before `leaving` hides or turns off: if it has the keyboard focus, the focus goes back to
    // the board, not on to a level option where the next arrow would change the level.
    void KeepFocusOnBoard(const QWidget& leaving);

    // This game's entry of the levels table, and storing it.
    std::int16_t StoredLevel() const;
    void SaveLevel(int value);

    void SetClientSize(int widthTwips, int heightTwips);

    // One of the game's own pictures (":/dova/king.svg"), rendered at the screen's pixel ratio;
    // a screen reader calls it `spokenName` wherever it is shown.
    QPixmap Picture(const QString& resource, QSize logicalSize, const QString& spokenName = {});

private:
    struct Action {
        std::uint64_t serial;
        NewGameWhileAction whileRunning;
    };

    // No reason to stop: open, no new game asked for, the game the action began on still on.
    bool MayGoOn() const;
    bool NewGameRefused() const;
    void RunPendingNewGames();
    void WakePauses();
    // After a wait: releases a window closed meanwhile, and answers whether the work may go on.
    bool AfterWait();
    void ReleaseWhenIdle();

    Services& services_;
    GameId game_;
    QWidget* client_;
    KeyboardCursor* keys_;
    QMenu* mnuGame_;
    QAction* mnuNew_;
    QAction* mnuReset_ = nullptr;
    QAction* mnuSolut_ = nullptr;
    QAction* mnuHelp_;
    bool closed_ = false;
    bool released_ = false;
    std::uint64_t serial_ = 0;
    std::vector<Action> actions_;  // the actions under way, innermost last
    bool newGamePending_ = false;
    int waits_ = 0;                    // Yield() and Pause() calls under way
    std::vector<QEventLoop*> pauses_;  // the event loops of the pauses under way
};

}  // namespace tesmira
