/*
 * Saturates the doubles that the inline rounding can't cast, and turns typed text into an int32 or
 * an EConvertError. That error builds its window text once, at construction, and keeps target and
 * input so that the English wording can be made on demand.
 */
#include "render/geometry/Numbers.h"

#include <cmath>
#include <limits>

int32_t RoundHalfEvenOutOfRange(double v)
{
    if (std::isnan(v))
        return 0;
    // nearbyint rounds in the current mode, which the program never changes
    // from the default: to nearest, ties to even.
    const double r = std::nearbyint(v);
    // Limits are compared before the cast, since casting a double outside int32 is undefined:
    // 2147483647.5 rounds to 2147483648 and returns 2147483647.
    if (r >= double(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (r <= double(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return int32_t(r);
}

namespace {

std::string WindowMessage(EConvertError::TTarget target, const QString& text)
{
    const char* what = target == EConvertError::TTarget::Integer ? "целым числом" : "числом";
    return QString::fromUtf8("«%1» не является %2").arg(text, QString::fromUtf8(what)).toStdString();
}

}  // namespace

EConvertError::EConvertError(TTarget target, const QString& text)
    : std::runtime_error(WindowMessage(target, text)), Target(target), Text(text)
{
}

QString EConvertError::EnglishMessage() const
{
    return QString("'%1' is not a valid %2 value").arg(Text, Target == TTarget::Integer ? "integer" : "floating point");
}

int32_t StrToIntStrict(const QString& text)
{
    const auto fail = [&text]() { return EConvertError(EConvertError::TTarget::Integer, text); };
    const QString t = text.trimmed();
    int i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
        negative = t[i] == '-';
        ++i;
    }
    // Empty text, blanks alone and a lone sign all end here.
    if (i == t.size())
        throw fail();
    // Accumulate as a negative number so that the int32 minimum fits.
    int64_t value = 0;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c < '0' || c > '9')
            throw fail();
        value = value * 10 + (c.unicode() - '0');
        // Checked after each digit, so the 64-bit value can't overflow however long the text is.
        if (value > int64_t(std::numeric_limits<int32_t>::max()) + 1)
            throw fail();
    }
    if (negative)
        value = -value;
    // 2147483648 passes the loop but fits only when negated; without a minus it fails here.
    if (value > std::numeric_limits<int32_t>::max())
        throw fail();
    return int32_t(value);
}
