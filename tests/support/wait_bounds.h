#pragma once

// The bound of a wait on work that goes through the fake servers. The wait
// ends as soon as its condition holds; the bound only ends a test whose work
// never ends, and lies far above what the work takes on a busy machine.
inline constexpr int workTimeoutMs = 60000;
