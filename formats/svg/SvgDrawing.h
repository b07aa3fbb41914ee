// The shapes an SVG element tree draws: each with its outline in the
// drawing's user space (every transform down the tree applied), its fill and
// stroke as they come out of attributes, style="" and inheritance, and the
// things our strokes cannot hold, named.
#pragma once

#include "formats/svg/SvgPaths.h"
#include "formats/svg/SvgTree.h"

#include "formats/LossReport.h"

#include <QColor>

#include <optional>
#include <stdexcept>
#include <vector>

struct TSvgShape {
    TSvgOutline Outline;
    // A circle or ellipse that stays axis-parallel, and a rectangle without
    // rounded corners that does: their box in user space.
    bool IsEllipse = false;
    bool IsBox = false;
    double X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;
    std::optional<QColor> Fill;
    std::optional<QColor> Stroke;
    double StrokeWidth = 0;  // in user space
    bool EvenOdd = false;  // the fill rule
};

struct TSvgDrawing {
    std::vector<TSvgShape> Shapes;
    std::vector<TLoss> Losses;  // each tag and detail once
    void Note(const QString& tag, const QString& detail);
};

// A drawing that cannot be read at all (a use that refers to itself, more
// than the limits allow): what() is the one-line reason.
class TSvgError : public std::runtime_error {
public:
    explicit TSvgError(const QString& text) : std::runtime_error(text.toStdString()), Text(text) {}
    QString Text;
};

// What reading may spend, shared by every drawing of one file (and by the
// SVG markers of one QGIS style): elements reached, counting each <use>
// expansion again, and points flattened.
struct TSvgBudget {
    long long Elements = 1000000;
    long long Points = 4000000;
};

// The shapes drawn by the children of `node` (a symbol, or the root for the
// whole drawing). Throws TSvgError.
TSvgDrawing CollectShapes(const TSvgTree& tree, int node, TSvgBudget& budget);
