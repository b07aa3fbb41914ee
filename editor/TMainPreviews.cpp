// The preview buttons: the current symbol on the test figure.
#include "TMain.h"

#include <QWidget>

void TMain::ConnectPreviews() {}
