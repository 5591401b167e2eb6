/*
 * Computes how much of the variation in the original distances between rows the ordination
 * distances account for, as a squared correlation over all row pairs, for the first axis, the
 * first two and the first three. prepare checks the data and works out row and column figures;
 * worker threads in run then take one outer row at a time, call distance for each later row and
 * leave their sums in that row's own slot. run waits for them while polling for cancellation,
 * joins them, adds the slots up and forms the coefficients. Failures travel as a code and a
 * number, which errorText puts into words, and PercentOfVarianceReport lays out a finished result.
 */
#include "graphs/ordination/core/PercentOfVariance.h"

#include "graphs/common/core/TickIntervals.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace graphs {

namespace {

// Per outer row: sum D, sum D^2, then per ordination distance e
// (d1, d12, d123): sum e, sum e^2, sum D e.
constexpr int kSums = 11;

// Code 0 means no error. The number is a 1-based row or column, or 0 when there is none to name.
struct RowError {
    int code = 0;
    long long number = 0;
};

// Filled once by prepare and afterwards only read, which is why the threads share it without a
// lock. `rows` can point into `zeros` or `proportions` of the same object, so a copy would still
// refer to the old one, and it must live until the threads are joined. Vectors that the chosen
// measure does not need stay empty.
struct Prepared {
    std::vector<double> total, squares, mean, deviation, columnTotal, columnRange;
    std::vector<float> proportions; // Morisita-Horn's copy
    std::vector<const float*> rows;
    std::vector<float> zeros;
};

RowError prepare(const PercentOfVarianceInput& in, Prepared& w) {
    const auto n = static_cast<long long>(in.rows.size());
    const int p = in.columns;
    w.rows = in.rows;
    w.zeros.assign(static_cast<size_t>(std::max(p, 1)), 0.0f);
    // A null row stands for a row of zeros; all such rows share one buffer.
    for (auto& r : w.rows)
        if (!r)
            r = w.zeros.data();
    // Given distances are used as they are, so none of the checks below apply to them.
    if (in.alreadyDistance)
        return {};
    const int m = in.measure;
    w.total.assign(static_cast<size_t>(n), 0.0);
    for (long long i = 0; i < n; ++i)
        for (int j = 0; j < p; ++j)
            w.total[static_cast<size_t>(i)] += w.rows[static_cast<size_t>(i)][j];
    // These measures compare shares or overlaps of row totals, which have no meaning with negative
    // values. The check comes first, so a negative value is reported ahead of an empty row or
    // column.
    if (m == VarSorensen || m == VarRelativeSorensen || m == VarJaccard || m == VarChiSquared ||
        m == VarMorisitaHorn)
        for (long long i = 0; i < n; ++i)
            for (int j = 0; j < p; ++j)
                if (w.rows[static_cast<size_t>(i)][j] < 0)
                    return {185, 0};
    if (m == VarRelativeEuclidean || m == VarCorrelation) {
        w.squares.assign(static_cast<size_t>(n), 0.0);
        for (long long i = 0; i < n; ++i) {
            double q = 0;
            for (int j = 0; j < p; ++j)
                q += static_cast<double>(w.rows[static_cast<size_t>(i)][j]) *
                     w.rows[static_cast<size_t>(i)][j];
            w.squares[static_cast<size_t>(i)] = q;
            // A row without length cannot be relativized: it is an empty row.
            if (m == VarRelativeEuclidean && q <= 0)
                return {77, i + 1};
        }
    }
    // `deviation` is the sum of squared deviations, not divided by the column count. A constant
    // row gets 0 and is caught in distance(), when a pair needs it.
    if (m == VarCorrelation) {
        w.mean.assign(static_cast<size_t>(n), 0.0);
        w.deviation.assign(static_cast<size_t>(n), 0.0);
        for (long long i = 0; i < n; ++i) {
            const double mean = w.total[static_cast<size_t>(i)] / p;
            double v = 0;
            for (int j = 0; j < p; ++j) {
                const double d = w.rows[static_cast<size_t>(i)][j] - mean;
                v += d * d;
            }
            w.mean[static_cast<size_t>(i)] = mean;
            w.deviation[static_cast<size_t>(i)] = v;
        }
    }
    // distance() divides by both the column and the row totals for this measure, so a zero in
    // either ends the run here. Columns are tested before rows.
    if (m == VarChiSquared) {
        w.columnTotal.assign(static_cast<size_t>(p), 0.0);
        for (long long i = 0; i < n; ++i)
            for (int j = 0; j < p; ++j)
                w.columnTotal[static_cast<size_t>(j)] += w.rows[static_cast<size_t>(i)][j];
        for (int j = 0; j < p; ++j)
            if (w.columnTotal[static_cast<size_t>(j)] == 0)
                return {63, j + 1};
        for (long long i = 0; i < n; ++i)
            if (w.total[static_cast<size_t>(i)] == 0)
                return {77, i + 1};
    }
    // Each row is turned into proportions of its total: (2, 6) becomes (0.25, 0.75), with a sum of
    // squares of 0.625.
    if (m == VarMorisitaHorn) {
        w.proportions.assign(static_cast<size_t>(n) * static_cast<size_t>(p), 0.0f);
        w.squares.assign(static_cast<size_t>(n), 0.0);
        for (long long i = 0; i < n; ++i) {
            const double t = w.total[static_cast<size_t>(i)];
            if (t == 0)
                return {63, i + 1};
            float* row = w.proportions.data() + static_cast<size_t>(i) * static_cast<size_t>(p);
            double q = 0;
            for (int j = 0; j < p; ++j) {
                row[j] = static_cast<float>(w.rows[static_cast<size_t>(i)][j] / t);
                q += static_cast<double>(row[j]) * row[j];
            }
            if (q <= 0)
                return {63, i + 1};
            w.squares[static_cast<size_t>(i)] = q;
        }
        // From here on distance() reads the proportions through the same row pointers; the
        // caller's data is not changed.
        for (long long i = 0; i < n; ++i)
            w.rows[static_cast<size_t>(i)] =
                w.proportions.data() + static_cast<size_t>(i) * static_cast<size_t>(p);
    }
    if (m == VarGower || m == VarGowerIgnoreZeros) {
        // Categorical columns keep a range of 1, and a column past the end of `categorical` counts
        // as quantitative.
        w.columnRange.assign(static_cast<size_t>(p), 1.0);
        for (int j = 0; j < p; ++j) {
            if (in.categorical.size() > static_cast<size_t>(j) && in.categorical[static_cast<size_t>(j)])
                continue;
            // The starting limits lie near the ends of the float range, so that the first ordinary
            // value replaces both.
            float lo = 3.4e38f, hi = -3.4e38f;
            for (long long i = 0; i < n; ++i) {
                lo = std::min(lo, w.rows[static_cast<size_t>(i)][j]);
                hi = std::max(hi, w.rows[static_cast<size_t>(i)][j]);
            }
            w.columnRange[static_cast<size_t>(j)] = static_cast<double>(hi) - lo;
            // A column with one value throughout has no range to divide by, so it stops the run
            // with its number.
            if (w.columnRange[static_cast<size_t>(j)] == 0)
                return {63, j + 1};
        }
    }
    return {};
}

// The distance of rows i and k in the main matrix; false with `e` set when
// it cannot be formed.
bool distance(const PercentOfVarianceInput& in, const Prepared& w, size_t i, size_t k, double& d,
              RowError& e) {
    const int p = in.columns;
    const float* a = w.rows[i];
    const float* b = w.rows[k];
    // run asks only for pairs with k above i, so just the part of the matrix above the diagonal is
    // read. A row without a column k gives 0.
    if (in.alreadyDistance) {
        d = k < static_cast<size_t>(p) ? a[k] : 0.0f;
        return true;
    }
    double s = 0;
    switch (in.measure) {
    // The summed differences over the summed totals: (1, 3) and (3, 1) give 4 / 8 = 0.5. With
    // negatives already refused, the divisor is 0 only when both rows are empty.
    case VarSorensen: {
        for (int j = 0; j < p; ++j)
            s += std::fabs(static_cast<double>(a[j]) - b[j]);
        const double t = w.total[i] + w.total[k];
        if (t == 0) {
            e = {63, 0};
            return false;
        }
        d = s / t;
        return true;
    }
    // Each row is first divided by its own total, so only the shares count. The differences of two
    // sets of shares add up to at most 2, hence the halving. When both rows are empty, the error
    // names row i.
    case VarRelativeSorensen: {
        if (w.total[i] == 0 || w.total[k] == 0) {
            e = {77, static_cast<long long>(w.total[i] == 0 ? i : k) + 1};
            return false;
        }
        for (int j = 0; j < p; ++j)
            s += std::fabs(a[j] / w.total[i] - b[j] / w.total[k]);
        d = s / 2;
        return true;
    }
    // `s` is the shared amount and t - s the combined amount without counting the shared part
    // twice: (1, 3) and (3, 1) give 1 - 2 / 6, about 0.667.
    case VarJaccard: {
        for (int j = 0; j < p; ++j)
            s += std::min(a[j], b[j]);
        const double t = w.total[i] + w.total[k];
        if (t == 0 || t - s == 0) {
            e = {63, 0};
            return false;
        }
        d = 1 - s / (t - s);
        return true;
    }
    case VarEuclidean:
    case VarSquaredEuclidean:
        for (int j = 0; j < p; ++j) {
            const double x = static_cast<double>(a[j]) - b[j];
            s += x * x;
        }
        d = in.measure == VarEuclidean ? std::sqrt(s) : s;
        return true;
    // Both rows are scaled to length 1 before the comparison; prepare has already refused rows of
    // length 0.
    case VarRelativeEuclidean: {
        const double qa = std::sqrt(w.squares[i]), qb = std::sqrt(w.squares[k]);
        for (int j = 0; j < p; ++j) {
            const double x = a[j] / qa - b[j] / qb;
            s += x * x;
        }
        d = std::sqrt(s);
        return true;
    }
    // Turns r into a distance from 0 to 1: r = 1 gives 0, r = 0.5 gives 0.25 and r = -1 gives 1.
    // If either row is constant, r does not exist and the pair fails with code 26.
    case VarCorrelation: {
        for (int j = 0; j < p; ++j)
            s += (a[j] - w.mean[i]) * (b[j] - w.mean[k]);
        const double q = std::sqrt(std::max(0.0, w.deviation[i] * w.deviation[k]));
        if (q == 0) {
            e = {26, 0};
            return false;
        }
        d = (1 - s / q) / 2;
        return true;
    }
    // Squared differences of the row shares, each divided by the column's total, so a difference
    // in a sparse column weighs more than the same one in an abundant column.
    case VarChiSquared:
        for (int j = 0; j < p; ++j) {
            const double x = a[j] / w.total[i] - b[j] / w.total[k];
            s += x * x / w.columnTotal[static_cast<size_t>(j)];
        }
        d = std::sqrt(s);
        return true;
    // The rows are proportions here, and `squares` holds their sums of squares: (0.25, 0.75) and
    // (0.75, 0.25) give 0.5 / 1.25 = 0.4.
    case VarMorisitaHorn:
        for (int j = 0; j < p; ++j) {
            const double x = static_cast<double>(a[j]) - b[j];
            s += x * x;
        }
        d = s / (w.squares[i] + w.squares[k]);
        return true;
    case VarGower:
    case VarGowerIgnoreZeros: {
        const bool ignoreZeros = in.measure == VarGowerIgnoreZeros;
        long long counted = 0;
        for (int j = 0; j < p; ++j) {
            const bool cat =
                in.categorical.size() > static_cast<size_t>(j) && in.categorical[static_cast<size_t>(j)];
            if (cat) {
                if (a[j] != b[j]) {
                    s += 1;
                    ++counted;
                }
            } else if (!ignoreZeros || a[j] != 0 || b[j] != 0) {
                // Two zeros would add nothing to the sum; leaving them out only lowers the
                // divisor. For columns of range 10, (0, 5, 0) and (0, 10, 5) sum to 1, which gives
                // 1 / 3 plainly and 1 / 2 when the zeros are ignored.
                s += std::fabs(static_cast<double>(a[j]) - b[j]) / w.columnRange[static_cast<size_t>(j)];
                ++counted;
            }
        }
        if (!ignoreZeros) {
            d = s / p;
            return true;
        }
        // Can happen even for valid rows, for example when both hold nothing but zeros, and it
        // fails the whole run.
        if (counted == 0) {
            e = {63, 0};
            return false;
        }
        d = s / static_cast<double>(counted);
        return true;
    }
    default:
        e = {63, 0};
        return false;
    }
}

} // namespace

// The report uses the measure's number as the index, so the order here must follow the numbering
// of the Var constants.
const std::array<const char*, VarMeasureCount>& varianceMeasureNames() {
    static const std::array<const char*, VarMeasureCount> names{"Sorensen (Bray-Curtis)",
                                                                "Relative Sorensen",
                                                                "Jaccard",
                                                                "Euclidean (Pythagorean)",
                                                                "Relative Euclidean",
                                                                "Correlation",
                                                                "Chi-squared",
                                                                "Squared Euclidean",
                                                                "Morisita-Horn",
                                                                "Gower",
                                                                "Gower ignore 0,0"};
    return names;
}

// For code 63 the variable is named only when the number is above 0, since distance() leaves it at
// 0 for a failing pair; code 77 is expected to come with a row number.
std::string PercentOfVariance::errorText(int code, long long number) {
    switch (code) {
    case 1:
        return "Attempt to divide by zero.";
    case 26:
        return "Zero variance in one or more variables; attempt to divide by zero.";
    case 63:
        return "Empty variables; attempt to divide by zero. " +
               (number > 0 ? "Variable number " + std::to_string(number) : std::string());
    case 77:
        return "Delete empty rows from matrix, then rerun. Row number " + std::to_string(number);
    case 185:
        return "Negative number(s) in data not compatible with this distance measure";
    default:
        return "Error " + std::to_string(code);
    }
}

// `coordinates` needs an entry for each row and is not checked against the row count. The caller's
// thread does no pair work: it starts the workers, polls and sums up.
PercentOfVarianceResult PercentOfVariance::run(const PercentOfVarianceInput& in, const Poll& poll,
                                               int threads) {
    PercentOfVarianceResult result;
    const auto n = static_cast<long long>(in.rows.size());
    const int axes = std::clamp(in.axisCount, 1, 3);
    result.axes = axes;
    Prepared w;
    if (const RowError e = prepare(in, w); e.code) {
        result.error = e.code;
        result.number = e.number;
        return result;
    }
    // The last row has no later partner. Five rows give 4 outer rows with 4 + 3 + 2 + 1 = 10
    // pairs.
    const long long outer = std::max(0LL, n - 1);
    // One slot for each outer row lets the threads write without a lock, as a row number is handed
    // out only once.
    std::vector<std::array<double, kSums>> sums(static_cast<size_t>(outer));
    std::vector<RowError> errors(static_cast<size_t>(outer));
    // `firstError` starts at `outer`, one past the last valid row, which means that no error was
    // found.
    std::atomic<long long> next{0}, done{0}, firstError{outer};
    std::atomic<bool> stop{false};
    std::mutex mutex;
    std::condition_variable finished;

    auto work = [&] {
        for (;;) {
            // Rows are handed out in order, so every row before an error
            // row is already being worked on: they finish, later ones are
            // skipped, and the first error in pair order is the one kept.
            const long long i = next.fetch_add(1);
            if (i >= outer || stop.load(std::memory_order_relaxed))
                break;
            // A skipped row still counts as done below; otherwise the waiting loop in run would
            // never reach `outer`.
            if (i < firstError.load()) {
                std::array<double, kSums> s{};
                const auto& ci = in.coordinates[static_cast<size_t>(i)];
                for (long long k = i + 1; k < n; ++k) {
                    double d = 0;
                    RowError e;
                    if (!distance(in, w, static_cast<size_t>(i), static_cast<size_t>(k), d, e)) {
                        errors[static_cast<size_t>(i)] = e;
                        long long seen = firstError.load();
                        // Lowers firstError to i unless a smaller row is already there; a failed
                        // exchange reloads `seen`, so the test is repeated against the current
                        // value.
                        while (i < seen && !firstError.compare_exchange_weak(seen, i)) {
                        }
                        break;
                    }
                    s[0] += d;
                    s[1] += d * d;
                    const auto& ck = in.coordinates[static_cast<size_t>(k)];
                    const float d1 = std::fabs(ci[0] - ck[0]);
                    // Each entry extends the one before by one more axis: differences of 3, 4 and
                    // 12 give 3, 5 and 13. The entries are rounded to float before they are
                    // summed.
                    float e3[3] = {d1, 0, 0};
                    if (axes >= 2) {
                        const float dy = ci[1] - ck[1];
                        e3[1] = static_cast<float>(
                            std::sqrt(static_cast<double>(d1) * d1 + static_cast<double>(dy) * dy));
                    }
                    if (axes >= 3) {
                        const float dz = ci[2] - ck[2];
                        e3[2] = static_cast<float>(
                            std::sqrt(static_cast<double>(e3[1]) * e3[1] + static_cast<double>(dz) * dz));
                    }
                    // Axis count a + 1 uses the slots from 2 + 3a, so the two-axis distance goes
                    // to slots 5, 6 and 7.
                    for (int a = 0; a < axes; ++a) {
                        const double ev = e3[a];
                        s[static_cast<size_t>(2 + 3 * a)] += ev;
                        s[static_cast<size_t>(3 + 3 * a)] += ev * ev;
                        s[static_cast<size_t>(4 + 3 * a)] += ev * d;
                    }
                }
                // A row that failed leaves a partial sum here, which is never used because run
                // returns on the error before adding up.
                sums[static_cast<size_t>(i)] = s;
            }
            // Only the thread that completes the last row notifies. Taking the mutex keeps the
            // signal from falling between the waiter's check of `done` and its wait when there is
            // no poll in between.
            if (done.fetch_add(1) + 1 == outer) {
                std::lock_guard<std::mutex> lock(mutex);
                finished.notify_all();
            }
        }
    };

    // A thread count of 0 or less selects the hardware's number, which the library may report as
    // 0; the clamp then gives 1, and never more threads than outer rows.
    int count = threads > 0 ? threads : static_cast<int>(std::thread::hardware_concurrency());
    count = static_cast<int>(std::clamp<long long>(count, 1, std::max(1LL, outer)));
    std::vector<std::thread> pool;
    pool.reserve(static_cast<size_t>(count));
    for (int t = 0; t < count; ++t)
        pool.emplace_back(work);
    bool cancelled = false;
    {
        std::unique_lock<std::mutex> lock(mutex);
        while (done.load() < outer && !cancelled) {
            if (poll) {
                // The lock is released during the poll so that the last worker is not held up by
                // the callback. A poll that returns false cancels the run.
                lock.unlock();
                cancelled = !poll(done.load());
                lock.lock();
            }
            // The time limit paces the polls and also covers a notification that arrives while the
            // poll runs unlocked.
            if (!cancelled)
                finished.wait_for(lock, std::chrono::milliseconds(50));
        }
    }
    // Workers look at the flag only between rows, so each still finishes the row it has begun.
    if (cancelled)
        stop = true;
    // The workers refer to locals of this function, so they must be joined before any return
    // below; joining also makes their sums and errors visible here.
    for (auto& t : pool)
        t.join();
    // Cancelling takes precedence over an error found in the meantime.
    if (cancelled) {
        result.aborted = true;
        return result;
    }
    if (const long long i = firstError.load(); i < outer) {
        result.error = errors[static_cast<size_t>(i)].code;
        result.number = errors[static_cast<size_t>(i)].number;
        return result;
    }
    // Fixed summation order: row by row.
    std::array<double, kSums> total{};
    // Floating-point rounding depends on the order of the additions, so this keeps the result
    // identical for any number of threads.
    for (const auto& s : sums)
        for (int k = 0; k < kSums; ++k)
            total[static_cast<size_t>(k)] += s[static_cast<size_t>(k)];
    const double m = static_cast<double>(n) * static_cast<double>(n - 1) / 2.0;
    result.pairs = n > 1 ? n * (n - 1) / 2 : 0;
    // Fewer than two rows, or original distances that are all 0, count as empty rather than as an
    // error; returning here also avoids dividing by a pair count of 0.
    if (total[1] <= 0 || result.pairs == 0) {
        result.empty = true;
        return result;
    }
    // The sum of squares of the original distances about their mean; the ordination distances get
    // the same treatment in the loop.
    const double ssd = total[1] - total[0] * total[0] / m;
    std::array<float, 3> r2{};
    for (int a = 0; a < axes; ++a) {
        const double se = total[static_cast<size_t>(2 + 3 * a)], se2 = total[static_cast<size_t>(3 + 3 * a)],
                     sde = total[static_cast<size_t>(4 + 3 * a)];
        const double p = (se2 - se * se / m) * ssd;
        // Zero when either kind of distance is the same for every pair, as with only two rows;
        // rounding can push it slightly below. One failing axis count rejects the whole result.
        if (p < 0 || std::sqrt(p) == 0) {
            result.error = 1;
            return result;
        }
        const double r = (sde - total[0] * se / m) / std::sqrt(p);
        r2[static_cast<size_t>(a)] = static_cast<float>(r * r);
    }
    // Filled only after every axis count has passed. Cumulative values of 0.40, 0.65 and 0.60 give
    // increments of 0.40, 0.25 and -0.05: a further axis can lower the fit.
    for (int a = 0; a < axes; ++a) {
        result.cumulative[static_cast<size_t>(a)] = r2[static_cast<size_t>(a)];
        result.increment[static_cast<size_t>(a)] =
            a == 0 ? r2[0] : r2[static_cast<size_t>(a)] - r2[static_cast<size_t>(a - 1)];
    }
    return result;
}

// Expects a result without error, abort or empty flag, as it prints the coefficients without
// checking these. `rotations` are ready-made lines that go in unchanged.
std::vector<std::string> PercentOfVarianceReport(const PercentOfVarianceResult& result, long long entities,
                                                 const std::vector<std::string>& rotations,
                                                 const std::array<float, 3>& axisR, bool alreadyDistance,
                                                 int measure, bool minToMax, char decimalSep) {
    std::vector<std::string> lines{"Coefficients of determination for the correlations between ordination",
                                   "distances and distances in the original n-dimensional space:", ""};
    lines.insert(lines.end(), rotations.begin(), rotations.end());
    lines.push_back("            R Squared");
    lines.push_back("Axis   Increment   Cumulative");
    for (int a = 0; a < result.axes; ++a)
        lines.push_back(" " + std::to_string(a + 1) + "    " +
                        FormatPadded3(result.increment[static_cast<size_t>(a)], 7, decimalSep) + "     " +
                        FormatPadded3(result.cumulative[static_cast<size_t>(a)], 7, decimalSep));
    if (result.axes >= 2) {
        lines.insert(lines.end(),
                     {"", "Increment and cumulative R-squared were adjusted for any lack",
                      "of orthogonality of axes.", "", "Axis pair     r     Orthogonality,% = 100(1-r^2)"});
        static const char* pairs[3] = {"  1 vs 2", "  1 vs 3", "  2 vs 3"};
        // Two axes form one pair and three axes form three; `axisR` must hold them in the order of
        // the labels above.
        for (int k = 0; k < (result.axes >= 3 ? 3 : 1); ++k) {
            const double r = axisR[static_cast<size_t>(k)];
            // An r of 0.3 between two axes prints as 91 percent orthogonality.
            lines.push_back(pairs[k] + FormatPadded03(r, 10, decimalSep) +
                            FormatPadded1((1 - r * r) * 100, 9, decimalSep));
        }
    }
    lines.push_back("");
    lines.push_back("Number of entities = " + std::to_string(entities));
    lines.push_back("Number of entity pairs used in correlation = " + std::to_string(result.pairs));
    if (alreadyDistance) {
        lines.push_back("Main matrix is already a distance matrix.");
    } else {
        // A measure outside the list prints the nearest valid name instead of reading past the
        // table.
        lines.push_back(
            std::string("Distance measure for ORIGINAL distance: ") +
            varianceMeasureNames()[static_cast<size_t>(std::clamp(measure, 0, VarMeasureCount - 1))]);
        if (minToMax)
            lines.insert(lines.end(), {"", "Warning: Your ordination distances are scaled \"Min to Max\"",
                                       "for each axis.  This often weakens the relationship between",
                                       "ordination distance and original distance.  In many cases",
                                       "this will result in later axes giving negative increments",
                                       "to r-squared.  Consider rescaling your axes proportionate",
                                       "to the axis with the maximum range."});
    }
    return lines;
}

} // namespace graphs
