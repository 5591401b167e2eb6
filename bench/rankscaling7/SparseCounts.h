// Generated tables of the scaling benchmarks, drawn from a fixed linear
// congruential sequence so that R can be given exactly the same table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace rankscalingbench {

inline std::uint32_t nextState(std::uint32_t& s) {
    s = s * 1664525u + 1013904223u;
    return s;
}

inline float uniform(std::uint32_t& s) {
    return static_cast<float>(nextState(s) >> 8) / static_cast<float>(1u << 24);
}

// n x m counts 1..9 in 3 % of the cells, at random, column by column in
// memory (leading dimension n); a row left empty gets a 1 in one column.
// Most pairs of rows share no species, so one tie block holds nearly all of
// them.
inline std::vector<float> sparseCounts(int n, int m) {
    std::uint32_t s = 10000;
    std::vector<float> x(static_cast<std::size_t>(n) * m, 0.0f);
    for (int i = 0; i < n; ++i) {
        bool any = false;
        for (int j = 0; j < m; ++j)
            if (uniform(s) < 0.03f) {
                x[static_cast<std::size_t>(i) + static_cast<std::size_t>(j) * n] =
                    static_cast<float>(1 + nextState(s) % 9);
                any = true;
            }
        if (!any)
            x[static_cast<std::size_t>(i) + static_cast<std::size_t>(nextState(s) % m) * n] = 1.0f;
    }
    return x;
}

} // namespace rankscalingbench
