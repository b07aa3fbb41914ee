// "Экспорт в QGIS…": the whole library, without the symbols marked for
// deletion, written as one QGIS style.
#include "editor/TMain.h"

#include "editor/GuardedConnect.h"
#include "editor/LongTask.h"
#include "render/export/QgisStyle.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

#include <algorithm>

namespace {

}  // namespace

void TMain::ConnectExport()
{
    ConnectGuarded(this, NExportQgis, &QAction::triggered, &TMain::NExportQgisClick);
    ConnectCatalogue();
    ConnectMapper();
    ConnectImport();
    ConnectCheck();
    ConnectCompare();
    ConnectBatchEdit();
    ConnectTable();
}

void TMain::NExportQgisClick()
{
    // The first time, the library's own name with the style's extension.
    if (QgisDialog.FileName.isEmpty() && !ProposedLibraryName().isEmpty()) {
        const QFileInfo library(ProposedLibraryName());
        QgisDialog.FileName = library.dir().filePath(library.completeBaseName() + ".xml");
    }
    QgisDialog.Filter = QStringLiteral("Стиль QGIS (*.xml)");
    QgisDialog.DefaultSuffix = "xml";
    const std::optional<QString> chosen = Prompts.ChooseSaveFile(QgisDialog);
    if (!chosen)
        return;
    QgisDialog.FileName = *chosen;
    // Over the library's own file it would be a save: the same questions.
    if (Document.IsLibraryFile(*chosen) && !MayOverwrite(QFileInfo(*chosen).absoluteFilePath()))
        return;

    const std::vector<int32_t> indices = Document.UnmarkedSymbols();
    // Thousands of symbols take seconds; a stop writes nothing.
    QString error;
    bool written = true;
    if (!RunLongTask(this, QString::fromUtf8("Экспорт в QGIS…"),
                     [&] { written = WriteQgisStyle(Document.SymbolLibrary, indices, *chosen, &error); }))
        return;
    if (!written)
        Prompts.ShowError(QStringLiteral("Не удалось записать стиль QGIS: ") + error);
}
