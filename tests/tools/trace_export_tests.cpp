// glbtool trace and export, run as the real program.
#include "tests/tools/GlbtoolRun.h"
#include "library/LibraryFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TGisStroke Stroke(uint8_t kind, std::vector<TPoint> points, int32_t penWidth, uint8_t brushStyle, int32_t brushColor)
{
    TGisStroke s = MakeStroke(kind, std::move(points));
    s.PenWidth = penWidth;
    s.BrushStyle = brushStyle;
    s.BrushColor = brushColor;
    return s;
}

// Writes a fresh two-symbol library for each test. The expected trace lines further down are
// worked out from the strokes of symbol 1, so changing one means changing those lines too.
class TraceExportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TGisSymbols lib;
        lib.Items.resize(2);
        lib.Items[0].Code = 7;
        lib.Items[0].Length = lib.Items[0].Height = 100;
        lib.Items[0].Strokes = {Stroke(skPolyline, {{-40, 0}, {40, 0}}, 10, 0, 0xFFFFFF)};
        TGisSymbol& s = lib.Items[1];
        s.Code = 345;
        s.Length = 100;
        s.Height = 60;
        s.Strokes = {
            Stroke(skPolyline, {{0, 0}, {10, 0}}, 3, 0, 0xFFFFFF),
            Stroke(skRectangle, {{0, 0}, {10, 20}}, 25, 1, 0xFFFFFF),
            Stroke(skOval, {{-10, -10}, {10, 10}}, 0, 0, 0x00FF00),
        };
        // StrokeCount and Count repeat the vector sizes and are set by hand, so they must follow
        // any change to the strokes or items: here 1 and 3 strokes in 2 items.
        for (TGisSymbol& item : lib.Items)
            item.StrokeCount = int32_t(item.Strokes.size());
        lib.Count = 2;
        // A fatal failure in SetUp keeps the test body from running, so no test meets a library
        // that was not written.
        ASSERT_TRUE(WriteLibrary(Library.toStdString(), lib).Ok);
    }

    QTemporaryDir Dir;
    // Built from Dir, so it must stay declared after it: members are initialised in declaration
    // order.
    QString Library = Dir.filePath("signs.glb");
};

TEST_F(TraceExportTest, TracePrintsEachPrimitiveOfThePointSign)
{
    // Scale 2 and angle 90 turn an offset (x, y) from the point into (2y, -2x). The line's end
    // (10, 0) becomes (0, -20), hence 100,180; the rectangle's corner (10, 20) becomes (40, -20),
    // hence 140,180. The oval's box from -10 to 10 reaches 20 to either side of the point.
    const TRun r = Glbtool({"trace", Library, "--symbol", "1", "--mode", "point", "--points", "100,200", "--scale", "2",
                            "--angle", "90", "--color", "255"});
    EXPECT_EQ(r.Code, 0) << r.Err.toStdString();
    // Pen width 25 doubles to 50, while 3 and 0 both come out as 20, as a width of 10 would. The
    // 255 from the command line replaces the oval's 0x00FF00, but the white brushes stay 16777215.
    EXPECT_EQ(r.Out.toStdString(),
              "polyline pen=255/20/solid/copy brush=solid/16777215 pts=100,200;100,180\n"
              "polygon pen=255/50/solid/copy brush=solid/16777215 pts=100,200;100,180;140,180;140,200;100,200\n"
              "ellipse pen=255/20/solid/copy brush=solid/255 box=80,180,120,220\n");
}

TEST_F(TraceExportTest, TraceOfAnIgnoredIndexPrintsNothing)
{
    // Index 2 is one past the end. Index 0 is a real symbol with a stroke, so its empty output
    // comes from the index and not from a lack of things to draw.
    for (const char* index : {"0", "-1", "2"}) {
        const TRun r = Glbtool({"trace", Library, "--symbol", index, "--points", "0,0"});
        EXPECT_EQ(r.Code, 0) << index;
        EXPECT_TRUE(r.Out.isEmpty()) << index << ": " << r.Out.toStdString();
    }
}

TEST_F(TraceExportTest, TraceRefusesBadInputOnOneLine)
{
    const QString missing = Dir.filePath("missing.glb");
    const QString notLibrary = Dir.filePath("text.glb");
    {
        // The inner block closes the file, which flushes it before the separate glbtool process
        // reads it.
        QFile f(notLibrary);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("just some text, not a library at all");
    }
    const struct {
        QStringList args;
        const char* mentions;
    } cases[] = {
        {{"trace", Library, "--symbol", "x", "--points", "0,0"}, "not a valid integer"},
        {{"trace", Library, "--points", "0,0"}, "--symbol"},
        {{"trace", Library, "--symbol", "1", "--points", "0;0"}, "--points"},
        {{"trace", Library, "--symbol", "1", "--points", "0,0", "--scale", "big"}, "--scale"},
        {{"trace", Library, "--symbol", "1", "--points", "0,0", "--frobnicate", "1"}, "--frobnicate"},
        {{"trace", Library, "--symbol", "1", "--points", "0,0", "--mode", "spiral"}, "spiral"},
        {{"trace", missing, "--symbol", "1", "--points", "0,0"}, "missing.glb"},
        {{"trace", notLibrary, "--symbol", "1", "--points", "0,0"}, "text.glb"},
    };
    for (const auto& c : cases) {
        const TRun r = Glbtool(c.args);
        const std::string what = c.args.join(' ').toStdString();
        ExpectRefusal(r, what, c.mentions);
        EXPECT_TRUE(r.Out.isEmpty()) << what;
    }
}

TEST_F(TraceExportTest, ExportWritesOneFilePerSymbolNamedByIndexAndCode)
{
    // Neither out nor out/svg exists yet, so the export has to create both levels.
    const QString out = Dir.filePath("out/svg");
    const TRun r = Glbtool({"export", Library, "--all", "--format", "svg", "--out", out});
    ASSERT_EQ(r.Code, 0) << r.Err.toStdString();
    // The index is padded to four digits, the code is not. Comparing the whole list, hidden files
    // included, also catches any leftover beside the two pictures.
    EXPECT_EQ(QDir(out).entryList(QDir::Files | QDir::Hidden), QStringList({"0000_code7.svg", "0001_code345.svg"}));
    QFile svg(QDir(out).filePath("0001_code345.svg"));
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    EXPECT_TRUE(svg.readAll().contains("<svg"));

    for (const char* format : {"png", "pdf", "wmf"}) {
        const TRun one =
            Glbtool({"export", Library, "--symbol", "1", "--format", format, "--size", "32", "--out", out});
        EXPECT_EQ(one.Code, 0) << format << ": " << one.Err.toStdString();
        EXPECT_TRUE(QFile::exists(QDir(out).filePath(QString("0001_code345.") + format))) << format;
    }
}

TEST_F(TraceExportTest, ExportRefusesBadInputAndWritesNothing)
{
    // The test does not create this folder, so finding it after a run means that glbtool made it
    // before refusing. Indexes 2 and -1, which trace ignores with status 0, are errors here.
    const QString out = Dir.filePath("refused");
    const struct {
        QStringList args;
        const char* mentions;
    } cases[] = {
        {{"export", Library, "--symbol", "2", "--format", "svg", "--out", out}, "symbol 2"},
        {{"export", Library, "--symbol", "-1", "--format", "svg", "--out", out}, "symbol -1"},
        {{"export", Library, "--format", "svg", "--out", out}, "--all"},
        {{"export", Library, "--all", "--symbol", "1", "--format", "svg", "--out", out}, "--all"},
        {{"export", Library, "--all", "--format", "gif", "--out", out}, "gif"},
        {{"export", Library, "--all", "--format", "png", "--size", "0", "--out", out}, "--size"},
        {{"export", Library, "--all", "--format", "png"}, "--out"},
    };
    for (const auto& c : cases) {
        const std::string what = c.args.join(' ').toStdString();
        ExpectRefusal(Glbtool(c.args), what, c.mentions);
        EXPECT_FALSE(QFile::exists(out)) << what;
    }
}

}  // namespace

namespace {

// Commands whose output is a list on stdout fail when it cannot be written
// (a full disk, here /dev/full), instead of losing it and saying success.
TEST_F(TraceExportTest, AnUnwritableStandardOutputIsAFailure)
{
    const QStringList commands[] = {
        {"trace", Library, "--symbol", "1", "--points", "0,0"},
        {"export", Library, "--all", "--format", "svg", "--out", Dir.filePath("svg")},
        {"export", Library, "--format", "qgis-style", "--out", Dir.filePath("style.xml")},
        {"catalogue", Library, "--out", Dir.filePath("catalogue.pdf")},
    };
    for (const QStringList& args : commands) {
        // QProcess is used directly because standard output has to go to /dev/full, which opens
        // normally but fails writes with ENOSPC.
        QProcess p;
        p.setStandardOutputFile("/dev/full");
        p.start(QStringLiteral(GLBTOOL_PATH), args);
        ASSERT_TRUE(p.waitForFinished(120000));
        const QString err = QString::fromUtf8(p.readAllStandardError());
        EXPECT_EQ(p.exitCode(), 1) << args.join(' ').toStdString() << ": " << err.toStdString();
        EXPECT_TRUE(err.contains("cannot write to standard output")) << err.toStdString();
    }
}

}  // namespace
