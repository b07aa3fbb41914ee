// glbtool export --format qgis-style, run as the real program.
#include "tests/tools/GlbtoolRun.h"
#include "library/LibraryFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Runs glbtool export with the qgis-style format on a library of two symbols and checks the XML it
// writes. The fixture saves the library, a test runs the program, and this helper reads the result
// back as raw bytes, so that two exports can be compared exactly. A file that cannot be opened
// reads as empty, which then fails the checks on its content.
QByteArray Read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class QgisExportCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        TGisSymbols lib;
        // The codes differ from the positions 0 and 1, so a test can tell whether a symbol was
        // chosen or named by index or by code.
        for (const int32_t code : {7, 345}) {
            TGisSymbol s;
            s.Code = code;
            s.Kind = 1;
            s.Length = s.Height = 100;
            s.Strokes = {MakeStroke(skPolyline, {{-40, 0}, {40, 0}})};
            s.StrokeCount = 1;
            lib.Items.push_back(s);
        }
        lib.Count = 2;
        ASSERT_TRUE(WriteLibrary(Library.toStdString(), lib).Ok);
    }

    QTemporaryDir Dir;
    QString Library = Dir.filePath("signs.glb");
};

TEST_F(QgisExportCommand, WritesOneStyleForAllOrTheChosenSymbol)
{
    const QString all = Dir.filePath("all.xml");
    const TRun r = Glbtool({"export", Library, "--format", "qgis-style", "--out", all});
    ASSERT_EQ(r.Code, 0) << r.Err.toStdString();
    // On success the program prints the path it wrote and nothing else.
    EXPECT_EQ(r.Out, all + "\n");
    const QByteArray xml = Read(all);
    EXPECT_TRUE(xml.contains("<qgis_style version=\"2\">"));
    EXPECT_EQ(xml.count("<symbol type=\"marker\" name=\""), 2);
    // --all says the same; the file is replaced, with the same bytes.
    ASSERT_EQ(Glbtool({"export", Library, "--all", "--format", "QGIS-style", "--out", all}).Code, 0);
    EXPECT_EQ(Read(all), xml);

    const QString one = Dir.filePath("one.xml");
    ASSERT_EQ(Glbtool({"export", Library, "--symbol", "1", "--format", "qgis-style", "--out", one}).Code, 0);
    const QByteArray single = Read(one);
    EXPECT_EQ(single.count("<symbol type=\"marker\" name=\""), 1);
    // --symbol 1 picks by position, while the name in the style is the symbol's code, 345.
    EXPECT_TRUE(single.contains("name=\"345\""));
}

TEST_F(QgisExportCommand, RefusesBadInputAndWritesNothing)
{
    const QString out = Dir.filePath("refused.xml");
    const struct {
        QStringList args;
        const char* mentions;
    } cases[] = {
        {{"export", Library, "--symbol", "2", "--format", "qgis-style", "--out", out}, "symbol 2"},
        {{"export", Library, "--all", "--symbol", "1", "--format", "qgis-style", "--out", out}, "--all"},
        {{"export", Library, "--format", "qgis-style", "--size", "64", "--out", out}, "--size"},
        {{"export", Library, "--format", "qgis-style"}, "--out"},
        {{"export", Dir.filePath("missing.glb"), "--format", "qgis-style", "--out", out}, "missing.glb"},
        {{"export", Library, "--format", "qgis-style", "--out", Dir.filePath("no/such/folder.xml")}, "folder.xml"},
    };
    // Index 2 is one past the end, and --all contradicts --symbol. In the last case the target's
    // folder does not exist, and the message has to name the target.
    for (const auto& c : cases) {
        const std::string what = c.args.join(' ').toStdString();
        ExpectRefusal(Glbtool(c.args), what, c.mentions);
        EXPECT_FALSE(QFile::exists(out)) << what;
    }
}

}  // namespace
