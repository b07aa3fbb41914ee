/*
 * Turns the JSON text of a rules file into defaults and an ordered list of entries, and works out
 * from them the minimums that hold for one sign. Parsing goes top down and stops at the first
 * fault, which leaves one line in `error`; the small readers write their result only once the
 * value has passed. The order of the entries carries meaning: they are kept as the file lists
 * them, and the lookup walks them in that order so that later ones win.
 */
#include "upkeep/CheckRules.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

#include <cmath>

namespace {

// Bounds a map's line work can sensibly have; anything outside is a typing
// slip (centimetres, a missing decimal point).
constexpr double MaxMinimumMm = 10.0;

bool Minimum(const QJsonValue& v, const QString& place, std::optional<double>& out, QString& error)
{
    if (!v.isDouble() || !std::isfinite(v.toDouble()) || v.toDouble() <= 0 || v.toDouble() > MaxMinimumMm) {
        error = QString("%1: expected a number of millimetres above 0 and at most %2").arg(place).arg(MaxMinimumMm);
        return false;
    }
    out = v.toDouble();
    return true;
}

// Takes either form: the number 3000 gives 3000..3000, the text "3000-3999" gives both ends. A
// number that is not whole, such as 2.5, falls through to the text form, where toString() gives an
// empty string that cannot match, so one error serves all.
bool Range(const QJsonValue& v, const QString& place, std::optional<TRange>& out, QString& error)
{
    if (v.isDouble() && v.toDouble() == std::floor(v.toDouble()) && std::abs(v.toDouble()) <= 2147483647.0) {
        const int32_t n = int32_t(v.toDouble());
        out = TRange{n, n};
        return true;
    }
    // Each end may carry its own minus sign, so "-5--1" reads as -5 to -1. Ten digits at most keep
    // the 64-bit conversion from overflowing; the test below then narrows to 32 bits, where FROM
    // <= TO bounds the two limits not tested by themselves.
    static const QRegularExpression form(R"(^\s*(-?\d{1,10})\s*-\s*(-?\d{1,10})\s*$)");
    const QRegularExpressionMatch m = form.match(v.toString());
    bool okFrom = false;
    bool okTo = false;
    const qlonglong from = m.hasMatch() ? m.captured(1).toLongLong(&okFrom) : 0;
    const qlonglong to = m.hasMatch() ? m.captured(2).toLongLong(&okTo) : 0;
    if (!v.isString() || !okFrom || !okTo || from < INT32_MIN || to > INT32_MAX || from > to) {
        error = QString("%1: expected \"FROM-TO\" with FROM <= TO (integers) or one integer").arg(place);
        return false;
    }
    out = TRange{int32_t(from), int32_t(to)};
    return true;
}

// True means a fault was found, the reverse of the readers around it. An empty `place` stands for
// the top level and drops the dot: "colour" there, "rules[2].colour" in an entry.
bool Unknown(const QJsonObject& o, const QSet<QString>& known, const QString& place, QString& error)
{
    for (auto it = o.begin(); it != o.end(); ++it)
        if (!known.contains(it.key())) {
            error = QString("%1%2%3: unknown key").arg(place, place.isEmpty() ? "" : ".", it.key());
            return true;
        }
    return false;
}

bool ReadMinimums(const QJsonObject& o, const QString& prefix, TRuleEntry& entry, QString& error)
{
    const auto place = [&](const char* key) { return prefix.isEmpty() ? QString(key) : prefix + "." + key; };
    if (o.contains("lineWidth") && !Minimum(o["lineWidth"], place("lineWidth"), entry.LineWidthMm, error))
        return false;
    if (o.contains("gap") && !Minimum(o["gap"], place("gap"), entry.GapMm, error))
        return false;
    if (o.contains("dot") && !Minimum(o["dot"], place("dot"), entry.DotMm, error))
        return false;
    return true;
}

}  // namespace

TMinimums MinimumsFor(const TCheckRules& rules, const TGisSymbol& sign)
{
    // Each minimum is settled by itself: with the defaults 0.1, 0.2, 0.3, an entry {lineWidth
    // 0.08} and a later {gap 0.25, lineWidth 0.12} give 0.12, 0.25, 0.3. An entry with no selector
    // applies to every sign.
    TMinimums m = rules.Defaults;
    for (const TRuleEntry& e : rules.Entries) {
        if (e.Group && *e.Group != sign.Group)
            continue;
        if (e.Codes && !e.Codes->Contains(sign.Code))
            continue;
        // An inverted scale range is put in order first, as Meets needs from <= to: 5000..1000 is
        // matched as 1000..5000.
        if (e.Scales &&
            !e.Scales->Meets(std::min(sign.ScaleFrom, sign.ScaleTo), std::max(sign.ScaleFrom, sign.ScaleTo)))
            continue;
        m.LineWidthMm = e.LineWidthMm.value_or(m.LineWidthMm);
        m.GapMm = e.GapMm.value_or(m.GapMm);
        m.DotMm = e.DotMm.value_or(m.DotMm);
    }
    return m;
}

bool ParseCheckRules(const QByteArray& json, TCheckRules& rules, QString& error)
{
    QJsonParseError parse;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parse);
    if (parse.error != QJsonParseError::NoError) {
        // The parser gives a byte offset, so the column counts bytes. With the fault at offset 20
        // and the last line break before it at 14, the column is 20 - 15 + 1 = 6; on the first
        // line lastIndexOf gives -1 and the column is the offset + 1.
        const QByteArray before = json.left(parse.offset);
        const int line = int(before.count('\n')) + 1;
        const int column = int(parse.offset - (before.lastIndexOf('\n') + 1)) + 1;
        error = QString("line %1, column %2: %3").arg(line).arg(column).arg(parse.errorString());
        return false;
    }
    if (!doc.isObject()) {
        error = "top level: expected an object with \"defaults\" and/or \"rules\"";
        return false;
    }
    const QJsonObject root = doc.object();
    if (Unknown(root, {"defaults", "rules", "title"}, "", error))
        return false;
    // Filled apart from `rules`, which is replaced at the very end, so a refused file leaves the
    // caller's rules as they were.
    TCheckRules parsed;
    if (root.contains("defaults")) {
        if (!root["defaults"].isObject()) {
            error = "defaults: expected an object";
            return false;
        }
        const QJsonObject d = root["defaults"].toObject();
        if (Unknown(d, {"lineWidth", "gap", "dot"}, "defaults", error))
            return false;
        TRuleEntry e;
        if (!ReadMinimums(d, "defaults", e, error))
            return false;
        parsed.Defaults.LineWidthMm = e.LineWidthMm.value_or(parsed.Defaults.LineWidthMm);
        parsed.Defaults.GapMm = e.GapMm.value_or(parsed.Defaults.GapMm);
        parsed.Defaults.DotMm = e.DotMm.value_or(parsed.Defaults.DotMm);
    }
    if (root.contains("rules")) {
        if (!root["rules"].isArray()) {
            error = "rules: expected an array";
            return false;
        }
        const QJsonArray list = root["rules"].toArray();
        for (int i = 0; i < list.size(); ++i) {
            const QString place = QString("rules[%1]").arg(i);
            if (!list[i].isObject()) {
                error = place + ": expected an object";
                return false;
            }
            const QJsonObject o = list[i].toObject();
            if (Unknown(o, {"name", "group", "codes", "scales", "lineWidth", "gap", "dot"}, place, error))
                return false;
            TRuleEntry e;
            if (o.contains("name") && !o["name"].isString()) {
                error = place + ".name: expected text";
                return false;
            }
            if (o.contains("group")) {
                const QJsonValue g = o["group"];
                // The whole-number test goes with the range so that the cast below drops nothing:
                // 7.5 is refused, not cut to 7.
                if (!g.isDouble() || g.toDouble() != std::floor(g.toDouble()) || g.toDouble() < -1 ||
                    g.toDouble() > 15) {
                    error = place + ".group: expected a group number from -1 to 15";
                    return false;
                }
                e.Group = int32_t(g.toDouble());
            }
            if (o.contains("codes") && !Range(o["codes"], place + ".codes", e.Codes, error))
                return false;
            if (o.contains("scales") && !Range(o["scales"], place + ".scales", e.Scales, error))
                return false;
            if (!ReadMinimums(o, place, e, error))
                return false;
            if (!e.LineWidthMm && !e.GapMm && !e.DotMm) {
                error = place + ": sets no minimum (lineWidth, gap or dot)";
                return false;
            }
            parsed.Entries.push_back(e);
        }
    }
    rules = std::move(parsed);
    return true;
}
