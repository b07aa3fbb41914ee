// Test helper: our line renderer along any polyline, drawn into a PNG at a
// given resolution, so that a QGIS drawing of the exported style can be laid
// over it pixel for pixel.
//
// usage: qgis_line_along LIBRARY INDEX DPI WIDTHxHEIGHT OUT.png X,Y X,Y ...
// The vertices are in millimetres from the picture's top-left corner, Y
// down, the picture's size in pixels. The style is drawn at its nominal size
// (scale 1, line width 0, its own colours) on white, antialiased.
#include "library/LibraryFile.h"
#include "render/canvas/PainterCanvas.h"
#include "render/canvas/ScreenMetrics.h"
#include "render/symbols/Symbols.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QStringList>

#include <cmath>
#include <cstdio>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 8) {
        std::fprintf(stderr, "usage: qgis_line_along LIBRARY INDEX DPI WxH OUT.png X,Y X,Y ...\n");
        return 2;
    }
    TGisSymbols library;
    if (!ReadLibrary(args[1].toStdString(), library, false).Ok) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(args[1]));
        return 1;
    }
    const int index = args[2].toInt();
    const double dpi = args[3].toDouble();
    const QStringList size = args[4].split('x');
    const QSize pixels(size.value(0).toInt(), size.value(1).toInt());

    // 0.01-mm logical units, Y up: the picture runs from (0, 0) right and
    // down to (width, -height).
    std::vector<TPoint> line;
    for (int i = 6; i < args.size(); ++i) {
        const QStringList xy = args[i].split(',');
        line.push_back(
            {int32_t(std::lround(xy.value(0).toDouble() * 100)), int32_t(std::lround(-xy.value(1).toDouble() * 100))});
    }

    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        TPainterCanvas canvas(painter, ResolutionForDpi(dpi, dpi));
        canvas.SetMapMode(TMapMode::HiMetric);
        const double widthHmm = pixels.width() * 2540.0 / dpi;
        const double heightHmm = pixels.height() * 2540.0 / dpi;
        DrawLineSymbol(library, canvas, line, index, 0, 0, 1.0, 1.0, widthHmm, heightHmm, false);
    }
    if (!image.save(args[5], "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(args[5]));
        return 1;
    }
    return 0;
}
