// "Экспорт в QGIS…": the whole library, without the symbols marked for
// deletion, written as one QGIS style.
#include "TMain.h"

#include "GuardedConnect.h"
#include "LongTask.h"
#include "QgisStyle.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

#include <algorithm>

namespace {

}  // namespace

void TMain::ConnectExport()
{
    NExportQgis = PopupMenu1->addAction(QStringLiteral("Экспорт в QGIS…"));
    NExportQgis->setObjectName("NExportQgis");
    ConnectGuarded(this, NExportQgis, &QAction::triggered, &TMain::NExportQgisClick);
    ConnectCatalogue();
    ConnectCheck();
    ConnectCompare();
    ConnectBatchEdit();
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

    std::vector<bool> marked(SymbolLibrary.Items.size(), false);
    for (int32_t d : DeletedSymbols)
        if (d >= 0 && std::size_t(d) < marked.size())
            marked[std::size_t(d)] = true;
    std::vector<int32_t> indices;
    for (int32_t i = 0; i < int32_t(SymbolLibrary.Items.size()); ++i) {
        if (!marked[std::size_t(i)])
            indices.push_back(i);
    }
    // Thousands of symbols take seconds; a stop writes nothing.
    QString error;
    bool written = true;
    if (!RunLongTask(this, QString::fromUtf8("Экспорт в QGIS…"),
                     [&] { written = WriteQgisStyle(SymbolLibrary, indices, *chosen, &error); }))
        return;
    if (!written)
        Prompts.ShowError(QStringLiteral("Не удалось записать стиль QGIS: ") + error);
}
