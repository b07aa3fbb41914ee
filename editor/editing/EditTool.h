// The edit tools as objects. The window turns each mouse event of the
// image into a TToolEvent (the point already in symbol units, by its view
// mapping) and hands it to the active tool with a TToolContext; the tool
// changes the model and the selection, says what the window must refresh,
// and describes the feedback to draw over the snapshot while the mouse
// moves. No widgets here, so each tool is driven by plain calls in tests.
#pragma once

#include "editor/editing/CursorNumbers.h"
#include "editor/editing/EditSelection.h"
#include "library/GisMapTypes.h"
#include "library/GisTypes.h"
#include "editor/editing/MouseShift.h"
#include "editor/editing/SelectionGeometry.h"
#include "editor/editing/SnapGrid.h"
#include "editor/editing/ViewMapping.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// One mouse event on the edit view.
struct TToolEvent {
    TPoint At;  // symbol units
    Qt::MouseButton Button = Qt::NoButton;
    TMouseShift Shift;
};

// What a tool works on: the library, the symbol on the edit view (an index
// that may name none in an empty library), the selection and the view's
// mapping, which the handle test measures in; and the grid the points snap
// to.
struct TToolContext {
    TGisSymbols& Library;
    int32_t SymbolIndex = 0;
    TEditSelection& Selection;
    const TViewMapping& View;
    TSnapGrid Grid = {};

    // The symbol on the edit view, or nullptr.
    TGisSymbol* Symbol() const;
    // The stroke, edge or vertex at p of the symbol on the edit view.
    TGisSelectItem HitTest(TPoint p) const;
    // The vertex under p when there is one, else p.
    TPoint SnapToVertex(TPoint p) const;
    // p snapped by SnapPoint: onto the vertex under p (the hit test's, as
    // SnapToVertex), else with the grid on onto the axes, the frame of the
    // symbol on the canvas or the grid. With the grid off it is SnapToVertex.
    TPoint Snap(TPoint p) const;
    // The end of a move of the selection from `press` to `current` with the
    // grid on: shifted so that the lower left corner of `box` lands where
    // Snap (without vertices) puts it. With the grid off, or no move at
    // all, `current`.
    TPoint SnapMove(TPoint press, TPoint current, const TSelectionBox& box) const;
};

// What the window refreshes after an event (in the window's one order after
// an edit: the view, then the object panel).
struct TToolEffects {
    bool ObjectPanel = false;
    bool Redraw = false;
};

// The feedback of a move, drawn by the window over the snapshot of the view.
struct TToolFeedback {
    enum class TKind {
        None,  // leave the picture as it is
        Shape,  // a stroke of ShapeKind through Points, as being drawn
        RubberBand,  // the band between Points[0] and Points[1]
        DragSelection,  // the selected strokes moved from Press to Current by Frame
    };
    TKind Kind = TKind::None;
    uint8_t ShapeKind = 0;
    std::vector<TPoint> Points;
    TPoint Press;
    TPoint Current;
    TDragFrame Frame;
    // The vertex tool's marks: the vertices of the selected stroke and the
    // one a press would take (-1: none), drawn whatever Kind says.
    std::vector<TPoint> VertexMarks;
    int32_t HoveredMark = -1;
    // The cursor number to show now; none: the cursor stays as it is.
    std::optional<int32_t> Cursor;
};

class TEditTool {
public:
    virtual ~TEditTool() = default;

    virtual TToolEffects Press(const TToolContext& context, const TToolEvent& event) = 0;
    virtual TToolFeedback Move(const TToolContext& context, const TToolEvent& event) = 0;
    virtual TToolEffects Release(const TToolContext& context, const TToolEvent& event) = 0;
    virtual TToolEffects DoubleClick(const TToolContext&) { return {}; }
    // Drops the press and any shape under way; the model stays as it was
    // before the press (a drag changes it only on release), so nothing is
    // recorded. The release that follows a cancel does nothing.
    virtual TToolEffects Cancel(const TToolContext& context);

    // The stroke kind to draw, for a tool whose buttons draw several.
    virtual void SetKind(uint8_t) {}
    // The name of the undo step a release or double click makes now, shown
    // after "Отменить" / "Повторить".
    virtual QString EditLabel() const = 0;
    virtual bool HasUnfinishedShape() const { return false; }
    // The centre rule of the selection box while this tool is active.
    virtual TBoxRule BoxRule() const { return TBoxRule::Tools; }

    // A press is under way (between press and release).
    bool IsPressed() const { return Pressed; }
    // Forgets the press without a release (another symbol is shown).
    void DropPress() { Pressed = false; }

protected:
    bool Pressed = false;
    bool Cancelled = false;  // set by Cancel, cleared by the next press
    TPoint PressAt;
};
