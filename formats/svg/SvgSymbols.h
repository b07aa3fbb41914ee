// SVG drawings as symbols: an Inkscape symbol sheet (a drawing holding
// <symbol> elements) gives one symbol per <symbol>, named from its <title>
// or id, in document order; any other drawing one symbol of the whole.
// Each is centred on the symbol's origin, at the drawing's own size or at
// the size asked for; what our strokes cannot hold is named in the losses.
#pragma once

#include "formats/FileFormat.h"

#include <QByteArray>
#include <QRectF>
#include <QString>

#include <vector>

// Half of our unit: curves are flattened within it before rounding.
constexpr double SvgFlatteningHmm = 0.5;

// `source` names the drawing in messages and the loss report; `fallbackName`
// names a drawing with neither <title> nor symbols. `frames`, when given,
// receives each symbol's frame in the drawing's user units (the box centred
// on the symbol's origin). `budget`, when given, is what reading may spend,
// shared with other reads (SvgDrawing.h); otherwise this read has its own.
struct TSvgBudget;
TImportResult ReadSvgBytes(const QByteArray& bytes, const QString& source, const QString& fallbackName,
                           const TImportOptions& options, std::vector<QRectF>* frames = nullptr,
                           TSvgBudget* budget = nullptr);

// The file at `path`, refused when it is not a readable regular file.
TImportResult ReadSvgFile(const QString& path, const TImportOptions& options);

// A symbol's name in the model's 100 Windows-1251 bytes; characters that
// cannot be encoded and a cut at 100 bytes are named in `losses`.
void SetSymbolName(TGisSymbol& symbol, const QString& name, TSymbolLosses& losses);
