/*
 * Checks two conversions to int32 against tables of inputs: rounding a double with halves to even,
 * and reading a decimal string. They treat bad input differently: rounding always returns a number
 * and saturates, while parsing throws EConvertError.
 */
#include "render/geometry/Numbers.h"

#include <gtest/gtest.h>

#include <limits>

TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour)
{
    // The double just below one half becomes 1.0 when 0.5 is added, so rounding by adding and
    // flooring would wrongly give 1. For 2147483647.5 the even neighbour does not fit, and the
    // result stays at the maximum.
    const struct {
        double in;
        int32_t out;
    } cases[] = {
        {2.5, 2},
        {3.5, 4},
        {0.5, 0},
        {1.5, 2},
        {-0.5, 0},
        {-1.5, -2},
        {-2.5, -2},
        {2.4999, 2},
        {2.5001, 3},
        {-2.5001, -3},
        {7.0, 7},
        // Near the ends of the int32 range and the traps of adding one half.
        {0.49999999999999994, 0},
        {-0.49999999999999994, 0},
        {1e-300, 0},
        {-0.0, 0},
        {2147483646.5, 2147483646},
        {2147483647.4, 2147483647},
        {2147483647.5, 2147483647},
        {-2147483646.5, -2147483646},
        {-2147483647.5, -2147483648},
        {-2147483648.5, -2147483648},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RoundHalfEven(c.in), c.out) << c.in;
}

TEST(RoundHalfEven, SaturatesOutsideInt32)
{
    EXPECT_EQ(RoundHalfEven(1e12), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(RoundHalfEven(-1e12), std::numeric_limits<int32_t>::min());
    // NaN has no nearer end of the range to saturate to and becomes 0.
    EXPECT_EQ(RoundHalfEven(std::numeric_limits<double>::quiet_NaN()), 0);
}

TEST(StrToIntStrict, AcceptsPlainDecimalIntegers)
{
    const struct {
        const char* in;
        int32_t out;
    } cases[] = {
        {"0", 0},
        {"42", 42},
        {"-17", -17},
        {"+5", 5},
        {"  12 ", 12},
        {"007", 7},
        {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<int32_t>::min()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StrToIntStrict(QString(c.in)), c.out) << c.in;
}

TEST(StrToIntStrict, RejectsEverythingElseWithTheConversionError)
{
    // 2147483648 is one above the maximum and must be refused, not wrapped or saturated.
    for (const char* in : {"", " ", "abc", "12a", "1.5", "1,5", "-", "+", "1 2", "0x10", "2147483648", "-2147483649",
                           "99999999999999999999"}) {
        try {
            StrToIntStrict(QString(in));
            // Reached only if nothing was thrown; the failure is not fatal, so the remaining
            // inputs still run.
            ADD_FAILURE() << "accepted '" << in << "'";
        } catch (const EConvertError& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), QString::fromUtf8("«%1» не является целым числом").arg(in));
            EXPECT_EQ(e.EnglishMessage(), QString("'%1' is not a valid integer value").arg(in));
        }
    }
}
