// glbtool preview and the line and area modes of glbtool trace, run as the
// real program.
#include "tests/tools/GlbtoolRun.h"
#include "library/LibraryFile.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Builds small symbol libraries in a temporary folder, runs the glbtool program on them and judges
// it by exit code, printed text and the files it leaves. Strokes made here go into symbols,
// WriteLibrary saves those to disk, and a test passes the saved path to the program, so the
// library has to be written before a run. The preview tests look at the picture files, while the
// trace test compares drawing calls printed as text. Tests that need an outside reader skip
// themselves when it is not installed.
TGisStroke Stroke(uint8_t kind, std::vector<TPoint> points, int32_t penColor = 0, int32_t brushColor = 0xFFFFFF)
{
    TGisStroke s = MakeStroke(kind, std::move(points));
    s.PenWidth = 20;
    s.PenColor = penColor;
    s.BrushColor = brushColor;
    return s;
}

// Ten symbols: 0..7 hatch placeholders, 8 a red tick of 200 x 100, 9 with
// no length.
class PreviewCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TGisSymbols lib;
        lib.Items.resize(10);
        for (TGisSymbol& s : lib.Items) {
            s.Length = s.Height = 100;
            s.Strokes = {Stroke(skPolyline, {{-40, 0}, {40, 0}})};
        }
        // The polyline spans x from -100 to 100, exactly this Length, so a copy set along a line
        // begins at the symbol's left end. The trace test depends on that.
        lib.Items[8].Length = 200;
        lib.Items[8].Strokes = {Stroke(skPolyline, {{-100, -10}, {-100, 10}, {100, 10}}, 0x0000FF),
                                Stroke(skRectangle, {{-20, -20}, {20, 20}}, 0x0000FF, 0x0000FF)};
        // A zero length is what makes the line mode refuse symbol 9 in the refusals test.
        lib.Items[9].Length = 0;
        // The count is stored beside the vector, so it has to be set after the last change to
        // Strokes; the symbols hold one or two strokes by now.
        for (TGisSymbol& s : lib.Items)
            s.StrokeCount = int32_t(s.Strokes.size());
        lib.Count = 10;
        ASSERT_TRUE(WriteLibrary(Library.toStdString(), lib).Ok);
    }

    // Dir has to be declared before Library, because members are initialised in order of
    // declaration and Library's path is taken from Dir.
    QTemporaryDir Dir;
    QString Library = Dir.filePath("signs.glb");
};

}  // namespace

TEST_F(PreviewCommandTest, WritesEveryFormatAtTheDefaultSize)
{
    for (const char* mode : {"point", "line", "area1", "area2"}) {
        // No format option is passed, so the extension of the output name is the only thing that
        // tells the runs of one mode apart.
        for (const char* ext : {"png", "svg", "pdf", "wmf"}) {
            const QString out = Dir.filePath(QString("%1.%2").arg(mode, ext));
            const TRun r = Glbtool({"preview", Library, "--symbol", "8", "--mode", mode, "--out", out});
            EXPECT_EQ(r.Code, 0) << mode << ext << r.Err.toStdString();
            EXPECT_TRUE(r.Err.isEmpty()) << r.Err.toStdString();
            EXPECT_GT(QFile(out).size(), 100) << mode << ext;
        }
    }
    // This reads back the picture the loop left for mode line and extension png. No size was
    // passed, so 950 x 729 is the default.
    const QImage png(Dir.filePath("line.png"));
    EXPECT_EQ(png.size(), QSize(950, 729));
    // The first copy starts on the figure's first vertex, in the symbol's red.
    EXPECT_EQ(png.pixel(0, 0) & 0xFFFFFF, 0xFFFFFFu);
    // The search covers a window of 17 x 16 pixels instead of one exact pixel, so small shifts in
    // rasterising do not break the test. The symbol's 0x0000FF keeps red in the low byte, while
    // QImage gives red as 0xFF0000.
    bool red = false;
    for (int y = 100; y < 116 && !red; ++y)
        for (int x = 118; x < 135 && !red; ++x)
            red = (png.pixel(x, y) & 0xFFFFFF) == 0xFF0000;
    EXPECT_TRUE(red);
}

TEST_F(PreviewCommandTest, LineMetafileOpensInAnotherReader)
{
    const QString wmf2svg = QStandardPaths::findExecutable("wmf2svg");
    if (wmf2svg.isEmpty())
        GTEST_SKIP() << "wmf2svg is not installed";
    const QString out = Dir.filePath("line.wmf");
    ASSERT_EQ(Glbtool({"preview", Library, "--symbol", "8", "--mode", "line", "--out", out}).Code, 0);
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // toHex writes lower case digits, so the expected text has to be lower case too.
    EXPECT_EQ(f.read(4).toHex(), "d7cdc69a");
    const TRun svg = RunProgram(wmf2svg, {out});
    EXPECT_EQ(svg.Code, 0) << svg.Err.toStdString();
    EXPECT_TRUE(svg.Out.contains("<svg")) << svg.Out.left(200).toStdString();
}

TEST_F(PreviewCommandTest, RefusalsGoToStandardErrorAndWriteNothing)
{
    // The cases share one output name. That works only because no run may create it: a file left
    // by one case would also fail the ones after it.
    const QString out = Dir.filePath("x.png");
    struct Case {
        QStringList Args;
        const char* Message;
    } cases[] = {
        {{"--symbol", "9", "--mode", "line"}, "Не заданы размеры примитива !"},
        {{"--symbol", "10", "--mode", "line"}, "not in the library"},
        {{"--symbol", "8", "--mode", "curve"}, "unknown mode"},
        {{"--symbol", "8", "--mode", "point", "--scale", ","}, "preview:"},
        {{"--symbol", "8", "--mode", "point", "--size", "0x10"}, "--size"},
    };
    // The messages are partly Russian, so they are decoded from UTF-8 before the search. Symbol 10
    // is the first index past the ten symbols, and 0x10 shows that --size does not take
    // hexadecimal.
    for (const Case& c : cases) {
        const TRun r = Glbtool(QStringList{"preview", Library, "--out", out} + c.Args);
        EXPECT_NE(r.Code, 0) << c.Message;
        EXPECT_TRUE(r.Err.contains(QString::fromUtf8(c.Message))) << r.Err.toStdString();
        EXPECT_FALSE(QFile::exists(out)) << c.Message;
    }
}

TEST_F(PreviewCommandTest, TraceLineAndAreaModes)
{
    // The stroke's points (-100,-10), (-100,10), (100,10) come out with 100 added to x, which puts
    // the symbol's left end on the figure's first vertex. Only the start of the output is
    // compared, since more calls follow.
    TRun r = Glbtool(
        {"trace", Library, "--symbol", "8", "--mode", "line", "--points", "0,0;400,0", "--width", "0", "--draw-all"});
    ASSERT_EQ(r.Code, 0) << r.Err.toStdString();
    EXPECT_TRUE(r.Out.startsWith("polyline pen=0/0/solid/copy brush=solid/16777215 pts=0,-10;0,10;200,10\n"))
        << r.Out.toStdString();

    // Symbol 1 is one of the hatch places, so the line is traced as a plain polyline through the
    // given points and not as copies of the symbol. 0xFF0000 is printed in decimal as 16711680.
    // Comparing the whole output also proves that nothing else is drawn.
    r = Glbtool({"trace", Library, "--symbol", "1", "--mode", "line", "--points", "0,0;400,0", "--width", "5",
                 "--color", "0xFF0000"});
    EXPECT_EQ(r.Out, "polyline pen=16711680/5/solid/copy brush=solid/16777215 pts=0,0;400,0\n");

    // A hatch place fills the area with a brush style in the asked colour, under a clear pen, and
    // the points pass through unchanged.
    r = Glbtool(
        {"trace", Library, "--symbol", "3", "--mode", "area1", "--points", "0,0;100,0;100,-100", "--color", "255"});
    EXPECT_EQ(r.Out, "polygon pen=0/1/clear/copy brush=fdiagonal/255 pts=0,0;100,0;100,-100\n");

    // Symbol 8 is not a hatch place, so its own strokes show up in the trace. Only a lower bound
    // on the number of lines is checked, not their text.
    r = Glbtool({"trace", Library, "--symbol", "8", "--mode", "area1", "--points", "0,0;1000,0;1000,-1000;0,-1000",
                 "--mask-size", "1000,1000", "--outline"});
    ASSERT_EQ(r.Code, 0) << r.Err.toStdString();
    EXPECT_GT(r.Out.count('\n'), 10);

    // The 90 degree turn maps (x, y) to (-y, x): (1000,0) becomes (0,1000) and (1000,-1000)
    // becomes (1000,1000), while the origin stays.
    r = Glbtool(
        {"trace", Library, "--symbol", "8", "--mode", "area2", "--points", "0,0;1000,0;1000,-1000", "--angle", "90"});
    EXPECT_EQ(r.Out, "polygon pen=0/1/clear/mask brush=pattern/16777215 pts=0,0;0,1000;1000,1000\n");

    // The line mode has to refuse --frame by name and not ignore it.
    r = Glbtool({"trace", Library, "--symbol", "8", "--mode", "line", "--points", "0,0;400,0", "--frame", "12"});
    EXPECT_NE(r.Code, 0);
    EXPECT_TRUE(r.Err.contains("--frame"));
}

namespace {

// ImageMagick reads WMF through libwmf and refuses a box (ellipse, rectangle)
// whose corners are not in order; every picture we write must open there
// and in wmf2svg, exported symbols and the four previews alike.
TEST_F(PreviewCommandTest, EveryMetafileOpensInImageMagickAndWmf2svg)
{
    const QString convert = QStandardPaths::findExecutable("convert-im6.q16");
    const QString wmf2svg = QStandardPaths::findExecutable("wmf2svg");
    if (convert.isEmpty() || wmf2svg.isEmpty())
        GTEST_SKIP() << "convert-im6.q16 (libmagickcore-6.q16-6-extra) or wmf2svg is not installed";

    // Ovals and rectangles given corner first in every order, filled and not.
    TGisSymbols lib;
    // Symbol 0 is given no strokes, so the export also has to write a readable metafile for an
    // empty picture.
    lib.Items.resize(3);
    for (TGisSymbol& s : lib.Items)
        s.Length = s.Height = 400;
    // The corners run from low to high, from high to low, and with only x or only y reversed, so a
    // writer that copies them unsorted is caught.
    lib.Items[1].Strokes = {Stroke(skOval, {{-150, -100}, {150, 100}}, 0xFF0000, 0x00FF00),
                            Stroke(skOval, {{150, 100}, {-150, -100}}, 0x0000FF),
                            Stroke(skOval, {{-150, 100}, {150, -100}}, 0x00FF00, 0xFF00FF),
                            Stroke(skRectangle, {{120, -180}, {-120, 180}}, 0x0000FF, 0x00FFFF),
                            Stroke(skRectangle, {{-60, 60}, {60, -60}}, 0)};
    // This stroke becomes an outline only; the other strokes keep the brush that MakeStroke gave
    // them.
    lib.Items[1].Strokes[1].BrushStyle = 1;  // clear
    lib.Items[2].Strokes = {Stroke(skOval, {{100, 0}, {-100, 50}}, 0)};
    for (TGisSymbol& s : lib.Items)
        s.StrokeCount = int32_t(s.Strokes.size());
    lib.Count = 3;
    const QString library = Dir.filePath("boxes.glb");
    ASSERT_TRUE(WriteLibrary(library.toStdString(), lib).Ok);

    QStringList pictures;
    const QString exported = Dir.filePath("exported");
    const TRun e = Glbtool({"export", library, "--all", "--format", "wmf", "--out", exported});
    ASSERT_EQ(e.Code, 0) << e.Err.toStdString();
    for (const QString& name : QDir(exported).entryList({"*.wmf"}))
        pictures << QDir(exported).filePath(name);
    // One picture for each of the three symbols; with the four previews below, seven files go to
    // the readers.
    EXPECT_EQ(pictures.size(), 3);
    for (const char* mode : {"point", "line", "area1", "area2"}) {
        const QString out = Dir.filePath(QString("preview-%1.wmf").arg(mode));
        const TRun r = Glbtool({"preview", library, "--symbol", "1", "--mode", mode, "--out", out});
        ASSERT_EQ(r.Code, 0) << mode << r.Err.toStdString();
        pictures << out;
    }
    for (const QString& wmf : pictures) {
        SCOPED_TRACE(wmf.toStdString());
        // The suffix is added to the full name, as in preview-line.wmf.png, so the results do not
        // overwrite one another.
        const QString png = wmf + ".png";
        const TRun im = RunProgram(convert, {wmf, png});
        EXPECT_EQ(im.Code, 0) << im.Err.toStdString();
        // The converter can complain and still exit with 0, so its standard error has to be empty
        // as well.
        EXPECT_TRUE(im.Err.isEmpty()) << im.Err.toStdString();
        // QImage is null when the file is missing or cannot be decoded, so this proves that a real
        // picture came out.
        EXPECT_FALSE(QImage(png).isNull());
        const TRun svg = RunProgram(wmf2svg, {wmf});
        EXPECT_EQ(svg.Code, 0) << svg.Err.toStdString();
        EXPECT_TRUE(svg.Out.contains("<svg"));
    }
}

}  // namespace
