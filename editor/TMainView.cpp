// The edit view: ShowSymbol, the one full redraw of the edit view and the
// symbol panel, and the conversions between pixels and symbol units.
#include "editor/TMain.h"

#include "editor/editing/SnapView.h"
#include "editor/DrawGrid.h"
#include "editor/editing/EditView.h"
#include "editor/ImageView.h"
#include "render/metafile/Metafile.h"
#include "render/canvas/ScreenMetrics.h"
#include "editor/editing/SnapView.h"
#include "library/SymbolLists.h"
#include "editor/SymbolPanel.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>

void TMain::SwitchToSymbol(int32_t index)
{
    if (index < 0 || index >= Document.SymbolLibrary.Count || std::size_t(index) >= Document.SymbolLibrary.Items.size())
        return;
    // Switching symbols ends the selection; showing the same one keeps it.
    if (index != Document.CurrentSymbol) {
        // Values typed into the panel are applied or dropped by the user's
        // choice, not silently replaced. Kept (or an apply that failed), the
        // list goes back to the symbol still shown, also once the click or
        // key that moved it is done with the list.
        bool settled = false;
        try {
            settled = SettleSymbolPanelEdits();
        } catch (...) {
            KeepListOnCurrentSymbol();
            throw;
        }
        if (!settled) {
            KeepListOnCurrentSymbol();
            return;
        }
        Document.CurrentSymbol = index;
        Tools.DropPresses();
        Document.Selection.Clear();
        ShowObjectProperties();  // hides the panel and disables the object commands with it
    }
    ShowSymbol();
}

void TMain::KeepListOnCurrentSymbol()
{
    SelectListCell(Document.CurrentSymbol);
    QTimer::singleShot(0, this, [this] { SelectListCell(Document.CurrentSymbol); });
}

void TMain::ShowSymbol()
{
    const TGisSymbol* shown = Document.ShownSymbol();
    if (!shown || Document.CurrentSymbol >= Document.SymbolLibrary.Count)
        return;
    Panel3->Fill(*shown);
    DrawView(*shown);
}

void TMain::DrawView(const TGisSymbol& symbol)
{
    PreviewInEditView = false;
    View = MakeViewMapping(ScreenPixelsToHmmX(Image1->width()), ScreenPixelsToHmmY(Image1->height()), Zoom);
    TMetafile picture(View.ViewWidth, View.ViewHeight, ScreenResolution());
    {
        TMetafileCanvas canvas(picture);
        canvas.SetMapMode(TMapMode::HiMetric);
        View.OriginPixel = canvas.LPtoDP(TPoint{View.ViewOriginX, View.ViewOriginY});
        DrawViewGuides(canvas, View, symbol.Length, symbol.Height, FromQColor(palette().color(QPalette::Button)));
        DrawSnapGrid(canvas, View, Grid);
        DrawViewStrokes(canvas, View, symbol, Document.Selection.Items);
        // Only the pick tool has handles; its box is the view's, fitted
        // whenever the selection or its strokes change.
        if (Tools.PickActive() && !Document.Selection.Empty())
            DrawSelectionHandles(canvas, View, Document.Selection.Box, Document.Selection.RotateMode, MapImageList);
    }
    // Written for whoever wants the picture; nothing here reads it back, and
    // a folder that cannot take it does not stop the redraw.
    picture.SaveScratchWmf("tmp.wmf");
    Image1->SetPicture(std::move(picture));
    UpdateEditViewScrollBars();
    CaptureCanvasSnapshot();
}

void TMain::RefreshAfterEdit(const TRefresh& what)
{
    // The handles are drawn on the box, and the panel shows its centre: the
    // box comes first.
    if (what.Box)
        FitSelectionBox();
    if (what.View)
        ShowSymbol();
    if (what.ObjectPanel)
        ShowObjectProperties();
    if (what.Rows)
        SetSymbolRowCount();
    if (what.List)
        DrawGrid1->Repaint();
}

void TMain::EditViewResized()
{
    if (EditViewRedrawQueued)
        return;
    EditViewRedrawQueued = true;
    // Once the layout has settled (a maximize resizes in several steps).
    QTimer::singleShot(0, this, [this] {
        EditViewRedrawQueued = false;
        // The view at the new size; the panel keeps what is typed into it,
        // and a preview stays until the next redraw, as it always has.
        const TGisSymbol* shown = Document.ShownSymbol();
        if (!shown || Document.CurrentSymbol >= Document.SymbolLibrary.Count || PreviewInEditView)
            return;
        if (Image1->Picture().WidthHmm() == ScreenPixelsToHmmX(Image1->width()) &&
            Image1->Picture().HeightHmm() == ScreenPixelsToHmmY(Image1->height()))
            return;
        Guard([&] { DrawView(*shown); });
    });
}

TPoint TMain::ScreenToSymbol(int32_t px, int32_t py) const
{
    const TMetafile& shown = Image1->Picture();
    // The picture is shown unscaled at the size the image had when it was
    // made; after a resize and before the next redraw the image's own size
    // would map every point about as much too far as the image grew.
    return ScreenToSymbolPoint(View, px, py, ScreenHmmToPixelsX(shown.WidthHmm()),
                               ScreenHmmToPixelsY(shown.HeightHmm()), shown.WidthHmm(), shown.HeightHmm());
}

void TMain::CaptureCanvasSnapshot()
{
    // The scroll box is painted afresh, border included, straight into the
    // snapshot, so it holds the new picture even before the screen shows it.
    ScrollBox1->render(&CanvasSnapshot, QPoint(0, 0), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
}
