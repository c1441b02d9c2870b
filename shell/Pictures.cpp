#include "Pictures.h"

#include "SvgArt.h"

static void InitAssets() { Q_INIT_RESOURCE(assets); }

namespace tesmira {
namespace {

// The disc colour of face.svg, replaced to make the other faces from the same drawing.
constexpr char kFaceKeyColour[] = "#00ff00";
constexpr const char* kFaceColours[] = {"#00ff00", "#ff3737", "#0080ff", "#ffff00",
                                        "#ff8040", "#ff00ff", "#00ffff", "#c0c0c0"};

QPixmap Render(const QByteArray& svg, QSize logicalSize, qreal ratio) {
    QPixmap pixmap = QPixmap::fromImage(RenderSvg(svg, logicalSize * ratio));
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

QPixmap RenderResource(const QString& path, QSize logicalSize, qreal ratio) {
    return Render(ReadResource(path), logicalSize, ratio);
}

}  // namespace

Pictures::Pictures(qreal ratio) {
    InitAssets();
    const QSize cell(17, 17);
    const QByteArray face = ReadResource(":/shared/face.svg");
    for (int i = 0; i < kFaceCount - 1; ++i) {
        QByteArray coloured = face;
        coloured.replace(kFaceKeyColour, kFaceColours[i]);
        faces_[static_cast<std::size_t>(i)] = Render(coloured, cell, ratio);
    }
    faces_[kFaceCount - 1] = RenderResource(":/shared/face-outline.svg", cell, ratio);
    blank_ = RenderResource(":/shared/blank.svg", cell, ratio);
    ekis_ = RenderResource(":/shared/ekis.svg", cell, ratio);

    for (int game = 0; game < kGameCount; ++game) {
        buttons_[Slot(game)] = SymbolPicture(game, SymbolStyle::Button, ratio);
        emblems_[Slot(game)] = SymbolPicture(game, SymbolStyle::Emblem, ratio);
        iconPictures_[Slot(game)] = SymbolPicture(game, SymbolStyle::Icon, ratio);
        icons_[Slot(game)] = QIcon(iconPictures_[Slot(game)]);
        if (ratio < 2.0) icons_[Slot(game)].addPixmap(SymbolPicture(game, SymbolStyle::Icon, 2.0));
    }

    const QByteArray launcherIcon = ReadResource(":/launcher/icon.svg");
    launcherIconPicture_ = Render(launcherIcon, QSize(32, 32), ratio);
    for (int size : {16, 32, 48, 64})
        launcherIcon_.addPixmap(Render(launcherIcon, {size, size}, 1));

    thinker_ = GlowOutline(ReadResource(":/launcher/thinker.svg"), QSize(80, 99), ratio);
    aboutLogo_ = RenderResource(":/about/logo.svg", QSize(230, 229), ratio);
    handPicture_ = RenderResource(":/launcher/hand.svg", QSize(32, 32), ratio);
    handCursor_ = QCursor(handPicture_, 3, 0);
}

std::vector<const QPixmap*> Pictures::All() const {
    std::vector<const QPixmap*> all;
    for (const QPixmap& face : faces_) all.push_back(&face);
    all.insert(all.end(),
               {&blank_, &ekis_, &launcherIconPicture_, &thinker_, &aboutLogo_, &handPicture_});
    for (const auto* set : {&buttons_, &emblems_, &iconPictures_})
        for (const QPixmap& picture : *set) all.push_back(&picture);
    return all;
}

}  // namespace tesmira
