// Work that may take seconds (previews of fine patterns, saving or loading a
// large library, checks over many symbols) runs on a worker thread while
// the window goes on repainting. Until it ends the window takes no input
// (the work reads the library, which must not change under it); Escape
// stops it. Past a moment a progress window with "Отмена" appears.
#pragma once

#include <QString>

#include <functional>

class QWidget;

// How long the work runs before the progress window shows.
constexpr int kProgressDelayMs = 300;

// Runs `work` on a worker thread with a task control current there (see
// platform/TaskControl.h), and returns once it has ended: true when it ran
// to its end, false when the user stopped it (the work threw
// TTaskCancelled; whatever it built is dropped). Any other exception of the
// work is thrown again here, on the window's thread. `text` is the progress
// window's line. The work must not touch widgets.
bool RunLongTask(QWidget* window, const QString& text, const std::function<void()>& work);

// For tests: while on, every long task is stopped at its first check, as if
// Escape came at once, so a test sees what a stop leaves without a race.
void SetLongTaskStopForTests(bool on);
