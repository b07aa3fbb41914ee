#include "render/metafile/Metafile.h"
#include "render/export/SymbolExport.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace {

constexpr TColor Red = 0x0000FF;  // 0x00BBGGRR

TGisStroke Stroke(uint8_t kind, std::vector<TPoint> points, uint8_t brushStyle = 0, TColor brushColor = clWhite,
                  int32_t penWidth = 10)
{
    TGisStroke s = MakeStroke(kind, std::move(points));
    s.BrushStyle = brushStyle;
    s.BrushColor = brushColor;
    s.PenWidth = penWidth;
    return s;
}

// A red square of 2 mm around the origin, a hatched triangle and an oval
// that reach to the right, in a 3-mm frame.
TGisSymbol Sign()
{
    TGisSymbol s;
    s.Length = 300;
    s.Height = 300;
    s.Code = 345;
    // "Плот & gate <1>" in Windows-1251 bytes: Cyrillic and XML specials.
    const char name[] = "\xCF\xEB\xEE\xF2 & gate <1>";
    std::copy(std::begin(name), std::end(name), s.Name);
    s.Strokes = {
        Stroke(skRectangle, {{-100, -100}, {100, 100}}, 0, Red),
        Stroke(skPolygon, {{100, 0}, {400, 0}, {250, 200}}, 6, 0x00FF00),
        Stroke(skOval, {{150, -200}, {350, -100}}, 1, 0xFF0000),
        Stroke(skPolyline, {{-100, -150}, {100, -150}}, 0, clWhite, 20),
    };
    s.StrokeCount = int32_t(s.Strokes.size());
    return s;
}

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

TEST(SymbolExport, FileNamesCarryIndexAndCode)
{
    TGisSymbol s;
    s.Code = 345;
    EXPECT_EQ(ExportFileName(12, s, TExportFormat::Svg), "0012_code345.svg");
    s.Code = -3;
    EXPECT_EQ(ExportFileName(12345, s, TExportFormat::Png), "12345_code-3.png");
    EXPECT_EQ(ExportFormatFromName("PDF"), TExportFormat::Pdf);
    EXPECT_EQ(ExportFormatFromName("emf"), std::nullopt);
}

TEST(SymbolExport, SquareReachesTheFarthestStrokeOrTheFrame)
{
    TGisSymbol s;
    s.Length = 200;
    s.Height = 600;
    // The frame reaches 300; a 5 % margin and one unit more.
    EXPECT_EQ(ExportHalfSide(s), 300 + 15 + 1);
    // A stroke reaching 400 with a pen of 40: 420.
    s.Strokes = {Stroke(skPolyline, {{0, 0}, {0, -400}}, 0, clWhite, 40)};
    EXPECT_EQ(ExportHalfSide(s), 420 + 21 + 1);
    // Thin pens count as the 10 they are drawn with; unknown kinds not at all.
    s.Length = s.Height = 0;
    s.Strokes = {Stroke(skPolyline, {{100, 0}, {0, 0}}, 0, clWhite, 1), Stroke(9, {{5000, 0}})};
    EXPECT_EQ(ExportHalfSide(s), 105 + 6 + 1);
    // An empty symbol still gets a picture.
    EXPECT_GT(ExportHalfSide(TGisSymbol{}), 0);
}

TEST(SymbolExport, SvgIsCleanVectorThatRenders)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("sign.svg");
    QString error;
    ASSERT_TRUE(ExportSymbol(Sign(), {TExportFormat::Svg, 0}, path, &error)) << error.toStdString();

    const QByteArray svg = ReadAll(path);
    EXPECT_FALSE(svg.contains("<image")) << "vector shapes only";
    EXPECT_FALSE(svg.contains("pattern")) << "hatches as shapes, which every reader shows";
    EXPECT_TRUE(svg.contains("<polygon") || svg.contains("<path"));
    EXPECT_TRUE(svg.contains("<ellipse") || svg.contains("<path"));
    // Real size by default: the square is 2 * (405 + 5 % + 1) hundredths of a mm.
    EXPECT_TRUE(svg.contains("width=\"8.54mm\"")) << svg.left(200).toStdString();
    EXPECT_TRUE(QString::fromUtf8(svg).contains("<title>Плот &amp; gate &lt;1&gt; (code 345)</title>"))
        << svg.left(400).toStdString();

    QSvgRenderer renderer(path);
    ASSERT_TRUE(renderer.isValid());
    QImage image(200, 200, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    // The origin is the centre: the red square is there, the corners are empty.
    EXPECT_EQ(image.pixelColor(100, 100), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(2, 2).alpha(), 0);
    // The cross-hatched triangle shows green lines and gaps between them
    // (2.117 mm apart at real size: about 50 pixels here).
    int green = 0, empty = 0;
    for (int x = 130; x < 190; ++x) {
        const QColor c = image.pixelColor(x, 90);
        green += c.green() > 128 && c.red() < 128 ? 1 : 0;
        empty += c.alpha() == 0 ? 1 : 0;
    }
    EXPECT_GT(green, 0);
    EXPECT_GT(empty, 0);
}

TEST(SymbolExport, PngIsTheRequestedSquareCentredOnTheOrigin)
{
    QTemporaryDir dir;
    for (int32_t size : {0, 128}) {
        const QString path = dir.filePath(QString("sign%1.png").arg(size));
        ASSERT_TRUE(ExportSymbol(Sign(), {TExportFormat::Png, size}, path));
        const QImage image(path);
        const int expected = size ? size : 64;
        ASSERT_EQ(image.size(), QSize(expected, expected));
        EXPECT_EQ(image.pixelColor(expected / 2, expected / 2), QColor(Qt::red)) << size;
        EXPECT_EQ(image.pixelColor(1, 1).alpha(), 0) << size;
        // The triangle reaches the right-hand margin but stays inside.
        EXPECT_EQ(image.pixelColor(expected - 1, expected / 2 - 2).alpha(), 0) << size;
    }
}

TEST(SymbolExport, PdfAndWmfAreWritten)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath("sign.pdf");
    ASSERT_TRUE(ExportSymbol(Sign(), {TExportFormat::Pdf, 0}, pdf));
    EXPECT_TRUE(ReadAll(pdf).startsWith("%PDF"));

    const QString wmf = dir.filePath("sign.wmf");
    ASSERT_TRUE(ExportSymbol(Sign(), {TExportFormat::Wmf, 0}, wmf));
    const std::optional<TMetafile> back = TMetafile::LoadFromWmf(wmf);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->RecordCount(), 4u);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2) << "no temporary file left";
}

TEST(SymbolExport, FailureLeavesNoFile)
{
    QTemporaryDir dir;
    for (TExportFormat f : {TExportFormat::Svg, TExportFormat::Png, TExportFormat::Pdf, TExportFormat::Wmf}) {
        const QString path = dir.filePath("missing/sign." + ExportExtension(f));
        QString error;
        EXPECT_FALSE(ExportSymbol(Sign(), {f, 0}, path, &error));
        EXPECT_TRUE(error.contains("cannot write")) << error.toStdString();
        EXPECT_FALSE(QFile::exists(path));
    }
}

TEST(SymbolExport, ExtremeCoordinatesStillExport)
{
    TGisSymbol s;
    s.Strokes = {Stroke(skPolyline, {{INT32_MIN, 0}, {INT32_MAX, INT32_MAX}})};
    s.StrokeCount = 1;
    QTemporaryDir dir;
    for (TExportFormat f : {TExportFormat::Svg, TExportFormat::Png, TExportFormat::Pdf, TExportFormat::Wmf}) {
        const QString path = dir.filePath("far." + ExportExtension(f));
        EXPECT_TRUE(ExportSymbol(s, {f, 0}, path)) << path.toStdString();
    }
}
