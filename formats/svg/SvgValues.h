// The small value grammars of SVG: numbers and number lists, lengths with
// their units, transforms and colours.
#pragma once

#include <QColor>
#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

// x' = A x + C y + E, y' = B x + D y + F: SVG's matrix(A B C D E F).
struct TAffine {
    double A = 1, B = 0, C = 0, D = 1, E = 0, F = 0;

    double MapX(double x, double y) const { return A * x + C * y + E; }
    double MapY(double x, double y) const { return B * x + D * y + F; }
    // This transform applied after `inner`.
    TAffine operator*(const TAffine& inner) const;
    // The factor lengths grow by on average (the root of the area's).
    double MeanScale() const;
    // The largest factor any length grows by.
    double MaxScale() const;
    // Whether axis-parallel shapes stay axis-parallel (no turn but by
    // quarter turns, no skew).
    bool KeepsAxes() const;
    // Whether circles stay circles (turns, mirrors and even scaling only).
    bool KeepsCircles() const;
};

TAffine Translation(double x, double y);

// Reads SVG numbers one after another, skipping commas and blanks between
// them ("10-5.5.5e2" is 10, -5.5 and .5e2).
class TNumberScanner {
public:
    explicit TNumberScanner(QStringView text) : Text(text) {}
    bool AtEnd();  // only separators left
    std::optional<double> Number();
    std::optional<bool> Flag();  // an arc flag: one '0' or '1'
    QChar Peek();  // the next character after separators, or 0
    void Skip() { ++At; }
    int Position() const { return int(At); }

private:
    void SkipSeparators();
    QStringView Text;
    qsizetype At = 0;
};

std::vector<double> ParseNumberList(QStringView text);

// Millimetres per unit, for px (1/96 in), mm, cm, in, pt, pc; 0 for units
// that are not absolute (%, em, ex).
struct TLength {
    double Value = 0;
    double MmPerUnit = 25.4 / 96.0;
};
std::optional<TLength> ParseLength(QStringView text);

// A transform list; false when it is not one.
bool ParseTransform(QStringView text, TAffine& result);

// #rgb, #rrggbb, rgb(r, g, b) with numbers or percentages, and the SVG colour
// names; nothing for anything else.
std::optional<QColor> ParseColor(QStringView text);
