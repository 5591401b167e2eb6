#include "hierjoin7/ClusterState.h"

#include <cstdlib>
#include <new>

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

void ClusterState::FreeTriangle::operator()(float* p) const { std::free(p); }

void ClusterState::allocateDistances() {
    const std::size_t nn = static_cast<std::size_t>(n);
    const std::size_t bytes = nn * (nn - 1) / 2 * sizeof(float);
    D.reset();
    void* p = nullptr;
    if (bytes >= LargePage) {
        const std::size_t rounded = (bytes + LargePage - 1) / LargePage * LargePage;
        p = std::aligned_alloc(LargePage, rounded);
#if defined(__linux__) && defined(MADV_HUGEPAGE)
        if (p)
            ::madvise(p, rounded, MADV_HUGEPAGE); // a hint: refused, the small pages serve
#endif
    } else {
        p = std::malloc(bytes > 0 ? bytes : sizeof(float));
    }
    if (!p)
        throw std::bad_alloc();
    D.reset(static_cast<float*>(p));
    updated.assign(nn + 1, 0.0f);
}

} // namespace hierjoin
