// Number helpers shared by the renderers and the editor.
#pragma once

#include <QString>

#include <cstdint>
#include <stdexcept>

// Values beyond the int32 range (and NaN) for RoundHalfEven.
int32_t RoundHalfEvenOutOfRange(double v);

// Every real -> integer step: nearest integer, halves to even (2.5 -> 2,
// 3.5 -> 4). Values beyond the int32 range saturate.
inline int32_t RoundHalfEven(double v)
{
    // The renderers round millions of coordinates: within the int32 range,
    // adding and taking away 1.5 * 2^52 leaves the nearest integer (ties to
    // even, the default mode) without a call into the maths library.
    if (v > -2147483648.5 && v < 2147483647.5) {
        constexpr double shift = 6755399441055744.0;
        return int32_t((v + shift) - shift);
    }
    return RoundHalfEvenOutOfRange(v);
}

// 32-bit integer arithmetic on coordinates wraps around, as the format's
// integer arithmetic does, instead of being undefined in C++.
inline int32_t WrapToInt32(int64_t v)
{
    return int32_t(uint32_t(uint64_t(v)));
}
inline int32_t WrapAdd(int32_t a, int32_t b)
{
    return WrapToInt32(int64_t(a) + b);
}
inline int32_t WrapSub(int32_t a, int32_t b)
{
    return WrapToInt32(int64_t(a) - b);
}

// The conversion error of a typed field that is not a number; the editor's
// standard error box shows what() and the command stops. what() speaks the
// window's language ("«abc» не является целым числом"); glbtool, whose
// messages are English, words it itself from Target and Text.
class EConvertError : public std::runtime_error {
public:
    enum class TTarget { Integer, Float };
    EConvertError(TTarget target, const QString& text);
    QString EnglishMessage() const;  // "'abc' is not a valid integer value"
    TTarget Target;
    QString Text;  // the text that is not a number
};

// Strict decimal int32 conversion for typed fields (optional sign, digits,
// surrounding blanks allowed); anything else throws EConvertError.
int32_t StrToIntStrict(const QString& text);
