/*
 * Holds the closed list of loss tags and turns a filled report into JSON, counts or a one-line
 * summary. Readers and writers collect losses through Add, which checks each tag against the list.
 * CountLosses puts every symbol into exactly one of three groups, and LossSummary words those
 * counts. The only shared state is the constant tag table, so the functions can be called in any
 * order.
 */
#include "formats/LossReport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

void TSymbolLosses::Add(const QString& tag, const QString& detail)
{
    // A new tag needs its row in LossVocabulary first. The assertion stops debug builds only; in
    // release builds it is compiled out and the tag is stored unchecked.
    Q_ASSERT(IsLossTag(tag));
    Losses.push_back({tag, detail});
}

const std::vector<TLossTag>& LossVocabulary()
{
    // Kept in step with docs/loss-report.md (a test compares the two).
    static const std::vector<TLossTag> tags = {
        {"not-imported", "the symbol was left out; the detail says why"},
        {"text", "text or a text symbol, which a sign here cannot hold"},
        {"caps", "flat or square line caps drawn round"},
        {"joins", "miter or bevel joins drawn round"},
        {"curves", "Bezier curves or arcs flattened into straight segments within the tolerance named"},
        {"holes", "holes or the even-odd rule: the inner rings are drawn as areas of their own"},
        {"grid", "coordinates or widths off our grid of 0.01 mm, rounded"},
        {"range", "a coordinate or size beyond what a sign here can hold"},
        {"colour", "a colour that could not be carried exactly (spot, CMYK only, opacity, gradient)"},
        {"dashes", "a dash pattern carried only approximately, or dropped"},
        {"mid-symbols", "symbols placed along a line, stepped by Length here instead of fitted to each line"},
        {"end-symbols", "start or end symbols of a line, which a line style here does not have"},
        {"borders", "the borders of a line, carried only approximately"},
        {"area", "an area fill carried only approximately (pattern, angle, offset)"},
        {"combined", "parts of a combined symbol that could not be merged"},
        {"pattern", "a fill pattern (hatch, gradient, pattern) drawn as a solid colour"},
        {"effect", "opacity, clips, masks, filters or images, dropped"},
        {"attributes", "catalogue attributes (group, scale range, kind, size) not carried or derived"},
        {"order", "drawing order changed by the target's colour priorities"},
        {"outline", "an area without an outline drawn with the thinnest outline (0.1 mm) in its fill colour"},
        {"name", "a name cut to 100 bytes, or with characters that the other side (or Windows-1251) cannot hold, "
                 "replaced by '?'"},
        {"layer", "a layer of a QGIS symbol, or a marker's shape, left out or drawn only approximately"},
    };
    return tags;
}

bool IsLossTag(const QString& tag)
{
    const auto& tags = LossVocabulary();
    // The comparison is exact and case-sensitive: "grid" is a tag, "Grid" is not.
    return std::any_of(tags.begin(), tags.end(), [&](const TLossTag& t) { return tag == QLatin1String(t.Tag); });
}

QByteArray LossReportJson(const TLossReport& report)
{
    QJsonArray symbols;
    for (const TSymbolLosses& s : report.Symbols) {
        // A symbol without losses still gets its "losses" key, with an empty array, so scripts
        // need not test for it.
        QJsonArray losses;
        for (const TLoss& l : s.Losses)
            losses.append(QJsonObject{{"tag", l.Tag}, {"detail", l.Detail}});
        symbols.append(QJsonObject{
            {"code", s.Code}, {"name", s.Name}, {"type", s.Type}, {"imported", s.Imported}, {"losses", losses}});
    }
    // QJsonObject sorts its keys, so the order written here does not show in the output: a
    // symbol's keys come out as code, imported, losses, name, type.
    const QJsonObject root{{"source", report.Source}, {"symbols", symbols}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

TLossCounts CountLosses(const TLossReport& report)
{
    TLossCounts counts;
    for (const TSymbolLosses& s : report.Symbols) {
        // Tested before the losses, because a symbol left out may carry a "not-imported" entry and
        // would otherwise count as lossy.
        if (!s.Imported)
            ++counts.Left;
        else if (s.Losses.empty())
            ++counts.Exact;
        else
            ++counts.Lossy;
    }
    return counts;
}

QString LossSummary(const TLossReport& report)
{
    const TLossCounts counts = CountLosses(report);
    // The first figure counts all entries and so equals the sum of the other three: 2 exact, 2
    // lossy and 1 left out give "5 symbols: 2 exact, 2 with losses, 1 not imported".
    return QString("%1 symbols: %2 exact, %3 with losses, %4 not imported")
        .arg(report.Symbols.size())
        .arg(counts.Exact)
        .arg(counts.Lossy)
        .arg(counts.Left);
}
