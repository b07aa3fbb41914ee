// TPainterCanvas on raster and vector devices, checked pixel by pixel.
#include "render/metafile/Metafile.h"
#include "render/canvas/PainterCanvas.h"
#include "render/canvas/ScreenMetrics.h"
#include "render/symbols/SymbolPreview.h"
#include "render/canvas/VectorHatchCanvas.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QPainter>
#include <QPainterPath>
#include <QSvgGenerator>
#include <QSvgRenderer>

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <functional>

namespace {

constexpr QRgb Red = 0xFFFF0000, Green = 0xFF00FF00, Black = 0xFF000000, White = 0xFFFFFFFF;
constexpr TColor WinRed = 0x0000FF, WinGreen = 0x00FF00;

QImage Surface(QRgb background, int w = 64, int h = 64)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(background);
    return image;
}

void Draw(QImage& image, const std::function<void(TCanvas&)>& draw)
{
    QPainter painter(&image);
    TPainterCanvas canvas(painter);
    draw(canvas);
}

int CountColor(const QImage& image, QRgb colour, QRect area = {})
{
    if (area.isNull())
        area = image.rect();
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += image.pixel(x, y) == colour;
    return n;
}

const std::vector<TPoint> Square{{8, 8}, {56, 8}, {56, 56}, {8, 56}};

TEST(PainterCanvas, SolidFillAndOutline)
{
    QImage image = Surface(White);
    Draw(image, [](TCanvas& c) {
        c.SetBrushColor(WinGreen);
        c.SetPenColor(WinRed);
        c.Polygon(Square);
    });
    EXPECT_EQ(image.pixel(30, 30), Green);
    EXPECT_EQ(image.pixel(8, 30), Red);
    EXPECT_EQ(image.pixel(2, 2), White);
}

TEST(PainterCanvas, HatchesAreBrushColouredLinesOverTransparentBackground)
{
    for (TBrushStyle style : {TBrushStyle::Horizontal, TBrushStyle::Vertical, TBrushStyle::FDiagonal,
                              TBrushStyle::BDiagonal, TBrushStyle::Cross, TBrushStyle::DiagCross}) {
        QImage image = Surface(Green);
        Draw(image, [style](TCanvas& c) {
            c.SetPenStyle(TPenStyle::Clear);
            c.SetBrushStyle(style);
            c.SetBrushColor(WinRed);
            c.Polygon(Square);
        });
        const QRect inside(16, 16, 32, 32);
        const int red = CountColor(image, Red, inside), green = CountColor(image, Green, inside);
        EXPECT_GT(red, 0) << int(style);
        EXPECT_GT(green, red) << int(style) << ": the background shows between the lines";
        EXPECT_EQ(red + green, inside.width() * inside.height()) << int(style);
    }
}

// A red pixel of the hatch and where its line goes next.
QPoint FirstRed(const QImage& image, QRect area)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixel(x, y) == Red)
                return {x, y};
    return {};
}

TEST(PainterCanvas, ForwardDiagonalFallsLeftToRightAndBackwardRises)
{
    const struct {
        TBrushStyle Style;
        int Dy;  // screen y step per x step along a line
    } cases[] = {{TBrushStyle::FDiagonal, 1}, {TBrushStyle::BDiagonal, -1}};
    for (const auto& c : cases) {
        QImage image = Surface(White);
        Draw(image, [&](TCanvas& canvas) {
            canvas.SetPenStyle(TPenStyle::Clear);
            canvas.SetBrushStyle(c.Style);
            canvas.SetBrushColor(WinRed);
            canvas.Polygon(Square);
        });
        const QPoint p = FirstRed(image, QRect(20, 20, 20, 20));
        ASSERT_FALSE(p.isNull());
        EXPECT_EQ(image.pixel(p.x() + 1, p.y() + c.Dy), Red) << int(c.Style);
        EXPECT_EQ(image.pixel(p.x() + 2, p.y() + 2 * c.Dy), Red) << int(c.Style);
    }
}

TEST(PainterCanvas, XorModeCombinesAndUndoes)
{
    QImage image = Surface(Red);
    auto xorSquare = [](TCanvas& c) {
        c.SetPenMode(TPenMode::Xor);
        c.SetPenStyle(TPenStyle::Clear);
        c.SetBrushColor(WinGreen);
        c.Polygon(Square);
    };
    Draw(image, xorSquare);
    EXPECT_EQ(image.pixel(30, 30), 0xFFFFFF00u) << "red XOR green is yellow";
    Draw(image, xorSquare);
    EXPECT_EQ(image.pixel(30, 30), Red) << "a second XOR restores";
}

TEST(PainterCanvas, MaskModeIsAndWithPatternBrush)
{
    QImage tile(8, 8, QImage::Format_RGB32);
    tile.fill(Qt::white);
    for (int x = 0; x < 8; ++x)
        tile.setPixel(x, 0, Red);  // one red row per tile
    QImage image = Surface(Green);
    Draw(image, [&](TCanvas& c) {
        c.SetBrushPattern(tile);
        c.SetPenStyle(TPenStyle::Clear);
        c.SetPenMode(TPenMode::Mask);
        c.Polygon(Square);
    });
    EXPECT_EQ(image.pixel(30, 32), Black) << "red over green gives black";
    EXPECT_EQ(image.pixel(30, 33), Green) << "white of the tile leaves the canvas";
    EXPECT_EQ(image.pixel(2, 32), Green) << "outside the polygon";
}

TEST(PainterCanvas, PatternBrushIsTheOneCurrentWhenDrawing)
{
    QImage tile(4, 4, QImage::Format_RGB32);
    tile.fill(Qt::red);
    QImage image = Surface(White);
    Draw(image, [&](TCanvas& c) {
        c.SetBrushPattern(tile);
        c.SetPenStyle(TPenStyle::Clear);
        c.Polygon(Square);
    });
    EXPECT_EQ(image.pixel(30, 30), Red);
}

TEST(PainterCanvas, PenBelowOnePixelStillDrawsOnePixel)
{
    for (int width : {0, 1, 10}) {
        QImage image = Surface(White);
        Draw(image, [width](TCanvas& c) {
            c.SetMapMode(TMapMode::HiMetric);
            c.SetPenWidth(width);  // 0.1 mm and less: below one pixel at 96 DPI
            c.Polyline({{0, -800}, {2540, -800}});
        });
        EXPECT_EQ(CountColor(image, Black, QRect(40, 0, 1, 64)), 1) << width;
    }
}

TEST(PainterCanvas, PenWidthIsInLogicalUnits)
{
    QImage image = Surface(White);
    Draw(image, [](TCanvas& c) {
        c.SetMapMode(TMapMode::HiMetric);
        c.SetPenWidth(265);  // 2.65 mm: 10 pixels
        c.Polyline({{0, -800}, {2540, -800}});
    });
    EXPECT_EQ(CountColor(image, Black, QRect(40, 0, 1, 64)), 10);
}

TEST(PainterCanvas, HiMetricPutsYUpAndKeepsThePaintersTranslation)
{
    QImage image = Surface(White);
    {
        QPainter painter(&image);
        painter.translate(10, 5);
        TPainterCanvas c(painter);
        c.SetMapMode(TMapMode::HiMetric);
        c.SetPixel(254, -254, WinRed);  // 9.6 pixels right and down
    }
    EXPECT_EQ(image.pixel(20, 15), Red);
}

TEST(PainterCanvas, TextIsDrawnInTheFontColourWithoutBackground)
{
    QImage image = Surface(Green, 120, 40);
    Draw(image, [](TCanvas& c) {
        c.SetMapMode(TMapMode::HiMetric);
        c.SetFontSize(200);
        c.SetFontColor(WinRed);
        c.TextOut(100, -100, QStringLiteral("8888"));
    });
    const int drawn = image.width() * image.height() - CountColor(image, Green);
    EXPECT_GT(drawn, 20);
    int reddish = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            reddish += qRed(image.pixel(x, y)) > 128 && qBlue(image.pixel(x, y)) == 0;
    EXPECT_GT(reddish, 10);
    EXPECT_EQ(CountColor(image, White), 0);
}

// The tile test of mask mode again, on a device without raster operations:
// what is not white is drawn over the picture, white leaves it as it is.
TEST(PainterCanvas, MaskOnVectorDeviceDrawsOnlyNonWhite)
{
    QImage tile(8, 8, QImage::Format_RGB32);
    tile.fill(Qt::white);
    for (int x = 0; x < 8; ++x)
        tile.setPixel(x, 0, Red);
    QByteArray svg;
    QBuffer buffer(&svg);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(QSize(64, 64));
    generator.setViewBox(QRect(0, 0, 64, 64));
    {
        QPainter painter(&generator);
        TPainterCanvas c(painter);
        c.SetBrushPattern(tile);
        c.SetPenStyle(TPenStyle::Clear);
        c.SetPenMode(TPenMode::Mask);
        c.Polygon(Square);
    }
    QImage image = Surface(Green);
    QSvgRenderer renderer(svg);
    ASSERT_TRUE(renderer.isValid());
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    EXPECT_GT(CountColor(image, Red, QRect(16, 16, 32, 32)), 0);
    EXPECT_EQ(CountColor(image, White), 0);
}

// Playing a recorded picture draws what drawing directly draws.
TEST(PainterCanvas, PlayedMetafileMatchesDirectDrawing)
{
    QImage tile(8, 8, QImage::Format_RGB32);
    tile.fill(Qt::white);
    tile.setPixel(2, 2, Red);
    auto scene = [&](TCanvas& c) {
        c.SetMapMode(TMapMode::HiMetric);
        c.SetPenWidth(30);
        c.SetPenColor(0x0080FF);
        c.SetBrushStyle(TBrushStyle::DiagCross);
        c.SetBrushColor(0xFF0000);
        c.Polygon({{100, -100}, {1500, -200}, {800, -1500}});
        c.SetBrushStyle(TBrushStyle::Clear);
        c.Ellipse(200, -200, 1400, -1000);
        c.SetBrushColor(0x00AA00);
        c.Rectangle(900, -900, 1600, -1600);
        c.SetPenMode(TPenMode::Xor);
        c.Polyline({{0, 0}, {1693, -1693}});
        c.SetPenMode(TPenMode::Mask);
        c.SetBrushPattern(tile);
        c.Polygon({{0, -1000}, {1000, -1000}, {1000, -1693}, {0, -1693}});
        c.SetPenMode(TPenMode::Copy);
        c.SetPixel(50, -50, 0x0000FF);
        c.SetFontSize(100);
        c.TextOut(100, -1300, QStringLiteral("Ab"));
        c.SetMapMode(TMapMode::Text);
        QImage mark(4, 4, QImage::Format_RGB32);
        mark.fill(Qt::blue);
        c.DrawImage(TRect{40, 40, 48, 48}, mark);
    };
    QImage direct = Surface(White);
    Draw(direct, scene);
    TMetafile picture(1693, 1693);
    {
        TMetafileCanvas recorder(picture);
        scene(recorder);
    }
    QImage played = Surface(White);
    Draw(played, [&](TCanvas& c) { picture.Play(c); });
    EXPECT_EQ(direct, played);
}

// Wide pens: round caps and joins, fills left beneath the outline, and the
// pen modes, whichever way the backend strokes them.
TEST(PainterCanvasWidePen, PolylineHasRoundCapsAndJoins)
{
    QImage image = Surface(White, 100, 100);
    Draw(image, [](TCanvas& c) {
        c.SetPenColor(WinRed);
        c.SetPenWidth(10);
        c.Polyline({{20, 20}, {60, 20}, {60, 60}});
    });
    struct Case {
        int x, y;
        QRgb expected;
        const char* what;
    };
    const Case cases[] = {
        {40, 16, Red, "inside the first segment"},
        {40, 12, White, "beyond half the width"},
        {16, 20, Red, "round cap reaches past the start"},
        {12, 20, White, "but no further than half the width"},
        {16, 16, White, "a round cap leaves the square's corner"},
        {63, 17, Red, "round join covers near the outer corner"},
        {64, 16, White, "a round join is not mitred"},
        {60, 64, Red, "round cap at the end"},
    };
    for (const Case& k : cases)
        EXPECT_EQ(image.pixel(k.x, k.y), k.expected) << k.what;
}

TEST(PainterCanvasWidePen, OutlineLiesOverTheFillAndHatchesStayTransparent)
{
    QImage image = Surface(White, 100, 100);
    Draw(image, [](TCanvas& c) {
        c.SetPenColor(WinRed);
        c.SetPenWidth(8);
        c.SetBrushStyle(TBrushStyle::Cross);
        c.SetBrushColor(WinGreen);
        c.Ellipse(10, 10, 90, 90);
        c.SetBrushStyle(TBrushStyle::Solid);
        c.Rectangle(30, 40, 70, 60);
    });
    EXPECT_EQ(image.pixel(50, 10), Red) << "ellipse ring";
    EXPECT_EQ(image.pixel(50, 5), White) << "outside the ring";
    int green = 0, white = 0;
    for (int y = 25; y < 33; ++y)
        for (int x = 25; x < 33; ++x) {
            green += image.pixel(x, y) == Green;
            white += image.pixel(x, y) == White;
        }
    EXPECT_GT(green, 0) << "hatch lines inside the ellipse";
    EXPECT_GT(white, 0) << "hatch background stays transparent";
    EXPECT_EQ(image.pixel(50, 50), Green) << "solid rectangle fill";
    EXPECT_EQ(image.pixel(30, 50), Red) << "rectangle outline";
    EXPECT_EQ(image.pixel(50, 40), Red);
}

TEST(PainterCanvasWidePen, XorTwiceRestoresAndMaskAndsEverywhere)
{
    QImage image = Surface(White, 100, 100);
    Draw(image, [](TCanvas& c) {
        c.SetPenMode(TPenMode::Xor);
        c.SetPenWidth(12);
        c.SetBrushStyle(TBrushStyle::Clear);
        for (int i = 0; i < 2; ++i) {
            c.Polyline({{10, 10}, {80, 30}, {20, 90}});
            c.Polygon({{30, 30}, {70, 40}, {40, 70}});
        }
    });
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            ASSERT_EQ(image.pixel(x, y), White) << x << "," << y;

    QImage masked = Surface(Green, 100, 100);
    Draw(masked, [](TCanvas& c) {
        c.SetPenMode(TPenMode::Mask);
        c.SetPenColor(WinRed);
        c.SetPenWidth(12);
        c.Polyline({{10, 10}, {80, 30}, {20, 90}});
    });
    EXPECT_EQ(masked.pixel(80, 30), Black) << "the join, drawn over itself, is still red AND green";
    EXPECT_EQ(masked.pixel(45, 20), Black);
    EXPECT_EQ(masked.pixel(95, 95), Green);
}

}  // namespace

// An ellipse millions of pixels across is drawn at once: where it misses the
// device nothing shows, and where it lies all around the device only its
// fill does. Qt's own drawing of it took minutes (here: the preview of an
// oval at the int32 limits as a line style at scale 0.05, shown).
TEST(PainterCanvas, AHugeEllipseAroundOrBesideTheDeviceDrawsAtOnce)
{
    constexpr int32_t Hi = INT32_MAX, Lo = INT32_MIN;
    TGisSymbols lib;
    lib.Items.resize(3);
    lib.Count = 3;
    for (TGisSymbol& s : lib.Items) {
        s.Length = 500;
        s.Height = 400;
        s.Kind = 2;
    }
    TGisStroke oval = MakeStroke(skOval, {{Lo, Lo}, {Hi, Hi}});
    oval.PenWidth = 10;
    lib.Items[2].Strokes = {oval};
    lib.Items[2].StrokeCount = 1;
    const TDeviceResolution screen = ResolutionForDpi(96, 96);
    const TPreviewResult preview =
        DrawSymbolPreview(lib, 2, TPreviewMode::Line, "0,05", "0", QSize(950, 729), 1280, 826, screen);
    ASSERT_TRUE(preview.Picture);
    QImage image(950, 729, QImage::Format_RGB32);
    image.fill(White);
    QElapsedTimer clock;
    clock.start();
    {
        QPainter painter(&image);
        TPainterCanvas canvas(painter, preview.Picture->Reference());
        preview.Picture->Play(canvas);
    }
    EXPECT_LT(clock.elapsed(), 20000) << "ms";

    for (const int32_t width : {0, 265, 1 << 28}) {  // a hairline, 10 pixels, and a vast pen
        SCOPED_TRACE(width);
        constexpr int32_t Far = 1 << 30;
        image = Surface(White);
        Draw(image, [width](TCanvas& c) {
            c.SetBrushColor(WinGreen);
            c.SetPenColor(WinRed);
            c.SetPenWidth(width);
            c.Ellipse(-Far, -Far, Far, Far);
        });
        EXPECT_EQ(CountColor(image, Green), 64 * 64) << "the fill all over, no outline";
        if (width > 265)
            continue;  // a vast pen beside the device would cover it
        image = Surface(White);
        Draw(image, [width](TCanvas& c) {
            c.SetBrushColor(WinGreen);
            c.SetPenColor(WinRed);
            c.SetPenWidth(width);
            c.Ellipse(1000, -Far, 1000 + Far, Far);
        });
        EXPECT_EQ(CountColor(image, White), 64 * 64) << "beside the device: nothing";
    }
}

namespace {

// A hatched polygon drawn on an SVG page of 120 x 90 pixels, rendered back.
struct THatchedPage {
    QByteArray Svg;
    QImage Image;
};

THatchedPage HatchOnVectorPage(TBrushStyle style, const std::vector<TPoint>& polygon)
{
    THatchedPage page;
    QBuffer buffer(&page.Svg);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(QSize(120, 90));
    generator.setViewBox(QRect(0, 0, 120, 90));
    {
        QPainter painter(&generator);
        TVectorHatchCanvas c(painter, {}, 8);
        c.SetPenStyle(TPenStyle::Clear);
        c.SetBrushStyle(style);
        c.SetBrushColor(0);
        c.Polygon(polygon);
    }
    page.Image = Surface(White, 120, 90);
    QSvgRenderer renderer(page.Svg);
    QPainter painter(&page.Image);
    renderer.render(&painter);
    return page;
}

}  // namespace

// Hatch lines are made only where the page is: a polygon reaching to the
// 32-bit limits hatches the page exactly as one just covering it does, and
// the file stays as small (it used to take minutes and gigabytes).
TEST(VectorHatchCanvas, APolygonFarBeyondThePageHatchesOnlyThePage)
{
    const std::vector<TPoint> covering{{-3, -3}, {123, -3}, {123, 93}, {-3, 93}};
    const std::vector<TPoint> huge{
        {INT32_MIN + 1, INT32_MIN + 1}, {INT32_MAX, INT32_MIN + 1}, {INT32_MAX, INT32_MAX}, {INT32_MIN + 1, INT32_MAX}};
    for (const TBrushStyle style : {TBrushStyle::Horizontal, TBrushStyle::Vertical, TBrushStyle::FDiagonal,
                                    TBrushStyle::BDiagonal, TBrushStyle::Cross, TBrushStyle::DiagCross}) {
        SCOPED_TRACE(int(style));
        const THatchedPage near = HatchOnVectorPage(style, covering);
        const THatchedPage far = HatchOnVectorPage(style, huge);
        const int inked = 120 * 90 - CountColor(near.Image, White);
        EXPECT_GT(inked, 120 * 90 / 16);
        int differing = 0;
        for (int y = 0; y < 90; ++y)
            for (int x = 0; x < 120; ++x) {
                const QRgb a = near.Image.pixel(x, y), b = far.Image.pixel(x, y);
                if (std::abs(qGray(a) - qGray(b)) > 64)
                    ++differing;
            }
        EXPECT_EQ(differing, 0);
        EXPECT_LT(far.Svg.size(), 4 * near.Svg.size() + 4096);
    }
}

namespace {

// The ellipse as Qt draws it whole, the way the canvas draws one of a
// usual size: the fill, then a one-pixel outline or a ring as wide as the pen.
QImage QtEllipse(QSize size, const QRectF& box, double penPixels)
{
    QImage image = Surface(White, size.width(), size.height());
    QPainter painter(&image);
    painter.setBrush(QColor(Green));
    if (penPixels < 3) {
        painter.setPen(QPen(QColor(Red), 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawEllipse(box);
        return image;
    }
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(box);
    const double half = penPixels / 2;
    QPainterPath ring;
    ring.setFillRule(Qt::OddEvenFill);
    ring.addEllipse(box.adjusted(-half, -half, half, half));
    if (box.width() > penPixels && box.height() > penPixels)
        ring.addEllipse(box.adjusted(half, half, -half, -half));
    painter.setBrush(QColor(Red));
    painter.drawPath(ring);
    return image;
}

// Pixels of `a` whose colour `b` has neither there nor next to it: an edge
// that lies on a pixel boundary may fall on either side of it.
int Differing(const QImage& a, const QImage& b)
{
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy)
                for (int dx = -1; dx <= 1 && !near; ++dx)
                    near = b.valid(x + dx, y + dy) && b.pixel(x + dx, y + dy) == a.pixel(x, y);
            n += !near;
        }
    return n;
}

}  // namespace

// An ellipse far larger than the device that crosses it is drawn as the
// part that can show, with the pixels Qt gives the whole ellipse but for a
// rare one on the edge of the outline; at the int32 limits it takes no time.
TEST(PainterCanvas, AHugeEllipseAcrossTheDeviceDrawsWhatShows)
{
    const QSize size(200, 150);
    constexpr int32_t D = 70000;  // just beyond what Qt is left to draw
    const struct {
        const char* Name;
        QRect Box;
    } cases[] = {
        {"left side through the middle", QRect(QPoint(100, -D / 2), QPoint(100 + D, D / 2))},
        {"right side, off centre", QRect(QPoint(120 - D, -D / 2 + 900), QPoint(120, D / 2 + 900))},
        // A circle whose outline runs through (100, 75) at 45 degrees.
        {"across a corner",
         QRect(QPoint(100 - 24749 - D / 2, 75 - 24749 - D / 2), QPoint(100 - 24749 + D / 2, 75 - 24749 + D / 2))},
        {"narrow, standing across", QRect(QPoint(60, -D / 2), QPoint(140, D / 2))},
        {"thin and flat across", QRect(QPoint(-D / 2, 70), QPoint(D / 2, 70))},
    };
    for (const auto& c : cases)
        for (const int32_t pen : {1, 10}) {
            SCOPED_TRACE(testing::Message() << c.Name << ", pen " << pen);
            QImage image = Surface(White, size.width(), size.height());
            Draw(image, [&](TCanvas& canvas) {
                canvas.SetBrushColor(WinGreen);
                canvas.SetPenColor(WinRed);
                canvas.SetPenWidth(pen);
                canvas.Ellipse(c.Box.left(), c.Box.top(), c.Box.right(), c.Box.bottom());
            });
            const QImage qt = QtEllipse(size, QRectF(QPointF(c.Box.topLeft()), QPointF(c.Box.bottomRight())), pen);
            EXPECT_GT(CountColor(image, Red), 0);
            EXPECT_EQ(Differing(image, qt), 0);
            EXPECT_EQ(Differing(qt, image), 0);
        }

    // The shown preview of an oval at the int32 limits whose right end is
    // on the symbol's origin: its outline runs down through each vertex of
    // the test figure (Qt left such an ellipse out altogether).
    constexpr int32_t Hi = INT32_MAX, Lo = INT32_MIN;
    TGisSymbols lib;
    lib.Items.resize(10);
    lib.Count = 10;
    for (TGisSymbol& s : lib.Items) {
        s.Length = 500;
        s.Height = 400;
    }
    TGisStroke oval = MakeStroke(skOval, {{Lo, Lo}, {0, Hi}});
    oval.PenWidth = 10;
    lib.Items[9].Strokes = {oval};
    lib.Items[9].StrokeCount = 1;
    const TPreviewResult preview = DrawSymbolPreview(lib, 9, TPreviewMode::Point, "0,05", "0", QSize(950, 729), 1280,
                                                     826, ResolutionForDpi(96, 96));
    ASSERT_TRUE(preview.Picture);
    QImage image(950, 729, QImage::Format_RGB32);
    image.fill(White);
    {
        QPainter painter(&image);
        TPainterCanvas canvas(painter, preview.Picture->Reference());
        preview.Picture->Play(canvas);
    }
    EXPECT_GT(CountColor(image, Black, QRect(798, 0, 5, 729)), 700) << "the outline down through x = 800";
}
