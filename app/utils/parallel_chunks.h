#pragma once

#include <cstddef>
#include <functional>

// Runs work(first, end) over [0, count) in chunks of chunkSize on the worker
// threads side by side and returns when every chunk is done. The calling
// thread takes chunks too and waits only for chunks already running, so a
// busy pool (or a call from a pool job) only slows this down. A chunk's
// failure is rethrown once every chunk has run.
void forEachChunk(std::size_t count, std::size_t chunkSize, const std::function<void(std::size_t first, std::size_t end)> &work);
