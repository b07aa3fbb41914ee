// The main window: start-up, the load and save commands, closing, the
// symbol list's clicks, the guard and the cursors.
#include "editor/editing/CursorFile.h"
#include "editor/CursorRegistry.h"
#include "editor/DrawGrid.h"
#include "formats/FormatRegistry.h"
#include "editor/ImageView.h"
#include "library/LibraryFile.h"
#include "tests/editor/LibraryFixtures.h"
#include "render/geometry/Numbers.h"
#include "editor/ObjectPropertiesPanel.h"
#include "tests/editor/ScriptedPrompts.h"
#include "editor/SymbolPanel.h"
#include "editor/TMain.h"
#include "editor/TopPanel.h"
#include "tests/editor/EditorWindowFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace {

const QString kSaveQuestion = QString::fromUtf8("Сохранить изменения ?");
const QString kCaption = QString::fromUtf8("Редактор примитивов для GIS");

class EditorWindow : public TEditorWindowFixture {
protected:
    TGisSymbols Read(const QString& path)
    {
        TGisSymbols lib;
        EXPECT_TRUE(ReadLibrary(QFile::encodeName(path).toStdString(), lib, false).Ok) << path.toStdString();
        return lib;
    }

    void ClickCell(int row, int col)
    {
        QTest::mouseClick(Main->DrawGrid1->viewport(), Qt::LeftButton, {}, CellCentre(row, col));
    }
};

TEST_F(EditorWindow, StartWithTheDialogCancelledThenCloseAsksForANameAndSavesAnEmptyLibrary)
{
    Prompts.OpenAnswers = {std::nullopt};
    Start();
    // The library was empty, so nothing was asked before the dialog.
    EXPECT_TRUE(Prompts.Questions.isEmpty());
    const TFileDialogOptions& shown = Prompts.OpenDialogsShown[0];
    EXPECT_EQ(shown.FileName, "Symbols.glb");
    EXPECT_EQ(shown.InitialDir, QDir::currentPath());
    EXPECT_EQ(shown.Filter, OpenDialogFilter());
    EXPECT_EQ(Main->StartDir, QDir::currentPath());

    EXPECT_EQ(Main->DrawGrid1->RowCount(), 1);
    EXPECT_EQ(Main->DrawGrid1->ColCount(), 2);
    EXPECT_EQ(Main->windowTitle(), kCaption);
    EXPECT_EQ(Main->Panel3->Memo1->toPlainText(), "Memo1");
    EXPECT_EQ(Main->Panel3->Edit3->text(), "Edit3");
    EXPECT_TRUE(Main->Panel1->sbPick->isChecked());
    EXPECT_FALSE(Main->panelObject->isVisible());
    EXPECT_TRUE(Main->Document.LibraryFile.isEmpty());

    // Nothing was loaded, so the save dialog asks where to save.
    Prompts.YesNoAnswers = {true};
    Prompts.SaveAnswers = {Dir.filePath("Symbols.glb")};
    Main->close();
    EXPECT_EQ(Prompts.Questions, QStringList{kSaveQuestion});
    ASSERT_EQ(Prompts.SaveDialogsShown.size(), 1u);
    EXPECT_EQ(Prompts.SaveDialogsShown[0].FileName, "Symbols.glb");
    EXPECT_EQ(Prompts.SaveDialogsShown[0].InitialDir, Main->StartDir);
    EXPECT_EQ(Prompts.SaveDialogsShown[0].Filter, "GIS Symbols (*.glb)");
    EXPECT_FALSE(Main->isVisible());
    QFile saved(Dir.filePath("Symbols.glb"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), QByteArray("GISSYMBOL6\0\0\0\0", 14));
}

TEST_F(EditorWindow, AnsweringNoOnCloseWritesNothing)
{
    const QString path = Write("lib.glb", MakeLibrary(3));
    Prompts.OpenAnswers = {path};
    Start();
    Main->Document.SymbolLibrary.Items[1].Code = 777;
    Prompts.YesNoAnswers = {false};
    Main->close();
    EXPECT_FALSE(Main->isVisible());
    EXPECT_EQ(Read(path).Items[1].Code, 102);
    EXPECT_FALSE(QFile::exists(Dir.filePath("Symbols.glb")));
}

// The question has only Yes and No; Escape or its close box is a way out of
// the question, never a No that throws the edits away.
TEST_F(EditorWindow, EscapeAtTheSaveQuestionKeepsTheWindowAndItsEditsAndCancelsTheLoad)
{
    const QString path = Write("lib.glb", MakeLibrary(3));
    Prompts.OpenAnswers = {path};
    Start();
    Main->Document.SymbolLibrary.Items[1].Code = 777;

    Prompts.YesNoAnswers = {kDismiss};
    Main->close();
    EXPECT_EQ(Prompts.Questions, QStringList{kSaveQuestion});
    EXPECT_TRUE(Main->isVisible());
    EXPECT_EQ(Main->Document.SymbolLibrary.Items[1].Code, 777);
    EXPECT_EQ(Read(path).Items[1].Code, 102);

    Prompts.YesNoAnswers = {kDismiss};
    QTest::mouseClick(Main->Panel1->BtnLoad, Qt::LeftButton);
    EXPECT_EQ(Prompts.Questions.size(), 2);
    EXPECT_EQ(Prompts.OpenDialogsShown.size(), 1u) << "the load stops at the question";
    EXPECT_TRUE(Prompts.SaveDialogsShown.empty());
    EXPECT_EQ(Main->Document.SymbolLibrary.Items[1].Code, 777);
    EXPECT_EQ(Read(path).Items[1].Code, 102);

    // The edits are still there to be saved.
    Prompts.YesNoAnswers = {true};
    Main->close();
    EXPECT_FALSE(Main->isVisible());
    EXPECT_EQ(Read(path).Items[1].Code, 777);
}

TEST_F(EditorWindow, LoadingFiveSymbolsGivesThreeRowsAndShowsTheFirst)
{
    const QString path = Write("five.glb", MakeLibrary(5));
    Prompts.OpenAnswers = {path};
    Start();
    EXPECT_TRUE(Prompts.Questions.isEmpty());
    EXPECT_TRUE(Prompts.Messages.isEmpty());
    EXPECT_EQ(Main->Document.SymbolLibrary.Count, 5);
    EXPECT_EQ(Main->DrawGrid1->RowCount(), 3);
    EXPECT_EQ(Main->DrawGrid1->Row(), 0);
    EXPECT_EQ(Main->DrawGrid1->Col(), 0);
    EXPECT_EQ(Main->windowTitle(), kCaption + " [" + QFileInfo(path).absoluteFilePath() + "]");
    EXPECT_EQ(Main->Document.LibraryFile, QFileInfo(path).absoluteFilePath());
    EXPECT_EQ(Main->Document.CurrentSymbol, 0);
    EXPECT_EQ(Main->Panel3->Edit1->text(), "101");
    EXPECT_EQ(Main->Panel3->Memo1->toPlainText(), "sym0");
    EXPECT_TRUE(QFile::exists(Dir.filePath("tmp.wmf")));
}

TEST_F(EditorWindow, ClickingACellShowsItsSymbolAndTheEmptyCellChangesNothing)
{
    Prompts.OpenAnswers = {Write("five.glb", MakeLibrary(5))};
    Start();
    ClickCell(1, 0);
    EXPECT_EQ(Main->Document.CurrentSymbol, 2);
    EXPECT_EQ(Main->Panel3->Edit1->text(), "103");
    ClickCell(2, 1);  // the sixth cell of a five-symbol library
    EXPECT_EQ(Main->Document.CurrentSymbol, 2);
    EXPECT_EQ(Main->Panel3->Edit1->text(), "103");
    ClickCell(0, 1);
    EXPECT_EQ(Main->Document.CurrentSymbol, 1);
    // Moving the current cell with the keyboard shows its symbol too.
    QTest::keyClick(Main->DrawGrid1, Qt::Key_Down);
    EXPECT_EQ(Main->Document.CurrentSymbol, 3);
    // The right button opens the list's menu and chooses nothing.
    const QRect r = Main->DrawGrid1->visualRect(Main->DrawGrid1->model()->index(0, 0));
    QTest::mousePress(Main->DrawGrid1->viewport(), Qt::RightButton, {}, r.center());
    QTest::mouseRelease(Main->DrawGrid1->viewport(), Qt::RightButton, {}, r.center());
    EXPECT_EQ(Main->Document.CurrentSymbol, 3);
}

TEST_F(EditorWindow, LoadingOverALibraryAsksToSaveItFirst)
{
    const QString path = Write("lib.glb", MakeLibrary(3));
    Prompts.OpenAnswers = {path};
    Start();

    // Yes saves the open library, then the dialog comes; cancelling it
    // leaves everything as it was.
    Main->Document.SymbolLibrary.Items[0].Code = 999;
    Prompts.YesNoAnswers = {true};
    Prompts.OpenAnswers = {std::nullopt};
    QTest::mouseClick(Main->Panel1->BtnLoad, Qt::LeftButton);
    EXPECT_EQ(Prompts.Questions, QStringList{kSaveQuestion});
    EXPECT_EQ(Read(path).Items[0].Code, 999);
    EXPECT_EQ(Main->Document.SymbolLibrary.Count, 3);

    // No saves nothing.
    Main->Document.SymbolLibrary.Items[0].Code = 555;
    Prompts.YesNoAnswers = {false};
    Prompts.OpenAnswers = {std::nullopt};
    QTest::mouseClick(Main->Panel1->BtnLoad, Qt::LeftButton);
    EXPECT_EQ(Prompts.Questions.size(), 2);
    EXPECT_EQ(Read(path).Items[0].Code, 999);
    EXPECT_EQ(Main->Document.SymbolLibrary.Items[0].Code, 555);
}

// Closing, or loading over the library, after a save that failed would lose
// every edit the user had just asked to keep.
TEST_F(EditorWindow, AFailedSaveIsReportedAndKeepsTheLibraryOpen)
{
    Prompts.OpenAnswers = {Write("lib.glb", MakeLibrary(3))};
    Start();
    const QString target = Dir.filePath("no/such/folder/x.glb");
    Main->Document.LibraryFile = target;
    Main->Document.SymbolLibrary.Items[2].Code = 4242;

    Prompts.YesNoAnswers = {true};
    Main->close();
    ASSERT_EQ(Prompts.Errors.size(), 1);
    EXPECT_EQ(Prompts.Errors[0], QString::fromUtf8("Невозможно открыть файл ") + target + " !\n" +
                                     QString::fromLocal8Bit(std::strerror(ENOENT)));
    EXPECT_TRUE(Main->isVisible());

    Prompts.YesNoAnswers = {true};
    QTest::mouseClick(Main->Panel1->BtnLoad, Qt::LeftButton);  // the open dialog does not come
    EXPECT_EQ(Prompts.Errors.size(), 2);
    EXPECT_EQ(Prompts.OpenDialogsShown.size(), 1u);
    EXPECT_EQ(Main->Document.SymbolLibrary.Items[2].Code, 4242);

    // Once the file can be written, Yes saves and closes.
    ASSERT_TRUE(QDir().mkpath(Dir.filePath("no/such/folder")));
    Prompts.YesNoAnswers = {true};
    Main->close();
    EXPECT_FALSE(Main->isVisible());
    EXPECT_EQ(Read(target).Items[2].Code, 4242);
}

// Marks name positions in the library they were made in; carried over to
// another library they would silently drop its symbols on the next save.
TEST_F(EditorWindow, LoadingAnotherLibraryClearsTheDeletionMarks)
{
    Prompts.OpenAnswers = {Write("first.glb", MakeLibrary(4))};
    Start();
    Main->Document.DeletedSymbols.Indices = {1};

    // A failed load keeps the library and so its marks.
    Prompts.YesNoAnswers = {false};
    Prompts.OpenAnswers = {Dir.filePath("missing.glb")};
    QTest::mouseClick(Main->Panel1->BtnLoad, Qt::LeftButton);
    EXPECT_EQ(Main->Document.DeletedSymbols.Indices, std::vector<int32_t>{1});

    const QString second = Write("second.glb", MakeLibrary(3));
    Prompts.YesNoAnswers = {false};
    Prompts.OpenAnswers = {second};
    QTest::mouseClick(Main->Panel1->BtnLoad, Qt::LeftButton);
    EXPECT_TRUE(Main->Document.DeletedSymbols.Indices.empty());
    QTest::mouseClick(Main->Panel1->Button2, Qt::LeftButton);
    EXPECT_EQ(Read(second).Count, 3);
}

TEST_F(EditorWindow, TheGuardShowsAConversionErrorAndStopsTheCommand)
{
    Prompts.OpenAnswers = {std::nullopt};
    Start();
    bool finished = false;
    EXPECT_FALSE(Main->Guard([&] {
        throw EConvertError(EConvertError::TTarget::Integer, "12a");
        finished = true;
    }));
    EXPECT_FALSE(Main->Guard([] { throw std::runtime_error("disk full"); }));
    EXPECT_TRUE(Main->Guard([] {}));
    EXPECT_FALSE(finished);
    EXPECT_EQ(Prompts.Errors, (QStringList{QString::fromUtf8("«12a» не является целым числом"), "disk full"}));
}

TEST_F(EditorWindow, CursorFilesAreRegisteredFromTheStartFolder)
{
    const QString source = QStringLiteral(GLYPHSMITH_RESOURCES "/cur");
    ASSERT_TRUE(QDir().mkpath(Dir.filePath("cur")));
    for (const TCursorFileEntry& e : CursorFileTable()) {
        const QString name = QString::fromLatin1(e.File).mid(5);  // after "/cur/"
        ASSERT_TRUE(QFile::copy(source + "/" + name, Dir.filePath("cur/" + name))) << e.File;
    }
    QFile::remove(Dir.filePath("cur/zoomout.cur"));

    Prompts.OpenAnswers = {std::nullopt};
    Start();
    for (const TCursorFileEntry& e : CursorFileTable())
        EXPECT_EQ(Main->Cursors.IsRegistered(e.Number), e.Number != 11) << e.File;
    // After start-up the edit view shows the pick cursor, hot spot at its tip.
    EXPECT_EQ(Main->Image1->cursor().shape(), Qt::BitmapCursor);
    EXPECT_EQ(Main->Image1->cursor().hotSpot(), QPoint(1, 1));
    // A missing file and an unregistered number show the default arrow;
    // negative numbers are the standard cursors.
    EXPECT_EQ(Main->Cursors.Cursor(11).shape(), Qt::ArrowCursor);
    EXPECT_EQ(Main->Cursors.Cursor(24).shape(), Qt::ArrowCursor);
    EXPECT_EQ(Main->Cursors.Cursor(-6).shape(), Qt::SizeBDiagCursor);
    EXPECT_EQ(Main->Cursors.Cursor(-22).shape(), Qt::SizeAllCursor);
}

TEST_F(EditorWindow, WithoutCursorFilesTheCanvasKeepsTheArrow)
{
    Prompts.OpenAnswers = {std::nullopt};
    Start();
    EXPECT_FALSE(Main->Cursors.IsRegistered(20));
    EXPECT_EQ(Main->Image1->cursor().shape(), Qt::ArrowCursor);
}

}  // namespace
