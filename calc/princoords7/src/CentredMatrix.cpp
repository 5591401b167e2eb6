#include "princoords7/CentredMatrix.h"

#include "calc/ThreadTeam.h"

#include "calc/WorkerPool.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace princoords {

namespace {

using std::size_t;

// Columns taken together: row i's distances to them lie side by side in the
// packed triangle, and the matrix's columns are written a few rows at a
// time.
constexpr size_t GroupColumns = 16;

} // namespace

double centredMatrix(const float* d, std::int32_t n, double* g, int threads) {
    const size_t nn = static_cast<size_t>(n);
    if (threads <= 0)
        threads = calc::WorkerPool::defaultThreads();
    // Below this many rows the threads would cost more than they save.
    if (nn < 256)
        threads = 1;
    const size_t groups = (nn + GroupColumns - 1) / GroupColumns;
    calc::ThreadTeam team(static_cast<size_t>(threads));
    // Share s takes groups s, s + shares, ...: even shares of the triangle.
    auto inGroups = [&](const auto& work) {
        team.run([&](size_t s) {
            for (size_t k = s; k < groups; k += team.shares())
                work(k);
        });
    };
    auto half = [](float x) {
        const double v = x;
        return -0.5 * v * v;
    };
    // The row sums of A, each over the other points in their order (the
    // pairs before the point's own row, then those after it), so that any
    // number of threads gives the same figures.
    std::vector<double> sums(nn, 0.0);
    inGroups([&](size_t k) {
        const size_t c0 = k * GroupColumns, c1 = std::min(c0 + GroupColumns, nn);
        for (size_t c = c0; c < c1; ++c) {
            const float* row = d + (c > 0 ? c * (c - 1) / 2 : 0);
            double s = 0.0;
            for (size_t j = 0; j < c; ++j)
                s += half(row[j]);
            sums[c] = s;
        }
        for (size_t i = c0 + 1; i < nn; ++i) {
            const float* row = d + i * (i - 1) / 2;
            for (size_t c = c0; c < std::min(c1, i); ++c)
                sums[c] += half(row[c]);
        }
    });
    double grand = 0.0;
    for (size_t i = 0; i < nn; ++i) {
        sums[i] /= static_cast<double>(nn);
        grand += sums[i];
    }
    grand /= static_cast<double>(nn);
    // G column by column, a group of columns at a time, 0 above the diagonal.
    inGroups([&](size_t k) {
        const size_t c0 = k * GroupColumns, c1 = std::min(c0 + GroupColumns, nn);
        for (size_t c = c0; c < c1; ++c) {
            std::fill(g + c * nn, g + c * nn + c, 0.0);
            g[c + c * nn] = grand - 2.0 * sums[c];
        }
        for (size_t i = c0 + 1; i < nn; ++i) {
            const float* row = d + i * (i - 1) / 2;
            for (size_t c = c0; c < std::min(c1, i); ++c)
                g[i + c * nn] = half(row[c]) - sums[i] - sums[c] + grand;
        }
    });
    double trace = 0.0;
    for (size_t i = 0; i < nn; ++i)
        trace += g[i + i * nn];
    return trace;
}

} // namespace princoords
