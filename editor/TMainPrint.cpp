// Printing: the report sheet and its preview.
#include "TMain.h"

#include <QWidget>

void TMain::ConnectPrinting() {}
