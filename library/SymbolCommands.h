// Commands on whole symbols of a library: the highest code and number, a
// new symbol, the deletion marks, the duplicate-code check and the stored
// name. Each changes the library (or the marks) it is given and nothing
// else, so the window's handlers stay thin.
#pragma once

#include "library/GisMapTypes.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The largest Code of all symbols, marked ones included; 0 when the library
// is empty or no code is above 0.
int32_t MaxSymbolCode(const TGisSymbols& library);

// The same for Number.
int32_t MaxSymbolNumber(const TGisSymbols& library);

// MaxSymbolCode + 1. Throws std::overflow_error (with the message the window
// shows) when the largest code is already the largest integer: adding one
// would wrap to a negative code.
int32_t NextSymbolCode(const TGisSymbols& library);

// Appends an all-zero symbol of the given kind (0 background, 1 sign,
// 2 line) with the code NextSymbolCode; returns its index.
int32_t AddSymbol(TGisSymbols& library, uint8_t kind);

// Marks `index` as deleted, or removes its mark when it has one (the marks
// after it keep their order).
void ToggleDeletionMark(std::vector<int32_t>& marks, int32_t index);

// Calls visit(i, k) for every pair of symbols i < k with the same Code, in
// the order i ascending, then k ascending, until visit returns false.
// Returns the number of pairs visited. Runs in time proportional to the
// library plus the pairs visited.
int64_t ForEachDuplicateCode(const TGisSymbols& library, const std::function<bool(int32_t, int32_t)>& visit);

// Stores UTF-8 text as the symbol's name: its first 100 characters as
// Windows-1251 bytes (a character Windows-1251 lacks becomes '?', so each
// character is one byte), the rest of the 100 bytes zero.
void StoreSymbolName(TGisSymbol& symbol, const std::string& utf8);
