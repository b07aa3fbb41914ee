// The SVG reader on small drawings written here, one rule or refusal each,
// and on Inkscape's symbol sheets where Debian installs them.
#include "formats/svg/SvgDrawing.h"
#include "formats/svg/SvgSymbols.h"

#include "library/Cp1251.h"
#include "library/SymbolLists.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// 100 user units are 100 mm: one unit is 100 of ours, and the frame's
// centre (50, 50) is the symbol's origin.
QByteArray Mm100(const QString& body, const QString& rootExtra = {})
{
    // Coordinates in the expected texts below follow from this frame: x becomes (x - 50) * 100 and
    // y becomes (50 - y) * 100, since our y grows upwards. The point (10, 10) is thus -4000,4000.
    // Both texts are put in by one arg() call, so a percent sign in the first is not taken for a
    // place marker of the second.
    return QString("<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' "
                   "width='100mm' height='100mm' viewBox='0 0 100 100' %1>%2</svg>")
        .arg(rootExtra, body)
        .toUtf8();
}

// The path and the name given here come back in the results: errors start with "cannot read
// test.svg: ", and a drawing without a title is named "test".
TImportResult Read(const QByteArray& svg, const TImportOptions& options = {})
{
    return ReadSvgBytes(svg, "test.svg", "test", options);
}

// A failed import records its error and yields an empty symbol, so the caller's comparison fails
// in turn instead of reading from an empty list.
TGisSymbol Only(const TImportResult& r)
{
    EXPECT_TRUE(r.Ok) << r.Error.toStdString();
    EXPECT_EQ(r.Library.Items.size(), 1u);
    return r.Library.Items.empty() ? TGisSymbol{} : r.Library.Items.front();
}

QString PointsText(const TGisStroke& s)
{
    QStringList parts;
    for (const TPoint& p : s.Points)
        parts << QString("%1,%2").arg(p.X).arg(p.Y);
    return parts.join(' ');
}

// One stroke reads "k<kind> x,y x,y ...", and strokes are joined by " | ". In the cases below k0
// is an open polyline, k1 an ellipse, k2 a box and k3 a polygon; ellipses and boxes are given by
// their top left and bottom right corners. Colours and widths are not in the text and need checks
// of their own.
std::string StrokesText(const TGisSymbol& symbol)
{
    QStringList parts;
    for (const TGisStroke& s : symbol.Strokes)
        parts << QString("k%1 %2").arg(s.Kind).arg(PointsText(s));
    return parts.join(" | ").toStdString();
}

// Each tag is listed once, in the order of first appearance. A symbol number out of range also
// gives an empty list, so that alone does not prove an exact import.
QStringList Tags(const TImportResult& r, std::size_t symbol = 0)
{
    QStringList tags;
    if (symbol < r.Losses.Symbols.size())
        for (const TLoss& l : r.Losses.Symbols[symbol].Losses)
            if (!tags.contains(l.Tag))
                tags << l.Tag;
    return tags;
}

}  // namespace

TEST(SvgImport, PathCommandsAbsoluteAndRelativeGiveTheSamePoints)
{
    struct TCase {
        const char* D;
        const char* Expected;
    };
    // The first four rows spell one outline in four ways; further pairs after M or m are lines,
    // absolute or relative like the command. Z adds no repeated point, as a polygon closes itself.
    // In the fifth row z returns to (10, 10), so "m20 0" starts at (30, 10), which is -2000,4000.
    // In the last row the pairs are (50.5, .5), (50, -5.5) and (.5, 60).
    const TCase cases[] = {
        {"M10 10 L20 10 H30 V20 Z", "k3 -4000,4000 -3000,4000 -2000,4000 -2000,3000"},
        {"m10 10 l10 0 h10 v10 z", "k3 -4000,4000 -3000,4000 -2000,4000 -2000,3000"},
        {"M10,10 20,10 30,10 30,20z", "k3 -4000,4000 -3000,4000 -2000,4000 -2000,3000"},
        {"m10 10 10 0 10 0 0 10z", "k3 -4000,4000 -3000,4000 -2000,4000 -2000,3000"},
        // Two subpaths, the second relative to the first's start after z.
        {"M10 10h10v10z m20 0 h10 v10z", "k3 -4000,4000 -3000,4000 -3000,3000 | k3 -2000,4000 -1000,4000 -1000,3000"},
        // Numbers run together as SVG allows: "-5.5.5" is -5.5 and .5.
        {"M50.5.5L50-5.5.5 60z", "k3 50,4950 0,5550 -4950,-1000"},
    };
    for (const TCase& c : cases) {
        const TImportResult r = Read(Mm100(QString("<path d='%1'/>").arg(c.D)));
        EXPECT_EQ(StrokesText(Only(r)), c.Expected) << c.D;
    }
}

TEST(SvgImport, SmoothCurvesReflectTheLastControlPoint)
{
    struct TCase {
        const char* Short;
        const char* Long;
    };
    // The reflected point is twice the current point less the last control point. In the first row
    // the curve ends at (30, 50) with control point (30, 30), so S starts with (30, 70). For T the
    // control point (20, 30) reflects to (40, 70).
    const TCase cases[] = {
        {"M10 50 C10 30 30 30 30 50 S50 70 50 50", "M10 50 C10 30 30 30 30 50 C30 70 50 70 50 50"},
        {"M10 50 c0 -20 20 -20 20 0 s20 20 20 0", "M10 50 C10 30 30 30 30 50 C30 70 50 70 50 50"},
        {"M10 50 Q20 30 30 50 T50 50", "M10 50 Q20 30 30 50 Q40 70 50 50"},
        {"M10 50 q10 -20 20 0 t20 0", "M10 50 Q20 30 30 50 Q40 70 50 50"},
        // S after a line starts from the current point.
        {"M10 50 L20 50 S40 30 40 50", "M10 50 L20 50 C20 50 40 30 40 50"},
    };
    for (const TCase& c : cases) {
        // Without a fill the open path gives just its polyline, so the comparison is about the
        // curve's points alone.
        const QString fill = "fill='none' stroke='black'";
        const TImportResult a = Read(Mm100(QString("<path %1 d='%2'/>").arg(fill, c.Short)));
        const TImportResult b = Read(Mm100(QString("<path %1 d='%2'/>").arg(fill, c.Long)));
        // Equal control points must give equal points after flattening, so the texts are compared
        // exactly, with no tolerance.
        EXPECT_EQ(StrokesText(Only(a)), StrokesText(Only(b))) << c.Short;
        // Strokes hold points and no curves, so flattening is itself reported as a loss.
        EXPECT_TRUE(Tags(a).contains("curves"));
    }
}

TEST(SvgImport, CurvesAndArcsAreFlattenedWithinHalfAUnit)
{
    // A cubic from (10,50) to (90,50) and a half circle of radius 40 about
    // the centre, sweeping through the top (SVG's y grows downwards).
    const TImportResult cubic = Read(Mm100("<path fill='none' stroke='black' d='M10 50 C10 10 90 10 90 50'/>"));
    // The symbol is kept in a variable because the next line takes a reference into it; a
    // reference into a temporary would dangle.
    const TGisSymbol cs = Only(cubic);
    const TGisStroke& c = cs.Strokes.at(0);
    // The ends of the curve must survive exactly: (10, 50) is -4000,0 and (90, 50) is 4000,0.
    EXPECT_EQ(c.Points.front(), (TPoint{-4000, 0}));
    EXPECT_EQ(c.Points.back(), (TPoint{4000, 0}));
    for (const TPoint& p : c.Points) {
        // The nearest point of the curve, by a fine search.
        double best = 1e9;
        // Neighbouring samples of this curve lie at most 0.6 of our units apart, so the search
        // itself adds little to the distance found.
        for (int i = 0; i <= 20000; ++i) {
            const double t = i / 20000.0, u = 1 - t;
            // The cubic written out with its control points' x values 10, 10, 90 and 90, then
            // moved to the frame's centre and scaled to our units. The next line does the same for
            // y and turns its sign.
            const double x = (u * u * u * 10 + 3 * u * u * t * 10 + 3 * u * t * t * 90 + t * t * t * 90 - 50) * 100;
            const double y = -(u * u * u * 50 + 3 * u * u * t * 10 + 3 * u * t * t * 10 + t * t * t * 50 - 50) * 100;
            best = std::min(best, std::hypot(p.X - x, p.Y - y));
        }
        // Rounding both coordinates to whole units moves a point by up to half a unit each way, at
        // most the square root of 0.5, or 0.71.
        EXPECT_LE(best, 0.5 + 0.71) << p.X << "," << p.Y;  // flattening plus rounding
    }
    // The same arc written absolute, relative and with its flags run together. An arc flag is a
    // single digit, so "0190" reads as the flags 0 and 1 followed by x = 90.
    for (const char* d : {"M10 50 A40 40 0 0 1 90 50", "m10 50 a40 40 0 0 1 80 0", "M10,50A40,40,0,0190,50"}) {
        const TImportResult arc = Read(Mm100(QString("<path fill='none' stroke='black' d='%1'/>").arg(d)));
        const TGisSymbol as = Only(arc);
        const TGisStroke& a = as.Strokes.at(0);
        int32_t top = INT32_MIN;
        for (const TPoint& p : a.Points) {
            EXPECT_NEAR(std::hypot(p.X, p.Y), 4000, 1.3) << d;
            top = std::max(top, p.Y);
        }
        // The arc's highest point is (50, 10), or 0,4000 in our units. With the sweep flag misread
        // the arc would pass below the centre and its highest points would be the ends, at 0.
        EXPECT_EQ(top, 4000) << d;
        // Chords of a radius of 4000 within half a unit: about 71 of them.
        EXPECT_GT(a.Points.size(), 60u) << d;
        // The upper limit catches flattening that splits far more finely than the tolerance asks
        // for.
        EXPECT_LT(a.Points.size(), 200u) << d;
    }
}

TEST(SvgImport, BasicShapesMapToOurStrokeKinds)
{
    struct TCase {
        const char* Body;
        const char* Expected;
    };
    // Some of the numbers traced: rotate(30 50 50) takes the circle's centre from 10 units right
    // of the middle to (8.66, 5) from it, or 866,-500, and a radius of 500 gives the corners 366,0
    // and 1366,-1000. The quarter turn swaps the ellipse's radii and puts its centre at 0,-1000.
    // skewX(45) adds y to x, so (0, 10) moves to (10, 10) and (10, 20) to (30, 20).
    const TCase cases[] = {
        {"<rect x='10' y='20' width='30' height='10'/>", "k2 -4000,3000 -1000,2000"},
        {"<circle cx='50' cy='50' r='10'/>", "k1 -1000,1000 1000,-1000"},
        {"<ellipse cx='60' cy='50' rx='20' ry='10'/>", "k1 -1000,1000 3000,-1000"},
        // Quarter turns and even scales keep ellipses and boxes.
        {"<ellipse transform='rotate(90 50 50)' cx='60' cy='50' rx='20' ry='10'/>", "k1 -1000,1000 1000,-3000"},
        {"<circle transform='rotate(30 50 50)' cx='60' cy='50' r='5'/>", "k1 366,0 1366,-1000"},
        {"<rect transform='scale(2)' x='10' y='10' width='10' height='5'/>", "k2 -3000,3000 -1000,2000"},
        {"<line x1='10' y1='10' x2='20' y2='20' stroke='black'/>", "k0 -4000,4000 -3000,3000"},
        {"<polyline points='10,10 20,10 20,20' fill='none' stroke='black'/>", "k0 -4000,4000 -3000,4000 -3000,3000"},
        {"<polygon points='10,10 20,10 20,20'/>", "k3 -4000,4000 -3000,4000 -3000,3000"},
        // A closed outline without fill is an open polyline round it.
        {"<polygon points='10,10 20,10 20,20' fill='none' stroke='red'/>",
         "k0 -4000,4000 -3000,4000 -3000,3000 -4000,4000"},
        // Skewed, a rectangle is a polygon.
        {"<rect transform='skewX(45)' x='0' y='10' width='10' height='10'/>",
         "k3 -4000,4000 -3000,4000 -2000,3000 -3000,3000"},
        // Filled and stroked but open: the fill closes, the stroke does not.
        {"<polyline points='10,10 20,10 20,20' fill='blue' stroke='red'/>",
         "k3 -4000,4000 -3000,4000 -3000,3000 | k0 -4000,4000 -3000,4000 -3000,3000"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(StrokesText(Only(Read(Mm100(c.Body)))), c.Expected) << c.Body;

    const TGisSymbol rounded = Only(Read(Mm100("<rect x='10' y='10' width='30' height='20' rx='5'/>")));
    ASSERT_EQ(rounded.Strokes.size(), 1u);
    EXPECT_EQ(int(rounded.Strokes[0].Kind), int(skPolygon));
    // Square corners would give four points; the rest come from the flattened corner arcs.
    EXPECT_GT(rounded.Strokes[0].Points.size(), 20u);
    // Rounding the corners must leave the outer edges in place: x = 10 and y = 10 still give -4000
    // and 4000.
    EXPECT_EQ(rounded.Strokes[0].MinX, -4000);
    EXPECT_EQ(rounded.Strokes[0].MaxY, 4000);
}

TEST(SvgImport, TransformsComposeDownTheTreeAndThroughUse)
{
    // The innermost step applies first. The use moves the rect to 5..15, its scale makes that
    // 10..30, and the two groups add 10 to x and 20 to y: 20..40 by 30..50. Adding x and y after
    // the scale would put the left edge at 15 instead of 20.
    const QByteArray svg = Mm100("<defs><rect id='r' width='10' height='10'/></defs>"
                                 "<g transform='translate(10 0)'><g transform='matrix(1 0 0 1 0 20)'>"
                                 "<use xlink:href='#r' x='5' y='5' transform='scale(2)'/></g></g>");
    // scale(2) applies to use's x/y too: the rect spans 10+10..10+30, 20+10..20+30.
    EXPECT_EQ(StrokesText(Only(Read(svg))), "k2 -3000,2000 -1000,0");

    const QByteArray symbolUse = Mm100("<symbol id='s'><circle cx='5' cy='5' r='5'/></symbol>"
                                       "<use href='#s' x='40' y='40'/>",
                                       "");
    // A sheet: the symbol itself is read, the use is the sheet's layout.
    const TImportResult sheet = Read(symbolUse);
    ASSERT_TRUE(sheet.Ok);
    // The use's offset of 40 leaves no trace. The circle spans 0..10, and the symbol is centred on
    // its own drawing, which gives -500..500.
    EXPECT_EQ(StrokesText(sheet.Library.Items.at(0)), "k1 -500,500 500,-500");
}

TEST(SvgImport, UnitsGiveTheSymbolItsOwnSize)
{
    struct TCase {
        const char* Width;
        int32_t Length;  // of a 96-unit wide viewBox
    };
    // SVG counts 96 pixels or 72 points to the inch, and an inch is 2540 hundredths of a
    // millimetre. A plain number is in pixels.
    const TCase cases[] = {{"96", 2540}, {"96px", 2540}, {"20mm", 2000}, {"2cm", 2000}, {"1in", 2540}, {"72pt", 2540}};
    for (const TCase& c : cases) {
        // The root has no height, so the scale found from the width must serve for both
        // directions.
        const QByteArray svg = QString("<svg xmlns='http://www.w3.org/2000/svg' width='%1' viewBox='0 0 96 48'>"
                                       "<rect width='96' height='48'/></svg>")
                                   .arg(c.Width)
                                   .toUtf8();
        const TGisSymbol s = Only(Read(svg));
        EXPECT_EQ(s.Length, c.Length) << c.Width;
        EXPECT_EQ(s.Height, c.Length / 2) << c.Width;
    }
    // No size at all: user units are pixels; --size sets the larger side.
    const QByteArray bare = "<svg xmlns='http://www.w3.org/2000/svg'><rect x='5' y='5' width='96' height='24'/></svg>";
    // The size comes from what is drawn: 96 pixels make 2540, and the offset of 5 does not count.
    EXPECT_EQ(Only(Read(bare)).Length, 2540);
    TImportOptions sized;
    sized.SizeMm = 12;
    sized.Kind = 2;
    const TGisSymbol s = Only(Read(bare, sized));
    // The larger side, 96, becomes 1200, and the other follows in proportion: 24 * 1200 / 96 =
    // 300.
    EXPECT_EQ(s.Length, 1200);
    EXPECT_EQ(s.Height, 300);
    EXPECT_EQ(s.Kind, 2);
    // Centring on the drawing itself gives plus and minus half of each side, again without the
    // offset of 5.
    EXPECT_EQ(StrokesText(s), "k2 -600,150 600,-150");
}

TEST(SvgImport, PaintComesFromAttributesStyleAndInheritance)
{
    struct TCase {
        const char* Body;
        int32_t Brush;  // 0x00BBGGRR
        int32_t Pen;
        int32_t Width;
    };
    // Colours are stored with blue in the high byte, so #123456 becomes 0x563412. A shape with a
    // fill alone gets a pen of the same colour and width 0. A stroke without a width has SVG's
    // default of one unit, which is 100, or 200 under scale(2). Where both are given, style wins
    // over the attribute.
    const TCase cases[] = {
        {"<rect width='10' height='10' fill='#f00'/>", 0x0000FF, 0x0000FF, 0},
        {"<rect width='10' height='10' fill='#00ff00' stroke='blue' stroke-width='0.5'/>", 0x00FF00, 0xFF0000, 50},
        {"<rect width='10' height='10' fill='red' style='fill:rgb(0, 0, 255)'/>", 0xFF0000, 0xFF0000, 0},
        {"<rect width='10' height='10' style='fill: rgb(100%,0%,0%) ; stroke:#123456;stroke-width:2'/>", 0x0000FF,
         0x563412, 200},
        {"<g fill='navy' stroke='olive' stroke-width='3'><g><rect width='10' height='10'/></g></g>", 0x800000, 0x008080,
         300},
        {"<g color='teal'><rect width='10' height='10' fill='currentColor' stroke='currentColor'/></g>", 0x808000,
         0x808000, 100},
        {"<g style='fill:red'><rect width='10' height='10' fill='inherit'/></g>", 0x0000FF, 0x0000FF, 0},
        // Widths scale with the transform.
        {"<g transform='scale(2)'><rect width='10' height='10' fill='black' stroke='white'/></g>", 0, 0xFFFFFF, 200},
    };
    for (const TCase& c : cases) {
        const TGisSymbol s = Only(Read(Mm100(c.Body)));
        // Fill and outline of a closed shape share one stroke. An open one that is filled and
        // stroked needs two, as the basic shapes above show.
        ASSERT_EQ(s.Strokes.size(), 1u) << c.Body;
        EXPECT_EQ(s.Strokes[0].BrushColor, c.Brush) << c.Body;
        EXPECT_EQ(s.Strokes[0].PenColor, c.Pen) << c.Body;
        EXPECT_EQ(s.Strokes[0].PenWidth, c.Width) << c.Body;
    }
    // Neither fill nor stroke draws nothing; a stroke alone a polyline.
    EXPECT_TRUE(Only(Read(Mm100("<rect width='10' height='10' fill='none'/>"))).Strokes.empty());
    const TGisSymbol line = Only(Read(Mm100("<path d='M0 0 10 0' fill='none' stroke='red' stroke-width='.25'/>")));
    ASSERT_EQ(line.Strokes.size(), 1u);
    EXPECT_EQ(line.Strokes[0].Kind, skPolyline);
    EXPECT_EQ(line.Strokes[0].PenWidth, 25);
}

TEST(SvgImport, WhatStrokesCannotHoldIsNamed)
{
    struct TCase {
        const char* Body;
        const char* Tag;
    };
    // Rows 1, 4 and 7 are read again by number after the loop, so a new row belongs at the end. In
    // the first row the inner ring turns against the outer one, which makes it a hole under the
    // non-zero rule; in the second the even-odd rule does so whatever the direction. The clip,
    // mask, filter and marker rows refer to ids that are not defined, and the read must still
    // succeed and name the loss.
    const TCase cases[] = {
        {"<path d='M0 0h20v20h-20z M5 5v10h10v-10z'/>", "holes"},
        {"<path fill-rule='evenodd' d='M0 0h20v20h-20z M5 5h10v10h-10z'/>", "holes"},
        {"<rect width='10' height='10' opacity='0.5'/>", "effect"},
        {"<rect width='10' height='10' fill-opacity='0.5'/>", "effect"},
        {"<defs><linearGradient id='g'><stop offset='0' stop-color='#000'/><stop offset='1' "
         "stop-color='#fff'/></linearGradient></defs><rect width='10' height='10' fill='url(#g)'/>",
         "pattern"},
        {"<defs><pattern id='p' width='2' height='2'/></defs><rect width='10' height='10' fill='url(#p) red'/>",
         "pattern"},
        {"<path d='M0 0 10 0' stroke='black' stroke-dasharray='2 1'/>", "dashes"},
        {"<text x='0' y='10'>Hi</text>", "text"},
        {"<image width='10' height='10' href='x.png'/>", "effect"},
        {"<rect width='10' height='10' clip-path='url(#c)'/>", "effect"},
        {"<rect width='10' height='10' mask='url(#m)'/>", "effect"},
        {"<rect width='10' height='10' style='filter:url(#f)'/>", "effect"},
        {"<path d='M0 0 10 0' stroke='black'/>", "caps"},
        {"<path d='M0 0 10 0 10 10' stroke='black' stroke-linecap='round'/>", "joins"},
        {"<style>.a { fill: red }</style><rect class='a' width='10' height='10'/>", "colour"},
        {"<path d='M0 0 10 0' stroke='black' marker-end='url(#arrow)'/>", "end-symbols"},
    };
    for (const TCase& c : cases) {
        const TImportResult r = Read(Mm100(c.Body));
        ASSERT_TRUE(r.Ok) << c.Body;
        // The row's tag must be among those reported; the same drawing may give others as well.
        EXPECT_TRUE(Tags(r).contains(c.Tag)) << c.Body << " gave " << Tags(r).join(',').toStdString();
        for (const TLoss& l : r.Losses.Symbols.at(0).Losses)
            EXPECT_TRUE(IsLossTag(l.Tag));
    }
    // A hole stays open: outer ring and hole joined into one outline, which
    // our polygons fill by the even-odd rule. Two rings turning the same
    // way fill both under the non-zero rule, as two polygons do.
    const TGisSymbol holed = Only(Read(Mm100(cases[1].Body)));
    ASSERT_EQ(holed.Strokes.size(), 1u);
    // Two rings of four corners are eight points; the other three close the rings and join them
    // into one outline.
    EXPECT_EQ(holed.Strokes[0].Points.size(), 11u);
    // Both rings turn the same way here, so the inner square is filled as well. Nothing is lost,
    // and no loss may be reported.
    const TImportResult nested = Read(Mm100("<path d='M0 0h20v20h-20z M5 5h10v10h-10z'/>"));
    EXPECT_EQ(Only(nested).Strokes.size(), 2u);
    EXPECT_TRUE(nested.Losses.Symbols.at(0).Exact());
    // The gradient's nearest solid colour is the mean of its stops.
    const TImportResult g = Read(Mm100(cases[4].Body));
    // The stops are black and white, so each channel's mean is 127.5, stored as 128, or 0x80.
    EXPECT_EQ(Only(g).Strokes.at(0).BrushColor, 0x808080);
    // Text tells the user what to do.
    const TImportResult t = Read(Mm100(cases[7].Body));
    EXPECT_TRUE(t.Losses.Symbols.at(0).Losses.at(0).Detail.contains("convert text to paths"));
    // Round caps and joins, a plain fill: exact.
    const TImportResult exact =
        Read(Mm100("<rect width='10' height='10'/><path d='M0 0 10 0 10 10' fill='none' stroke='black' "
                   "stroke-linecap='round' stroke-linejoin='round'/>"));
    // Butt caps and mitred joins, SVG's defaults, are reported in the rows above, so an exact
    // import of a stroke has to ask for round ones.
    EXPECT_TRUE(exact.Losses.Symbols.at(0).Exact()) << Tags(exact).join(',').toStdString();
}

TEST(SvgImport, SheetGivesOneSymbolPerSymbolElementNamedInOrder)
{
    // The three symbols cover a title together with an id, an id alone and a title alone. The red
    // rect outside them is the sheet's own layout and must not become a fourth symbol.
    const QByteArray svg =
        Mm100("<defs><symbol id='first'><title>Church</title><rect width='10' height='20'/></symbol></defs>"
              "<symbol id='second'><circle r='4'/></symbol>"
              "<symbol><title>Храм</title><circle r='4'/></symbol>"
              "<rect width='100' height='100' fill='red'/>");
    const TImportResult r = Read(svg);
    ASSERT_TRUE(r.Ok);
    ASSERT_EQ(r.Library.Items.size(), 3u);
    // The title goes before the id, "first"; the second symbol has no title and falls back to its
    // id.
    EXPECT_EQ(SymbolNameText(r.Library.Items[0]), "Church");
    EXPECT_EQ(SymbolNameText(r.Library.Items[1]), "second");
    EXPECT_EQ(SymbolNameText(r.Library.Items[2]), "Храм");
    // The stored name has one byte per character, so the first byte is checked directly and not
    // through SymbolNameText, which converts it back.
    EXPECT_EQ(r.Library.Items[2].Name[0], char(0xD5));  // Windows-1251
    // Each centred on its own ink: 10 x 20 units.
    EXPECT_EQ(r.Library.Items[0].Length, 1000);
    EXPECT_EQ(r.Library.Items[0].Height, 2000);
    EXPECT_EQ(StrokesText(r.Library.Items[0]), "k2 -500,1000 500,-1000");
    // Every symbol has its entry in the report, also when nothing was lost, so both lists can be
    // read by the same index.
    EXPECT_EQ(r.Losses.Symbols.size(), 3u);
    // Codes count from 1 in sheet order, so the item at index 1 has code 2.
    EXPECT_EQ(r.Library.Items[1].Code, 2);

    // Without symbols: the whole drawing, named by its title or the file.
    EXPECT_EQ(SymbolNameText(Only(Read(Mm100("<title>Well</title><rect width='5' height='5'/>")))), "Well");
    // The fallback is the name that Read passes along with the bytes.
    EXPECT_EQ(SymbolNameText(Only(Read(Mm100("<rect width='5' height='5'/>")))), "test");
}

TEST(SvgImport, NamesThatDoNotFitAreReplacedOrCutAndNamed)
{
    const QString longName(120, QChar('x'));
    struct TCase {
        QString Title;
        std::string Stored;
        bool Loss;
    };
    // Cyrillic fits Windows-1251 and is stored without loss. A character outside it becomes one
    // "?", and 120 letters are cut to 100; both changes must be reported.
    const TCase cases[] = {
        {"Мост", Utf8ToCp1251("Мост"), false},
        {"Bridge 桥", "Bridge ?", true},
        {longName, std::string(100, 'x'), true},
    };
    for (const TCase& c : cases) {
        const TImportResult r = Read(Mm100(QString("<title>%1</title><rect width='5' height='5'/>").arg(c.Title)));
        const TGisSymbol s = Only(r);
        // The length is bounded by the field's size, so a name that fills the field with no
        // closing zero is still read within it.
        EXPECT_EQ(std::string(s.Name, strnlen(s.Name, sizeof s.Name)), c.Stored);
        EXPECT_EQ(Tags(r).contains("name"), c.Loss) << c.Title.toStdString();
    }
}

TEST(SvgImport, BadDrawingsAreRefusedWithAReason)
{
    // The groups are not closed, so the text is not well-formed either. The expected reason is the
    // nesting, so the depth limit has to act during reading, before the missing end tags are
    // noticed.
    QString deep;
    for (int i = 0; i < 100000; ++i)
        deep += "<g>";
    // Each level uses the one below ten times, so u9 stands for 10^9 paths in a text of a few
    // kilobytes. The read has to stop while expanding, not after it.
    QString uses = "<defs><path id='u0' d='M0 0h1v1z'/>";
    for (int level = 1; level <= 9; ++level) {
        uses += QString("<g id='u%1'>").arg(level);
        for (int k = 0; k < 10; ++k)
            uses += QString("<use href='#u%1'/>").arg(level - 1);
        uses += "</g>";
    }
    uses += "</defs><use href='#u9'/>";
    // Entities that multiply: b, c and d each hold ten of the one before, so the short title would
    // grow to thousands of copies of the first text.
    const QByteArray bomb = "<?xml version='1.0'?><!DOCTYPE svg [<!ENTITY a 'aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa'>"
                            "<!ENTITY b '&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;'><!ENTITY c '&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;'>"
                            "<!ENTITY d '&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;'><!ENTITY e '&d;&d;&d;&d;&d;&d;&d;&d;&d;'>]>"
                            "<svg xmlns='http://www.w3.org/2000/svg'><title>&e;</title></svg>";
    struct TCase {
        QByteArray Svg;
        const char* Reason;
    };
    // References are refused both when an element uses itself and when two groups use each other.
    // The last two rows leave the coordinate range in different ways: 1e40 is far outside it as
    // written, while a width of 1e9 passes the 32-bit limit of about 2.1e9 only once it is scaled
    // by 100.
    const TCase cases[] = {
        {"<html><body/></html>", "not an SVG drawing"},
        {"plain text, no markup", "not"},
        {"<svg xmlns='http://www.w3.org/2000/svg'><rect", "not a well-formed"},
        {bomb, "entity"},
        {Mm100("<use id='me' href='#me'/>"), "refers to itself"},
        {Mm100("<g id='a'><use href='#b'/></g><g id='b'><use href='#a'/></g>"), "refers to"},
        {Mm100(deep), "nests elements more than"},
        {Mm100(uses), "expands to more elements"},
        {Mm100("<path d='M0 0 L1e40 0 0 1z'/>"), "32-bit range"},
        {Mm100("<rect width='1e9' height='1'/>"), "32-bit range"},
    };
    for (const TCase& c : cases) {
        const TImportResult r = Read(c.Svg);
        EXPECT_FALSE(r.Ok) << c.Reason;
        // A refusal leaves no partly read library behind.
        EXPECT_TRUE(r.Library.Items.empty());
        EXPECT_TRUE(r.Error.contains(c.Reason, Qt::CaseInsensitive)) << c.Reason << " / " << r.Error.toStdString();
        EXPECT_TRUE(r.Error.startsWith("cannot read test.svg: ")) << r.Error.toStdString();
    }
}

TEST(SvgImport, ReadsSharingABudgetStopWhenItIsSpent)
{
    // Many small drawings (the SVG markers of one QGIS style) cannot add up
    // to more than one budget.
    TSvgBudget budget;
    // The group and its two rects are at least three elements. The first read fits into five, and
    // a second one needs more than what is left.
    budget.Elements = 5;
    const QByteArray three = Mm100("<g><rect width='1' height='1'/><rect width='2' height='2'/></g>");
    // The budget is passed by pointer and the read draws on it, so what is spent here is missing
    // from the next call. The null before it stands for the frames, which are not wanted.
    EXPECT_TRUE(ReadSvgBytes(three, "a.svg", "a", {}, nullptr, &budget).Ok);
    const TImportResult second = ReadSvgBytes(three, "b.svg", "b", {}, nullptr, &budget);
    EXPECT_FALSE(second.Ok);
    // The second drawing would pass by itself; the reason must be the shared limit and not a fault
    // in the drawing.
    EXPECT_TRUE(second.Error.contains("expands to more elements")) << second.Error.toStdString();
}

TEST(SvgImport, InkscapeSymbolSheets)
{
    struct TSheet {
        const char* File;
        std::size_t Symbols;
        const char* First;
    };
    // The counts are those of the installed sheets, so sheets with more or fewer symbols fail here
    // although the reader is unchanged. A null First leaves the first name unchecked.
    const TSheet sheets[] = {{"MapSymbolsNPS.svg", 103, "Airport"}, {"AigaSymbols.svg", 130, nullptr}};
    for (const TSheet& sheet : sheets) {
        const QString path = QString("/usr/share/inkscape/symbols/") + sheet.File;
        if (!QFileInfo::exists(path))
            GTEST_SKIP() << "inkscape's symbol sheets are not installed (Debian package inkscape)";
        TImportOptions options;
        options.SizeMm = 10;
        const TImportResult r = ReadSvgFile(path, options);
        ASSERT_TRUE(r.Ok) << r.Error.toStdString();
        EXPECT_EQ(r.Library.Items.size(), sheet.Symbols) << sheet.File;
        EXPECT_EQ(r.Losses.Symbols.size(), sheet.Symbols);
        // The comparison stands in a block of its own because gtest's macros hold an if and else
        // of their own.
        if (sheet.First) {
            EXPECT_EQ(SymbolNameText(r.Library.Items.at(0)), sheet.First);
        }
        for (const TGisSymbol& s : r.Library.Items) {
            EXPECT_FALSE(s.Strokes.empty()) << SymbolNameText(s).toStdString();
            // SizeMm is 10, so the larger side must come out as exactly 1000 for every symbol,
            // whatever its shape.
            EXPECT_EQ(std::max(s.Length, s.Height), 1000) << SymbolNameText(s).toStdString();
            for (const TGisStroke& stroke : s.Strokes)
                for (const TPoint& p : stroke.Points) {
                    // A symbol of 1000 centred on its origin reaches 500 each way; the one unit
                    // more allows for rounding.
                    EXPECT_LE(std::abs(p.X), 501);
                    EXPECT_LE(std::abs(p.Y), 501);
                }
        }
    }
}
