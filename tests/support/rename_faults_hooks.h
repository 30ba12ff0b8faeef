#pragma once

#include "support/rename_faults.h"

// Hands the test program's renames and links to RenameFaults (the C
// library's own while no RenameFaults lives). Included by one source of a
// program: the definitions stand once in it.
extern "C" int renameat2(int a, const char *b, int c, const char *d, unsigned e) noexcept
{
    return RenameFaults::renameat2(a, b, c, d, e);
}

extern "C" int link(const char *a, const char *b) noexcept
{
    return RenameFaults::link(a, b);
}

extern "C" int linkat(int a, const char *b, int c, const char *d, int e) noexcept
{
    return RenameFaults::linkat(a, b, c, d, e);
}

extern "C" int rename(const char *a, const char *b) noexcept
{
    return RenameFaults::rename(a, b);
}
