// Start-up, the load and save commands, and closing.
#include "editor/TMain.h"

#include "editor/CommandGuard.h"
#include "editor/editing/CursorNumbers.h"
#include "editor/CursorRegistry.h"
#include "editor/DataFolder.h"
#include "editor/DrawGrid.h"
#include "editor/ImageView.h"
#include "library/LibraryFile.h"
#include "editor/LongTask.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include "formats/FormatRegistry.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>

namespace {

const char* const kCaption = "Редактор примитивов для GIS";
const char* const kSaveQuestion = "Сохранить изменения ?";
const char* const kDefaultFileName = "Symbols.glb";

std::string FileSystemName(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

}  // namespace

TMain::TMain(TUserPrompts& prompts, QWidget* parent) : QMainWindow(parent), Prompts(prompts)
{
    BuildLayout();
    FormCreate();
}

TMain::~TMain()
{
    // The application's signals (focusChanged) must not reach handlers of a
    // window whose TMain part is already gone while QWidget tears down.
    if (qApp)
        disconnect(qApp, nullptr, this, nullptr);
}

bool TMain::Guard(const std::function<void()>& command)
{
    return ::Guard(Prompts, command);
}

void TMain::FormCreate()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize screenSize = screen ? screen->size() : QSize(1, 1);
    CanvasSnapshot = QImage(screenSize, QImage::Format_RGB32);
    CanvasSnapshot.fill(Qt::white);

    StartDir = QDir::currentPath();

    OpenDialog1.FileName = kDefaultFileName;
    OpenDialog1.InitialDir = StartDir;
    OpenDialog1.Filter = OpenDialogFilter();
    OpenDialog1.DefaultSuffix = "glb";
    SaveDialog1.Filter = "GIS Symbols (*.glb)";
    SaveDialog1.DefaultSuffix = "glb";

    Cursors.RegisterFiles(DataFolderFor("cur", StartDir, InstalledDataFolder()));
}

void TMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (FirstShowDone)
        return;
    FirstShowDone = true;
    // After the window has appeared, so that the open dialog comes up over
    // it and the edit view has its final size.
    QMetaObject::invokeMethod(
        this, [this] { Guard([this] { FormShow(); }); }, Qt::QueuedConnection);
}

void TMain::FormShow()
{
    BtnLoadClick();
    SetToolCursor(kCursorPick);
    Document.CurrentSymbol = 0;
    // Only now is the library there to choose from: the load runs its
    // reading on a worker and resets the list when it has read.
    if (StartSymbol && *StartSymbol >= 0 && *StartSymbol < Document.SymbolLibrary.Count) {
        DrawGrid1->SetRow(*StartSymbol / 2);
        DrawGrid1->SetCol(*StartSymbol % 2);
        DrawGrid1->scrollTo(DrawGrid1->currentIndex());
    }
    // Without a window manager nobody gives the window the keyboard, and Qt
    // drops keys for a window it does not see as active; ask for it.
    activateWindow();
}

void TMain::BtnLoadClick()
{
    // A library that was to be saved and could not be stays open: loading
    // over it would lose the edits the user just asked to keep. Escape or
    // the close box at the question keeps it too.
    if (Document.SymbolLibrary.Count > 0 && !SaveIfAsked())
        return;

    OpenDialog1.InitialDir = StartDir;
    OpenDialog1.FileName = Document.LibraryFile.isEmpty() ? QString(kDefaultFileName) : Document.LibraryFile;
    const std::optional<QString> chosen = Prompts.ChooseOpenFile(OpenDialog1);
    if (!chosen)
        return;
    const QString path = QFileInfo(*chosen).absoluteFilePath();
    if (IsForeignLibrary(path))
        return OpenForeignLibrary(path);

    // A successful read also clears the deletion marks: they name positions
    // in the old library and would delete symbols of the new one. A refused
    // read keeps the library, and with it its file name and caption: the
    // next save must not overwrite the file that could not be read.
    // Read apart on a worker (a large library takes seconds); a stop keeps
    // the library that was held, as a refused file does, but says nothing.
    TReadLibrary loaded;
    if (!RunLongTask(this, QString::fromUtf8("Загрузка библиотеки…"),
                     [&] { loaded = TLibraryDocument::Read(*chosen); }))
        return;
    const TFileResult read = loaded.Result;
    if (!read.Ok) {
        Prompts.ShowMessage(QString::fromStdString(read.Message));
    } else {
        Document.Load(std::move(loaded));
        LineWmfSymbol = -1;
        ClearHistory();
        if (!read.Warning.empty())
            Prompts.ShowMessage(QString::fromStdString(read.Warning));
        // The library is open all the same; the user should know that the
        // copy they may count on is not there.
        if (!read.BackupError.empty())
            Prompts.ShowError(QString::fromStdString(read.BackupError));
    }

    // What follows runs whether or not the file could be read.
    InvalidateThumbnails();
    SetSymbolRowCount();
    Document.Selection.Clear();
    Tools.DropPresses();
    ShowObjectProperties();  // hides the panel and disables the object commands
    Document.CurrentSymbol = 0;
    if (read.Ok)
        ShowLibraryFileInCaption();
    DrawGrid1->SetRow(0);
    DrawGrid1->SetCol(0);
    ShowSymbol();
    DrawGrid1->Repaint();
}

void TMain::ShowLibraryFileInCaption()
{
    setWindowTitle(QString::fromUtf8(kCaption) + " [" + QDir::toNativeSeparators(Document.LibraryFile) + "]");
}

void TMain::Button2Click()
{
    SaveLibrary();
}

bool TMain::SaveLibrary()
{
    // Nothing was ever loaded: the library gets its file through the save
    // dialog. Cancelling it saves nothing (and keeps the window open).
    QString target = Document.LibraryFile;
    if (target.isEmpty()) {
        SaveDialog1.InitialDir = StartDir;
        SaveDialog1.FileName = kDefaultFileName;
        const std::optional<QString> chosen = Prompts.ChooseSaveFile(SaveDialog1);
        if (!chosen)
            return false;
        target = QFileInfo(*chosen).absoluteFilePath();
    }
    if (!MaySaveAsLibrary(target))
        return false;
    if (!MayOverwrite(target))
        return false;
    // A stop discards the new file and leaves the old one; nothing was saved.
    TFileResult written;
    if (!RunLongTask(this, QString::fromUtf8("Сохранение библиотеки…"), [&] { written = Document.Write(target); }))
        return false;
    if (!written.Ok) {
        Prompts.ShowError(QString::fromStdString(written.Message));
        return false;
    }
    if (Document.Saved(target, written))
        ShowLibraryFileInCaption();
    return true;
}

bool TMain::MayOverwrite(const QString& target)
{
    const std::optional<TFileStamp> now = FileStampOf(FileSystemName(target));
    if (!now)
        return true;  // nothing there to lose
    const QString name = QDir::toNativeSeparators(target);
    // Another editor or glbtool wrote the file since it was loaded or saved
    // here: saving would silently throw their work away.
    if (Document.ChangedSince(target, *now) &&
        !Prompts.AskToOverwrite(QString::fromUtf8("Файл %1 изменён на диске после того, как был загружен или "
                                                  "сохранён здесь. Перезаписать его? Изменения, сделанные в нём "
                                                  "другой программой, будут потеряны.")
                                    .arg(name)))
        return false;
    if (OwnerMayNotWrite(*now) &&
        !Prompts.AskToOverwrite(QString::fromUtf8("Файл %1 защищён от записи. Всё равно заменить его?").arg(name)))
        return false;
    return true;
}

bool TMain::FormClose()
{
    return SaveIfAsked();
}

bool TMain::SaveIfAsked()
{
    switch (Prompts.AskYesNoOrDismiss(QString::fromUtf8(kSaveQuestion))) {
    case TYesNoAnswer::No: return true;
    case TYesNoAnswer::Dismissed: return false;
    case TYesNoAnswer::Yes: break;
    }
    // What is typed into the symbol panel and not yet applied would be
    // left out of the file the user asked for.
    return SettleSymbolPanelEdits() && SaveLibrary();
}

// No closes without saving; Yes closes once the library is saved. A save
// that failed keeps the window open, so that the edits are not lost with it:
// the user can free the file or answer No. Escape or the close box at the
// question keeps the window open with its edits.
void TMain::closeEvent(QCloseEvent* event)
{
    bool close = false;
    Guard([&] { close = FormClose(); });
    if (close)
        event->accept();
    else
        event->ignore();
}
