// The layouts name Windows fonts; these helpers map them onto fonts a Linux desktop has and size
// text in pixels, so that text fits the controls the layouts give it whatever the screen's DPI.
#pragma once

#include <QFont>
#include <QString>

namespace tesmira {

// Maps "Arial", "Tahoma", "MS Sans Serif" and "Arial Black" to installed fonts. Call once, before
// any window is built.
void InstallFontSubstitutions();

// A font of the layouts: family as named there, size in points at 96 dots per inch.
QFont LayoutFont(const QString& family, double points, QFont::Weight weight = QFont::Normal);

// The font of controls that name none.
QFont DefaultControlFont();

}  // namespace tesmira
