// The catalogue's order, the factor its pictures are drawn at, and a stop
// half-way through.
#include "report/Catalogue.h"
#include "platform/OutputFile.h"
#include "platform/TaskControl.h"

#include <QDir>
#include <QFile>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(Catalogue, FactorKeepsRealSizeEnlargesSmallSymbolsAndReducesLargeOnes)
{
    const struct {
        double Extent, MaxFactor, Factor;
    } cases[] = {
        {1000, 3, 1},  // readable and fits
        {400, 1, 1},  // exactly the readable minimum
        {100, 10, 4},  // 1 mm: four times
        {150, 10, 3},  // 1.5 mm: ceil(400 / 150)
        {100, 2.5, 2},  // enlarged only as far as the box allows
        {1, 1000, 50},  // at most fifty times
        {5000, 0.4, 1.0 / 3},  // too large: 1/k that fits
        {5000, 0.5, 0.5},     {0, 10, 1},  // no size: as it is
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(CatalogueFactor(c.Extent, c.MaxFactor), c.Factor) << c.Extent << " " << c.MaxFactor;
    EXPECT_EQ(CatalogueFactorText(4), "4:1");
    EXPECT_EQ(CatalogueFactorText(1), "1:1");
    EXPECT_EQ(CatalogueFactorText(1.0 / 3), "1:3");
}

TEST(Catalogue, OrderLeavesOutMarkedSymbolsAndSortsByNumberStably)
{
    TGisSymbols lib;
    for (int32_t number : {30, 10, 20, 10, 5})
        lib.Items.push_back(TGisSymbol{}), lib.Items.back().Number = number;
    EXPECT_EQ(CatalogueOrder(lib, {}, false), (std::vector<int32_t>{0, 1, 2, 3, 4}));
    EXPECT_EQ(CatalogueOrder(lib, {2, 9, -1}, false), (std::vector<int32_t>{0, 1, 3, 4}));
    EXPECT_EQ(CatalogueOrder(lib, {}, true), (std::vector<int32_t>{4, 1, 3, 2, 0}));
    EXPECT_EQ(CatalogueOrder(lib, {4}, true), (std::vector<int32_t>{1, 3, 2, 0}));
}

// A small point sign is drawn enlarged, centred in its box.
TEST(Catalogue, PictureOfASmallPointSignIsEnlargedInTheMiddle)
{
    TGisSymbols lib;
    lib.Items.resize(2);
    TGisSymbol& s = lib.Items[1];
    s.Kind = 1;
    s.Length = s.Height = 100;
    s.Strokes.push_back(MakeStroke(skRectangle, {{-50, -50}, {50, 50}}));
    s.StrokeCount = 1;
    double factor = 0;
    const TMetafile picture = CataloguePicture(lib, 1, 8000, 3000, &factor);
    // 1 mm with its margin: four times, about the box's centre (4000, -1500).
    EXPECT_EQ(factor, 4);
    EXPECT_EQ(picture.WidthHmm(), 8000);
    const QString trace = picture.TraceLines().join('\n');
    EXPECT_TRUE(trace.contains("pts=3800,-1700;4200,-1700;4200,-1300;3800,-1300")) << trace.toStdString();
}

// Stopped after its first page, with the painter busy on the PDF: the
// earlier file stays byte for byte and no temporary is left beside it.
TEST(Catalogue, AStopHalfWayLeavesTheEarlierFileAsItWas)
{
    TGisSymbols lib;
    for (int i = 0; i < 40; ++i) {
        lib.Items.push_back(TGisSymbol{});
        TGisSymbol& s = lib.Items.back();
        s.Kind = 1;
        s.Length = s.Height = 200;
        s.Strokes.push_back(MakeStroke(skRectangle, {{-50, -50}, {50, 50}}));
        s.StrokeCount = 1;
    }
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("catalogue.pdf");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("the earlier catalogue");
    }

    TTaskControl control;
    const TTaskScope scope(control);
    TCatalogueOptions options;
    int pagesDone = 0;
    options.PageDone = [&](int done, int) {
        pagesDone = done;
        control.Cancel();
    };
    EXPECT_THROW(WriteOutput(path,
                             [&](QIODevice& file) {
                                 QPdfWriter pdf(&file);
                                 return PrintCatalogue(lib, {}, options, pdf) >= 0;
                             }),
                 TTaskCancelled);
    EXPECT_EQ(pagesDone, 1);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "the earlier catalogue");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"catalogue.pdf"});
}

}  // namespace
