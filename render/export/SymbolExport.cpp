#include "render/export/SymbolExport.h"

#include "render/metafile/Metafile.h"
#include "platform/OutputFile.h"
#include "render/canvas/PainterCanvas.h"
#include "render/symbols/StrokeDrawing.h"
#include "render/symbols/SymbolExtent.h"
#include "library/SymbolLists.h"
#include "render/canvas/VectorHatchCanvas.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr int32_t DefaultPngSize = 64;

// Every stroke as the renderers draw it at scale 1 with its origin on the
// square's centre; the canvas is in the 0.01-mm mapping, whose visible part
// runs from (0, 0) right and down to (side, -side).
void DrawCentred(TCanvas& canvas, const TGisSymbol& symbol, int32_t halfSide)
{
    canvas.SetMapMode(TMapMode::HiMetric);
    TStrokeDrawing how;
    how.SolidPen = true;
    // In 64 bits: a stray point far outside a capped square must not wrap.
    const auto clamp = [](int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
    const auto centre = [&](TPoint p) {
        return TPoint{clamp(int64_t(p.X) + halfSide), clamp(int64_t(p.Y) - halfSide)};
    };
    for (const TGisStroke& stroke : symbol.Strokes)
        DrawStroke(canvas, stroke, how, centre);
}

TDeviceResolution SquareResolution(int32_t halfSide, double devicePixels)
{
    TDeviceResolution res;
    res.PixelsPerHmmX = res.PixelsPerHmmY = devicePixels / (2.0 * halfSide);
    return res;
}

// Hatch lines in device units of a square of `devicePixels` across: their
// distance at the sign's real size, scaled with the picture.
double HatchSpacing(int32_t halfSide, double devicePixels)
{
    return HatchPeriodHmm * devicePixels / (2.0 * halfSide);
}

// Paints onto any device whose square side is `devicePixels`. Hatches are
// drawn as lines at the one spacing of every writer (see HatchPeriodHmm), on
// rasters too: a raster's hatch brush would repeat every 8 of its pixels,
// whatever the picture's size.
void PaintCentred(QPainter& painter, const TGisSymbol& symbol, int32_t halfSide, double devicePixels)
{
    painter.setRenderHint(QPainter::Antialiasing);
    // Patterns and pictures in a PDF are kept without loss (Qt would store
    // them as JPEG).
    painter.setRenderHint(QPainter::LosslessImageRendering);
    TVectorHatchCanvas canvas(painter, SquareResolution(halfSide, devicePixels), HatchSpacing(halfSide, devicePixels));
    DrawCentred(canvas, symbol, halfSide);
}

bool SetError(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

// The vector formats keep one device unit per 0.01 mm so that no coordinate
// is rounded; their physical size comes from the resolution.
int PhysicalDpi(int32_t side, int32_t sizePx)
{
    if (sizePx <= 0)
        return 2540;
    return std::max(1, int(std::lround(side * 96.0 / sizePx)));
}

bool WriteSvg(const TGisSymbol& symbol, int32_t halfSide, int32_t sizePx, QIODevice& file)
{
    const int32_t side = 2 * halfSide;
    QSvgGenerator svg;
    svg.setOutputDevice(&file);
    svg.setSize(QSize(side, side));
    svg.setViewBox(QRect(0, 0, side, side));
    svg.setResolution(PhysicalDpi(side, sizePx));
    // The name, as cartographers know the sign, with its catalogue code.
    const QString name = SymbolNameText(symbol).simplified();
    // The generator writes the title as it stands; escape it to stay XML.
    const QString title =
        name.isEmpty() ? QString("code %1").arg(symbol.Code) : QString("%1 (code %2)").arg(name).arg(symbol.Code);
    svg.setTitle(title.toHtmlEscaped());
    svg.setDescription("Map symbol exported by glyphsmith");
    QPainter painter;
    if (!painter.begin(&svg))
        return false;
    PaintCentred(painter, symbol, halfSide, side);
    return painter.end();
}

bool WritePdf(const TGisSymbol& symbol, int32_t halfSide, int32_t sizePx, QIODevice& file)
{
    const int32_t side = 2 * halfSide;
    const double sideMm = sizePx > 0 ? sizePx * 25.4 / 96.0 : side / 100.0;
    QPdfWriter pdf(&file);
    pdf.setPageSize(QPageSize(QSizeF(sideMm, sideMm), QPageSize::Millimeter, QString(), QPageSize::ExactMatch));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    pdf.setResolution(PhysicalDpi(side, sizePx));
    pdf.setCreator("glyphsmith");
    QPainter painter;
    if (!painter.begin(&pdf))
        return false;
    PaintCentred(painter, symbol, halfSide, pdf.width());
    return painter.end();
}

bool WritePng(const TGisSymbol& symbol, int32_t halfSide, int32_t sizePx, QIODevice& file)
{
    const int32_t px = sizePx > 0 ? sizePx : DefaultPngSize;
    QImage image(px, px, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        PaintCentred(painter, symbol, halfSide, px);
    }
    return image.save(&file, "PNG");
}

bool WriteWmf(const TGisSymbol& symbol, int32_t halfSide, QIODevice& file)
{
    TMetafile picture(2 * halfSide, 2 * halfSide);
    {
        TMetafileCanvas canvas(picture);
        DrawCentred(canvas, symbol, halfSide);
    }
    const QByteArray bytes = picture.WmfFileBytes();
    return file.write(bytes) == bytes.size();
}

// Every format is drawn straight into a safe output file, so a failure of
// the drawing or of the disk leaves an earlier file of that name as it was.
bool WriteExport(const TGisSymbol& symbol, const TExportOptions& options, int32_t halfSide, const QString& path,
                 QString* error)
{
    const TOutputResult written = WriteOutput(path, [&](QIODevice& file) {
        switch (options.Format) {
        case TExportFormat::Svg: return WriteSvg(symbol, halfSide, options.SizePx, file);
        case TExportFormat::Pdf: return WritePdf(symbol, halfSide, options.SizePx, file);
        case TExportFormat::Png: return WritePng(symbol, halfSide, options.SizePx, file);
        case TExportFormat::Wmf: return WriteWmf(symbol, halfSide, file);
        }
        return false;
    });
    if (!written.Ok)
        return SetError(error, OutputFailureText(path, written));
    return true;
}

}  // namespace

std::optional<TExportFormat> ExportFormatFromName(const QString& name)
{
    const QString n = name.toLower();
    if (n == "svg")
        return TExportFormat::Svg;
    if (n == "png")
        return TExportFormat::Png;
    if (n == "wmf")
        return TExportFormat::Wmf;
    if (n == "pdf")
        return TExportFormat::Pdf;
    return std::nullopt;
}

QString ExportExtension(TExportFormat format)
{
    switch (format) {
    case TExportFormat::Svg: return "svg";
    case TExportFormat::Png: return "png";
    case TExportFormat::Wmf: return "wmf";
    case TExportFormat::Pdf: return "pdf";
    }
    return "svg";
}

QString ExportFileName(int32_t index, const TGisSymbol& symbol, TExportFormat format)
{
    return QString("%1_code%2.%3").arg(index, 4, 10, QChar('0')).arg(symbol.Code).arg(ExportExtension(format));
}

QByteArray SymbolSvgBytes(const TGisSymbol& symbol)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (!WriteSvg(symbol, ExportHalfSide(symbol), 0, buffer))
        return {};
    return buffer.data();
}

bool ExportSymbol(const TGisSymbol& symbol, const TExportOptions& options, const QString& path, QString* error)
{
    return WriteExport(symbol, options, ExportHalfSide(symbol), path, error);
}
