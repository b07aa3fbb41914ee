#include "PicturePlayback.h"

#include "PainterCanvas.h"
#include "ScreenMetrics.h"

#include <QPainter>
#include <QThread>

#include <algorithm>
#include <thread>
#include <vector>

namespace {

void PlayBand(const TMetafile& picture, QImage& target, int top, int bottom)
{
    QImage band(target.scanLine(top), target.width(), bottom - top, target.bytesPerLine(), target.format());
    QPainter painter(&band);
    painter.translate(0, -top);
    TPainterCanvas canvas(painter, ScreenResolution());
    picture.Play(canvas);
}

}  // namespace

void PlayPicture(const TMetafile& picture, QImage& target, int bands)
{
    if (target.isNull() || picture.RecordCount() == 0)
        return;
    if (bands <= 0)
        bands = std::clamp(QThread::idealThreadCount(), 1, 4);
    // Bands of whole 8-row periods, none of them tiny.
    const int rowsPerBand = ((target.height() + bands - 1) / bands + 7) / 8 * 8;
    if (bands == 1 || rowsPerBand < 64) {
        PlayBand(picture, target, 0, target.height());
        return;
    }
    std::vector<std::thread> helpers;
    for (int top = rowsPerBand; top < target.height(); top += rowsPerBand) {
        const int bottom = std::min(top + rowsPerBand, target.height());
        helpers.emplace_back([&picture, &target, top, bottom] { PlayBand(picture, target, top, bottom); });
    }
    PlayBand(picture, target, 0, std::min(rowsPerBand, target.height()));
    for (std::thread& t : helpers)
        t.join();
}
