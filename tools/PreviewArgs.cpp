/*
 * Turns the text of the preview options into a mode or a pixel size.
 */
#include "tools/PreviewArgs.h"

#include <QRegularExpression>

namespace {
constexpr int32_t MaxPixels = 16384;
}

std::optional<TPreviewMode> PreviewModeFromName(const QString& name)
{
    if (name == "point")
        return TPreviewMode::Point;
    if (name == "line")
        return TPreviewMode::Line;
    if (name == "area1")
        return TPreviewMode::Area1;
    if (name == "area2")
        return TPreviewMode::Area2;
    // No exception here: the caller decides how to report an unknown name.
    return std::nullopt;
}

QSize PreviewSizeOption(const TOptionArgs& options, const QString& name, QSize fallback)
{
    if (!options.Has(name))
        return fallback;
    const QString text = options.Text(name);
    const QStringList parts = text.split(QRegularExpression("[x,]"));
    // Both stay false unless the text splits into exactly two parts, so "950" and "1x2x3" fail the
    // check below along with "950x", whose second part is empty.
    bool okW = false, okH = false;
    const int w = parts.size() == 2 ? parts[0].toInt(&okW) : 0;
    const int h = parts.size() == 2 ? parts[1].toInt(&okH) : 0;
    if (!okW || !okH || w < 1 || h < 1 || w > MaxPixels || h > MaxPixels)
        throw EUsageError(
            QString("--%1: '%2' is not a size of 1 to %3 pixels a side").arg(name, text).arg(MaxPixels).toStdString());
    return {w, h};
}
