// Finding a symbol in the library by a piece of its name, or by its code or
// number when the text is an integer. The list is not filtered: a find only
// moves to the next matching index.
#pragma once

#include "library/GisMapTypes.h"

#include <QString>

#include <cstdint>
#include <vector>

// The symbols' names decoded from Windows-1251 and lower-cased, kept between
// keystrokes: decoding 100 000 names on each key would cost more than the
// matching. Entries are made on first use and forgotten when their symbol
// changes.
class TSymbolNameCache {
public:
    void Clear();
    void Invalidate(int32_t index);
    const QString& Name(const TGisSymbols& library, int32_t index);

private:
    std::vector<QString> Names;
    std::vector<bool> Valid;
};

// The lower-cased name of a symbol, as the find compares it.
QString FoldedSymbolName(const TGisSymbol& symbol);

// The first symbol matching `text` from index `start` on (start itself
// included) in the direction given (+1 or -1), wrapping around the library;
// -1 when none matches or the text is blank. A name matches when it contains
// the text, case ignored; an integer text also matches a symbol whose Code or
// Number equals it.
int32_t FindSymbol(const TGisSymbols& library, TSymbolNameCache& names, const QString& text, int32_t start,
                   int32_t direction);
