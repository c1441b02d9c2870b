/*
 * Draws the program's pictures and checks their sizes, colours, pixels and identity. One group of
 * tests goes through a Pictures object, whose accessors draw on first request and afterwards hand
 * out the same picture. The other calls the SVG functions SymbolPicture and GlowOutline directly.
 * Colour checks count exact pixels through two small helpers, while the ratio test renders each
 * SVG itself and compares the result pixel for pixel. Tests that depend on the first request or on
 * a chosen ratio build their own Pictures instead of using TestPictures().
 */
#include <gtest/gtest.h>

#include <QImage>
#include <set>

#include "Pictures.h"
#include "SvgArt.h"
#include "TestServices.h"

namespace tesmira {
namespace {

// Counts pixels equal to the colour in all four channels. The colours passed in are opaque, so
// blended edge pixels and half-transparent ones do not count, and the thresholds below apply to
// solid areas only.
int CountColour(const QPixmap& picture, const QColor& colour) {
    const QImage image = picture.toImage().convertToFormat(QImage::Format_ARGB32);
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) count += image.pixelColor(x, y) == colour;
    return count;
}

int DistinctColours(const QPixmap& picture) {
    const QImage image = picture.toImage().convertToFormat(QImage::Format_ARGB32);
    // The set holds whole ARGB values, so a single colour on a transparent ground already counts
    // as two.
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) colours.insert(image.pixel(x, y));
    return static_cast<int>(colours.size());
}

TEST(Pictures, EveryPictureRendersAtItsSizeAndIsNotBlank) {
    const Pictures& pictures = TestPictures();
    for (const QPixmap* picture : pictures.All()) {
        ASSERT_FALSE(picture->isNull());
        // Blank is told apart by address, which works because All() points at the very objects the
        // accessors return. It is exempt because it has one colour only.
        if (picture != &pictures.Blank()) {
            EXPECT_GE(DistinctColours(*picture), 2);
        }
    }
    for (int i = 0; i < Pictures::kFaceCount; ++i)
        EXPECT_EQ(pictures.Face(i).size(), QSize(17, 17));
    EXPECT_EQ(pictures.Blank().size(), QSize(17, 17));
    EXPECT_EQ(pictures.Ekis().size(), QSize(17, 17));
    for (int game = 0; game < kGameCount; ++game) {
        EXPECT_EQ(pictures.GameButton(game).size(), QSize(42, 42));
        EXPECT_EQ(pictures.GameEmblem(game).size(), QSize(150, 150));
        // An icon picks its own pixmap for a requested size, so this only asks that there is one.
        EXPECT_FALSE(pictures.GameIcon(game).pixmap(32, 32).isNull());
    }
    EXPECT_EQ(pictures.Thinker().size(), QSize(80, 99));
    EXPECT_EQ(pictures.AboutLogo().size(), QSize(230, 229));
    EXPECT_EQ(pictures.HandCursor().pixmap().size(), QSize(32, 32));
    EXPECT_EQ(pictures.HandCursor().hotSpot(), QPoint(3, 0));
}

TEST(Pictures, FacesCarryTheirExactColours) {
    const Pictures& pictures = TestPictures();
    // The position in this table is the face number. Face 8 is white and is checked on its own at
    // the end.
    const QColor colours[] = {{0, 255, 0},    {255, 55, 55}, {0, 128, 255}, {255, 255, 0},
                              {255, 128, 64}, {255, 0, 255}, {0, 255, 255}, {192, 192, 192}};
    for (int i = 0; i < 8; ++i) {
        // At least 40 pixels of its own colour and none of the other seven: two faces swapped, or
        // one drawn with a neighbour's colour, fail here.
        EXPECT_GE(CountColour(pictures.Face(i), colours[i]), 40) << "face " << i;
        for (int other = 0; other < 8; ++other)
            if (other != i) {
                EXPECT_EQ(CountColour(pictures.Face(i), colours[other]), 0);
            }
    }
    // All 289 pixels must be opaque black, so a transparent blank would count 0.
    EXPECT_EQ(CountColour(pictures.Blank(), Qt::black), 17 * 17);
    EXPECT_GE(CountColour(pictures.Ekis(), QColor(255, 0, 0)), 20);
    EXPECT_GE(CountColour(pictures.Face(8), Qt::white), 20);
}

// Pictures are drawn when first asked for. The windows tell what a control shows by the picture's
// identity (IndexedLabel::Shows), so every later request must hand out that same picture, in any
// order and also for pictures asked for in passing (the icons behind GameIcon, the hand cursor).
TEST(Pictures, APictureIsDrawnOnceAndTheSameOneIsHandedOutAfterwards) {
    // An object of the test's own, so that the requests below are the first it gets and really
    // cause the drawing.
    const Pictures pictures(1.0);
    const qint64 face = pictures.Face(5).cacheKey();
    const qint64 emblem = pictures.GameEmblem(3).cacheKey();
    const qint64 icon = pictures.GameIcon(2).cacheKey();
    const qint64 cursor = pictures.HandCursor().pixmap().cacheKey();
    // Drawing the whole set comes between the first and second requests on purpose: if it drew a
    // picture again, that picture's cache key would change and the comparisons below would fail.
    pictures.DrawLauncherPictures();
    const std::vector<const QPixmap*> all = pictures.All();
    EXPECT_EQ(pictures.Face(5).cacheKey(), face);
    EXPECT_EQ(pictures.GameEmblem(3).cacheKey(), emblem);
    EXPECT_EQ(pictures.GameIcon(2).cacheKey(), icon);
    EXPECT_EQ(pictures.HandCursor().pixmap().cacheKey(), cursor);
    EXPECT_EQ(&pictures.Blank(), &pictures.Blank());
    std::set<qint64> distinct;
    for (const QPixmap* picture : all) distinct.insert(picture->cacheKey());
    // Copies of one pixmap share a cache key, so a picture listed twice or standing in for another
    // would make the set smaller than the list.
    EXPECT_EQ(distinct.size(), all.size()) << "every picture is its own";
    for (const QPixmap* picture : pictures.All()) EXPECT_TRUE(distinct.count(picture->cacheKey()));
}

// An opaque picture may be kept without its alpha channel; only the pixels count.
bool SamePixels(const QImage& a, const QImage& b) {
    // In premultiplied form a fully transparent pixel is zero whatever colour it carried, so
    // invisible differences do not count.
    return a.convertToFormat(QImage::Format_ARGB32_Premultiplied) ==
           b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The first window's pictures come ready-made from the build at the common ratios and are drawn
// from the SVG at any other; either way they are the same pictures at the screen's ratio.
TEST(Pictures, StartUpPicturesAreTheirDrawingsAtEveryRatio) {
    struct Case {
        const char* drawing;
        QSize size;
        // A plain function pointer is enough because the lambdas capture nothing. They return the
        // pixmap by value, which also suits the cursor's pixmap.
        QPixmap (*picture)(const Pictures&);
    };
    const Case cases[] = {
        {":/about/logo.svg", {230, 229}, [](const Pictures& p) { return p.AboutLogo(); }},
        {":/launcher/icon.svg",
         {32, 32},
         [](const Pictures& p) { return p.LauncherIconPicture(); }},
        {":/launcher/hand.svg",
         {32, 32},
         [](const Pictures& p) { return p.HandCursor().pixmap(); }},
    };
    for (const qreal ratio : {1.0, 1.25, 1.5, 1.75, 2.0}) {
        const Pictures pictures(ratio);
        for (const Case& c : cases) {
            const QPixmap picture = c.picture(pictures);
            // QSize rounds each side after multiplying: the logo's 230 x 229 at 1.25 gives 287.5 x
            // 286.25, hence 288 x 286 pixels. Divided by the ratio again that is 230.4 x 228.8,
            // which is why the next size check rounds before it compares.
            const QSize pixels = c.size * ratio;
            EXPECT_EQ(picture.size(), pixels) << c.drawing << " at " << ratio;
            EXPECT_EQ(picture.deviceIndependentSize().toSize(), c.size) << c.drawing;
            EXPECT_TRUE(SamePixels(picture.toImage(), RenderSvg(ReadResource(c.drawing), pixels)))
                << c.drawing << " at " << ratio;
            // The build makes them for the common ratios only.
            EXPECT_EQ(Rendered(c.drawing, pixels).isNull(), ratio == 1.75) << c.drawing << ratio;
        }
    }
    const QIcon& icon = TestPictures().LauncherIcon();
    // The list is compared in order, so the sizes must come out ascending. Each of them must also
    // be among the ready-made renderings.
    ASSERT_EQ(icon.availableSizes(), (QList<QSize>{{16, 16}, {32, 32}, {48, 48}, {64, 64}}));
    for (const QSize& size : icon.availableSizes()) {
        EXPECT_TRUE(SamePixels(icon.pixmap(size).toImage(),
                               RenderSvg(ReadResource(":/launcher/icon.svg"), size)))
            << size.width();
        EXPECT_FALSE(Rendered(":/launcher/icon.svg", size).isNull()) << size.width();
    }
}

TEST(Pictures, TheGameSymbolsDifferFromOneAnother) {
    const Pictures& pictures = TestPictures();
    // Starting b after a compares each pair once and never a game with itself.
    for (int a = 0; a < kGameCount; ++a)
        for (int b = a + 1; b < kGameCount; ++b) {
            EXPECT_NE(pictures.GameButton(a).toImage(), pictures.GameButton(b).toImage());
            EXPECT_NE(pictures.GameEmblem(a).toImage(), pictures.GameEmblem(b).toImage());
        }
}

}  // namespace
}  // namespace tesmira

namespace tesmira {
namespace {

TEST(SvgArt, PicturesFollowTheDevicePixelRatio) {
    for (SymbolStyle style : {SymbolStyle::Button, SymbolStyle::Emblem, SymbolStyle::Icon}) {
        const QPixmap sharp = SymbolPicture(3, style, 2.0);
        // The ratio doubles the pixels but not the size in a layout, so a sharp picture takes the
        // same room in a window.
        EXPECT_EQ(sharp.size(), SymbolPictureSize(style) * 2);
        EXPECT_EQ(sharp.deviceIndependentSize().toSize(), SymbolPictureSize(style));
    }
    // An index just past the last game or below the first gives a null picture instead of failing.
    EXPECT_TRUE(SymbolPicture(8, SymbolStyle::Icon, 1.0).isNull());
    EXPECT_TRUE(SymbolPicture(-1, SymbolStyle::Button, 1.0).isNull());
}

TEST(SvgArt, AGlowingOutlineIsBrightAtTheEdgeDarkInsideAndBlackFarAway) {
    const QByteArray square =
        "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 100 100'>"
        "<rect x='25' y='25' width='50' height='50' fill='#000000'/></svg>";
    const QImage glow = GlowOutline(square, QSize(100, 100), 1.0).toImage();
    // The square covers 25 to 75 both ways, so x = 25 is its first filled column, (50, 50) its
    // centre, and (2, 2) lies 23 pixels from it on both axes. The last check looks at x = 22,
    // three pixels outside the edge.
    const QColor edge = glow.pixelColor(25, 50);
    const QColor inside = glow.pixelColor(50, 50);
    const QColor far = glow.pixelColor(2, 2);
    EXPECT_GT(edge.blue(), 200);
    EXPECT_GT(edge.lightness(), inside.lightness() + 100);
    EXPECT_EQ(far, QColor(Qt::black));
    EXPECT_GT(glow.pixelColor(22, 50).blue(), far.blue()) << "a halo just outside the edge";
}

}  // namespace
}  // namespace tesmira
