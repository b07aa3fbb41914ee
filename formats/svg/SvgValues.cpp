/*
 * Turns SVG attribute text into numbers, lengths, transforms and colours, with the affine
 * arithmetic transforms need. TNumberScanner keeps one cursor, At, over text it does not own;
 * ParseLength and ParseNumberList read through it, and ParseTransform gets its arguments from
 * ParseNumberList. ParseColor works apart from the scanner and leaves hex forms and names to
 * QColor. Bad input gives an empty optional or false, but ParseNumberList just returns the numbers
 * before it.
 */
#include "formats/svg/SvgValues.h"

#include <algorithm>
#include <cmath>

// Order matters: scale(2) * translate(3, 0) gives E = 2 * 3 = 6, the reverse order gives 3.
TAffine TAffine::operator*(const TAffine& m) const
{
    TAffine r;
    r.A = A * m.A + C * m.B;
    r.B = B * m.A + D * m.B;
    r.C = A * m.C + C * m.D;
    r.D = B * m.C + D * m.D;
    r.E = A * m.E + C * m.F + E;
    r.F = B * m.E + D * m.F + F;
    return r;
}

double TAffine::MeanScale() const
{
    // The determinant is the area factor, negative for a mirror, hence the abs; scale(4, 1) gives
    // 2.
    return std::sqrt(std::abs(A * D - B * C));
}

double TAffine::MaxScale() const
{
    // The larger singular value of the 2x2 part.
    const double s = A * A + B * B + C * C + D * D;
    // s is the sum of the squared singular values and det their product up to sign. With A = 3, D
    // = 2: s = 13, det = 6, disc = 2.5, result 3.
    const double det = A * D - B * C;
    // Rounding can push the difference below zero when both singular values are equal; sqrt would
    // then give NaN.
    const double disc = std::sqrt(std::max(0.0, s * s / 4 - det * det));
    return std::sqrt(s / 2 + disc);
}

bool TAffine::KeepsAxes() const
{
    // The tolerance grows with the coefficients, so overall scale does not sway the answer. It is
    // needed because cos of a quarter turn comes out near 6e-17, not 0.
    const double scale = std::max({std::abs(A), std::abs(B), std::abs(C), std::abs(D)});
    const double eps = 1e-9 * scale;
    return (std::abs(B) <= eps && std::abs(C) <= eps) || (std::abs(A) <= eps && std::abs(D) <= eps);
}

bool TAffine::KeepsCircles() const
{
    const double eps = 1e-9 * std::max({std::abs(A), std::abs(B), std::abs(C), std::abs(D)});
    // First a turn with even scaling (A = D, B = -C), then the same with a mirror (A = -D, B = C).
    return (std::abs(A - D) <= eps && std::abs(B + C) <= eps) || (std::abs(A + D) <= eps && std::abs(B - C) <= eps);
}

TAffine Translation(double x, double y)
{
    TAffine t;
    t.E = x;
    t.F = y;
    return t;
}

void TNumberScanner::SkipSeparators()
{
    while (At < Text.size() && (Text[At].isSpace() || Text[At] == ','))
        ++At;
}

bool TNumberScanner::AtEnd()
{
    SkipSeparators();
    return At >= Text.size();
}

QChar TNumberScanner::Peek()
{
    SkipSeparators();
    return At < Text.size() ? Text[At] : QChar(0);
}

// Finds the number's end first and converts just that slice. At passes the number only on success;
// on failure it rests on the rejected text, past any separators.
std::optional<double> TNumberScanner::Number()
{
    SkipSeparators();
    const qsizetype start = At;
    qsizetype i = At;
    auto digit = [&](qsizetype k) { return k < Text.size() && Text[k] >= '0' && Text[k] <= '9'; };
    if (i < Text.size() && (Text[i] == '+' || Text[i] == '-'))
        ++i;
    bool digits = false;
    while (digit(i)) {
        ++i;
        digits = true;
    }
    if (i < Text.size() && Text[i] == '.') {
        ++i;
        while (digit(i)) {
            ++i;
            digits = true;
        }
    }
    if (!digits)
        return std::nullopt;
    // An e with no digits after it is not an exponent: "2em" reads as 2 and leaves "em" for
    // ParseLength to take as the unit.
    if (i < Text.size() && (Text[i] == 'e' || Text[i] == 'E')) {
        qsizetype k = i + 1;
        if (k < Text.size() && (Text[k] == '+' || Text[k] == '-'))
            ++k;
        if (digit(k)) {
            while (digit(k))
                ++k;
            i = k;
        }
    }
    bool ok = false;
    const double value = Text.mid(start, i - start).toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    At = i;
    return value;
}

// Takes a single character because flags may be run together: "0110" gives 0, then 1, and leaves
// "10" for Number.
std::optional<bool> TNumberScanner::Flag()
{
    SkipSeparators();
    if (At < Text.size() && (Text[At] == '0' || Text[At] == '1'))
        return Text[At++] == '1';
    return std::nullopt;
}

std::vector<double> ParseNumberList(QStringView text)
{
    std::vector<double> numbers;
    TNumberScanner scan(text);
    while (!scan.AtEnd()) {
        const std::optional<double> n = scan.Number();
        if (!n)
            break;
        numbers.push_back(*n);
    }
    return numbers;
}

std::optional<TLength> ParseLength(QStringView text)
{
    TNumberScanner scan(text.trimmed());
    const std::optional<double> value = scan.Number();
    if (!value)
        return std::nullopt;
    // Position counts from the start of the trimmed text, so the same trimming is needed here.
    const QString unit = text.trimmed().mid(scan.Position()).trimmed().toString().toLower();
    TLength length;
    length.Value = *value;
    if (unit.isEmpty() || unit == "px")
        length.MmPerUnit = 25.4 / 96.0;
    else if (unit == "mm")
        length.MmPerUnit = 1;
    else if (unit == "cm")
        length.MmPerUnit = 10;
    else if (unit == "in")
        length.MmPerUnit = 25.4;
    else if (unit == "pt")
        length.MmPerUnit = 25.4 / 72.0;
    else if (unit == "pc")
        length.MmPerUnit = 25.4 / 6.0;
    else
        length.MmPerUnit = 0;
    return length;
}

bool ParseTransform(QStringView text, TAffine& result)
{
    // Starting from the identity makes empty text a valid list. After a false return, result holds
    // the product of the items before the bad one.
    result = {};
    qsizetype at = 0;
    while (true) {
        while (at < text.size() && (text[at].isSpace() || text[at] == ','))
            ++at;
        if (at >= text.size())
            return true;
        const qsizetype open = text.indexOf('(', at);
        const qsizetype close = open < 0 ? -1 : text.indexOf(')', open);
        if (close < 0)
            return false;
        const QString name = text.mid(at, open - at).trimmed().toString();
        const std::vector<double> v = ParseNumberList(text.mid(open + 1, close - open - 1));
        at = close + 1;
        TAffine t;
        const std::size_t n = v.size();
        if (name == "matrix" && n == 6) {
            t = {v[0], v[1], v[2], v[3], v[4], v[5]};
        } else if (name == "translate" && (n == 1 || n == 2)) {
            t = Translation(v[0], n == 2 ? v[1] : 0);
        } else if (name == "scale" && (n == 1 || n == 2)) {
            t.A = v[0];
            t.D = n == 2 ? v[1] : v[0];
        } else if (name == "rotate" && (n == 1 || n == 3)) {
            const double r = v[0] * M_PI / 180.0;
            TAffine turn{std::cos(r), std::sin(r), -std::sin(r), std::cos(r), 0, 0};
            // Moves the centre to the origin, turns, and moves back: rotate(90, 10, 0) takes (11,
            // 0) to (10, 1).
            t = n == 3 ? Translation(v[1], v[2]) * turn * Translation(-v[1], -v[2]) : turn;
        } else if (name == "skewX" && n == 1) {
            t.C = std::tan(v[0] * M_PI / 180.0);
        } else if (name == "skewY" && n == 1) {
            t.B = std::tan(v[0] * M_PI / 180.0);
        } else {
            return false;
        }
        // Multiplying on the right applies the last item listed to a point first: "translate(10)
        // scale(2)" takes x = 1 to 12.
        result = result * t;
    }
}

std::optional<QColor> ParseColor(QStringView raw)
{
    const QString text = raw.trimmed().toString();
    if (text.startsWith("rgb(", Qt::CaseInsensitive) && text.endsWith(')')) {
        const QStringList parts = text.mid(4, text.size() - 5).split(',');
        if (parts.size() != 3)
            return std::nullopt;
        int channel[3];
        for (int i = 0; i < 3; ++i) {
            QString p = parts[i].trimmed();
            const bool percent = p.endsWith('%');
            if (percent)
                p.chop(1);
            bool ok = false;
            const double v = p.toDouble(&ok);
            if (!ok)
                return std::nullopt;
            // 2.55 maps 100% to 255, so 20% gives 51; a plain 300 is clamped to 255.
            channel[i] = std::clamp(int(std::lround(percent ? v * 2.55 : v)), 0, 255);
        }
        return QColor(channel[0], channel[1], channel[2]);
    }
    // QColor also takes longer hex forms, such as one with alpha, so other lengths are turned away
    // first.
    if (text.startsWith('#') && text.size() != 4 && text.size() != 7)
        return std::nullopt;
    const QColor color = QColor::fromString(text);
    if (!color.isValid())
        return std::nullopt;
    return color;
}
