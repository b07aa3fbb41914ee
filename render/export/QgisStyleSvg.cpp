#include "render/export/QgisStyleSvg.h"

#include <QRegularExpression>
#include <QString>

#include <set>

namespace {

constexpr int32_t White = 0xFFFFFF;
// Brush style 1 is the clear brush: the stroke's brush colour is not drawn.
constexpr uint8_t ClearBrush = 1;

QString HexRgb(int32_t color)
{
    return QString("#%1%2%3")
        .arg(color & 0xFF, 2, 16, QChar('0'))
        .arg((color >> 8) & 0xFF, 2, 16, QChar('0'))
        .arg((color >> 16) & 0xFF, 2, 16, QChar('0'));
}

bool Filled(const TGisStroke& stroke)
{
    return stroke.Kind != skPolyline && stroke.BrushStyle != ClearBrush;
}

}  // namespace

std::optional<int32_t> SingleSignColor(const TGisSymbol& symbol)
{
    std::set<int32_t> colors;
    for (const TGisStroke& stroke : symbol.Strokes) {
        if (stroke.Points.empty() || stroke.Kind > skPolygon)
            continue;
        colors.insert(stroke.PenColor & White);
        if (Filled(stroke))
            colors.insert(stroke.BrushColor & White);
    }
    colors.erase(White);
    if (colors.size() != 1)
        return std::nullopt;
    return *colors.begin();
}

QByteArray WithColorParameter(const QByteArray& svg, int32_t color)
{
    QString text = QString::fromUtf8(svg);
    const QString hex = HexRgb(color);
    // QGIS puts the symbol's colour wherever a value starts with
    // "param(fill)", whatever the attribute; the colour after it is the
    // default. Strokes take it too, so that one button recolours all.
    const QRegularExpression attribute(QString("\\b(fill|stroke)=\"%1\"").arg(hex),
                                       QRegularExpression::CaseInsensitiveOption);
    text.replace(attribute, QString("\\1=\"param(fill) %1\"").arg(hex));
    return text.toUtf8();
}

QString QgisColor(int32_t color)
{
    return QString("%1,%2,%3,255").arg(color & 0xFF).arg((color >> 8) & 0xFF).arg((color >> 16) & 0xFF);
}
