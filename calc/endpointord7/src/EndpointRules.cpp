/*
 * Picks two rows, a and b, of an n x n distance matrix to serve as the ends of an axis, by one of
 * three rules that FINDENDPOINTS selects by number. Each rule reads the distances through the view
 * and leaves its answer in the caller's EndpointChoice. The first rule signals failure through an
 * index of -1, while the other two return 0 on success and a nonzero status otherwise. The two
 * longer searches also drive the progress gauge and stop when it reports a cancel.
 */
#include "endpointord7/EndpointRules.h"

#include "calc/EntryFrame.h"
#include "calc/ErrorReport.h"
#include "calc/GaugePart.h"

#include <algorithm>
#include <cmath>

namespace endpointord {

namespace {

// Rule 1: first row of strictly largest positive sum; then the last row at
// the largest distance from it.
void originalRule(DistanceView d, std::vector<float>& work, EndpointChoice& c) {
    const std::int32_t n = d.n;
    work.assign(static_cast<std::size_t>(n), 0.0f);
    for (std::int32_t i = 0; i < n; ++i) {
        float s = 0.0f;
        for (std::int32_t j = 0; j < n; ++j)
            s += d(i, j);
        work[static_cast<std::size_t>(i)] = s;
    }
    std::int32_t a = -1;
    float best = 0.0f;
    for (std::int32_t i = 0; i < n; ++i)
        if (work[static_cast<std::size_t>(i)] > best) {
            best = work[static_cast<std::size_t>(i)];
            a = i;
        }
    c.a = a;
    c.b = -1;
    if (a < 0)
        return;
    float far = 0.0f;
    // Equal distances move b onward: a row of 0, 5, 3, 5 gives b = 3.
    for (std::int32_t j = 0; j < n; ++j)
        if (d(a, j) >= far) {
            far = d(a, j);
            c.b = j;
        }
}

// Rule 2 (variance-regression, Beals 1984).
std::int32_t varianceRegressionRule(DistanceView d, EndpointChoice& c) {
    const std::int32_t n = d.n;
    std::int32_t a = -1;
    float bestSpread = 0.0f;
    for (std::int32_t i = 0; i < n; ++i) {
        std::int32_t count = 0;
        float s = 0.0f, q = 0.0f;
        for (std::int32_t j = 0; j < n; ++j) {
            const float v = d(i, j);
            // The cutoff keeps a row's zero distance to itself, and near duplicates, out of the
            // count and both sums.
            if (v > 0.001f) {
                ++count;
                s += v;
                q += v * v;
            }
        }
        if (count > 0) {
            // Sum of squares about the mean, not divided by the count: distances 1, 2, 3 give 14 -
            // 36 / 3 = 2.
            const float spread = q - s * s / static_cast<float>(count);
            if (spread >= bestSpread) {
                bestSpread = spread;
                a = i;
            }
        }
    }
    if (a < 0 || bestSpread == 0.0f)
        return calc::ERRREPORT(324, 0, 0);
    c.a = a;
    c.variance = bestSpread;
    const float fn = static_cast<float>(n);
    float sx = 0.0f, sxx = 0.0f;
    for (std::int32_t k = 0; k < n; ++k) {
        const float x = d(a, k);
        sx += x;
        sxx += x * x;
    }
    // Unlike the spread above, this variance takes in all n distances, zeros included: 0, 2, 4
    // give (20 - 36 / 3) / 3 = 2.67.
    const float v = (sxx - sx * sx / fn) / fn;
    std::int32_t shown = -1;
    bool haveBest = false;
    float bestSlope = 0.0f;
    std::int32_t b = -1;
    for (std::int32_t j = 0; j < n; ++j) {
        if (calc::gaugeStepCancelled(1, n, j + 1, shown))
            return calc::CANCELCHECK(1);
        if (j == a)
            continue;
        if (v == 0.0f)
            return 1;
        float sy = 0.0f, sxy = 0.0f;
        for (std::int32_t k = 0; k < n; ++k) {
            const float y = d(j, k);
            sy += y;
            sxy += d(a, k) * y;
        }
        const float slope = (sxy - sx * sy / fn) / v;
        // The smallest slope wins, so a row whose distances fall as those of a rise is preferred;
        // haveBest admits the first candidate whatever its sign.
        if (!haveBest || slope <= bestSlope) {
            bestSlope = slope;
            b = j;
            haveBest = true;
        }
    }
    if (b < 0)
        return 1;
    c.b = b;
    c.regression = bestSlope;
    return 0;
}

// Rule 3: the candidate axis with the smallest sum of deviations; the last
// of equal sums wins. The city-block candidate position is L (L + a - b) / 2,
// L times the projection used for the scores, as the method defines it.
std::int32_t minimumDeviationRule(DistanceView d, bool cityBlock, EndpointChoice& c) {
    const std::int32_t n = d.n;
    bool haveBest = false;
    float best = 0.0f;
    std::int32_t bi = -1, bj = -1;
    const double pairs = 0.5 * n * (n - 1.0);
    for (std::int32_t i = 0; i < n; ++i) {
        // Each row's candidates cost n sums of n terms: the bar moves by the
        // pairs examined, and the user may stop the search.
        const double examined = i * (n - 0.5 * (i + 1.0));
        // Pairs finished before row i, in thousandths: with n = 5 and i = 2, examined is 2 * 3.5 =
        // 7 of 10 pairs, so 700.
        if (calc::gaugePulseCancelled(static_cast<std::int32_t>(1000.0 * examined / std::max(pairs, 1.0))))
            return 50;
        for (std::int32_t j = i + 1; j < n; ++j) {
            const float length = d(i, j);
            // Coinciding rows define no axis, and the projection below divides by the length.
            if (length == 0.0f)
                continue;
            float sum = 0.0f;
            for (std::int32_t k = 0; k < n; ++k) {
                const float a = d(i, k), b = d(j, k);
                if (cityBlock) {
                    const float x = length * (length + a - b) * 0.5f;
                    sum += std::fabs(a - x);
                } else {
                    // Law of cosines: length 4 with a = 3 and b = 5 gives x = 0 and a deviation of
                    // 3. The fabs below keeps the root defined where distances break the triangle
                    // inequality.
                    const float x = (length * length + a * a - b * b) / (2.0f * length);
                    sum += std::sqrt(std::fabs(a * a - x * x));
                }
            }
            if (!haveBest || sum <= best) {
                best = sum;
                bi = i;
                bj = j;
                haveBest = true;
            }
        }
    }
    if (!haveBest)
        return 1;
    c.a = bi;
    c.b = bj;
    c.deviation = best;
    return 0;
}

} // namespace

std::int32_t FINDENDPOINTS(std::int32_t method, std::int32_t& status, std::int32_t minimizing, DistanceView d,
                           std::vector<float>& work, EndpointChoice& choice) {
    status = 0;
    switch (method) {
    case 1:
        // Status stays 0 even if no row qualifies, so a caller has to look at choice.a and
        // choice.b.
        originalRule(d, work, choice);
        break;
    case 2:
        status = varianceRegressionRule(d, choice);
        break;
    case 3:
        status = minimumDeviationRule(d, minimizing == 2, choice);
        break;
    // An unknown method number also returns 0 and leaves choice untouched.
    default:
        break;
    }
    return status;
}

} // namespace endpointord
