/*
 * Works on the symbols through plain scans of Items and leaves the growing to AppendSymbol, which
 * keeps Count in step. New codes come from the highest one in use, so gaps left lower down are not
 * filled.
 */
#include "library/SymbolCommands.h"

#include "library/Cp1251.h"
#include "library/ModelEdits.h"
#include "platform/TaskControl.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <unordered_map>

int32_t MaxSymbolCode(const TGisSymbols& library)
{
    // Starting at 0 hides negative codes: with -5 and -2 the result is 0, and the next code is 1.
    int32_t best = 0;
    for (const TGisSymbol& s : library.Items)
        best = std::max(best, s.Code);
    return best;
}

int32_t MaxSymbolNumber(const TGisSymbols& library)
{
    int32_t best = 0;
    for (const TGisSymbol& s : library.Items)
        best = std::max(best, s.Number);
    return best;
}

int32_t NextSymbolCode(const TGisSymbols& library)
{
    const int32_t max = MaxSymbolCode(library);
    if (max == std::numeric_limits<int32_t>::max())
        throw std::overflow_error("Нет кода записи больше 2147483647");
    return max + 1;
}

int32_t AddSymbol(TGisSymbols& library, uint8_t kind)
{
    // Taken before the append: if it throws, the library has not gained a symbol without a code.
    const int32_t code = NextSymbolCode(library);
    TGisSymbol& symbol = AppendSymbol(library);
    symbol.Kind = kind;
    symbol.Code = code;
    return library.Count - 1;
}

void ToggleDeletionMark(std::vector<int32_t>& marks, int32_t index)
{
    const auto found = std::find(marks.begin(), marks.end(), index);
    if (found != marks.end())
        marks.erase(found);
    else
        marks.push_back(index);
}

// Two passes: the first groups indices by code, the second walks each symbol's later partners.
// Codes 5, 7, 5, 5 give the lists 5: {0, 2, 3} and 7: {1}, with places 0, 0, 1, 2; the visits are
// (0,2), (0,3), (2,3) and the result is 3. `visit` must not change the library, since the lists
// and places describe it as it was in the first pass.
int64_t ForEachDuplicateCode(const TGisSymbols& library, const std::function<bool(int32_t, int32_t)>& visit)
{
    // The indices of each code in library order, and each symbol's place in
    // its code's list: the partners of i are the entries after its place.
    std::unordered_map<int32_t, std::vector<int32_t>> byCode;
    std::vector<std::size_t> place(library.Items.size());
    const int64_t steps = 2 * int64_t(library.Items.size());
    for (std::size_t i = 0; i < library.Items.size(); ++i) {
        CheckCancel();
        ReportProgress(int64_t(i), steps);
        std::vector<int32_t>& same = byCode[library.Items[i].Code];
        place[i] = same.size();
        same.push_back(int32_t(i));
    }
    int64_t visited = 0;
    for (std::size_t i = 0; i < library.Items.size(); ++i) {
        CheckCancel();
        ReportProgress(int64_t(library.Items.size() + i), steps);
        const std::vector<int32_t>& same = byCode[library.Items[i].Code];
        for (std::size_t j = place[i] + 1; j < same.size(); ++j) {
            // Checked for each pair too, as n symbols sharing one code make n(n-1)/2 pairs.
            CheckCancel();
            // Counted before the call, so the pair that stops the walk is included.
            ++visited;
            if (!visit(int32_t(i), same[j]))
                return visited;
        }
    }
    return visited;
}

void StoreSymbolName(TGisSymbol& symbol, const std::string& utf8)
{
    const std::string bytes = Utf8ToCp1251(utf8);
    // Clearing first leaves no tail of a longer old name. A name of 100 bytes or more fills the
    // field with no closing zero, so readers must stop at its size.
    std::memset(symbol.Name, 0, sizeof symbol.Name);
    std::memcpy(symbol.Name, bytes.data(), std::min(bytes.size(), sizeof symbol.Name));
}
