// The cursor shown over the canvas.
#include "TMain.h"

#include "ImageView.h"

void TMain::SetToolCursor(int32_t code)
{
    Image1->setCursor(Cursors.Cursor(code));
}
