// Symbol names are raw Windows-1251 bytes in the model; this is the one
// conversion pair between them and Unicode (UTF-8).
#pragma once

#include <string>

// The bytes up to the first zero (all of them when there is none), decoded.
std::string Cp1251ToUtf8(const char* bytes, std::size_t size);
// Encodes UTF-8 text as Windows-1251; characters without a Windows-1251 form
// become '?'.
std::string Utf8ToCp1251(const std::string& text);
