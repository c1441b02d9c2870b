#include "SvgArt.h"

#include <QColor>
#include <QFile>
#include <QPainter>
#include <QPointF>
#include <QRectF>
#include <QResource>
#include <QSizeF>
#include <QSvgRenderer>
#include <algorithm>
#include <cmath>
#include <vector>

#include "GameTable.h"

namespace tesmira {
namespace {

// Colours of the styled symbols.
const QColor kButtonMark(0x5c, 0x00, 0x00);
const QColor kIconSquare(0x00, 0x28, 0xc8);
const QColor kIconMark(0xff, 0xff, 0x00);

// The neon look: a light blue line along the edge of the shape, a dark inside with a blue glow
// just within the edge, and a blue halo around it. Widths are in logical pixels and follow the
// device pixel ratio.
const QColor kGlowEdge(0xa8, 0xdc, 0xff);
const QColor kGlowInner(0x30, 0x88, 0xff);
const QColor kGlowHalo(0x18, 0x5c, 0xff);
const QColor kGlowInside(0x00, 0x04, 0x18);
constexpr qreal kEdgeWidth = 1.75;
constexpr qreal kHaloRadius = 2.5;
constexpr float kHaloGain = 1.3f;
constexpr float kInnerGlowGain = 1.6f;
constexpr float kEdgeGain = 1.25f;

// The symbols stay inside a circle of radius 40 in their 100-unit drawing; the icon is small, so
// there the drawing is enlarged to use more of the square (the circle still fits).
constexpr qreal kIconSymbolScale = 1.18;

QSize DeviceSize(QSize logical, qreal devicePixelRatio) {
    return QSize(std::max(1, qRound(logical.width() * devicePixelRatio)),
                 std::max(1, qRound(logical.height() * devicePixelRatio)));
}

QImage TransparentImage(QSize pixelSize) {
    QImage image(pixelSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// Draws `svg` over `image`, its view box stretched onto `target` (in image pixels).
void DrawSvg(QImage& image, const QByteArray& svg, const QRectF& target) {
    if (svg.isEmpty()) {
        return;
    }
    QSvgRenderer renderer(svg);
    if (!renderer.isValid()) {
        return;
    }
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    renderer.render(&painter, target);
}

// The drawing's shape in `colour`: whatever the drawing's own colours, only its coverage counts.
QImage Tinted(const QByteArray& svg, QSize pixelSize, const QRectF& target, const QColor& colour) {
    QImage mark = TransparentImage(pixelSize);
    DrawSvg(mark, svg, target);
    QPainter painter(&mark);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(mark.rect(), colour);
    return mark;
}

QRectF ScaledAboutCentre(QSize pixelSize, qreal scale) {
    const qreal w = pixelSize.width() * scale;
    const qreal h = pixelSize.height() * scale;
    return QRectF((pixelSize.width() - w) / 2, (pixelSize.height() - h) / 2, w, h);
}

// A plane of coverage values in 0..1, row after row.
struct Plane {
    int width = 0;
    int height = 0;
    std::vector<float> values;

    Plane(int w, int h) : width(w), height(h), values(static_cast<size_t>(w) * h, 0.0f) {}
    float* row(int y) { return values.data() + static_cast<size_t>(y) * width; }
    const float* row(int y) const { return values.data() + static_cast<size_t>(y) * width; }
};

Plane AlphaOf(const QImage& image) {
    Plane plane(image.width(), image.height());
    const int width = plane.width;
    for (int y = 0; y < plane.height; ++y) {
        const auto* source = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        float* target = plane.row(y);
        for (int x = 0; x < width; ++x) {
            target[x] = static_cast<float>(qAlpha(source[x])) * (1.0f / 255.0f);
        }
    }
    return plane;
}

// Least value within `reach` along each row; outside the plane counts as empty, so the values
// closer than `reach` to either end stay 0.
Plane RowMinimum(const Plane& in, int reach) {
    Plane out(in.width, in.height);
    const int width = in.width;
    for (int y = 0; y < in.height; ++y) {
        const float* source = in.row(y);
        float* target = out.row(y);
        for (int x = reach; x < width - reach; ++x) {
            float least = source[x - reach];
            for (int i = x - reach + 1; i <= x + reach; ++i) {
                least = source[i] < least ? source[i] : least;
            }
            target[x] = least;
        }
    }
    return out;
}

// Grey-level erosion by a disc: each value becomes the least one within `radius`, outside the
// plane counting as empty so that shapes touching the border get an edge there too. The disc is
// taken row by row: a row minimum of the right width for each of its lines.
Plane Eroded(const Plane& in, qreal radius) {
    const int reach = static_cast<int>(std::floor(radius));
    std::vector<int> spans;
    for (int dy = -reach; dy <= reach; ++dy) {
        spans.push_back(static_cast<int>(std::floor(std::sqrt(radius * radius - dy * dy))));
    }
    // One row minimum per distinct width; the disc's lines share them.
    std::vector<int> distinct(spans);
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    std::vector<Plane> rowMinima;
    rowMinima.reserve(distinct.size());
    for (const int span : distinct) {
        rowMinima.push_back(RowMinimum(in, span));
    }
    std::vector<const Plane*> lineOf;
    for (const int span : spans) {
        const auto at = std::lower_bound(distinct.begin(), distinct.end(), span) - distinct.begin();
        lineOf.push_back(&rowMinima[static_cast<size_t>(at)]);
    }

    Plane out(in.width, in.height);
    for (int y = reach; y + reach < in.height; ++y) {
        float* target = out.row(y);
        std::copy_n(lineOf[0]->row(y - reach), in.width, target);
        for (int dy = -reach + 1; dy <= reach; ++dy) {
            const float* source = lineOf[static_cast<size_t>(dy + reach)]->row(y + dy);
            for (int x = 0; x < in.width; ++x) {
                target[x] = source[x] < target[x] ? source[x] : target[x];
            }
        }
    }
    return out;
}

// Box blur of `radius` along the rows, zero beyond the ends.
void BlurRows(Plane& plane, int radius, std::vector<float>& line) {
    const float norm = 1.0f / static_cast<float>(2 * radius + 1);
    const int width = plane.width;
    line.assign(static_cast<size_t>(width + 2 * radius + 1), 0.0f);
    float* padded = line.data();
    for (int y = 0; y < plane.height; ++y) {
        float* row = plane.row(y);
        std::copy_n(row, width, padded + radius);
        float sum = 0.0f;
        for (int i = 0; i < 2 * radius; ++i) {
            sum += padded[i];
        }
        for (int x = 0; x < width; ++x) {
            sum += padded[x + 2 * radius];
            row[x] = sum * norm;
            sum -= padded[x];
        }
    }
}

// The same down the columns, from `source` into `target`: a whole row of running sums moves down
// at a time, so the inner loops run along memory.
void BlurColumns(const Plane& source, Plane& target, int radius, std::vector<float>& sums) {
    const float norm = 1.0f / static_cast<float>(2 * radius + 1);
    const int width = source.width;
    const int height = source.height;
    sums.assign(static_cast<size_t>(width), 0.0f);
    float* sum = sums.data();
    for (int y = 0; y < std::min(radius, height); ++y) {
        const float* row = source.row(y);
        for (int x = 0; x < width; ++x) {
            sum[x] += row[x];
        }
    }
    for (int y = 0; y < height; ++y) {
        if (y + radius < height) {
            const float* entering = source.row(y + radius);
            for (int x = 0; x < width; ++x) {
                sum[x] += entering[x];
            }
        }
        float* out = target.row(y);
        for (int x = 0; x < width; ++x) {
            out[x] = sum[x] * norm;
        }
        if (y - radius >= 0) {
            const float* leaving = source.row(y - radius);
            for (int x = 0; x < width; ++x) {
                sum[x] -= leaving[x];
            }
        }
    }
}

// Three box passes each way come close to a gaussian of the same spread.
Plane Blurred(const Plane& plane, int radius) {
    Plane work = plane;
    if (radius <= 0) {
        return work;
    }
    Plane other(plane.width, plane.height);
    std::vector<float> scratch;
    for (int pass = 0; pass < 3; ++pass) {
        BlurRows(work, radius, scratch);
        BlurColumns(work, other, radius, scratch);
        std::swap(work.values, other.values);
    }
    return work;
}

float Clamped(float value) {
    const float low = value < 0.0f ? 0.0f : value;
    return low > 1.0f ? 1.0f : low;
}

struct Rgb {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
};

Rgb RgbOf(const QColor& colour) {
    return {static_cast<float>(colour.red()), static_cast<float>(colour.green()),
            static_cast<float>(colour.blue())};
}

// Where the build keeps `path` rendered at `pixelSize`.
QString RenderedPath(const QString& path, QSize pixelSize) {
    QString name = path.mid(2);  // without ":/"
    if (name.endsWith(QLatin1String(".svg"))) name.chop(4);
    return QStringLiteral(":/rendered/%1-%2x%3.argb")
        .arg(name)
        .arg(pixelSize.width())
        .arg(pixelSize.height());
}

}  // namespace

QImage RenderSvg(const QByteArray& svg, QSize pixelSize) {
    QImage image = TransparentImage(pixelSize);
    DrawSvg(image, svg, QRectF(0, 0, pixelSize.width(), pixelSize.height()));
    return image;
}

QPixmap AtRatio(const QImage& image, qreal devicePixelRatio) {
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

QPixmap RenderPicture(const QByteArray& svg, QSize logicalSize, qreal devicePixelRatio) {
    return AtRatio(RenderSvg(svg, logicalSize * devicePixelRatio), devicePixelRatio);
}

QByteArray ReadResource(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return file.readAll();
}

QImage Rendered(const QString& path, QSize pixelSize) {
    const QResource resource(RenderedPath(path, pixelSize));
    const qsizetype bytesPerLine = qsizetype(pixelSize.width()) * 4;
    if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression ||
        resource.size() != bytesPerLine * pixelSize.height())
        return {};
    // The image lies in the resource's own memory, which lasts as long as the program.
    return QImage(resource.data(), pixelSize.width(), pixelSize.height(), bytesPerLine,
                  QImage::Format_ARGB32_Premultiplied);
}

QSize SymbolPictureSize(SymbolStyle style) {
    switch (style) {
        case SymbolStyle::Button:
            return QSize(42, 42);
        case SymbolStyle::Emblem:
            return QSize(150, 150);
        case SymbolStyle::Icon:
            return QSize(32, 32);
    }
    return QSize();
}

QPixmap SymbolPicture(int symbol, SymbolStyle style, qreal devicePixelRatio) {
    if (symbol < 0 || symbol >= kGameCount) {
        return QPixmap();
    }
    const QByteArray drawing = ReadResource(QStringLiteral(":/symbols/symbol%1.svg").arg(symbol));
    const QSize logical = SymbolPictureSize(style);
    if (style == SymbolStyle::Emblem) {
        return GlowOutline(drawing, logical, devicePixelRatio);
    }

    const QSize pixels = DeviceSize(logical, devicePixelRatio);
    QImage picture;
    QImage mark;
    if (style == SymbolStyle::Button) {
        picture = RenderSvg(ReadResource(QStringLiteral(":/launcher/button-disc.svg")), pixels);
        mark = Tinted(drawing, pixels, QRectF(QPointF(0, 0), QSizeF(pixels)), kButtonMark);
    } else {
        picture = TransparentImage(pixels);
        picture.fill(kIconSquare);
        mark = Tinted(drawing, pixels, ScaledAboutCentre(pixels, kIconSymbolScale), kIconMark);
    }
    QPainter(&picture).drawImage(0, 0, mark);

    return AtRatio(picture, devicePixelRatio);
}

QPixmap GlowOutline(const QByteArray& svg, QSize logicalSize, qreal devicePixelRatio) {
    const QSize pixels = DeviceSize(logicalSize, devicePixelRatio);
    const Plane shape = AlphaOf(RenderSvg(svg, pixels));
    // Below one pixel the erosion would take nothing away and the edge would vanish.
    const Plane core = Eroded(shape, std::max<qreal>(1.0, kEdgeWidth * devicePixelRatio));
    const Plane glow = Blurred(shape, qRound(kHaloRadius * devicePixelRatio));

    const Rgb halo = RgbOf(kGlowHalo);
    const Rgb inside = RgbOf(kGlowInside);
    const Rgb innerGlow = RgbOf(kGlowInner);
    const Rgb line = RgbOf(kGlowEdge);
    QImage picture(pixels, QImage::Format_RGB32);
    const int width = pixels.width();
    for (int y = 0; y < pixels.height(); ++y) {
        auto* target = reinterpret_cast<QRgb*>(picture.scanLine(y));
        const float* glowRow = glow.row(y);
        const float* shapeRow = shape.row(y);
        const float* coreRow = core.row(y);
        for (int x = 0; x < width; ++x) {
            // Layered over black: the halo, the dark inside, a glow along the inner side of the
            // edge (where the blur of the shape falls below 1) and the bright edge on top. Each
            // layer's share of the final colour is what the layers above it leave over.
            const float inShape = shapeRow[x];
            const float haloAmount = Clamped(glowRow[x] * kHaloGain);
            const float innerAmount = Clamped((1.0f - glowRow[x]) * kInnerGlowGain) * inShape;
            const float edgeAmount = Clamped((inShape - coreRow[x]) * kEdgeGain);
            const float lineShare = edgeAmount;
            const float innerShare = innerAmount * (1.0f - edgeAmount);
            const float insideShare = inShape * (1.0f - innerAmount) * (1.0f - edgeAmount);
            const float haloShare =
                haloAmount * (1.0f - inShape) * (1.0f - innerAmount) * (1.0f - edgeAmount);
            const float r = halo.r * haloShare + inside.r * insideShare + innerGlow.r * innerShare +
                            line.r * lineShare;
            const float g = halo.g * haloShare + inside.g * insideShare + innerGlow.g * innerShare +
                            line.g * lineShare;
            const float b = halo.b * haloShare + inside.b * insideShare + innerGlow.b * innerShare +
                            line.b * lineShare;
            target[x] = qRgb(static_cast<int>(r + 0.5f), static_cast<int>(g + 0.5f),
                             static_cast<int>(b + 0.5f));
        }
    }

    return AtRatio(picture, devicePixelRatio);
}

}  // namespace tesmira
