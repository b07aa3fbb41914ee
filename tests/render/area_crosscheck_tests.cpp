// The area fills checked against outputs worked out independently from the
// drawing rules: an L-shaped outline that strokes cross, odd mask sizes,
// unequal scales that hit half-unit roundings, a turned outline whose
// diagonal edge passes close to a stroke corner, and the stored stroke box.
#include "render/metafile/Metafile.h"
#include "render/canvas/ScreenMetrics.h"
#include "render/symbols/Symbols.h"
#include "tests/render/line_test_fixtures.h"

#include <gtest/gtest.h>

using namespace fixtures;

namespace {

constexpr TColor Red = 0x0000FF;
constexpr TColor Green = 0x00FF00;

// Symbol 8: a 100 x 100 tile with a red square (brush code 1, so solid red),
// a rule reaching into the next tile, an oval above the node (code 4, forward
// diagonal) and a small triangle (code 6, cross). Symbol 9: a 75 x 50 tile
// with a box as large as the tile and a short rule.
TGisSymbols CrossLibrary()
{
    TGisSymbols lib = Library(10, 8,
                              Symbol(100, 100,
                                     {
                                         Stroke(skRectangle, {{-20, -20}, {20, 20}}, 3, Red, 1, Red),
                                         Stroke(skPolyline, {{30, 0}, {140, 0}}, 25, Green),
                                         Stroke(skOval, {{-10, 30}, {10, 45}}, 0, clBlack, 4, 123),
                                         Stroke(skPolygon, {{-40, -40}, {-30, -45}, {-35, -30}}, 12, 7, 6, clWhite),
                                     }));
    lib.Items[9] = Symbol(75, 50,
                          {
                              Stroke(skRectangle, {{-37, -25}, {38, 25}}, 5, 1, 2, 99),
                              Stroke(skPolyline, {{-5, 0}, {5, 0}}, 15, 2),
                          });
    return lib;
}

const std::vector<TPoint> LShape = {{0, 0}, {1000, 0}, {1000, -400}, {400, -400}, {400, -1000}, {0, -1000}, {0, 0}};

struct TArea1 {
    int32_t Index = 8;
    double ScaleX = 1, ScaleY = 1, Angle = 0;
    bool Outline = false, UseColor = false;
    TColor Color = 0;
    int32_t MaskW = 1000, MaskH = 1000;
};

QStringList Trace(const TGisSymbols& lib, const TArea1& a, std::vector<TPoint> pts = LShape)
{
    TMetafile mf;
    TMetafileCanvas canvas(mf);
    canvas.SetMapMode(TMapMode::HiMetric);
    DrawAreaSymbol(lib, canvas, pts, a.Index, a.Color, 25135, 19288, a.ScaleX, a.ScaleY, a.Angle, 1, 1, a.Outline,
                   a.UseColor, a.MaskW, a.MaskH);
    return mf.TraceLines();
}

int Count(const QStringList& lines, const QString& prefix)
{
    int n = 0;
    for (const QString& l : lines)
        n += l.startsWith(prefix);
    return n;
}

}  // namespace

TEST(AreaCrosscheck, LShapeAtScaleOne)
{
    const QStringList lines = Trace(CrossLibrary(), {});
    ASSERT_EQ(lines.size(), 217);
    EXPECT_EQ(Count(lines, "polygon "), 109);
    EXPECT_EQ(Count(lines, "polyline "), 54);
    EXPECT_EQ(Count(lines, "ellipse "), 54);
    // Column 0, row 0 first: only the rule, whose box touches the top edge.
    EXPECT_EQ(lines[0], "polyline pen=65280/25/solid/copy brush=solid/16777215 pts=30,0;140,0");
    // Pen widths below 10 become 10; brush codes are the canvas codes, code 1
    // filling solid.
    EXPECT_EQ(Count(lines, "polygon pen=255/10/solid/copy brush=solid/255 "), 45);
    EXPECT_TRUE(
        lines.contains("polygon pen=255/10/solid/copy brush=solid/255 pts=80,-120;120,-120;120,-80;80,-80;80,-120"));
    EXPECT_TRUE(lines.contains("ellipse pen=0/10/solid/copy brush=fdiagonal/123 box=890,-370,910,-355"));
    EXPECT_EQ(Count(lines, "polygon pen=7/12/solid/copy brush=cross/16777215 "), 64);
    EXPECT_TRUE(lines.contains("polygon pen=7/12/solid/copy brush=cross/16777215 pts=960,-340;970,-345;965,-330"));
    // The rule of a copy in the inner corner crosses the notch and is left out
    // while the square of the same copy stays.
    EXPECT_FALSE(lines.contains("polyline pen=65280/25/solid/copy brush=solid/16777215 pts=330,-500;440,-500"));
    EXPECT_TRUE(lines.contains(
        "polygon pen=255/10/solid/copy brush=solid/255 pts=280,-520;320,-520;320,-480;280,-480;280,-520"));

    // Turned by 90 degrees the L lies in x 0..1000, y 0..1000, and the grid
    // starts at its top-left corner (0, 1000).
    const QStringList turned = Trace(CrossLibrary(), {.Angle = 90});
    EXPECT_EQ(turned.size(), 217);
    EXPECT_EQ(turned[0], "polyline pen=65280/25/solid/copy brush=solid/16777215 pts=30,1000;140,1000");
}

// ScaleX 2 and ScaleY 1.5 with UseColor and the outline, on an odd mask:
// the grid counts come from the unscaled tile, pens follow ScaleX, the fill
// keeps the stroke's own colour, and 67.5 and -82.5 round to even.
TEST(AreaCrosscheck, UnequalScalesWithColourAndOutline)
{
    const QStringList lines = Trace(
        CrossLibrary(),
        {.ScaleX = 2, .ScaleY = 1.5, .Outline = true, .UseColor = true, .Color = Red, .MaskW = 999, .MaskH = 777});
    ASSERT_EQ(lines.size(), 64);
    EXPECT_EQ(
        lines[0],
        "polygon pen=0/1/solid/copy brush=clear/16777215 pts=0,0;1000,0;1000,-400;400,-400;400,-1000;0,-1000;0,0");
    EXPECT_EQ(lines[1], "polyline pen=255/50/solid/copy brush=solid/16777215 pts=60,0;280,0");
    EXPECT_EQ(lines[2], "polyline pen=255/50/solid/copy brush=solid/16777215 pts=60,-150;280,-150");
    EXPECT_EQ(Count(lines, "polygon "), 36);
    EXPECT_EQ(Count(lines, "polyline "), 16);
    EXPECT_EQ(Count(lines, "ellipse "), 12);
    EXPECT_TRUE(lines.contains("polygon pen=255/24/solid/copy brush=cross/16777215 pts=120,-60;140,-68;130,-45"));
    EXPECT_TRUE(lines.contains("ellipse pen=255/20/solid/copy brush=fdiagonal/123 box=180,-105,220,-82"));
}

// Turned by 30 degrees, scale 1.5, mask 640 x 480. The mask edge from
// (640, 122) to (328, 227) passes 0.24 pixel above the pixel (611, 132) on
// which the short rule of column 9, row 5 ends; the one-pixel outline covers
// that pixel, so the rule is drawn.
TEST(AreaCrosscheck, TurnedOutlineKeepsAStrokeOnTheOutlinePixels)
{
    const QStringList lines =
        Trace(CrossLibrary(), {.Index = 9, .ScaleX = 1.5, .ScaleY = 1.5, .Angle = 30, .MaskW = 640, .MaskH = 480});
    EXPECT_EQ(lines.size(), 120);
    EXPECT_EQ(Count(lines, "polyline "), 73);
    EXPECT_EQ(Count(lines, "polygon "), 47);
    EXPECT_TRUE(lines.contains("polyline pen=2/22/solid/copy brush=solid/16777215 pts=1004,125;1020,125"));
    // -37 * 1.5 = -55.5 rounds to -56, 38 * 1.5 = 57 from the node (112, 0).
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines[0], "polyline pen=2/22/solid/copy brush=solid/16777215 pts=104,50;120,50");
    EXPECT_EQ(lines[1], "polygon pen=1/15/solid/copy brush=horizontal/99 pts=56,-62;169,-62;169,12;56,12;56,-62");
}

// The corners tested are MaxX - 1 and MaxY - 1: a rule along the top edge
// of a square outline ending exactly on its right edge is kept, since its
// last tested pixel is the mask's last column.
TEST(AreaCrosscheck, CornersStopOneShortOfTheBoxMaximum)
{
    const TGisSymbols lib = Library(9, 8, Symbol(100, 100, {Stroke(skPolyline, {{0, 0}, {100, 0}})}));
    const std::vector<TPoint> square = {{0, 0}, {1000, 0}, {1000, -1000}, {0, -1000}};
    const QStringList lines = Trace(lib, {}, square);
    EXPECT_TRUE(lines.contains("polyline pen=0/10/solid/copy brush=solid/16777215 pts=900,0;1000,0"));
    EXPECT_FALSE(lines.contains("polyline pen=0/10/solid/copy brush=solid/16777215 pts=1000,0;1100,0"));
    EXPECT_EQ(lines.size(), 10 * 10);
}

// The stored box decides, not the points: a stroke whose stored box lies
// outside the tile's area is never drawn, one whose box was shrunk inside is.
TEST(AreaCrosscheck, StoredStrokeBoxDecides)
{
    TGisSymbols lib = Library(9, 8, Symbol(100, 100, {Stroke(skPolyline, {{-10, 0}, {10, 0}})}));
    TGisStroke& s = lib.Items[8].Strokes[0];
    s.MinX = -5000;  // stale: reaches far left of every copy
    const std::vector<TPoint> square = {{0, 0}, {1000, 0}, {1000, -1000}, {0, -1000}};
    EXPECT_TRUE(Trace(lib, {}, square).isEmpty());
    s.MinX = s.MaxX = 50;
    s.MinY = s.MaxY = -50;
    // Its corners fall on pixels 100 c + 49 or 50 across and 100 r + 50 or 51
    // down: columns and rows 0 to 9 draw it, 10 and 11 fall off the raster.
    const QStringList lines = Trace(lib, {}, square);
    EXPECT_EQ(lines.size(), 10 * 10);
    EXPECT_EQ(lines[0], "polyline pen=0/10/solid/copy brush=solid/16777215 pts=-10,0;10,0");
}

// The pattern form: the outline drawn first where the caller gave it, then
// the turned outline filled with the pattern, no pen, pen mode mask.
TEST(AreaCrosscheck, PatternFillOfTheTurnedL)
{
    TMetafile mf;
    TMetafileCanvas canvas(mf);
    canvas.SetMapMode(TMapMode::HiMetric);
    std::vector<TPoint> pts = LShape;
    DrawAreaPattern(CrossLibrary(), canvas, pts, 9, 0, 0, 0, 2, 2, 90, 1, 1, true, false);
    EXPECT_EQ(
        mf.TraceLines(),
        (QStringList{
            "polygon pen=0/1/solid/copy brush=clear/16777215 pts=0,0;1000,0;1000,-400;400,-400;400,-1000;0,-1000;0,0",
            "polygon pen=0/1/clear/mask brush=pattern/16777215 pts=0,0;0,1000;400,1000;400,400;1000,400;1000,0;0,0",
        }));
    EXPECT_EQ(canvas.Pen().Mode, TPenMode::Copy);
    EXPECT_EQ(canvas.Brush().Style, TBrushStyle::Solid);
}

namespace {

// Keeps the brush of the last polygon, to look at the pattern's tile.
class TBrushSpyCanvas : public TCanvas {
public:
    TBrushState LastFill;
    void Polyline(const std::vector<TPoint>&) override {}
    void Polygon(const std::vector<TPoint>&) override { LastFill = Brush(); }
    void Ellipse(int32_t, int32_t, int32_t, int32_t) override {}
    void Rectangle(int32_t, int32_t, int32_t, int32_t) override {}
    void SetPixel(int32_t, int32_t, TColor) override {}
    void TextOut(int32_t, int32_t, const QString&) override {}
    TSize TextExtent(const QString&) override { return {}; }
    void DrawImage(const TRect&, const QImage&) override {}
};

}  // namespace

// The symbol's origin sits in the middle of the tile with Y up: a square from
// the origin up and to the right lands right of and above the tile's centre.
// At 10 pixels a millimetre the 1000 x 1000 tile is 100 x 100 pixels and the
// square (0, 0)..(200, 200) covers pixels 50..70 across and 30..50 down.
TEST(AreaCrosscheck, PatternTileHoldsTheSymbolAroundItsCentreYUp)
{
    SetScreenResolution(ResolutionForDpi(254, 254));
    const TGisSymbols lib =
        Library(9, 8, Symbol(1000, 1000, {Stroke(skRectangle, {{0, 0}, {200, 200}}, 10, clBlack, 0, clBlack)}));
    TBrushSpyCanvas canvas;
    canvas.SetMapMode(TMapMode::HiMetric);
    std::vector<TPoint> pts = LShape;
    DrawAreaPattern(lib, canvas, pts, 8, 0, 0, 0, 1, 1, 0, 1, 1, false, false);
    ResetScreenResolution();
    const QImage& tile = canvas.LastFill.Pattern;
    ASSERT_EQ(tile.size(), QSize(100, 100));
    EXPECT_EQ(tile.pixel(60, 40) & 0xFFFFFF, 0u);
    EXPECT_EQ(tile.pixel(40, 40) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(tile.pixel(60, 60) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(tile.pixel(40, 60) & 0xFFFFFF, 0xFFFFFFu);
}
