// "Экспорт в QGIS…" in the symbol list's context menu: the unmarked symbols
// go through the save dialog into one style file; a failed write is said.
#include "tests/editor/SymbolWindowFixture.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QXmlStreamReader>

namespace {

QString U(const char* text)
{
    return QString::fromUtf8(text);
}

// The names of the top-level symbols of a style file.
QStringList StyleSymbolNames(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QXmlStreamReader xml(&file);
    QStringList names;
    int depth = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            ++depth;
            // qgis_style > symbols > symbol
            if (depth == 3 && xml.name() == u"symbol")
                names << xml.attributes().value("name").toString();
        } else if (xml.isEndElement()) {
            --depth;
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return names;
}

QAction* ExportItem(TMain& main)
{
    for (QAction* action : main.PopupMenu1->actions()) {
        if (action->text() == U("Экспорт в QGIS…"))
            return action;
    }
    return nullptr;
}

}  // namespace

TEST_F(SymbolWindow, QgisExportWritesTheUnmarkedSymbolsThroughTheSaveDialog)
{
    Open(MakeLibrary(4));
    QAction* item = ExportItem(*Main);
    ASSERT_NE(item, nullptr);
    Main->Document.DeletedSymbols.Indices = {2};

    const QString out = Dir.filePath("style.xml");
    Prompts.SaveAnswers = {out};
    item->trigger();

    ASSERT_EQ(Prompts.SaveDialogsShown.size(), 1u);
    // The proposal is the library's name with the style's extension.
    EXPECT_EQ(QFileInfo(Prompts.SaveDialogsShown[0].FileName).fileName(), "lib.xml");
    EXPECT_EQ(Prompts.SaveDialogsShown[0].DefaultSuffix, "xml");
    EXPECT_EQ(StyleSymbolNames(out), (QStringList{"101 sym0", "102 sym1", "104 sym3"}));
    EXPECT_TRUE(Prompts.Errors.isEmpty());
    // The library itself is unchanged: the mark stays, nothing is removed.
    EXPECT_EQ(Main->Document.SymbolLibrary.Items.size(), 4u);
    EXPECT_EQ(Main->Document.DeletedSymbols.Indices, std::vector<int32_t>{2});
}

TEST_F(SymbolWindow, QgisExportCancelledWritesNothingAndAFailedWriteIsReported)
{
    Open(MakeLibrary(2));
    QAction* item = ExportItem(*Main);
    ASSERT_NE(item, nullptr);

    Prompts.SaveAnswers = {std::nullopt};
    item->trigger();
    EXPECT_TRUE(QDir(Dir.path()).entryList({"*.xml"}).isEmpty());
    EXPECT_TRUE(Prompts.Errors.isEmpty());

    const QString unwritable = Dir.filePath("no-such-folder/style.xml");
    Prompts.SaveAnswers = {unwritable};
    item->trigger();
    ASSERT_EQ(Prompts.Errors.size(), 1);
    EXPECT_TRUE(Prompts.Errors[0].startsWith(U("Не удалось записать стиль QGIS"))) << Prompts.Errors[0].toStdString();
    EXPECT_FALSE(QFile::exists(unwritable));
    // The dialog remembers the last name chosen.
    Prompts.SaveAnswers = {std::nullopt};
    item->trigger();
    EXPECT_EQ(Prompts.SaveDialogsShown.back().FileName, unwritable);
}
