#pragma once

#include "updater/ProgressState.h"

#include <QString>

// Everything the install sequence needs from the outside world: the window
// system, the clock, the user and the desktop. The window implements it; tests
// script it so the real sequence runs without waiting or dialogs.
class TUpdaterHost {
public:
    virtual ~TUpdaterHost() = default;

    // True when a top-level window has exactly this title.
    virtual bool WindowExists(const QString& title) = 0;
    // Lets pending window messages be handled.
    virtual void ProcessMessages() = 0;
    // Waits `ms` milliseconds while the window stays responsive.
    virtual void Pause(int ms) = 0;
    // A plain message box with the application's title.
    virtual void ShowMessage(const QString& text) = 0;
    // The standard error box.
    virtual void ShowError(const QString& text) = 0;
    // A progress report from the extractor (moves the gauge).
    virtual void Progress(TProgressKind kind, qint64 size) = 0;
    // Closes the window; the program ends once the install sequence returns.
    virtual void CloseWindow() = 0;
    // Opens a program or document with `workDir` as its working folder.
    virtual void OpenProgram(const QString& program, const QString& workDir) = 0;
};
