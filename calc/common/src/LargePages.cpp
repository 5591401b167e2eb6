#include "calc/LargePages.h"

#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace calc {

void* allocateLargePages(std::size_t bytes, bool lastPageToo) {
    void* p = nullptr;
    if (bytes >= LargePage) {
        const std::size_t rounded = (bytes + LargePage - 1) / LargePage * LargePage;
        p = std::aligned_alloc(LargePage, rounded);
#if defined(__linux__) && defined(MADV_HUGEPAGE)
        if (p) // a hint: refused, the small pages serve
            ::madvise(p, lastPageToo ? rounded : bytes / LargePage * LargePage, MADV_HUGEPAGE);
#endif
    } else {
        p = std::malloc(bytes > 0 ? bytes : 1);
    }
    if (!p)
        throw std::bad_alloc();
    return p;
}

} // namespace calc
