#include "hierjoin7/ClusterState.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <exception>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace hierjoin {

namespace {

// Large pages for a large triangle: the fusion update walks half of it with
// a stride of a whole column, and with small pages nearly every step of that
// walk misses the address cache as well as the data cache.
constexpr std::size_t LargePage = std::size_t(2) << 20;

} // namespace

namespace {

// lastPageToo: the large page over the block's end is marked as well (a
// triangle written all over is then resident in full; a matrix of values
// keeps that part in small pages).
void* largePages(std::size_t bytes, bool lastPageToo) {
    void* p = nullptr;
    if (bytes >= LargePage) {
        const std::size_t rounded = (bytes + LargePage - 1) / LargePage * LargePage;
        p = std::aligned_alloc(LargePage, rounded);
#if defined(__linux__) && defined(MADV_HUGEPAGE)
        if (p) // a hint: refused, the small pages serve
            ::madvise(p, lastPageToo ? rounded : bytes / LargePage * LargePage, MADV_HUGEPAGE);
#endif
    } else {
        p = std::malloc(bytes > 0 ? bytes : sizeof(float));
    }
    if (!p)
        throw std::bad_alloc();
    return p;
}

} // namespace

void* allocateLargePages(std::size_t bytes) {
    return largePages(bytes, false);
}

void ClusterState::FreeTriangle::operator()(float* p) const {
    std::free(p);
}

void ClusterState::allocateDistances() {
    const std::size_t nn = static_cast<std::size_t>(n);
    D.reset();
    D.reset(static_cast<float*>(largePages(triangleBytes(), true)));
    updated.assign(nn + 1, 0.0f);
}

void PageWarmup::start(float* p, std::size_t bytes, unsigned threads) {
    join();
    // Below a few large pages the threads cost more than they save.
    constexpr std::size_t Smallest = 2 * LargePage;
    if (!p || bytes < Smallest || threads == 0)
        return;
    // Slices of whole large pages, so that no two threads fault the same one.
    const std::size_t pages = (bytes + LargePage - 1) / LargePage;
    const std::size_t count = std::min<std::size_t>(threads, pages);
    const std::size_t perThread = (pages + count - 1) / count * LargePage;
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
