// The MRPP statistic, the power sums of the distances and of the design,
// and the moments they give.
#include "groupperm7/MrppMoments.h"

#include "calc/WorkerPool.h"

#include <algorithm>
#include <cmath>

namespace groupperm {

std::vector<double> groupWeights(const std::vector<std::int32_t>& sizes, std::int32_t option) {
    std::vector<double> w(sizes.size(), 0.0);
    double total = 0.0;
    for (std::size_t k = 0; k < sizes.size(); ++k) {
        const double n = sizes[k];
        switch (option) {
        case 2:
            w[k] = n - 1.0;
            break;
        case 3:
            w[k] = 1.0;
            break;
        case 4:
            w[k] = n * (n - 1.0);
            break;
        default:
            w[k] = n;
            break;
        }
        total += w[k];
    }
    if (total > 0.0)
        for (double& x : w)
            x /= total;
    return w;
}

std::vector<double> withinGroupMeans(const float* triangle, std::int32_t n, const std::int32_t* group,
                                     const std::vector<std::int32_t>& sizes) {
    std::vector<double> sum(sizes.size(), 0.0);
    std::size_t at = 0;
    for (std::int32_t i = 1; i < n; ++i) {
        const std::int32_t gi = group[i];
        for (std::int32_t j = 0; j < i; ++j, ++at)
            if (group[j] == gi)
                sum[static_cast<std::size_t>(gi)] += triangle[at];
    }
    for (std::size_t k = 0; k < sizes.size(); ++k) {
        const double pairs = 0.5 * sizes[k] * (sizes[k] - 1.0);
        sum[k] = pairs > 0.0 ? sum[k] / pairs : 0.0;
    }
    return sum;
}

namespace {

// Pattern sums over distinct objects of one, two and three pairs.
struct PatternSums {
    double one = 0;                           // a pair
    double same2 = 0, touch2 = 0, apart2 = 0; // two pairs: same, sharing one object, apart
    double t1 = 0, t2 = 0, t3 = 0, t4 = 0, t5 = 0, t6 = 0, t7 = 0, t8 = 0;
};

PatternSums patterns(const PowerSums& s) {
    PatternSums p;
    p.one = s.s1;
    p.same2 = s.s2;
    p.touch2 = s.r2 - s.s2;
    p.apart2 = s.s1 * s.s1 - 4.0 * s.r2 + 2.0 * s.s2;
    p.t1 = s.s3;                                  // the same pair thrice
    p.t2 = s.rq - s.s3;                           // a pair twice, a pair touching it
    p.t3 = s.s1 * s.s2 - 4.0 * s.rq + 2.0 * s.s3; // a pair twice, a pair apart
    p.t4 = s.tri;                                 // triangle
    p.t5 = s.r3 - 3.0 * s.rq + 2.0 * s.s3;        // star
    p.t6 = s.rdr - 2.0 * s.rq + s.s3 - s.tri;     // path of three
    p.t7 = p.touch2 * s.s1 - 2.0 * (2.0 * (s.rdr - s.rq) + s.r3 - s.rq) + 2.0 * (2.0 * p.t2 + s.tri);
    p.t8 = s.s1 * p.apart2 - 8.0 * (s.s1 * s.r2 - 2.0 * s.r3 - 2.0 * s.rdr + 2.0 * s.rq) +
           2.0 * (2.0 * p.t3 + 4.0 * p.t6); // three pairs apart
    return p;
}

// Falling factorial n (n-1) ... (n-k+1); 0 when n < k.
double falling(std::int32_t n, int k) {
    double f = 1.0;
    for (int i = 0; i < k; ++i) {
        if (n - i <= 0)
            return 0.0;
        f *= static_cast<double>(n - i);
    }
    return f;
}

// x y / f, or 0 when no set of that many objects exists.
double term(double x, double y, double f) {
    return f > 0.0 ? x * y / f : 0.0;
}

} // namespace

void quadraticAssignmentMoments(const PowerSums& d, const PowerSums& b, std::int32_t n, double& m1,
                                double& m2, double& m3) {
    const PatternSums x = patterns(d), y = patterns(b);
    const double f2 = falling(n, 2), f3 = falling(n, 3), f4 = falling(n, 4), f5 = falling(n, 5),
                 f6 = falling(n, 6);
    // Ordered pairs count each pair twice; the factors are the numbers of ways
    // the slots of two or three ordered pairs fall onto each pattern.
    m1 = 0.5 * term(x.one, y.one, f2);
    m2 = 0.25 * (2.0 * term(x.same2, y.same2, f2) + 4.0 * term(x.touch2, y.touch2, f3) +
                 term(x.apart2, y.apart2, f4));
    m3 = 0.125 * (4.0 * term(x.t1, y.t1, f2) + 24.0 * term(x.t2, y.t2, f3) + 6.0 * term(x.t3, y.t3, f4) +
                  8.0 * term(x.t4, y.t4, f3) + 8.0 * term(x.t5, y.t5, f4) + 24.0 * term(x.t6, y.t6, f4) +
                  12.0 * term(x.t7, y.t7, f5) + term(x.t8, y.t8, f6));
}

namespace {

// The power sums of the design matrix: C_i / (n_i choose 2) between two
// rows of group i, 0 between groups.
PowerSums designSums(const std::vector<std::int32_t>& sizes, const std::vector<double>& weights) {
    PowerSums s;
    for (std::size_t k = 0; k < sizes.size(); ++k) {
        const double n = sizes[k];
        if (n < 2.0)
            continue;
        const double w = weights[k] / (0.5 * n * (n - 1.0));
        const double m = n - 1.0;
        const double w2 = w * w, w3 = w2 * w;
        s.s1 += n * w * m;
        s.s2 += n * w2 * m;
        s.s3 += n * w3 * m;
        s.r2 += n * w2 * m * m;
        s.r3 += n * w3 * m * m * m;
        s.rq += n * w3 * m * m;
        s.rdr += n * w3 * m * m * m;
        s.tri += n * m * (n - 2.0) * w3;
    }
    return s;
}

// Dot product of a centred row (double) with a raw row (float), in blocks
// of independent sums that the compiler can keep in vector registers.
double dot(const double* x, const float* y, std::int32_t count) {
    double acc[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    std::int32_t c = 0;
    for (; c + 8 <= count; c += 8)
        for (int k = 0; k < 8; ++k)
            acc[k] += x[c + k] * static_cast<double>(y[c + k]);
    double s = ((acc[0] + acc[1]) + (acc[2] + acc[3])) + ((acc[4] + acc[5]) + (acc[6] + acc[7]));
    for (; c < count; ++c)
        s += x[c] * static_cast<double>(y[c]);
    return s;
}

} // namespace

bool mrppMoments(const float* triangle, std::int32_t n, const std::int32_t* group,
                 const std::vector<std::int32_t>& sizes, const std::vector<double>& weights,
                 calc::WorkerPool* pool, const std::function<bool(double)>& progress, DeltaMoments& out) {
    out = DeltaMoments{};
    const std::size_t pairs = static_cast<std::size_t>(n) * static_cast<std::size_t>(n - 1) / 2;
    // The observed statistic.
    const std::vector<double> xi = withinGroupMeans(triangle, n, group, sizes);
    for (std::size_t k = 0; k < sizes.size(); ++k)
        out.delta += weights[k] * xi[k];
    // Mean distance, then the centred sums.
    double total = 0.0;
    for (std::size_t q = 0; q < pairs; ++q)
        total += triangle[q];
    const double mean = pairs > 0 ? total / static_cast<double>(pairs) : 0.0;
    std::vector<double> r(static_cast<std::size_t>(n), 0.0), q2(static_cast<std::size_t>(n), 0.0);
    PowerSums d;
    {
        std::size_t at = 0;
        for (std::int32_t i = 1; i < n; ++i)
            for (std::int32_t j = 0; j < i; ++j, ++at) {
                const double e = triangle[at] - mean, e2 = e * e;
                r[static_cast<std::size_t>(i)] += e;
                r[static_cast<std::size_t>(j)] += e;
                q2[static_cast<std::size_t>(i)] += e2;
                q2[static_cast<std::size_t>(j)] += e2;
                d.s1 += 2.0 * e;
                d.s2 += 2.0 * e2;
                d.s3 += 2.0 * e2 * e;
            }
        at = 0;
        for (std::int32_t i = 1; i < n; ++i)
            for (std::int32_t j = 0; j < i; ++j, ++at)
                d.rdr += 2.0 * r[static_cast<std::size_t>(i)] * r[static_cast<std::size_t>(j)] *
                         (triangle[at] - mean);
        for (std::int32_t i = 0; i < n; ++i) {
            const double ri = r[static_cast<std::size_t>(i)];
            d.r2 += ri * ri;
            d.r3 += ri * ri * ri;
            d.rq += ri * q2[static_cast<std::size_t>(i)];
        }
    }
    // The triangle sum: for rows a > b, e_ab times the sum over c < b of
    // e_ac e_bc. Rows go out in chunks of about equal work; each chunk's
    // partial sum has its own slot, added in chunk order at the end, so that
    // the result does not depend on the threads.
    const int workers = pool ? pool->size() : 1;
    // A fixed number of chunks: the sum does not depend on the threads.
    const std::int32_t chunks = std::max<std::int32_t>(1, std::min<std::int32_t>(n, 64));
    std::vector<std::int32_t> firstRow(static_cast<std::size_t>(chunks) + 1, n);
    {
        const double work = static_cast<double>(n) * n * n;
        std::int32_t row = 0;
        for (std::int32_t c = 0; c < chunks; ++c) {
            firstRow[static_cast<std::size_t>(c)] = row;
            const double target = work * (c + 1) / chunks;
            while (row < n && static_cast<double>(row) * row * row < target)
                ++row;
        }
        firstRow[static_cast<std::size_t>(chunks)] = n;
    }
    std::vector<double> partial(static_cast<std::size_t>(chunks), 0.0);
    std::vector<std::vector<double>> scratch(static_cast<std::size_t>(workers));
    const auto chunkTask = [&](std::int32_t c, int worker) {
        std::vector<double>& ea = scratch[static_cast<std::size_t>(worker)];
        ea.resize(static_cast<std::size_t>(n));
        double sum = 0.0;
        for (std::int32_t a = firstRow[static_cast<std::size_t>(c)];
             a < firstRow[static_cast<std::size_t>(c) + 1]; ++a) {
            const float* rowA = triangle + packedIndex(std::max(a, 1), 0);
            for (std::int32_t k = 0; k < a; ++k)
                ea[static_cast<std::size_t>(k)] = rowA[k] - mean;
            double prefix = 0.0; // sum of e_ac over c < b
            for (std::int32_t b = 1; b < a; ++b) {
                prefix += ea[static_cast<std::size_t>(b) - 1];
                const float* rowB = triangle + packedIndex(b, 0);
                const double inner = dot(ea.data(), rowB, b) - mean * prefix;
                sum += ea[static_cast<std::size_t>(b)] * inner;
            }
        }
        partial[static_cast<std::size_t>(c)] = sum;
    };
    const std::int32_t batch = std::max(1, 2 * workers);
    for (std::int32_t start = 0; start < chunks; start += batch) {
        const std::int32_t count = std::min(batch, chunks - start);
        if (pool)
            pool->run(count, [&](std::int32_t i, int worker) { chunkTask(start + i, worker); });
        else
            for (std::int32_t i = 0; i < count; ++i)
                chunkTask(start + i, 0);
        if (progress && !progress(static_cast<double>(start + count) / chunks))
            return false;
    }
    for (double s : partial)
        d.tri += 6.0 * s;

    double m1 = 0.0, m2 = 0.0, m3 = 0.0;
    quadraticAssignmentMoments(d, designSums(sizes, weights), n, m1, m2, m3);
    out.mean = mean + m1;
    out.variance = m2 - m1 * m1;
    const double mu3 = m3 - 3.0 * m1 * m2 + 2.0 * m1 * m1 * m1;
    out.skewness = out.variance > 0.0 ? mu3 / std::pow(out.variance, 1.5) : 0.0;
    calc::finishDeltaTest(out);
    return true;
}

} // namespace groupperm
