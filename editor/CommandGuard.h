// The guard every command of the window runs in: a conversion error or any
// other exception is shown in the standard error box and ends the command
// there; nothing propagates into the Qt event loop.
#pragma once

#include <functional>

class TUserPrompts;

// Runs `command`; returns false when it failed and the error was shown.
bool Guard(TUserPrompts& prompts, const std::function<void()>& command);
