// Row shuffling by the Fisher-Yates (Durstenfeld 1964) algorithm: row h
// (from the last down) is exchanged with a row drawn uniformly from rows
// 1..h, itself included, so every order of the rows is equally likely. A
// sweep that exchanges each row with a partner drawn from the other rows
// reaches only permutations of one parity and must not be used.
#include "calc/RowShuffle.h"

#include "UniformIndex.h"
#include "calc/EntryFrame.h"

#include <utility>

namespace calc {

std::int32_t SHUFFLEROWS(float* x, std::int32_t m, std::int32_t n, std::int32_t& s1, std::int32_t& s2,
                         std::int32_t& s3, std::int32_t quiet, std::int32_t& status) {
    status = 0;
    if (quiet != 1) {
        UPDATE("Shuffling rows...", cancelFlag());
        if (CANCELCHECK(cancelFlag()) != 0)
            return status = 50;
    }
    std::int32_t lastShown = -1;
    const std::size_t ld = static_cast<std::size_t>(n);
    for (std::int32_t h = n - 1; h >= 1; --h) {
        GAUGESTEP(1, n, n - h, lastShown, cancelFlag());
        if (CANCELCHECK(cancelFlag()) != 0)
            return status = 50;
        const std::int32_t j = shuffle::uniformIndex(h, s1, s2, s3);
        if (j == h)
            continue;
        for (std::int32_t c = 0; c < m; ++c) {
            float* col = x + static_cast<std::size_t>(c) * ld;
            std::swap(col[h], col[j]);
        }
    }
    return 0;
}

} // namespace calc
