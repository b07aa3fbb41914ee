// The edit view: origin snapping, the conversions between pixels and symbol
// units, the frame and rulers, how strokes and selection handles are drawn,
// and ShowSymbol in the window.
#include "editor/editing/EditView.h"
#include "editor/ImageView.h"
#include "tests/editor/LibraryFixtures.h"
#include "editor/ObjectPropertiesPanel.h"
#include "tests/editor/RecordingCanvas.h"
#include "render/canvas/ScreenMetrics.h"
#include "tests/editor/ScriptedPrompts.h"
#include "editor/SymbolPanel.h"
#include "editor/TMain.h"
#include "editor/TopPanel.h"
#include "editor/editing/ViewMapping.h"
#include "tests/editor/WindowTest.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QToolButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstring>

namespace {

struct TOriginCase {
    int32_t ViewWidth, ViewHeight;
    int32_t OriginX, OriginY;
};

TEST(ViewMapping, OriginSnapsToTheCentimetreNearestTheCentre)
{
    const TOriginCase cases[] = {
        {25135, 19288, 13000, -10000},  // 950 x 729 pixels at 96 DPI
        {0, 0, 0, 0},
        {1000, 1000, 0, 0},  // centre 500: 0.5 cm rounds to even 0
        {3000, 3000, 2000, -2000},  // 1.5 cm rounds to 2
        {5000, 5000, 2000, -2000},  // 2.5 cm rounds to even 2
        {5001, 7001, 2000, -4000},  // centres 2500.5 -> 2500 and 3500.5 -> 3500, then to even
    };
    for (const TOriginCase& c : cases) {
        const TViewMapping m = MakeViewMapping(c.ViewWidth, c.ViewHeight);
        EXPECT_EQ(m.ViewScale, 10);
        EXPECT_EQ(m.ViewOriginX, c.OriginX) << c.ViewWidth;
        EXPECT_EQ(m.ViewOriginY, c.OriginY) << c.ViewHeight;
    }
}

TEST(ViewMapping, ImageOf950By729PixelsAt96Dpi)
{
    EXPECT_EQ(ScreenPixelsToHmmX(950), 25135);
    EXPECT_EQ(ScreenPixelsToHmmY(729), 19288);
    const TViewMapping m = MakeViewMapping(25135, 19288);
    // A symbol point (100, 0) lies one centimetre right of the origin.
    EXPECT_EQ(m.SymbolToViewX(100) - m.ViewOriginX, 1000);
    EXPECT_EQ(m.SymbolToViewY(-100), -11000);
}

struct TScreenCase {
    int32_t Px, Py;
    int32_t FrameW, FrameH;  // image is 100 x 100 pixels, origin pixel (10, 20)
    TPoint Expected;
};

TEST(ViewMapping, ScreenToSymbolRoundsHalfToEvenAndSurvivesEmptyFrames)
{
    TViewMapping m;
    m.OriginPixel = {10, 20};
    const TScreenCase cases[] = {
        {10, 20, 1000, 1000, {0, 0}}, {15, 11, 1000, 1000, {5, 9}},  // 10 view units per pixel; Y up
        {11, 21, 500, 500, {0, 0}},  // 0.5 and -0.5 round to 0
        {13, 17, 500, 500, {2, 2}},  // 1.5 rounds to 2
        {15, 15, 500, 500, {2, 2}},  // 2.5 rounds to 2
        {50, 50, 0, 1000, {0, -30}},  // no frame width: X is 0
        {50, 50, 1000, 0, {40, 0}},
    };
    for (const TScreenCase& c : cases) {
        const TPoint p = ScreenToSymbolPoint(m, c.Px, c.Py, 100, 100, c.FrameW, c.FrameH);
        EXPECT_EQ(p, c.Expected) << c.Px << "," << c.Py << " frame " << c.FrameW;
    }
    EXPECT_EQ(ScreenToSymbolPoint(m, 50, 50, 0, 0, 1000, 1000), (TPoint{0, 0}));
}

// The green frame drawn for a symbol of the given size.
std::vector<TPoint> FrameCorners(int32_t length, int32_t height)
{
    TRecordingCanvas canvas;
    canvas.SetMapMode(TMapMode::HiMetric);
    DrawViewGuides(canvas, MakeViewMapping(20000, 20000), length, height, 0xF0F0F0);
    for (const auto& p : canvas.OfKind(TRecordedPrimitive::Rectangle))
        if (p.Pen.Color == kViewFrameColor)
            return p.Points;
    return {};
}

TEST(EditView, FrameRoundsHalfSizesToEven)
{
    const TViewMapping m = MakeViewMapping(20000, 20000);
    struct TCase {
        int32_t Size;
        int32_t Low, High;  // in symbol units
    } cases[] = {{3, -2, 2}, {5, -2, 2}, {4, -2, 2}, {7, -4, 4}, {0, 0, 0}};
    for (const auto& c : cases) {
        const std::vector<TPoint> corners = FrameCorners(c.Size, c.Size);
        ASSERT_EQ(corners.size(), 2u);
        EXPECT_EQ(corners[0], (TPoint{m.SymbolToViewX(c.Low), m.SymbolToViewY(c.Low)})) << c.Size;
        EXPECT_EQ(corners[1], (TPoint{m.SymbolToViewX(c.High), m.SymbolToViewY(c.High)})) << c.Size;
    }
}

TEST(EditView, GuidesDrawAxesDotsAndLabelledRulers)
{
    TRecordingCanvas canvas;
    canvas.SetMapMode(TMapMode::HiMetric);
    const TViewMapping m = MakeViewMapping(25135, 19288);  // origin (13000, -10000)
    DrawViewGuides(canvas, m, 400, 200, 0xF0F0F0);

    // Axes in light blue through the origin, over the whole picture.
    const auto lines = canvas.OfKind(TRecordedPrimitive::Polyline);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0].Pen.Color, kViewAxisColor);
    EXPECT_EQ(lines[0].Points, (std::vector<TPoint>{{0, -10000}, {25135, -10000}}));
    EXPECT_EQ(lines[1].Points, (std::vector<TPoint>{{13000, 0}, {13000, -19288}}));

    // A red dot at every centimetre inside the picture: 25 x 19.
    const auto dots = canvas.OfKind(TRecordedPrimitive::Pixel);
    EXPECT_EQ(dots.size(), 25u * 19u);
    EXPECT_EQ(dots.front().PixelColor, kViewDotColor);
    EXPECT_EQ(dots.front().Points[0], (TPoint{1000, -1000}));

    // Top labels count millimetres of the symbol from the origin, centred on
    // their ticks; left labels count downwards.
    const auto texts = canvas.OfKind(TRecordedPrimitive::TextOut);
    auto find = [&](const QString& s, bool top) -> const TRecordedPrimitive* {
        for (const auto& t : texts)
            if (t.Text == s && (t.Points[0].Y == -200) == top)
                return &t;
        return nullptr;
    };
    const TRecordedPrimitive* one = find("1", true);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->Points[0].X, m.SymbolToViewX(100) - 50);  // "1" is 100 units wide here
    const TRecordedPrimitive* first = find("-12", true);  // the first tick, 1 cm from the left edge
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Points[0].X, 1000 - 150);
    const TRecordedPrimitive* up = find("-1", false);
    ASSERT_NE(up, nullptr);
    EXPECT_EQ(up->Points[0], (TPoint{300, 134 - 9000}));  // Round(267 / 2) = 134 (133.5 to even)
    ASSERT_NE(find("0", false), nullptr);
    ASSERT_NE(find("9", false), nullptr);  // 19 000 is the last tick below 19 288
    EXPECT_EQ(find("10", false), nullptr);
    for (const auto& t : texts)
        EXPECT_EQ(t.Brush.Style, TBrushStyle::Clear);  // no background behind the labels
}

TEST(EditView, StrokesTakeWidenedPensAndSelectedOnesAreBlue)
{
    TGisSymbol sym = MakeSymbol("s", 100, 100, 1,
                                {MakeStroke(skPolyline, {{0, 0}, {10, 10}}, 0x123456, 0),
                                 MakeStroke(skPolyline, {{0, 0}, {10, 10}}, 0x123456, 30),
                                 MakeStroke(skOval, {{0, 0}, {5, 5}, {9, 9}}),  // three points: nothing
                                 MakeStroke(skRectangle, {{-5, -5}, {5, 5}}, 0, 0, 6, 0x00FF00),
                                 MakeStroke(skPolygon, {{0, 0}, {10, 0}, {0, 10}}, 0, 0, 1, 0x0000FF),
                                 MakeStroke(7, {{0, 0}, {10, 0}})});  // unknown kind: nothing
    TGisSelectItem selected;
    selected.StrokeIndex = 1;
    TRecordingCanvas canvas;
    canvas.SetMapMode(TMapMode::HiMetric);
    const TViewMapping m = MakeViewMapping(20000, 20000);
    DrawViewStrokes(canvas, m, sym, {selected});

    ASSERT_EQ(canvas.Drawn.size(), 4u);
    EXPECT_EQ(canvas.Drawn[0].Pen.Width, 100);
    EXPECT_EQ(canvas.Drawn[0].Pen.Color, 0x123456);
    EXPECT_EQ(canvas.Drawn[1].Pen.Width, 400);
    EXPECT_EQ(canvas.Drawn[1].Pen.Color, kViewSelectedColor);
    EXPECT_EQ(canvas.Drawn[1].Points[1], (TPoint{m.SymbolToViewX(10), m.SymbolToViewY(10)}));
    EXPECT_EQ(canvas.Drawn[2].Kind, TRecordedPrimitive::Rectangle);
    EXPECT_EQ(canvas.Drawn[2].Brush.Style, TBrushStyle::Cross);
    EXPECT_EQ(canvas.Drawn[2].Brush.Color, 0x00FF00);
    // Style code 1 is the clear brush, which the colour then makes solid.
    EXPECT_EQ(canvas.Drawn[3].Kind, TRecordedPrimitive::Polygon);
    EXPECT_EQ(canvas.Drawn[3].Brush.Style, TBrushStyle::Solid);
}

TEST(EditView, SelectionCentreRoundsHalfTheSize)
{
    TGisSymbols lib = MakeLibrary(2);
    lib.Items[1].Strokes = {MakeStroke(skPolyline, {{1, 0}, {2, 0}}), MakeStroke(skPolyline, {{-7, 3}, {-6, 8}})};
    TGisSelectItem a{1, 0, -1, 0, 0, 0, 0};
    TGisSelectItem b{1, 1, -1, 0, 0, 0, 0};
    const TSelectionBox one = ViewSelectionBox(lib, {a}, {});
    EXPECT_EQ(one.CentreX, 1);  // 1 + Round(0.5)
    const TSelectionBox both = ViewSelectionBox(lib, {a, b}, {});
    EXPECT_EQ(both.MinX, -7);
    EXPECT_EQ(both.MaxX, 2);
    EXPECT_EQ(both.MinY, 0);
    EXPECT_EQ(both.MaxY, 8);
    EXPECT_EQ(both.CentreX, -7 + 4);  // Round(4.5) = 4
    // Entries that name no stroke are skipped; with none left the old box stays.
    const TSelectionBox old{1, 2, 3, 4, 5, 6};
    const TSelectionBox kept = ViewSelectionBox(lib, {TGisSelectItem{1, 9, -1, 0, 0, 0, 0}}, old);
    EXPECT_EQ(kept.CentreY, 6);
}

TEST(EditView, HandlesAreSquaresOrRotateMarks)
{
    const TViewMapping m = MakeViewMapping(20000, 20000);
    const TSelectionBox box{0, 0, 100, 100, 50, 50};
    TRecordingCanvas squares;
    squares.SetMapMode(TMapMode::HiMetric);
    DrawSelectionHandles(squares, m, box, false, {});
    EXPECT_EQ(squares.OfKind(TRecordedPrimitive::Rectangle).size(), 8u);
    EXPECT_EQ(squares.OfKind(TRecordedPrimitive::Polyline).size(), 2u);  // the centre cross

    std::vector<QImage> images(8, QImage(16, 16, QImage::Format_ARGB32));
    TRecordingCanvas marks;
    marks.SetMapMode(TMapMode::HiMetric);
    DrawSelectionHandles(marks, m, box, true, images);
    const auto pictures = marks.OfKind(TRecordedPrimitive::Image);
    ASSERT_EQ(pictures.size(), 4u);
    // Placed in pixels beside the lower-left corner.
    const TPoint corner = marks.LPtoDP(TPoint{m.SymbolToViewX(0), m.SymbolToViewY(0)});
    EXPECT_EQ(pictures[0].MapMode, TMapMode::Text);
    EXPECT_EQ(pictures[0].Points[0], (TPoint{corner.X - 5, corner.Y - 10}));
    const auto rings = marks.OfKind(TRecordedPrimitive::Ellipse);
    ASSERT_EQ(rings.size(), 2u);
    EXPECT_EQ(rings[0].Pen.Mode, TPenMode::Xor);
    EXPECT_EQ(marks.MapMode(), TMapMode::HiMetric);
}

// ShowSymbol in the window.
class ShowSymbolTest : public TWindowTest<> {
protected:
    void SetUp() override
    {
        TWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        Prompts.OpenAnswers.push_back(std::nullopt);  // the start-up load, cancelled
        ShowWindow(1000, 700);
        Main->Document.SymbolLibrary = MakeLibrary(4);
        Main->SetSymbolRowCount();
    }
};

TEST_F(ShowSymbolTest, DrawsTheSymbolAtTheOriginFillsThePanelAndWritesTmpWmf)
{
    Main->SwitchToSymbol(2);
    EXPECT_EQ(Main->Document.CurrentSymbol, 2);
    EXPECT_EQ(Main->Panel3->Edit1->text(), "103");
    EXPECT_EQ(Main->Panel3->Edit3->text(), "200");
    EXPECT_TRUE(QFile::exists(Dir.filePath("tmp.wmf")));

    // The symbol's square (colour 0x30) covers the origin pixel; the origin
    // pixel maps back to the symbol's origin.
    const TPoint o = Main->View.OriginPixel;
    EXPECT_EQ(Main->ScreenToSymbol(o.X, o.Y), (TPoint{0, 0}));
    const QImage& shown = Main->Image1->Rendered();
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown.pixelColor(o.X + 3, o.Y + 3), QColor(0x30, 0, 0));
    EXPECT_EQ(Main->View.ViewWidth, ScreenPixelsToHmmX(Main->Image1->width()));
    EXPECT_EQ(Main->View.ViewOriginX % 1000, 0);
}

// A resized or maximized window gets the view drawn again at the edit view's
// new size, with no blank strip where the old picture ended; the panel keeps
// what is typed into it, and the points map through the new picture.
TEST_F(ShowSymbolTest, AResizeDrawsTheViewAgainAtTheNewSizeAndKeepsThePanel)
{
    Main->SwitchToSymbol(2);
    Main->Panel3->Edit3->setText("777");  // typed, not applied
    for (const QSize size : {QSize(1250, 800), QSize(800, 560)}) {
        SCOPED_TRACE(size.width());
        const int before = Main->Image1->width();
        Main->resize(size);
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        ASSERT_NE(Main->Image1->width(), before);
        EXPECT_EQ(Main->Image1->Picture().WidthHmm(), ScreenPixelsToHmmX(Main->Image1->width()));
        EXPECT_EQ(Main->Image1->Picture().HeightHmm(), ScreenPixelsToHmmY(Main->Image1->height()));
        EXPECT_EQ(Main->View.ViewWidth, ScreenPixelsToHmmX(Main->Image1->width()));
        const TPoint o = Main->View.OriginPixel;
        EXPECT_EQ(Main->ScreenToSymbol(o.X, o.Y), (TPoint{0, 0}));
        EXPECT_NEAR(Main->ScreenToSymbol(o.X + ScreenHmmToPixelsX(5000), o.Y).X, 500, 1);
        // The grid's red dots reach the new right edge: nothing is blank there.
        const QImage& shown = Main->Image1->Rendered();
        ASSERT_EQ(shown.size(), Main->Image1->size());
        bool dotNearRightEdge = false;
        for (int x = shown.width() - ScreenHmmToPixelsX(1000) - 1; x < shown.width(); ++x)
            for (int y = 0; y < shown.height() && !dotNearRightEdge; ++y)
                dotNearRightEdge = shown.pixelColor(x, y) == QColor(255, 0, 0);
        EXPECT_TRUE(dotNearRightEdge);
        EXPECT_EQ(Main->Panel3->Edit3->text(), "777");
    }
}

TEST_F(ShowSymbolTest, IndexOutsideTheLibraryChangesNothing)
{
    Main->SwitchToSymbol(1);
    for (int32_t bad : {-1, 4, 1000}) {
        Main->SwitchToSymbol(bad);
        EXPECT_EQ(Main->Document.CurrentSymbol, 1);
        EXPECT_EQ(Main->Panel3->Edit1->text(), "102");
    }
}

TEST_F(ShowSymbolTest, RedrawKeepsTheSelectionAndSwitchingClearsIt)
{
    Main->SwitchToSymbol(1);
    Main->Document.Selection.Items = {TGisSelectItem{1, 0, -1, 0, 0, 0, 0}};
    Main->FitSelectionBox();
    // A press on the selection's centre leaves the pick tool pressed.
    const TPoint origin = Main->View.OriginPixel;
    Main->Image1MouseDown(Qt::LeftButton, {}, origin.X, origin.Y);
    ASSERT_TRUE(Main->Tools.Active().IsPressed());
    const TEditSelection before = Main->Document.Selection;
    Main->ShowSymbol();
    const std::size_t withHandles = Main->Image1->Picture().RecordCount();
    EXPECT_EQ(Main->Document.CurrentSymbol, 1);
    EXPECT_EQ(Main->Document.Selection.Items.size(), 1u);
    EXPECT_EQ(Main->Document.Selection.Box.MinX, -50);
    EXPECT_EQ(Main->Document.Selection.Box.MaxY, 50);
    EXPECT_EQ(Main->Document.Selection.PivotX, 0);
    EXPECT_EQ(Main->Document.Selection.RotateMode, before.RotateMode);
    EXPECT_EQ(std::memcmp(&Main->Document.Selection.Box, &before.Box, sizeof before.Box), 0);

    // Handles only while the pick tool is down.
    Main->Panel1->sbEdit->setChecked(true);
    Main->ShowSymbol();
    EXPECT_LT(Main->Image1->Picture().RecordCount(), withHandles);
    Main->Panel1->sbPick->setChecked(true);

    Main->SwitchToSymbol(3);
    Main->SwitchToSymbol(1);
    EXPECT_TRUE(Main->Document.Selection.Items.empty());
    EXPECT_FALSE(Main->Tools.Active().IsPressed());
}

TEST_F(ShowSymbolTest, ThePanelShowsTheSymbolsAttributes)
{
    TGisSymbol& sym = Main->Document.SymbolLibrary.Items[1];
    const std::string cyrillicLines = "\xCB\xE5\xF1\r\n\xE4\xE2\xE0";  // "Лес", CR LF, "два" in Windows-1251
    std::memset(sym.Name, 0, sizeof sym.Name);
    std::memcpy(sym.Name, cyrillicLines.data(), cyrillicLines.size());
    sym.Kind = 2;
    sym.Group = 15;
    sym.ScaleFrom = 500;
    sym.ScaleTo = -7;
    Main->SwitchToSymbol(1);
    EXPECT_EQ(Main->Panel3->Memo1->toPlainText(), QString::fromUtf8("Лес\nдва"));
    EXPECT_EQ(Main->Panel3->ComboBox1->currentIndex(), 2);
    EXPECT_EQ(Main->Panel3->cbGroup->currentText(), QString::fromUtf8("кордони та межі"));
    EXPECT_EQ(Main->Panel3->Edit5->text(), "500");
    EXPECT_EQ(Main->Panel3->Edit6->text(), "-7");

    // A name that fills all 100 bytes has no terminating zero; values
    // outside the lists choose no entry.
    std::memset(sym.Name, 'x', sizeof sym.Name);
    sym.Kind = 3;
    sym.Group = 16;
    Main->SwitchToSymbol(1);
    EXPECT_EQ(Main->Panel3->Memo1->toPlainText(), QString(100, 'x'));
    EXPECT_EQ(Main->Panel3->ComboBox1->currentIndex(), -1);
    EXPECT_EQ(Main->Panel3->cbGroup->currentIndex(), -1);
}

TEST_F(ShowSymbolTest, TypedPanelValuesAreOverwrittenByTheRedraw)
{
    Main->SwitchToSymbol(1);
    Main->Panel3->Edit4->setText("999");
    Main->SwitchToSymbol(1);
    EXPECT_EQ(Main->Panel3->Edit4->text(), "200");
}

}  // namespace
