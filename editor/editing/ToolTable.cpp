#include "ToolTable.h"

#include "CursorNumbers.h"

namespace {

TEditTool& PickOf(TEditTools& t)
{
    return t.Pick;
}
TEditTool& VertexOf(TEditTools& t)
{
    return t.Vertex;
}
TEditTool& PathOf(TEditTools& t)
{
    return t.Path;
}
TEditTool& TwoPointOf(TEditTools& t)
{
    return t.TwoPoint;
}

// The order is the panel's; TToolButton names the rows.
const TToolRow kToolTable[] = {
    {TToolButton::Pick, "sbPick", "Выбор, перемещение, размер, поворот", kCursorPick, PickOf, 0},
    {TToolButton::Edit, "sbEdit", "Перемещение вершин", kCursorPolygon, VertexOf, 0},
    {TToolButton::Polygon, "sbPolygon", "Полигон", kCursorPolygonLine, PathOf, skPolygon},
    {TToolButton::Line, "sbLine", "Ломаная линия", kCursorPolygonLine, PathOf, skPolyline},
    {TToolButton::Section, "sbSection", "Отрезок", kCursorPointNew, TwoPointOf, skPolyline},
    {TToolButton::Ellipse, "sbEllipse", "Овал", kCursorPointNew, TwoPointOf, skOval},
    {TToolButton::Rectangle, "sbRectangle", "Прямоугольник", kCursorPointNew, TwoPointOf, skRectangle},
};

}  // namespace

std::span<const TToolRow> ToolTable()
{
    return kToolTable;
}

const TToolRow& ToolRowOf(TToolButton button)
{
    for (const TToolRow& row : kToolTable)
        if (row.Button == button)
            return row;
    return kToolTable[0];
}
