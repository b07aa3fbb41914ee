/*
 * Keeps one tool object per family and a pointer to the active one. Activate looks up the button's
 * row, picks the family's object, then hands it the stroke kind to draw. Cancelling and dropping
 * go through all four tools, since a shape may be under way in one that is not active.
 */
#include "editor/editing/EditTools.h"

TEditTool& TEditTools::Of(TToolFamily family)
{
    switch (family) {
    case TToolFamily::Vertex: return Vertex;
    case TToolFamily::Path: return Path;
    case TToolFamily::TwoPoint: return TwoPoint;
    case TToolFamily::Pick: break;
    }
    return Pick;
}

TEditTool& TEditTools::Activate(TToolButton button)
{
    const TToolRow& row = ToolRowOf(button);
    Current = &Of(row.Family);
    Current->SetKind(row.Kind);
    Cursor = row.Cursor;
    return *Current;
}

namespace {

template <typename F> void ForEachTool(TEditTools& tools, F visit)
{
    // The casts give the braced list a single element type; pointers to four different classes
    // would not deduce one.
    for (TEditTool* tool : {static_cast<TEditTool*>(&tools.Pick), static_cast<TEditTool*>(&tools.Vertex),
                            static_cast<TEditTool*>(&tools.Path), static_cast<TEditTool*>(&tools.TwoPoint)})
        visit(*tool);
}

}  // namespace

bool TEditTools::CancelUnfinishedShape(const TToolContext& context)
{
    bool any = false;
    ForEachTool(*this, [&](TEditTool& tool) {
        if (tool.HasUnfinishedShape()) {
            tool.Cancel(context);
            any = true;
        }
    });
    return any;
}

void TEditTools::CancelAll(const TToolContext& context)
{
    DropPresses();
    Path.Cancel(context);
}

void TEditTools::DropPresses()
{
    ForEachTool(*this, [](TEditTool& tool) { tool.DropPress(); });
    // A polyline or polygon under way belongs to the symbol it was begun in.
    Path.SetShape({});
}
