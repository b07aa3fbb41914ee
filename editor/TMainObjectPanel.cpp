// The object panel: its refresh and the apply command.
#include "TMain.h"

#include <QWidget>

void TMain::ConnectObjectPanel() {}

void TMain::ShowObjectProperties()
{
    panelObject->setVisible(Selection.size() == 1);
}
