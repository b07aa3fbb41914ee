// Small libraries and trace readers for the line, area and preview tests.
#pragma once

#include "render/metafile/Metafile.h"

#include <QRegularExpression>
#include <QStringList>

#include <vector>

namespace fixtures {

inline TGisStroke Stroke(uint8_t kind, std::vector<TPoint> points, int32_t penWidth = 10, TColor penColor = clBlack,
                         uint8_t brushStyle = 0, TColor brushColor = clWhite)
{
    TGisStroke s = MakeStroke(kind, std::move(points));
    s.BrushStyle = brushStyle;
    s.BrushColor = brushColor;
    s.PenColor = penColor;
    s.PenWidth = penWidth;
    return s;
}

inline TGisSymbol Symbol(int32_t length, int32_t height, std::vector<TGisStroke> strokes)
{
    TGisSymbol s;
    s.Length = length;
    s.Height = height;
    s.StrokeCount = int32_t(strokes.size());
    s.Strokes = std::move(strokes);
    return s;
}

// `count` symbols, each a 100 x 100 square outline, with `symbol` at `index`.
inline TGisSymbols Library(int32_t count, int32_t index, TGisSymbol symbol)
{
    TGisSymbols lib;
    const TGisSymbol filler = Symbol(100, 100, {Stroke(skPolyline, {{-50, 0}, {50, 0}})});
    lib.Items.assign(std::size_t(count), filler);
    lib.Items[std::size_t(index)] = std::move(symbol);
    lib.Count = count;
    return lib;
}

// The trace lines of the primitives of one kind ("polyline", "ellipse", ...).
inline QStringList OfKind(const QStringList& lines, const QString& kind)
{
    QStringList out;
    for (const QString& l : lines)
        if (l.startsWith(kind + u' '))
            out << l;
    return out;
}

// The geometry of a trace line: "x,y;x,y" for polylines and polygons,
// "x1,y1,x2,y2" for boxes.
inline QString Geometry(const QString& line)
{
    static const QRegularExpression re(QStringLiteral("(?:pts|box)=(\\S*)"));
    return re.match(line).captured(1);
}

inline QStringList Geometries(const QStringList& lines)
{
    QStringList out;
    for (const QString& l : lines)
        out << Geometry(l);
    return out;
}

// "pen=color/width/style/mode" of a trace line.
inline QString PenOf(const QString& line)
{
    static const QRegularExpression re(QStringLiteral("pen=(\\S*)"));
    return re.match(line).captured(1);
}

inline QString BrushOf(const QString& line)
{
    static const QRegularExpression re(QStringLiteral("brush=(\\S*)"));
    return re.match(line).captured(1);
}

}  // namespace fixtures
