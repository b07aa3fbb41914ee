// A library comparison as one self-contained HTML page: counts at the top,
// then the added, removed, renumbered and changed signs, each old and new
// side by side at one scale with its changed strokes marked and the
// attribute changes beside them. The pictures are the signs' SVG exports,
// inline as data URIs; the marks are an SVG drawn over them in the signs'
// own coordinates. Draws, so it needs a GUI application.
#pragma once

#include "upkeep/DiffReports.h"

#include <QByteArray>

// The side in CSS pixels of each picture's square.
inline constexpr int DiffPictureSide = 180;

QByteArray DiffHtml(const TLibraryDiff& diff, const TDiffSides& sides);
