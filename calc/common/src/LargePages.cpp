#include "calc/LargePages.h"

#include <cstdint>
#include <cstdlib>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace calc {

namespace {

std::size_t wholeLargePages(std::size_t bytes) {
    return (bytes + LargePage - 1) / LargePage * LargePage;
}

} // namespace

void* allocateLargePages(std::size_t bytes, bool lastPageToo) {
    if (bytes < LargePage) {
        void* p = std::malloc(bytes > 0 ? bytes : 1);
        if (!p)
            throw std::bad_alloc();
        return p;
    }
    const std::size_t rounded = wholeLargePages(bytes);
#if defined(__linux__)
    // A mapping starts on a small page only: map one large page more and
    // give back what lies before the first large page and after the block.
    if (rounded > SIZE_MAX - LargePage)
        throw std::bad_alloc();
    const std::size_t span = rounded + LargePage;
    void* mapped = ::mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        throw std::bad_alloc();
    const std::uintptr_t base = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t start = (base + LargePage - 1) / LargePage * LargePage;
    const std::size_t head = start - base, tail = span - head - rounded;
    if (head > 0)
        ::munmap(mapped, head);
    if (tail > 0)
        ::munmap(reinterpret_cast<void*>(start + rounded), tail);
    void* p = reinterpret_cast<void*>(start);
#if defined(MADV_HUGEPAGE)
    // A hint: refused, the small pages serve.
    ::madvise(p, lastPageToo ? rounded : bytes / LargePage * LargePage, MADV_HUGEPAGE);
#endif
    return p;
#else
    (void)lastPageToo;
    void* p = std::aligned_alloc(LargePage, rounded);
    if (!p)
        throw std::bad_alloc();
    return p;
#endif
}

void releaseLargePages(void* p, std::size_t bytes) noexcept {
    if (!p)
        return;
    if (bytes < LargePage) {
        std::free(p);
        return;
    }
#if defined(__linux__)
    ::munmap(p, wholeLargePages(bytes));
#else
    std::free(p);
#endif
}

} // namespace calc
