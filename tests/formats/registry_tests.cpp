// The registry of file formats: finding a file's format, the lists that help
// texts and dialogs are made from, and the loss report's form.
#include "formats/FormatRegistry.h"
#include "formats/GlbFormat.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A file that cannot be opened reads as an empty string. The callers then fail on their own
// checks: the manual page has no FORMATS heading, and the documented vocabulary comes out as an
// empty list.
QString ReadText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

TEST(FormatRegistry, IdsAreUniqueAndEveryFormatDoesSomething)
{
    QStringList ids;
    for (const TFileFormat& format : AllFormats()) {
        SCOPED_TRACE(format.Id.toStdString());
        EXPECT_FALSE(ids.contains(format.Id));
        ids << format.Id;
        EXPECT_FALSE(format.Extensions.isEmpty());
        EXPECT_FALSE(format.Title.isEmpty());
        EXPECT_TRUE(format.Reads() || format.Writes() || format.WritesSymbols());
        // This compares addresses, not contents. The lookup must ignore case and return the very
        // element that AllFormats() iterates over, so the list has to be one stored table and not
        // a copy built per call.
        EXPECT_EQ(FormatById(format.Id.toUpper()), &format);
    }
    EXPECT_EQ(FormatById("emf"), nullptr);
}

TEST(FormatRegistry, AFileIsFoundByItsExtensionAndSharedExtensionsByContent)
{
    QTemporaryDir dir;
    const QString style = dir.filePath("style.xml");
    QFile file(style);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<?xml version=\"1.0\"?>\n<!DOCTYPE qgis_style>\n<qgis_style version=\"2\"/>\n");
    // Closing writes out the buffered text before FormatForFile opens the same path by name.
    file.close();
    const QString other = dir.filePath("other.xml");
    QFile otherFile(other);
    ASSERT_TRUE(otherFile.open(QIODevice::WriteOnly));
    otherFile.write("<?xml version=\"1.0\"?><something/>");
    otherFile.close();

    // The path does not exist, so .glb is settled by the extension alone, whatever its case. The
    // assertion stops the test before the next line could dereference null.
    ASSERT_NE(FormatForFile("/x/lib.GLB", false), nullptr);
    EXPECT_EQ(FormatForFile("/x/lib.GLB", false)->Id, "glb");
    EXPECT_EQ(FormatForFile("/x/lib.glb", true)->Id, "glb");
    EXPECT_EQ(FormatForFile("/x/lib.bak", false), nullptr) << "unclaimed names are left to the caller";
    // With true as the second argument the question is who writes the file. There is no content to
    // look at yet, so the extension has to be enough.
    EXPECT_EQ(FormatForFile("/x/new.xml", true)->Id, "qgis-style") << "a new file is written by the writer of .xml";
    EXPECT_EQ(FormatForFile(dir.filePath("sign.png"), true), nullptr) << "pictures are written per symbol only";
    // The format in hand serves only as a condition: where no reader claims .xml, nothing is
    // checked here. Otherwise the style file must lead to a reader whose Sniff accepts the
    // qgis_style root.
    for (const TFileFormat& format : AllFormats())
        if (format.Reads() && format.Extensions.contains("xml")) {
            const TFileFormat* found = FormatForFile(style, false);
            ASSERT_NE(found, nullptr);
            EXPECT_TRUE(found->Sniff(QByteArray("<qgis_style")));
        }
    // The content is well-formed XML, but its root is unknown to the readers. The extension does
    // not decide here, and the answer is null.
    EXPECT_EQ(FormatForFile(other, false), nullptr) << "an .xml no reader claims is not guessed";
}

TEST(FormatRegistry, ListsForHelpAndDialogs)
{
    // The exact text fixes the order of the formats too, and the "or" before the last one.
    EXPECT_EQ(FormatIdList([](const TFileFormat& f) { return f.WritesSymbols(); }), "svg, png, wmf or pdf");
    const QString filter = OpenDialogFilter();
    EXPECT_TRUE(filter.contains("GIS Symbols (*.glb)")) << filter.toStdString();
    int readers = 0;
    for (const TFileFormat& format : AllFormats())
        readers += format.Reads();
    // One reader needs no entry that gathers all the extensions; from two on, that entry must come
    // first in the filter.
    if (readers == 1)
        EXPECT_EQ(filter, "GIS Symbols (*.glb)") << "the designed filter while .glb is the only one read";
    else
        EXPECT_TRUE(filter.startsWith("Все поддерживаемые файлы (")) << filter.toStdString();
}

// The manual page names every format in its FORMATS section.
TEST(FormatRegistry, TheManualPageNamesEveryFormat)
{
    const QString page = ReadText(GLYPHSMITH_SOURCE_DIR "/docs/man/glbtool.1");
    const qsizetype at = page.indexOf(".SH FORMATS");
    ASSERT_GE(at, 0);
    // The search for the next heading starts four characters on, past this section's own ".SH ",
    // or it would find the same heading and cut an empty text. Backslashes go because manual pages
    // escape hyphens: "qgis\-style" has to match the id "qgis-style".
    const QString section = page.mid(at, page.indexOf(".SH", at + 4) - at).remove('\\');
    for (const TFileFormat& format : AllFormats())
        EXPECT_TRUE(section.contains(format.Id)) << format.Id.toStdString();
}

TEST(LossReport, JsonFormAndSummary)
{
    TLossReport report;
    report.Source = "set.omap";
    // The three symbols cover the three states of the summary: imported with no losses, imported
    // with one, and not imported. The last also carries a loss but counts only as not imported, so
    // 1 + 1 + 1 gives the 3 symbols.
    TSymbolLosses exact{"101", "Contour", "line", true, {}};
    TSymbolLosses lossy{"102.1", "Index contour", "line", true, {}};
    lossy.Add("caps", "flat caps drawn round");
    TSymbolLosses left{"900", "Label", "text", false, {}};
    left.Add("text", "text symbols are not imported");
    report.Symbols = {exact, lossy, left};

    EXPECT_EQ(LossSummary(report), "3 symbols: 1 exact, 1 with losses, 1 not imported");
    const QJsonObject root = QJsonDocument::fromJson(LossReportJson(report)).object();
    EXPECT_EQ(root["source"].toString(), "set.omap");
    const QJsonArray symbols = root["symbols"].toArray();
    ASSERT_EQ(symbols.size(), 3);
    const QJsonObject second = symbols[1].toObject();
    EXPECT_EQ(second["code"].toString(), "102.1");
    EXPECT_EQ(second["type"].toString(), "line");
    EXPECT_TRUE(second["imported"].toBool());
    EXPECT_EQ(second["losses"].toArray()[0].toObject()["tag"].toString(), "caps");
    EXPECT_FALSE(symbols[2].toObject()["imported"].toBool());
}

// The documented vocabulary and the program's are the same list.
TEST(LossReport, VocabularyMatchesItsDocumentation)
{
    const QString doc = ReadText(GLYPHSMITH_SOURCE_DIR "/docs/loss-report.md");
    QStringList documented;
    // Only table rows that open with a tag in backquotes match, so the heading and the ruling
    // under it drop out: "| `caps` | ..." gives "caps". Multiline mode lets ^ match at the start
    // of every line and not just of the document.
    const QRegularExpression row("^\\| `([a-z-]+)` \\|", QRegularExpression::MultilineOption);
    for (auto it = row.globalMatch(doc); it.hasNext();)
        documented << it.next().captured(1);
    QStringList known;
    for (const TLossTag& tag : LossVocabulary())
        known << tag.Tag;
    // Lists are compared element by element, so a different order or a repeated tag fails as well
    // as a missing one.
    EXPECT_EQ(documented, known);
}

}  // namespace
