// Options shared by the commands that draw the editor's symbol preview
// (preview, print).
#pragma once

#include "tools/OptionArgs.h"
#include "render/symbols/SymbolPreview.h"

#include <QSize>
#include <QString>

#include <optional>

// "point", "line", "area1", "area2".
std::optional<TPreviewMode> PreviewModeFromName(const QString& name);

// "WxH" or "W,H": two whole numbers from 1 to 16384; a bad text throws
// EUsageError naming the option.
QSize PreviewSizeOption(const TOptionArgs& options, const QString& name, QSize fallback);

// The preview image and the area mask as the editor's window has them.
inline constexpr QSize DefaultPreviewPixels{950, 729};
inline constexpr QSize DefaultPreviewMask{1280, 826};
