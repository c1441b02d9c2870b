// Renders an SVG picture at a given pixel size, exactly as the program draws it at run time. Used
// by the build only: into a PNG for the icon sizes a desktop menu wants besides the scalable one,
// and into raw pixels for the pictures of the first window at the common pixel ratios, which the
// program then takes as they are instead of drawing them while the player waits (reading a PNG
// would first load every image format plugin there is).
//   tesmira_render_picture picture.svg SIZE|WIDTHxHEIGHT picture.png|picture.argb
// A .argb file holds the rows of premultiplied 32-bit ARGB pixels in this machine's byte order,
// nothing else: its name gives its size.
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QSvgRenderer>
#include <cstdio>

#include "SvgArt.h"

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const QStringList size = arguments.size() == 4 ? arguments[2].split('x') : QStringList();
    bool widthOk = false;
    bool heightOk = false;
    const int width = size.isEmpty() ? 0 : size.front().toInt(&widthOk);
    const int height = size.isEmpty() ? 0 : size.back().toInt(&heightOk);
    if (size.size() > 2 || !widthOk || !heightOk || width <= 0 || height <= 0) {
        std::fprintf(
            stderr,
            "usage: tesmira_render_picture picture.svg SIZE|WIDTHxHEIGHT picture.png|.argb\n");
        return 2;
    }
    QFile file(arguments[1]);
    const QByteArray svg = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    if (!QSvgRenderer(svg).isValid()) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(arguments[1]));
        return 1;
    }
    const QImage image = tesmira::RenderSvg(svg, QSize(width, height));
    bool written = false;
    if (arguments[3].endsWith(QLatin1String(".png"))) {
        written = image.save(arguments[3]);
    } else {
        QFile raw(arguments[3]);
        written = raw.open(QIODevice::WriteOnly) &&
                  raw.write(reinterpret_cast<const char*>(image.constBits()),
                            image.sizeInBytes()) == image.sizeInBytes();
    }
    if (!written) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(arguments[3]));
        return 1;
    }
    return 0;
}
