/*
 * Sorts a command's arguments once, in the constructor, into positional arguments, option values
 * and flags, and leaves the values as text. The typed getters convert that text at the moment a
 * command asks for it, so a badly formed number is reported then and not during construction. Bad
 * input ends in EUsageError, which main turns into a one-line message.
 */
#include "tools/OptionArgs.h"

#include "render/geometry/Numbers.h"

#include <cmath>

TOptionArgs::TOptionArgs(const QStringList& args, const QStringList& valueOptions, const QStringList& flags)
{
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // A bare "--" and words with a single dash, such as "-5", count as positional.
        if (!a.startsWith("--") || a == "--") {
            Args.push_back(a);
            continue;
        }
        const QString name = a.mid(2);
        if (flags.contains(name)) {
            Flags.insert(name);
        } else if (valueOptions.contains(name)) {
            // The next word is taken as the value whatever it looks like, so "--from --to" stores
            // "--to". A repeated option keeps its last value.
            if (i + 1 >= args.size())
                throw EUsageError(QString("option '%1' needs a value").arg(a).toStdString());
            Values.insert(name, args[++i]);
        } else {
            throw EUsageError(QString("unknown option '%1'").arg(a).toStdString());
        }
    }
}

QString TOptionArgs::Required(const QString& name) const
{
    if (!Values.contains(name))
        throw EUsageError(QString("missing option --%1").arg(name).toStdString());
    return Values.value(name);
}

int32_t TOptionArgs::Int(const QString& name, int32_t fallback) const
{
    if (!Values.contains(name))
        return fallback;
    try {
        return StrToIntStrict(Values.value(name));
    } catch (const EConvertError& e) {
        // Rethrown so that the message names the option as well as the bad text.
        throw EUsageError(QString("--%1: %2").arg(name, e.EnglishMessage()).toStdString());
    }
}

int32_t TOptionArgs::Color(const QString& name, int32_t fallback) const
{
    // Hexadecimal text is read as unsigned and its 32 bits kept, so 0xFFFFFFFF gives -1. Decimal
    // text goes through Int and its int32 range.
    const QString text = Values.value(name).trimmed();
    if (!Values.contains(name) || !text.startsWith("0x", Qt::CaseInsensitive))
        return Int(name, fallback);
    bool ok = false;
    const uint value = text.mid(2).toUInt(&ok, 16);
    if (!ok)
        throw EUsageError(QString("--%1: '%2' is not a valid colour").arg(name, text).toStdString());
    return int32_t(value);
}

double TOptionArgs::Double(const QString& name, double fallback) const
{
    if (!Values.contains(name))
        return fallback;
    bool ok = false;
    const double value = Values.value(name).toDouble(&ok);
    if (!ok || !std::isfinite(value))
        throw EUsageError(QString("--%1: '%2' is not a number").arg(name, Values.value(name)).toStdString());
    return value;
}

std::vector<TPoint> TOptionArgs::Points(const QString& name) const
{
    std::vector<TPoint> points;
    const QString text = Required(name);
    // An option given with blank text means no points, while a missing one has already thrown in
    // Required.
    if (text.trimmed().isEmpty())
        return points;
    const QStringList items = text.split(';');
    for (int i = 0; i < items.size(); ++i) {
        const QString item = items[i].trimmed();
        // "1,2;3,4;" gives two points, but a lone ";" is refused because its first item is empty.
        if (item.isEmpty() && i == items.size() - 1 && i > 0)
            break;  // a trailing ';'
        const QStringList xy = item.split(',');
        try {
            // Thrown only to reach the handler below, so a wrong number of parts and a bad integer
            // give the same message.
            if (xy.size() != 2)
                throw EConvertError(EConvertError::TTarget::Integer, item);
            points.push_back({StrToIntStrict(xy[0]), StrToIntStrict(xy[1])});
        } catch (const EConvertError&) {
            throw EUsageError(
                QString("--%1: '%2' is not a point (expected x,y;x,y;...)").arg(name, items[i]).toStdString());
        }
    }
    return points;
}
