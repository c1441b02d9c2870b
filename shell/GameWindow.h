// The frame every game window shares: caption and icon, its place when it opens, a fixed client
// area, the "Juego" menu with its window-wide F2 and F1 keys, the help command, the question asked
// before a game under way is thrown away, and closing back to the launcher.
//
// A game derives from it, builds its board on Client() in its constructor (the window's load) and
// overrides the menu handlers it has. Work that yields to the event loop goes through Yield(),
// which reports whether the window is still open. A closed window deletes itself, but only once no
// yield of its own is under way, so a handler that was interrupted by closing can always unwind
// safely.
#pragma once

#include <QMainWindow>
#include <cstdint>

#include "Dialogs.h"
#include "GameTable.h"
#include "Services.h"

class QAction;
class QMenu;

namespace tesmira {

inline const QString kNewGameQuestion = QStringLiteral("Quieres empezar otra partida?");
inline const QString kResetQuestion = QStringLiteral("Quieres reiniciar la partida?");
inline const QString kSolutionQuestion = QStringLiteral("Quieres ver la solución?");
inline const QString kHelpDocument = QStringLiteral("Instrucciones.htm");

class GameWindow : public QMainWindow {
    Q_OBJECT

public:
    GameWindow(Services& services, GameId game);
    ~GameWindow() override;

    GameId Game() const { return game_; }
    int GameIndex() const { return static_cast<int>(game_); }

    // Places the window, centred on the screen or on `launcherArea` as the game's frame says, and
    // shows it in the normal state.
    void Open(const QRect& launcherArea);

    // True from the moment the window was closed.
    bool IsClosed() const { return closed_; }

    // The client area, where the game places its controls.
    QWidget& Client() const { return *client_; }

    QMenu& MnuGame() const { return *mnuGame_; }
    QAction& MnuNew() const { return *mnuNew_; }
    QAction* MnuReset() const { return mnuReset_; }  // nullptr where the game has none
    QAction* MnuSolut() const { return mnuSolut_; }  // nullptr where the game has none
    QAction& MnuHelp() const { return *mnuHelp_; }

signals:
    // The window was closed; the launcher shows itself again.
    void Closed();

protected:
    // The pointer moving over the client area where no control takes it: the window background,
    // and the shapes, which let the mouse through.
    virtual void Form_MouseMove() {}

    virtual void MnuNew_Click() {}
    virtual void MnuReset_Click() {}
    virtual void MnuSolut_Click() {}
    void MnuHelp_Click();

    // Form_Unload: whatever closes the window, nothing is asked or stored.
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    Services& services() const { return services_; }

    // The question before a game under way is discarded: OK and Cancel, the question icon; true
    // for OK. A closed window asks nothing and answers false.
    bool Confirm(const QString& text, const QString& title = kAppTitle);
    // A message with an OK button; a closed window shows none.
    void Tell(const QString& text, MessageIcon icon, const QString& title = kAppTitle);

    // Lets pending events run once. False when the window has been closed meanwhile (or before):
    // the caller stops its work then.
    bool Yield();

    // This game's entry of the levels table, and storing it.
    std::int16_t StoredLevel() const;
    void SaveLevel(int value);

    void SetClientSize(int widthTwips, int heightTwips);

private:
    void ReleaseWhenIdle();

    Services& services_;
    GameId game_;
    QWidget* client_;
    QMenu* mnuGame_;
    QAction* mnuNew_;
    QAction* mnuReset_ = nullptr;
    QAction* mnuSolut_ = nullptr;
    QAction* mnuHelp_;
    bool closed_ = false;
    int yieldDepth_ = 0;
    bool released_ = false;
};

}  // namespace tesmira
