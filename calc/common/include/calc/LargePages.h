// Room for large blocks backed by the system's large pages where it allows.
// A fresh block of a few hundred megabytes then takes a few hundred page
// faults instead of tens of thousands, each of which clears and maps 4 KiB,
// and a walk over it with long strides keeps its addresses in the address
// cache. Both matter most on a busy machine, where every miss of that cache
// waits on memory that other programs are using too.
//
// A block of a large page or more is mapped from the system on its own and
// unmapped when it is released. Taken from the heap instead, a freed block
// stayed there: the C library raises its threshold for mapping blocks
// directly after the first such block is freed, so later blocks of the same
// size come from the heap and stay resident, and every large page the heap
// had touched held 2 MiB. A library that takes such blocks run after run
// (the randomized runs of a scaling) then grew with the runs.
#pragma once

#include <cstddef>
#include <vector>

namespace calc {

// The large page of the system's address cache.
constexpr std::size_t LargePage = std::size_t(2) << 20;

// Room for `bytes`, its whole large pages backed by large pages (and with
// lastPageToo the large page over its end as well: a block written all over
// is then resident in full). A block of a large page or more starts on a
// large page. std::bad_alloc without room. Blocks below a
// large page are ordinary ones. Released with releaseLargePages and the same
// byte count.
void* allocateLargePages(std::size_t bytes, bool lastPageToo = false);

// Gives a block of allocateLargePages back (to the system when it was a
// large one). A null block is nothing to release.
void releaseLargePages(void* p, std::size_t bytes) noexcept;

template <class T> struct LargePageAllocator {
    using value_type = T;
    LargePageAllocator() = default;
    template <class U> LargePageAllocator(const LargePageAllocator<U>&) noexcept {}
    T* allocate(std::size_t count) { return static_cast<T*>(allocateLargePages(count * sizeof(T))); }
    void deallocate(T* p, std::size_t count) noexcept { releaseLargePages(p, count * sizeof(T)); }
    template <class U> bool operator==(const LargePageAllocator<U>&) const noexcept { return true; }
};

// A vector of one entry per pair of rows, or another that runs to hundreds
// of megabytes.
template <class T> using LargeVector = std::vector<T, LargePageAllocator<T>>;

} // namespace calc
