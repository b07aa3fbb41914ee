// Printing: the report sheet of the current symbol and its preview.
#include "editor/TMain.h"

#include "editor/DataFolder.h"
#include "editor/DrawGrid.h"
#include "editor/GuardedConnect.h"
#include "editor/ImageView.h"
#include "editor/LongTask.h"
#include "report/ReportDescription.h"
#include "report/ReportPainter.h"
#include "report/ReportVariables.h"
#include "report/SheetStandIns.h"
#include "render/symbols/SymbolPreview.h"
#include "platform/TaskControl.h"
#include "editor/TopPanel.h"

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QPushButton>
#include <QWidget>

struct TMain::TPrintState {
    TReportDescription Report = DefaultReportDescription();
    TReportVariables Variables;
};

namespace {

const QString kReportFileName = QStringLiteral("Untitled.frf");
const QString kDefaultSheetNote = QStringLiteral("Печатается лист по умолчанию.");

}  // namespace

void TMain::ConnectPrinting()
{
    PrintState = std::make_shared<TPrintState>();
    ConnectGuarded(this, Panel1->BitBtn2, &QPushButton::clicked, &TMain::BitBtn2Click);
}

void TMain::BitBtn2Click()
{
    const int32_t index = CurrentCellSymbol();
    if (index < 0 || std::size_t(index) >= Document.SymbolLibrary.Items.size())
        return;
    const TGisSymbol& symbol = Document.SymbolLibrary.Items[std::size_t(index)];
    const TSymbolSize size = CheckSymbolSize(symbol);
    if (size == TSymbolSize::Missing)
        Prompts.ShowMessage(NoSymbolSizeMessage);
    if (size != TSymbolSize::Usable)
        return;

    // The sheet's words name the symbol its picture shows, when this run drew it.
    const bool drawnHere = LineWmfSymbol >= 0 && std::size_t(LineWmfSymbol) < Document.SymbolLibrary.Items.size();
    const int32_t pictured = drawnHere ? LineWmfSymbol : index;
    PrintState->Variables = PreviewSheetVariables(StartDir, Image1->Picture().WidthHmm(), Image1->Picture().HeightHmm(),
                                                  pictured, Document.SymbolLibrary.Items[std::size_t(pictured)]);

    // A missing file keeps the sheet of the previous print; an unusable one
    // is said once and the built-in sheet printed.
    TReportLoad load = LoadReportDescription(DataFilePath(kReportFileName, InstalledDataFolder()));
    if (load.Status == TReportLoad::TStatus::Loaded) {
        PrintState->Report = std::move(*load.Description);
    } else if (load.Status == TReportLoad::TStatus::Refused) {
        PrintState->Report = DefaultReportDescription();
        Prompts.ShowMessage(load.Message + "\n" + kDefaultSheetNote);
    }

    // The sheet's pictures are read once, on a worker: a fine pattern's
    // "line.wmf" runs to a hundred megabytes and more. The big ones are
    // drawn there too, into the images the preview shows: Qt's preview
    // paints on the window's thread, again at every zoom step. The print
    // itself plays the vectors, on a worker of its own. Both use the state
    // of this print. A stop shows no preview.
    const std::shared_ptr<const TPrintState> state = std::make_shared<TPrintState>(*PrintState);
    auto pictures = std::make_shared<TReportPictures>(QDir::currentPath());
    // The window still holds the picture "line.wmf" was saved from, and the
    // file is still that save: the sheet draws the held picture, sparing a
    // read of hundreds of megabytes and a second copy of its records.
    const std::shared_ptr<const TMetafile> held = Image1->SharedPicture();
    const QString lineWmf = QStringLiteral("line.wmf");
    if (held && held == LineWmfPicture.lock() && LineWmfStamp &&
        FileStampOf(QFile::encodeName(QDir(QDir::currentPath()).filePath(lineWmf)).toStdString()) == LineWmfStamp)
        pictures->Add(lineWmf, held);
    auto standIns = std::make_shared<TSheetStandIns>();
    if (!RunLongTask(this, QString::fromUtf8("Подготовка листа…"), [&] {
            *standIns = MakeSheetStandIns(state->Report, state->Variables, *pictures);
            CheckCancel();  // a stop asked at the end still shows no preview
        }))
        return;
    Prompts.ShowPrintPreview(
        [state, pictures, standIns](QPrinter* printer) {
            TReportPrintOptions options;
            options.StandIns = standIns.get();
            PrintReport(state->Report, state->Variables, *pictures, *printer, options);
        },
        [state, pictures](QPrinter* printer) {
            TReportPrintOptions options;
            options.DropJob = [printer] { printer->abort(); };
            return PrintReport(state->Report, state->Variables, *pictures, *printer, options);
        });
}
