// The object panel without its widgets: the texts it shows for one stroke,
// and the apply command that writes typed texts back into the stroke.
#pragma once

#include "library/GisMapTypes.h"

#include <QString>

#include <optional>
#include <vector>

// What the panel shows for a stroke.
struct TObjectPanelValues {
    std::optional<QString> KindName;  // none: the field keeps its previous text
    QString MinX, MinY, MaxX, MaxY;
    QString Length;  // empty with fewer than two points
    QString Width, Height;
    QString Left, Top;  // the box centre
    QString PenColor, PenWidth, BrushColor;
    int BrushStyleIndex = -1;  // -1: no item of the list
};

TObjectPanelValues ObjectPanelValues(const TGisStroke& stroke);

// The X and Y texts of the point grid's rows, row 1 first (point 0).
struct TPointGridRow {
    QString X;
    QString Y;
};
using TPointGridTexts = std::vector<TPointGridRow>;

// The grid never hides a point: one row per point, then at least one empty
// row to type a new point into, and never fewer than 99 rows.
constexpr int kMinPointGridRows = 99;
TPointGridTexts PointGridTexts(const TGisStroke& stroke);

// The texts of the fields the apply reads.
struct TObjectPanelTexts {
    QString PenColor, PenWidth, BrushColor;
    int BrushStyleIndex = -1;  // the list's item index; -1 keeps the stored style
    QString MinX, MinY, MaxX, MaxY;
    QString Left, Top;
    QString Width, Height;
};

// The apply command: direct fields, box edits (translation), centre edits,
// size edits (scaling about the centre), then the grid walk that rebuilds
// the points. Translation and scaling rewrite the grid texts in place. The
// first text that is not an integer throws EConvertError; what was done up
// to then stays done, in the stroke and in `grid`.
void ApplyObjectPanel(TGisStroke& stroke, const TObjectPanelTexts& texts, TPointGridTexts& grid);
