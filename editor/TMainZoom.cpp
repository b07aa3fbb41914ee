// Zoom and pan of the editing view. The user's choice is a TViewZoom kept
// for the session; every redraw makes the view's mapping from it, so the
// rulers, frame, dots, strokes, feedback, hit tests and the X= / Y= read-out
// follow without knowing of it.
#include "editor/TMain.h"

#include "editor/GuardedConnect.h"
#include "editor/ImageView.h"
#include "render/canvas/ScreenMetrics.h"
#include "editor/TopPanel.h"

#include <QAction>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <cstdlib>

namespace {

// One notch of a wheel, in eighths of a degree.
constexpr int32_t kWheelNotch = 120;
// A notch pans one centimetre of the screen.
constexpr int32_t kWheelPan = 1000;
// The free border around a fitted symbol: room for the rulers.
constexpr int32_t kFitMargin = 1000;

}  // namespace

void TMain::ConnectZoom()
{
    ConnectGuarded(this, aZoomFit, &QAction::triggered, &TMain::ZoomToFit);
    ConnectGuarded(this, aZoomDesigned, &QAction::triggered, &TMain::ZoomToDesigned);
    connect(aZoomIn, &QAction::triggered, this, [this] { Guard([this] { ZoomStep(1); }); });
    connect(aZoomOut, &QAction::triggered, this, [this] { Guard([this] { ZoomStep(-1); }); });
    connect(Image1, &TImageView::Wheel, this, [this](QPoint angleDelta, Qt::KeyboardModifiers modifiers, int x, int y) {
        Guard([&] { Image1Wheel(angleDelta, modifiers, x, y); });
    });
    for (QScrollBar* bar : {EditViewHScroll, EditViewVScroll}) {
        // Only what the user does moves the view; setting a range does not.
        connect(bar, &QScrollBar::actionTriggered, this, [this] { Guard([this] { EditViewScrolled(); }); });
    }
    ShowZoomLabel();
}

void TMain::UpdateEditViewScrollBars()
{
    if (!EditViewHScroll)
        return;
    // The symbol's frame and strokes in view units from the origin, with a
    // margin, together with what the view shows now.
    const TGisSymbol* symbol = Document.ShownSymbol();
    const int64_t w = View.ViewWidth;
    const int64_t h = View.ViewHeight;
    const int64_t left = -int64_t(View.ViewOriginX);  // view's left edge, from the origin
    const int64_t top = View.ViewOriginY;  // view's top edge, downwards from the origin
    int64_t worldLeft = left, worldRight = left + w, worldTop = top, worldBottom = top + h;
    if (symbol) {
        const TSymbolBox box = SymbolExtent(*symbol);
        const int64_t s = View.ViewScale;
        worldLeft = std::min(worldLeft, box.MinX * s - kFitMargin);
        worldRight = std::max(worldRight, box.MaxX * s + kFitMargin);
        worldTop = std::min(worldTop, -box.MaxY * s - kFitMargin);
        worldBottom = std::max(worldBottom, -box.MinY * s + kFitMargin);
    }
    // The designed view is shown whole, its rulers and dots at the edges
    // too: the bars come only once the user has zoomed or panned, when the
    // picture is no longer that view (the wheel and the middle button pan
    // it at any time).
    const bool designed = Zoom == TViewZoom{};
    auto set = [designed](QScrollBar* bar, int64_t low, int64_t high, int64_t value, int64_t page) {
        const QSignalBlocker block(bar);
        bar->setRange(int(low), int(high));
        bar->setPageStep(int(std::max<int64_t>(page, 1)));
        bar->setSingleStep(kWheelPan);
        bar->setValue(int(value));
        bar->setVisible(high > low && !designed);
    };
    set(EditViewHScroll, worldLeft, worldRight - w, left, w);
    set(EditViewVScroll, worldTop, worldBottom - h, top, h);
    PlaceEditViewScrollBars();
}

void TMain::PlaceEditViewScrollBars()
{
    const QRect area = ScrollBox1->viewport()->geometry();
    const int thick = EditViewVScroll->sizeHint().width();
    const int high = EditViewHScroll->sizeHint().height();
    const bool both = EditViewHScroll->isVisible() && EditViewVScroll->isVisible();
    EditViewHScroll->setGeometry(area.left(), area.bottom() + 1 - high, area.width() - (both ? thick : 0), high);
    EditViewVScroll->setGeometry(area.right() + 1 - thick, area.top(), thick, area.height() - (both ? high : 0));
    EditViewHScroll->raise();
    EditViewVScroll->raise();
}

void TMain::EditViewScrolled()
{
    // The slider's new place is known before its value changes.
    const int64_t left = EditViewHScroll->sliderPosition();
    const int64_t top = EditViewVScroll->sliderPosition();
    SetZoom(PanBy(Zoom, -left - View.ViewOriginX, top - View.ViewOriginY));
}

void TMain::ShowZoomLabel()
{
    if (Panel1->ZoomLabel)
        Panel1->ZoomLabel->setText(QStringLiteral("×%1").arg(Zoom.Scale));
}

void TMain::SetZoom(const TViewZoom& zoom)
{
    Zoom = zoom;
    ShowZoomLabel();
    ShowSymbol();
}

QPoint TMain::PixelToView(int32_t px, int32_t py) const
{
    return QPoint(View.ViewOriginX + ScreenPixelsToHmmX(px - View.OriginPixel.X),
                  View.ViewOriginY - ScreenPixelsToHmmY(py - View.OriginPixel.Y));
}

void TMain::ZoomStepAt(int32_t direction, int32_t px, int32_t py)
{
    const int32_t scale = NextViewScale(Zoom.Scale, direction);
    if (scale == Zoom.Scale)
        return;
    const QPoint at = PixelToView(px, py);
    SetZoom(ZoomAbout(Zoom, View, scale, at.x(), at.y()));
}

void TMain::ZoomStep(int32_t direction)
{
    ZoomStepAt(direction, Image1->width() / 2, Image1->height() / 2);
}

void TMain::ZoomToFit()
{
    const TGisSymbol* symbol = Document.ShownSymbol();
    if (!symbol)
        return;
    SetZoom(FitZoom(ScreenPixelsToHmmX(Image1->width()), ScreenPixelsToHmmY(Image1->height()), SymbolExtent(*symbol),
                    kFitMargin));
}

void TMain::ZoomToDesigned()
{
    SetZoom(TViewZoom{});
}

void TMain::Image1Wheel(QPoint angleDelta, Qt::KeyboardModifiers modifiers, int32_t px, int32_t py)
{
    if (modifiers & Qt::ControlModifier) {
        // Fine-grained wheels send parts of a notch: a step per whole notch.
        WheelZoomRest += angleDelta.y() != 0 ? angleDelta.y() : angleDelta.x();
        while (std::abs(WheelZoomRest) >= kWheelNotch) {
            const int32_t direction = WheelZoomRest > 0 ? 1 : -1;
            WheelZoomRest -= direction * kWheelNotch;
            ZoomStepAt(direction, px, py);
        }
        return;
    }
    // Shift turns the wheel across; a tilting wheel pans across by itself.
    int64_t across = angleDelta.x();
    int64_t down = angleDelta.y();
    if (modifiers & Qt::ShiftModifier) {
        across += down;
        down = 0;
    }
    if (across == 0 && down == 0)
        return;
    // Turning away from the user shows what lies above (or to the left).
    SetZoom(PanBy(Zoom, across * kWheelPan / kWheelNotch, -down * kWheelPan / kWheelNotch));
}

bool TMain::PanMouseDown(Qt::MouseButton button, int32_t px, int32_t py)
{
    if (button != Qt::MiddleButton)
        return false;
    PanPress = QPoint(px, py);
    PanStart = Zoom;
    Image1->setCursor(Qt::ClosedHandCursor);
    return true;
}

bool TMain::PanMouseMove(int32_t px, int32_t py)
{
    if (!PanPress)
        return false;
    // Measured from the press, so that rounding never adds up.
    const int32_t dx = ScreenPixelsToHmmX(px - PanPress->x());
    const int32_t dy = ScreenPixelsToHmmY(py - PanPress->y());
    const TViewZoom zoom = PanBy(PanStart, dx, -int64_t(dy));
    if (zoom != Zoom)
        SetZoom(zoom);
    return true;
}

bool TMain::PanMouseUp(Qt::MouseButton button)
{
    if (!PanPress)
        return false;
    if (button == Qt::MiddleButton) {
        PanPress.reset();
        SetToolCursor(Tools.ActiveCursor());
    }
    return true;
}
