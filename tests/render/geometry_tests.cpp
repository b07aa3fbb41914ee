/*
 * Checks the numeric and angle helpers of the geometry layer with small tables of inputs and
 * hand-worked results. Number parsing is run under several default locales, since the accepted
 * text must not depend on the user's settings. The rotation and turn tests use degrees, with
 * counter-clockwise positive, and compare within a tolerance except where a result must be exact.
 */
#include "render/geometry/Geometry.h"

#include "render/geometry/Numbers.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace {

// Runs the body under a given default locale and puts the old one back.
class LocaleScope {
public:
    // Saved is initialised before the body runs, so it holds the old default; a
    // default-constructed QLocale is a copy of the current one.
    explicit LocaleScope(const QLocale& locale) : Saved(QLocale()) { QLocale::setDefault(locale); }
    ~LocaleScope() { QLocale::setDefault(Saved); }

private:
    QLocale Saved;
};

}  // namespace

TEST(ParseFloatLoose, KeepsDigitsOneSeparatorAndALeadingMinus)
{
    // A minus counts if no digit precedes it: "x-2" gives -2 but "5-3" gives 53. Only the first
    // separator is kept, and a lone "-" gives 0, not the default 99.
    const struct {
        const char* in;
        double out;
    } cases[] = {
        {"12,5", 12.5}, {"12.5", 12.5}, {"1.2.3", 1.23}, {" -7 mm", -7}, {"5-3", 53}, {"1e3", 13},
        {"x-2", -2},    {"-", 0},       {"\t 3 \n", 3},  {"+4", 4},      {",5", 0.5}, {"7.", 7},
    };
    for (const QLocale& locale : {QLocale::c(), QLocale(QLocale::German), QLocale(QLocale::Russian)}) {
        LocaleScope scope(locale);
        for (const auto& c : cases)
            EXPECT_DOUBLE_EQ(ParseFloatLoose(QString(c.in), 99), c.out)
                << c.in << " in " << locale.name().toStdString();
    }
}

TEST(ParseFloatLoose, TextWithoutDigitsGivesTheDefault)
{
    for (const char* in : {"", "abc", "   ", "mm"})
        EXPECT_EQ(ParseFloatLoose(QString(in), 1.25), 1.25) << in;
}

TEST(ParseFloatLoose, SeparatorWithoutDigitsRaisesTheConversionError)
{
    LocaleScope scope(QLocale::c());
    for (const char* in : {",", ".", "-.", "a."})
        EXPECT_THROW(ParseFloatLoose(QString(in), 0), EConvertError) << in;
    // The loop above already demands the throw for this text; this block checks only the message.
    try {
        ParseFloatLoose("a.", 0);
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "«a.» не является числом") << "the window's language, the text as typed";
    }
}

TEST(RotatePoint, TurnsCounterClockwiseFromXTowardsY)
{
    const struct {
        double cx, cy, x, y, angle, ex, ey;
    } cases[] = {
        {0, 0, 10, 0, 90, 0, 10},  {0, 0, 10, 0, 0, 10, 0}, {0, 0, 3, 4, 0, 3, 4},     {0, 0, -3, -4, 180, 3, 4},
        {5, 5, 5, 15, -90, 15, 5}, {1, 1, 0, 1, 90, 1, 0},  {0, 0, 0, -10, 90, 10, 0},
    };
    // For example, (5, 15) about (5, 5) has offset (0, 10); turned by -90 it becomes (10, 0),
    // giving (15, 5).
    for (const auto& c : cases) {
        const TGisPoint3D r = RotatePoint(c.cx, c.cy, 0, c.x, c.y, 0, 0, 0, 0, c.angle);
        EXPECT_NEAR(r.X, c.ex, 1e-9) << c.x << "," << c.y << " by " << c.angle;
        EXPECT_NEAR(r.Y, c.ey, 1e-9) << c.x << "," << c.y << " by " << c.angle;
    }
}

TEST(RotatePoint, PointOnTheCentreComesBackUnchanged)
{
    const TGisPoint3D r = RotatePoint(4, 7, 0, 4, 7, 3, 0, 0, 0, 45);
    EXPECT_EQ(r.X, 4);
    EXPECT_EQ(r.Y, 7);
    EXPECT_EQ(r.Z, 3);
}

TEST(RotatePoint, NonZeroNewCentreMovesCentreAndPointOnThatAxisOnly)
{
    // Centre (2, 3) moves to (5, 3); the point (4, 3) moves to (7, 3) and is
    // then turned about (5, 3).
    const TGisPoint3D r = RotatePoint(2, 3, 0, 4, 3, 0, 5, 0, 0, 90);
    EXPECT_NEAR(r.X, 5, 1e-9);
    EXPECT_NEAR(r.Y, 5, 1e-9);
}

TEST(RotatePoint, HalfwayResultsRoundToEven)
{
    // sin 30 degrees is one half: (1, 0) turned by 30 gives y = 0.5, which
    // rounds to 0; (3, 0) gives 1.5, which rounds to 2.
    EXPECT_EQ(RoundHalfEven(RotatePoint(0, 0, 0, 1, 0, 0, 0, 0, 0, 30).Y), 0);
    // A result even slightly below 1.5 would round to 1 here.
    EXPECT_EQ(RoundHalfEven(RotatePoint(0, 0, 0, 3, 0, 0, 0, 0, 0, 30).Y), 2);
}

TEST(SegmentTurnAngle, SignedTurnFromFirstToSecondDirection)
{
    // The segments start at (1, 1) because a start at the origin is handled differently, as the
    // next test shows.
    const struct {
        double ax, ay, bx, by, cx, cy, dx, dy, turn;
    } cases[] = {
        {1, 1, 2, 1, 1, 1, 1, 2, 90},
        {1, 1, 1, 2, 1, 1, 2, 1, -90},
        {1, 1, 2, 3, 1, 1, 2, 3, 0},
        {1, 1, 3, 1, 1, 1, 0, 0, -135},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(SegmentTurnAngle(c.ax, c.ay, c.bx, c.by, c.cx, c.cy, c.dx, c.dy), c.turn, 0.2)
            << c.bx << "," << c.by << " then " << c.dx << "," << c.dy;
}

TEST(SegmentTurnAngle, SegmentsFromTheOriginCountAsHorizontal)
{
    // The true turn is 90 degrees, but the upward first segment counts as direction 0, leaving
    // 180. Either sign is accepted.
    const double turn = SegmentTurnAngle(0, 0, 0, 5, 0, 0, -5, 0);
    EXPECT_NEAR(std::abs(turn), 180, 1e-9);
}
