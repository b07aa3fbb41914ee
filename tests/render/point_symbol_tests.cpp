/*
 * Draws small made-up symbols onto a recording canvas and reads the result back as trace lines,
 * which show pen, brush and final coordinates as text. Most tests build a symbol set with Library,
 * run it through Draw and compare the lines. Those that check what becomes of the canvas set up
 * their own, so that they can give it a state first and compare it afterwards. The last tests call
 * DrawStroke and DrawStrokeShape directly, without a symbol or a placement point.
 */
#include "render/metafile/Metafile.h"
#include "render/symbols/StrokeDrawing.h"
#include "render/symbols/Symbols.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Red sits in the low byte, so trace lines show this colour as 255 and Green as 65280.
constexpr TColor Red = 0x0000FF;
constexpr TColor Green = 0x00FF00;

TGisStroke Stroke(uint8_t kind, std::vector<TPoint> points, int32_t penWidth = 10, uint8_t brushStyle = 0,
                  TColor brushColor = clWhite, TColor penColor = clBlack)
{
    TGisStroke s = MakeStroke(kind, std::move(points));
    s.BrushStyle = brushStyle;
    s.BrushColor = brushColor;
    s.PenColor = penColor;
    s.PenWidth = penWidth;
    return s;
}

// Symbol 0 is the "no symbol" entry; the symbol under test is index 1.
TGisSymbols Library(std::vector<TGisStroke> strokes, int32_t length = 100, int32_t height = 100)
{
    TGisSymbols lib;
    lib.Items.resize(2);
    // The reserved entry gets a real stroke, so that drawing index 0 by mistake would leave a
    // record.
    lib.Items[0].Strokes = {Stroke(skPolyline, {{0, 0}, {50, 50}})};
    lib.Items[0].StrokeCount = 1;
    TGisSymbol& s = lib.Items[1];
    s.Length = length;
    s.Height = height;
    // The count has to be taken before the next line moves the strokes away.
    s.StrokeCount = int32_t(strokes.size());
    s.Strokes = std::move(strokes);
    lib.Count = 2;
    return lib;
}

struct Drawn {
    QStringList Lines;
    TCanvasState End;
};

// Each call records into a fresh metafile with the default pen and brush, so the lines depend on
// the arguments alone and tests can compare two calls directly.
Drawn Draw(const TGisSymbols& lib, std::vector<TPoint> at, int32_t index = 1, TColor color = 0, double scaleX = 1,
           double scaleY = 1, double angle = 0)
{
    TMetafile mf;
    TMetafileCanvas canvas(mf);
    canvas.SetMapMode(TMapMode::HiMetric);
    DrawPointSymbol(lib, canvas, std::move(at), index, color, scaleX, scaleY, angle);
    return {mf.TraceLines(), canvas.Save()};
}

QString Line(const Drawn& d, int i = 0)
{
    // An index past the end gives an empty string, so a symbol that drew nothing fails the
    // comparison instead of reading out of bounds.
    return d.Lines.value(i);
}

}  // namespace

TEST(DrawPointSymbol, IgnoredIndicesLeaveTheCanvasUntouched)
{
    const TGisSymbols lib = Library({Stroke(skPolyline, {{0, 0}, {10, 0}})});
    // The library holds two entries, so 2 is the first index past the end and 0 is the reserved
    // one.
    for (int32_t index : {0, -1, 2, 1000}) {
        TMetafile mf;
        TMetafileCanvas canvas(mf);
        // Pen and brush are moved off their defaults, since a reset to the defaults would
        // otherwise go unnoticed.
        canvas.SetPenColor(Green);
        canvas.SetPenStyle(TPenStyle::Clear);
        canvas.SetBrushStyle(TBrushStyle::Cross);
        const TCanvasState before = canvas.Save();
        DrawPointSymbol(lib, canvas, {{0, 0}}, index, 0, 1, 1, 0);
        EXPECT_EQ(mf.RecordCount(), 0u) << index;
        // Text is still the mapping, so the index has to be checked before the canvas is switched
        // to HiMetric.
        EXPECT_EQ(canvas.MapMode(), TMapMode::Text) << index;
        EXPECT_EQ(canvas.Pen(), before.Pen) << index;
        EXPECT_EQ(canvas.Brush(), before.Brush) << index;
    }
}

TEST(DrawPointSymbol, RestoresPenAndBrushAndLeavesTheMetricMapping)
{
    // The stroke's pen width, pen colour and brush style all differ from the canvas's own, so a
    // missing restore shows.
    const TGisSymbols lib = Library({Stroke(skPolygon, {{0, 0}, {10, 0}, {0, 10}}, 40, 3, Red, Green)});
    for (const std::vector<TPoint>& at : {std::vector<TPoint>{}, std::vector<TPoint>{{5, 5}}}) {
        TMetafile mf;
        TMetafileCanvas canvas(mf);
        canvas.SetPenStyle(TPenStyle::Clear);
        canvas.SetPenWidth(3);
        const TCanvasState before = canvas.Save();
        DrawPointSymbol(lib, canvas, at, 1, 0, 1, 1, 0);
        EXPECT_EQ(canvas.Pen(), before.Pen);
        EXPECT_EQ(canvas.Brush(), before.Brush);
        // Only a drawn point switches the mapping.
        EXPECT_EQ(canvas.MapMode(), at.empty() ? TMapMode::Text : TMapMode::HiMetric);
    }
}

// The mapping depends on there being a point to draw at, not on any stroke being drawn.
TEST(DrawPointSymbol, SymbolWithoutStrokesStillSwitchesTheMapping)
{
    TMetafile mf;
    TMetafileCanvas canvas(mf);
    DrawPointSymbol(Library({}), canvas, {{0, 0}}, 1, 0, 1, 1, 0);
    EXPECT_EQ(mf.RecordCount(), 0u);
    EXPECT_EQ(canvas.MapMode(), TMapMode::HiMetric);
}

TEST(DrawPointSymbol, PenAndBrushRestoredWhenTheCanvasFails)
{
    class FailingCanvas : public TMetafileCanvas {
    public:
        using TMetafileCanvas::TMetafileCanvas;
        // By the time this throws, the stroke's own pen and brush are already on the canvas, so
        // they must be put back while the exception passes through.
        void Polyline(const std::vector<TPoint>&) override { throw std::runtime_error("device lost"); }
    };
    TMetafile mf;
    FailingCanvas canvas(mf);
    canvas.SetPenColor(Green);
    const TCanvasState before = canvas.Save();
    const TGisSymbols lib = Library({Stroke(skPolyline, {{0, 0}, {10, 0}}, 30, 2, Red, Red)});
    EXPECT_THROW(DrawPointSymbol(lib, canvas, {{0, 0}}, 1, 0, 1, 1, 0), std::runtime_error);
    EXPECT_EQ(canvas.Pen(), before.Pen);
    EXPECT_EQ(canvas.Brush(), before.Brush);
    // The mapping is not part of what is restored; it stays metric after a failure just as after a
    // successful call.
    EXPECT_EQ(canvas.MapMode(), TMapMode::HiMetric);
}

// The minimum of 10 applies before scaling: width 1 at scale 2 gives 20, and 15 at 0.5 may drop to
// 8. Products round with halves to even, so 12.5 becomes 12 and 7.5 becomes 8.
TEST(DrawPointSymbol, PenWidthHasAMinimumAndFollowsScaleX)
{
    const struct {
        int32_t width;
        double scaleX;
        int32_t drawn;
    } cases[] = {
        {1, 1, 10}, {0, 1, 10}, {-5, 1, 10}, {1, 2, 20}, {25, 2, 50}, {25, 1, 25}, {25, 0.5, 12}, {15, 0.5, 8},
    };
    for (const auto& c : cases) {
        const Drawn d = Draw(Library({Stroke(skPolyline, {{0, 0}, {10, 0}}, c.width)}), {{0, 0}}, 1, 0, c.scaleX, 1);
        EXPECT_TRUE(Line(d).startsWith(QString("polyline pen=0/%1/solid/copy").arg(c.drawn)))
            << c.width << " at " << c.scaleX << ": " << Line(d).toStdString();
    }
}

TEST(DrawPointSymbol, ColourOverrideSparesWhiteFills)
{
    // The pen takes the override in all three strokes. The white fill keeps its colour, while the
    // green ones, solid and hatched, take it too.
    const TGisSymbols lib = Library({
        Stroke(skPolygon, {{0, 0}, {10, 0}, {0, 10}}, 10, 0, clWhite, Green),
        Stroke(skPolygon, {{0, 0}, {10, 0}, {0, 10}}, 10, 0, Green, Green),
        Stroke(skPolygon, {{0, 0}, {10, 0}, {0, 10}}, 10, 4, Green, Green),
    });
    const Drawn red = Draw(lib, {{0, 0}}, 1, Red);
    ASSERT_EQ(red.Lines.size(), 3);
    EXPECT_TRUE(red.Lines[0].startsWith("polygon pen=255/10/solid/copy brush=solid/16777215 "))
        << red.Lines[0].toStdString();
    EXPECT_TRUE(red.Lines[1].startsWith("polygon pen=255/10/solid/copy brush=solid/255 "))
        << red.Lines[1].toStdString();
    EXPECT_TRUE(red.Lines[2].startsWith("polygon pen=255/10/solid/copy brush=fdiagonal/255 "))
        << red.Lines[2].toStdString();

    // Zero and negative overrides change nothing.
    for (TColor none : {0, -1}) {
        const Drawn d = Draw(lib, {{0, 0}}, 1, none);
        EXPECT_TRUE(d.Lines[1].startsWith("polygon pen=65280/10/solid/copy brush=solid/65280 "))
            << d.Lines[1].toStdString();
    }
}

// Codes 0 and 1 both come out solid; the hatches start at 2.
TEST(DrawPointSymbol, BrushStyleCodesAsTheCanvasApplies)
{
    const struct {
        uint8_t code;
        const char* brush;
    } cases[] = {
        {0, "brush=solid/255 "},     {1, "brush=solid/255 "},     {2, "brush=horizontal/255 "},
        {5, "brush=bdiagonal/255 "}, {7, "brush=diagcross/255 "},
    };
    for (const auto& c : cases) {
        const Drawn d = Draw(Library({Stroke(skPolygon, {{0, 0}, {10, 0}, {0, 10}}, 10, c.code, Red)}), {{0, 0}});
        // The cast makes the code print as a number, since a uint8_t would go to the stream as a
        // character.
        EXPECT_TRUE(Line(d).contains(c.brush)) << int(c.code) << ": " << Line(d).toStdString();
    }
}

TEST(DrawPointSymbol, PlacesTheOriginOnEachPoint)
{
    // Frame 100 x 60: the origin is its centre, so symbol points land on
    // placement point + symbol point.
    const TGisSymbols lib = Library({Stroke(skPolyline, {{0, 0}, {10, 20}}, 10)}, 100, 60);
    // The whole symbol is drawn once for each point, in the order given: (1000, -500) plus (10,
    // 20) is (1010, -480).
    const Drawn d = Draw(lib, {{1000, -500}, {-30, 40}});
    EXPECT_EQ(d.Lines, QStringList({
                           "polyline pen=0/10/solid/copy brush=solid/16777215 pts=1000,-500;1010,-480",
                           "polyline pen=0/10/solid/copy brush=solid/16777215 pts=-30,40;-20,60",
                       }));
}

TEST(DrawPointSymbol, EveryStepRoundsHalvesToEven)
{
    // An odd frame of 5: hx = round(2.5) = 2, hy = round(-2.5) = -2, and the
    // move back subtracts 2.5 and adds 2.5 again, so (1, 1) lands at
    // (round(0.5), round(1.5)) = (0, 2) and (2, 2) at (round(1.5),
    // round(2.5)) = (2, 2).
    const TGisSymbols lib = Library({Stroke(skPolyline, {{0, 0}, {0, 0}})}, 5, 5);
    EXPECT_TRUE(Line(Draw(lib, {{1, 1}})).endsWith("pts=0,2;0,2")) << Line(Draw(lib, {{1, 1}})).toStdString();
    EXPECT_TRUE(Line(Draw(lib, {{2, 2}})).endsWith("pts=2,2;2,2"));

    // Scale 0.5 on a frame of 10 (hx = 2.5 -> 2): x = 3 scales to 1.5 and
    // 1.5 + 2 = 3.5 rounds to 4, back by 2.5 gives 1.5 -> 2; x = 1 scales
    // to 0.5 + 2 = 2.5 -> 2, back gives -0.5 -> 0.
    const TGisSymbols half = Library({Stroke(skPolyline, {{3, 1}, {1, 3}})}, 10, 10);
    // In y the half frame is -2.5 -> -2: y = 1 gives 0.5 - 2 = -1.5 -> -2, and back by 2.5 gives
    // 0.5 -> 0; y = 3 gives 1.5 - 2 = -0.5 -> 0, and back gives 2.5 -> 2.
    EXPECT_TRUE(Line(Draw(half, {{0, 0}}, 1, 0, 0.5, 0.5)).endsWith("pts=2,0;0,2"))
        << Line(Draw(half, {{0, 0}}, 1, 0, 0.5, 0.5)).toStdString();
}

// Two points are opposite corners: (-10, -5) and (20, 15) grow into four corners, with the first
// repeated to close the outline. Any other number of points, such as the three here, is drawn as
// it stands, without a closing point.
TEST(DrawPointSymbol, RectanglesOfTwoPointsBecomeClosedOutlines)
{
    const TGisSymbols lib = Library({
        Stroke(skRectangle, {{-10, -5}, {20, 15}}),
        Stroke(skRectangle, {{0, 0}, {10, 0}, {10, 10}}),
    });
    const Drawn d = Draw(lib, {{100, 100}});
    ASSERT_EQ(d.Lines.size(), 2);
    EXPECT_TRUE(d.Lines[0].endsWith("pts=90,95;120,95;120,115;90,115;90,95")) << d.Lines[0].toStdString();
    EXPECT_TRUE(d.Lines[1].endsWith("pts=100,100;110,100;110,110")) << d.Lines[1].toStdString();
}

TEST(DrawPointSymbol, AngleTurnsClockwiseButOvalsStayPut)
{
    const TGisSymbols lib = Library({
        Stroke(skPolyline, {{-20, 0}, {20, 0}}),
        Stroke(skPolyline, {{0, 0}, {0, 10}}),
        Stroke(skOval, {{10, 10}, {30, 20}}),
        Stroke(skRectangle, {{0, 0}, {10, 20}}),
        Stroke(skOval, {{0, 10}, {10, 10}, {10, 0}}),
    });
    // At 90 degrees a symbol point (x, y) lands at (y, -x) from the placement point, with y
    // pointing up: (-20, 0) goes to (0, 20), which is 500,520 on the page.
    const Drawn d = Draw(lib, {{500, 500}}, 1, 0, 1, 1, 90);
    ASSERT_EQ(d.Lines.size(), 5);
    // Horizontal becomes vertical; (0, 10) comes out 10 to the right, level.
    EXPECT_TRUE(d.Lines[0].endsWith("pts=500,520;500,480")) << d.Lines[0].toStdString();
    EXPECT_TRUE(d.Lines[1].endsWith("pts=500,500;510,500")) << d.Lines[1].toStdString();
    // The oval keeps its place and box, exactly as at angle 0.
    EXPECT_TRUE(d.Lines[2].startsWith("ellipse ")) << d.Lines[2].toStdString();
    EXPECT_TRUE(d.Lines[2].endsWith("box=510,510,530,520")) << d.Lines[2].toStdString();
    EXPECT_EQ(d.Lines[2], Draw(lib, {{500, 500}}).Lines[2]);
    // The rectangle turns as a polygon.
    EXPECT_TRUE(d.Lines[3].endsWith("pts=500,500;500,490;520,490;520,500;500,500")) << d.Lines[3].toStdString();
    // An oval of three points is a polygon, and unturned too.
    EXPECT_TRUE(d.Lines[4].startsWith("polygon ")) << d.Lines[4].toStdString();
    EXPECT_TRUE(d.Lines[4].endsWith("pts=500,510;510,510;510,500")) << d.Lines[4].toStdString();
}

// The pen follows scaleX alone: y = 10 becomes 30 at scaleY 3, while the width of 20 stays.
TEST(DrawPointSymbol, ScaleYStretchesPointsButNotPens)
{
    const TGisSymbols lib = Library({Stroke(skPolyline, {{10, 10}, {-10, -10}}, 20)}, 100, 100);
    const Drawn d = Draw(lib, {{0, 0}}, 1, 0, 1, 3);
    EXPECT_EQ(Line(d), "polyline pen=0/20/solid/copy brush=solid/16777215 pts=10,30;-10,-30");
}

// With both colours set, PenColor wins for the pen, and the override does not reach the fill
// either: the brush keeps the stroke's 0x123456, shown as 1193046. The width of 3 is first raised
// to 10 and then doubled to 20.
TEST(StrokeDrawing, AreaRenderersPenColourReplacesTheOverride)
{
    TMetafile mf;
    TMetafileCanvas canvas(mf);
    canvas.SetPenStyle(TPenStyle::Clear);
    TStrokeDrawing how;
    how.ColorOverride = Red;
    how.PenColor = Green;
    // The canvas starts with a clear pen, so the solid pen in the trace line has to come from the
    // drawing call.
    how.SolidPen = true;
    how.PenScale = 2;
    // The function passed in places the points: (1, 1) comes out at (10, 10), and the rectangle is
    // still a closed outline of five points.
    DrawStroke(canvas, Stroke(skRectangle, {{0, 0}, {1, 1}}, 3, 2, 0x123456), how, [](TPoint p) {
        return TPoint{p.X * 10, p.Y * 10};
    });
    EXPECT_EQ(mf.TraceLines(), QStringList({"polygon pen=65280/20/solid/copy brush=horizontal/1193046 "
                                            "pts=0,0;10,0;10,10;0,10;0,0"}));
}

TEST(StrokeDrawing, UnknownKindsAndShortListsDrawNothing)
{
    TMetafile mf;
    TMetafileCanvas canvas(mf);
    const auto same = [](TPoint p) { return p; };
    // Kind 4 is none of the known kinds, a polyline needs more than one point, and an empty
    // polygon has nothing to draw; each is skipped without an error.
    DrawStroke(canvas, Stroke(4, {{0, 0}, {1, 1}}), {}, same);
    DrawStroke(canvas, Stroke(skPolyline, {{0, 0}}), {}, same);
    DrawStroke(canvas, Stroke(skPolygon, {}), {}, same);
    EXPECT_EQ(mf.RecordCount(), 0u);
    // Ovals of other than two points are polygons unless the caller says not.
    DrawStrokeShape(canvas, skOval, {{0, 0}, {1, 0}, {1, 1}}, true);
    EXPECT_EQ(mf.RecordCount(), 0u);
    DrawStrokeShape(canvas, skOval, {{0, 0}, {1, 0}, {1, 1}});
    EXPECT_EQ(mf.RecordCount(), 1u);
}
