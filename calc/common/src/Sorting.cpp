#include "calc/Sorting.h"

namespace calc {

namespace {

// One heapsort for all three routines. `at(p)` is the 1-based element p,
// `less(x, y)` the strict order of two elements. The larger child is taken
// only when strictly larger and an element moves up only when strictly
// larger than the one sifted down: that fixes where equal keys end.
template <typename T, typename Less> void heapsort(int32_t n, T* base, Less less) {
    if (n < 2)
        return;
    // Positions are 1-based as in the procedure; 64-bit so that doubling a
    // child index cannot overflow.
    auto a = [base](int64_t p) -> T& { return base[p - 1]; };
    int64_t l = n / 2 + 1;
    int64_t r = n;
    for (;;) {
        T t;
        if (l > 1) {
            --l;
            t = a(l);
        } else {
            t = a(r);
            a(r) = a(1);
            --r;
            if (r == 1) {
                a(1) = t;
                return;
            }
        }
        int64_t i = l;
        int64_t j = l + l;
        while (j <= r) {
            if (j < r && less(a(j), a(j + 1)))
                ++j;
            if (less(t, a(j))) {
                a(i) = a(j);
                i = j;
                j += j;
            } else {
                j = r + 1;
            }
        }
        a(i) = t;
    }
}

} // namespace

void HEAPSORTI(int32_t n, int32_t* a) {
    heapsort(n, a, [](int32_t x, int32_t y) { return x < y; });
}

void HEAPSORTR(int32_t n, float* a) {
    heapsort(n, a, [](float x, float y) { return x < y; });
}

void INDEXSORT(int32_t n, const float* keys, int32_t* index) {
    for (int32_t j = 0; j < n; ++j)
        index[j] = j + 1;
    heapsort(n, index, [keys](int32_t x, int32_t y) { return keys[x - 1] < keys[y - 1]; });
}

} // namespace calc
