// Pictures of the game windows for the players' manual, taken from the real window in the middle
// of a game. Each game's window tests have one test that plays a little and calls this; it saves
// the window only when scripts/manual-pictures asks for it (TESMIRA_MANUAL_PICTURES names the
// folder), so the ordinary test run writes nothing.
#pragma once

#include <QString>
#include <QWidget>

namespace tesmira {

// Saves `window` as <game>.png in the folder TESMIRA_MANUAL_PICTURES names, if it names one.
// False when asked to save and the picture could not be written.
bool SaveManualPicture(QWidget& window, const QString& game);

}  // namespace tesmira
