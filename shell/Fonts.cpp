#include "Fonts.h"

#include <QApplication>
#include <cmath>

#include "FreedMemory.h"

#ifdef TESMIRA_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace tesmira {

FontConfigurationReader::FontConfigurationReader() {
#ifdef TESMIRA_FONTCONFIG
    // The toolkit's own later call finds the configuration loaded and returns at once. Reading
    // it leaves scratch memory free in this thread's own part of the heap, where nothing else
    // would reuse it.
    thread_ = std::thread([] {
        FcInit();
        ReturnFreedMemory();
    });
#endif
}

FontConfigurationReader::~FontConfigurationReader() { Wait(); }

void FontConfigurationReader::Wait() {
#ifndef Q_OS_WIN
    if (thread_.joinable()) thread_.join();
#endif
}

void InstallFontSubstitutions() {
    const QStringList sans = {"Liberation Sans", "Arimo", "DejaVu Sans"};
    QFont::insertSubstitutions("Arial", sans);
    QFont::insertSubstitutions("Tahoma", sans);
    QFont::insertSubstitutions("MS Sans Serif", sans);
    QFont::insertSubstitutions("Arial Black", {"DejaVu Sans", "Liberation Sans"});
    QApplication::setFont(DefaultControlFont());
}

QFont LayoutFont(const QString& family, double points, QFont::Weight weight) {
    QFont font(family);
    font.setPixelSize(static_cast<int>(std::lround(points * 96.0 / 72.0)));
    font.setWeight(weight);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

QFont DefaultControlFont() { return LayoutFont("MS Sans Serif", 8.25); }

}  // namespace tesmira
