#include "hierjoin7/Linkage.h"

#include "calc/ErrorReport.h"

#include <algorithm>
#include <cmath>

namespace hierjoin {

const char* const LINKAGEMETHODS[8] = {"  NEAREST NEIGHBOR  ", "  FARTHEST NEIGHBOR ", "  MEDIAN            ",
                                       "  GROUP AVERAGE     ", "  CENTROID          ", "  WARD`S METHOD     ",
                                       "  FLEXIBLE BETA     ", "  MCQUITTY`S METHOD "};

bool linkCoefficients(std::int32_t method, std::int32_t ni, std::int32_t nj, std::int32_t nk, float beta,
                      LinkCoefficients& c) {
    static const float gamma[8] = {-0.5f, 0.5f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    if (method < 1 || method > 8)
        return false;
    const float fi = static_cast<float>(ni), fj = static_cast<float>(nj), fk = static_cast<float>(nk);
    const float nij = static_cast<float>(ni + nj);
    const float N = static_cast<float>(ni + nj + nk);
    c.g = gamma[method - 1];
    switch (method) {
    case 1:
    case 2:
    case 8:
        c.ai = 0.5f;
        c.aj = 0.5f;
        c.b = 0.0f;
        break;
    case 3:
        c.ai = 0.5f;
        c.aj = 0.5f;
        c.b = -0.25f;
        break;
    case 4:
        c.ai = fi / nij;
        c.aj = fj / nij;
        c.b = 0.0f;
        break;
    case 5:
        c.ai = fi / nij;
        c.aj = fj / nij;
        c.b = -(c.ai * c.aj);
        break;
    case 6:
        c.ai = (fk + fi) / N;
        c.aj = (fk + fj) / N;
        c.b = -fk / N;
        break;
    case 7:
        c.ai = (1.0f - beta) / 2.0f;
        c.aj = c.ai;
        c.b = beta;
        break;
    }
    return true;
}

namespace {

// Squared quantitative Jaccard distance between the centroids of the summed
// data of groups k and i: a = x(k)/nk, b = x(i)/nij, W = sum min(a, b),
// d = 1 - W / (Ta + Tb - W) with Ta, Tb the centroids' totals. The same
// formula as the Jaccard measure of the distance matrix, so singletons get
// the distance the matrix started with. Sums in double; two empty centroids
// are at distance 0.
float centroidJaccard(ClusterState& s, std::int32_t k, std::int32_t i, float nk, float nij) {
    double w = 0.0;
    for (std::int32_t v = 1; v <= s.m; ++v) {
        const float a = s.x(k, v) / nk;
        const float b = s.x(i, v) / nij;
        w += static_cast<double>(std::min(a, b));
    }
    const double ta = static_cast<double>(s.rowTotals[static_cast<std::size_t>(k)] / nk);
    const double tb = static_cast<double>(s.rowTotals[static_cast<std::size_t>(i)] / nij);
    const double den = ta + tb - w;
    const float d = den > 0.0 ? static_cast<float>(1.0 - w / den) : 0.0f;
    return d * d;
}

} // namespace

std::int32_t LINKUPDATE(std::int32_t i, std::int32_t j, ClusterState& s, std::int32_t measure,
                        std::int32_t method, float& beta, std::int32_t& status) {
    status = 0;
    if (method < 1 || method > 8) {
        status = calc::ERRREPORT(60, 0, 0);
        return status;
    }
    const std::int32_t n = s.n;
    const std::int32_t ni = s.sizes[static_cast<std::size_t>(i)];
    const std::int32_t nj = s.sizes[static_cast<std::size_t>(j)];
    if (measure == 3 && method == 5) {
        for (std::int32_t v = 1; v <= s.m; ++v)
            s.x(i, v) += s.x(j, v);
        s.rowTotals[static_cast<std::size_t>(i)] += s.rowTotals[static_cast<std::size_t>(j)];
        const float nij = static_cast<float>(ni + nj);
        for (std::int32_t k = 1; k <= n; ++k) {
            const std::int32_t nk = s.sizes[static_cast<std::size_t>(k)];
            if (nk <= 0 || k == i || k == j)
                continue;
            const float v = centroidJaccard(s, k, i, static_cast<float>(nk), nij);
            s.set(i, k, v);
            s.updated[static_cast<std::size_t>(k)] = v;
        }
        return status;
    }
    const float dij = s.d(i, j);
    float* updated = s.updated.data();
    LinkCoefficients c;
    // Coefficients that do not depend on the third group are formed once.
    const bool perK = method == 6;
    if (!perK)
        linkCoefficients(method, ni, nj, 1, beta, c);
    const float bij = c.b * dij;
    // Ward's coefficients depend on the third group's size alone: formed
    // again only when it differs from the last one's (most groups are of a
    // few common sizes).
    std::int32_t lastNk = -1;
    const auto combine = [&](float dik, float djk, std::int32_t nk) {
        if (perK) {
            if (nk != lastNk) {
                linkCoefficients(method, ni, nj, nk, beta, c);
                lastNk = nk;
            }
            const float p = c.ai * dik;
            const float q = c.aj * djk;
            const float sum = p + q;
            const float r = c.b * dij;
            return sum + r;
        }
        const float p = c.ai * dik;
        const float q = c.aj * djk;
        const float sum = p + q;
        const float diff = std::fabs(dik - djk);
        const float gd = c.g * diff;
        return (sum + bij) + gd;
    };
    // D(k, i) and D(k, j) for every live k. Below the smaller of i and j
    // both lie in column k, one column apart for each k: the columns ahead
    // are fetched early, since each k touches new memory. Between the two
    // one of them is column lo's contiguous run; above both, both are.
    const std::int32_t lo = std::min(i, j), hi = std::max(i, j);
    const std::int32_t* sizes = s.sizes.data();
    const std::int32_t* live = s.live.data();
    const std::size_t count = s.live.size();
    constexpr std::size_t Ahead = 8;
    std::size_t p = 0;
    for (; p < count && live[p] < lo; ++p) {
        if (p + Ahead < count && live[p + Ahead] < lo) {
            const std::int32_t ka = live[p + Ahead];
            const float* ahead = s.below(ka);
            __builtin_prefetch(ahead + (i - ka - 1), 1);
            __builtin_prefetch(ahead + (j - ka - 1), 0);
        }
        const std::int32_t k = live[p];
        float* col = s.below(k);
        float& dik = col[i - k - 1];
        const float value = combine(dik, col[j - k - 1], sizes[k]);
        dik = value;
        updated[k] = value;
    }
    if (p < count && live[p] == lo)
        ++p;
    float* colLo = s.below(lo);
    for (; p < count && live[p] < hi; ++p) {
        if (p + Ahead < count && live[p + Ahead] < hi) {
            const std::int32_t ka = live[p + Ahead];
            __builtin_prefetch(s.below(ka) + (hi - ka - 1), 1);
        }
        const std::int32_t k = live[p];
        const std::int32_t nk = sizes[k];
        float& atLo = colLo[k - lo - 1];      // D(k, lo)
        float& atHi = s.below(k)[hi - k - 1]; // D(k, hi)
        const float value = i == lo ? combine(atLo, atHi, nk) : combine(atHi, atLo, nk);
        (i == lo ? atLo : atHi) = value;
        updated[k] = value;
    }
    if (p < count && live[p] == hi)
        ++p;
    if (p < count) {
        float* colI = s.below(i);
        const float* colJ = s.below(j);
        for (; p < count; ++p) {
            const std::int32_t k = live[p];
            float& dik = colI[k - i - 1];
            const float value = combine(dik, colJ[k - j - 1], sizes[k]);
            dik = value;
            updated[k] = value;
        }
    }
    beta = c.b;
    return status;
}

void MERGEGROUPS(ClusterState& s, std::int32_t i, std::int32_t j) {
    s.sizes[static_cast<std::size_t>(i)] += s.sizes[static_cast<std::size_t>(j)];
    s.sizes[static_cast<std::size_t>(j)] = 0;
    s.live.erase(std::lower_bound(s.live.begin(), s.live.end(), j));
    std::int32_t k = i;
    while (s.chain[static_cast<std::size_t>(k)] > 0)
        k = s.chain[static_cast<std::size_t>(k)];
    s.chain[static_cast<std::size_t>(k)] = j;
}

} // namespace hierjoin
