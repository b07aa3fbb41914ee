// Outlines of SVG shapes: path data with every command, absolute and
// relative, and the basic shapes, as subpaths of lines, cubic curves and
// elliptic arcs; transformed exactly and flattened into points within a
// tolerance.
#pragma once

#include "formats/svg/SvgValues.h"

#include <QPointF>
#include <QString>

#include <vector>

struct TSvgSegment {
    enum TKind { Line, Cubic, Arc } Kind = Line;
    QPointF C1, C2;  // a cubic's control points
    QPointF End;
    // An arc: the points Centre + (Rx cos t, Ry sin t) turned by Phi, for t
    // from Theta through Theta + Delta (radians), mapped by Map.
    double Cx = 0, Cy = 0, Rx = 0, Ry = 0, Phi = 0, Theta = 0, Delta = 0;
    TAffine Map;
};

struct TSvgSubpath {
    QPointF Start;
    std::vector<TSvgSegment> Segments;
    bool Closed = false;
    bool HasCurves() const;
};

using TSvgOutline = std::vector<TSvgSubpath>;

// Path data ("M 10 10 h 5 a 2 2 0 0 1 ..."). A command with bad numbers ends
// the path there, as SVG renderers do; *complete is then false.
TSvgOutline ParsePathData(QStringView data, bool* complete = nullptr);

TSvgOutline RectOutline(double x, double y, double w, double h, double rx, double ry);
TSvgOutline EllipseOutline(double cx, double cy, double rx, double ry);
TSvgOutline PointsOutline(const std::vector<double>& xy, bool closed);

void TransformOutline(TSvgOutline& outline, const TAffine& map);

// The subpath's points with curves replaced by segments that stray from them
// by at most `tolerance`; a closed subpath does not repeat its start. Stops
// adding points once `budget` runs out (it is decreased by those added).
std::vector<QPointF> FlattenSubpath(const TSvgSubpath& path, double tolerance, long long& budget);
