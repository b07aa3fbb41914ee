#include "editor/PicturePlayback.h"

#include "render/canvas/PainterCanvas.h"
#include "render/canvas/ScreenMetrics.h"

#include <QPainter>

void PlayPicture(const TMetafile& picture, QImage& target)
{
    if (target.isNull() || picture.RecordCount() == 0)
        return;
    QPainter painter(&target);
    TPainterCanvas canvas(painter, ScreenResolution());
    picture.Play(canvas);
}

QImage RenderPicture(const TMetafile& picture)
{
    // The picture's frame in pixels is the image's size when it was made.
    const int w = ScreenHmmToPixelsX(picture.WidthHmm());
    const int h = ScreenHmmToPixelsY(picture.HeightHmm());
    if (w <= 0 || h <= 0)
        return {};
    // Opaque white under the picture, as the scroll box shows it, so that
    // XOR pens combine with white the way they do on screen.
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    PlayPicture(picture, image);
    return image;
}
