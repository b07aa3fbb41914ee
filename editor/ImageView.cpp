#include "editor/ImageView.h"

#include "editor/PicturePlayback.h"
#include "render/canvas/ScreenMetrics.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

TImageView::TImageView(QWidget* parent)
    : QWidget(parent), Shown(std::make_shared<const TMetafile>(0, 0, ScreenResolution()))
{
    setMouseTracking(true);
}

void TImageView::SetPicture(TMetafile picture)
{
    Shown = std::make_shared<const TMetafile>(std::move(picture));
    CacheValid = false;
    // Feedback drawn over the old picture means nothing over the new one.
    Overlay = QImage();
    update();
}

void TImageView::SetPicture(TMetafile picture, QImage rendered)
{
    SetPicture(std::move(picture));
    Cache = std::move(rendered);
    CacheValid = true;
}

void TImageView::SetOverlay(const QImage& overlay)
{
    Overlay = overlay;
    update();
}

const QImage& TImageView::Rendered()
{
    if (CacheValid)
        return Cache;
    // The picture's frame in pixels is the image's size when it was made.
    const int w = ScreenHmmToPixelsX(Shown->WidthHmm());
    const int h = ScreenHmmToPixelsY(Shown->HeightHmm());
    if (w <= 0 || h <= 0) {
        Cache = QImage();
    } else {
        // Opaque white under the picture, as the scroll box shows it, so
        // that XOR pens combine with white the way they do on screen. The
        // raster is reused while the size stays.
        if (Cache.size() != QSize(w, h))
            Cache = QImage(w, h, QImage::Format_RGB32);
        Cache.fill(Qt::white);
        PlayPicture(*Shown, Cache);
    }
    CacheValid = true;
    return Cache;
}

void TImageView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QImage& image = Rendered();
    if (!image.isNull())
        painter.drawImage(event->rect().topLeft(), image, event->rect());
    if (!Overlay.isNull())
        painter.drawImage(0, 0, Overlay);
}

void TImageView::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    emit MouseDown(event->button(), {event->modifiers(), event->buttons()}, p.x(), p.y());
}

void TImageView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    emit MouseMove({event->modifiers(), event->buttons()}, p.x(), p.y());
}

void TImageView::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    emit MouseUp(event->button(), {event->modifiers(), event->buttons()}, p.x(), p.y());
    if (event->button() == Qt::LeftButton && rect().contains(p))
        emit Click();
}

void TImageView::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    // Qt delivers the second press of a double click as this event; the
    // handlers see the double-click event first, then that press, marked.
    // Only the left button double-clicks: a quick second right press must
    // not finish a polyline.
    if (event->button() == Qt::LeftButton)
        emit DblClick();
    emit MouseDown(event->button(), {event->modifiers(), event->buttons(), true}, p.x(), p.y());
}

void TImageView::wheelEvent(QWheelEvent* event)
{
    // The window zooms and pans the view itself; the scroll box must not
    // scroll the image away.
    const QPoint p = event->position().toPoint();
    emit Wheel(event->angleDelta(), event->modifiers(), p.x(), p.y());
    event->accept();
}
