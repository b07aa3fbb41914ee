/*
 * Keeps one constant table that ties each edit tool button to its texts, cursor, tool family and
 * stroke kind, and hands it out whole or a row at a time. The table is static, so the span and the
 * row references stay valid for the whole run.
 */
#include "editor/editing/ToolTable.h"

#include "editor/editing/CursorNumbers.h"
#include "library/GisMapTypes.h"

namespace {

// The order is the panel's; TToolButton names the rows.
const TToolRow kToolTable[] = {
    {TToolButton::Pick, "sbPick", "Выбор, перемещение, размер, поворот", kCursorPick, TToolFamily::Pick, 0},
    {TToolButton::Edit, "sbEdit", "Перемещение вершин", kCursorPolygon, TToolFamily::Vertex, 0},
    {TToolButton::Polygon, "sbPolygon", "Полигон", kCursorPolygonLine, TToolFamily::Path, skPolygon},
    {TToolButton::Line, "sbLine", "Ломаная линия", kCursorPolygonLine, TToolFamily::Path, skPolyline},
    {TToolButton::Section, "sbSection", "Отрезок", kCursorPointNew, TToolFamily::TwoPoint, skPolyline},
    {TToolButton::Ellipse, "sbEllipse", "Овал", kCursorPointNew, TToolFamily::TwoPoint, skOval},
    {TToolButton::Rectangle, "sbRectangle", "Прямоугольник", kCursorPointNew, TToolFamily::TwoPoint, skRectangle},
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
    // A reference must be bound to something, so a value without a row gets the Pick row.
    return kToolTable[0];
}
