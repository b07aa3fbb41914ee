// Symbol names are raw Windows-1251 bytes in the model; this is the one
// conversion pair between them and Unicode (UTF-8).
//
// The table is the code page's own, built in. The one byte Windows-1251
// leaves undefined, 0x98, is decoded as U+0098 and encoded back, so that every
// name survives a round trip through UTF-8 unchanged.
#pragma once

#include <cstddef>
#include <string>

// The bytes up to the first zero (all of them when there is none), decoded.
std::string Cp1251ToUtf8(const char* bytes, std::size_t size);

// Encodes UTF-8 text as Windows-1251; characters without a Windows-1251 form
// (and bytes that are not valid UTF-8) become '?'. When `unmappable` is given
// it receives the number of such characters.
std::string Utf8ToCp1251(const std::string& text, std::size_t* unmappable = nullptr);
