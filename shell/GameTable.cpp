#include "GameTable.h"

namespace tesmira {
namespace {

// Client sizes in twips; Celvatine and Nerla set theirs again when they load.
const std::array<GameFrame, kGameCount> kFrames = {{
    {"Fosko", true, true, {3255, 4185}, true},
    {"Celvatine", true, false, {3345, 5475}, false},
    {"Pilune", false, false, {5280, 5880}, false},
    {"Dova", false, false, {3390, 4095}, false},
    {"Sirelo", false, false, {2910, 3810}, false},
    {"Ardix", false, false, {6225, 3600}, false},
    {"Uvo", false, false, {4530, 3825}, false},
    {"Nerla", true, false, {6735, 5220}, true},
}};

QString Spaced(const QString& text) {
    QString spaced;
    for (const QChar letter : text) {
        if (!spaced.isEmpty()) spaced += ' ';
        spaced += letter;
    }
    return spaced;
}

}  // namespace

const GameFrame& FrameOf(int game) { return kFrames.at(static_cast<std::size_t>(game)); }

QString LauncherTitle(int game) {
    return QStringLiteral("\u00B7  ") + Spaced(QString(FrameOf(game).name).toUpper()) +
           QStringLiteral("  \u00B7");
}

QString WindowCaption(int game) {
    return QStringLiteral("  ") + Spaced(QString(FrameOf(game).name).toLower());
}

}  // namespace tesmira
