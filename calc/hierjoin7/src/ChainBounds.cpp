#include "hierjoin7/ChainBounds.h"

#include <algorithm>
#include <cmath>

namespace hierjoin {

void CHAINBOUNDS(std::int32_t n, float& balanced, float& chained) {
    const float fn = static_cast<float>(n);
    const float n1 = static_cast<float>(n - 1);
    // Each fusion adds one item to one growing group: the first two items
    // take part in all n-1 fusions, the item added in cycle t in n-t.
    chained = (2.0f * n1 + (n1 * n1 - n1) / 2.0f) / fn;
    if (n <= 2) {
        balanced = 1.0f;
        return;
    }
    if (n == 3) {
        balanced = 5.0f / 3.0f;
        return;
    }
    // Balanced: pairs, then pairs of pairs, ...; the items beyond the
    // largest power of two 2^p each lie one level deeper.
    const std::int32_t p = static_cast<std::int32_t>(std::log(fn) / std::log(2.0f));
    float sum = 2.0f;
    float power = 1.0f;
    for (std::int32_t t = 1; t <= p - 1; ++t) {
        power *= 2.0f;
        sum += power * static_cast<float>(t + 2);
    }
    const float twoP = std::ldexp(1.0f, p);
    sum += (fn - twoP) * static_cast<float>(p + 2);
    balanced = sum / fn;
}

bool percentChaining(const std::vector<std::int32_t>& depth, std::int32_t n, float& percent) {
    float balanced = 0.0f, chained = 0.0f;
    CHAINBOUNDS(n, balanced, chained);
    if (chained - balanced <= 0.0f)
        return false;
    float total = 0.0f;
    for (std::int32_t k = 1; k <= n; ++k)
        total += static_cast<float>(depth[static_cast<std::size_t>(k)]);
    const float a = total / static_cast<float>(n);
    percent = std::min(100.0f, 100.0f * (a - balanced) / (chained - balanced));
    return true;
}

} // namespace hierjoin
