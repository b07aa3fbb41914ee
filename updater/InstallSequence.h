#pragma once

#include "UpdaterArgs.h"
#include "UpdaterHost.h"

// How often the awaited window is looked for, one second apart.
inline constexpr int WaitPauses = 100;
inline constexpr int WaitPauseMs = 1000;

// Waits for the window titled WaitTitle to go, extracts the archives and
// closes the window. Every way through ends with host.CloseWindow().
void RunInstall(const TUpdaterArgs& args, TUpdaterHost& host);

// Changes the working folder to that of the first archive, then extracts
// every archive in order under InstallPath. A failing archive is reported and
// the next one is tried.
void ExtractArchives(const TUpdaterArgs& args, TUpdaterHost& host);

// What happens when the window has closed: after a second, ExecProgram is
// opened with InstallPath as its working folder.
void OpenAtExit(const TUpdaterArgs& args, TUpdaterHost& host);
