// Recording: what a TMetafile keeps of each primitive, as its trace lines
// show, and playing it back.
#include "render/metafile/Metafile.h"
#include "render/canvas/PainterCanvas.h"
#include "platform/TaskControl.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace {

// Each trace line shows a primitive with the pen and brush in force at its call, so a setter must
// show in the lines after it and leave the earlier ones alone.
TEST(MetafileRecording, TraceLinesOfEveryPrimitive)
{
    TMetafile picture(1000, 1000);
    {
        TMetafileCanvas c(picture);
        c.Polyline({{1, 2}, {3, 4}});
        c.SetMapMode(TMapMode::HiMetric);
        c.SetPen({0x0000FF, 20, TPenStyle::Solid, TPenMode::Xor});
        // Code 1 stands for a solid brush, as the first polygon's line shows.
        c.SetBrushStyle(BrushStyleFromCode(1));
        c.SetBrushColor(0x00FF00);
        c.Polygon({{0, 0}, {100, 0}, {100, -100}});
        c.SetBrushStyle(TBrushStyle::FDiagonal);
        c.SetPenMode(TPenMode::Mask);
        c.SetPenStyle(TPenStyle::Clear);
        c.Ellipse(10, -10, 200, -300);
        // Clearing the brush also turns its colour white: the ellipse before it still shows 65280,
        // the rectangle after it 16777215, and the later pattern brush keeps that white.
        c.SetBrushStyle(TBrushStyle::Clear);
        c.Rectangle(-5, 5, 50, -50);
        c.SetPixel(7, -8, 255);
        c.TextOut(300, -200, QStringLiteral("a \"b\" \\"));
        // The pixels are left unset because the trace line gives only the size, 3x2.
        QImage image(3, 2, QImage::Format_RGB32);
        c.DrawImage(TRect{0, 0, 30, -20}, image);
        QImage tile(8, 8, QImage::Format_RGB32);
        tile.fill(Qt::white);
        c.SetBrushPattern(tile);
        c.Polygon({{0, 0}, {1, 1}, {2, 0}});
    }
    const QStringList expected{
        "polyline pen=0/1/solid/copy brush=solid/16777215 pts=1,2;3,4",
        "polygon pen=255/20/solid/xor brush=solid/65280 pts=0,0;100,0;100,-100",
        "ellipse pen=255/20/clear/mask brush=fdiagonal/65280 box=10,-10,200,-300",
        "rectangle pen=255/20/clear/mask brush=clear/16777215 box=-5,5,50,-50",
        "pixel pen=255/20/clear/mask brush=clear/16777215 at=7,-8 color=255",
        "text pen=255/20/clear/mask brush=clear/16777215 at=300,-200 text=\"a \\\"b\\\" \\\\\"",
        "image pen=255/20/clear/mask brush=clear/16777215 box=0,0,30,-20 size=3x2",
        "polygon pen=255/20/clear/mask brush=pattern/16777215 pts=0,0;1,1;2,0",
    };
    EXPECT_EQ(picture.TraceLines().join('\n').toStdString(), expected.join('\n').toStdString());
    // Eight drawing calls make eight records; the setters between them add none.
    EXPECT_EQ(picture.RecordCount(), 8u);
}

// The copy must match coordinate for coordinate, so playback has to hand the points on as
// recorded, without working the metric mapping or the translation into them.
TEST(MetafileRecording, PlayingOntoAnotherRecordingCopiesEveryRecord)
{
    TMetafile picture(500, 500);
    {
        TMetafileCanvas c(picture);
        c.SetMapMode(TMapMode::HiMetric);
        c.SetGraphicsMode(TGraphicsMode::Advanced);
        c.SetWorldTransform(QTransform::fromTranslate(10, 20));
        c.SetPolyFillMode(TFillMode::Winding);
        c.SetBrushStyle(TBrushStyle::Cross);
        c.Polygon({{0, 0}, {10, 0}, {10, -10}});
        c.SetFontSize(200);
        c.TextOut(1, 2, QStringLiteral("x"));
    }
    TMetafile copy(500, 500);
    {
        TMetafileCanvas c(copy);
        c.SetPenColor(0x123456);  // the target's own state is set back afterwards
        picture.Play(c);
        EXPECT_EQ(c.Pen().Color, 0x123456);
        // The picture was recorded in HiMetric, so Text here shows that Play put the mapping back
        // as well as the pen.
        EXPECT_EQ(c.MapMode(), TMapMode::Text);
    }
    EXPECT_EQ(copy.TraceLines().join('\n').toStdString(), picture.TraceLines().join('\n').toStdString());
}

// Play appends to the same list it reads. It has to stop after the records present at the start,
// or it would chase its own output without end.
TEST(MetafileRecording, PlayingIntoItselfDoublesThePicture)
{
    TMetafile picture(100, 100);
    TMetafileCanvas c(picture);
    for (int i = 0; i < 50; ++i) {
        // A new pen colour in each round makes a copy with the wrong state or order show up in the
        // comparison.
        c.SetPenColor(i);
        c.Polygon({{i, 0}, {i + 1, 1}, {i, 2}});
        c.TextOut(i, i, QString::number(i));
    }
    picture.Play(c);
    const QStringList lines = picture.TraceLines();
    // 50 rounds of two primitives give 100 records, and playing them adds 100 more.
    ASSERT_EQ(lines.size(), 200);
    EXPECT_EQ(lines.mid(0, 100), lines.mid(100));
}

// A print plays a picture of millions of records: asked to, Play tells the
// thread's task how far it got, and by default it stays silent.
TEST(MetafileRecording, PlayingTellsItsProgressWhenAsked)
{
    TMetafile picture(100, 100);
    {
        TMetafileCanvas c(picture);
        for (int i = 0; i < 200000; ++i)
            c.Polyline({{i % 100, 0}, {i % 100, 5}});
    }
    for (const bool asked : {false, true}) {
        TTaskControl control;
        // Play is not handed the control. The scope makes it the current task, so it has to be in
        // place before Play runs.
        const TTaskScope scope(control);
        QImage image(100, 100, QImage::Format_RGB32);
        QPainter painter(&image);
        TPainterCanvas canvas(painter);
        picture.Play(canvas, asked);
        EXPECT_EQ(control.TotalSteps(), asked ? 200000 : 0);
        // 200000 records hold three full steps, 3 * 65536 = 196608; the last 3392 bring no further
        // report, so the done count ends below the total.
        EXPECT_EQ(control.DoneSteps(), asked ? 196608 : 0) << "the last report, at a multiple of 65 536";
    }
}

TEST(MetafileRecording, CopiesAreIndependent)
{
    TMetafile a(100, 100);
    TMetafile b = a;
    {
        TMetafileCanvas c(b);
        c.Polyline({{0, 0}, {1, 1}});
    }
    // The copy was taken while both were empty, so a record showing up here would mean shared
    // storage.
    EXPECT_EQ(a.RecordCount(), 0u);
    EXPECT_EQ(b.RecordCount(), 1u);
    TMetafile moved = std::move(b);
    EXPECT_EQ(moved.RecordCount(), 1u);
}

// Primitives recorded in pixels keep their place on the page when the
// picture is played on a device of another resolution.
TEST(MetafileRecording, PixelRecordsScaleToTheTargetResolution)
{
    TMetafile picture(2540, 2540);  // 1 inch, recorded at 96 DPI
    {
        TMetafileCanvas c(picture);
        c.SetPenStyle(TPenStyle::Clear);
        c.SetBrushColor(0x000000);
        // At 96 DPI pixels 48 to 96 run from half an inch to one inch, which is 96 to 192 on the
        // target.
        c.Rectangle(48, 48, 96, 96);  // the lower right quarter
    }
    QImage image(192, 192, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        TDeviceResolution dpi192;
        dpi192.PixelsPerHmmX = dpi192.PixelsPerHmmY = 192 / 2540.0;
        dpi192.FontDpi = 192;
        TPainterCanvas canvas(painter, dpi192);
        picture.Play(canvas);
    }
    EXPECT_EQ(image.pixel(100, 100), 0xFF000000u);
    EXPECT_EQ(image.pixel(190, 190), 0xFF000000u);
    // Without scaling the square would cover 48 to 96 and this pixel would be black.
    EXPECT_EQ(image.pixel(90, 90), 0xFFFFFFFFu);
}

}  // namespace
