#pragma once

#include "updater/InstallTransaction.h"
#include "updater/UpdaterArgs.h"
#include "updater/UpdaterHost.h"

// How often the awaited window is looked for, one second apart.
inline constexpr int WaitPauses = 100;
inline constexpr int WaitPauseMs = 1000;

// How the updater ends, as its exit status: a caller that waits for it can
// tell whether the update went in.
enum class TInstallStatus {
    Done = 0,  // installed, or nothing was asked for
    Failed = 1,  // not installed: the installation is as it was
    TimedOut = 2,  // the awaited window never closed: nothing was installed
};

// Waits for the window titled WaitTitle to go, extracts the archives and
// closes the window. Every way through ends with host.CloseWindow().
TInstallStatus RunInstall(const TUpdaterArgs& args, TUpdaterHost& host);

// Changes the working folder to that of the first archive, then installs
// all archives under InstallPath as one update: every file of every archive,
// or, after any failure, none. Each archive with something wrong gets a
// message box of its own. True when the update went in.
bool ExtractArchives(const TUpdaterArgs& args, TUpdaterHost& host, const TFaultHook& faults = {});

// What happens when the window has closed: after a second, ExecProgram is
// opened with InstallPath as its working folder.
void OpenAtExit(const TUpdaterArgs& args, TUpdaterHost& host);
