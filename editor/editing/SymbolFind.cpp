/*
 * Searches the library circularly for a name fragment or a number, folding both the text and the
 * names to lower case before comparing. FindSymbol asks TSymbolNameCache for names one at a time,
 * so only symbols actually visited are decoded.
 */
#include "editor/editing/SymbolFind.h"

#include "library/SymbolLists.h"

void TSymbolNameCache::Clear()
{
    Names.clear();
    Valid.clear();
}

void TSymbolNameCache::Invalidate(int32_t index)
{
    if (index >= 0 && std::size_t(index) < Valid.size())
        Valid[std::size_t(index)] = false;
}

const QString& TSymbolNameCache::Name(const TGisSymbols& library, int32_t index)
{
    const auto at = std::size_t(index);
    // Only a changed count is noticed here, and entries below the new size stay valid. A rename,
    // or a replacement that keeps the count, needs Invalidate or Clear first.
    if (Names.size() != library.Items.size()) {
        Names.resize(library.Items.size());
        Valid.resize(library.Items.size(), false);
    }
    if (!Valid[at]) {
        Names[at] = FoldedSymbolName(library.Items[at]);
        Valid[at] = true;
    }
    return Names[at];
}

QString FoldedSymbolName(const TGisSymbol& symbol)
{
    return SymbolNameText(symbol).toLower();
}

int32_t FindSymbol(const TGisSymbols& library, TSymbolNameCache& names, const QString& text, int32_t start,
                   int32_t direction)
{
    const QString folded = text.trimmed().toLower();
    const auto count = int64_t(library.Items.size());
    if (folded.isEmpty() || count == 0)
        return -1;
    bool isNumber = false;
    const int32_t number = folded.toInt(&isNumber);
    const int64_t step = direction < 0 ? -1 : 1;
    // Wraps any start into range, negatives included: -1 of 5 symbols becomes 4.
    int64_t index = ((int64_t(start) % count) + count) % count;
    for (int64_t k = 0; k < count; ++k, index = (index + step + count) % count) {
        const TGisSymbol& symbol = library.Items[std::size_t(index)];
        // Tested before the name, so a match by number decodes nothing.
        if (isNumber && (symbol.Code == number || symbol.Number == number))
            return int32_t(index);
        if (names.Name(library, int32_t(index)).contains(folded))
            return int32_t(index);
    }
    return -1;
}
