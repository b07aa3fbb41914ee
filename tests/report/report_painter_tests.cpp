// Laying out and drawing a sheet: variables in texts and sizes, pictures
// from memory or from WMF files, placed at WmfWidth x WmfHeight and played
// as vectors.
#include "render/metafile/Metafile.h"
#include "report/ReportDescription.h"
#include "report/ReportPainter.h"
#include "report/ReportVariables.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A picture of w x h (0.01 mm) covered by one black rectangle.
TMetafile BlackPicture(int32_t w, int32_t h)
{
    TMetafile picture(w, h);
    TMetafileCanvas canvas(picture);
    canvas.SetMapMode(TMapMode::HiMetric);
    canvas.SetBrushColor(clBlack);
    // In this mapping mode a unit is 0.01 mm and y grows upwards, so the lower edge is at -h. A
    // positive h would put the rectangle outside the picture.
    canvas.Rectangle(0, 0, w, -h);
    return picture;
}

TReportDescription PictureSheet()
{
    QString problem;
    const std::optional<TReportDescription> d = ParseReportDescription(R"({
      "glyphsmithReport": 1,
      "items": [
        {"type": "picture", "file": "line.wmf", "x": 10, "y": 5, "width": "[WmfWidth]", "height": "[WmfHeight]"},
        {"type": "text", "x": 0, "y": "[Below]", "text": "Папка [StartPath]"},
        {"type": "picture", "file": "missing.wmf", "x": 0, "y": 100, "width": 20, "height": 10},
        {"type": "rectangle", "x": 0, "y": 0, "width": "[Unknown]", "height": 3}
      ]})",
                                                                       &problem);
    EXPECT_TRUE(d) << problem.toStdString();
    // A failed EXPECT does not stop the function, so an empty sheet is returned instead of
    // dereferencing an empty optional.
    return d.value_or(TReportDescription{});
}

// Lengths here are hundredths of a millimetre: the picture becomes 40 x 30 mm and the text starts
// at 40 mm. "Unknown", which the sheet's rectangle asks for, must stay out of this map.
const TReportVariables Variables = {
    {"WmfWidth", "4000"}, {"WmfHeight", "3000"}, {"StartPath", "/srv/maps"}, {"Below", "4000"}};

TEST(ReportLayout, PlacesThePictureAtWmfWidthByWmfHeightAndReplacesVariables)
{
    const TReportDescription sheet = PictureSheet();
    QTemporaryDir dir;
    // The folder is empty, so line.wmf can come only from the Add below, and missing.wmf is found
    // nowhere.
    TReportPictures pictures(dir.path());
    pictures.Add("line.wmf", BlackPicture(2000, 1000));
    const std::vector<TPlacedItem> placed = LayoutReport(sheet, Variables, pictures);
    // The rectangle names an unknown variable and is left out.
    ASSERT_EQ(placed.size(), 3u);
    // The picture's own size is 20 x 10 mm, so a box of 40 x 30 proves that the variables decided
    // it.
    EXPECT_EQ(placed[0].Box, QRectF(10, 5, 40, 30));
    ASSERT_NE(placed[0].Picture, nullptr);
    EXPECT_EQ(placed[1].Text, "Папка /srv/maps");
    EXPECT_EQ(placed[1].Box.top(), 40);
    // A picture that cannot be loaded keeps its place in the list, with a null Picture and an
    // error naming the file. An item whose length cannot be resolved is dropped instead.
    EXPECT_EQ(placed[2].Picture, nullptr);
    EXPECT_TRUE(placed[2].PictureError.contains("missing.wmf")) << placed[2].PictureError.toStdString();
}

TEST(ReportLayout, APictureWithoutASizeHasItsOwnAndIsReadFromTheFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(BlackPicture(2500, 1200).SaveToWmf(dir.filePath("line.wmf")));
    QString problem;
    const std::optional<TReportDescription> sheet = ParseReportDescription(
        R"({"glyphsmithReport": 1, "items": [{"type": "picture", "file": "line.wmf", "x": 1, "y": 2}]})", &problem);
    ASSERT_TRUE(sheet);
    // Nothing is added in memory, so the file saved above has to be read. Its 2500 x 1200 units
    // give the 25 x 12 mm box.
    TReportPictures pictures(dir.path());
    const std::vector<TPlacedItem> placed = LayoutReport(*sheet, {}, pictures);
    ASSERT_EQ(placed.size(), 1u);
    ASSERT_NE(placed[0].Picture, nullptr);
    EXPECT_EQ(placed[0].Box, QRectF(1, 2, 25, 12));
}

// At 254 dpi one millimetre is ten pixels: the black picture must cover
// exactly the box 10..50 x 5..35 mm.
TEST(ReportPainting, ThePictureIsStretchedIntoItsBox)
{
    const TReportDescription sheet = PictureSheet();
    TReportPictures pictures(".");
    pictures.Add("line.wmf", BlackPicture(2000, 1000));
    QImage image(700, 500, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The inner scope ends the painter before the pixels are read.
        QPainter painter(&image);
        PaintReportPage(painter, 254, 254, sheet, Variables, pictures);
    }
    QRect black;
    // The text starts at 40 mm, which is row 400, so stopping at 380 keeps its dark pixels out of
    // the measured area.
    for (int y = 0; y < 380; ++y)  // above the text
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 64)
                black |= QRect(x, y, 1, 1);
    EXPECT_NEAR(black.left(), 100, 1);
    EXPECT_NEAR(black.top(), 50, 1);
    // QRect::right() is the last column inside the rectangle, so one is added to get the edge: (10
    // + 40) mm x 10 = 500.
    EXPECT_NEAR(black.right() + 1, 500, 1);
    EXPECT_NEAR(black.bottom() + 1, 350, 1);
}

TEST(ReportPainting, APdfSheetHasThePageOfTheDescriptionAndNoImages)
{
    QString problem;
    // A single number for "margins" applies to all four sides.
    std::optional<TReportDescription> sheet = ParseReportDescription(R"({
      "glyphsmithReport": 1, "page": {"size": "A5", "orientation": "landscape", "margins": 7},
      "items": [{"type": "picture", "file": "line.wmf", "x": 0, "y": 0}]})",
                                                                     &problem);
    ASSERT_TRUE(sheet);
    TReportPictures pictures(".");
    // Hatched and filled shapes: drawn as paths, never as a raster.
    TMetafile picture(3000, 2000);
    {
        TMetafileCanvas canvas(picture);
        canvas.SetMapMode(TMapMode::HiMetric);
        canvas.SetBrushStyle(TBrushStyle::DiagCross);
        canvas.SetBrushColor(clBlack);
        canvas.Ellipse(100, -100, 2900, -1900);
        canvas.SetBrushStyle(TBrushStyle::Solid);
        canvas.Rectangle(1000, -500, 2000, -1500);
    }
    pictures.Add("line.wmf", picture);
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    QPdfWriter writer(&pdf);
    ASSERT_TRUE(PrintReport(*sheet, {}, pictures, writer));
    // The writer was given no layout here, so what it reports now was set by PrintReport from the
    // description.
    EXPECT_EQ(writer.pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_EQ(writer.pageLayout().pageSize().id(), QPageSize::A5);
    EXPECT_EQ(writer.pageLayout().margins(QPageLayout::Millimeter), QMarginsF(7, 7, 7, 7));
    pdf.close();
    EXPECT_FALSE(pdf.data().contains("/Subtype /Image"));
    // An empty or barely started PDF would also contain no image, so the size check keeps the
    // check above from passing for nothing.
    EXPECT_GT(pdf.data().size(), 1000);
}

}  // namespace
