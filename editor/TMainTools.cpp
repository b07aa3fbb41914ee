// The edit tools in the window: the seven tool buttons and the mouse
// handlers of Image1. The handlers turn pixels into symbol points, forward
// to the active tool (editing/EditTool.h), then refresh what the tool
// asks for; the tool's feedback is drawn here over the snapshot of the view.
#include "editor/TMain.h"

#include "editor/editing/SnapView.h"
#include "editor/GuardedConnect.h"
#include "editor/ImageView.h"
#include "render/canvas/PainterCanvas.h"
#include "render/canvas/ScreenMetrics.h"
#include "editor/editing/SnapView.h"
#include "editor/editing/ToolFeedback.h"
#include "editor/editing/ToolTable.h"
#include "editor/TopPanel.h"

#include <QApplication>
#include <QButtonGroup>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QToolButton>

#include <utility>

void TMain::ConnectTools()
{
    for (std::size_t i = 0; i < Panel1->ToolButtons.size(); ++i) {
        QToolButton* button = Panel1->ToolButtons[i];
        ConnectGuarded(this, button, &QToolButton::clicked, &TMain::sbToolClick);
        // The tool follows the button however it gets checked.
        connect(button, &QToolButton::toggled, this, [this, tool = ToolTable()[i].Button](bool checked) {
            if (checked)
                Guard([&] { ActivateTool(tool); });
        });
    }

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
    // Escape reaches the window wherever the focus is (a drag grabs the
    // mouse, not the keyboard).
    qApp->installEventFilter(this);
}

void TMain::ActivateTool(TToolButton button)
{
    Tools.Activate(button);
    // The pick tool's handles stand on the view's box.
    FitSelectionBox();
}

// ---- Document.Selection ----

void TMain::FitSelectionBox()
{
    Document.Selection.Fit(Document.SymbolLibrary, Tools.Active().BoxRule());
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

void TMain::ShowToolFeedback(const TToolFeedback& feedback)
{
    using TKind = TToolFeedback::TKind;
    // The vertex tool's marks come with every move, a drag or not.
    if (feedback.Kind == TKind::None && feedback.VertexMarks.empty())
        return;
    if (feedback.Kind == TKind::DragSelection) {
        const TGisSymbol* symbol = Document.ShownSymbol();
        if (!symbol)
            return;
        XorDragShapes(BeginFeedbackFrame(), FeedbackScratch, View, *symbol, Document.Selection.Items, feedback.Press,
                      feedback.Current, feedback.Frame);
    } else {
        QPainter painter(&BeginFeedbackFrame());
        TPainterCanvas canvas(painter, ScreenResolution());
        canvas.SetMapMode(TMapMode::HiMetric);
        if (feedback.Kind == TKind::RubberBand)
            DrawRubberBand(canvas, View, feedback.Points[0], feedback.Points[1]);
        else if (feedback.Kind == TKind::Shape)
            DrawToolShape(canvas, View, feedback.ShapeKind, feedback.Points);
        DrawVertexMarks(canvas, View, TVertexMarks{feedback.VertexMarks, feedback.HoveredMark});
    }
    Image1->SetOverlay(FeedbackFrame);
}

void TMain::ApplyToolEffects(const TToolEffects& effects)
{
    RefreshAfterEdit({.View = effects.Redraw, .ObjectPanel = effects.ObjectPanel});
}

// ---- Tool buttons: a click only sets the cursor (the check activated the tool) ----

void TMain::sbToolClick()
{
    SetToolCursor(Tools.ActiveCursor());
}

// ---- Mouse handlers of Image1 ----

void TMain::Image1MouseDown(Qt::MouseButton button, TMouseShift shift, int32_t px, int32_t py)
{
    // The middle button pans the view and is no tool's.
    if (PanMouseDown(button, px, py))
        return;
    const TToolEvent event{ScreenToSymbol(px, py), button, shift};
    ApplyToolEffects(Tools.Active().Press(ToolContext(), event));
}

void TMain::Image1MouseMove(TMouseShift shift, int32_t px, int32_t py)
{
    if (PanMouseMove(px, py))
        return;
    const TToolEvent event{ScreenToSymbol(px, py), Qt::NoButton, shift};
    Panel1->ShowMousePosition(event.At.X, event.At.Y);
    const TToolFeedback feedback = Tools.Active().Move(ToolContext(), event);
    ShowToolFeedback(feedback);
    if (feedback.Cursor)
        SetToolCursor(*feedback.Cursor);
}

void TMain::Image1MouseUp(Qt::MouseButton button, TMouseShift shift, int32_t px, int32_t py)
{
    if (PanMouseUp(button) || button == Qt::MiddleButton)
        return;
    TEditScope edit(Document, Tools.Active().EditLabel());
    const TToolEvent event{ScreenToSymbol(px, py), button, shift};
    ApplyToolEffects(Tools.Active().Release(ToolContext(), event));
}

void TMain::Image1DblClick()
{
    TEditScope edit(Document, Tools.Active().EditLabel());
    ApplyToolEffects(Tools.Active().DoubleClick(ToolContext()));
}

void TMain::CancelTool()
{
    ApplyToolEffects(Tools.Active().Cancel(ToolContext()));
}

bool TMain::eventFilter(QObject* watched, QEvent* event)
{
    // Escape belongs to the edit view only while a drag or a shape is under
    // way; otherwise it goes on to the field, list or box that has it.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        const auto* widget = qobject_cast<const QWidget*>(watched);
        const TEditTool& tool = Tools.Active();
        if (widget && widget->window() == this && (tool.IsPressed() || tool.HasUnfinishedShape())) {
            Guard([this] { CancelTool(); });
            return true;
        }
    }
    if (event->type() == QEvent::Resize && watched == ScrollBox1 && EditViewHScroll)
        PlaceEditViewScrollBars();
    if (event->type() == QEvent::Resize && watched == Image1)
        EditViewResized();
    // The line edit claims Ctrl+Z for its own undo; right after its Enter
    // applied the panel, with nothing typed since, the step is the window's.
    if (event->type() == QEvent::ShortcutOverride && watched == AppliedField && UndoKeysBelongToWindow()) {
        const QKeySequence keys(static_cast<QKeyEvent*>(event)->keyCombination());
        if (aUndo->shortcuts().contains(keys) || aRedo->shortcuts().contains(keys)) {
            UpdateHistoryActions();
            event->ignore();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TMain::Image1Click()
{
    // The object commands' shortcuts act while the scroll box has the focus.
    ScrollBox1->setFocus(Qt::MouseFocusReason);
}
