// Units, colours and codes between Mapper and our library.
//
// Mapper measures in 1/1000 mm with Y down, we in 0.01 mm with Y up: one of
// our units is ten of Mapper's. Colours: Mapper's RGB in 0..1 against our
// 0x00BBGGRR. Codes: Mapper's "A.B.C" against our Code (A) and Number
// (B * 1000 + C), so that both directions give back what they were given.
#pragma once

#include <QString>

#include <cstdint>

// Mapper units to ours, halves to even; `offGrid` is set when the value was
// not a whole number of our units.
int32_t FromMapperUnits(int64_t value, bool* offGrid);
// Ours to Mapper's; `outOfRange` is set when Mapper's 32 bits cannot hold it
// (the value is then clamped).
int32_t ToMapperUnits(int64_t value, bool* outOfRange);

// r, g, b in 0..1 (clamped) to 0x00BBGGRR.
int32_t ColourFromRgb(double r, double g, double b);
double RedOf(int32_t colour);
double GreenOf(int32_t colour);
double BlueOf(int32_t colour);

// "101.1" gives Code 101 and Number 1000; "0.1.2" gives 0 and 1002. False
// when the text is not one to three whole numbers, each 0..999 after the
// first (Code and Number are then what could be taken).
bool CodeFromMapper(const QString& text, int32_t& code, int32_t& number);
// The inverse; false when Number is not 0..999999 (the text then carries
// Number as its second component).
bool MapperCode(int32_t code, int32_t number, QString& text);
