// Mapper files in the window: one opens as a new unsaved library with its
// loss report beside it, "Сохранить" never writes over it, and "Экспорт в
// Mapper…" writes the unmarked symbols.
#include "tests/editor/SymbolWindowFixture.h"

#include "editor/LossWindow.h"
#include "formats/mapper/MapperRead.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// Runs the real editor window through a Mapper import, the library saves after it and a Mapper
// export, with each file dialog answered from a scripted queue. An answer has to be queued before
// the action that opens its dialog, and each dialog takes one. Results are then checked in three
// places: the document in memory, the file on disk and the list in the loss window. The small map
// below holds one line symbol and one text symbol, so the import has one symbol to keep and one to
// drop.
const char kMapperSet[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<map xmlns=\"http://openorienteering.org/apps/mapper/xml/v2\" version=\"9\">"
    "<georeferencing scale=\"10000\"/><colors count=\"1\"><color priority=\"0\" name=\"Black\">"
    "<rgb method=\"custom\" r=\"0\" g=\"0\" b=\"0\"/></color></colors><barrier version=\"6\"><symbols count=\"2\">"
    "<symbol type=\"2\" id=\"0\" code=\"101\" name=\"Contour\"><line_symbol color=\"0\" line_width=\"140\" "
    "join_style=\"2\" cap_style=\"0\"/></symbol>"
    "<symbol type=\"8\" id=\"1\" code=\"102\" name=\"Label\"><text_symbol/></symbol>"
    "</symbols></barrier></map>";

// Compares the whole visible text, so renaming a menu entry gives null here; callers must check
// the result before they trigger it.
QAction* MenuItem(TMain& main, const char* text)
{
    for (QAction* action : main.PopupMenu1->actions())
        if (action->text() == QString::fromUtf8(text))
            return action;
    return nullptr;
}

// A file that cannot be opened gives an empty array, the same as an empty file.
QByteArray Bytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

TEST_F(SymbolWindow, AMapperFileOpensAsANewLibraryThatIsSavedOnlyAsGlb)
{
    const QString omap = Dir.filePath("set.omap");
    {
        // The inner block closes the file, and so flushes it, before the window opens it.
        QFile file(omap);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kMapperSet);
    }
    Prompts.OpenAnswers = {omap};
    ShowWindow(1000, 700);
    EXPECT_TRUE(Prompts.OpenDialogsShown.at(0).Filter.contains("*.omap *.xmap"));
    ASSERT_EQ(Main->Document.SymbolLibrary.Items.size(), 1u);  // the text symbol is not carried
    EXPECT_EQ(Main->Document.SymbolLibrary.Items[0].Kind, 2);
    EXPECT_TRUE(Main->Document.LibraryFile.isEmpty());
    EXPECT_TRUE(Main->windowTitle().contains(QString::fromUtf8("не сохранена")));
    // The losses are listed: both symbols have some.
    auto* losses = Main->findChild<TLossWindow*>("LossWindow");
    ASSERT_NE(losses, nullptr);
    EXPECT_TRUE(losses->isVisible());
    EXPECT_EQ(losses->LossList->topLevelItemCount(), 2);

    // The save asks for a name; the Mapper file's own name is refused.
    const QByteArray before = Bytes(omap);
    const QString glb = Dir.filePath("set.glb");
    // Two answers for two calls: the first SaveLibrary takes the Mapper name and fails, the second
    // takes the .glb name. The failed call must not ask again, or it would use up the second
    // answer.
    Prompts.SaveAnswers = {omap, glb};
    EXPECT_FALSE(Main->SaveLibrary());
    EXPECT_EQ(Prompts.Errors.size(), 1);
    EXPECT_EQ(Bytes(omap), before);
    EXPECT_TRUE(Main->SaveLibrary());
    EXPECT_EQ(Main->Document.LibraryFile, glb);
    TGisSymbols saved;
    ASSERT_TRUE(ReadLibrary(QFile::encodeName(glb).toStdString(), saved, false).Ok);
    EXPECT_EQ(saved.Items.size(), 1u);

    // The report is saved as JSON through the save dialog.
    const QString json = Dir.filePath("losses.json");
    Prompts.SaveAnswers = {json};
    losses->findChild<QPushButton*>("BtnSaveLosses")->click();
    EXPECT_TRUE(Bytes(json).contains("\"not-imported\""));
}

TEST_F(SymbolWindow, MapperExportWritesTheUnmarkedSymbolsAndShowsItsLosses)
{
    Open(MakeLibrary(4));
    QAction* item = MenuItem(*Main, "Экспорт в Mapper…");
    ASSERT_NE(item, nullptr);
    // With symbol 1 of four marked, symbols 0, 2 and 3 are written, so item 1 of the exported file
    // is item 2 of the library.
    Main->Document.DeletedSymbols.Toggle(1);
    const QString out = Dir.filePath("out.omap");
    Prompts.SaveAnswers = {out};
    item->trigger();
    ASSERT_EQ(Prompts.SaveDialogsShown.size(), 1u);
    EXPECT_EQ(QFileInfo(Prompts.SaveDialogsShown[0].FileName).fileName(), "lib.omap");
    EXPECT_TRUE(Prompts.Errors.isEmpty());
    const TImportResult back = ReadMapperFile(out, {});
    ASSERT_TRUE(back.Ok) << back.Error.toStdString();
    ASSERT_EQ(back.Library.Items.size(), 3u);
    EXPECT_EQ(back.Library.Items[1].Code, Main->Document.SymbolLibrary.Items[2].Code);
    EXPECT_NE(Main->findChild<TLossWindow*>("LossWindow"), nullptr);
}
