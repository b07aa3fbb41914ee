// The load and save commands with files that cannot be taken as they are:
// a refused load never makes the next save overwrite the refused file, a
// library without a file asks for one, extra bytes open with a warning, and
// the open dialog starts in the start folder at every load. Saving over a
// file someone else has written since, or over a read-only one, asks first;
// a save or backup that fails says why in an error box.
#include "tests/editor/EditorWindowFixture.h"
#include "tests/editor/LibraryFixtures.h"
#include "platform/SafeFile.h"

#include <cerrno>
#include <cstring>

#include <QAction>
#include <QFileInfo>
#include <QPushButton>

#include <sys/stat.h>

namespace {

const QString kCaption = QString::fromUtf8("Редактор примитивов для GIS");

class FileCommands : public TEditorWindowFixture {};

// Each kind of refused file, loaded over a library read from five.glb.
TEST_F(FileCommands, ARefusedLoadKeepsTheFileNameAndCaptionOfTheLibraryHeld)
{
    const QString five = Write("five.glb", MakeLibrary(5));
    Prompts.OpenAnswers = {five};
    Start();
    const QString caption = kCaption + " [" + five + "]";
    ASSERT_EQ(Main->windowTitle(), caption);

    ASSERT_EQ(::mkfifo(QFile::encodeName(Dir.filePath("pipe.glb")).constData(), 0600), 0);
    ASSERT_TRUE(QDir(Dir.path()).mkdir("folder.glb"));
    struct TCase {
        const char* What;
        QString Path;
        const char* Message;
    };
    const std::vector<TCase> cases = {
        {"missing", Dir.filePath("missing.glb"), "!!!!!!!!!!!"},
        {"damaged", WriteBytes("damaged.glb", QByteArray("GISSYMBOL6\x05\0\0\0junk", 18)), "обрезан"},
        {"not a library", WriteBytes("notes.glb", "just some text, not a library"), "сигнатура"},
        {"a folder", Dir.filePath("folder.glb"), "не обычный файл"},
        {"a pipe", Dir.filePath("pipe.glb"), "не обычный файл"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        // (A pipe is not read here: that would wait for a writer.)
        const auto state = [](const QString& path) {
            const QFileInfo info(path);
            return info.isFile() ? Bytes(path) : QByteArray(info.isDir() ? "dir" : info.exists() ? "other" : "none");
        };
        const QByteArray before = state(c.Path);
        Prompts.Messages.clear();
        Prompts.YesNoAnswers = {false};
        Prompts.OpenAnswers = {c.Path};
        QTest::mouseClick(Main->Panel1->BtnLoad, Qt::LeftButton);
        ASSERT_EQ(Prompts.Messages.size(), 1);
        EXPECT_TRUE(Prompts.Messages[0].contains(QString::fromUtf8(c.Message))) << Prompts.Messages[0].toStdString();
        EXPECT_EQ(Main->Document.SymbolLibrary.Count, 5);
        EXPECT_EQ(Main->windowTitle(), caption);
        EXPECT_EQ(Main->Document.LibraryFile, five);

        // "Сохранить" and closing with Yes write five.glb, never the refused file.
        Main->Document.SymbolLibrary.Items[4].Code = 4444;
        QTest::mouseClick(Main->Panel1->Button2, Qt::LeftButton);
        EXPECT_EQ(state(c.Path), before);
        TGisSymbols back;
        ASSERT_TRUE(ReadLibrary(QFile::encodeName(five).toStdString(), back, false).Ok);
        EXPECT_EQ(back.Items[4].Code, 4444);
        Main->Document.SymbolLibrary.Items[4].Code = 105;
    }
    EXPECT_FALSE(QFile::exists(Dir.filePath("missing.glb")));

    Prompts.YesNoAnswers = {true};
    Main->close();
    EXPECT_FALSE(Main->isVisible());
    EXPECT_TRUE(Prompts.SaveDialogsShown.empty());
}

// Start-up with a damaged file: nothing was loaded, so Yes on closing asks
// for a name; cancelling keeps the window, and the damaged file is untouched.
TEST_F(FileCommands, WithoutAFileNameSavingAsksForOneAndCancellingKeepsTheWindow)
{
    const QByteArray damaged("GISSYMBOL6\x07\0\0\0", 14);
    const QString path = WriteBytes("damaged.glb", damaged);
    Prompts.OpenAnswers = {path};
    Start();
    ASSERT_EQ(Prompts.Messages.size(), 1);
    EXPECT_EQ(Main->windowTitle(), kCaption);
    EXPECT_TRUE(Main->Document.LibraryFile.isEmpty());

    Prompts.YesNoAnswers = {true};
    Prompts.SaveAnswers = {std::nullopt};
    Main->close();
    EXPECT_TRUE(Main->isVisible());
    ASSERT_EQ(Prompts.SaveDialogsShown.size(), 1u);
    EXPECT_EQ(Prompts.SaveDialogsShown[0].InitialDir, Main->StartDir);
    EXPECT_EQ(Bytes(path), damaged);

    // "Сохранить" asks too; the name chosen becomes the library's file.
    Main->Document.SymbolLibrary = MakeLibrary(2);
    Prompts.SaveAnswers = {Dir.filePath("new.glb")};
    QTest::mouseClick(Main->Panel1->Button2, Qt::LeftButton);
    EXPECT_EQ(Prompts.SaveDialogsShown.size(), 2u);
    EXPECT_EQ(Main->Document.LibraryFile, Dir.filePath("new.glb"));
    EXPECT_EQ(Main->windowTitle(), kCaption + " [" + Dir.filePath("new.glb") + "]");
    Main->Document.SymbolLibrary.Items[1].Code = 9;
    Prompts.YesNoAnswers = {true};
    Main->close();
    EXPECT_FALSE(Main->isVisible());
    EXPECT_EQ(Prompts.SaveDialogsShown.size(), 2u) << "the name is asked once";
    TGisSymbols back;
    ASSERT_TRUE(ReadLibrary(QFile::encodeName(Dir.filePath("new.glb")).toStdString(), back, false).Ok);
    EXPECT_EQ(back.Items[1].Code, 9);
    EXPECT_EQ(Bytes(path), damaged);
}

TEST_F(FileCommands, ExtraBytesOpenTheLibraryWithOneMessage)
{
    const QString clean = Write("clean.glb", MakeLibrary(3));
    const QString path = WriteBytes("tail.glb", Bytes(clean) + "tail!");
    Prompts.OpenAnswers = {path};
    Start();
    EXPECT_EQ(Main->Document.SymbolLibrary.Count, 3);
    ASSERT_EQ(Prompts.Messages.size(), 1);
    const QString& message = Prompts.Messages[0];
    EXPECT_TRUE(message.contains(path)) << message.toStdString();
    EXPECT_TRUE(message.contains(QString::fromUtf8("(5 байт)"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QString::fromUtf8("не будут сохранены"))) << message.toStdString();
    EXPECT_TRUE(message.contains(Dir.filePath("tail.bak"))) << message.toStdString();
    EXPECT_EQ(Main->windowTitle(), kCaption + " [" + path + "]");
    EXPECT_EQ(Bytes(Dir.filePath("tail.bak")), Bytes(clean) + "tail!");
    QTest::mouseClick(Main->Panel1->Button2, Qt::LeftButton);
    EXPECT_EQ(Bytes(path), Bytes(clean));
}

// The open dialog starts in the start folder at every load, also after a
// library from another folder has been loaded.
TEST_F(FileCommands, TheOpenDialogStartsInTheStartFolderAtEveryLoad)
{
    ASSERT_TRUE(QDir(Dir.path()).mkdir("elsewhere"));
    const QString other = Write("elsewhere/other.glb", MakeLibrary(2));
    Prompts.OpenAnswers = {other};
    Start();
    Prompts.YesNoAnswers = {false};
    Prompts.OpenAnswers = {std::nullopt};
    QTest::mouseClick(Main->Panel1->BtnLoad, Qt::LeftButton);
    ASSERT_EQ(Prompts.OpenDialogsShown.size(), 2u);
    for (const TFileDialogOptions& shown : Prompts.OpenDialogsShown)
        EXPECT_EQ(shown.InitialDir, Main->StartDir);
    EXPECT_EQ(Prompts.OpenDialogsShown[1].FileName, other) << "the library's file is proposed";
}

// Another program (a second editor, glbtool convert) writes the library
// while it is open: "Сохранить" and the close prompt's Yes ask first, and No
// saves nothing and keeps the edits and the window.
TEST_F(FileCommands, ASaveOverAFileChangedOnDiskAsksFirst)
{
    const QString path = Write("lib.glb", MakeLibrary(3));
    Prompts.OpenAnswers = {path};
    Start();
    Main->Document.SymbolLibrary.Items[2].Code = 3333;  // our edit
    TGisSymbols theirs = MakeLibrary(4);
    theirs.Items[3].Code = 4444;
    Write("lib.glb", theirs);
    const QByteArray theirBytes = Bytes(path);
    const QString question = QString::fromUtf8("изменён на диске");

    Prompts.YesNoAnswers = {false};
    QTest::mouseClick(Main->Panel1->Button2, Qt::LeftButton);
    ASSERT_EQ(Prompts.Questions.size(), 1);
    EXPECT_TRUE(Prompts.Questions[0].contains(question)) << Prompts.Questions[0].toStdString();
    EXPECT_TRUE(Prompts.Questions[0].contains(path));
    EXPECT_EQ(Bytes(path), theirBytes);

    Prompts.YesNoAnswers = {true, false};  // save the changes? yes; overwrite? no
    Main->close();
    EXPECT_TRUE(Main->isVisible());
    EXPECT_EQ(Prompts.Questions.size(), 3);
    EXPECT_EQ(Bytes(path), theirBytes);
    EXPECT_EQ(Main->Document.SymbolLibrary.Items[2].Code, 3333);
    EXPECT_TRUE(Prompts.Errors.isEmpty());

    Prompts.YesNoAnswers = {true};
    QTest::mouseClick(Main->Panel1->Button2, Qt::LeftButton);
    TGisSymbols back;
    ASSERT_TRUE(ReadLibrary(QFile::encodeName(path).toStdString(), back, false).Ok);
    EXPECT_EQ(back.Count, 3);
    EXPECT_EQ(back.Items[2].Code, 3333);
    // Our own save is what the file now is: the next one does not ask.
    const int asked = Prompts.Questions.size();
    QTest::mouseClick(Main->Panel1->Button2, Qt::LeftButton);
    EXPECT_EQ(Prompts.Questions.size(), asked);
}

// A library its owner may not write is replaced only when the user says so,
// and stays read-only.
TEST_F(FileCommands, AReadOnlyLibraryIsReplacedOnlyWhenTheUserSaysSo)
{
    const QString path = Write("ro.glb", MakeLibrary(3));
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0444), 0);
    Prompts.OpenAnswers = {path};
    Start();
    const QByteArray before = Bytes(path);
    Main->Document.SymbolLibrary.Items[1].Code = 2222;

    Prompts.YesNoAnswers = {false};
    QTest::mouseClick(Main->Panel1->Button2, Qt::LeftButton);
    ASSERT_EQ(Prompts.Questions.size(), 1);
    EXPECT_TRUE(Prompts.Questions[0].contains(QString::fromUtf8("защищён от записи")))
        << Prompts.Questions[0].toStdString();
    EXPECT_EQ(Bytes(path), before);

    Prompts.YesNoAnswers = {true};
    QTest::mouseClick(Main->Panel1->Button2, Qt::LeftButton);
    TGisSymbols back;
    ASSERT_TRUE(ReadLibrary(QFile::encodeName(path).toStdString(), back, false).Ok);
    EXPECT_EQ(back.Items[1].Code, 2222);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0444u);
}

// The other commands that can write the library's own file ("пересортировать",
// and an export or catalogue given its name) ask as "Сохранить" asks; the
// re-sorted file is then what the library's file is, so the next save does
// not take it for someone else's.
TEST_F(FileCommands, EveryCommandThatWritesTheLibrarysFileAsksAsASaveDoes)
{
    const QString path = Write("lib.glb", MakeLibrary(3));
    Prompts.OpenAnswers = {path};
    Start();
    const QString changed = QString::fromUtf8("изменён на диске");
    const QString readOnly = QString::fromUtf8("защищён от записи");
    Write("lib.glb", MakeLibrary(4));  // another program's newer file
    const QByteArray theirs = Bytes(path);

    struct TCase {
        const char* What;
        QAction* Command;
    };
    for (const TCase& c :
         {TCase{"resort", Main->N2}, TCase{"export", Main->NExportQgis}, TCase{"catalogue", Main->NCatalogue}}) {
        SCOPED_TRACE(c.What);
        Prompts.Questions.clear();
        Prompts.SaveAnswers = {path};
        Prompts.YesNoAnswers = {false};
        c.Command->trigger();
        ASSERT_EQ(Prompts.Questions.size(), 1);
        EXPECT_TRUE(Prompts.Questions[0].contains(changed)) << Prompts.Questions[0].toStdString();
        EXPECT_EQ(Bytes(path), theirs);
    }

    Prompts.Questions.clear();
    Prompts.SaveAnswers = {path};
    Prompts.YesNoAnswers = {true};
    Main->N2->trigger();
    EXPECT_EQ(Prompts.Questions.size(), 1);
    TGisSymbols back;
    ASSERT_TRUE(ReadLibrary(QFile::encodeName(path).toStdString(), back, false).Ok);
    EXPECT_EQ(back.Count, 3);
    QTest::mouseClick(Main->Panel1->Button2, Qt::LeftButton);
    EXPECT_EQ(Prompts.Questions.size(), 1) << "the editor's own re-sorted file is not someone else's";
    EXPECT_TRUE(Prompts.Errors.isEmpty());

    // Read-only: asked, and No leaves it.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0444), 0);
    const QByteArray before = Bytes(path);
    Prompts.Questions.clear();
    Prompts.SaveAnswers = {path};
    Prompts.YesNoAnswers = {false};
    Main->N2->trigger();
    ASSERT_EQ(Prompts.Questions.size(), 1);
    EXPECT_TRUE(Prompts.Questions[0].contains(readOnly)) << Prompts.Questions[0].toStdString();
    EXPECT_EQ(Bytes(path), before);
}

// A failed save and a backup that could not be made are errors with their
// cause, in the error box; the load goes on and the file stays as it was.
TEST_F(FileCommands, FailuresNameTheirCauseInTheErrorBox)
{
    const QString path = Write("lib.glb", MakeLibrary(3));
    WriteBytes("lib.bak", "the good old backup");
    TSafeFile::SetFaultForTests([](TSafeFileStep step) { return step == TSafeFileStep::Write ? ENOSPC : 0; });
    Prompts.OpenAnswers = {path};
    Start();
    EXPECT_EQ(Main->Document.SymbolLibrary.Count, 3);
    ASSERT_EQ(Prompts.Errors.size(), 1);
    EXPECT_TRUE(Prompts.Errors[0].contains(Dir.filePath("lib.bak")));
    EXPECT_TRUE(Prompts.Errors[0].contains(QString::fromLocal8Bit(std::strerror(ENOSPC))));
    EXPECT_EQ(Bytes(Dir.filePath("lib.bak")), "the good old backup");

    const QByteArray before = Bytes(path);
    Main->Document.SymbolLibrary.Items[1].Code = 2222;
    QTest::mouseClick(Main->Panel1->Button2, Qt::LeftButton);
    TSafeFile::SetFaultForTests({});
    ASSERT_EQ(Prompts.Errors.size(), 2);
    EXPECT_TRUE(Prompts.Errors[1].contains(path));
    EXPECT_TRUE(Prompts.Errors[1].contains(QString::fromLocal8Bit(std::strerror(ENOSPC))));
    EXPECT_TRUE(Prompts.Messages.isEmpty()) << "not the information box";
    EXPECT_EQ(Bytes(path), before);
}

// A file that cannot be replaced (the new file is complete and the system
// refuses to put it in place) or is refused half-way: to the user a file
// that cannot be written, with the reason and the old file's state below.
TEST_F(FileCommands, ASaveThatCannotReplaceTheFileSaysItCannotOpenIt)
{
    const QString path = Write("lib.glb", MakeLibrary(3));
    Prompts.OpenAnswers = {path};
    Start();
    const QByteArray before = Bytes(path);
    Main->Document.SymbolLibrary.Items[1].Code = 2222;
    for (const TSafeFileStep failing : {TSafeFileStep::Commit, TSafeFileStep::Write}) {
        SCOPED_TRACE(int(failing));
        Prompts.Errors.clear();
        TSafeFile::SetFaultForTests([failing](TSafeFileStep step) { return step == failing ? EPERM : 0; });
        QTest::mouseClick(Main->Panel1->Button2, Qt::LeftButton);
        TSafeFile::SetFaultForTests({});
        ASSERT_EQ(Prompts.Errors.size(), 1);
        EXPECT_EQ(Prompts.Errors[0], QString::fromUtf8("Невозможно открыть файл ") + path + " !\n" +
                                         QString::fromLocal8Bit(std::strerror(EPERM)) +
                                         QString::fromUtf8(". Прежний файл не изменён."));
        EXPECT_EQ(Bytes(path), before);
    }
}

}  // namespace
