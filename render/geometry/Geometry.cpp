#include "render/geometry/Geometry.h"

#include "render/geometry/Numbers.h"

#include <QLocale>

#include <cmath>
#include <numbers>

double ParseFloatLoose(const QString& text, double defaultValue)
{
    // Blanks and control characters around the text go first.
    int from = 0;
    int to = text.size();
    while (from < to && text[from] <= QChar(' '))
        ++from;
    while (to > from && text[to - 1] <= QChar(' '))
        --to;

    // Keep digits, one separator (as ',') and a minus that is the first
    // character kept so far; drop everything else.
    QString kept;
    bool separatorSeen = false;
    for (int i = from; i < to; ++i) {
        const QChar c = text[i];
        if (c >= '0' && c <= '9') {
            kept += c;
        } else if ((c == ',' || c == '.') && !separatorSeen) {
            kept += ',';
            separatorSeen = true;
        } else if (c == '-' && kept.isEmpty()) {
            kept += c;
        }
    }

    const QLocale locale;
    if (locale.decimalPoint() == ".")
        kept.replace(',', '.');
    if (kept == "-")
        kept = "-0";
    if (kept.isEmpty())
        return defaultValue;

    bool ok = false;
    const double value = locale.toDouble(kept, &ok);
    if (!ok)
        throw EConvertError(EConvertError::TTarget::Float, text.mid(from, to - from));  // as typed
    return value;
}

TGisPoint3D RotatePoint(double centreX, double centreY, double centreZ, double x, double y, double z, double newCentreX,
                        double newCentreY, double newCentreZ, double angleDeg)
{
    // A new-centre coordinate of 0 means "no new centre on that axis".
    const double shiftX = newCentreX != 0 ? newCentreX - centreX : 0;
    const double shiftY = newCentreY != 0 ? newCentreY - centreY : 0;
    const double shiftZ = newCentreZ != 0 ? newCentreZ - centreZ : 0;
    centreX += shiftX;
    centreY += shiftY;
    x += shiftX;
    y += shiftY;
    z += shiftZ;

    TGisPoint3D result;
    if (x == centreX && y == centreY) {
        result.X = x;
        result.Y = y;
        result.Z = z;
        return result;
    }

    // Extended precision throughout, so that results that land on a half
    // (sin 30 degrees, say) round the same way every time.
    const long double pi = std::numbers::pi_v<long double>;
    const long double dx = (long double)x - centreX;
    const long double dy = (long double)y - centreY;
    long double a;
    if (dx == 0 || dy == 0)
        a = dx == 0 ? 90 : 0;
    else
        a = std::fabs(std::atan(dy / dx)) * 180 / pi;
    if (dx > 0 && dy > 0)
        ;
    else if (dx > 0)
        a = 360 - a;
    else if (dy > 0)
        a = 180 - a;
    else
        a = 180 + a;

    const long double r = std::sqrt(dx * dx + dy * dy);
    const long double theta = (a + angleDeg) * pi / 180;
    result.X = double(centreX + r * std::cos(theta));
    result.Y = double(centreY + r * std::sin(theta));
    return result;
}

namespace {

// Direction of the segment from (sx, sy) to (ex, ey) in degrees, 0..360.
// A segment starting at the origin counts as horizontal; zero differences
// are nudged by 0.001 so that no division by zero happens.
double SegmentDirection(double sx, double sy, double ex, double ey)
{
    const double pi = std::numbers::pi;
    const double dx = ex - sx;
    const double dy = ey - sy;
    double base;
    if (sx == 0 && sy == 0)
        base = 0;
    else if (dx != 0 && dy != 0)
        base = std::fabs(std::atan(dy / dx));
    else if (dx == 0 && dy == 0)
        base = std::fabs(std::atan(((0.001 + ey) - sy) / ((0.001 + ex) - sx)));
    else if (dy == 0)
        base = std::fabs(std::atan(((0.001 + ey) - sy) / dx));
    else
        base = std::fabs(std::atan(dy / ((0.001 + ex) - sx)));

    double angle;
    if (dx < 0 && dy < 0)
        angle = pi + base;
    else if (dx < 0)
        angle = pi - base;
    else if (dy < 0)
        angle = 2 * pi - base;
    else
        angle = base;
    return std::fabs(angle * 180 / pi);
}

}  // namespace

double SegmentTurnAngle(double ax, double ay, double bx, double by, double cx, double cy, double dx, double dy)
{
    const double first = SegmentDirection(ax, ay, bx, by);
    const double second = SegmentDirection(cx, cy, dx, dy);
    const double back = second - 180 > 0 ? second - 180 : second + 180;
    const double turn = back < first ? back + 360 - first : back - first;
    return turn - 180;
}
