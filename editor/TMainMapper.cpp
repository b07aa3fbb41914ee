// Libraries of other programs in the window: a file of a format that the
// registry reads (OpenOrienteering Mapper's .omap, .xmap) opens as a new,
// unsaved library with its loss report beside it; "Сохранить" then asks for a
// .glb name and never writes over the foreign file. "Экспорт в Mapper…" in
// the list's context menu writes the unmarked symbols as a Mapper file.
#include "editor/TMain.h"

#include "editor/DrawGrid.h"
#include "formats/FormatRegistry.h"
#include "editor/GuardedConnect.h"
#include "editor/LongTask.h"
#include "editor/LossWindow.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

namespace {

const char* const kCaption = "Редактор примитивов для GIS";

// The reading format of a file that is not our own library, or nullptr.
const TFileFormat* ForeignFormat(const QString& path)
{
    const TFileFormat* format = FormatForFile(path, false);
    return format && format->Id != "glb" ? format : nullptr;
}

}  // namespace

bool TMain::IsForeignLibrary(const QString& path) const
{
    return ForeignFormat(path) != nullptr;
}

void TMain::OpenForeignLibrary(const QString& path)
{
    const TFileFormat* format = ForeignFormat(path);
    TImportResult read;
    if (!RunLongTask(this, QString::fromUtf8("Загрузка библиотеки…"), [&] { read = format->Read(path, {}); }))
        return;
    if (!read.Ok) {
        Prompts.ShowError(read.Error);
        return;
    }
    // A new library: no file (the first save asks for a .glb of its own),
    // no stamp, no marks, no history.
    TReadLibrary fresh;
    fresh.Library = std::move(read.Library);
    Document.Load(std::move(fresh));
    OpenDialog1.FileName = QFileInfo(path).dir().filePath(QFileInfo(path).completeBaseName() + ".glb");
    LineWmfSymbol = -1;
    ClearHistory();
    InvalidateThumbnails();
    SetSymbolRowCount();
    Document.Selection.Clear();
    Tools.DropPresses();
    ShowObjectProperties();
    Document.CurrentSymbol = 0;
    setWindowTitle(QString::fromUtf8(kCaption) + " [" + QDir::toNativeSeparators(path) +
                   QString::fromUtf8(" — не сохранена]"));
    DrawGrid1->SetRow(0);
    DrawGrid1->SetCol(0);
    ShowSymbol();
    DrawGrid1->Repaint();
    if (!read.Warning.isEmpty())
        Prompts.ShowMessage(read.Warning);
    ShowLosses(read.Losses);
}

bool TMain::MaySaveAsLibrary(const QString& target)
{
    // A name that another format claims (a Mapper file above all) would get
    // our library's bytes under its own extension.
    const QString extension = QFileInfo(target).suffix().toLower();
    bool foreign = false;
    for (const TFileFormat& format : AllFormats())
        if (format.Id != "glb" && format.Extensions.contains(extension))
            foreign = true;
    if (!foreign)
        return true;
    Prompts.ShowError(QString::fromUtf8("Библиотека сохраняется только в файл .glb, не в ") +
                      QDir::toNativeSeparators(target));
    return false;
}

void TMain::ShowLosses(const TLossReport& report)
{
    delete LossWindow;
    LossWindow = new TLossWindow(report, Prompts, this);
    LossWindow->show();
}

void TMain::ConnectMapper()
{
    ConnectGuarded(this, NExportMapper, &QAction::triggered, &TMain::NExportMapperClick);
}

void TMain::NExportMapperClick()
{
    const TFileFormat* format = FormatById("omap");
    if (MapperDialog.FileName.isEmpty() && !ProposedLibraryName().isEmpty()) {
        const QFileInfo library(ProposedLibraryName());
        MapperDialog.FileName = library.dir().filePath(library.completeBaseName() + ".omap");
    }
    MapperDialog.Filter = format->Title + " (" + FormatPatterns(*format) + ")";
    MapperDialog.DefaultSuffix = "omap";
    const std::optional<QString> chosen = Prompts.ChooseSaveFile(MapperDialog);
    if (!chosen)
        return;
    MapperDialog.FileName = *chosen;
    const std::vector<int32_t> indices = Document.UnmarkedSymbols();
    TExportResult written;
    if (!RunLongTask(this, QString::fromUtf8("Экспорт в Mapper…"),
                     [&] { written = format->Write(*chosen, Document.SymbolLibrary, indices); }))
        return;
    if (!written.Ok) {
        Prompts.ShowError(QStringLiteral("Не удалось записать файл Mapper: ") + written.Error);
        return;
    }
    ShowLosses(written.Losses);
}
