// Cases worked out by hand from the drawing rules, independently of the
// renderers: corners that a copy straddles, a copy longer than a segment,
// ovals across a vertex, a zero-height symbol, and point signs whose frame
// and scaled points land on halves.
#include "render/metafile/Metafile.h"
#include "render/symbols/Symbols.h"
#include "tests/render/line_test_fixtures.h"

#include <gtest/gtest.h>

using namespace fixtures;

namespace {

constexpr TColor Red = 0x0000FF;
constexpr int32_t Sym = 2;

struct TLineCase {
    const char* Name;
    TGisSymbol Symbol;
    std::vector<TPoint> Points;
    bool DrawAll;
    QStringList Expected;  // "op pen=colour/width geometry"
};

// The trace lines without the pen style and mode and without the brush.
QStringList Essentials(const QStringList& lines)
{
    QStringList out;
    for (const QString& l : lines) {
        const QString op = l.section(u' ', 0, 0);
        const QStringList pen = PenOf(l).split(u'/');
        out << QString("%1 pen=%2/%3 %4").arg(op, pen.value(0), pen.value(1), l.section(u' ', -1));
    }
    return out;
}

QStringList DrawLine(const TLineCase& c)
{
    TMetafile mf;
    TMetafileCanvas canvas(mf);
    canvas.SetMapMode(TMapMode::HiMetric);
    // Width 0: k = 1 and the stroke pens are kept.
    DrawLineSymbol(Library(3, Sym, c.Symbol), canvas, c.Points, Sym, 0, 0, 1, 1, 100000, 100000, c.DrawAll);
    return Essentials(mf.TraceLines());
}

QStringList DrawPoint(const TGisSymbol& symbol, std::vector<TPoint> at, double scale, double angle)
{
    TMetafile mf;
    TMetafileCanvas canvas(mf);
    DrawPointSymbol(Library(3, Sym, symbol), canvas, std::move(at), Sym, 0, scale, scale, angle);
    return Essentials(mf.TraceLines());
}

}  // namespace

TEST(LinePointCrossCheck, LineCases)
{
    const TLineCase cases[] = {
        {"a zero-height symbol is drawn like any other",
         Symbol(100, 0, {Stroke(skPolyline, {{-50, 0}, {50, 0}})}),
         {{0, 0}, {250, 0}, {250, 300}},
         true,
         {"polyline pen=0/0 pts=0,0;100,0", "polyline pen=0/0 pts=100,0;200,0", "polyline pen=0/0 pts=200,0;250,0",
          "polyline pen=0/0 pts=250,0;250,50", "polyline pen=0/0 pts=250,50;250,150",
          "polyline pen=0/0 pts=250,150;250,250", "polyline pen=0/0 pts=250,250;250,300"}},
        // The third copy's zigzag is cut where its edge crosses run position
        // 30 (the vertex) and goes on downwards from the crossing of the same
        // edge, 5 units wide pens raised to 10.
        {"zigzag straddling a right turn",
         Symbol(100, 40, {Stroke(skPolyline, {{-50, 0}, {-25, 15}, {0, -15}, {25, 15}, {50, 0}}, 5, Red)}),
         {{0, 0}, {130, 0}, {130, -200}},
         false,
         {"polyline pen=255/10 pts=0,0;25,15;50,-15;75,15;100,0", "polyline pen=255/10 pts=100,0;125,15;130,9",
          "polyline pen=255/10 pts=139,0;115,-20;145,-45;130,-70",
          "polyline pen=255/10 pts=130,-70;145,-95;115,-120;145,-145;130,-170",
          "polyline pen=255/10 pts=130,-170;145,-195;139,-200"}},
        // The second copy's oval straddles the vertex: nothing of it before;
        // after it, the box from the start-cut crossing to the far corner,
        // upright. The rectangles and the triangle end before the vertex.
        {"oval, rectangle and triangle around a left turn",
         Symbol(100, 40,
                {Stroke(skOval, {{20, -10}, {40, 10}}), Stroke(skRectangle, {{-40, -10}, {-20, 10}}, 3, Red, 0, Red),
                 Stroke(skPolygon, {{-10, -5}, {10, -5}, {0, 12}}, 12)}),
         {{0, 0}, {180, 0}, {180, 200}},
         false,
         {"ellipse pen=0/10 box=70,-10,90,10", "polygon pen=255/10 pts=10,-10;30,-10;30,10;10,10;10,-10",
          "polygon pen=0/12 pts=40,-5;60,-5;50,12", "polygon pen=255/10 pts=110,-10;130,-10;130,10;110,10;110,-10",
          "polygon pen=0/12 pts=140,-5;160,-5;150,12", "ellipse pen=0/10 box=170,0,180,10"}},
        // A 30-long copy over a 17-long middle segment: its first 3 units on
        // the first segment, 17 up the middle one, the rest on the third.
        {"copy longer than the middle segment",
         Symbol(30, 20,
                {Stroke(skOval, {{-15, -5}, {15, 5}}), Stroke(skPolyline, {{-15, 0}, {-5, 8}, {5, -8}, {15, 0}})}),
         {{0, 0}, {33, 0}, {33, 17}, {60, 60}},
         true,
         {"ellipse pen=0/0 box=0,-5,30,5", "polyline pen=0/0 pts=0,0;10,8;20,-8;30,0", "polyline pen=0/0 pts=30,0;33,2",
          "ellipse pen=0/0 box=19,10,46,19", "polyline pen=0/0 pts=31,0;25,7;41,17;41,17",
          "ellipse pen=0/0 box=27,21,37,24", "polyline pen=0/0 pts=40,13;40,13;38,25",
          "ellipse pen=0/0 box=31,33,61,43", "polyline pen=0/0 pts=38,25;37,38;56,38;54,51",
          "polyline pen=0/0 pts=54,51;53,64;54,64"}},
    };
    for (const TLineCase& c : cases)
        EXPECT_EQ(DrawLine(c).join(u'\n').toStdString(), c.Expected.join(u'\n').toStdString()) << c.Name;
}

TEST(LinePointCrossCheck, PointSignsWithOddFramesAndHalves)
{
    // Frame 101 x 51 at scale 1.5: W = 152 (151.5 to even), H = 76 (76.5 to
    // even), hx = 76, hy = -38; turned 90 clockwise, the oval keeps its box.
    const TGisSymbol odd = Symbol(101, 51,
                                  {
                                      Stroke(skPolyline, {{-50, -25}, {51, 26}}, 7),
                                      Stroke(skRectangle, {{-21, -11}, {13, 17}}),
                                      Stroke(skOval, {{-9, -9}, {12, 10}}),
                                      Stroke(skPolygon, {{0, 0}, {30, -7}, {11, 25}}, 15, clBlack, 4, 0x00FF00),
                                  });
    EXPECT_EQ(DrawPoint(odd, {{100, -50}, {7, 9}}, 1.5, 90).join(u'\n').toStdString(),
              QStringList(
                  {"polyline pen=0/15 pts=62,25;139,-126", "polygon pen=0/15 pts=84,-18;84,-70;126,-70;126,-18;84,-18",
                   "ellipse pen=0/15 box=86,-64,118,-35", "polygon pen=0/22 pts=100,-50;90,-95;138,-66",
                   "polyline pen=0/15 pts=-31,84;46,-67", "polygon pen=0/15 pts=-9,41;-9,-11;33,-11;33,41;-9,41",
                   "ellipse pen=0/15 box=-7,-5,25,24", "polygon pen=0/22 pts=7,9;-3,-36;45,-7"})
                  .join(u'\n')
                  .toStdString());

    // Length 75, height 33 at 1.5: W = 112, H = 50 (both halves to even);
    // the point -37 scales to -55.5, kept as -56.
    const TGisSymbol halves = Symbol(75, 33,
                                     {
                                         Stroke(skPolyline, {{-37, -16}, {-10, 16}, {11, -16}, {38, 16}}, 7),
                                         Stroke(skOval, {{-5, -5}, {6, 7}}),
                                     });
    EXPECT_EQ(DrawPoint(halves, {{0, 0}}, 1.5, 30).join(u'\n').toStdString(),
              "polyline pen=0/15 pts=-60,7;-1,28;2,-29;61,-8\nellipse pen=0/15 box=-8,-7,9,11");
}
