// The canvas tools: the seven tool buttons, the mouse handlers of Image1 and
// the selection bookkeeping. The geometry is in SelectionGeometry, the
// feedback drawing in ToolFeedback; the handlers read the window's state,
// call them, and redraw the view on press and release only.
#include "TMain.h"

#include "GuardedConnect.h"
#include "ImageView.h"
#include "PainterCanvas.h"
#include "ScreenMetrics.h"
#include "ToolFeedback.h"

#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QToolButton>

#include <utility>

namespace {

// Cursor numbers of the tools.
constexpr int32_t kCursorHandMove = 12;
constexpr int32_t kCursorPick = 20;
constexpr int32_t kCursorPolygon = 30;
constexpr int32_t kCursorPolygonLine = 31;
constexpr int32_t kCursorPolygonEdit = 32;
constexpr int32_t kCursorPointNew = 40;

}  // namespace

void TMain::ConnectTools()
{
    const std::pair<QToolButton*, void (TMain::*)()> buttons[] = {
        {sbPick, &TMain::sbPickClick},         {sbEdit, &TMain::sbEditClick},
        {sbPolygon, &TMain::sbPolygonClick},   {sbLine, &TMain::sbLineClick},
        {sbSection, &TMain::sbSectionClick},   {sbEllipse, &TMain::sbEllipseClick},
        {sbRectangle, &TMain::sbRectangleClick},
    };
    for (const auto& [button, handler] : buttons)
        ConnectGuarded(this, button, &QToolButton::clicked, handler);

    connect(Image1, &TImageView::MouseDown, this, [this](Qt::MouseButton button, TMouseShift shift, int x, int y) {
        Guard([&] { Image1MouseDown(button, shift, x, y); });
    });
    connect(Image1, &TImageView::MouseMove, this,
            [this](TMouseShift shift, int x, int y) { Guard([&] { Image1MouseMove(shift, x, y); }); });
    connect(Image1, &TImageView::MouseUp, this, [this](Qt::MouseButton button, TMouseShift shift, int x, int y) {
        Guard([&] { Image1MouseUp(button, shift, x, y); });
    });
    connect(Image1, &TImageView::DblClick, this, [this] { Guard([this] { Image1DblClick(); }); });
    connect(Image1, &TImageView::Click, this, [this] { Guard([this] { Image1Click(); }); });
}

// ---- Selection bookkeeping ----

void TMain::UpdateSelectionBounds()
{
    StoreSelectionBox(
        SelectionBounds(SymbolLibrary, Selection, {SelMinX, SelMinY, SelMaxX, SelMaxY, SelCentreX, SelCentreY}));
}

void TMain::StoreSelectionBox(const TSelectionBox& box)
{
    SelMinX = box.MinX;
    SelMinY = box.MinY;
    SelMaxX = box.MaxX;
    SelMaxY = box.MaxY;
    SelCentreX = box.CentreX;
    SelCentreY = box.CentreY;
    PivotX = SelCentreX;
    PivotY = SelCentreY;
}

const TGisSymbol* TMain::ShownSymbol() const
{
    if (CurrentSymbol < 0 || std::size_t(CurrentSymbol) >= SymbolLibrary.Items.size())
        return nullptr;
    return &SymbolLibrary.Items[std::size_t(CurrentSymbol)];
}

TGisSymbol* TMain::ShownSymbol()
{
    return const_cast<TGisSymbol*>(std::as_const(*this).ShownSymbol());
}

TGisSelectItem TMain::HitTestStroke(int32_t x, int32_t y) const
{
    const TGisSymbol* symbol = ShownSymbol();
    if (!symbol)
        return TGisSelectItem{-1, -1, -1, 0, 0, 0, 0};
    return ::HitTestStroke(*symbol, CurrentSymbol, x, y);
}

int32_t TMain::HitTestHandle(int32_t px, int32_t py) const
{
    return ::HitTestHandle(View, ScreenToSymbol(px, py), CurrentDragFrame().Box, RotateMode, Selection.empty());
}

int32_t TMain::FindInSelection(int32_t symbolIndex, int32_t strokeIndex) const
{
    return ::FindInSelection(Selection, symbolIndex, strokeIndex);
}

void TMain::SelectInRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    Selection.clear();
    if (const TGisSymbol* symbol = ShownSymbol())
        Selection = ::SelectInRect(*symbol, CurrentSymbol, x1, y1, x2, y2);
    UpdateSelectionBounds();
}

TDragFrame TMain::CurrentDragFrame() const
{
    return TDragFrame{{SelMinX, SelMinY, SelMaxX, SelMaxY, SelCentreX, SelCentreY}, PivotX, PivotY, DragMode, RotateMode};
}

TPoint TMain::DragTransformPoint(int32_t x, int32_t y, int32_t pressX, int32_t pressY, int32_t curX,
                                 int32_t curY) const
{
    return ::DragTransformPoint(x, y, {pressX, pressY}, {curX, curY}, CurrentDragFrame());
}

TPoint TMain::SnapToVertex(TPoint p) const
{
    const TGisSelectItem hit = HitTestStroke(p.X, p.Y);
    return hit.OnVertex == 1 ? TPoint{hit.X, hit.Y} : p;
}

// ---- Feedback ----

QImage& TMain::BeginFeedbackFrame()
{
    // The frame is drawn in place, into the same raster every time: a fresh
    // screen-sized image per mouse move costs more in page faults than all
    // the drawing. The image lets go of it first, so it is not copied.
    Image1->SetOverlay(QImage());
    if (FeedbackFrame.size() != Image1->size() || FeedbackFrame.format() != CanvasSnapshot.format())
        FeedbackFrame = QImage(Image1->size(), CanvasSnapshot.format());
    // One block copy of the clean view erases the previous frame; the
    // image's own part of the snapshot lies past the scroll box's border.
    // An image larger than the screen-sized snapshot is white beyond it.
    const QRect area(Image1->mapTo(ScrollBox1, QPoint(0, 0)), Image1->size());
    if (!CanvasSnapshot.rect().contains(area))
        FeedbackFrame.fill(Qt::white);
    QPainter painter(&FeedbackFrame);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QPoint(0, 0), CanvasSnapshot, area);
    return FeedbackFrame;
}

void TMain::ShowToolFeedback(const std::function<void(TCanvas&)>& draw)
{
    {
        QPainter painter(&BeginFeedbackFrame());
        TPainterCanvas canvas(painter, ScreenResolution());
        canvas.SetMapMode(TMapMode::HiMetric);
        draw(canvas);
    }
    Image1->SetOverlay(FeedbackFrame);
}

void TMain::DrawDragFeedback(int32_t px, int32_t py)
{
    const TPoint current = ScreenToSymbol(px, py);
    const TGisSymbol* symbol = ShownSymbol();
    if (!symbol)
        return;
    XorDragShapes(BeginFeedbackFrame(), FeedbackScratch, View, *symbol, Selection, {PressX, PressY}, current,
                  CurrentDragFrame());
    Image1->SetOverlay(FeedbackFrame);
}

// ---- New strokes ----

uint8_t TMain::TwoPointToolKind() const
{
    return sbSection->isChecked() ? skPolyline : sbEllipse->isChecked() ? skOval : skRectangle;
}

void TMain::AddNewStroke(uint8_t kind, std::vector<TPoint> points)
{
    // With no symbol loaded there is nothing to draw into.
    TGisSymbol* symbol = ShownSymbol();
    if (!symbol)
        return;
    symbol->Strokes.push_back(MakeStroke(kind, std::move(points)));  // black pen of width 0, solid white fill
    symbol->StrokeCount = int32_t(symbol->Strokes.size());
    const int32_t index = symbol->StrokeCount - 1;
    Selection = {TGisSelectItem{CurrentSymbol, index, -1, 0, 0, 0, 0}};
    UpdateStrokeBounds(SymbolLibrary, CurrentSymbol, index);
    UpdateSelectionBounds();
    ShowSymbol(CurrentSymbol);
    ShowObjectProperties();
}

// ---- Tool buttons: each only sets its cursor ----

void TMain::sbPickClick() { SetToolCursor(kCursorPick); }
void TMain::sbEditClick() { SetToolCursor(kCursorPolygon); }
void TMain::sbPolygonClick() { SetToolCursor(kCursorPolygonLine); }
void TMain::sbLineClick() { SetToolCursor(kCursorPolygonLine); }
void TMain::sbSectionClick() { SetToolCursor(kCursorPointNew); }
void TMain::sbEllipseClick() { SetToolCursor(kCursorPointNew); }
void TMain::sbRectangleClick() { SetToolCursor(kCursorPointNew); }

// ---- Mouse handlers of Image1 ----

void TMain::Image1MouseDown(Qt::MouseButton, TMouseShift shift, int32_t px, int32_t py)
{
    const TPoint p = ScreenToSymbol(px, py);
    if (sbPick->isChecked()) {
        PickMouseDown(p, px, py);
    } else if (sbEdit->isChecked()) {
        const TGisSelectItem hit = HitTestStroke(p.X, p.Y);
        if (hit.OnVertex == 1) {
            Selection = {hit};
            PressX = p.X;
            PressY = p.Y;
            Pressed = true;
        }
    } else if (sbSection->isChecked() || sbEllipse->isChecked() || sbRectangle->isChecked()) {
        PressX = p.X;
        PressY = p.Y;
        Pressed = true;
    } else if (sbPolygon->isChecked() || sbLine->isChecked()) {
        // The double click's own press has already placed its point.
        if (shift.Double)
            return;
        const TPoint at = SnapToVertex(p);
        if (Drawing)
            NewPoints.push_back(at);
        else
            NewPoints = {at};
        Pressed = true;
        Drawing = true;
    }
}

void TMain::PickMouseDown(TPoint p, int32_t px, int32_t py)
{
    const TGisSelectItem hit = HitTestStroke(p.X, p.Y);
    DragMode = HitTestHandle(px, py);
    if (DragMode == hcCentre && !Selection.empty()) {
        RotateMode = !RotateMode;
        Pressed = true;
    } else if (DragMode != hcNone && !Selection.empty()) {
        Pressed = true;  // a handle beats a stroke under it
    } else if (hit.SymbolIndex < 0 || hit.StrokeIndex < 0) {
        Selection.clear();
        Pressed = false;
    } else {
        // A member of the selection drags the whole selection.
        if (FindInSelection(hit.SymbolIndex, hit.StrokeIndex) == -1) {
            Selection = {hit};
            RotateMode = false;
        }
        Pressed = true;
    }
    PressX = p.X;
    PressY = p.Y;
    if (Selection.empty())
        ShowObjectProperties();
    ShowSymbol(CurrentSymbol);
}

void TMain::Image1MouseMove(TMouseShift shift, int32_t px, int32_t py)
{
    const TPoint p = ScreenToSymbol(px, py);
    Label1->setText(QString::number(p.X));
    Label2->setText(QString::number(p.Y));
    if (sbPick->isChecked()) {
        PickMouseMove(shift, p, px, py);
    } else if (sbEdit->isChecked()) {
        EditMouseMove(p);
    } else if (sbSection->isChecked() || sbEllipse->isChecked() || sbRectangle->isChecked()) {
        if (!Pressed)
            return;
        const uint8_t kind = TwoPointToolKind();
        const std::vector<TPoint> shape{{PressX, PressY}, p};
        ShowToolFeedback([&](TCanvas& canvas) { DrawToolShape(canvas, View, kind, shape); });
    } else if (sbPolygon->isChecked() || sbLine->isChecked()) {
        if (!Drawing)
            return;
        std::vector<TPoint> shape = NewPoints;
        shape.push_back(SnapToVertex(p));
        const uint8_t kind = sbPolygon->isChecked() ? skPolygon : skPolyline;
        ShowToolFeedback([&](TCanvas& canvas) { DrawToolShape(canvas, View, kind, shape); });
    }
}

void TMain::PickMouseMove(TMouseShift shift, TPoint p, int32_t px, int32_t py)
{
    // The cursor stays as it is while the selection is dragged.
    if (Pressed) {
        DrawDragFeedback(px, py);
        return;
    }
    if (shift.Held(Qt::LeftButton)) {
        const TPoint press{PressX, PressY};
        ShowToolFeedback([&](TCanvas& canvas) { DrawRubberBand(canvas, View, press, p); });
    }
    const int32_t code = HitTestHandle(px, py);
    if (shift.Shift() || code == hcNone)
        SetToolCursor(shift.Held(Qt::RightButton) ? kCursorHandMove : kCursorPick);
    else
        SetToolCursor(HandleCursor(code, RotateMode));
}

void TMain::EditMouseMove(TPoint p)
{
    // The dragged vertex still stands at its old place for this test.
    const TGisSelectItem hit = HitTestStroke(p.X, p.Y);
    if (hit.OnVertex == 1)
        p = {hit.X, hit.Y};
    if (const TGisStroke* stroke = Pressed ? SelectedStroke() : nullptr) {
        const int32_t vertex = Selection[0].PointIndex;
        std::vector<TPoint> shape = stroke->Points;
        if (vertex >= 0 && std::size_t(vertex) < shape.size())
            shape[std::size_t(vertex)] = p;
        ShowToolFeedback([&](TCanvas& canvas) { DrawToolShape(canvas, View, stroke->Kind, shape); });
    }
    SetToolCursor(hit.OnVertex == 1 ? kCursorPolygonEdit : hit.OnEdge == 1 ? kCursorPolygonLine : kCursorPolygon);
}

void TMain::Image1MouseUp(Qt::MouseButton button, TMouseShift, int32_t px, int32_t py)
{
    TEditScope edit(*this);
    const TPoint p = ScreenToSymbol(px, py);
    if (sbPick->isChecked()) {
        PickMouseUp(button, p);
    } else if (sbEdit->isChecked()) {
        if (Pressed)
            EditMouseUp(p);
    } else if (sbSection->isChecked() || sbEllipse->isChecked() || sbRectangle->isChecked()) {
        if (Pressed) {
            const uint8_t kind = TwoPointToolKind();
            AddNewStroke(kind, {{PressX, PressY}, p});
        }
    }
    Pressed = false;
}

void TMain::PickMouseUp(Qt::MouseButton button, TPoint p)
{
    if (Pressed) {
        TransformSelection(SymbolLibrary, Selection, {PressX, PressY}, p, CurrentDragFrame());
        ShowObjectProperties();
    } else if (button == Qt::LeftButton) {
        SelectInRect(PressX, PressY, p.X, p.Y);
        ShowObjectProperties();
    }
    ShowSymbol(CurrentSymbol);
}

void TMain::EditMouseUp(TPoint p)
{
    TGisStroke* stroke = SelectedStroke();
    if (!stroke)
        return;
    const TPoint at = SnapToVertex(p);
    const int32_t vertex = Selection[0].PointIndex;
    if (vertex >= 0 && std::size_t(vertex) < stroke->Points.size())
        stroke->Points[std::size_t(vertex)] = at;
    UpdateStrokeBounds(*stroke);
    UpdateSelectionBounds();
    ShowSymbol(CurrentSymbol);
    ShowObjectProperties();
}

void TMain::Image1DblClick()
{
    TEditScope edit(*this);
    if (!Drawing || !(sbPolygon->isChecked() || sbLine->isChecked()))
        return;
    AddNewStroke(sbPolygon->isChecked() ? skPolygon : skPolyline, NewPoints);
    Drawing = false;
    NewPoints.clear();
}

void TMain::Image1Click()
{
    // The object commands' shortcuts act while the scroll box has the focus.
    ScrollBox1->setFocus(Qt::MouseFocusReason);
}
