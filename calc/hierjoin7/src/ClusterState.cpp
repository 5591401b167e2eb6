#include "hierjoin7/ClusterState.h"

#include "calc/LargePages.h"

#include <algorithm>
#include <exception>

namespace hierjoin {

void ClusterState::FreeTriangle::operator()(float* p) const {
    calc::releaseLargePages(p, bytes);
}

void ClusterState::allocateDistances() {
    const std::size_t nn = static_cast<std::size_t>(n);
    D.reset();
    // Large pages for a large triangle: the fusion update walks half of it
    // with a stride of a whole column.
    const std::size_t bytes = triangleBytes();
    D = std::unique_ptr<float[], FreeTriangle>(static_cast<float*>(calc::allocateLargePages(bytes, true)),
                                               FreeTriangle{bytes});
    updated.assign(nn + 1, 0.0f);
}

void PageWarmup::start(float* p, std::size_t bytes, unsigned threads) {
    join();
    // Below a few large pages the threads cost more than they save.
    constexpr std::size_t Smallest = 2 * calc::LargePage;
    if (!p || bytes < Smallest || threads == 0)
        return;
    // Slices of whole large pages, so that no two threads fault the same one.
    const std::size_t pages = (bytes + calc::LargePage - 1) / calc::LargePage;
    const std::size_t count = std::min<std::size_t>(threads, pages);
    const std::size_t perThread = (pages + count - 1) / count * calc::LargePage;
    char* const base = reinterpret_cast<char*>(p);
    constexpr std::size_t SmallPage = 4096;
    for (std::size_t from = 0; from < bytes; from += perThread) {
        const std::size_t to = std::min(bytes, from + perThread);
        try {
            threads_.emplace_back([base, from, to] {
                for (std::size_t at = from; at < to; at += SmallPage)
                    *reinterpret_cast<volatile float*>(base + at) = 0.0f;
            });
        } catch (const std::exception&) {
            break; // the pages left are cleared where the distances are written
        }
    }
}

void PageWarmup::join() {
    for (std::thread& t : threads_)
        t.join();
    threads_.clear();
}

} // namespace hierjoin
