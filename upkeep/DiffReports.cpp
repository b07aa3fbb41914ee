/*
 * Writes one comparison in several forms, a short text, JSON and a two-column table, and reads
 * that table back into a map. The indexes in the diff are looked up in the two libraries of
 * `sides`, so both pointers must be set and must be the libraries the diff was made from. Small
 * helpers turn kinds, fields and boxes into words or JSON values, and the reports share them so
 * that a change is worded alike. The limit on lines applies to the text alone.
 */
#include "upkeep/DiffReports.h"

#include "render/geometry/Numbers.h"
#include "library/SymbolLists.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>

#include <cctype>

// These words are data as well: the JSON has them as `kind` and the HTML page as `data-kind`. With
// no default case a compiler can warn of a kind left out; a value outside the enum gives a null
// string.
QString PairKindName(TPairKind kind)
{
    switch (kind) {
    case TPairKind::Equal: return "equal";
    case TPairKind::Renumbered: return "renumbered";
    case TPairKind::Changed: return "changed";
    }
    return {};
}

// The HTML page uses the word as a CSS class, so a new spelling here loses its colour there until
// the style sheet follows.
QString StrokeChangeName(TStrokeChangeKind kind)
{
    switch (kind) {
    case TStrokeChangeKind::Added: return "added";
    case TStrokeChangeKind::Removed: return "removed";
    case TStrokeChangeKind::Moved: return "moved";
    case TStrokeChangeKind::Restyled: return "restyled";
    }
    return {};
}

namespace {

QString PairedByName(TPairedBy by)
{
    switch (by) {
    case TPairedBy::Code: return "code";
    case TPairedBy::Name: return "name";
    case TPairedBy::Drawing: return "drawing";
    }
    return {};
}

QString FieldsText(const std::vector<TAttributeChange>& fields)
{
    QStringList parts;
    for (const TAttributeChange& f : fields)
        parts << QString("%1 %2 -> %3").arg(f.Field, f.Old, f.New);
    return parts.join(", ");
}

// A name is quoted with its white space collapsed, so that a line break in it cannot split a
// report line. For strokeOrder the old and new values are left out and only the fact is told.
QString AttributeText(const TAttributeChange& a)
{
    if (a.Field == "name")
        return QString("name \"%1\" -> \"%2\"").arg(a.Old.simplified(), a.New.simplified());
    if (a.Field == "strokeOrder")
        return "strokes drawn in another order";
    return QString("%1 %2 -> %3").arg(a.Field, a.Old, a.New);
}

// The name goes out as SymbolNameText gives it, without the white-space clean-up of SignText.
// `index` must be a valid place in the library.
QJsonObject SignJson(const TGisSymbols& library, int32_t index)
{
    const TGisSymbol& s = library.Items[size_t(index)];
    return {{"index", index}, {"code", s.Code}, {"name", SymbolNameText(s)}};
}

// An empty box becomes null, so a script cannot take its numbers for a real box at those
// coordinates.
QJsonValue BoxJson(const TSignBox& box)
{
    if (box.Empty)
        return QJsonValue::Null;
    return QJsonArray{box.MinX, box.MinY, box.MaxX, box.MaxY};
}

QJsonArray FieldsJson(const std::vector<TAttributeChange>& fields)
{
    QJsonArray out;
    for (const TAttributeChange& f : fields)
        out.append(QJsonObject{{"field", f.Field}, {"old", f.Old}, {"new", f.New}});
    return out;
}

}  // namespace

QString StrokeChangeText(const TStrokeChange& c)
{
    // Strokes are named by their old index, save an added one, which is named by its new index.
    switch (c.Kind) {
    case TStrokeChangeKind::Added: return QString("stroke %1 added").arg(c.NewIndex);
    case TStrokeChangeKind::Removed: return QString("stroke %1 removed").arg(c.OldIndex);
    case TStrokeChangeKind::Moved: {
        // Shifted picks between a plain move, told by its offset, and a change of shape, for which
        // no offset is given. Style changes follow in the same line: "stroke 2 moved by (10, 0)
        // and restyled: penColor 0 -> 255".
        QString text = c.Shifted ? QString("stroke %1 moved by (%2, %3)").arg(c.OldIndex).arg(c.Dx).arg(c.Dy)
                                 : QString("stroke %1 reshaped").arg(c.OldIndex);
        if (!c.Fields.empty())
            text += " and restyled: " + FieldsText(c.Fields);
        return text;
    }
    case TStrokeChangeKind::Restyled:
        return QString("stroke %1 restyled: %2").arg(c.OldIndex).arg(FieldsText(c.Fields));
    }
    return {};
}

QString SignText(const TGisSymbols& library, int32_t index)
{
    const TGisSymbol& s = library.Items[size_t(index)];
    // A name of nothing but white space ends up empty here and is left out, giving "sign 4 (code
    // 12)".
    const QString name = SymbolNameText(s).simplified();
    if (name.isEmpty())
        return QString("sign %1 (code %2)").arg(index).arg(s.Code);
    return QString("sign %1 (code %2 \"%3\")").arg(index).arg(s.Code).arg(name);
}

QString DiffSummaryText(const TLibraryDiff& diff, const TDiffSides& sides, int perGroup)
{
    QString out;
    out += QString("%1: %2 signs, %3: %4 signs\n")
               .arg(sides.OldName)
               .arg(sides.Old->Items.size())
               .arg(sides.NewName)
               .arg(sides.New->Items.size());
    out += QString("added %1, removed %2, renumbered %3, changed %4, unchanged %5\n")
               .arg(diff.Added.size())
               .arg(diff.Removed.size())
               .arg(diff.Count(TPairKind::Renumbered))
               .arg(diff.Count(TPairKind::Changed))
               .arg(diff.Count(TPairKind::Equal));
    const auto more = [&](int shown, int total) {
        if (total > shown)
            out += QString("  ... and %1 more (see --json)\n").arg(total - shown);
    };
    // `shown` counts on past the limit, so it ends as the size of the group and is cut back with
    // min for the closing line: 25 signs with perGroup 20 print 20 lines and "... and 5 more".
    int shown = 0;
    for (int32_t j : diff.Added)
        if (shown++ < perGroup)
            out += "added " + SignText(*sides.New, j) + "\n";
    more(std::min<int>(shown, perGroup), int(diff.Added.size()));
    shown = 0;
    for (int32_t i : diff.Removed)
        if (shown++ < perGroup)
            out += "removed " + SignText(*sides.Old, i) + "\n";
    more(std::min<int>(shown, perGroup), int(diff.Removed.size()));
    for (TPairKind kind : {TPairKind::Renumbered, TPairKind::Changed}) {
        shown = 0;
        for (const TSignPair& p : diff.Pairs) {
            // The kind is tested first, so pairs of the other kinds do not use up the limit.
            if (p.Kind != kind || shown++ >= perGroup)
                continue;
            QStringList details;
            // The code is left out, as a renumbered line already names both.
            for (const TAttributeChange& a : p.Attributes)
                if (a.Field != "code")
                    details << AttributeText(a);
            for (const TStrokeChange& c : p.Strokes)
                details << StrokeChangeText(c);
            QString line;
            if (kind == TPairKind::Renumbered)
                line = QString("renumbered %1 -> code %2 (found by %3)")
                           .arg(SignText(*sides.Old, p.OldIndex))
                           .arg(sides.New->Items[size_t(p.NewIndex)].Code)
                           .arg(PairedByName(p.By));
            else
                line = "changed " + SignText(*sides.New, p.NewIndex);
            if (!details.isEmpty())
                line += ": " + details.join("; ");
            out += line + "\n";
        }
        more(std::min<int>(shown, perGroup), diff.Count(kind));
    }
    return out;
}

QByteArray DiffJson(const TLibraryDiff& diff, const TDiffSides& sides)
{
    QJsonObject counts{{"added", int(diff.Added.size())},
                       {"removed", int(diff.Removed.size())},
                       {"renumbered", diff.Count(TPairKind::Renumbered)},
                       {"changed", diff.Count(TPairKind::Changed)},
                       {"unchanged", diff.Count(TPairKind::Equal)}};
    QJsonArray added;
    for (int32_t j : diff.Added)
        added.append(SignJson(*sides.New, j));
    QJsonArray removed;
    for (int32_t i : diff.Removed)
        removed.append(SignJson(*sides.Old, i));
    QJsonArray pairs;
    for (const TSignPair& p : diff.Pairs) {
        if (p.Kind == TPairKind::Equal)
            continue;
        QJsonArray strokes;
        for (const TStrokeChange& c : p.Strokes) {
            // `by` and `fields` are added only when they say something, so a script has to allow
            // for their absence; `old` and `new` are written in every case.
            QJsonObject s{{"change", StrokeChangeName(c.Kind)}, {"old", c.OldIndex}, {"new", c.NewIndex}};
            if (c.Kind == TStrokeChangeKind::Moved && c.Shifted)
                s["by"] = QJsonArray{c.Dx, c.Dy};
            if (!c.Fields.empty())
                s["fields"] = FieldsJson(c.Fields);
            strokes.append(s);
        }
        pairs.append(QJsonObject{{"kind", PairKindName(p.Kind)},
                                 {"pairedBy", PairedByName(p.By)},
                                 {"old", SignJson(*sides.Old, p.OldIndex)},
                                 {"new", SignJson(*sides.New, p.NewIndex)},
                                 {"attributes", FieldsJson(p.Attributes)},
                                 {"strokes", strokes},
                                 {"oldBox", BoxJson(p.OldBox)},
                                 {"newBox", BoxJson(p.NewBox)}});
    }
    const QJsonObject root{{"old", sides.OldName}, {"new", sides.NewName}, {"same", diff.Same()}, {"counts", counts},
                           {"added", added},       {"removed", removed},   {"pairs", pairs}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

QByteArray RenumberingCsv(const TLibraryDiff& diff, const TDiffSides& sides)
{
    QByteArray out = "old_code,new_code\n";
    for (const TSignPair& p : diff.Pairs)
        if (p.Kind == TPairKind::Renumbered)
            out += QByteArray::number(sides.Old->Items[size_t(p.OldIndex)].Code) + ',' +
                   QByteArray::number(sides.New->Items[size_t(p.NewIndex)].Code) + '\n';
    return out;
}

bool ParseRenumberingCsv(const QByteArray& text, std::map<int32_t, int32_t>& mapping, QString& error)
{
    // Cleared at the start and filled as lines are read, so after a failure it holds the rows
    // before the faulty one.
    mapping.clear();
    const QList<QByteArray> lines = text.split('\n');
    for (int n = 0; n < lines.size(); ++n) {
        // trimmed() also takes off the carriage return of files with CRLF line ends.
        const QByteArray line = lines[n].trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QList<QByteArray> cells = line.split(',');
        bool okFrom = false;
        bool okTo = false;
        int32_t from = 0;
        int32_t to = 0;
        if (cells.size() == 2) {
            // Both flags are set only after both conversions have gone through; a throw from
            // either leaves them false.
            try {
                from = StrToIntStrict(QString::fromUtf8(cells[0]));
                to = StrToIntStrict(QString::fromUtf8(cells[1]));
                okFrom = okTo = true;
            } catch (const EConvertError&) {
            }
        }
        // Before the first row, a two-cell line that starts with a letter passes as a header; once
        // a row is in, it is an error. The cast to uchar keeps isalpha defined for bytes above
        // 127.
        if (!okFrom || !okTo) {
            // The header of the table as diff --mapping writes it.
            if (mapping.empty() && cells.size() == 2 && !cells[0].isEmpty() && std::isalpha(uchar(cells[0][0])))
                continue;
            error = QString("line %1: expected OLD_CODE,NEW_CODE (two integers), got '%2'")
                        .arg(n + 1)
                        .arg(QString::fromUtf8(line));
            return false;
        }
        // Only the old code must be unique: "12,40" then "12,50" fails, while 12 and 13 may both
        // go to 40.
        if (!mapping.emplace(from, to).second) {
            error = QString("line %1: code %2 is renumbered twice").arg(n + 1).arg(from);
            return false;
        }
    }
    return true;
}
