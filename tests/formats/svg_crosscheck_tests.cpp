// Inkscape's symbol sheets imported and drawn by our point renderer, set
// against the same symbols drawn by rsvg-convert at the same size: the ink
// of the two pictures (pixels away from white, after a 3x3 blur) must
// overlap. Skips when the sheets or rsvg-convert are not installed.
#include "formats/svg/SvgSymbols.h"
#include "formats/svg/SvgTree.h"

#include "render/canvas/PainterCanvas.h"
#include "library/SymbolLists.h"
#include "render/symbols/Symbols.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int Side = 200;  // pixels
constexpr double SideMm = 20;  // the symbol's larger side

// Darkness 0..255 of each pixel over white, blurred over 3x3, then halved.
std::vector<bool> InkMask(const QImage& picture)
{
    // Painting over opaque white turns transparent parts into paper; read directly, a transparent
    // black pixel would pass for ink. Drawing into the full rectangle also brings the picture to
    // Side x Side, so two masks can be compared index by index.
    QImage image(Side, Side, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The inner block ends the painter before the pixels are read.
        QPainter p(&image);
        p.drawImage(QRect(0, 0, Side, Side), picture);
    }
    std::vector<int> dark(Side * Side);
    for (int y = 0; y < Side; ++y)
        for (int x = 0; x < Side; ++x) {
            const QRgb c = image.pixel(x, y);
            // The weakest channel decides, so coloured ink counts as fully dark: pure red (255, 0,
            // 0) gives 255, a light grey of 200 gives 55 and white gives 0.
            dark[y * Side + x] = 255 - std::min({qRed(c), qGreen(c), qBlue(c)});
        }
    std::vector<bool> mask(Side * Side);
    for (int y = 0; y < Side; ++y)
        for (int x = 0; x < Side; ++x) {
            int sum = 0;
            int n = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int xx = x + dx, yy = y + dy;
                    if (xx < 0 || yy < 0 || xx >= Side || yy >= Side)
                        continue;
                    sum += dark[yy * Side + xx];
                    ++n;
                }
            // Dividing by n and not by 9 keeps edges and corners comparable, where 6 or 4 pixels
            // are summed. Away from the edges, five black pixels of nine give 1275 / 9 = 141 and
            // count as ink; four give 113 and do not. A black line one pixel wide gives 85 and
            // drops out of the mask.
            mask[y * Side + x] = sum / n >= 128;
        }
    return mask;
}

// Intersection over union of the two masks, which must have the same length. Two empty masks agree
// fully, which also avoids 0 / 0.
double Agreement(const std::vector<bool>& a, const std::vector<bool>& b)
{
    long both = 0, either = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        both += a[i] && b[i];
        either += a[i] || b[i];
    }
    return either == 0 ? 1.0 : double(both) / double(either);
}

QImage Ours(const TGisSymbol& symbol)
{
    TGisSymbols library;
    // Our symbol is the library's entry 1, the number passed to DrawPointSymbol below. Count is
    // set by hand to match Items.
    library.Items = {TGisSymbol{}, symbol};  // index 0 draws nothing
    library.Count = 2;
    QImage image(Side, Side, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    TDeviceResolution resolution;
    // 200 pixels over 20 mm make 0.1 pixel per hundredth of a millimetre.
    resolution.PixelsPerHmmX = resolution.PixelsPerHmmY = Side / (SideMm * 100);
    TPainterCanvas canvas(painter, resolution);
    // Half the side is 1000 hundredths of a millimetre, or 100 pixels. Our y grows upwards, so the
    // centre of the image is (1000, -1000).
    const int32_t half = int32_t(SideMm * 50);
    DrawPointSymbol(library, canvas, {{half, -half}}, 1, 0, 1, 1, 0);
    return image;
}

// The sheet inside <defs> of a drawing that shows one of its symbols, with
// the square around the symbol's frame as the view.
QByteArray OneSymbol(const QByteArray& sheet, const QString& rootStyle, const QString& id, const QRectF& frame)
{
    // The larger side gives a square view with the frame in its middle. It matches the import,
    // where SizeMm is also the larger side, so both pictures have one scale.
    const double side = std::max(frame.width(), frame.height());
    const QPointF c = frame.center();
    // An XML declaration or DOCTYPE before the root may not stand inside another element, so the
    // sheet is cut from its "<svg" on.
    const int at = sheet.indexOf("<svg");
    // A used element inherits from the place of its <use>, not from the sheet's root, so the
    // root's style is repeated on the outer drawing. Within <defs> the sheet itself draws nothing.
    return QString("<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' "
                   "width='%1' height='%1' viewBox='%2 %3 %4 %4' style='%5'><defs>")
               .arg(Side)
               .arg(c.x() - side / 2, 0, 'g', 12)
               .arg(c.y() - side / 2, 0, 'g', 12)
               .arg(side, 0, 'g', 12)
               .arg(rootStyle)
               .toUtf8() +
           sheet.mid(at) + QString("</defs><use xlink:href='#%1'/></svg>").arg(id).toUtf8();
}

QImage Rsvg(const QByteArray& svg)
{
    QProcess rsvg;
    rsvg.start("rsvg-convert", {"-w", QString::number(Side), "-h", QString::number(Side), "-f", "png"});
    rsvg.write(svg);
    // rsvg-convert reads its input to the end, so without closing the channel it would wait for
    // more until the timeout.
    rsvg.closeWriteChannel();
    rsvg.waitForFinished(30000);
    // If the program fails or gives no output, this is a null image, which the caller has to check
    // for.
    return QImage::fromData(rsvg.readAllStandardOutput(), "PNG");
}

struct TScore {
    QString Name;
    double Iou;
};

// The checks here are EXPECT_ and not ASSERT_, which gtest allows only in functions returning
// void. A failure is recorded and the function runs on.
std::vector<TScore> CrossCheck(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray sheet = file.readAll();
    TSvgTree tree;
    EXPECT_TRUE(ParseSvgTree(sheet, tree, nullptr));
    QStringList ids;
    // The ids are taken in document order, because ids, frames and imported symbols are matched by
    // index below.
    for (const TSvgNode& node : tree.Nodes)
        if (node.Name == "symbol")
            ids << node.Attributes.value("id");
    TImportOptions options;
    options.SizeMm = SideMm;
    std::vector<QRectF> frames;
    const TImportResult r = ReadSvgBytes(sheet, path, "sheet", options, &frames);
    EXPECT_TRUE(r.Ok);
    EXPECT_EQ(frames.size(), std::size_t(ids.size()));
    std::vector<TScore> scores;
    for (int i = 0; i < ids.size() && std::size_t(i) < r.Library.Items.size(); ++i) {
        const QImage theirs = Rsvg(OneSymbol(sheet, tree.Root().Attributes.value("style"), ids[i], frames[i]));
        EXPECT_FALSE(theirs.isNull()) << ids[i].toStdString();
        // The failure is already recorded; a symbol without a reference picture gets no score and
        // does not enter the mean.
        if (theirs.isNull())
            continue;
        const QImage ours = Ours(r.Library.Items[i]);
        // For a look at the pictures: SVG_CROSSCHECK_DUMP=folder.
        const QString dump = qEnvironmentVariable("SVG_CROSSCHECK_DUMP");
        if (!dump.isEmpty()) {
            ours.save(dump + "/" + ids[i] + "-ours.png");
            theirs.save(dump + "/" + ids[i] + "-rsvg.png");
        }
        scores.push_back({ids[i], Agreement(InkMask(ours), InkMask(theirs))});
    }
    return scores;
}

}  // namespace

TEST(SvgCrossCheck, InkscapeSheetsAgreeWithRsvg)
{
    if (QStandardPaths::findExecutable("rsvg-convert").isEmpty())
        GTEST_SKIP() << "rsvg-convert is not installed (Debian package librsvg2-bin)";
    for (const char* sheet : {"MapSymbolsNPS.svg", "AigaSymbols.svg"}) {
        const QString path = QString("/usr/share/inkscape/symbols/") + sheet;
        // The skip leaves the whole test, not just this turn of the loop.
        if (!QFileInfo::exists(path))
            GTEST_SKIP() << "inkscape's symbol sheets are not installed (Debian package inkscape)";
        std::vector<TScore> scores = CrossCheck(path);
        // The mean divides by the number of scores and the last check reads the first one, so an
        // empty list must stop here.
        ASSERT_FALSE(scores.empty());
        // Ascending order puts the worst symbols first, for the printed list and for the last
        // check.
        std::sort(scores.begin(), scores.end(), [](const TScore& a, const TScore& b) { return a.Iou < b.Iou; });
        double sum = 0;
        for (const TScore& s : scores)
            sum += s.Iou;
        const double mean = sum / double(scores.size());
        std::printf("%s: %zu symbols, mean IoU %.4f, worst:", sheet, scores.size(), mean);
        for (std::size_t i = 0; i < std::min<std::size_t>(8, scores.size()); ++i)
            std::printf(" %s %.3f;", scores[i].Name.toUtf8().constData(), scores[i].Iou);
        std::printf("\n");
        EXPECT_GE(mean, 0.95) << sheet;
        // The mean alone would hide one broken symbol: a single 0 among a hundred perfect scores
        // still gives 0.99. The worst score therefore has a lower limit of its own.
        EXPECT_GE(scores.front().Iou, 0.85) << sheet << " " << scores.front().Name.toStdString();
    }
}
