/*
 * Converts lengths, colours and symbol codes between the number forms of the two formats. The
 * functions share no state and report trouble beside a usable value: the length conversions raise
 * a flag, the code conversions return false. A flag is set but not cleared here, so a caller can
 * start it at false and gather it over a run of values.
 */
#include "formats/mapper/MapperUnits.h"

#include "render/geometry/Numbers.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>

int32_t FromMapperUnits(int64_t value, bool* offGrid)
{
    if (value % 10 != 0)
        *offGrid = true;
    return RoundHalfEven(double(value) / 10.0);
}

int32_t ToMapperUnits(int64_t value, bool* outOfRange)
{
    const int64_t scaled = value * 10;
    constexpr int64_t lo = std::numeric_limits<int32_t>::min();
    constexpr int64_t hi = std::numeric_limits<int32_t>::max();
    if (scaled < lo || scaled > hi) {
        *outOfRange = true;
        return int32_t(std::clamp(scaled, lo, hi));
    }
    return int32_t(scaled);
}

namespace {

int32_t Channel(double v)
{
    // Written this way round so that NaN, too, gives 0.
    if (!(v > 0))
        return 0;
    return std::min(255, RoundHalfEven(v * 255.0));
}

}  // namespace

int32_t ColourFromRgb(double r, double g, double b)
{
    return Channel(r) | (Channel(g) << 8) | (Channel(b) << 16);
}

double RedOf(int32_t colour)
{
    return (colour & 0xFF) / 255.0;
}
double GreenOf(int32_t colour)
{
    return ((colour >> 8) & 0xFF) / 255.0;
}
double BlueOf(int32_t colour)
{
    return ((colour >> 16) & 0xFF) / 255.0;
}

bool CodeFromMapper(const QString& text, int32_t& code, int32_t& number)
{
    code = 0;
    number = 0;
    if (text.isEmpty())
        return true;
    // Parts beyond the third are ignored and make the result false.
    const QStringList parts = text.split('.');
    bool exact = parts.size() <= 3;
    int values[3] = {0, 0, 0};
    for (int i = 0; i < std::min<int>(parts.size(), 3); ++i) {
        bool ok = false;
        values[i] = parts[i].toInt(&ok);
        // A component written other than as its number ("01", "+1") would
        // not come back the same.
        if (!ok || QString::number(values[i]) != parts[i])
            exact = false;
        // "12.1005.3" is clamped to 12, 999, 3 and gives Number 999003 with the result false.
        if (i > 0 && (values[i] < 0 || values[i] > 999)) {
            exact = false;
            values[i] = std::clamp(values[i], 0, 999);
        }
    }
    code = values[0];
    number = values[1] * 1000 + values[2];
    // "101.0" reads as "101" does.
    if (parts.size() >= 2 && values[1] == 0 && parts.size() == 2)
        exact = false;
    if (parts.size() == 3 && values[2] == 0)
        exact = false;
    return exact;
}

bool MapperCode(int32_t code, int32_t number, QString& text)
{
    if (number < 0 || number > 999999) {
        text = QString("%1.%2").arg(code).arg(number);
        return false;
    }
    // With Code 101, Number 1002 splits into 1 and 2 and gives "101.1.2"; a zero at the end is
    // left out, so 1000 gives "101.1".
    const int b = number / 1000;
    const int c = number % 1000;
    if (c != 0)
        text = QString("%1.%2.%3").arg(code).arg(b).arg(c);
    else if (b != 0)
        text = QString("%1.%2").arg(code).arg(b);
    else
        text = QString::number(code);
    return true;
}
