/*
 * Builds the page as strings: one card per sign goes into the text for its group, and at the end
 * the four groups are joined under the style block and the counts. A picture is two layers in one
 * square, the sign's exported SVG as an image and over it an SVG that holds only the marks, both
 * placed so that the sign's origin falls in the middle. Both sides of a pair are drawn at the
 * scale of the larger one, which keeps a change of size visible.
 */
#include "upkeep/DiffHtml.h"

#include "render/export/SymbolExport.h"
#include "render/symbols/SymbolExtent.h"
#include "library/SymbolLists.h"

#include <algorithm>
#include <map>

namespace {

// The layers of a picture overlap only because `.pic` is positioned and its children are absolute.
// The class names under `.changes li` are the words StrokeChangeName gives, so the two must change
// together.
const char kStyle[] = R"(
body { font-family: sans-serif; margin: 1.5em; color: #222; }
h1 { font-size: 1.4em; }
.counts span { display: inline-block; margin-right: 1.5em; font-weight: bold; }
.sign { display: flex; gap: 1.5em; align-items: flex-start; border-top: 1px solid #ccc; padding: 0.8em 0; }
.side { text-align: center; font-size: 0.85em; }
.pic { position: relative; background: #fff; border: 1px solid #999; overflow: hidden; }
.pic img, .pic svg { position: absolute; }
.changes { font-size: 0.9em; }
.changes li.added { color: #070; } .changes li.removed { color: #a00; }
.changes li.moved, .changes li.restyled { color: #a50; }
)";

const char* MarkColour(TStrokeChangeKind kind)
{
    switch (kind) {
    case TStrokeChangeKind::Added: return "#0a0";
    case TStrokeChangeKind::Removed: return "#d00";
    default: return "#f80";
    }
}

// Names and attribute values come from the libraries and may hold <, & or quotes, which would
// otherwise be read as markup.
QString Esc(const QString& text)
{
    return text.toHtmlEscaped();
}

// The marks of one side: a box around each stroke named, by the stroke's
// points and half its pen, in the sign's coordinates (Y up, turned over).
QString Marks(const TGisSymbol& sign, const std::map<int32_t, TStrokeChangeKind>& strokes)
{
    QString out;
    for (const auto& [index, kind] : strokes) {
        if (index < 0 || size_t(index) >= sign.Strokes.size())
            continue;
        const TGisStroke& s = sign.Strokes[size_t(index)];
        if (s.Points.empty())
            continue;
        int64_t minX = s.Points[0].X, maxX = minX, minY = s.Points[0].Y, maxY = minY;
        for (const TPoint& p : s.Points) {
            minX = std::min<int64_t>(minX, p.X);
            maxX = std::max<int64_t>(maxX, p.X);
            minY = std::min<int64_t>(minY, p.Y);
            maxY = std::max<int64_t>(maxY, p.Y);
        }
        // Half the pen and 8 units more, with the pen taken as at least 10: pen 4 gives 13, pen 30
        // gives 23. Even a flat stroke thus gets a box 26 units thick.
        const int64_t pad = std::max<int32_t>(s.PenWidth, 10) / 2 + 8;
        // SVG's Y runs down, so the box's top is the negated highest Y: points from Y 10 to 50
        // with a pad of 13 give y = -63 and height 66. The non-scaling outline stays 2 pixels wide
        // however large the sign is.
        out += QString("<rect class=\"mark\" data-stroke=\"%1\" x=\"%2\" y=\"%3\" width=\"%4\" height=\"%5\" "
                       "fill=\"none\" stroke=\"%6\" stroke-width=\"2\" stroke-dasharray=\"4 2\" "
                       "vector-effect=\"non-scaling-stroke\"/>")
                   .arg(index)
                   .arg(minX - pad)
                   .arg(-(maxY + pad))
                   .arg(maxX - minX + 2 * pad)
                   .arg(maxY - minY + 2 * pad)
                   .arg(MarkColour(kind));
    }
    return out;
}

// One sign's picture in a square of DiffPictureSide pixels that shows
// `halfSide` symbol units each way from its origin.
QString Picture(const TGisSymbol& sign, int32_t halfSide, const std::map<int32_t, TStrokeChangeKind>& marks,
                const char* role)
{
    // With halfSide 300 a unit is 0.3 pixels; a sign whose own half side is 200 then gets an image
    // 120 pixels wide, set in by 30, so its origin is at 90, the middle of the square. halfSide
    // must be above 0, and not below the sign's own, or the edges are cut off.
    const double perUnit = double(DiffPictureSide) / (2.0 * halfSide);
    const int32_t own = ExportHalfSide(sign);
    const double width = 2.0 * own * perUnit;
    const double offset = (halfSide - own) * perUnit;
    const QByteArray svg = SymbolSvgBytes(sign);
    QString out =
        QString("<div class=\"pic\" data-role=\"%1\" style=\"width:%2px;height:%2px\">").arg(role).arg(DiffPictureSide);
    // Without image bytes the square is still drawn, with its marks alone.
    if (!svg.isEmpty())
        out += QString("<img alt=\"\" src=\"data:image/svg+xml;base64,%1\" style=\"left:%2px;top:%2px;width:%3px;"
                       "height:%3px\">")
                   .arg(QString::fromLatin1(svg.toBase64()))
                   .arg(offset, 0, 'f', 2)
                   .arg(width, 0, 'f', 2);
    // The view box runs from -halfSide for 2 * halfSide units each way, which lets Marks write
    // plain sign coordinates.
    out += QString("<svg xmlns=\"http://www.w3.org/2000/svg\" style=\"left:0;top:0\" width=\"%1\" height=\"%1\" "
                   "viewBox=\"%2 %2 %3 %3\">%4</svg>")
               .arg(DiffPictureSide)
               .arg(-halfSide)
               .arg(2 * halfSide)
               .arg(Marks(sign, marks));
    return out + "</div>";
}

QString Side(const TGisSymbols& library, int32_t index, int32_t halfSide,
             const std::map<int32_t, TStrokeChangeKind>& marks, const char* role)
{
    return QString("<div class=\"side\">%1<div>%2</div></div>")
        .arg(Picture(library.Items[size_t(index)], halfSide, marks, role))
        .arg(Esc(QString("%1 · code %2").arg(role).arg(library.Items[size_t(index)].Code)));
}

QString Title(const TGisSymbols& library, int32_t index)
{
    return Esc(SignText(library, index));
}

// `body` is put in last, so a percent sign in it is not taken for a place to fill.
QString Section(const char* id, const QString& heading, int count, const QString& body)
{
    return QString("<section id=\"%1\"><h2>%2 (%3)</h2>%4</section>\n").arg(id, Esc(heading)).arg(count).arg(body);
}

}  // namespace

QByteArray DiffHtml(const TLibraryDiff& diff, const TDiffSides& sides)
{
    const TGisSymbols& olds = *sides.Old;
    const TGisSymbols& news = *sides.New;
    QString added;
    // Indexes in Added point into the new library, those in Removed into the old one. A sign here
    // has no partner to match, so it is shown at its own scale and without marks.
    for (int32_t j : diff.Added)
        added += QString("<div class=\"sign\" data-kind=\"added\">%1<div class=\"changes\"><b>%2</b></div></div>\n")
                     .arg(Side(news, j, ExportHalfSide(news.Items[size_t(j)]), {}, "new"), Title(news, j));
    QString removed;
    for (int32_t i : diff.Removed)
        removed += QString("<div class=\"sign\" data-kind=\"removed\">%1<div class=\"changes\"><b>%2</b></div></div>\n")
                       .arg(Side(olds, i, ExportHalfSide(olds.Items[size_t(i)]), {}, "old"), Title(olds, i));
    QString renumbered;
    QString changed;
    for (const TSignPair& p : diff.Pairs) {
        // Unchanged signs get no card; only the count at the top tells of them.
        if (p.Kind == TPairKind::Equal)
            continue;
        const TGisSymbol& a = olds.Items[size_t(p.OldIndex)];
        const TGisSymbol& b = news.Items[size_t(p.NewIndex)];
        const int32_t half = std::max(ExportHalfSide(a), ExportHalfSide(b));
        std::map<int32_t, TStrokeChangeKind> oldMarks;
        std::map<int32_t, TStrokeChangeKind> newMarks;
        QString items;
        for (const TAttributeChange& c : p.Attributes)
            items += QString("<li class=\"attribute\">%1: %2 → %3</li>").arg(Esc(c.Field), Esc(c.Old), Esc(c.New));
        for (const TStrokeChange& c : p.Strokes) {
            // An index below 0 marks nothing on that side. When several changes name one stroke,
            // the last sets its colour.
            if (c.OldIndex >= 0)
                oldMarks[c.OldIndex] = c.Kind;
            if (c.NewIndex >= 0)
                newMarks[c.NewIndex] = c.Kind;
            items += QString("<li class=\"%1\">%2</li>").arg(StrokeChangeName(c.Kind), Esc(StrokeChangeText(c)));
        }
        // The card's heading is the new sign's; the old code stands in the caption of the old
        // picture.
        const QString card =
            QString(
                "<div class=\"sign\" data-kind=\"%1\">%2%3<div class=\"changes\"><b>%4</b><ul>%5</ul></div></div>\n")
                .arg(PairKindName(p.Kind))
                .arg(Side(olds, p.OldIndex, half, oldMarks, "old"))
                .arg(Side(news, p.NewIndex, half, newMarks, "new"))
                .arg(Title(news, p.NewIndex))
                .arg(items);
        (p.Kind == TPairKind::Renumbered ? renumbered : changed) += card;
    }
    const int nRenumbered = diff.Count(TPairKind::Renumbered);
    const int nChanged = diff.Count(TPairKind::Changed);
    QString page = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" +
                   Esc(QString("%1 → %2").arg(sides.OldName, sides.NewName)) + "</title><style>" + kStyle +
                   "</style></head><body>\n";
    page += "<h1>" + Esc(QString("%1 → %2").arg(sides.OldName, sides.NewName)) + "</h1>\n";
    page += QString("<p class=\"counts\"><span id=\"count-added\">added %1</span><span id=\"count-removed\">removed "
                    "%2</span><span id=\"count-renumbered\">renumbered %3</span><span id=\"count-changed\">changed "
                    "%4</span><span id=\"count-unchanged\">unchanged %5</span></p>\n")
                .arg(diff.Added.size())
                .arg(diff.Removed.size())
                .arg(nRenumbered)
                .arg(nChanged)
                .arg(diff.Count(TPairKind::Equal));
    page += Section("added", "Added", int(diff.Added.size()), added);
    page += Section("removed", "Removed", int(diff.Removed.size()), removed);
    page += Section("renumbered", "Renumbered", nRenumbered, renumbered);
    page += Section("changed", "Changed", nChanged, changed);
    page += "</body></html>\n";
    return page.toUtf8();
}
