// Names: Windows-1251 bytes <-> UTF-8.
#include "library/Cp1251.h"

#include <gtest/gtest.h>

#include <iconv.h>

namespace {

TEST(Cp1251Test, DecodesUpToTheFirstZeroByte)
{
    // The array is longer than the literal, so its tail is zeros, and sizeof passes all 100 bytes.
    // Decoding has to stop at the explicit zero before "hidden", while the CR and LF ahead of it
    // are kept.
    const char name[100] = "\xc4\xee\xec \xa8\xeb\xea\xe0\r\n\xb9 1\0hidden";
    EXPECT_EQ(Cp1251ToUtf8(name, sizeof name), "Дом Ёлка\r\n№ 1");
    const std::string full(100, '\xff');
    std::string expected;
    for (int i = 0; i < 100; ++i)
        expected += "я";
    EXPECT_EQ(Cp1251ToUtf8(full.data(), full.size()), expected) << "a full field has no zero byte";
}

TEST(Cp1251Test, EveryByteSurvivesTheRoundTrip)
{
    // Starts at 1 because a zero byte ends the text and could not come back.
    for (int b = 1; b < 256; ++b) {
        const char byte = char(b);
        const std::string text = Cp1251ToUtf8(&byte, 1);
        // The nonzero start value shows that the call itself stores 0 when nothing was replaced.
        std::size_t bad = 99;
        EXPECT_EQ(Utf8ToCp1251(text, &bad), std::string(1, byte)) << "byte " << b;
        EXPECT_EQ(bad, 0u);
    }
}

TEST(Cp1251Test, CharactersWithoutAFormBecomeQuestionMarks)
{
    std::size_t bad = 0;
    EXPECT_EQ(Utf8ToCp1251("Мост 中 ü", &bad), "\xcc\xee\xf1\xf2 ? ?");
    EXPECT_EQ(bad, 2u);
    // The literal is split because b is a hex digit and would be taken into the \xff escape. The
    // final \xd0 opens a two-byte sequence that has no second byte.
    EXPECT_EQ(Utf8ToCp1251("a\xff"
                           "b\xd0",
                           &bad),
              "a?b?")
        << "invalid UTF-8";
    EXPECT_EQ(bad, 2u);
    EXPECT_EQ(Utf8ToCp1251("ґ Ґ є Ї €"), "\xb4 \xa5 \xba \xaf \x88");
}

// The built-in table against the system's converter, byte for byte: the
// same results as when names were decoded through iconv.
TEST(Cp1251Test, EveryByteDecodesAsIconvDoes)
{
    const iconv_t cd = iconv_open("UTF-8", "CP1251");
    if (cd == iconv_t(-1))
        GTEST_SKIP() << "no CP1251 converter in this system's iconv";
    for (int b = 1; b < 256; ++b) {
        char in = char(b);
        char out[8] = {};
        char* inp = &in;
        char* outp = out;
        std::size_t inLeft = 1, outLeft = sizeof out;
        // Returns the shared descriptor to its initial state, so a failed byte cannot affect the
        // next one.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        std::string expected;
        if (iconv(cd, &inp, &inLeft, &outp, &outLeft) != std::size_t(-1))
            expected.assign(out, sizeof out - outLeft);
        else
            expected = "\xc2\x98";  // 0x98, undefined there, kept as U+0098
        EXPECT_EQ(Cp1251ToUtf8(&in, 1), expected) << "byte " << b;
    }
    iconv_close(cd);
}

}  // namespace
