#pragma once

#include <QString>

// True when a top-level window of the desktop has exactly `title`. Where the
// platform offers no window search (no X display, say), this is said once on
// stderr and every window counts as gone.
bool WindowExists(const QString& title);
