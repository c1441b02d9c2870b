/*
 * Draws the shell's pictures on demand and hands them out by reference. Each getter gives Kept its
 * slot and a lambda that draws, and the lambda runs only while the slot is empty. Slots are never
 * cleared, so a reference holds as long as the Pictures object does. The getters are const yet
 * fill mutable slots without a lock, which ties them to a single thread.
 */
#include "Pictures.h"

#include "IndexedLabel.h"
#include "SvgArt.h"

// Kept outside the namespace because Q_INIT_RESOURCE cannot be used inside one.
static void InitAssets() { Q_INIT_RESOURCE(assets); }

namespace tesmira {
namespace {

// The disc colour of face.svg, replaced to make the other faces from the same drawing.
constexpr char kFaceKeyColour[] = "#00ff00";
// Eight colours for nine faces: the last face has its own drawing. The first colour equals the key
// colour, so the green face is the drawing unchanged.
constexpr const char* kFaceColours[] = {"#00ff00", "#ff3737", "#0080ff", "#ffff00",
                                        "#ff8040", "#ff00ff", "#00ffff", "#c0c0c0"};
constexpr QSize kCell(17, 17);
// What a screen reader says for each face, in the order of the faces.
constexpr const char* kFaceNames[] = {"cara verde",    "cara roja",    "cara azul",
                                      "cara amarilla", "cara naranja", "cara magenta",
                                      "cara cian",     "cara gris",    "cara blanca"};

QPixmap Spoken(QPixmap picture, const char* name) {
    SetSpokenName(picture, QString::fromUtf8(name));
    return picture;
}

// The build renders the pictures that start-up needs for the common pixel ratios, since loading
// them is quicker than drawing them; at any other size the picture is drawn from its SVG.
QPixmap RenderResource(const QString& path, QSize logicalSize, qreal ratio) {
    // Device pixels: a 17 by 17 cell becomes 34 by 34 at ratio 2, and at 1.5 the 25.5 is rounded
    // to 26.
    const QSize pixels = logicalSize * ratio;
    const QImage rendered = Rendered(path, pixels);
    if (!rendered.isNull()) return AtRatio(rendered, ratio);
    return RenderPicture(ReadResource(path), logicalSize, ratio);
}

// The kept picture, drawn by `draw` the first time.
template <class Picture, class Draw>
const Picture& Kept(std::optional<Picture>& slot, Draw draw) {
    if (!slot) slot = draw();
    return *slot;
}

}  // namespace

Pictures::Pictures(qreal ratio) : ratio_(ratio) { InitAssets(); }

// An index outside 0 to 8 makes at() throw; a negative one turns into a huge slot number and
// throws too. Index 8 must branch off first, as kFaceColours ends at 7. Index 1 swaps #00ff00 for
// #ff3737 in the drawing's text before it is rendered.
const QPixmap& Pictures::Face(int index) const {
    return Kept(faces_.at(Slot(index)), [&] {
        if (index == kFaceCount - 1)
            return Spoken(RenderResource(":/shared/face-outline.svg", kCell, ratio_),
                          kFaceNames[index]);
        QByteArray face = ReadResource(":/shared/face.svg");
        face.replace(kFaceKeyColour, kFaceColours[index]);
        return Spoken(RenderPicture(face, kCell, ratio_), kFaceNames[index]);
    });
}

const QPixmap& Pictures::Blank() const {
    return Kept(blank_, [&] {
        return Spoken(RenderResource(":/shared/blank.svg", kCell, ratio_), "vacía");
    });
}

const QPixmap& Pictures::Ekis() const {
    return Kept(ekis_, [&] {
        return Spoken(RenderResource(":/shared/ekis.svg", kCell, ratio_), "cruz roja");
    });
}

const QPixmap& Pictures::GameButton(int game) const {
    return Kept(buttons_.at(Slot(game)),
                [&] { return SymbolPicture(game, SymbolStyle::Button, ratio_); });
}

const QPixmap& Pictures::GameEmblem(int game) const {
    return Kept(emblems_.at(Slot(game)),
                [&] { return SymbolPicture(game, SymbolStyle::Emblem, ratio_); });
}

// The base picture has a slot of its own because All lists it. Below ratio 2 the icon also gets a
// drawing at 2.0 for denser screens; from 2 upwards the base picture is enough.
const QIcon& Pictures::GameIcon(int game) const {
    return Kept(icons_.at(Slot(game)), [&] {
        const QPixmap& picture = Kept(iconPictures_.at(Slot(game)), [&] {
            return SymbolPicture(game, SymbolStyle::Icon, ratio_);
        });
        QIcon icon(picture);
        if (ratio_ < 2.0) icon.addPixmap(SymbolPicture(game, SymbolStyle::Icon, 2.0));
        return icon;
    });
}

const QIcon& Pictures::LauncherIcon() const {
    return Kept(launcherIcon_, [&] {
        QIcon icon;
        // Ratio 1 rather than ratio_, so these sizes are the real pixel sizes in the icon.
        for (int size : {16, 32, 48, 64})
            icon.addPixmap(RenderResource(":/launcher/icon.svg", {size, size}, 1));
        return icon;
    });
}

const QPixmap& Pictures::LauncherIconPicture() const {
    return Kept(launcherIconPicture_,
                [&] { return RenderResource(":/launcher/icon.svg", QSize(32, 32), ratio_); });
}

const QPixmap& Pictures::Thinker() const {
    return Kept(thinker_, [&] {
        // Matches the figure's place in the launcher: 1200 by 1485 twips, at 15 to a pixel, is 80
        // by 99.
        return GlowOutline(ReadResource(":/launcher/thinker.svg"), QSize(80, 99), ratio_);
    });
}

const QPixmap& Pictures::AboutLogo() const {
    return Kept(aboutLogo_,
                [&] { return RenderResource(":/about/logo.svg", QSize(230, 229), ratio_); });
}

const QCursor& Pictures::HandCursor() const {
    return Kept(handCursor_, [&] {
        const QPixmap& hand = Kept(handPicture_, [&] {
            return RenderResource(":/launcher/hand.svg", QSize(32, 32), ratio_);
        });
        // The hot spot lies 3 from the left edge, on the top row.
        return QCursor(hand, 3, 0);
    });
}

// The returned references are dropped on purpose: the calls are there to fill the slots, and a
// repeated call draws nothing.
void Pictures::DrawLauncherPictures() const {
    for (int game = 0; game < kGameCount; ++game) {
        GameButton(game);
        GameEmblem(game);
    }
    Thinker();
}

std::vector<const QPixmap*> Pictures::All() const {
    std::vector<const QPixmap*> all;
    for (int i = 0; i < kFaceCount; ++i) all.push_back(&Face(i));
    all.insert(all.end(), {&Blank(), &Ekis(), &LauncherIconPicture(), &Thinker(), &AboutLogo()});
    // Called for its side effect: it fills handPicture_, which must hold a value before the next
    // line dereferences it. GameIcon does the same for iconPictures_ in the loop below.
    HandCursor();
    all.push_back(&*handPicture_);
    for (int game = 0; game < kGameCount; ++game) {
        GameIcon(game);
        all.insert(all.end(), {&GameButton(game), &GameEmblem(game), &*iconPictures_[Slot(game)]});
    }
    return all;
}

}  // namespace tesmira
