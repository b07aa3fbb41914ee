// Trace lines: one line per primitive, for tests and glbtool trace.
#include "render/metafile/Metafile.h"

#include "render/metafile/MetafileRecords.h"

namespace {

// Any style other than Clear prints as "solid".
const char* PenStyleName(TPenStyle s)
{
    return s == TPenStyle::Clear ? "clear" : "solid";
}

// Copy has no case of its own: it shares the default with values that have no case.
const char* PenModeName(TPenMode m)
{
    switch (m) {
    case TPenMode::Xor: return "xor";
    case TPenMode::Mask: return "mask";
    default: return "copy";
    }
}

// The switch has no default, so a compiler can warn when a new style lacks a name; a value outside
// the enum falls through to "clear".
const char* BrushStyleName(TBrushStyle s)
{
    switch (s) {
    case TBrushStyle::Solid: return "solid";
    case TBrushStyle::Clear: return "clear";
    case TBrushStyle::Horizontal: return "horizontal";
    case TBrushStyle::Vertical: return "vertical";
    case TBrushStyle::FDiagonal: return "fdiagonal";
    case TBrushStyle::BDiagonal: return "bdiagonal";
    case TBrushStyle::Cross: return "cross";
    case TBrushStyle::DiagCross: return "diagcross";
    case TBrushStyle::Pattern: return "pattern";
    }
    return "clear";
}

// "?" is reached only by a value that is none of the enumerators.
const char* KindName(TRecordKind k)
{
    switch (k) {
    case TRecordKind::Polyline: return "polyline";
    case TRecordKind::Polygon: return "polygon";
    case TRecordKind::Ellipse: return "ellipse";
    case TRecordKind::Rectangle: return "rectangle";
    case TRecordKind::Pixel: return "pixel";
    case TRecordKind::Text: return "text";
    case TRecordKind::Image: return "image";
    }
    return "?";
}

// The text in double quotes; a quote, a backslash and line breaks are
// escaped so that a line stays one line.
QString Quoted(const QString& text)
{
    QString out = QStringLiteral("\"");
    for (QChar c : text) {
        if (c == u'"' || c == u'\\')
            out += u'\\', out += c;
        else if (c == u'\n')
            out += QStringLiteral("\\n");
        else if (c == u'\r')
            out += QStringLiteral("\\r");
        else
            out += c;
    }
    return out + u'"';
}

}  // namespace

// Walks the records in the order they were recorded and looks up each one's state, points, text or
// image by index in the shared tables. A record gives one string without a line end, for instance
// "rectangle pen=255/1/solid/copy brush=clear/0 box=10,20,30,40".
QStringList TMetafile::TraceLines() const
{
    const TImpl& m = *Impl;
    QStringList lines;
    lines.reserve(qsizetype(m.Records.size()));
    for (const TRecord& r : m.Records) {
        const TRecordState& s = m.States[r.State];
        // Each arg call fills the lowest-numbered markers left, so the calls must stay in this
        // order; the call with three strings fills %4, %5 and %6 at once and leaves %7 for the
        // brush colour.
        QString line = QStringLiteral("%1 pen=%2/%3/%4/%5 brush=%6/%7 ")
                           .arg(QLatin1String(KindName(r.Kind)))
                           .arg(s.Pen.Color)
                           .arg(s.Pen.Width)
                           .arg(QLatin1String(PenStyleName(s.Pen.Style)), QLatin1String(PenModeName(s.Pen.Mode)),
                                QLatin1String(BrushStyleName(s.BrushStyle)))
                           .arg(s.BrushColor);
        // The record's points lie side by side from First on. Nothing is checked here: box kinds
        // read p[0] and p[1], so they need a Count of at least 2.
        const TPoint* p = m.Points.data() + r.First;
        switch (r.Kind) {
        case TRecordKind::Polyline:
        case TRecordKind::Polygon: {
            line += QStringLiteral("pts=");
            for (uint32_t i = 0; i < r.Count; ++i) {
                // The separator goes before every point but the first, giving "1,2;3,4" without a
                // trailing semicolon.
                if (i)
                    line += u';';
                line += QString::number(p[i].X) + u',' + QString::number(p[i].Y);
            }
            break;
        }
        case TRecordKind::Ellipse:
        case TRecordKind::Rectangle:
            line += QStringLiteral("box=%1,%2,%3,%4").arg(p[0].X).arg(p[0].Y).arg(p[1].X).arg(p[1].Y);
            break;
        case TRecordKind::Pixel:
            line += QStringLiteral("at=%1,%2 color=%3").arg(p[0].X).arg(p[0].Y).arg(r.Value);
            break;
        case TRecordKind::Text:
            // The text is filled in last, so a "%1" inside it is not taken for a marker by a later
            // arg.
            line +=
                QStringLiteral("at=%1,%2 text=%3").arg(p[0].X).arg(p[0].Y).arg(Quoted(m.Texts[std::size_t(r.Value)]));
            break;
        case TRecordKind::Image: {
            // The size is the image's own, in pixels, while the box holds the corners it was drawn
            // to.
            const QImage& img = m.Images[std::size_t(r.Value)];
            line += QStringLiteral("box=%1,%2,%3,%4 size=%5x%6")
                        .arg(p[0].X)
                        .arg(p[0].Y)
                        .arg(p[1].X)
                        .arg(p[1].Y)
                        .arg(img.width())
                        .arg(img.height());
            break;
        }
        }
        lines.push_back(line);
    }
    return lines;
}
