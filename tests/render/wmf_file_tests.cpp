// Saving pictures as placeable WMF: the header, the round trip through our
// reader, the 16-bit range, and a real reader (libwmf's wmf2svg).
#include "render/metafile/Metafile.h"
#include "render/canvas/PainterCanvas.h"
#include "tests/common/SmallDisk.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace {

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

uint16_t U16At(const QByteArray& b, int at)
{
    return uint16_t(uint8_t(b[at]) | (uint8_t(b[at + 1]) << 8));
}

uint32_t U32At(const QByteArray& b, int at)
{
    return U16At(b, at) | (uint32_t(U16At(b, at + 2)) << 16);
}

// A picture with every primitive and state the renderers and views use.
TMetafile Scene()
{
    TMetafile picture(25135, 19288);  // a 950 x 729 pixel view
    TMetafileCanvas c(picture);
    c.SetMapMode(TMapMode::HiMetric);
    c.SetPenColor(0xFFBBBB);
    c.SetBrushStyle(TBrushStyle::Clear);
    c.Polyline({{0, -10000}, {25135, -10000}});
    c.SetPenColor(0x008000);
    c.Rectangle(12980, -9980, 13020, -10020);
    c.SetPixel(1000, -1000, 0x0000FF);
    c.SetPenColor(clBlack);
    c.SetFontSize(200);
    c.TextOut(12867, -200, QStringLiteral("-1"));
    c.SetPen({0x0000FF, 400, TPenStyle::Solid, TPenMode::Copy});
    c.SetBrushStyle(TBrushStyle::BDiagonal);
    c.SetBrushColor(0xFF0000);
    c.Ellipse(11000, -8000, 15000, -12000);
    c.SetPolyFillMode(TFillMode::Winding);
    c.SetBrushStyle(BrushStyleFromCode(1));
    c.SetBrushColor(0x00FFFF);
    c.Polygon({{2000, -2000}, {6000, -2000}, {4000, -6001}});
    c.SetPenMode(TPenMode::Xor);
    c.SetPenWidth(50);
    c.SetBrushStyle(TBrushStyle::Clear);
    c.Ellipse(12850, -9850, 13150, -10150);
    c.SetPenMode(TPenMode::Mask);
    c.SetPenStyle(TPenStyle::Clear);
    c.SetBrushStyle(TBrushStyle::DiagCross);
    c.SetBrushColor(0x0000FF);
    c.Polygon({{20000, -15000}, {24000, -15000}, {24000, -18000}});
    return picture;
}

TEST(WmfFile, PlaceableHeader)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("line.wmf");
    ASSERT_TRUE(Scene().SaveToWmf(path));
    const QByteArray b = ReadAll(path);
    ASSERT_GT(b.size(), 40);
    EXPECT_EQ(U32At(b, 0), 0x9AC6CDD7u);
    EXPECT_EQ(uint8_t(b[0]), 0xD7) << "stored little-endian";
    EXPECT_EQ(int16_t(U16At(b, 6)), 0);
    EXPECT_EQ(int16_t(U16At(b, 8)), 0);
    EXPECT_EQ(int16_t(U16At(b, 10)), 950);  // 25135 hmm at 96 per inch
    EXPECT_EQ(int16_t(U16At(b, 12)), 729);
    EXPECT_EQ(U16At(b, 14), 96);
    uint16_t checksum = 0;
    for (int i = 0; i < 20; i += 2)
        checksum ^= U16At(b, i);
    EXPECT_EQ(U16At(b, 20), checksum);
    // The standard header: size in words of everything after the placeable one.
    EXPECT_EQ(U16At(b, 22 + 2), 9);
    EXPECT_EQ(U32At(b, 22 + 6) * 2, uint32_t(b.size() - 22));
    // The last record is EOF.
    EXPECT_EQ(U32At(b, b.size() - 6), 3u);
    EXPECT_EQ(U16At(b, b.size() - 2), 0);
}

TEST(WmfFile, RoundTripKeepsEveryPrimitive)
{
    const TMetafile picture = Scene();
    QTemporaryDir dir;
    const QString path = dir.filePath("tmp.wmf");
    ASSERT_TRUE(picture.SaveToWmf(path));
    QString error;
    std::optional<TMetafile> loaded = TMetafile::LoadFromWmf(path, &error);
    ASSERT_TRUE(loaded) << error.toStdString();
    EXPECT_EQ(loaded->WidthHmm(), picture.WidthHmm());
    EXPECT_EQ(loaded->HeightHmm(), picture.HeightHmm());
    EXPECT_EQ(loaded->TraceLines().join('\n').toStdString(), picture.TraceLines().join('\n').toStdString());
}

QImage Played(const TMetafile& picture)
{
    QImage image(96, 96, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    TPainterCanvas canvas(painter);
    picture.Play(canvas);
    return image;
}

// A mask-mode pattern fill (the area pattern's AND) and Cyrillic text
// survive the file: the loaded picture draws what the original draws.
TEST(WmfFile, PatternMaskFillAndCyrillicTextSurvive)
{
    TMetafile picture(2540, 2540);
    {
        TMetafileCanvas c(picture);
        c.SetMapMode(TMapMode::HiMetric);
        c.SetPenStyle(TPenStyle::Clear);
        c.SetBrushColor(0x00FF00);
        c.Rectangle(0, 0, 2540, -2540);
        QImage tile(8, 8, QImage::Format_Indexed8);
        tile.setColorTable({qRgb(255, 255, 255), qRgb(255, 0, 0)});
        tile.fill(0);
        for (int x = 0; x < 8; ++x)
            tile.setPixel(x, 3, 1);
        c.SetBrushPattern(tile);
        c.SetPenMode(TPenMode::Mask);
        c.Polygon({{254, -254}, {2286, -254}, {2286, -2286}, {254, -2286}});
        c.SetPenMode(TPenMode::Copy);
        c.SetFontSize(12);
        c.TextOut(300, -300, QStringLiteral("Ключ"));
    }
    QTemporaryDir dir;
    ASSERT_TRUE(picture.SaveToWmf(dir.filePath("a.wmf")));
    std::optional<TMetafile> loaded = TMetafile::LoadFromWmf(dir.filePath("a.wmf"));
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(loaded->TraceLines().last().endsWith("text=\"Ключ\"")) << loaded->TraceLines().last().toStdString();
    const QImage original = Played(picture), reread = Played(*loaded);
    EXPECT_EQ(original.pixel(48, 3 + 48 / 8 * 8), 0xFF000000u) << "red AND green";
    int differing = 0;
    QPoint first(-1, -1);
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 96; ++x)
            if (original.pixel(x, y) != reread.pixel(x, y) && differing++ == 0)
                first = QPoint(x, y);
    EXPECT_EQ(differing, 0) << first.x() << "," << first.y();
}

TEST(WmfFile, PixelRecordsComeBackInHundredthsOfAMillimetre)
{
    TMetafile picture(2540, 2540);
    {
        TMetafileCanvas c(picture);
        c.Polyline({{0, 0}, {96, 48}});
        QImage image(16, 16, QImage::Format_RGB32);
        image.fill(Qt::blue);
        c.DrawImage(TRect{10, 10, 26, 26}, image);
    }
    QTemporaryDir dir;
    ASSERT_TRUE(picture.SaveToWmf(dir.filePath("p.wmf")));
    std::optional<TMetafile> loaded = TMetafile::LoadFromWmf(dir.filePath("p.wmf"));
    ASSERT_TRUE(loaded);
    const QStringList lines = loaded->TraceLines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].endsWith("pts=0,0;2540,-1270")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].endsWith("box=265,-265,688,-688 size=16x16")) << lines[1].toStdString();
}

// Beyond the 16-bit range a picture gets a coarser unit, and geometry far
// outside it is cut at the range's edge; nothing wraps around.
TEST(WmfFile, LargeCoordinatesNeverWrap)
{
    TMetafile wide(50000, 1000);  // wider than 32767 units of 0.01 mm
    {
        TMetafileCanvas c(wide);
        c.SetMapMode(TMapMode::HiMetric);
        c.Polyline({{1, -1}, {49999, -999}});
        c.Polyline({{0, -500}, {400000, -500}});  // far beyond four frame widths
        c.Polygon({{0, 0}, {400000, 0}, {0, -1000}});
        c.Ellipse(-300000, 1000, 10000, -1000);
    }
    QTemporaryDir dir;
    ASSERT_TRUE(wide.SaveToWmf(dir.filePath("w.wmf")));
    std::optional<TMetafile> loaded = TMetafile::LoadFromWmf(dir.filePath("w.wmf"));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->WidthHmm(), 50000);
    const QStringList lines = loaded->TraceLines();
    ASSERT_EQ(lines.size(), 4);
    // Unit of 0.07 mm: 4 x 50000 / 32767 rounded up; points within half a unit.
    EXPECT_TRUE(lines[0].endsWith("pts=0,0;49994,-994") || lines[0].endsWith("pts=0,0;50001,-1001"))
        << lines[0].toStdString();
    EXPECT_TRUE(lines[1].endsWith("pts=0,-497;229369,-497")) << lines[1].toStdString();
    // The polygon keeps its corner at the origin and its slope up to the cut.
    EXPECT_TRUE(lines[2].contains("pts=0,0;229369,0;229369,-427;0,-1001")) << lines[2].toStdString();
    // The ellipse, cut at the range's left edge, comes back as a polygon.
    EXPECT_TRUE(lines[3].startsWith("polygon ")) << lines[3].toStdString();
    EXPECT_TRUE(lines[3].contains("-229376,")) << lines[3].toStdString();
}

TEST(WmfFile, SaveFailureIsReported)
{
    QString error;
    EXPECT_FALSE(Scene().SaveToWmf(QStringLiteral("/nonexistent-folder/x.wmf"), &error));
    EXPECT_FALSE(error.isEmpty());
    error.clear();
    EXPECT_FALSE(Scene().SaveScratchWmf(QStringLiteral("/nonexistent-folder/x.wmf"), &error));
    EXPECT_FALSE(error.isEmpty());
}

// The redraw's scratch save replaces an older picture whole and leaves no
// partial file behind.
TEST(WmfFile, ScratchSaveReplacesTheOldPicture)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("tmp.wmf");
    TMetafile small(1000, 1000);
    ASSERT_TRUE(Scene().SaveScratchWmf(path));
    ASSERT_TRUE(small.SaveScratchWmf(path));
    const QString durable = dir.filePath("durable.wmf");
    ASSERT_TRUE(small.SaveToWmf(durable));
    EXPECT_EQ(ReadAll(path), ReadAll(durable));
    EXPECT_FALSE(QFile::exists(path + ".part"));
}

// libwmf, a reader nobody here wrote, opens the file and finds the shapes.
TEST(WmfFile, Wmf2SvgReadsOurFiles)
{
    const QString wmf2svg = QStandardPaths::findExecutable(QStringLiteral("wmf2svg"));
    if (wmf2svg.isEmpty())
        GTEST_SKIP() << "wmf2svg (libwmf-bin) is not installed";
    QTemporaryDir dir;
    const QString wmf = dir.filePath("line.wmf"), svg = dir.filePath("line.svg");
    ASSERT_TRUE(Scene().SaveToWmf(wmf));
    QProcess p;
    p.start(wmf2svg, {QStringLiteral("-o"), svg, wmf});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QString text = QString::fromUtf8(ReadAll(svg));
    EXPECT_TRUE(text.contains("<svg")) << text.left(300).toStdString();
    EXPECT_TRUE(text.contains("<ellipse")) << "ellipses";
    EXPECT_TRUE(text.contains("<polygon") || text.contains("<path")) << "polygons";
    EXPECT_TRUE(text.contains("<polyline") || text.contains("<line")) << "polylines";
    EXPECT_TRUE(text.contains(">-1<")) << "the text";
}

}  // namespace

namespace {

// ImageMagick (through libwmf) takes box records as written: every ellipse
// and rectangle must have its corners in order, and an empty picture must
// still have something to measure.
TEST(WmfFile, ImageMagickReadsOurFiles)
{
    const QString convert = QStandardPaths::findExecutable(QStringLiteral("convert-im6.q16"));
    if (convert.isEmpty())
        GTEST_SKIP() << "convert-im6.q16 (libmagickcore-6.q16-6-extra) is not installed";
    QTemporaryDir dir;
    TMetafile empty(2540, 2540);
    TMetafile boxes(10000, 10000);
    {
        TMetafileCanvas c(boxes);
        c.SetMapMode(TMapMode::HiMetric);
        c.Ellipse(1000, -1000, 9000, -6000);  // Y up: top above bottom
        c.Ellipse(9000, -9000, 1000, -2000);  // corners the other way round
        c.Rectangle(8000, -8000, 2000, -3000);
    }
    struct TCase {
        const char* Name;
        const TMetafile* Picture;
    };
    for (const TCase& c : {TCase{"scene", nullptr}, TCase{"boxes", &boxes}, TCase{"empty", &empty}}) {
        SCOPED_TRACE(c.Name);
        const QString wmf = dir.filePath(QString::fromLatin1(c.Name) + ".wmf");
        ASSERT_TRUE(c.Picture ? c.Picture->SaveToWmf(wmf) : Scene().SaveToWmf(wmf));
        QProcess p;
        p.start(convert, {wmf, wmf + ".png"});
        ASSERT_TRUE(p.waitForFinished(30000));
        const QByteArray err = p.readAllStandardError();
        EXPECT_EQ(p.exitCode(), 0) << err.toStdString();
        EXPECT_TRUE(err.isEmpty()) << err.toStdString();
        EXPECT_FALSE(QImage(wmf + ".png").isNull());
    }
}

}  // namespace

namespace {

// libwmf draws nothing for a two-point polyline record: such lines (a
// railway's ticks, a whole sign of straight strokes) must still show.
TEST(WmfFile, ImageMagickDrawsLinesOfTwoPoints)
{
    const QString convert = QStandardPaths::findExecutable(QStringLiteral("convert-im6.q16"));
    if (convert.isEmpty())
        GTEST_SKIP() << "convert-im6.q16 (libmagickcore-6.q16-6-extra) is not installed";
    QTemporaryDir dir;
    struct TCase {
        const char* Name;
        std::vector<TPoint> Line;
    };
    const TCase cases[] = {
        {"two points", {{1000, -5000}, {9000, -5000}}},
        {"three points", {{1000, -5000}, {5000, -5000}, {9000, -5000}}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TMetafile picture(10000, 10000);
        {
            TMetafileCanvas canvas(picture);
            canvas.SetMapMode(TMapMode::HiMetric);
            canvas.SetPenWidth(300);
            canvas.Polyline(c.Line);
        }
        const QString wmf = dir.filePath("line.wmf");
        ASSERT_TRUE(picture.SaveToWmf(wmf));
        // Our own reader still sees one polyline through the same points.
        const std::optional<TMetafile> back = TMetafile::LoadFromWmf(wmf);
        ASSERT_TRUE(back);
        const QStringList trace = back->TraceLines();
        EXPECT_EQ(trace.filter(QStringLiteral("polyline ")).size(), 1) << trace.join('\n').toStdString();

        QProcess p;
        p.start(convert, {wmf, wmf + ".png"});
        ASSERT_TRUE(p.waitForFinished(30000));
        const QImage png = QImage(wmf + ".png").convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(png.isNull()) << p.readAllStandardError().toStdString();
        // The middle row of the picture is inked from one end of the line to the other.
        int dark = 0;
        for (int x = 0; x < png.width(); ++x)
            dark += qGray(png.pixel(x, png.height() / 2)) < 128;
        EXPECT_GT(dark, png.width() * 7 / 10);
    }
}

}  // namespace

// The editor's "line.wmf" (SaveToWmf) and "tmp.wmf" (SaveScratchWmf) on a
// disk that fills up: the save fails with the cause and the earlier picture
// keeps its bytes, with no half-written file beside it.
TEST(WmfFile, AFailedSaveKeepsTheEarlierPicture)
{
    TSmallDisk disk(128);
    if (!disk.Ok())
        GTEST_SKIP() << disk.Reason().toStdString();
    const auto picture = [](int32_t side) {
        TMetafile m(side, side);
        {
            TMetafileCanvas c(m);
            c.SetMapMode(TMapMode::HiMetric);
            c.SetBrushStyle(TBrushStyle::Cross);
            c.Rectangle(0, 0, side / 2, -side / 2);
        }
        return m;
    };
    using TSave = bool (TMetafile::*)(const QString&, QString*) const;
    for (const auto& [name, save] : {std::pair<const char*, TSave>{"line.wmf", &TMetafile::SaveToWmf},
                                     std::pair<const char*, TSave>{"tmp.wmf", &TMetafile::SaveScratchWmf}}) {
        SCOPED_TRACE(name);
        const QString path = disk.FilePath(name);
        ASSERT_TRUE((picture(1000).*save)(path, nullptr));
        const QByteArray good = ReadAll(path);
        ASSERT_GT(good.size(), 0);
        ASSERT_TRUE(disk.Fill());
        // A picture of many records needs more room than is left.
        TMetafile big(100000, 100000);
        {
            TMetafileCanvas c(big);
            for (int i = 0; i < 20000; ++i)
                c.Rectangle(i, i, i + 10, i + 10);
        }
        QString error;
        EXPECT_FALSE((big.*save)(path, &error));
        EXPECT_EQ(error, QString::fromLocal8Bit(std::strerror(ENOSPC)));
        EXPECT_EQ(ReadAll(path), good);
        EXPECT_EQ(QDir(disk.Path()).entryList(QDir::Files | QDir::Hidden).size(), 2) << "no part file left";
        QFile::remove(disk.FilePath(".fill"));
        QFile::remove(path);
    }
}
