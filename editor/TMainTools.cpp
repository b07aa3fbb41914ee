// The canvas tools: the seven tool buttons, the mouse handlers of Image1 and
// the selection bookkeeping.
#include "TMain.h"

#include <QWidget>

void TMain::ConnectTools() {}

void TMain::UpdateSelectionBounds() {}
