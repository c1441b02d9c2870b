#pragma once

#include <QByteArray>
#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>

namespace tesmira {

// Renders SVG text to an ARGB image of the given pixel size (transparent where nothing is drawn).
// Text that does not parse gives a fully transparent image.
QImage RenderSvg(const QByteArray& svg, QSize pixelSize);

// `image` as a picture of `devicePixelRatio` device pixels to a logical pixel.
QPixmap AtRatio(const QImage& image, qreal devicePixelRatio);
// SVG text drawn at `logicalSize` times `devicePixelRatio`, as a picture of that ratio.
QPixmap RenderPicture(const QByteArray& svg, QSize logicalSize, qreal devicePixelRatio);

// Reads a file compiled into the resources (":/symbols/symbol0.svg" ...); empty when missing.
QByteArray ReadResource(const QString& path);

// The SVG resource `path` as the build rendered it at `pixelSize`, or a null image when the build
// did not render it at that size. ":/about/logo.svg" at 230 x 229 is kept, as raw pixels, in
// ":/rendered/about/logo-230x229.argb".
QImage Rendered(const QString& path, QSize pixelSize);

enum class SymbolStyle { Button, Emblem, Icon };

// The game symbol `symbol` (0..7) styled three ways from its one drawing:
//   Button: 42 x 42 logical px, the symbol in dark red on button-disc.svg;
//   Emblem: 150 x 150, the symbol as a glowing blue outline on black;
//   Icon:   32 x 32, the symbol in yellow on a blue square (the game windows' icon).
// Rendered at logical size times devicePixelRatio, with that ratio set on the pixmap.
// A symbol outside 0..7 gives a null pixmap.
QPixmap SymbolPicture(int symbol, SymbolStyle style, qreal devicePixelRatio);
QSize SymbolPictureSize(SymbolStyle style);

// Any black-on-transparent silhouette SVG as a glowing blue outline on black, at logical size.
QPixmap GlowOutline(const QByteArray& svg, QSize logicalSize, qreal devicePixelRatio);

}  // namespace tesmira
