// Export of one library symbol as a picture file for other programs (SVG
// markers, PNG icons, PDF, WMF): the symbol's reference point in the middle
// of a square that its whole drawing fits into.
#pragma once

#include "render/symbols/SymbolExtent.h"

#include "library/GisMapTypes.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

// Hatch lines lie 8 pixels of a 96-dpi screen apart at the sign's real size
// (2.117 mm between horizontal or vertical lines), as the previews and the
// editor show them; every writer draws them so, scaled with its picture.
inline constexpr double HatchPeriodHmm = 8 * 2540.0 / 96.0;

enum class TExportFormat { Svg, Png, Wmf, Pdf };

// "svg", "png", "wmf" or "pdf" (any case); nothing for anything else.
std::optional<TExportFormat> ExportFormatFromName(const QString& name);
QString ExportExtension(TExportFormat format);

// "0012_code345.svg": the symbol index with four digits at least, then the
// symbol's code.
QString ExportFileName(int32_t index, const TGisSymbol& symbol, TExportFormat format);

struct TExportOptions {
    TExportFormat Format = TExportFormat::Svg;
    // PNG: the side in pixels (0: 64). SVG and PDF: the side in pixels at
    // 96 dpi (0: the symbol's real size). WMF: always the real size.
    int32_t SizePx = 0;
};

// Writes the symbol to `path` through a temporary file, so that a failure
// leaves no partial file and an existing file untouched. On failure returns
// false and sets *error.
bool ExportSymbol(const TGisSymbol& symbol, const TExportOptions& options, const QString& path,
                  QString* error = nullptr);

// The symbol's SVG at real size (what the svg format writes), in memory;
// empty when it cannot be drawn.
QByteArray SymbolSvgBytes(const TGisSymbol& symbol);
