/*
 * Runs the symbol preview the way a dialog would, with scale and angle given as text, and checks
 * the picture it returns. Preview fixes the image size and the resolution of 96 DPI, so the
 * expected coordinates can be worked out by hand. Trace then turns the picture into lines, the
 * first being the white background and the rest the symbol along a fixed test figure. The last
 * test pushes extreme coordinates through every mode.
 */
#include "render/geometry/Numbers.h"
#include "render/canvas/ScreenMetrics.h"
#include "render/symbols/SymbolPreview.h"
#include "tests/render/line_test_fixtures.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace fixtures;

namespace {

// The area modes take this index from the library, whereas an index such as 3 gives a plain hatch.
constexpr int32_t Sym = 9;
const QSize Image(950, 729);

TGisSymbols TickLibrary()
{
    // The tick is lopsided, so a shift, a turn or a swapped end changes its coordinates.
    return Library(10, Sym, Symbol(200, 100, {Stroke(skPolyline, {{-100, -10}, {-100, 10}, {100, 10}})}));
}

TPreviewResult Preview(const TGisSymbols& lib, TPreviewMode mode, const QString& scale = "1",
                       const QString& angle = "0", int32_t index = Sym)
{
    return DrawSymbolPreview(lib, index, mode, scale, angle, Image, 1280, 826, ResolutionForDpi(96, 96));
}

QStringList Trace(const TPreviewResult& r)
{
    // Without a picture the list is empty, so a test fails on its size instead of following a null
    // pointer.
    return r.Picture ? r.Picture->TraceLines() : QStringList();
}

}  // namespace

TEST(SymbolPreview, TestFigureInPixels)
{
    EXPECT_EQ(
        PreviewFigurePixels(),
        (std::vector<TPoint>{{120, 115}, {300, 115}, {800, 280}, {770, 577}, {800, 775}, {120, 250}, {120, 115}}));
}

// Only the zero length brings a message. A negative height and an index the library does not hold
// give neither picture nor message.
TEST(SymbolPreview, SizeChecks)
{
    TGisSymbols lib = TickLibrary();
    lib.Items[Sym].Length = 0;
    TPreviewResult r = Preview(lib, TPreviewMode::Line);
    EXPECT_FALSE(r.Picture);
    EXPECT_EQ(r.Message, "Не заданы размеры примитива !");

    lib = TickLibrary();
    lib.Items[Sym].Height = -5;
    r = Preview(lib, TPreviewMode::Line);
    EXPECT_FALSE(r.Picture);
    EXPECT_TRUE(r.Message.isEmpty());

    r = Preview(lib, TPreviewMode::Line, "1", "0", 10);
    EXPECT_FALSE(r.Picture);
    EXPECT_TRUE(r.Message.isEmpty());
}

TEST(SymbolPreview, WhiteBackgroundThenPointsOnEveryVertex)
{
    const TPreviewResult r = Preview(TickLibrary(), TPreviewMode::Point);
    ASSERT_TRUE(r.Picture);
    // 950 pixels at 96 DPI are 950 * 2540 / 96 = 25135 hundredths of a millimetre, and 729 pixels
    // are 19288.
    EXPECT_EQ(r.Picture->WidthHmm(), 25135);
    EXPECT_EQ(r.Picture->HeightHmm(), 19288);
    const QStringList lines = Trace(r);
    // One background and seven vertices. Vertex (120, 115) is (3175, -3043) in metric units, with
    // y pointing up, so the tick's first point (-100, -10) lands at (3075, -3053).
    ASSERT_EQ(lines.size(), 8);
    EXPECT_EQ(lines[0], QString("rectangle pen=%1/1/solid/copy brush=solid/%1 box=0,0,25135,-19288").arg(clWhite));
    // The figure's last point repeats its first: two signs at (120, 115).
    EXPECT_EQ(Geometry(lines[1]), "3075,-3053;3075,-3033;3275,-3033");
    EXPECT_EQ(lines[7], lines[1]);
}

// Comma and point both serve as the decimal sign, an empty scale means 1 and an empty angle 0.
TEST(SymbolPreview, ScaleAndAngleAreReadLoosely)
{
    const TGisSymbols lib = TickLibrary();
    EXPECT_EQ(Trace(Preview(lib, TPreviewMode::Point, "2,5")), Trace(Preview(lib, TPreviewMode::Point, "2.5")));
    EXPECT_EQ(Trace(Preview(lib, TPreviewMode::Point, "")), Trace(Preview(lib, TPreviewMode::Point, "1")));
    EXPECT_EQ(Trace(Preview(lib, TPreviewMode::Point, "1", "")), Trace(Preview(lib, TPreviewMode::Point, "1", "0")));
    EXPECT_NE(Trace(Preview(lib, TPreviewMode::Point, "1", "90")), Trace(Preview(lib, TPreviewMode::Point, "1", "0")));
    // The line style takes no angle.
    EXPECT_EQ(Trace(Preview(lib, TPreviewMode::Line, "1", "90")), Trace(Preview(lib, TPreviewMode::Line, "1", "0")));
    // Loose reading has a limit: a comma without digits is an error, not an empty field.
    EXPECT_THROW(Preview(lib, TPreviewMode::Point, ","), EConvertError);
}

TEST(SymbolPreview, LineFollowsTheFigureWithThePenWidthOfOne)
{
    const QStringList lines = Trace(Preview(TickLibrary(), TPreviewMode::Line));
    // The tick starts on the vertex itself, at 3175, and not centred on it as in the point mode.
    // Its length of 200 times 1.02 is 204, which ends it at 3379.
    ASSERT_GT(lines.size(), 10);
    // k = 1.02 for a width of 1: the first copy is 204 long.
    EXPECT_EQ(Geometry(lines[1]), "3175,-3053;3175,-3033;3379,-3033");
}

TEST(SymbolPreview, AreaModesOnHatchIndicesDrawTheHatchInBlack)
{
    const TGisSymbols lib = TickLibrary();
    for (TPreviewMode mode : {TPreviewMode::Area1, TPreviewMode::Area2}) {
        const QStringList lines = Trace(Preview(lib, mode, "1", "0", 3));
        // The background and one polygon; a hatch needs no tile and no repeated symbols.
        ASSERT_EQ(lines.size(), 2);
        EXPECT_EQ(BrushOf(lines[1]), "fdiagonal/0");
        // Index 0: the white picture alone (an invisible polygon).
        const QStringList empty = Trace(Preview(lib, mode, "1", "0", 0));
        ASSERT_EQ(empty.size(), 2);
        EXPECT_TRUE(PenOf(empty[1]).contains("/clear/"));
        EXPECT_EQ(BrushOf(empty[1]), QString("clear/%1").arg(clWhite));
    }
    // With a library symbol the two modes part: Area1 records many primitives, while Area2 ends
    // with a single fill by a pattern brush.
    EXPECT_GT(Trace(Preview(lib, TPreviewMode::Area1)).size(), 10);
    EXPECT_TRUE(BrushOf(Trace(Preview(lib, TPreviewMode::Area2)).last()).startsWith("pattern/"));
}

TEST(SymbolPreview, PictureSavesAsPlaceableMetafile)
{
    const TPreviewResult r = Preview(TickLibrary(), TPreviewMode::Line);
    ASSERT_TRUE(r.Picture);
    QTemporaryDir dir;
    const QString path = dir.filePath("line.wmf");
    ASSERT_TRUE(r.Picture->SaveToWmf(path));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // These are the first four bytes of a placeable metafile, the key 0x9AC6CDD7 stored low byte
    // first.
    EXPECT_EQ(f.read(4).toHex(), "d7cdc69a");
}

// Coordinates and sizes at the ends of the int32 range: every renderer draws
// them without undefined arithmetic (the sanitizer build fails on any), and
// a picture comes out.
TEST(SymbolPreview, ExtremeCoordinatesDrawInEveryMode)
{
    constexpr int32_t Hi = INT32_MAX, Lo = INT32_MIN;
    // Hi - Lo does not fit in int32, so a plain difference of two coordinates would overflow. The
    // list also has a segment of zero length, a single point and an empty stroke.
    const std::vector<std::vector<TPoint>> shapes = {{{Lo, Lo}, {Hi, Hi}},
                                                     {{Hi, Lo}, {Lo, Hi}, {Hi, Hi}},
                                                     {{0, 0}, {Hi, 0}},
                                                     {{Hi, 0}, {Hi, 0}},
                                                     {{Lo, 0}, {0, Hi}},
                                                     {{5, 5}},
                                                     {}};
    for (const int32_t size : {200, Hi}) {
        for (const uint8_t kind : {skPolyline, skOval, skRectangle, skPolygon}) {
            std::vector<TGisStroke> strokes;
            for (const auto& points : shapes) {
                // The pen width is extreme too, so scaling it must not overflow either.
                TGisStroke s = Stroke(kind, points, Hi);
                s.BrushStyle = 6;
                strokes.push_back(s);
            }
            const TGisSymbols lib = Library(10, Sym, Symbol(size, size, strokes));
            for (const TPreviewMode mode :
                 {TPreviewMode::Point, TPreviewMode::Line, TPreviewMode::Area1, TPreviewMode::Area2}) {
                for (const char* scale : {"1", "0,001", "1000"}) {
                    // The loops make 2 * 4 * 4 * 3 = 96 previews; this names the one that failed.
                    SCOPED_TRACE(testing::Message() << "size " << size << " kind " << int(kind) << " mode " << int(mode)
                                                    << " scale " << scale);
                    EXPECT_TRUE(Preview(lib, mode, scale, "45").Picture);
                }
            }
        }
    }
}
