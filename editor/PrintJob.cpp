#include "editor/PrintJob.h"

#include "editor/LongTask.h"

#include <QFile>
#include <QPrinter>

namespace {

// After a print that ended early: true when nothing of it went out. Qt's
// PDF and CUPS engines cannot abort; the painter's end has written the file
// or handed the spooler what was drawn.
bool NothingWentOut(QPrinter& printer)
{
    if (printer.printerState() == QPrinter::Aborted)
        return true;
    if (printer.outputFileName().isEmpty())
        return false;
    QFile::remove(printer.outputFileName());
    return true;
}

}  // namespace

TPrintOutcome RunPrintJob(QWidget* window, QPrinter& printer, const std::function<bool(QPrinter*)>& printSheet)
{
    bool painted = false;
    bool ranToItsEnd = false;
    try {
        ranToItsEnd = RunLongTask(window, QString::fromUtf8("Печать…"), [&] { painted = printSheet(&printer); });
    } catch (...) {
        NothingWentOut(printer);
        throw;
    }
    if (ranToItsEnd)
        return painted ? TPrintOutcome::Printed : TPrintOutcome::Failed;
    return NothingWentOut(printer) ? TPrintOutcome::Stopped : TPrintOutcome::StoppedIncomplete;
}

QString PrintOutcomeMessage(TPrintOutcome outcome, const QPrinter& printer)
{
    switch (outcome) {
    case TPrintOutcome::Printed: return {};
    case TPrintOutcome::Failed:
        if (!printer.outputFileName().isEmpty())
            return QString::fromUtf8("Не удалось записать файл %1.").arg(printer.outputFileName());
        return QString::fromUtf8("Принтер %1 не принял задание.").arg(printer.printerName());
    case TPrintOutcome::Stopped: return QString::fromUtf8("Печать остановлена, ничего не напечатано.");
    case TPrintOutcome::StoppedIncomplete:
        return QString::fromUtf8("Печать остановлена, но принтер не дал отменить задание: "
                                 "лист может выйти неполным.");
    }
    return {};
}
