#include "updater/WindowSearch.h"

#include <cstdio>

bool WindowExists(const QString&)
{
    static bool told = false;
    if (!told) {
        std::fputs("updater: no window search on this platform; the awaited window counts as closed\n", stderr);
        told = true;
    }
    return false;
}
