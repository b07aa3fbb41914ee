// What the renderers draw must not change when they are made faster: the
// traces of every example symbol in every preview mode, and of small-tile
// area fills, are compared with digests recorded from the renderers as they
// were. A deliberate change to what a renderer draws re-records them:
//   GLYPHSMITH_WRITE_TRACE_DIGESTS=1 ./render_trace_digest_tests
// writes tests/render/trace_digests.txt in the source tree.
#include "library/LibraryFile.h"
#include "render/canvas/ScreenMetrics.h"
#include "render/symbols/Symbols.h"
#include "render/symbols/SymbolPreview.h"
#include "tests/render/line_test_fixtures.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTextStream>

#include <gtest/gtest.h>

#include <map>

using namespace fixtures;

namespace {

const QString DigestFile = QStringLiteral(GLYPHSMITH_SOURCE_DIR "/tests/render/trace_digests.txt");

using TDigests = std::map<QString, QString>;

QString Digest(const TMetafile& picture)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QString& line : picture.TraceLines()) {
        hash.addData(line.toUtf8());
        hash.addData("\n");
    }
    return QString::fromLatin1(hash.result().toHex()) + QString(" %1").arg(picture.RecordCount());
}

// The preview of each symbol in each mode at a few scales and angles; the
// small and odd values put copies on the outline's edge and turn it.
void PreviewDigests(const QString& name, const TGisSymbols& lib, int32_t end, TDigests& out)
{
    static const struct {
        TPreviewMode Mode;
        const char* Name;
    } modes[] = {{TPreviewMode::Point, "point"},
                 {TPreviewMode::Line, "line"},
                 {TPreviewMode::Area1, "area1"},
                 {TPreviewMode::Area2, "area2"}};
    static const char* const settings[][2] = {{"1", "0"}, {"2,5", "30"}, {"0,7", "-90"}, {"-1,5", "0"}};
    const TDeviceResolution screen = ResolutionForDpi(96, 96);
    for (int32_t i = 0; i < end; ++i)
        for (const auto& m : modes)
            for (const auto& s : settings) {
                const TPreviewResult r =
                    DrawSymbolPreview(lib, i, m.Mode, s[0], s[1], QSize(950, 729), 1280, 826, screen);
                const QString key = QString("%1 %2 %3 scale=%4 angle=%5").arg(name).arg(i).arg(m.Name, s[0], s[1]);
                out[key] = r.Picture ? Digest(*r.Picture) : QString("none");
            }
}

// Tiles of a few units: most grid places lie outside the outline or share
// a mask pixel with their neighbours. Strokes of every kind, one off the
// node, one wider than the tile.
TGisSymbols TinyTiles()
{
    const auto tile = [](int32_t size) {
        const int32_t h = size / 2;
        return Symbol(size, size,
                      {Stroke(skPolyline, {{-h, 0}, {h, 0}}), Stroke(skOval, {{-1, -1}, {1, 1}}, 4, 0x0000FF),
                       Stroke(skRectangle, {{0, 0}, {h, h}}, 10, 0x00FF00, 0, 0x00FFFF),
                       Stroke(skPolygon, {{-h, -h}, {0, -h}, {-h, 0}}, 12, 0xFF0000, 2, 0x808080),
                       Stroke(skPolyline, {{-3 * size, -size}, {2 * size, size}}, 10, 0x123456)});
    };
    TGisSymbols lib = Library(12, 8, tile(60));
    lib.Items[9] = tile(40);
    lib.Items[10] = tile(8);
    lib.Items[11] = tile(3);
    return lib;
}

// The first area form straight, with the options the preview leaves off,
// on outlines where every copy is near the mask's edge.
void AreaDigests(const TGisSymbols& lib, TDigests& out)
{
    const std::vector<std::vector<TPoint>> outlines = {
        {{0, 0}, {600, 0}, {300, -520}},
        {{-140, 180}, {420, 240}, {500, -340}, {180, -60}, {-160, -300}},
        {{0, 0}, {1, 0}, {1, 1}},
    };
    static const struct {
        int32_t MaskW, MaskH;
        double ScaleX, ScaleY, Angle;
        bool Outline, UseColor;
    } runs[] = {
        {1280, 826, 1, 1, 0, false, false}, {64, 48, 1, 1, 0, true, true},       {1280, 826, 1.5, 0.5, 45, false, true},
        {300, 900, -1, 2, 0, false, false}, {1280, 826, 1, -1, 0, false, false}, {1, 1, 1, 1, 0, false, false},
        {0, 0, 1, 1, 0, false, false},
    };
    for (int32_t i = 8; i < int32_t(lib.Items.size()); ++i)
        for (std::size_t o = 0; o < outlines.size(); ++o)
            for (std::size_t k = 0; k < std::size(runs); ++k) {
                const auto& run = runs[k];
                TMetafile picture;
                {
                    TMetafileCanvas canvas(picture);
                    canvas.SetMapMode(TMapMode::HiMetric);
                    std::vector<TPoint> pts = outlines[o];
                    DrawAreaSymbol(lib, canvas, pts, i, 0x00AA00, 0, 0, run.ScaleX, run.ScaleY, run.Angle, 1, 1,
                                   run.Outline, run.UseColor, run.MaskW, run.MaskH);
                }
                out[QString("area-direct %1 outline=%2 run=%3").arg(i).arg(o).arg(k)] = Digest(picture);
            }
}

TDigests Recorded()
{
    TDigests out;
    QFile file(DigestFile);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return out;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        const qsizetype tab = line.indexOf('\t');
        if (tab > 0)
            out[line.left(tab)] = line.mid(tab + 1);
    }
    return out;
}

void Write(const TDigests& digests)
{
    QFile file(DigestFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Text | QIODevice::Truncate));
    QTextStream outStream(&file);
    for (const auto& [key, digest] : digests)
        outStream << key << '\t' << digest << '\n';
}

void Compare(const TDigests& now)
{
    if (qEnvironmentVariableIsSet("GLYPHSMITH_WRITE_TRACE_DIGESTS")) {
        TDigests all = Recorded();
        for (const auto& [key, digest] : now)
            all[key] = digest;
        Write(all);
        GTEST_SKIP() << "digests written to " << DigestFile.toStdString();
    }
    const TDigests recorded = Recorded();
    int missing = 0;
    for (const auto& [key, digest] : now) {
        const auto it = recorded.find(key);
        if (it == recorded.end())
            ++missing;
        else
            EXPECT_EQ(digest.toStdString(), it->second.toStdString()) << key.toStdString();
    }
    EXPECT_EQ(missing, 0) << "cases without a recorded digest";
}

}  // namespace

TEST(TraceDigests, ExampleLibraryInEveryPreviewMode)
{
    TGisSymbols lib;
    ASSERT_TRUE(ReadLibrary(GLYPHSMITH_SOURCE_DIR "/resources/examples/Symbols.glb", lib, false).Ok);
    TDigests now;
    PreviewDigests("examples", lib, int32_t(lib.Items.size()), now);
    Compare(now);
}

TEST(TraceDigests, TinyTilesInEveryPreviewModeAndAreaOption)
{
    const TGisSymbols lib = TinyTiles();
    TDigests now;
    // The smallest tiles over the whole test figure would take seconds each.
    PreviewDigests("tiny", lib, 9, now);
    AreaDigests(lib, now);
    Compare(now);
}
