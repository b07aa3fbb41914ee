// glbtool convert between the registry's formats and glbtool export to a
// one-file format, run as the real program.
#include "GlbtoolRun.h"
#include "LibraryFile.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QByteArray Read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class ConvertFormats : public ::testing::Test {
protected:
    void SetUp() override
    {
        TGisSymbols lib;
        for (const int32_t code : {7, 345, 12}) {
            TGisSymbol s;
            s.Code = code;
            s.Kind = 1;
            s.Length = s.Height = 100;
            s.Strokes = {MakeStroke(skPolyline, {{-40, 0}, {40, code}})};
            s.StrokeCount = 1;
            lib.Items.push_back(s);
        }
        lib.Count = 3;
        ASSERT_TRUE(WriteLibrary(Library.toStdString(), lib).Ok);
    }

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
    const QJsonArray symbols = QJsonDocument::fromJson(Read(losses)).object()["symbols"].toArray();
    ASSERT_EQ(symbols.size(), 3);
    EXPECT_EQ(symbols[1].toObject()["code"].toString(), "345");
    EXPECT_TRUE(symbols[1].toObject()["losses"].toArray().isEmpty());
}

TEST_F(ConvertFormats, AStyleIsWrittenByItsExtensionAsExportWritesIt)
{
    const QString converted = Dir.filePath("converted.xml");
    const QString exported = Dir.filePath("exported.xml");
    ASSERT_EQ(Glbtool({"convert", Library, converted}).Code, 0);
    ASSERT_EQ(Glbtool({"export", Library, "--format", "qgis-style", "--out", exported}).Code, 0);
    EXPECT_EQ(Read(converted), Read(exported));

    // export takes any one-file format, the library itself among them.
    const QString two = Dir.filePath("two.glb");
    ASSERT_EQ(Glbtool({"export", Library, "--symbol", "2", "--format", "glb", "--out", two}).Code, 0);
    TGisSymbols back;
    ASSERT_TRUE(ReadLibrary(two.toStdString(), back, false).Ok);
    ASSERT_EQ(back.Items.size(), 1u);
    EXPECT_EQ(back.Items[0].Code, 12);
}

TEST_F(ConvertFormats, BadOptionsAreRefusedAndNothingIsWritten)
{
    const QString out = Dir.filePath("out.glb");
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
        if (c.args.contains("--kind") || c.args.contains("--size"))
            EXPECT_FALSE(QFile::exists(out)) << what;
    }
}

}  // namespace
