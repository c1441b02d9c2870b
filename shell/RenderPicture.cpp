// Renders an SVG picture at a given pixel size, exactly as the program draws it at run time. Used
// by the build only: into a PNG for the icon sizes a desktop menu wants besides the scalable one,
// into a Windows icon file holding several sizes for the program's resource, and into raw pixels
// for the pictures of the first window at the common pixel ratios, which the program then takes as
// they are instead of drawing them while the player waits (reading a PNG would first load every
// image format plugin there is).
//   tesmira_render_picture picture.svg SIZE|WIDTHxHEIGHT picture.png|picture.argb
//   tesmira_render_picture picture.svg SIZE,SIZE,... picture.ico
// A .argb file holds the rows of premultiplied 32-bit ARGB pixels in this machine's byte order,
// nothing else: its name gives its size.
#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QSvgRenderer>
#include <QtEndian>
#include <cstdio>

#include "SvgArt.h"

namespace {

// An icon file whose entries are PNGs, square, largest last; Windows reads these since Vista.
QByteArray IconFile(const QByteArray& svg, const QList<int>& sizes) {
    QByteArray header(6 + 16 * sizes.size(), '\0');
    QByteArray images;
    auto put16 = [&header](int at, int value) {
        qToLittleEndian<quint16>(static_cast<quint16>(value), header.data() + at);
    };
    auto put32 = [&header](int at, qsizetype value) {
        qToLittleEndian<quint32>(static_cast<quint32>(value), header.data() + at);
    };
    put16(2, 1);  // an icon, not a cursor
    put16(4, static_cast<int>(sizes.size()));
    for (int i = 0; i < sizes.size(); ++i) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        tesmira::RenderSvg(svg, QSize(sizes[i], sizes[i])).save(&buffer, "PNG");
        const int entry = 6 + 16 * i;
        header[entry] = static_cast<char>(sizes[i] % 256);  // 256 is written as 0
        header[entry + 1] = static_cast<char>(sizes[i] % 256);
        put16(entry + 4, 1);   // colour planes
        put16(entry + 6, 32);  // bits per pixel
        put32(entry + 8, png.size());
        put32(entry + 12, header.size() + images.size());
        images += png;
    }
    return header + images;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const bool icon = arguments.size() == 4 && arguments[3].endsWith(QLatin1String(".ico"));
    const QStringList size =
        arguments.size() == 4 ? arguments[2].split(icon ? ',' : 'x') : QStringList();
    QList<int> sizes;
    for (const QString& part : size) {
        bool ok = false;
        const int value = part.toInt(&ok);
        if (ok && value > 0 && (!icon || value <= 256)) sizes.append(value);
    }
    if (sizes.isEmpty() || sizes.size() != size.size() || (!icon && sizes.size() > 2)) {
        std::fprintf(stderr,
                     "usage: tesmira_render_picture picture.svg SIZE|WIDTHxHEIGHT "
                     "picture.png|.argb\n"
                     "       tesmira_render_picture picture.svg SIZE,SIZE,... picture.ico\n");
        return 2;
    }
    QFile file(arguments[1]);
    const QByteArray svg = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    if (!QSvgRenderer(svg).isValid()) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(arguments[1]));
        return 1;
    }
    bool written = false;
    if (icon) {
        QFile ico(arguments[3]);
        const QByteArray bytes = IconFile(svg, sizes);
        written = ico.open(QIODevice::WriteOnly) && ico.write(bytes) == bytes.size();
    } else {
        const QImage image = tesmira::RenderSvg(svg, QSize(sizes.front(), sizes.back()));
        if (arguments[3].endsWith(QLatin1String(".png"))) {
            written = image.save(arguments[3]);
        } else {
            QFile raw(arguments[3]);
            written = raw.open(QIODevice::WriteOnly) &&
                      raw.write(reinterpret_cast<const char*>(image.constBits()),
                                image.sizeInBytes()) == image.sizeInBytes();
        }
    }
    if (!written) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(arguments[3]));
        return 1;
    }
    return 0;
}
