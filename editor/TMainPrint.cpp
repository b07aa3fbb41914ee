// Printing: the report sheet of the current symbol and its preview.
#include "TMain.h"

#include "Cp1251.h"
#include "DrawGrid.h"
#include "GuardedConnect.h"
#include "ImageView.h"
#include "ReportDescription.h"
#include "ReportPainter.h"
#include "ReportVariables.h"
#include "SymbolPreview.h"

#include <QDate>
#include <QLocale>
#include <QDir>
#include <QPrinter>
#include <QPushButton>
#include <QWidget>

struct TMain::TPrintState {
    TReportDescription Report = DefaultReportDescription();
    TReportVariables Variables;
};

namespace {

const QString ReportFileName = QStringLiteral("Untitled.frf");
const QString DefaultSheetNote = QStringLiteral("Печатается лист по умолчанию.");

}  // namespace

void TMain::ConnectPrinting()
{
    PrintState = std::make_shared<TPrintState>();
    ConnectGuarded(this, BitBtn2, &QPushButton::clicked, &TMain::BitBtn2Click);
}

void TMain::BitBtn2Click()
{
    const int64_t index = int64_t(DrawGrid1->Row()) * DrawGrid1->ColCount() + DrawGrid1->Col();
    if (index < 0 || index >= int64_t(SymbolLibrary.Items.size()))
        return;
    const TGisSymbol& symbol = SymbolLibrary.Items[std::size_t(index)];
    if (symbol.Length == 0 || symbol.Height == 0) {
        Prompts.ShowMessage(NoSymbolSizeMessage);
        return;
    }
    if (symbol.Length < 0 || symbol.Height < 0)
        return;

    TReportVariables& v = PrintState->Variables;
    v[StartPathVariable] = ReportStartPath(StartDir);
    v[WmfWidthVariable] = QString::number(Image1->Picture().WidthHmm());
    v[WmfHeightVariable] = QString::number(Image1->Picture().HeightHmm());
    v[SymbolIndexVariable] = QString::number(index);
    v[SymbolNameVariable] = QString::fromStdString(Cp1251ToUtf8(symbol.Name, sizeof symbol.Name));
    v[SymbolCodeVariable] = QString::number(symbol.Code);
    v[SymbolNumberVariable] = QString::number(symbol.Number);
    v[PrintDateVariable] = QLocale().toString(QDate::currentDate(), QLocale::ShortFormat);

    // A missing file keeps the sheet of the previous print; an unusable one
    // is said once and the built-in sheet printed.
    TReportLoad load = LoadReportDescription(ReportFileName);
    if (load.Status == TReportLoad::TStatus::Loaded) {
        PrintState->Report = std::move(*load.Description);
    } else if (load.Status == TReportLoad::TStatus::Refused) {
        PrintState->Report = DefaultReportDescription();
        Prompts.ShowMessage(load.Message + "\n" + DefaultSheetNote);
    }

    // The preview repaints when zoomed or printed: each paint reads the
    // pictures afresh from the working folder, with the state of this print.
    const std::shared_ptr<const TPrintState> state = std::make_shared<TPrintState>(*PrintState);
    Prompts.ShowPrintPreview([state](QPrinter* printer) {
        TReportPictures pictures(QDir::currentPath());
        PrintReport(state->Report, state->Variables, pictures, *printer);
    });
}
