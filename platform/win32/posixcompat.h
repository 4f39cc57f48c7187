// POSIX calls the team file's writer makes that the MinGW runtime lacks.
// Windows files carry no POSIX permission bits: a new file takes its folder's
// access rules, so there is nothing for fchmod to copy.
#pragma once

#include <sys/stat.h>

inline int fchmod(int, unsigned) { return 0; }
