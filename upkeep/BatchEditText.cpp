/*
 * Turns the typed text of batch edits into scales, colours, pairs and code ranges. Positive and
 * Code check single numbers, and the four parsers cut the text up and pass the pieces to them or
 * to each other. The outputs are written as parsing goes, so after a false return they may be
 * partly filled and only the error is of use.
 */
#include "upkeep/BatchEditText.h"

#include "render/geometry/Numbers.h"

#include <QRegularExpression>

#include <cmath>

namespace {

bool Positive(const QString& text, double& v, QString& error)
{
    bool ok = false;
    v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v) || v <= 0) {
        error = QString("'%1' is not a positive number").arg(text);
        return false;
    }
    return true;
}

bool Code(const QString& text, int32_t& v, QString& error)
{
    try {
        v = StrToIntStrict(text);
        return true;
    } catch (const EConvertError& e) {
        error = e.EnglishMessage();
        return false;
    }
}

}  // namespace

bool ParseScaleText(const QString& text, TScale& scale, QString& error)
{
    const int slash = text.indexOf('/');
    if (slash < 0) {
        scale.Denominator = 1;
        return Positive(text, scale.Numerator, error);
    }
    // "1/1.5" gives Numerator 1 and Denominator 1.5. A second slash stays in the right-hand piece,
    // which then fails as a number.
    return Positive(text.left(slash), scale.Numerator, error) &&
           Positive(text.mid(slash + 1), scale.Denominator, error);
}

bool ParseColourText(const QString& text, int32_t& colour, QString& error)
{
    const QString t = text.trimmed();
    bool ok = false;
    if (t.startsWith("0x", Qt::CaseInsensitive)) {
        const uint v = t.mid(2).toUInt(&ok, 16);
        colour = int32_t(v);
    } else {
        // Dump writes the signed 32 bits; the unsigned form of the same bits
        // is taken too.
        const qlonglong v = t.toLongLong(&ok);
        // Both -1 and 4294967295 are accepted and give -1; 4294967296 is refused.
        ok = ok && v >= INT32_MIN && v <= qlonglong(UINT32_MAX);
        colour = int32_t(uint32_t(v));
    }
    if (!ok)
        error = QString("'%1' is not a colour").arg(text);
    return ok;
}

bool ParsePairsText(const QString& text, bool colours, std::map<int32_t, int32_t>& pairs, QString& error)
{
    static const QRegularExpression separators(R"([,;\s]+)");
    for (const QString& pair : text.split(separators, Qt::SkipEmptyParts)) {
        const int at = pair.indexOf('=');
        // at is -1 without an "=" and 0 without a key. Spaces separate pairs, so "1 = 2" falls
        // apart into three pieces and is refused.
        if (at <= 0 || at == pair.size() - 1) {
            error = QString("expected OLD=NEW, got '%1'").arg(pair);
            return false;
        }
        int32_t from = 0;
        int32_t to = 0;
        const bool ok =
            colours ? ParseColourText(pair.left(at), from, error) && ParseColourText(pair.mid(at + 1), to, error)
                    : Code(pair.left(at), from, error) && Code(pair.mid(at + 1), to, error);
        if (!ok)
            return false;
        // emplace keeps a value already there: "5=7,5=7" passes, "5=7,5=8" is refused. Pairs put
        // in the map before this call count too.
        const auto [it, added] = pairs.emplace(from, to);
        if (!added && it->second != to) {
            error = QString("%1 %2 is given two new values").arg(colours ? "colour" : "code").arg(from);
            return false;
        }
    }
    return true;
}

bool ParseCodeRangeText(const QString& text, TRange& range, QString& error)
{
    const QString t = text.trimmed();
    // Searching from position 1 leaves a leading minus to the number: "-5" has no dash and is a
    // single code, while "-5--1" splits at position 2 into -5 and -1.
    const int dash = t.indexOf('-', 1);
    if (dash < 0) {
        if (!Code(t, range.From, error))
            return false;
        range.To = range.From;
        return true;
    }
    if (!Code(t.left(dash), range.From, error) || !Code(t.mid(dash + 1), range.To, error))
        return false;
    if (range.From > range.To) {
        error = QString("'%1' runs backwards").arg(text);
        return false;
    }
    return true;
}
