// Connecting a control's signal to a handler of the main window that runs
// inside the window's error guard, from any of the window's source files.
#pragma once

#include "editor/TMain.h"

template <typename Sender, typename Signal>
void ConnectGuarded(TMain* main, Sender* sender, Signal signal, void (TMain::*handler)())
{
    QObject::connect(sender, signal, main, [main, handler] { main->Guard([&] { (main->*handler)(); }); });
}
