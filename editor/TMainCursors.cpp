// The cursor shown over the edit view.
#include "editor/TMain.h"

#include "editor/ImageView.h"

void TMain::SetToolCursor(int32_t code)
{
    Image1->setCursor(Cursors.Cursor(code));
}
