#include "utils/parallel_chunks.h"

#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <vector>

void forEachChunk(std::size_t count, std::size_t chunkSize, const std::function<void(std::size_t first, std::size_t end)> &work)
{
    std::vector<std::size_t> firsts;
    for (std::size_t first = 0; first < count; first += chunkSize)
        firsts.push_back(first);
    QtConcurrent::blockingMap(firsts, [&](std::size_t first) { work(first, std::min(first + chunkSize, count)); });
}
