// The commands on whole symbols, without a window.
#include "tests/editor/LibraryFixtures.h"
#include "library/SymbolCommands.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <utility>

namespace {

// Checks the library commands that work on plain symbol data: highest and next code, adding a
// symbol, toggling marks, walking duplicate pairs and storing a name. Each test builds its own
// input in memory, some through this helper, which makes one symbol per pair and overwrites its
// code and number. No state is shared, so the tests can run in any order.
TGisSymbols WithCodesAndNumbers(const std::vector<std::pair<int32_t, int32_t>>& values)
{
    TGisSymbols lib = MakeLibrary(int(values.size()));
    for (std::size_t i = 0; i < values.size(); ++i) {
        lib.Items[i].Code = values[i].first;
        lib.Items[i].Number = values[i].second;
    }
    return lib;
}

TEST(SymbolCommands, HighestCodeAndNumberAreAtLeastZero)
{
    struct TCase {
        std::vector<std::pair<int32_t, int32_t>> Values;
        int32_t MaxCode;
        int32_t MaxNumber;
    };
    // With no values, or only negative ones, the maximum is 0, so the next code is 1.
    const TCase cases[] = {
        {{}, 0, 0},
        {{{5, 2}, {9, 30}, {7, 4}}, 9, 30},
        {{{-3, -1}, {-8, -9}}, 0, 0},
        {{{std::numeric_limits<int32_t>::min(), 0}}, 0, 0},
    };
    for (const TCase& c : cases) {
        const TGisSymbols lib = WithCodesAndNumbers(c.Values);
        EXPECT_EQ(MaxSymbolCode(lib), c.MaxCode);
        EXPECT_EQ(MaxSymbolNumber(lib), c.MaxNumber);
        EXPECT_EQ(NextSymbolCode(lib), c.MaxCode + 1);
    }
    // One more than the largest code would wrap to a negative code.
    const TGisSymbols full = WithCodesAndNumbers({{std::numeric_limits<int32_t>::max(), 0}});
    EXPECT_THROW(NextSymbolCode(full), std::overflow_error);
    TGisSymbols copy = full;
    // The throw must leave the library unchanged: still one item, with Count in step.
    EXPECT_THROW(AddSymbol(copy, 1), std::overflow_error);
    EXPECT_EQ(copy.Items.size(), 1u);
    EXPECT_EQ(copy.Count, 1);
}

TEST(SymbolCommands, MarksToggleKeepingTheOrderOfTheOthers)
{
    std::vector<int32_t> marks;
    // A repeated index removes its mark: {4, 2, 7} becomes {4, 7}, then {7}, and 0 goes at the
    // end.
    for (int32_t index : {4, 2, 7, 2, 4, 0})
        ToggleDeletionMark(marks, index);
    EXPECT_EQ(marks, (std::vector<int32_t>{7, 0}));
}

TEST(SymbolCommands, DuplicatePairsComeInOrderAndStopWhenAsked)
{
    const TGisSymbols lib = WithCodesAndNumbers({{3, 0}, {5, 0}, {3, 0}, {5, 0}, {3, 0}, {8, 0}});
    std::vector<std::pair<int32_t, int32_t>> pairs;
    EXPECT_EQ(ForEachDuplicateCode(lib, [&](int32_t i, int32_t k) { return pairs.emplace_back(i, k), true; }), 4);
    EXPECT_EQ(pairs, (std::vector<std::pair<int32_t, int32_t>>{{0, 2}, {0, 4}, {1, 3}, {2, 4}}));

    int calls = 0;
    // The pair whose callback returns false is still counted, hence 2 and not 1.
    EXPECT_EQ(ForEachDuplicateCode(lib, [&](int32_t, int32_t) { return ++calls < 2; }), 2);
    EXPECT_EQ(calls, 2);

    // A code held by n symbols gives n (n - 1) / 2 pairs.
    TGisSymbols zeros = MakeLibrary(1000);
    for (TGisSymbol& s : zeros.Items)
        s.Code = 0;
    EXPECT_EQ(ForEachDuplicateCode(zeros, [](int32_t, int32_t) { return true; }), 499500);
}

TEST(SymbolCommands, AStoredNameClearsTheRestOfTheHundredBytes)
{
    TGisSymbol s;
    // Non-zero filler exposes any byte the store leaves untouched.
    std::memset(s.Name, 'Z', sizeof s.Name);
    StoreSymbolName(s, "\xD0\x9B\xD0\xB5\xD1\x81");  // "Лес"
    // Six UTF-8 bytes become three, so 97 zeros must follow.
    EXPECT_EQ(std::string(s.Name, sizeof s.Name), std::string("\xCB\xE5\xF1") + std::string(97, '\0'));
}

}  // namespace
