// The view's drawing of the snapping grid and of the vertex marks,
// recorded, and the transform dialog driven by keys.
#include "tests/editor/RecordingCanvas.h"
#include "editor/editing/SnapView.h"
#include "editor/TransformDialog.h"

#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using TKind = TRecordedPrimitive::TKind;

TEST(SnapView, GridDotsStandOnTheNodesTheZoomCanShow)
{
    // A 5000 x 3000 picture, origin at (2000, -1000).
    TViewMapping m = MakeViewMapping(5000, 3000);
    // The origin is moved off the picture's centre, so the dots must be laid out from it and not
    // from a corner. At a spacing of 1000 they stand at X 0 to 4000 and Y -3000 to -1000.
    m.ViewOriginX = 2000;
    m.ViewOriginY = -1000;
    TRecordingCanvas off;
    // A default TSnapGrid is disabled, so nothing may be drawn.
    DrawSnapGrid(off, m, TSnapGrid{});
    EXPECT_TRUE(off.Drawn.empty());

    struct TCase {
        TSnapGrid Grid;
        int32_t Scale;
        // Drawing units times the scale: 0.1 mm is 10 units, thinned to a dot every 20, and at
        // scale 10 that makes 200.
        int64_t Spacing;  // view units between dots
    } cases[] = {{{true, 1.0}, 10, 1000}, {{true, 0.1}, 10, 200}, {{true, 2.0}, 1, 200}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Spacing);
        m.ViewScale = c.Scale;
        TRecordingCanvas canvas;
        DrawSnapGrid(canvas, m, c.Grid);
        ASSERT_FALSE(canvas.Drawn.empty());
        // Both sides are whole multiples of every spacing tried, so the count holds wherever the
        // origin falls: 5 x 3 dots at 1000, 25 x 15 at 200.
        const int64_t columns = 5000 / c.Spacing, rows = 3000 / c.Spacing;
        EXPECT_EQ(int64_t(canvas.Drawn.size()), columns * rows);
        for (const TRecordedPrimitive& p : canvas.Drawn) {
            EXPECT_EQ(p.Kind, TKind::Pixel);
            EXPECT_EQ(p.PixelColor, clSnapDot);
            // Dots left of the origin give a negative difference, but a multiple still leaves
            // remainder 0.
            EXPECT_EQ((p.Points[0].X - 2000) % c.Spacing, 0);
            EXPECT_EQ((p.Points[0].Y + 1000) % c.Spacing, 0);
            EXPECT_GE(p.Points[0].X, 0);
            EXPECT_LT(p.Points[0].X, 5000);
            // View Y runs from -3000 at one edge up to 0, and as with X the upper bound is
            // excluded; a dot on both edges would break the count.
            EXPECT_GE(p.Points[0].Y, -3000);
            EXPECT_LT(p.Points[0].Y, 0);
        }
    }
}

TEST(SnapView, VertexMarksAreSmallSquaresAndTheHoveredOneIsFilled)
{
    const TViewMapping m = MakeViewMapping(20000, 20000);  // origin (10000, -10000)
    TRecordingCanvas canvas;
    // An arbitrary colour, set beforehand so that the last check can tell whether the pen was put
    // back.
    canvas.SetPenColor(0x123456);
    DrawVertexMarks(canvas, m, TVertexMarks{{{0, 0}, {100, 50}, {-20, 30}}, 1});
    ASSERT_EQ(canvas.Drawn.size(), 3u);
    // At scale 10 a vertex maps to the origin plus ten times its coordinates, and a plain mark
    // reaches 40 view units each way.
    EXPECT_EQ(canvas.Drawn[0].Points, (std::vector<TPoint>{{9960, -10040}, {10040, -9960}}));
    EXPECT_EQ(canvas.Drawn[0].Brush.Color, clWhite);
    EXPECT_EQ(canvas.Drawn[1].Points, (std::vector<TPoint>{{9760, -9740}, {9840, -9660}}));
    // The hovered one comes last, on top, larger and filled.
    EXPECT_EQ(canvas.Drawn[2].Points, (std::vector<TPoint>{{10940, -9560}, {11060, -9440}}));
    EXPECT_EQ(canvas.Drawn[2].Brush.Color, clVertexMark);
    EXPECT_EQ(canvas.Drawn[2].Pen.Color, clVertexMark);
    EXPECT_EQ(canvas.Pen().Color, 0x123456);  // restored
}

TEST(TransformDialog, CollectsTheTypedTextsAndStartsFromTheDefaultsEachTime)
{
    TTransformDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("Преобразование"));
    const auto typeAndPress = [&](Qt::Key key) {
        // Ask() returns only once the dialog closes, so the keys are queued first and delivered by
        // the event loop it runs.
        QTimer::singleShot(0, &dialog, [&dialog, key] {
            QTest::keyClicks(dialog.edDx, "1,5");
            dialog.edAngle->setText("30");
            QTest::keyClick(dialog.edAngle, key);
        });
        return dialog.Ask();
    };
    const std::optional<TTransformFieldTexts> typed = typeAndPress(Qt::Key_Return);
    ASSERT_TRUE(typed.has_value());
    EXPECT_EQ(typed->DxMm, "1,5");  // typed over the selected default
    EXPECT_EQ(typed->ScaleXPercent, "100");
    EXPECT_EQ(typed->AngleDeg, "30");
    const TTypedTransform read = ReadTransformFields(*typed);
    // The decimal comma is read as a point.
    EXPECT_EQ(read.DxMm, 1.5);
    EXPECT_EQ(read.AngleDeg, 30);
    // Escape yields no texts, though the fields were filled in; those leftovers are what the next
    // opening must discard.
    EXPECT_FALSE(typeAndPress(Qt::Key_Escape).has_value());
    // Opened again, the fields are back at their defaults.
    QTimer::singleShot(0, &dialog, [&dialog] { dialog.accept(); });
    const std::optional<TTransformFieldTexts> again = dialog.Ask();
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->DxMm, "0");
    EXPECT_EQ(again->AngleDeg, "0");
}

}  // namespace
