// The layouts name Windows fonts; these helpers map them onto fonts a Linux desktop has and size
// text in pixels, so that text fits the controls the layouts give it whatever the screen's DPI.
#pragma once

#include <QFont>
#include <QString>
#ifndef Q_OS_WIN
#include <thread>
#endif

namespace tesmira {

// Reads the desktop's font configuration on a thread of its own, begun before the application
// object is built, so that it runs while the toolkit connects to the display instead of when the
// first text is measured. Where the toolkit finds fonts some other way it does nothing.
class FontConfigurationReader {
public:
    FontConfigurationReader();
    ~FontConfigurationReader();
    FontConfigurationReader(const FontConfigurationReader&) = delete;
    FontConfigurationReader& operator=(const FontConfigurationReader&) = delete;

    // Returns once the configuration has been read: call it before any text is measured.
    void Wait();

private:
#ifndef Q_OS_WIN  // fonts come from the system there, and not every Windows tool chain has threads
    std::thread thread_;
#endif
};

// Maps "Arial", "Tahoma", "MS Sans Serif" and "Arial Black" to installed fonts. Call once, before
// any window is built.
void InstallFontSubstitutions();

// A font of the layouts: family as named there, size in points at 96 dots per inch.
QFont LayoutFont(const QString& family, double points, QFont::Weight weight = QFont::Normal);

// The font of controls that name none.
QFont DefaultControlFont();

}  // namespace tesmira
