// The preview's stand-ins of big pictures: made only from the record count
// on, of the box's size on paper, drawn as the vectors are drawn, bounded in
// memory, and stoppable; the preview shows them as an image, the print
// never does.
#include "render/metafile/Metafile.h"
#include "report/ReportDescription.h"
#include "report/ReportPainter.h"
#include "report/SheetStandIns.h"
#include "platform/TaskControl.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>

#include <gtest/gtest.h>

namespace {

// A picture of 40 x 30 mm with `records` short strokes in two colours over
// a hatched ellipse and a solid square: what an area pattern records, in
// small.
TMetafile PatternPicture(std::size_t records)
{
    TMetafile picture(4000, 3000);
    TMetafileCanvas canvas(picture);
    canvas.SetMapMode(TMapMode::HiMetric);
    canvas.SetBrushStyle(TBrushStyle::DiagCross);
    canvas.SetBrushColor(clBlack);
    canvas.Ellipse(200, -200, 3800, -2800);
    canvas.SetBrushStyle(TBrushStyle::Solid);
    canvas.SetBrushColor(TColor(0x0000FF));
    canvas.Rectangle(1500, -1000, 2500, -2000);
    canvas.SetPenWidth(20);
    for (std::size_t i = 2; i < records; ++i) {
        const int32_t x = int32_t(100 + (i * 37) % 3800), y = -int32_t(100 + (i * 53) % 2800);
        canvas.SetPenColor(i % 2 ? clBlack : TColor(0x00FF00));
        canvas.Polyline({{x, y}, {x + 60, y - 60}});
    }
    return picture;
}

TReportDescription TwoPictureSheet()
{
    QString problem;
    const std::optional<TReportDescription> d = ParseReportDescription(R"({
      "glyphsmithReport": 1,
      "items": [
        {"type": "text", "x": 0, "y": 0, "text": "words"},
        {"type": "picture", "file": "big.wmf", "x": 10, "y": 5, "width": 40, "height": 30},
        {"type": "picture", "file": "small.wmf", "x": 60, "y": 5, "width": 40, "height": 30},
        {"type": "picture", "file": "missing.wmf", "x": 0, "y": 40, "width": 20, "height": 10}
      ]})",
                                                                       &problem);
    EXPECT_TRUE(d) << problem.toStdString();
    return d.value_or(TReportDescription{});
}

TEST(SheetStandIns, OnlyPicturesFromTheRecordCountOnGetOneOfTheirBoxsSize)
{
    const TReportDescription sheet = TwoPictureSheet();
    TReportPictures pictures(".");
    pictures.Add("big.wmf", PatternPicture(kStandInMinRecords));
    pictures.Add("small.wmf", PatternPicture(kStandInMinRecords - 1));
    ASSERT_EQ(pictures.Find("big.wmf", nullptr)->RecordCount(), kStandInMinRecords);

    const TSheetStandIns standIns = MakeSheetStandIns(sheet, {}, pictures);
    ASSERT_EQ(standIns.Images.size(), 1u);
    ASSERT_EQ(standIns.Images.count(1), 1u);  // the item "big.wmf"
    const QImage& image = standIns.Images.at(1);
    // 40 x 30 mm at 300 dpi.
    EXPECT_EQ(image.size(), QSize(472, 354));
    EXPECT_EQ(image.format(), QImage::Format_ARGB32_Premultiplied);
    // Transparent where the picture draws nothing, so the sheet shows through.
    EXPECT_EQ(qAlpha(image.pixel(1, 1)), 0);
    EXPECT_EQ(qAlpha(image.pixel(236, 177)), 255);  // the solid square
}

TEST(SheetStandIns, AHugeBoxGetsACoarserImageOfTheSameShape)
{
    const TMetafile picture = PatternPicture(10);
    const QImage image = MakeStandIn(picture, QSizeF(2000, 1000), kStandInDpi, 2'000'000);
    ASSERT_FALSE(image.isNull());
    EXPECT_LE(int64_t(image.width()) * image.height(), 2'000'000);
    EXPECT_NEAR(double(image.width()) / image.height(), 2.0, 0.01);
    EXPECT_TRUE(MakeStandIn(picture, QSizeF(0, 10)).isNull());
}

// The same sheet at 254 dpi (ten pixels a millimetre, boxes on whole
// pixels), once as vectors and once from stand-ins of that resolution.
TEST(SheetStandIns, TheStandInLooksLikeTheVectorDrawing)
{
    const TReportDescription sheet = TwoPictureSheet();
    TReportPictures pictures(".");
    pictures.Add("big.wmf", PatternPicture(400));
    pictures.Add("small.wmf", PatternPicture(400));
    const TSheetStandIns standIns = MakeSheetStandIns(sheet, {}, pictures, 0, 254);
    ASSERT_EQ(standIns.Images.size(), 2u);

    const auto render = [&](const TSheetStandIns* with) {
        QImage image(1100, 400, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        PaintReportPage(painter, 254, 254, sheet, {}, pictures, with);
        return image;
    };
    const QImage vectors = render(nullptr);
    const QImage raster = render(&standIns);
    int inked = 0, differing = 0;
    for (int y = 0; y < vectors.height(); ++y)
        for (int x = 0; x < vectors.width(); ++x) {
            const QRgb a = vectors.pixel(x, y), b = raster.pixel(x, y);
            inked += qGray(a) < 200;
            const int d =
                std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
            differing += d > 48;
        }
    ASSERT_GT(inked, 20000);  // the pictures are there at all
    EXPECT_LT(differing, inked / 100) << differing << " of " << inked;
}

TEST(SheetStandIns, MakingThemStopsWhenTheUserStops)
{
    const TReportDescription sheet = TwoPictureSheet();
    TReportPictures pictures(".");
    pictures.Add("big.wmf", PatternPicture(kStandInMinRecords));
    TTaskControl control;
    control.Cancel();
    const TTaskScope scope(control);
    EXPECT_THROW(MakeSheetStandIns(sheet, {}, pictures), TTaskCancelled);
}

// The preview's pages hold the stand-in as an image; the print plays the
// same picture as paths.
TEST(SheetStandIns, ThePreviewShowsAnImageThePrintNone)
{
    const TReportDescription sheet = TwoPictureSheet();
    TReportPictures pictures(".");
    pictures.Add("big.wmf", PatternPicture(kStandInMinRecords));
    pictures.Add("small.wmf", PatternPicture(10));
    const TSheetStandIns standIns = MakeSheetStandIns(sheet, {}, pictures);
    const auto pdf = [&](const TSheetStandIns* with) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        TReportPrintOptions options;
        options.StandIns = with;
        EXPECT_TRUE(PrintReport(sheet, {}, pictures, writer, options));
        return buffer.data();
    };
    EXPECT_TRUE(pdf(&standIns).contains("/Subtype /Image"));
    const QByteArray print = pdf(nullptr);
    EXPECT_FALSE(print.contains("/Subtype /Image"));
    EXPECT_GT(print.size(), 100'000);  // twenty thousand strokes as paths
}

}  // namespace
