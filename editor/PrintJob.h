// The real print of a sheet, run on a worker so that a long one (a fine
// pattern's picture of millions of records, played as vectors) neither
// freezes the window nor keeps the user from stopping it.
#pragma once

#include <QString>

#include <functional>

class QPrinter;
class QWidget;

enum class TPrintOutcome {
    Printed,
    Failed,  // the printer or the file could not be painted on
    Stopped,  // stopped by the user; nothing went out
    StoppedIncomplete,  // stopped, but the printer could not drop the job
};

// Runs printSheet(&printer) in RunLongTask over `window`. printSheet draws
// the sheet and returns false when the printer cannot be painted on; a stop
// reaches it as TTaskCancelled (it asks the printer to abort the job before
// its painter ends). After a stop or a failure, a job that the printer did
// not drop is removed when it went to a file: a cut-off sheet must not pass
// for the sheet. Other exceptions of printSheet pass through.
TPrintOutcome RunPrintJob(QWidget* window, QPrinter& printer, const std::function<bool(QPrinter*)>& printSheet);

// What the user is told of an outcome; empty for Printed.
QString PrintOutcomeMessage(TPrintOutcome outcome, const QPrinter& printer);
