// "Импорт рисунка…" (Ctrl+I): an SVG drawing's strokes added to the symbol
// on the canvas as one undoable step, and selected. "Импорт символов…":
// every symbol a foreign file holds (an SVG symbol sheet, a QGIS style, any
// format of the registry that reads) added at the end of the library as
// new symbols, in one step. What could not be carried is said afterwards.
#include "editor/TMain.h"

#include "editor/DrawGrid.h"
#include "formats/FormatRegistry.h"
#include "editor/GuardedConnect.h"
#include "editor/LongTask.h"
#include "library/ModelEdits.h"
#include "editor/editing/ObjectCommands.h"
#include "formats/svg/SvgSymbols.h"
#include "library/SymbolCommands.h"

#include <QAction>
#include <QMenu>
#include <QSet>

#include <algorithm>

namespace {

// "Импортировано символов: 12; без потерь: 3, …" with the first losses
// named, or nothing when everything came across.
QString LossMessage(const TLossReport& report)
{
    const TLossCounts counts = CountLosses(report);
    if (counts.Lossy == 0 && counts.Left == 0)
        return {};
    QStringList named;
    for (const TSymbolLosses& s : report.Symbols)
        for (const TLoss& l : s.Losses)
            if (named.size() < 8 && !named.contains(l.Detail))
                named << l.Detail;
    return QString("Импортировано символов: %1; без потерь: %2, с потерями: %3, не импортировано: %4.\n%5")
        .arg(report.Symbols.size())
        .arg(counts.Exact)
        .arg(counts.Lossy)
        .arg(counts.Left)
        .arg(named.join('\n'));
}

}  // namespace

void TMain::ConnectImport()
{
    ConnectGuarded(this, aImportDrawing, &QAction::triggered, &TMain::aImportDrawingExecute);
    ConnectGuarded(this, NImportSymbols, &QAction::triggered, &TMain::NImportSymbolsClick);
}

void TMain::aImportDrawingExecute()
{
    if (!Document.ShownSymbol())
        return;
    ImportDialog.Filter = QStringLiteral("Рисунок SVG (*.svg)");
    const std::optional<QString> chosen = Prompts.ChooseOpenFile(ImportDialog);
    if (!chosen)
        return;
    ImportDialog.FileName = *chosen;
    // At the drawing's own size; a sheet gives its first symbol.
    const TImportResult read = ReadSvgFile(*chosen, {});
    if (!read.Ok) {
        Prompts.ShowError(QStringLiteral("Не удалось импортировать рисунок: ") + read.Error);
        return;
    }
    if (read.Library.Items.empty() || read.Library.Items.front().Strokes.empty()) {
        Prompts.ShowError(QStringLiteral("В рисунке нет линий и фигур, которые можно импортировать."));
        return;
    }
    if (!Tools.PickActive())
        ActivateTool(TToolButton::Pick);
    {
        TEditScope edit(Document, QStringLiteral("импорт рисунка"));
        TGisSymbol* symbol = Document.ShownSymbol();
        Document.Selection.Items = PasteStrokes(*symbol, Document.CurrentSymbol, read.Library.Items.front().Strokes);
        FitSelectionBox();
        RefreshAfterEdit({.View = true, .ObjectPanel = true});
    }
    TLossReport first = read.Losses;
    first.Symbols.resize(std::min<std::size_t>(1, first.Symbols.size()));
    const QString losses = LossMessage(first);
    if (!losses.isEmpty())
        Prompts.ShowMessage(losses);
}

void TMain::NImportSymbolsClick()
{
    ImportSymbolsDialog.Filter = OpenDialogFilter(true);
    const std::optional<QString> chosen = Prompts.ChooseOpenFile(ImportSymbolsDialog);
    if (!chosen)
        return;
    ImportSymbolsDialog.FileName = *chosen;
    const TFileFormat* format = FormatForFile(*chosen, false);
    if (!format || format->Id == "glb") {
        Prompts.ShowError(QStringLiteral("Формат файла не распознан: ") + *chosen);
        return;
    }
    TImportResult read;
    if (!RunLongTask(this, QStringLiteral("Импорт символов…"), [&] { read = format->Read(*chosen, {}); }))
        return;
    if (!read.Ok) {
        Prompts.ShowError(QStringLiteral("Не удалось импортировать символы: ") + read.Error);
        return;
    }
    {
        TEditScope edit(Document, QStringLiteral("импорт символов"));
        // A code the library already holds gets the next free one, as a new
        // symbol does.
        QSet<int32_t> codes;
        int32_t next = NextSymbolCode(Document.SymbolLibrary);
        for (const TGisSymbol& s : Document.SymbolLibrary.Items)
            codes.insert(s.Code);
        std::vector<TGisSymbol> added = read.Library.Items;
        for (const TGisSymbol& s : added)
            next = std::max(next, s.Code + 1);
        for (TGisSymbol& s : added) {
            if (codes.contains(s.Code))
                s.Code = next++;
            codes.insert(s.Code);
        }
        AppendSymbols(Document.SymbolLibrary, added);
        RefreshAfterEdit({.Rows = true, .List = true});
    }
    const QString losses = LossMessage(read.Losses);
    if (!losses.isEmpty())
        Prompts.ShowMessage(losses);
}
