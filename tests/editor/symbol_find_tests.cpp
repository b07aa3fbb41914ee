// Finding a symbol: by a piece of its Windows-1251 name in any case, by code
// or number, forwards and backwards around the library, and no match.
#include "tests/editor/LibraryFixtures.h"
#include "library/SymbolCommands.h"
#include "editor/editing/SymbolFind.h"

#include <gtest/gtest.h>

namespace {

TGisSymbols NamedLibrary()
{
    TGisSymbols lib = MakeLibrary(6);  // codes and numbers 101..106
    const char* names[] = {"Болото непроходимое", "Дорога", "Кустарник", "болото проходимое", "Мост", "Ёлка 2"};
    for (std::size_t i = 0; i < 6; ++i)
        StoreSymbolName(lib.Items[i], names[i]);
    lib.Items[4].Number = 7;
    return lib;
}

struct TFindCase {
    const char* Text;
    int32_t Start;
    int32_t Direction;
    int32_t Expected;
};

}  // namespace

TEST(SymbolFind, MatchesNamesCodesAndNumbersAroundTheLibrary)
{
    const TFindCase cases[] = {
        {"БОЛОТО", 0, 1, 0},  // another case, the start itself included
        {"БОЛОТО", 1, 1, 3},    {"болото", 4, 1, 0},  // wraps past the end
        {"болото", 2, -1, 0},  // backwards
        {"болото", -1, -1, 3},  // backwards from before the first: the last
        {"ПРОХОДИМ", 1, -1, 0},  // wraps past the start going back
        {"  мост ", 0, 1, 4},  // surrounding blanks ignored
        {"103", 0, 1, 2},  // code
        {"7", 0, 1, 4},  // number
        {"10", 0, 1, -1},  // numbers match exactly, not as part
        {"ЁЛКА", 0, 1, 5},      {"ручей", 0, 1, -1},  // no match
        {"", 0, 1, -1},
    };
    TGisSymbols lib = NamedLibrary();
    TSymbolNameCache names;
    for (const TFindCase& c : cases)
        EXPECT_EQ(FindSymbol(lib, names, QString::fromUtf8(c.Text), c.Start, c.Direction), c.Expected)
            << c.Text << " from " << c.Start;
}

TEST(SymbolFind, ACachedNameIsForgottenWhenItsSymbolChanges)
{
    TGisSymbols lib = NamedLibrary();
    TSymbolNameCache names;
    EXPECT_EQ(FindSymbol(lib, names, QStringLiteral("дорога"), 0, 1), 1);
    StoreSymbolName(lib.Items[1], "Тропа");
    names.Invalidate(1);
    EXPECT_EQ(FindSymbol(lib, names, QStringLiteral("дорога"), 0, 1), -1);
    EXPECT_EQ(FindSymbol(lib, names, QStringLiteral("тропа"), 0, 1), 1);
    // Symbols dropped from the end leave the others' names as they were.
    lib.Items.resize(1);
    lib.Count = 1;
    EXPECT_EQ(FindSymbol(lib, names, QStringLiteral("непроходимое"), 0, 1), 0);
}
