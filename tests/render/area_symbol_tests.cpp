/*
 * Runs area fills into an in-memory metafile and compares the text trace of what was drawn with
 * coordinates worked out by hand. Most tests go through Fill, which sets up a canvas in 0.01 mm
 * units, calls one renderer and hands back the trace, the final canvas state and the outline as
 * the renderer left it. Rules that the tiled drawing and the pattern brush share are checked by
 * looping over both renderers; rules about single copies use the tiled one alone. The outline is
 * passed by reference and may be rewritten, so each run needs its own copy.
 */
#include "render/metafile/Metafile.h"
#include "render/symbols/Symbols.h"
#include "tests/render/line_test_fixtures.h"

#include <gtest/gtest.h>

using namespace fixtures;

namespace {

constexpr TColor Red = 0x0000FF;
// The first index that selects a stored symbol; 0 to 7 select plain hatches. The library built
// below has 9 entries, so this is also its last valid index.
constexpr int32_t Tile = 8;

using TAreaRenderer = void (*)(const TGisSymbols&, TCanvas&, std::vector<TPoint>&, int32_t, TColor, double, double,
                               double, double, double, double, double, bool, bool);

// Fixes the mask at 1000 x 1000 so that the signature matches DrawAreaPattern. On the 1000-unit
// square one mask pixel then equals one logical unit.
void AreaSymbol(const TGisSymbols& lib, TCanvas& canvas, std::vector<TPoint>& pts, int32_t index, TColor color,
                double aw, double ah, double sx, double sy, double angle, double fw, double fh, bool outline,
                bool useColor)
{
    DrawAreaSymbol(lib, canvas, pts, index, color, aw, ah, sx, sy, angle, fw, fh, outline, useColor, 1000, 1000);
}

const TAreaRenderer Renderers[] = {AreaSymbol, DrawAreaPattern};

// Left open, without a repeated first point. Y is up, so the area below the origin has negative Y,
// and the copy grid starts at (0, 0), the top-left corner.
const std::vector<TPoint> Square = {{0, 0}, {1000, 0}, {1000, -1000}, {0, -1000}};

// End is read after the renderer returns, so it shows what was restored; Points shows whether the
// outline was turned or converted.
struct Drawn {
    QStringList Lines;
    TCanvasState End;
    std::vector<TPoint> Points;
};

Drawn Fill(const TGisSymbols& lib, int32_t index, std::vector<TPoint> pts = Square, bool outline = false,
           double scale = 1, double angle = 0, bool useColor = false, TColor color = clBlack,
           TAreaRenderer renderer = AreaSymbol)
{
    TMetafile mf;
    TMetafileCanvas canvas(mf);
    canvas.SetMapMode(TMapMode::HiMetric);
    renderer(lib, canvas, pts, index, color, 2000, 2000, scale, scale, angle, 1, 1, outline, useColor);
    return {mf.TraceLines(), canvas.Save(), pts};
}

// A 40-wide square at the origin, and a rule from 60 to 150 to the right of
// it that reaches into the next copy.
TGisSymbols TwoStrokeLibrary(int32_t penWidth = 10)
{
    return Library(9, Tile,
                   Symbol(100, 100,
                          {
                              Stroke(skRectangle, {{-20, -20}, {20, 20}}, penWidth),
                              Stroke(skPolyline, {{60, 0}, {150, 0}}, penWidth),
                          }));
}

}  // namespace

TEST(AreaHatch, IndicesBelowEightHatchTheOutlineInTheColourWithNoBorder)
{
    // The position in this list is the symbol index.
    const char* styles[] = {"clear", "solid", "bdiagonal", "fdiagonal", "cross", "diagcross", "horizontal", "vertical"};
    for (const TAreaRenderer renderer : Renderers) {
        for (int32_t index = 0; index < 8; ++index) {
            const Drawn d = Fill(TwoStrokeLibrary(), index, Square, false, 1, 0, false, Red, renderer);
            ASSERT_EQ(d.Lines.size(), 1) << index;
            // Index 0 gives a clear brush, which is traced as white whatever colour was passed in.
            const TColor colour = index == 0 ? clWhite : Red;
            EXPECT_EQ(BrushOf(d.Lines[0]), QString("%1/%2").arg(styles[index]).arg(colour)) << index;
            EXPECT_TRUE(PenOf(d.Lines[0]).contains("/clear/")) << index;
            EXPECT_EQ(Geometry(d.Lines[0]), "0,0;1000,0;1000,-1000;0,-1000");
        }
    }
}

TEST(AreaHatch, OutOfRangeIndexTouchesNothing)
{
    // Only two entries, so 3 is a hatch number but lies past the end: the library's size is
    // checked before the hatch is chosen.
    const TGisSymbols two = Library(2, 1, Symbol(100, 100, {}));
    for (const TAreaRenderer renderer : Renderers) {
        for (int32_t index : {-1, 9}) {
            TMetafile mf;
            TMetafileCanvas canvas(mf);
            // A brush colour other than the default, together with the angle and outline passed
            // below, makes any stray change to canvas or points show up.
            canvas.SetBrushColor(Red);
            const TCanvasState before = canvas.Save();
            std::vector<TPoint> pts = Square;
            renderer(TwoStrokeLibrary(), canvas, pts, index, Red, 0, 0, 1, 1, 30, 1, 1, true, false);
            EXPECT_EQ(mf.RecordCount(), 0u);
            EXPECT_EQ(canvas.Save().Brush, before.Brush);
            EXPECT_EQ(pts, Square);
        }
        // Not even the hatch of a valid hatch number.
        EXPECT_TRUE(Fill(two, 3, Square, true, 1, 0, false, Red, renderer).Lines.isEmpty());
    }
}

TEST(AreaHatch, TileIndexWithTwoPointsDrawsOnlyTheOutlineWhenAskedFor)
{
    for (const TAreaRenderer renderer : Renderers) {
        // Two points enclose no area, so nothing is filled, yet a requested outline still yields
        // one record.
        const std::vector<TPoint> two = {{0, 0}, {500, -500}};
        EXPECT_TRUE(Fill(TwoStrokeLibrary(), Tile, two, false, 1, 0, false, Red, renderer).Lines.isEmpty());
        const Drawn d = Fill(TwoStrokeLibrary(), Tile, two, true, 1, 0, false, Red, renderer);
        ASSERT_EQ(d.Lines.size(), 1);
        EXPECT_EQ(BrushOf(d.Lines[0]), QString("clear/%1").arg(clWhite));
        EXPECT_EQ(PenOf(d.Lines[0]), "0/1/solid/copy");
    }
}

TEST(AreaSymbol, StrokesAreKeptOnlyWhenTheirWholeBoxIsInside)
{
    const Drawn d = Fill(TwoStrokeLibrary(), Tile);
    const QStringList squares = Geometries(OfKind(d.Lines, "polygon"));
    const QStringList rules = Geometries(OfKind(d.Lines, "polyline"));
    // The square reaches left of and above its node: column 0 and row 0 stay
    // empty, and column 10 and row 10 leave the mask.
    EXPECT_EQ(squares.size(), 9 * 9);
    // Node (100, -100), column 1 and row 1, is the first whose square fits: 100 - 20 = 80 and -100
    // - 20 = -120.
    EXPECT_EQ(squares.first(), "80,-120;120,-120;120,-80;80,-80;80,-120");
    EXPECT_FALSE(squares.contains("-20,-20;20,-20;20,20;-20,20;-20,-20"));
    // The rule crosses the outline in column 9 and row 10, so those copies
    // lose it while keeping their squares.
    EXPECT_EQ(rules.size(), 9 * 10);
    // This rule lies exactly on the top edge, which still counts as inside.
    EXPECT_EQ(rules.first(), "60,0;150,0");
    // At node (900, -500) the rule would run from 960 to 1050, past the right edge at 1000, while
    // the square ends at 920.
    EXPECT_FALSE(rules.contains("960,-500;1050,-500"));
    EXPECT_TRUE(squares.contains("880,-520;920,-520;920,-480;880,-480;880,-520"));
}

TEST(AreaSymbol, PenWidthScaleAndColour)
{
    const TGisSymbols lib = TwoStrokeLibrary(3);
    EXPECT_EQ(PenOf(OfKind(Fill(lib, Tile).Lines, "polygon").first()), "0/10/solid/copy");
    // At scale 2 the grid doubles too; the pen follows ScaleX.
    const QStringList big = OfKind(Fill(lib, Tile, Square, false, 2, 0, true, Red).Lines, "polygon");
    ASSERT_FALSE(big.isEmpty());
    // The minimum of 10 is applied before scaling: 3 becomes 10, then 20. Scaling first would give
    // 6 and end at 10.
    EXPECT_EQ(PenOf(big.first()), QString("%1/20/solid/copy").arg(Red));
    // The fill keeps the stroke's own colour even with UseColor.
    EXPECT_EQ(BrushOf(big.first()), QString("solid/%1").arg(clWhite));
}

TEST(AreaSymbol, AngleTurnsTheOutlineNotTheCopiesNorTheDrawnOutline)
{
    const std::vector<TPoint> strip = {{0, 0}, {1000, 0}, {1000, -200}, {0, -200}};
    const Drawn d = Fill(TwoStrokeLibrary(), Tile, strip, true, 1, 90);
    // A positive angle turns counterclockwise with Y up, so (x, y) becomes (-y, x): (1000, -200)
    // goes to (200, 1000).
    EXPECT_EQ(d.Points, (std::vector<TPoint>{{0, 0}, {0, 1000}, {200, 1000}, {200, 0}}));
    // The outline of the caller is drawn where it was given.
    EXPECT_EQ(Geometry(d.Lines.first()), "0,0;1000,0;1000,-200;0,-200");
    // The outline is a polygon too, so the first line is skipped to leave only squares.
    const QStringList squares = Geometries(OfKind(d.Lines.mid(1), "polygon"));
    ASSERT_FALSE(squares.isEmpty());
    // Copies fill the turned strip, upright.
    for (const QString& g : squares) {
        for (const QString& xy : g.split(';')) {
            const int x = xy.section(',', 0, 0).toInt();
            const int y = xy.section(',', 1, 1).toInt();
            EXPECT_TRUE(x >= 0 && x <= 200 && y >= 0 && y <= 1000) << g.toStdString();
        }
    }
    // The grid starts at the turned strip's top-left corner (0, 1000), so the first square that
    // fits sits on node (100, 900).
    EXPECT_EQ(squares.first(), "80,880;120,880;120,920;80,920;80,880");
    EXPECT_EQ(d.End.World, QTransform());
}

TEST(AreaSymbol, PixelCanvasOutlineComesBackInHundredthsOfAMillimetre)
{
    TMetafile mf(0, 0, {});  // 96 DPI
    TMetafileCanvas canvas(mf);
    std::vector<TPoint> pts = {{0, 0}, {96, 0}, {96, 48}, {0, 48}};
    DrawAreaSymbol(TwoStrokeLibrary(), canvas, pts, Tile, 0, 0, 0, 1, 1, 0, 1, 1, false, false, 1000, 1000);
    // 96 pixels at 96 DPI are one inch, or 2540 units; 48 pixels give 1270, negated because pixel
    // Y runs down.
    EXPECT_EQ(pts, (std::vector<TPoint>{{0, 0}, {2540, 0}, {2540, -1270}, {0, -1270}}));
    EXPECT_EQ(canvas.MapMode(), TMapMode::Text);
    EXPECT_FALSE(mf.TraceLines().isEmpty());
}

TEST(AreaSymbol, SizelessSymbolOrEmptyMaskDrawsNoCopies)
{
    // Zero and negative sizes must both stop the drawing, since neither gives a usable grid step
    // or pattern tile.
    for (auto [length, height] : {std::pair{0, 100}, std::pair{100, 0}, std::pair{-100, 100}}) {
        TGisSymbols lib = TwoStrokeLibrary();
        lib.Items[Tile].Length = length;
        lib.Items[Tile].Height = height;
        EXPECT_TRUE(Fill(lib, Tile).Lines.isEmpty());
        EXPECT_TRUE(Fill(lib, Tile, Square, false, 1, 0, false, clBlack, DrawAreaPattern).Lines.isEmpty());
    }
    TMetafile mf;
    TMetafileCanvas canvas(mf);
    canvas.SetMapMode(TMapMode::HiMetric);
    std::vector<TPoint> pts = Square;
    // Called directly because the wrapper always passes a 1000 x 1000 mask.
    DrawAreaSymbol(TwoStrokeLibrary(), canvas, pts, Tile, 0, 0, 0, 1, 1, 0, 1, 1, false, false, 0, 0);
    EXPECT_EQ(mf.RecordCount(), 0u);
}

TEST(AreaSymbol, CanvasStateIsRestored)
{
    for (const TAreaRenderer renderer : Renderers) {
        TMetafile mf;
        TMetafileCanvas canvas(mf);
        // Pen, brush and world transform all start away from their defaults, so a renderer that
        // reset them instead of restoring them would fail.
        canvas.SetPenColor(Red);
        canvas.SetPenWidth(7);
        canvas.SetPenMode(TPenMode::Xor);
        canvas.SetBrushStyle(TBrushStyle::Cross);
        canvas.SetGraphicsMode(TGraphicsMode::Advanced);
        canvas.SetWorldTransform(QTransform::fromTranslate(5, 5));
        const TCanvasState before = canvas.Save();
        std::vector<TPoint> pts = Square;
        renderer(TwoStrokeLibrary(), canvas, pts, Tile, 0, 0, 0, 1, 1, 30, 1, 1, true, true);
        const TCanvasState after = canvas.Save();
        EXPECT_EQ(after.Pen, before.Pen);
        EXPECT_EQ(after.Brush, before.Brush);
        EXPECT_EQ(after.MapMode, before.MapMode);
        EXPECT_EQ(after.World, before.World);
    }
}
