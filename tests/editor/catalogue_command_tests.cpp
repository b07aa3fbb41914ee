// "Каталог в PDF…" in the symbol list's context menu: the unmarked symbols
// printed through the save dialog into a PDF, read back with poppler; a
// failed write is said.
#include "tests/editor/SymbolWindowFixture.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

QString U(const char* text)
{
    return QString::fromUtf8(text);
}

// pdfinfo's report, or pdftotext's text on its standard output.
QString Poppler(const QString& tool, const QString& pdf)
{
    QProcess p;
    p.start(tool, tool == "pdfinfo" ? QStringList{pdf} : QStringList{pdf, "-"});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

class CatalogueCommand : public SymbolWindow {
protected:
    void SetUp() override
    {
        for (const char* tool : {"pdfinfo", "pdftotext"})
            if (QStandardPaths::findExecutable(tool).isEmpty())
                GTEST_SKIP() << tool << " (poppler-utils) is not installed";
        SymbolWindow::SetUp();
    }
    QAction* Item() const { return Main->PopupMenu1->findChild<QAction*>("NCatalogue"); }
    // The value of a pdfinfo field ("Pages", "Title", "Creator").
    QString Info(const QString& pdf, const QString& field)
    {
        const QRegularExpression line("^" + field + ":\\s+(.*)$", QRegularExpression::MultilineOption);
        return line.match(Poppler("pdfinfo", pdf)).captured(1).trimmed();
    }
};

TEST_F(CatalogueCommand, WritesTheUnmarkedSymbolsThroughTheSaveDialog)
{
    // Eight entries a page: nine symbols are two pages, one marked makes it one.
    Open(MakeLibrary(9));
    QAction* item = Item();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), U("Каталог в PDF…"));
    // Beside the QGIS export in the menu.
    const QList<QAction*> actions = Main->PopupMenu1->actions();
    EXPECT_EQ(actions.indexOf(item), actions.indexOf(Main->NExportQgis) + 1);

    Main->Document.DeletedSymbols.Indices = {4};
    const QString out = Dir.filePath("catalogue.pdf");
    Prompts.SaveAnswers = {out};
    item->trigger();

    ASSERT_EQ(Prompts.SaveDialogsShown.size(), 1u);
    const TFileDialogOptions& shown = Prompts.SaveDialogsShown[0];
    EXPECT_EQ(QFileInfo(shown.FileName).fileName(), "lib.pdf");
    EXPECT_EQ(QFileInfo(shown.FileName).dir(), QFileInfo(LibraryPath).dir());
    EXPECT_EQ(shown.Filter, "PDF (*.pdf)");
    EXPECT_EQ(shown.DefaultSuffix, "pdf");
    EXPECT_TRUE(Prompts.Errors.isEmpty()) << Prompts.Errors.join('\n').toStdString();

    EXPECT_EQ(Info(out, "Pages"), "1");
    EXPECT_EQ(Info(out, "Title").toStdString(), "Каталог условных знаков: lib.glb");
    EXPECT_EQ(Info(out, "Creator"), "glyphsmith");
    const QString text = Poppler("pdftotext", out);
    for (const char* expected : {"Каталог условных знаков: lib.glb", "знаков: 8", "sym0", "sym3", "sym5", "sym8"})
        EXPECT_TRUE(text.contains(U(expected))) << expected << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains("sym4")) << text.toStdString();
    // Library order: the entries follow one another as in the list.
    EXPECT_LT(text.indexOf("sym3"), text.indexOf("sym5"));
    // The library is unchanged: the mark stays, nothing is removed.
    EXPECT_EQ(Main->Document.SymbolLibrary.Items.size(), 9u);
    EXPECT_EQ(Main->Document.DeletedSymbols.Indices, std::vector<int32_t>{4});

    // Without the mark the ninth entry starts a second page.
    Main->Document.DeletedSymbols.Indices.clear();
    Prompts.SaveAnswers = {out};
    item->trigger();
    EXPECT_EQ(Info(out, "Pages"), "2");
    EXPECT_TRUE(Poppler("pdftotext", out).contains(U("Страница 2 из 2")));
}

TEST_F(CatalogueCommand, ALibraryNeverSavedIsHeadedWithoutAName)
{
    Open(std::nullopt);
    Main->Document.SymbolLibrary = MakeLibrary(1);
    const QString out = Dir.filePath("new.pdf");
    Prompts.SaveAnswers = {out};
    Item()->trigger();
    EXPECT_EQ(QFileInfo(Prompts.SaveDialogsShown.at(0).FileName).fileName(), "Symbols.pdf");
    EXPECT_EQ(Info(out, "Title").toStdString(), "Каталог условных знаков: Без имени");
    EXPECT_TRUE(Poppler("pdftotext", out).contains("sym0"));
}

TEST_F(CatalogueCommand, ACancelledDialogWritesNothingAndAFailedWriteIsReported)
{
    Open(MakeLibrary(2));
    QAction* item = Item();
    ASSERT_NE(item, nullptr);

    Prompts.SaveAnswers = {std::nullopt};
    item->trigger();
    EXPECT_TRUE(QDir(Dir.path()).entryList({"*.pdf"}).isEmpty());
    EXPECT_TRUE(Prompts.Errors.isEmpty());

    const QString unwritable = Dir.filePath("no-such-folder/catalogue.pdf");
    Prompts.SaveAnswers = {unwritable};
    item->trigger();
    ASSERT_EQ(Prompts.Errors.size(), 1);
    // The box says what failed, where and why.
    const QString error = Prompts.Errors[0];
    EXPECT_TRUE(error.startsWith(U("Не удалось записать каталог: "))) << error.toStdString();
    EXPECT_TRUE(error.contains(QDir::toNativeSeparators(unwritable))) << error.toStdString();
    EXPECT_FALSE(error.endsWith(QDir::toNativeSeparators(unwritable))) << "no cause: " << error.toStdString();
    EXPECT_FALSE(QFile::exists(unwritable));

    // The dialog remembers the last name chosen.
    Prompts.SaveAnswers = {std::nullopt};
    item->trigger();
    EXPECT_EQ(Prompts.SaveDialogsShown.back().FileName, unwritable);
}

}  // namespace
