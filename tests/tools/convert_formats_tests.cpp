// glbtool convert between the registry's formats and glbtool export to a
// one-file format, run as the real program.
#include "tests/tools/GlbtoolRun.h"
#include "library/LibraryFile.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A file that can't be opened reads as empty bytes instead of failing. The comparisons below
// therefore come after a check that the command ended with code 0, so that a missing output is
// caught there.
QByteArray Read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// gtest builds a new fixture for every test, so each has its own folder, and names such as
// "back.glb" or "losses.json" can be used again without one test seeing another's files.
class ConvertFormats : public ::testing::Test {
protected:
    void SetUp() override
    {
        TGisSymbols lib;
        // The codes are out of order on purpose of the checks below: index 1 is 345 and index 2 is
        // 12, so a converter that sorted the symbols would show.
        for (const int32_t code : {7, 345, 12}) {
            TGisSymbol s;
            s.Code = code;
            s.Kind = 1;
            s.Length = s.Height = 100;
            // The code is also the y of the line's end, which makes the three drawings differ:
            // symbol 345 runs from (-40, 0) to (40, 345). Strokes swapped between symbols would
            // fail the comparison of points.
            s.Strokes = {MakeStroke(skPolyline, {{-40, 0}, {40, code}})};
            s.StrokeCount = 1;
            lib.Items.push_back(s);
        }
        lib.Count = 3;
        // A fatal failure in SetUp makes gtest skip the test's body, so no test runs on a library
        // that wasn't written.
        ASSERT_TRUE(WriteLibrary(Library.toStdString(), lib).Ok);
    }

    // Must stay above Library: members are initialised in the order of declaration, and Library's
    // initialiser calls Dir. The folder is deleted with the fixture.
    QTemporaryDir Dir;
    QString Library = Dir.filePath("signs.glb");
};

TEST_F(ConvertFormats, ALibraryToALibraryIsUnchangedAndItsReportIsAllExact)
{
    const QString out = Dir.filePath("copy.glb");
    const QString losses = Dir.filePath("losses.json");
    const TRun r = Glbtool({"convert", "--losses", losses, Library, out});
    ASSERT_EQ(r.Code, 0) << r.Err.toStdString();
    EXPECT_TRUE(r.Err.isEmpty()) << "no summary between two libraries: " << r.Err.toStdString();
    EXPECT_EQ(Read(out), Read(Library));
    // A missing or malformed report falls through this chain as an empty array, without a crash;
    // the size check that follows turns it into a failure before anything is indexed.
    const QJsonArray symbols = QJsonDocument::fromJson(Read(losses)).object()["symbols"].toArray();
    ASSERT_EQ(symbols.size(), 3);
    EXPECT_EQ(symbols[1].toObject()["code"].toString(), "345");
    EXPECT_TRUE(symbols[1].toObject()["losses"].toArray().isEmpty());
}

TEST_F(ConvertFormats, AStyleIsWrittenByItsExtensionAsExportWritesIt)
{
    const QString converted = Dir.filePath("converted.xml");
    const QString exported = Dir.filePath("exported.xml");
    // No format is named here, so the .xml extension alone has to select the style writer that the
    // export below asks for by name.
    ASSERT_EQ(Glbtool({"convert", Library, converted}).Code, 0);
    ASSERT_EQ(Glbtool({"export", Library, "--format", "qgis-style", "--out", exported}).Code, 0);
    EXPECT_EQ(Read(converted), Read(exported));

    // export takes any one-file format, the library itself among them.
    const QString two = Dir.filePath("two.glb");
    // The symbol number is a position counted from 0, not a code: 2 picks the third symbol, whose
    // code is 12.
    ASSERT_EQ(Glbtool({"export", Library, "--symbol", "2", "--format", "glb", "--out", two}).Code, 0);
    TGisSymbols back;
    ASSERT_TRUE(ReadLibrary(two.toStdString(), back, false).Ok);
    ASSERT_EQ(back.Items.size(), 1u);
    EXPECT_EQ(back.Items[0].Code, 12);
}

TEST_F(ConvertFormats, BadOptionsAreRefusedAndNothingIsWritten)
{
    const QString out = Dir.filePath("out.glb");
    // Each row pairs a command line with a text for ExpectRefusal to look for, so that a refusal
    // for some other reason doesn't pass.
    const struct {
        QStringList args;
        const char* mentions;
    } cases[] = {
        {{"convert", "--kind", "blob", Library, out}, "--kind"},
        {{"convert", "--size", "-3", Library, out}, "--size"},
        {{"convert", "--size", "wide", Library, out}, "--size"},
        {{"convert", Library, out, "--losses"}, "--losses"},
        {{"convert", "--losses", Dir.filePath("no/such/l.json"), Library, out}, "l.json"},
        {{"export", Library, "--format", "emf", "--all", "--out", Dir.filePath("d")}, "qgis-style"},
    };
    for (const auto& c : cases) {
        const std::string what = c.args.join(' ').toStdString();
        ExpectRefusal(Glbtool(c.args), what, c.mentions);
        // The output file is checked for the rows with a bad kind or size; the other rows are held
        // to the refusal alone.
        if (c.args.contains("--kind") || c.args.contains("--size"))
            EXPECT_FALSE(QFile::exists(out)) << what;
    }
}

// ASSERT_TRUE returns from the function it stands in, which is why this helper returns void.
void Write(const QString& path, const QByteArray& bytes)
{
    // The file is flushed and closed when this goes out of scope, so glbtool, a separate process,
    // finds all the bytes.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

TEST_F(ConvertFormats, ADrawingBecomesSymbolsWithItsReport)
{
    const QString sheet = Dir.filePath("sheet.svg");
    Write(sheet, "<svg xmlns='http://www.w3.org/2000/svg'><symbol id='well'><title>Well</title>"
                 "<circle r='5'/></symbol><symbol id='tower'><path d='M0 0 L10 0 Q5 5 0 0' stroke='red'/>"
                 "<text>T</text></symbol></svg>");
    const QString out = Dir.filePath("sheet.glb");
    const QString losses = Dir.filePath("sheet.json");
    const TRun r = Glbtool({"convert", "--size", "8", "--kind", "line", "--losses", losses, sheet, out});
    ASSERT_EQ(r.Code, 0) << r.Err.toStdString();
    // The circle alone converts exactly; the second symbol, with a quadratic curve and a text, is
    // the one with losses.
    EXPECT_TRUE(r.Err.contains("2 symbols: 1 exact, 1 with losses, 0 not imported")) << r.Err.toStdString();
    TGisSymbols back;
    ASSERT_TRUE(ReadLibrary(out.toStdString(), back, false).Ok);
    ASSERT_EQ(back.Items.size(), 2u);
    // The name comes from the title element, "Well", and not from the id, "well".
    EXPECT_STREQ(back.Items[0].Name, "Well");
    // A size of 8 on the command line is stored as 800, a hundred times as much.
    EXPECT_EQ(back.Items[0].Length, 800);
    EXPECT_EQ(back.Items[1].Kind, 2);
    const QJsonArray symbols = QJsonDocument::fromJson(Read(losses)).object()["symbols"].toArray();
    ASSERT_EQ(symbols.size(), 2);
    QStringList tags;
    for (const auto& l : symbols[1].toObject()["losses"].toArray())
        tags << l.toObject()["tag"].toString();
    // "text" answers to the text element and "curves" to the Q segment of the path. The order of
    // the losses is left open.
    EXPECT_TRUE(tags.contains("text") && tags.contains("curves")) << tags.join(',').toStdString();
}

TEST_F(ConvertFormats, ABadDrawingOrStyleIsRefusedAndNothingIsWritten)
{
    const QString selfUse = Dir.filePath("loop.svg");
    // The element points at its own id, the shortest possible cycle; following it blindly would
    // never end.
    Write(selfUse, "<svg xmlns='http://www.w3.org/2000/svg'><use id='u' href='#u'/></svg>");
    const QString notSvg = Dir.filePath("page.svg");
    Write(notSvg, "<html><body/></html>");
    const QString notStyle = Dir.filePath("other.xml");
    // Cut off with three elements still open, so the root is right but the XML is not well formed.
    Write(notStyle, "<qgis_style><symbols><symbol type='marker' name='a'>");
    const QString out = Dir.filePath("never.glb");
    ExpectRefusal(Glbtool({"convert", selfUse, out}), "self use", "refers to itself");
    ExpectRefusal(Glbtool({"convert", notSvg, out}), "html", "not an SVG drawing");
    ExpectRefusal(Glbtool({"convert", notStyle, out}), "truncated style", "not a well-formed QGIS style");
    // The three refused commands share one output name, so a single check at the end covers them
    // all.
    EXPECT_FALSE(QFile::exists(out));
}

TEST_F(ConvertFormats, OurStyleReadBackGivesTheLibrary)
{
    const QString style = Dir.filePath("style.xml");
    const QString back = Dir.filePath("back.glb");
    ASSERT_EQ(Glbtool({"convert", Library, style}).Code, 0);
    const TRun r = Glbtool({"convert", style, back});
    ASSERT_EQ(r.Code, 0) << r.Err.toStdString();
    TGisSymbols original, read;
    ASSERT_TRUE(ReadLibrary(Library.toStdString(), original, false).Ok);
    ASSERT_TRUE(ReadLibrary(back.toStdString(), read, false).Ok);
    // Fatal, because the loop indexes both libraries by the same i; the stroke count is asserted
    // inside it for the same reason.
    ASSERT_EQ(read.Items.size(), original.Items.size());
    for (std::size_t i = 0; i < read.Items.size(); ++i) {
        EXPECT_EQ(read.Items[i].Code, original.Items[i].Code);
        ASSERT_EQ(read.Items[i].Strokes.size(), 1u);
        EXPECT_EQ(read.Items[i].Strokes[0].Points, original.Items[i].Strokes[0].Points);
    }
}

}  // namespace

namespace {

// Mapper files both ways through glbtool: by the extensions, with the summary
// line and the loss report; a refused file leaves nothing behind.
TEST_F(ConvertFormats, MapperFilesBothWaysWithTheSummaryAndTheReport)
{
    const QString omap = Dir.filePath("signs.xmap");
    const TRun out = Glbtool({"convert", Library, omap});
    ASSERT_EQ(out.Code, 0) << out.Err.toStdString();
    // Signs of polylines are Mapper's own line elements: nothing lost.
    EXPECT_TRUE(out.Err.contains("3 symbols: 3 exact, 0 with losses, 0 not imported")) << out.Err.toStdString();
    // The closing bracket is part of the text searched for, so version must be the last attribute
    // of its element.
    EXPECT_TRUE(Read(omap).contains("xmlns=\"http://openorienteering.org/apps/mapper/xml/v2\" version=\"9\">"));
    // export writes the same file through the registry.
    const QString exported = Dir.filePath("exported.omap");
    ASSERT_EQ(Glbtool({"export", Library, "--format", "omap", "--out", exported}).Code, 0);
    // One file is named .xmap and the other .omap, yet the bytes must agree: the extension doesn't
    // affect the content.
    EXPECT_EQ(Read(exported), Read(omap));

    const QString back = Dir.filePath("back.glb");
    const QString losses = Dir.filePath("losses.json");
    const TRun in = Glbtool({"convert", "--losses", losses, omap, back});
    ASSERT_EQ(in.Code, 0) << in.Err.toStdString();
    EXPECT_TRUE(in.Err.contains("3 symbols: 3 exact, 0 with losses, 0 not imported")) << in.Err.toStdString();
    // Stricter than the style's round trip, which compares codes and points: here the whole
    // library must return byte for byte.
    EXPECT_EQ(Read(back), Read(Library));
    const QJsonArray symbols = QJsonDocument::fromJson(Read(losses)).object()["symbols"].toArray();
    ASSERT_EQ(symbols.size(), 3);
    EXPECT_EQ(symbols[1].toObject()["code"].toString(), "345");

    const QString bad = Dir.filePath("bad.omap");
    QFile file(bad);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<?xml version=\"1.0\"?><map version=\"12\"/>");
    // Closed by hand, since the object lives to the end of the test and glbtool must find the
    // bytes on disk before that.
    file.close();
    const QString never = Dir.filePath("never.glb");
    const TRun refused = Glbtool({"convert", bad, never});
    EXPECT_EQ(refused.Code, 1);
    EXPECT_TRUE(refused.Err.contains("version 12")) << refused.Err.toStdString();
    EXPECT_FALSE(QFile::exists(never));
}

}  // namespace
