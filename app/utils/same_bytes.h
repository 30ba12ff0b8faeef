#pragma once

#include <optional>

// Whether the open files `first` and `second` hold the same bytes from where
// each stands to its end, read a piece at a time, so a file of any size is
// never held whole. None when one cannot be read (errno set).
std::optional<bool> sameBytes(int first, int second);
