#include "PicturePlayback.h"

#include "PainterCanvas.h"
#include "ScreenMetrics.h"

#include <QPainter>

void PlayPicture(const TMetafile& picture, QImage& target)
{
    if (target.isNull() || picture.RecordCount() == 0)
        return;
    QPainter painter(&target);
    TPainterCanvas canvas(painter, ScreenResolution());
    picture.Play(canvas);
}
