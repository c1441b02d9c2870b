// Every picture of the shell, rendered once from the SVG sources at the screen's pixel ratio: the
// shared faces and squares that the games borrow for their boards, the launcher's buttons and
// emblems, the game window icons, and the launcher's and About window's own pictures.
#pragma once

#include <QCursor>
#include <QIcon>
#include <QPixmap>
#include <array>
#include <vector>

#include "GameTable.h"

namespace tesmira {

class Pictures {
public:
    static constexpr int kFaceCount = 9;

    explicit Pictures(qreal devicePixelRatio = 1.0);

    // Image1(0) to Image1(8): smiling faces in green, red, blue, yellow, orange, magenta, cyan and
    // light grey, then the white outline face; the games use them as their colours in this order.
    const QPixmap& Face(int index) const { return faces_.at(static_cast<std::size_t>(index)); }
    const QPixmap& Blank() const { return blank_; }  // a black square
    const QPixmap& Ekis() const { return ekis_; }    // a red cross on black

    const QPixmap& GameButton(int game) const { return buttons_.at(Slot(game)); }
    const QPixmap& GameEmblem(int game) const { return emblems_.at(Slot(game)); }
    const QIcon& GameIcon(int game) const { return icons_.at(Slot(game)); }

    const QIcon& LauncherIcon() const { return launcherIcon_; }
    const QPixmap& LauncherIconPicture() const { return launcherIconPicture_; }
    const QPixmap& Thinker() const { return thinker_; }
    const QPixmap& AboutLogo() const { return aboutLogo_; }
    const QCursor& HandCursor() const { return handCursor_; }

    // Every picture held, for the test that checks none is blank.
    std::vector<const QPixmap*> All() const;

private:
    static std::size_t Slot(int game) { return static_cast<std::size_t>(game); }

    std::array<QPixmap, kFaceCount> faces_;
    QPixmap blank_;
    QPixmap ekis_;
    std::array<QPixmap, kGameCount> buttons_;
    std::array<QPixmap, kGameCount> emblems_;
    std::array<QPixmap, kGameCount> iconPictures_;
    std::array<QIcon, kGameCount> icons_;
    QIcon launcherIcon_;
    QPixmap launcherIconPicture_;
    QPixmap thinker_;
    QPixmap aboutLogo_;
    QPixmap handPicture_;
    QCursor handCursor_;
};

}  // namespace tesmira
