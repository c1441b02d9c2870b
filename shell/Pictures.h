// Every picture of the shell, rendered from the SVG sources at the screen's pixel ratio: the
// shared faces and squares that the games borrow for their boards, the launcher's buttons and
// emblems, the game window icons, and the launcher's and About window's own pictures.
//
// Each picture is drawn the first time it is asked for and kept from then on, so that start-up
// pays only for what the first window shows; the launcher's glowing emblems, the slowest of all
// to draw, come later. Everything runs on the user-interface thread.
#pragma once

#include <QCursor>
#include <QIcon>
#include <QPixmap>
#include <array>
#include <optional>
#include <vector>

#include "GameTable.h"

namespace tesmira {

class Pictures {
public:
    static constexpr int kFaceCount = 9;

    explicit Pictures(qreal devicePixelRatio = 1.0);

    // Image1(0) to Image1(8): smiling faces in green, red, blue, yellow, orange, magenta, cyan and
    // light grey, then the white outline face; the games use them as their colours in this order.
    const QPixmap& Face(int index) const;
    const QPixmap& Blank() const;  // a black square
    const QPixmap& Ekis() const;   // a red cross on black

    const QPixmap& GameButton(int game) const;
    const QPixmap& GameEmblem(int game) const;
    const QIcon& GameIcon(int game) const;

    const QIcon& LauncherIcon() const;
    const QPixmap& LauncherIconPicture() const;
    const QPixmap& Thinker() const;
    const QPixmap& AboutLogo() const;
    const QCursor& HandCursor() const;

    // Draws the launcher's buttons, emblems and figure now, if they are not drawn yet: meant for
    // a moment when nothing else waits, such as while the splash is on show.
    void DrawLauncherPictures() const;

    // Every picture, drawn if need be, for the test that checks none is blank.
    std::vector<const QPixmap*> All() const;

private:
    static std::size_t Slot(int index) { return static_cast<std::size_t>(index); }

    qreal ratio_;
    // Drawn on first use; a picture that is asked for again is the same object.
    mutable std::array<std::optional<QPixmap>, kFaceCount> faces_;
    mutable std::optional<QPixmap> blank_;
    mutable std::optional<QPixmap> ekis_;
    mutable std::array<std::optional<QPixmap>, kGameCount> buttons_;
    mutable std::array<std::optional<QPixmap>, kGameCount> emblems_;
    mutable std::array<std::optional<QPixmap>, kGameCount> iconPictures_;
    mutable std::array<std::optional<QIcon>, kGameCount> icons_;
    mutable std::optional<QIcon> launcherIcon_;
    mutable std::optional<QPixmap> launcherIconPicture_;
    mutable std::optional<QPixmap> thinker_;
    mutable std::optional<QPixmap> aboutLogo_;
    mutable std::optional<QPixmap> handPicture_;
    mutable std::optional<QCursor> handCursor_;
};

}  // namespace tesmira
