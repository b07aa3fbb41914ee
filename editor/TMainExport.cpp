// "Экспорт в QGIS…": the whole library, without the symbols marked for
// deletion, written as one QGIS style.
#include "TMain.h"

#include "QgisStyle.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

#include <algorithm>

namespace {

QString U(const char* text)
{
    return QString::fromUtf8(text);
}

} // namespace

void TMain::ConnectExport()
{
    NExportQgis = PopupMenu1->addAction(U("Экспорт в QGIS…"));
    NExportQgis->setObjectName("NExportQgis");
    connect(NExportQgis, &QAction::triggered, this, [this] { Guard([this] { NExportQgisClick(); }); });
}

void TMain::NExportQgisClick()
{
    // The first time, the library's own name with the style's extension.
    if (QgisDialog.FileName.isEmpty() && !ProposedLibraryName().isEmpty()) {
        const QFileInfo library(ProposedLibraryName());
        QgisDialog.FileName = library.dir().filePath(library.completeBaseName() + ".xml");
    }
    QgisDialog.Filter = U("Стиль QGIS (*.xml)");
    QgisDialog.DefaultSuffix = "xml";
    const std::optional<QString> chosen = Prompts.ChooseSaveFile(QgisDialog);
    if (!chosen)
        return;
    QgisDialog.FileName = *chosen;

    std::vector<int32_t> indices;
    for (int32_t i = 0; i < int32_t(SymbolLibrary.Items.size()); ++i) {
        if (std::find(DeletedSymbols.begin(), DeletedSymbols.end(), i) == DeletedSymbols.end())
            indices.push_back(i);
    }
    QString error;
    if (!WriteQgisStyle(SymbolLibrary, indices, *chosen, &error))
        Prompts.ShowError(U("Не удалось записать стиль QGIS: ") + error);
}
