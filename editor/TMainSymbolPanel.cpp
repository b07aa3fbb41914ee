// The symbol panel and the library commands.
#include "TMain.h"

#include <QWidget>

void TMain::ConnectSymbolPanel() {}
