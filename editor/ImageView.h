// TImageView: the image control of the edit view. It shows a recorded
// picture unscaled at its top-left corner over the white of the scroll box.
// The picture is played once into a cached raster after each change, so
// repaints (mouse moves, exposes) only copy pixels.
#pragma once

#include <memory>

#include "render/metafile/Metafile.h"
#include "editor/editing/MouseShift.h"

#include <QImage>
#include <QWidget>

class TImageView : public QWidget {
    Q_OBJECT
public:
    explicit TImageView(QWidget* parent = nullptr);

    // Replaces the picture; it is shown at the next paint.
    void SetPicture(TMetafile picture);
    // Replaces the picture with one already played into `rendered`
    // (RenderPicture, done off the window's thread for a large picture).
    void SetPicture(TMetafile picture, QImage rendered);
    const TMetafile& Picture() const { return *Shown; }
    // The picture itself, for a print that draws it without a copy of its
    // millions of records.
    std::shared_ptr<const TMetafile> SharedPicture() const { return Shown; }

    // An image drawn over the picture (the tools' drag feedback); a null
    // image removes it, and so does a new picture.
    void SetOverlay(const QImage& overlay);

    // The picture as painted: white, with the picture played over it.
    const QImage& Rendered();

signals:
    void MouseDown(Qt::MouseButton button, TMouseShift shift, int x, int y);
    void MouseMove(TMouseShift shift, int x, int y);
    void MouseUp(Qt::MouseButton button, TMouseShift shift, int x, int y);
    void Click();
    void DblClick();
    // A turn of the wheel over the image (angle in eighths of a degree).
    void Wheel(QPoint angleDelta, Qt::KeyboardModifiers modifiers, int x, int y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    std::shared_ptr<const TMetafile> Shown;
    QImage Cache;
    bool CacheValid = false;
    QImage Overlay;
};
