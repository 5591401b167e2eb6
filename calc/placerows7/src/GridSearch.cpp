// Trial evaluation of the placement grid searches.
#include "placerows7/GridSearch.h"

#include "calc/WorkerPool.h"
#include "rankscaling7/ScalingKernel.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <cstdio>
#include <cstring>
#include <new>
#include <thread>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace placerows {

namespace {

constexpr std::int32_t PrimaryTies = 1;
constexpr std::int32_t SecondaryTies = 2;

// The first run start after position p, or count.
inline std::int32_t nextRunStart(const std::uint64_t* runs, std::int32_t p, std::int32_t count) {
    const std::int32_t s = p + 1;
    if (s >= count)
        return count;
    std::size_t w = static_cast<std::size_t>(s) >> 6;
    std::uint64_t bits = runs[w] & (~std::uint64_t{0} << (s & 63));
    const std::size_t words = (static_cast<std::size_t>(count) + 63) >> 6;
    while (bits == 0) {
        if (++w >= words)
            return count;
        bits = runs[w];
    }
    return std::min<std::int32_t>(
        count, static_cast<std::int32_t>(w * 64 + static_cast<std::size_t>(__builtin_ctzll(bits))));
}

// The configuration distance of two points, as CFGDIST forms it: each
// difference, square and running sum in single precision.
// S: the step between a trial's values (4 where four trials' configurations
// are interleaved point by point).
template <int K, int S = 1>
inline float pairDistance(const float* x, std::size_t ld, std::int32_t q, std::int32_t r) {
    float sum = 0.0f;
    for (int l = 0; l < K; ++l) {
        const float diff = x[S * (static_cast<std::size_t>(l) * ld + static_cast<std::size_t>(q))] -
                           x[S * (static_cast<std::size_t>(l) * ld + static_cast<std::size_t>(r))];
        sum += diff * diff;
    }
    return std::sqrt(sum);
}

// pairDistance of count pairs into out, four at a time where the machine
// has four-lane single precision: the same operations lane by lane.
template <int K, int S = 1>
inline void calibrationDistances(const float* x, std::size_t ld, const PairRow* pairs, std::int32_t count,
                                 float* out) {
    std::int32_t i = 0;
#if defined(__SSE2__)
    for (; i + 4 <= count; i += 4) {
        const PairRow* pr = pairs + i;
        const float* axis = x;
        __m128 diff = _mm_sub_ps(
            _mm_setr_ps(axis[S * pr[0].q], axis[S * pr[1].q], axis[S * pr[2].q], axis[S * pr[3].q]),
            _mm_setr_ps(axis[S * pr[0].r], axis[S * pr[1].r], axis[S * pr[2].r], axis[S * pr[3].r]));
        __m128 sum = _mm_add_ps(_mm_setzero_ps(), _mm_mul_ps(diff, diff));
        for (int l = 1; l < K; ++l) {
            axis = x + S * static_cast<std::size_t>(l) * ld;
            diff = _mm_sub_ps(
                _mm_setr_ps(axis[S * pr[0].q], axis[S * pr[1].q], axis[S * pr[2].q], axis[S * pr[3].q]),
                _mm_setr_ps(axis[S * pr[0].r], axis[S * pr[1].r], axis[S * pr[2].r], axis[S * pr[3].r]));
            sum = _mm_add_ps(sum, _mm_mul_ps(diff, diff));
        }
        _mm_storeu_ps(out + i, _mm_sqrt_ps(sum));
    }
#endif
    for (; i < count; ++i)
        out[i] = pairDistance<K, S>(x, ld, pairs[i].q, pairs[i].r);
}

// Calls visit(run, length, calibrationLength) for every run of equal
// dissimilarities in ranked order, with the run's distances in run[]: its
// calibration pairs in ranked order, then its new pairs.
template <int K, typename Visit>
void forEachRun(const Ranking& rk, const float* x, std::size_t ld, const float* extraDistances, float* run,
                Visit&& visit) {
    const PairRow* pairs = rk.pairs;
    const std::int32_t count = rk.count, extras = rk.extraCount;
    std::int32_t p = 0, j = 0;
    while (p < count || j < extras) {
        std::int32_t length = 0;
        if (j < extras && rk.extraBefore[j] == p && rk.extraTied[j] == 0) {
            run[length++] = extraDistances[j++];
            while (j < extras && rk.extraBefore[j] == p && rk.extraTied[j] != 0)
                run[length++] = extraDistances[j++];
            visit(run, length, 0);
            continue;
        }
        const std::int32_t e = nextRunStart(rk.runStarts, p, count);
        calibrationDistances<K>(x, ld, pairs + p, e - p, run);
        length = e - p;
        p = e;
        const std::int32_t fromCalibration = length;
        while (j < extras && rk.extraBefore[j] == e && rk.extraTied[j] != 0)
            run[length++] = extraDistances[j++];
        visit(run, length, fromCalibration);
    }
}

// Ascending order of a run's distances. The calibration part comes nearly
// sorted (its pairs are kept in order of their distances before
// normalisation), so an insertion sort finishes it in about one pass, with a
// full sort when it does not; the few new pairs are sorted apart and merged
// in. The values in order are unique, whatever sort gives them.
void sortRun(float* run, std::int32_t length, std::int32_t fromCalibration, float* scratch) {
    auto insertion = [](float* a, std::int32_t len) {
        std::int64_t shifts = 0;
        std::int64_t budget = 8 * static_cast<std::int64_t>(len) + 64;
        for (std::int32_t i = 1; i < len; ++i) {
#if defined(__SSE2__)
            // Most positions are in order: four at a time up to a descent.
            while (i + 4 <= len &&
                   _mm_movemask_ps(_mm_cmpgt_ps(_mm_loadu_ps(a + i - 1), _mm_loadu_ps(a + i))) == 0)
                i += 4;
            if (i >= len)
                break;
#endif
            const float v = a[i];
            if (!(a[i - 1] > v))
                continue;
            std::int32_t k = i;
            do {
                a[k] = a[k - 1];
                --k;
                ++shifts;
            } while (k > 0 && a[k - 1] > v);
            a[k] = v;
            if (shifts > budget) {
                if (std::none_of(a, a + len, [](float x) { return std::isnan(x); })) {
                    std::sort(a, a + len);
                    return;
                }
                budget = std::numeric_limits<std::int64_t>::max(); // NaNs: insertion to the end
            }
        }
    };
    insertion(run, fromCalibration);
    const std::int32_t extras = length - fromCalibration;
    if (extras == 0)
        return;
    insertion(run + fromCalibration, extras);
    if (fromCalibration == 0 || !(run[fromCalibration - 1] > run[fromCalibration]))
        return;
    std::copy(run + fromCalibration, run + length, scratch);
    std::int32_t a = fromCalibration - 1, b = extras - 1, out = length - 1;
    while (b >= 0) {
        if (a >= 0 && run[a] > scratch[b])
            run[out--] = run[a--];
        else
            run[out--] = scratch[b--];
    }
}

// Whether a[0..length) rises strictly (a NaN does not rise).
inline bool risesStrictly(const float* a, std::int32_t length) {
    bool rising = true;
    for (std::int32_t i = 1; i < length; ++i)
        rising &= a[i - 1] < a[i];
    return rising;
}

// Kruskal's up-and-down blocks fed one initial block at a time: the
// current block takes the next block while its mean is not below the
// next one's, and merges with the settled block before it while that
// one's mean is not below its own, round after round, with the sums and
// means formed exactly as the whole-vector fit forms them. The current
// block lives in locals so that its sum stays in a register.
class UpAndDown {
  public:
    using Block = TrialEvaluator::Block;
    explicit UpAndDown(std::vector<Block>& storage) : storage_(&storage) {
        stack_ = storage.data();
        capacity_ = static_cast<std::int32_t>(storage.size());
    }
    inline void feed(std::int32_t xSize, float xSum, float xMean) {
        if (size_ == 0) {
            size_ = xSize;
            sum_ = xSum;
            mean_ = xMean;
            return;
        }
        for (;;) {
            bool up = true;
            if (!(mean_ < xMean)) {
                sum_ = sum_ + xSum;
                size_ += xSize;
                mean_ = sum_ / static_cast<float>(size_);
                up = false;
            }
            if (top_ == 0 || stack_[top_ - 1].mean < mean_) {
                if (up) {
                    if (top_ == capacity_)
                        grow();
                    stack_[top_++] = Block{size_, sum_, mean_};
                    size_ = xSize;
                    sum_ = xSum;
                    mean_ = xMean;
                }
                return;
            }
            mergePrevious();
            if (!up)
                return;
        }
    }
    // feed(1, v[S*i], v[S*i]) for i = 0..length, with the state in locals
    // for the whole run.
    //
    // Rising: the values rise strictly (v[S*i] < v[S*(i+1)]). Once a value
    // opens a block of its own, pushing the block before it, every later
    // value does the same: the block it finds is that one value, below it,
    // and the settled block under it has a lower mean still (that is why it
    // was pushed). So from the first push on, the values are pushed as
    // blocks of one without their comparisons, as they would be one by one.
    template <int S = 1, bool Rising = false> void feedSingles(const float* v, std::int32_t length) {
        std::int32_t i = 0;
        if (size_ == 0) {
            if (length == 0)
                return;
            size_ = 1;
            sum_ = mean_ = v[0];
            i = 1;
        }
        std::int32_t size = size_, top = top_;
        float sum = sum_, mean = mean_;
        Block* stack = stack_;
        for (; i < length; ++i) {
            const float x = v[S * i];
            bool pushed = false;
            for (;;) {
                bool up = true;
                if (!(mean < x)) {
                    sum = sum + x;
                    size += 1;
                    mean = sum / static_cast<float>(size);
                    up = false;
                }
                if (top == 0 || stack[top - 1].mean < mean) {
                    if (up) {
                        if (top == capacity_) {
                            top_ = top;
                            grow();
                            stack = stack_;
                        }
                        stack[top++] = Block{size, sum, mean};
                        size = 1;
                        sum = x;
                        mean = x;
                        pushed = true;
                    }
                    break;
                }
                const Block& prev = stack[--top];
                size = prev.size + size;
                sum = prev.sum + sum;
                mean = sum / static_cast<float>(size);
                if (!up)
                    break;
            }
            if (Rising && pushed && i + 1 < length) {
                // The block of one value x = v[S*i] and the rest of the run.
                const std::int32_t rest = length - 1 - i;
                while (top + rest > capacity_) {
                    top_ = top;
                    grow();
                    stack = stack_;
                }
                for (std::int32_t k = i; k < length - 1; ++k) {
                    const float y = v[S * k];
                    stack[top++] = Block{1, y, y};
                }
                sum = mean = v[S * (length - 1)];
                break;
            }
        }
        size_ = size;
        top_ = top;
        sum_ = sum;
        mean_ = mean;
    }
    // The end of the positions: returns the number of blocks.
    std::int32_t finish() {
        if (size_ == 0)
            return 0;
        while (top_ > 0 && !(stack_[top_ - 1].mean < mean_))
            mergePrevious();
        if (top_ == capacity_)
            grow();
        stack_[top_++] = Block{size_, sum_, mean_};
        return top_;
    }
    const Block* blocks() const { return stack_; }

  private:
    inline void mergePrevious() {
        const Block& prev = stack_[--top_];
        size_ = prev.size + size_;
        sum_ = prev.sum + sum_;
        mean_ = sum_ / static_cast<float>(size_);
    }
    __attribute__((noinline)) void grow() {
        storage_->resize(std::max<std::size_t>(1024, storage_->size() * 2));
        stack_ = storage_->data();
        capacity_ = static_cast<std::int32_t>(storage_->size());
    }
    std::vector<Block>* storage_;
    Block* stack_;
    std::int32_t capacity_ = 0, top_ = 0;
    std::int32_t size_ = 0;
    float sum_ = 0.0f, mean_ = 0.0f;
};

// One run of distances into the fit: in the primary tie treatment sorted
// and fed one by one, in the secondary one as one block of its sum and
// mean, otherwise one by one as they come.
void feedRun(UpAndDown& fit, std::int32_t tieMode, float* run, std::int32_t length,
             std::int32_t fromCalibration, float* scratch) {
    if (tieMode == PrimaryTies) {
        if (length > 1)
            sortRun(run, length, fromCalibration, scratch);
        fit.feedSingles(run, length);
    } else if (tieMode == SecondaryTies) {
        if (length == 1) {
            fit.feed(1, run[0], run[0]);
            return;
        }
        float sum = 0.0f;
        for (std::int32_t i = 0; i < length; ++i)
            sum += run[i];
        fit.feed(length, sum, sum / static_cast<float>(length));
    } else {
        fit.feedSingles(run, length);
    }
}

} // namespace

void markRuns(const float* values, std::int32_t count, std::vector<std::uint64_t>& runStarts) {
    runStarts.assign((static_cast<std::size_t>(count) + 63) / 64, 0);
    for (std::int32_t p = 0; p < count; ++p)
        if (p == 0 || values[p] != values[p - 1])
            runStarts[static_cast<std::size_t>(p) >> 6] |= std::uint64_t{1} << (p & 63);
}

std::int32_t longestRunOf(const std::vector<std::uint64_t>& runStarts, std::int32_t count) {
    std::int32_t longest = count > 0 ? 1 : 0;
    for (std::int32_t p = 0; p < count;) {
        const std::int32_t e = nextRunStart(runStarts.data(), p, count);
        longest = std::max(longest, e - p);
        p = e;
    }
    return longest;
}

void orderRunsByDistance(PairRow* pairs, std::int32_t count, const std::uint64_t* runStarts,
                         const float* scores, std::int32_t ld, const std::int32_t* axes, std::int32_t kk) {
    orderRunsByDistance(pairs, 0, count, count, runStarts, scores, ld, axes, kk);
}

void orderRunsByDistance(PairRow* pairs, std::int32_t from, std::int32_t to, std::int32_t count,
                         const std::uint64_t* runStarts, const float* scores, std::int32_t ld,
                         const std::int32_t* axes, std::int32_t kk) {
    auto squared = [&](const PairRow& pr) {
        double s = 0.0;
        for (std::int32_t a = 0; a < kk; ++a) {
            const float* axis = scores + static_cast<std::size_t>(axes[a]) * static_cast<std::size_t>(ld);
            const double d = static_cast<double>(axis[pr.q]) - static_cast<double>(axis[pr.r]);
            s += d * d;
        }
        return std::isnan(s) ? HUGE_VAL : s; // a total order for the sort
    };
    std::vector<std::pair<double, PairRow>> keyed;
    for (std::int32_t p = from; p < to;) {
        const std::int32_t e = nextRunStart(runStarts, p, count);
        if (e - p > 1) {
            keyed.clear();
            for (std::int32_t i = p; i < e; ++i)
                keyed.emplace_back(squared(pairs[i]), pairs[i]);
            std::sort(keyed.begin(), keyed.end(),
                      [](const auto& a, const auto& b) { return a.first < b.first; });
            for (std::int32_t i = p; i < e; ++i)
                pairs[i] = keyed[static_cast<std::size_t>(i - p)].second;
        }
        p = e;
    }
}

void TrialEvaluator::allocate(std::int32_t n, std::int32_t pairs) {
    (void)pairs;
    config_.assign(static_cast<std::size_t>(n + 1) * 3, 0.0f);
    extraDistances_.assign(static_cast<std::size_t>(n), 0.0f);
    extraRun_.assign(static_cast<std::size_t>(n), 0.0f);
    stack_.assign(1024, Block{0, 0.0f, 0.0f});
}

void TrialEvaluator::beginRow(const TrialSetting& s) {
    if (s.ranking == nullptr) {
        const std::int32_t points = s.n + 1;
        ownPairs_.resize(static_cast<std::size_t>(s.pairs));
        for (std::int32_t p = 0; p < s.pairs; ++p) {
            const std::int32_t id = s.sortedIds[p];
            ownPairs_[static_cast<std::size_t>(p)] = PairRow{static_cast<std::uint16_t>(id / points - 1),
                                                             static_cast<std::uint16_t>(id % points - 1)};
        }
        markRuns(s.sortedDissimilarities, s.pairs, ownRuns_);
        own_ = Ranking{};
        own_.pairs = ownPairs_.data();
        own_.count = s.pairs;
        own_.runStarts = ownRuns_.data();
        own_.longestRun = longestRunOf(ownRuns_, s.pairs);
    }
    const Ranking& rk = *ranking(s);
    if (run_.size() < static_cast<std::size_t>(rk.longestRun))
        run_.assign(static_cast<std::size_t>(rk.longestRun), 0.0f);
    if (extraRun_.size() < static_cast<std::size_t>(rk.extraCount))
        extraRun_.assign(static_cast<std::size_t>(rk.extraCount), 0.0f);
    if (extraDistances_.size() < static_cast<std::size_t>(rk.extraCount))
        extraDistances_.assign(static_cast<std::size_t>(rk.extraCount), 0.0f);
}

// Pass 1 of a trial on the normalised configuration x: the new pairs'
// distances into extras, then the up-and-down fit of all distances in
// ranked order into stack. Returns the number of blocks.
template <int K>
std::int32_t TrialEvaluator::fit(const Ranking& rk, const float* x, std::int32_t points, std::int32_t tieMode,
                                 float* extras, std::vector<Block>& stack) {
    const auto ld = static_cast<std::size_t>(points);
    const std::int32_t newPoint = points - 1;
    for (std::int32_t j = 0; j < rk.extraCount; ++j)
        extras[j] = pairDistance<K>(x, ld, newPoint, rk.extraPoint[j]);
    float* scratch = extraRun_.data();
    UpAndDown fit(stack);
    forEachRun<K>(rk, x, ld, extras, run_.data(),
                  [&](float* run, std::int32_t length, std::int32_t fromCalibration) {
                      feedRun(fit, tieMode, run, length, fromCalibration, scratch);
                  });
    return fit.finish();
}

template <int K>
float TrialEvaluator::stressOf(const Ranking& rk, std::int32_t points, std::int32_t tieMode) {
    const float* x = config_.data();
    const auto ld = static_cast<std::size_t>(points);
    float* scratch = extraRun_.data();
    const std::int32_t blocks = fit<K>(rk, x, points, tieMode, extraDistances_.data(), stack_);
    const Block* block = stack_.data();

    // Pass 2: the same distances in the same order against the fitted
    // values; both sums of stress formula 1 in position order, side by side
    // as the whole-vector stress forms them.
    float sumE = 0.0f, sumD = 0.0f;
    std::int32_t b = 0, left = blocks > 0 ? block[0].size : 0;
    float mean = blocks > 0 ? block[0].mean : 0.0f;
    auto against = [&](float* run, std::int32_t length, std::int32_t fromCalibration) {
        if (tieMode == PrimaryTies && length > 1)
            sortRun(run, length, fromCalibration, scratch);
        for (std::int32_t i = 0; i < length; ++i) {
            const float diff = run[i] - mean;
            sumE += diff * diff;
            sumD += run[i] * run[i];
            if (--left == 0 && ++b < blocks) {
                left = block[b].size;
                mean = block[b].mean;
            }
        }
    };
    forEachRun<K>(rk, x, ld, extraDistances_.data(), run_.data(), against);
    return sumD > 0.0f ? std::sqrt(sumE / sumD) : 0.0f;
}

// The calibration scores on the axes with the trial position c as the
// last point, centred and scaled, into config.
std::int32_t TrialEvaluator::normalised(const TrialSetting& s, const std::int32_t* axes, std::int32_t kk,
                                        const float* c, float* config) {
    const std::int32_t points = s.n + 1;
    for (std::int32_t a = 0; a < kk; ++a) {
        float* dst = config + static_cast<std::size_t>(a) * static_cast<std::size_t>(points);
        const float* src = s.scores + static_cast<std::size_t>(axes[a]) * static_cast<std::size_t>(s.ld);
        std::copy(src, src + s.n, dst);
        dst[s.n] = c[a];
    }
    return rankscaling::normaliseConfiguration(config, points, kk);
}

std::int32_t TrialEvaluator::evaluate(const TrialSetting& s, const std::int32_t* axes, std::int32_t kk,
                                      const float* c, float& stress) {
    const std::int32_t points = s.n + 1;
    if (const std::int32_t st = normalised(s, axes, kk, c, config_.data()); st != 0)
        return st;
    const Ranking& rk = *ranking(s);
    float fraction = 0.0f;
    switch (kk) {
    case 1:
        fraction = stressOf<1>(rk, points, s.tieMode);
        break;
    case 2:
        fraction = stressOf<2>(rk, points, s.tieMode);
        break;
    default:
        fraction = stressOf<3>(rk, points, s.tieMode);
        break;
    }
    stress = 100.0f * fraction;
    return 0;
}

#if defined(__SSE2__)
namespace {

// The runs of rk in ranked order for four trials whose configurations and
// new pairs' distances are interleaved in x4 and e4 (lane t of value i at
// [4i + t]). A run of at most `capacity` values gets the four lanes'
// distances in r4, likewise interleaved, and goes to
// shortRun(length, calibrationLength); a longer one goes lane by lane for
// t < lanes, its distances in laneRun, to longLane(t, length,
// calibrationLength). A lane's distances are formed as pairDistance forms
// them and come in the order forEachRun gives them.
template <int K, typename Short, typename LongLane>
void forEachRunFour(const Ranking& rk, const float* x4, const float* e4, std::size_t ld, float* r4,
                    std::int32_t capacity, float* laneRun, std::int32_t lanes, Short&& shortRun,
                    LongLane&& longLane) {
    const PairRow* pairs = rk.pairs;
    const std::int32_t count = rk.count, extraCount = rk.extraCount;
    std::int32_t p = 0, j = 0;
    while (p < count || j < extraCount) {
        // The next run: calibration pairs [from, from + calLength), then the
        // new pairs [j0, j).
        const std::int32_t from = p, j0 = j;
        std::int32_t calLength = 0;
        if (j < extraCount && rk.extraBefore[j] == p && rk.extraTied[j] == 0) {
            ++j;
            while (j < extraCount && rk.extraBefore[j] == p && rk.extraTied[j] != 0)
                ++j;
        } else {
            const std::int32_t e = nextRunStart(rk.runStarts, p, count);
            calLength = e - p;
            p = e;
            while (j < extraCount && rk.extraBefore[j] == e && rk.extraTied[j] != 0)
                ++j;
        }
        const std::int32_t length = calLength + (j - j0);
        if (length <= capacity) {
            for (std::int32_t i = 0; i < calLength; ++i) {
                const std::size_t q = pairs[from + i].q, r = pairs[from + i].r;
                __m128 diff = _mm_sub_ps(_mm_load_ps(x4 + 4 * q), _mm_load_ps(x4 + 4 * r));
                __m128 sum = _mm_add_ps(_mm_setzero_ps(), _mm_mul_ps(diff, diff));
                for (int l = 1; l < K; ++l) {
                    const float* axis = x4 + 4 * static_cast<std::size_t>(l) * ld;
                    diff = _mm_sub_ps(_mm_load_ps(axis + 4 * q), _mm_load_ps(axis + 4 * r));
                    sum = _mm_add_ps(sum, _mm_mul_ps(diff, diff));
                }
                _mm_store_ps(r4 + 4 * static_cast<std::size_t>(i), _mm_sqrt_ps(sum));
            }
            for (std::int32_t k = j0; k < j; ++k)
                _mm_store_ps(r4 + 4 * static_cast<std::size_t>(calLength + k - j0),
                             _mm_load_ps(e4 + 4 * static_cast<std::size_t>(k)));
            shortRun(length, calLength);
            continue;
        }
        for (std::int32_t t = 0; t < lanes; ++t) {
            calibrationDistances<K, 4>(x4 + t, ld, pairs + from, calLength, laneRun);
            for (std::int32_t k = j0; k < j; ++k)
                laneRun[calLength + k - j0] =
                    e4[4 * static_cast<std::size_t>(k) + static_cast<std::size_t>(t)];
            longLane(t, length, calLength);
        }
    }
}

// Bit t set where lane t of the interleaved values r4[0..length) has a
// value greater than the next one. A lane without one is left as it is by
// sortRun, so it need not be sorted.
// Bits 4 + t: lane t has a value not below the next one, i.e. does not
// rise strictly (a NaN counts as not rising).
inline int descentsOf(const float* r4, std::int32_t length) {
    __m128 any = _mm_setzero_ps(), flat = _mm_setzero_ps();
    __m128 previous = _mm_load_ps(r4);
    for (std::int32_t i = 1; i < length; ++i) {
        const __m128 v = _mm_load_ps(r4 + 4 * static_cast<std::size_t>(i));
        any = _mm_or_ps(any, _mm_cmpgt_ps(previous, v));
        flat = _mm_or_ps(flat, _mm_cmpnlt_ps(previous, v));
        previous = v;
    }
    return _mm_movemask_ps(any) | (_mm_movemask_ps(flat) << 4);
}

// Lane t of the interleaved values r4[0..length) into out.
inline void laneOf(const float* r4, std::int32_t t, std::int32_t length, float* out) {
    for (std::int32_t i = 0; i < length; ++i)
        out[i] = r4[4 * static_cast<std::size_t>(i) + static_cast<std::size_t>(t)];
}

} // namespace

// Pass 1 of four trials at once (lanes of config4_, lanes from `lanes` on
// a copy of lane 0 and not fitted): the new pairs' distances of all lanes
// into extras4_, then each lane's up-and-down fit into *stacks[t], fed run
// by run exactly as fit feeds it.
template <int K>
void TrialEvaluator::fitFour(const Ranking& rk, std::int32_t points, std::int32_t tieMode, std::int32_t lanes,
                             std::vector<Block>* const* stacks, std::int32_t* blocks) {
    const auto ld = static_cast<std::size_t>(points);
    const float* x4 = config4_.data();
    float* e4 = extras4_.data();
    const std::size_t newPoint = ld - 1;
    for (std::int32_t j = 0; j < rk.extraCount; ++j) {
        const auto r = static_cast<std::size_t>(rk.extraPoint[j]);
        __m128 diff = _mm_sub_ps(_mm_load_ps(x4 + 4 * newPoint), _mm_load_ps(x4 + 4 * r));
        __m128 sum = _mm_add_ps(_mm_setzero_ps(), _mm_mul_ps(diff, diff));
        for (int l = 1; l < K; ++l) {
            const float* axis = x4 + 4 * static_cast<std::size_t>(l) * ld;
            diff = _mm_sub_ps(_mm_load_ps(axis + 4 * newPoint), _mm_load_ps(axis + 4 * r));
            sum = _mm_add_ps(sum, _mm_mul_ps(diff, diff));
        }
        _mm_store_ps(e4 + 4 * static_cast<std::size_t>(j), _mm_sqrt_ps(sum));
    }
    float* laneRun = run_.data();
    float* scratch = extraRun_.data();
    UpAndDown fits[4] = {UpAndDown(*stacks[0]), UpAndDown(*stacks[1]), UpAndDown(*stacks[2]),
                         UpAndDown(*stacks[3])};
    auto feed = [&](std::int32_t t, std::int32_t length, std::int32_t fromCalibration) {
        feedRun(fits[t], tieMode, laneRun, length, fromCalibration, scratch);
    };
    const float* r4 = run4_.data();
    // In the primary treatment the lanes of a run that come in order are
    // fed as they stand; which lanes needed sorting is kept for pass 2.
    descents_.clear();
    forEachRunFour<K>(
        rk, x4, e4, ld, run4_.data(), static_cast<std::int32_t>(run4_.size() / 4), laneRun, lanes,
        [&](std::int32_t length, std::int32_t fromCalibration) {
            if (tieMode == PrimaryTies && length > 1) {
                const int descents = descentsOf(r4, length);
                descents_.push_back(static_cast<std::uint8_t>(descents & 15));
                for (std::int32_t t = 0; t < lanes; ++t) {
                    if (((descents >> t) & 0x11) == 0) {
                        fits[t].feedSingles<4, true>(r4 + t, length);
                        continue;
                    }
                    if (((descents >> t) & 1) == 0) {
                        fits[t].feedSingles<4>(r4 + t, length);
                        continue;
                    }
                    laneOf(r4, t, length, laneRun);
                    sortRun(laneRun, length, fromCalibration, scratch);
                    if (risesStrictly(laneRun, length))
                        fits[t].feedSingles<1, true>(laneRun, length);
                    else
                        fits[t].feedSingles(laneRun, length);
                }
                return;
            }
            for (std::int32_t t = 0; t < lanes; ++t) {
                laneOf(r4, t, length, laneRun);
                feed(t, length, fromCalibration);
            }
        },
        feed);
    for (std::int32_t t = 0; t < lanes; ++t)
        blocks[t] = fits[t].finish();
}

// Pass 2 of four trials at once, lane t for the trial whose normalised
// configuration and new pairs' distances are lane t of config4_ and
// extras4_ and whose fitted blocks are stacks[t][0..blocks[t]). Lanes from
// `lanes` on repeat lane 0 and are not sorted (their sums are thrown away).
// Every lane forms its distances, sorts its runs and sums exactly as
// stressOf does for its trial alone.
template <int K>
void TrialEvaluator::againstFour(const Ranking& rk, std::int32_t points, std::int32_t tieMode,
                                 std::int32_t lanes, const Block* const* stacks, const std::int32_t* blocks,
                                 float* fractions) {
    float* r4 = run4_.data();
    float* laneRun = run_.data();
    float* scratch = extraRun_.data();

    alignas(16) float meanOf[4], sumEOf[4], sumDOf[4];
    alignas(16) std::int32_t leftOf[4];
    std::int32_t b[4];
    for (int t = 0; t < 4; ++t) {
        b[t] = 0;
        leftOf[t] = blocks[t] > 0 ? stacks[t][0].size : 0;
        meanOf[t] = blocks[t] > 0 ? stacks[t][0].mean : 0.0f;
    }
    __m128 sumE = _mm_setzero_ps(), sumD = _mm_setzero_ps(), mean = _mm_load_ps(meanOf);
    __m128i left = _mm_load_si128(reinterpret_cast<const __m128i*>(leftOf));
    const __m128i one = _mm_set1_epi32(1), zero = _mm_setzero_si128();

    std::size_t run = 0;
    auto shortRun = [&](std::int32_t length, std::int32_t fromCalibration) {
        if (tieMode == PrimaryTies && length > 1)
            for (std::int32_t t = 0, descents = descents_[run++]; t < lanes; ++t) {
                if (((descents >> t) & 1) == 0)
                    continue;
                laneOf(r4, t, length, laneRun);
                sortRun(laneRun, length, fromCalibration, scratch);
                for (std::int32_t i = 0; i < length; ++i)
                    r4[4 * static_cast<std::size_t>(i) + static_cast<std::size_t>(t)] = laneRun[i];
            }
        for (std::int32_t i = 0; i < length; ++i) {
            const __m128 d = _mm_load_ps(r4 + 4 * static_cast<std::size_t>(i));
            const __m128 diff = _mm_sub_ps(d, mean);
            sumE = _mm_add_ps(sumE, _mm_mul_ps(diff, diff));
            sumD = _mm_add_ps(sumD, _mm_mul_ps(d, d));
            left = _mm_sub_epi32(left, one);
            const int ended = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(left, zero)));
            if (ended != 0) {
                _mm_store_si128(reinterpret_cast<__m128i*>(leftOf), left);
                _mm_store_ps(meanOf, mean);
                for (int t = 0; t < 4; ++t)
                    if (((ended >> t) & 1) != 0 && ++b[t] < blocks[t]) {
                        leftOf[t] = stacks[t][b[t]].size;
                        meanOf[t] = stacks[t][b[t]].mean;
                    }
                left = _mm_load_si128(reinterpret_cast<const __m128i*>(leftOf));
                mean = _mm_load_ps(meanOf);
            }
        }
    };
    // A long run, one lane: its sums taken out of the vectors and put back.
    auto longLane = [&](std::int32_t t, std::int32_t length, std::int32_t fromCalibration) {
        if (tieMode == PrimaryTies && length > 1)
            sortRun(laneRun, length, fromCalibration, scratch);
        _mm_store_si128(reinterpret_cast<__m128i*>(leftOf), left);
        _mm_store_ps(meanOf, mean);
        _mm_store_ps(sumEOf, sumE);
        _mm_store_ps(sumDOf, sumD);
        float sE = sumEOf[t], sD = sumDOf[t], m = meanOf[t];
        std::int32_t lt = leftOf[t], bt = b[t];
        for (std::int32_t i = 0; i < length; ++i) {
            const float diff = laneRun[i] - m;
            sE += diff * diff;
            sD += laneRun[i] * laneRun[i];
            if (--lt == 0 && ++bt < blocks[t]) {
                lt = stacks[t][bt].size;
                m = stacks[t][bt].mean;
            }
        }
        sumEOf[t] = sE;
        sumDOf[t] = sD;
        meanOf[t] = m;
        leftOf[t] = lt;
        b[t] = bt;
        left = _mm_load_si128(reinterpret_cast<const __m128i*>(leftOf));
        mean = _mm_load_ps(meanOf);
        sumE = _mm_load_ps(sumEOf);
        sumD = _mm_load_ps(sumDOf);
    };
    forEachRunFour<K>(rk, config4_.data(), extras4_.data(), static_cast<std::size_t>(points), r4,
                      static_cast<std::int32_t>(run4_.size() / 4), laneRun, lanes, shortRun, longLane);
    _mm_store_ps(sumEOf, sumE);
    _mm_store_ps(sumDOf, sumD);
    for (std::int32_t t = 0; t < lanes; ++t)
        fractions[t] = sumDOf[t] > 0.0f ? std::sqrt(sumEOf[t] / sumDOf[t]) : 0.0f;
}
#endif

void TrialEvaluator::evaluateFour(const TrialSetting& s, const std::int32_t* axes, std::int32_t kk,
                                  const float* c, std::int32_t lanes, float* stresses,
                                  std::int32_t* statuses) {
    auto alone = [&] {
        for (std::int32_t t = 0; t < lanes; ++t)
            statuses[t] = evaluate(
                s, axes, kk, c + static_cast<std::size_t>(t) * static_cast<std::size_t>(kk), stresses[t]);
    };
#if defined(__SSE2__)
    if (lanes < 1 || lanes > 4) {
        alone();
        return;
    }
    const std::int32_t points = s.n + 1;
    const Ranking& rk = *ranking(s);
    const std::size_t cells = static_cast<std::size_t>(points) * static_cast<std::size_t>(kk);
    const auto extraCount = static_cast<std::size_t>(rk.extraCount);
    if (extras4_.size() < 4 * extraCount)
        extras4_.assign(4 * extraCount, 0.0f);
    if (config4_.size() < 4 * cells)
        config4_.assign(4 * cells, 0.0f);
    const std::size_t runCapacity = 4 * static_cast<std::size_t>(std::min<std::int32_t>(rk.longestRun, 1024));
    if (run4_.size() < runCapacity)
        run4_.assign(runCapacity, 0.0f);

    // Each trial's configuration normalised as evaluate does it, then
    // interleaved; lanes from `lanes` on repeat lane 0.
    float* x4 = config4_.data();
    for (std::int32_t t = 0; t < lanes; ++t) {
        if (normalised(s, axes, kk, c + static_cast<std::size_t>(t) * static_cast<std::size_t>(kk),
                       config_.data()) != 0) {
            alone(); // reports each trial's own status
            return;
        }
        for (std::size_t i = 0; i < cells; ++i)
            x4[4 * i + static_cast<std::size_t>(t)] = config_[i];
    }
    for (std::size_t i = 0; i < cells; ++i)
        for (std::int32_t t = lanes; t < 4; ++t)
            x4[4 * i + static_cast<std::size_t>(t)] = x4[4 * i];
    std::vector<Block>* stacks[4] = {&stack_, &laneStacks_[0], &laneStacks_[1], &laneStacks_[2]};
    std::int32_t blocks[4];
    switch (kk) {
    case 1:
        fitFour<1>(rk, points, s.tieMode, lanes, stacks, blocks);
        break;
    case 2:
        fitFour<2>(rk, points, s.tieMode, lanes, stacks, blocks);
        break;
    default:
        fitFour<3>(rk, points, s.tieMode, lanes, stacks, blocks);
        break;
    }
    const Block* laneBlocks[4];
    for (std::int32_t t = 0; t < 4; ++t) {
        laneBlocks[t] = stacks[t < lanes ? t : 0]->data();
        if (t >= lanes)
            blocks[t] = blocks[0];
    }
    float fractions[4];
    switch (kk) {
    case 1:
        againstFour<1>(rk, points, s.tieMode, lanes, laneBlocks, blocks, fractions);
        break;
    case 2:
        againstFour<2>(rk, points, s.tieMode, lanes, laneBlocks, blocks, fractions);
        break;
    default:
        againstFour<3>(rk, points, s.tieMode, lanes, laneBlocks, blocks, fractions);
        break;
    }
    for (std::int32_t t = 0; t < lanes; ++t) {
        stresses[t] = 100.0f * fractions[t];
        statuses[t] = 0;
    }
#else
    alone();
#endif
}

LevelEvaluator::LevelEvaluator(std::int32_t threads) {
    if (threads <= 0)
        threads = static_cast<std::int32_t>(std::min(16u, std::max(1u, std::thread::hardware_concurrency())));
    // One set of threads for the whole run: every level hands its trials
    // to the same threads.
    if (threads > 1)
        pool_ = std::make_unique<calc::WorkerPool>(threads);
    workers_.resize(static_cast<std::size_t>(pool_ ? pool_->size() : 1));
}

LevelEvaluator::~LevelEvaluator() = default;

void LevelEvaluator::allocate(std::int32_t n, std::int32_t pairs) {
    for (TrialEvaluator& w : workers_)
        w.allocate(n, pairs);
}

void LevelEvaluator::beginRow(const TrialSetting& setting) {
    for (TrialEvaluator& w : workers_)
        w.beginRow(setting);
}

void LevelEvaluator::evaluate(const TrialSetting& setting, const std::int32_t* axes, std::int32_t kk,
                              const float* positions, std::int32_t count, float* stresses,
                              std::int32_t* statuses) {
    const std::vector<const TrialSetting*> settings(static_cast<std::size_t>(std::max(count, 0)), &setting);
    evaluate(settings.data(), axes, kk, positions, count, stresses, statuses);
}

void LevelEvaluator::evaluate(const TrialSetting* const* settings, const std::int32_t* axes, std::int32_t kk,
                              const float* positions, std::int32_t count, float* stresses,
                              std::int32_t* statuses) {
    // Consecutive trials of one row go together, up to four, as long as
    // every thread still gets a bundle. Each result lands at its trial's
    // index, so the order of completion does not matter.
    const std::int32_t most = std::clamp<std::int32_t>(count / threads(), 1, 4);
    std::vector<std::int32_t> firsts;
    for (std::int32_t t = 0; t < count; ++t)
        if (firsts.empty() || t - firsts.back() == most || settings[t] != settings[firsts.back()])
            firsts.push_back(t);
    const auto bundles = static_cast<std::int32_t>(firsts.size());
    firsts.push_back(count);
    // The fuller bundles are handed out first and the smaller ones (a row's
    // last few trials) last, so that they fill the end of the level while
    // the last full ones finish.
    std::vector<std::int32_t> order(static_cast<std::size_t>(bundles));
    for (std::int32_t i = 0; i < bundles; ++i)
        order[static_cast<std::size_t>(i)] = i;
    auto size = [&firsts](std::int32_t i) {
        return firsts[static_cast<std::size_t>(i) + 1] - firsts[static_cast<std::size_t>(i)];
    };
    std::stable_sort(order.begin(), order.end(),
                     [&size](std::int32_t a, std::int32_t b) { return size(a) > size(b); });
    auto bundle = [&](std::int32_t k, int worker) {
        const std::int32_t i = order[static_cast<std::size_t>(k)];
        const std::int32_t t = firsts[static_cast<std::size_t>(i)];
        workers_[static_cast<std::size_t>(worker)].evaluateFour(
            *settings[t], axes, kk, positions + static_cast<std::size_t>(t) * static_cast<std::size_t>(kk),
            size(i), stresses + t, statuses + t);
    };
    if (!pool_ || bundles <= 1) {
        for (std::int32_t i = 0; i < bundles; ++i)
            bundle(i, 0);
        return;
    }
    pool_->run(bundles, bundle);
}

void LevelEvaluator::evaluateLevels(const TrialSetting* const* settings, std::int32_t rows,
                                    const std::int32_t* axes, std::int32_t kk, std::int32_t most,
                                    const NextLevel& next) {
    if (rows <= 0)
        return;
    const auto cells = static_cast<std::size_t>(most) * static_cast<std::size_t>(kk);
    // Each row's current level: its positions, and where its trials' results land.
    std::vector<float> positions(static_cast<std::size_t>(rows) * cells);
    std::vector<float> stresses(static_cast<std::size_t>(rows) * static_cast<std::size_t>(most));
    std::vector<std::int32_t> statuses(stresses.size());
    auto at = [most](std::int32_t row) {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(most);
    };

    // Up to four consecutive trials of a row make a bundle. A ready bundle
    // of an earlier level goes first, so that rows come to their next level
    // at about the same pace; within a level the fuller bundles go first and
    // the smaller ones fill the gaps at the end.
    struct Bundle {
        std::int32_t level, size, row, first;
    };
    auto later = [](const Bundle& a, const Bundle& b) {
        if (a.level != b.level)
            return a.level > b.level;
        if (a.size != b.size)
            return a.size < b.size;
        if (a.row != b.row)
            return a.row > b.row;
        return a.first > b.first;
    };
    std::vector<Bundle> ready;
    std::vector<std::int32_t> level(static_cast<std::size_t>(rows), 0),
        outstanding(static_cast<std::size_t>(rows), 0);
    // Rows whose search may still ask for trials: not yet opened, or
    // opened and not finished.
    std::int32_t unsettled = rows;
    // A row's level of `trials` trials split into bundles, each of at most
    // as many trials as keep every thread busy with a bundle while the
    // unsettled rows are at levels of that size.
    auto queue = [&](std::int32_t row, std::int32_t trials) {
        const std::int32_t size = std::clamp<std::int32_t>(
            static_cast<std::int32_t>(static_cast<std::int64_t>(unsettled) * trials / threads()), 1, 4);
        const std::size_t r = static_cast<std::size_t>(row);
        ++level[r];
        outstanding[r] = 0;
        for (std::int32_t first = 0; first < trials; first += size) {
            ready.push_back(Bundle{level[r], std::min(size, trials - first), row, first});
            std::push_heap(ready.begin(), ready.end(), later);
            ++outstanding[r];
        }
    };

    std::mutex mutex;
    std::condition_variable wake;
    bool stopped = false; // a bundle or a next() threw
    // The row's next level queued, or the row settled (lock held).
    auto advance = [&](std::int32_t row, std::int32_t trials) {
        if (trials > 0) {
            queue(row, std::min(trials, most));
            wake.notify_all();
        } else if (--unsettled == 0) {
            wake.notify_all();
        }
    };
    bool opened = false;
    auto work = [&](std::int32_t, int worker) {
        std::unique_lock<std::mutex> lock(mutex, std::defer_lock);
        auto stop = [&] {
            if (!lock.owns_lock())
                lock.lock();
            stopped = true;
            wake.notify_all();
        };
        // The calling thread opens the rows one after another; the other
        // threads start on each row's first level as soon as it is queued.
        if (worker == 0 && !opened) {
            opened = true;
            for (std::int32_t row = 0; row < rows; ++row) {
                std::int32_t trials = 0;
                try {
                    trials = next(row, 0, nullptr, nullptr, positions.data() + at(row) * kk);
                } catch (...) {
                    stop();
                    throw;
                }
                lock.lock();
                if (stopped)
                    return;
                advance(row, trials);
                lock.unlock();
            }
        }
        lock.lock();
        for (;;) {
            wake.wait(lock, [&] { return stopped || unsettled == 0 || !ready.empty(); });
            if (stopped || ready.empty())
                return;
            std::pop_heap(ready.begin(), ready.end(), later);
            const Bundle b = ready.back();
            ready.pop_back();
            lock.unlock();
            const std::size_t r = static_cast<std::size_t>(b.row);
            const std::size_t t = at(b.row) + static_cast<std::size_t>(b.first);
            try {
                workers_[static_cast<std::size_t>(worker)].evaluateFour(
                    *settings[b.row], axes, kk, positions.data() + t * static_cast<std::size_t>(kk), b.size,
                    stresses.data() + t, statuses.data() + t);
            } catch (...) {
                stop();
                throw;
            }
            lock.lock();
            if (--outstanding[r] > 0)
                continue;
            // The row's level is in, and no other thread touches the row
            // until its next level is queued.
            lock.unlock();
            std::int32_t trials = 0;
            try {
                trials = next(b.row, level[r], stresses.data() + at(b.row), statuses.data() + at(b.row),
                              positions.data() + at(b.row) * kk);
            } catch (...) {
                stop();
                throw;
            }
            lock.lock();
            advance(b.row, trials);
        }
    };
    if (!pool_ || threads() <= 1) {
        work(0, 0);
        return;
    }
    // As many tasks as threads: each task works until every row is
    // settled, so every other thread holds one task and the calling thread
    // (worker 0, which opens the rows) always gets one of its own.
    pool_->run(threads(), work);
}

void LevelEvaluator::forEach(std::int32_t count, const std::function<void(std::int32_t, int)>& task) {
    if (!pool_ || count <= 1) {
        for (std::int32_t i = 0; i < count; ++i)
            task(i, 0);
        return;
    }
    pool_->run(count, task);
}

void LevelEvaluator::orderRuns(PairRow* pairs, std::int32_t count, const std::uint64_t* runStarts,
                               const float* scores, std::int32_t ld, const std::int32_t* axes,
                               std::int32_t kk) {
    // Pieces of about equal size, each from a run start to the next
    // piece's first run start.
    const std::int32_t pieces =
        std::max<std::int32_t>(1, std::min<std::int32_t>(4 * threads(), count / 4096));
    std::vector<std::int32_t> starts;
    for (std::int32_t i = 0; i < pieces; ++i) {
        const auto at = static_cast<std::int32_t>(static_cast<std::int64_t>(count) * i / pieces);
        const std::int32_t start = at == 0 ? 0 : nextRunStart(runStarts, at - 1, count);
        if (starts.empty() || start > starts.back())
            starts.push_back(start);
    }
    starts.push_back(count);
    forEach(static_cast<std::int32_t>(starts.size()) - 1, [&](std::int32_t i, int) {
        orderRunsByDistance(pairs, starts[static_cast<std::size_t>(i)],
                            starts[static_cast<std::size_t>(i) + 1], count, runStarts, scores, ld, axes, kk);
    });
}

// A bucket sort in four passes, each shared out among the threads:
// 1. each chunk of positions counts its values per bucket (the buckets are
//    cut at splitters taken from an even sample; a value equal to a
//    splitter gets a bucket of its own, which needs no sorting);
// 2. each chunk writes its positions into the slots of its buckets, chunk
//    after chunk within a bucket, so every bucket holds its positions in
//    ascending order;
// 3. each bucket between two splitters is sorted by value, then position;
// 4. the values follow their positions: values[k] = old values[slot k],
//    in place along the cycles of that permutation. A cycle may be walked
//    by several threads at once: each claims the positions it visits (one
//    bit each); a walk that meets a position another walk began at stops
//    there, and that last place gets the begun walk's first value
//    afterwards.
void LevelEvaluator::rankValues(float* values, PairRow* slots, std::int32_t count) {
    if (count <= 0)
        return;
    constexpr std::int32_t Wanted = 255;
    std::vector<float> splitters;
    {
        const std::int32_t sampled = std::min<std::int32_t>(count, 16 * (Wanted + 1));
        std::vector<float> sample(static_cast<std::size_t>(sampled));
        for (std::int32_t i = 0; i < sampled; ++i)
            sample[static_cast<std::size_t>(i)] = values[static_cast<std::int64_t>(i) * count / sampled];
        std::sort(sample.begin(), sample.end());
        for (std::int32_t i = 1; i <= Wanted; ++i) {
            const float s =
                sample[static_cast<std::size_t>(static_cast<std::int64_t>(i) * sampled / (Wanted + 1))];
            if (splitters.empty() || splitters.back() < s)
                splitters.push_back(s);
        }
    }
    const auto cuts = static_cast<std::int32_t>(splitters.size());
    const std::int32_t buckets = 2 * cuts + 1;
    // The splitters below v counted without branches (a binary search's
    // would be mispredicted half the time): a table of 256 entries, the
    // last ones +inf; the group of 16 that v falls in is found by comparing
    // v with every 16th entry, then the entries below v in that group.
    static_assert(Wanted + 1 == 256);
    alignas(16) float table[256];
    alignas(16) float coarse[16];
    std::fill(table, table + 256, std::numeric_limits<float>::infinity());
    std::copy(splitters.begin(), splitters.end(), table);
    for (int g = 0; g < 16; ++g)
        coarse[g] = table[16 * g + 15];
    auto below16 = [](const float* t, float v) {
#if defined(__SSE2__)
        const __m128 x = _mm_set1_ps(v);
        const int mask = _mm_movemask_ps(_mm_cmplt_ps(_mm_load_ps(t), x)) |
                         (_mm_movemask_ps(_mm_cmplt_ps(_mm_load_ps(t + 4), x)) << 4) |
                         (_mm_movemask_ps(_mm_cmplt_ps(_mm_load_ps(t + 8), x)) << 8) |
                         (_mm_movemask_ps(_mm_cmplt_ps(_mm_load_ps(t + 12), x)) << 12);
        // The set bits of 16, counted without a library call.
        unsigned bits = static_cast<unsigned>(mask);
        bits = bits - ((bits >> 1) & 0x5555u);
        bits = (bits & 0x3333u) + ((bits >> 2) & 0x3333u);
        bits = (bits + (bits >> 4)) & 0x0F0Fu;
        return static_cast<std::int32_t>((bits + (bits >> 8)) & 0x1Fu);
#else
        std::int32_t n = 0;
        for (int i = 0; i < 16; ++i)
            n += t[i] < v ? 1 : 0;
        return n;
#endif
    };
    auto bucketOf = [&table, &coarse, &below16, cuts](float v) {
        const std::int32_t group = below16(coarse, v);
        const std::int32_t at = 16 * group + below16(table + 16 * group, v);
        return 2 * at + (at < cuts && !(v < table[at]) ? 1 : 0);
    };
    const std::int32_t chunks =
        std::max<std::int32_t>(1, std::min<std::int32_t>(2 * threads(), count / 32768));
    auto chunkStart = [count, chunks](std::int32_t c) {
        return static_cast<std::int32_t>(static_cast<std::int64_t>(count) * c / chunks);
    };
    std::vector<std::int32_t> next(static_cast<std::size_t>(chunks) * static_cast<std::size_t>(buckets), 0);
    forEach(chunks, [&](std::int32_t c, int) {
        std::int32_t* counts = next.data() + static_cast<std::size_t>(c) * static_cast<std::size_t>(buckets);
        for (std::int32_t p = chunkStart(c), e = chunkStart(c + 1); p < e; ++p)
            ++counts[bucketOf(values[p])];
    });
    std::vector<std::int32_t> bucketStart(static_cast<std::size_t>(buckets) + 1, 0);
    {
        std::int32_t at = 0;
        for (std::int32_t b = 0; b < buckets; ++b) {
            bucketStart[static_cast<std::size_t>(b)] = at;
            for (std::int32_t c = 0; c < chunks; ++c) {
                std::int32_t& slot = next[static_cast<std::size_t>(c) * static_cast<std::size_t>(buckets) +
                                          static_cast<std::size_t>(b)];
                const std::int32_t n = slot;
                slot = at;
                at += n;
            }
        }
        bucketStart[static_cast<std::size_t>(buckets)] = at;
    }
    forEach(chunks, [&](std::int32_t c, int) {
        std::int32_t* to = next.data() + static_cast<std::size_t>(c) * static_cast<std::size_t>(buckets);
        for (std::int32_t p = chunkStart(c), e = chunkStart(c + 1); p < e; ++p)
            setSlotPosition(slots[to[bucketOf(values[p])]++], p);
    });
    // A bucket is sorted as a copy of 64-bit keys, the value's order above
    // its position, unless it is much larger than the sample let expect.
    const std::int32_t copyLimit = std::max<std::int32_t>(4096, 16 * (count / (Wanted + 1)));
    std::vector<std::vector<std::uint64_t>> scratch(
        static_cast<std::size_t>(std::max<std::int32_t>(1, threads())));
    auto key = [](float v, std::int32_t p) {
        // -0 becomes +0 (they are equal); then the bits of a negative value
        // all flipped, of any other the sign bit set, ascend as the values.
        const float z = v + 0.0f;
        std::uint32_t bits;
        std::memcpy(&bits, &z, sizeof bits);
        bits = (bits & 0x80000000u) != 0 ? ~bits : bits | 0x80000000u;
        return (static_cast<std::uint64_t>(bits) << 32) | static_cast<std::uint32_t>(p);
    };
    forEach(cuts + 1, [&](std::int32_t i, int worker) {
        const std::int32_t from = bucketStart[static_cast<std::size_t>(2 * i)];
        const std::int32_t to = bucketStart[static_cast<std::size_t>(2 * i) + 1];
        if (to - from < 2)
            return;
        if (to - from > copyLimit) {
            std::sort(slots + from, slots + to, [values](const PairRow& a, const PairRow& b) {
                const std::int32_t pa = slotPosition(a), pb = slotPosition(b);
                return values[pa] < values[pb] || (!(values[pb] < values[pa]) && pa < pb);
            });
            return;
        }
        auto& keyed = scratch[static_cast<std::size_t>(worker)];
        keyed.clear();
        for (std::int32_t k = from; k < to; ++k) {
            const std::int32_t p = slotPosition(slots[k]);
            keyed.push_back(key(values[p], p));
        }
        std::sort(keyed.begin(), keyed.end());
        for (std::int32_t k = from; k < to; ++k)
            setSlotPosition(
                slots[k], static_cast<std::int32_t>(keyed[static_cast<std::size_t>(k - from)] & 0xFFFFFFFFu));
    });
    scratch.clear();
    scratch.shrink_to_fit();
    next.clear();
    next.shrink_to_fit();

    const std::size_t words = (static_cast<std::size_t>(count) + 63) / 64;
    std::unique_ptr<std::atomic<std::uint64_t>[]> claimed(new std::atomic<std::uint64_t>[words]);
    for (std::size_t w = 0; w < words; ++w)
        claimed[w].store(0, std::memory_order_relaxed);
    auto claim = [&claimed](std::int32_t p) {
        const std::uint64_t bit = std::uint64_t{1} << (p & 63);
        return (claimed[static_cast<std::size_t>(p) >> 6].fetch_or(bit, std::memory_order_relaxed) & bit) ==
               0;
    };
    struct Stop {
        std::int32_t at, needs;
    };
    struct Begun {
        std::int32_t at;
        float first;
    };
    const std::int32_t walkers =
        std::max<std::int32_t>(1, std::min<std::int32_t>(4 * threads(), count / 16384));
    std::vector<std::vector<Stop>> stops(static_cast<std::size_t>(walkers));
    std::vector<std::vector<Begun>> begun(static_cast<std::size_t>(walkers));
    forEach(walkers, [&](std::int32_t t, int) {
        const auto start = static_cast<std::int32_t>(static_cast<std::int64_t>(count) * t / walkers);
        const auto end = static_cast<std::int32_t>(static_cast<std::int64_t>(count) * (t + 1) / walkers);
        for (std::int32_t p = start; p < end; ++p) {
            if (!claim(p))
                continue;
            // Only the walk that claimed a position reads or writes its value.
            const float first = values[p];
            std::int32_t q = p;
            for (;;) {
                const std::int32_t from = slotPosition(slots[q]);
                if (from == p) {
                    values[q] = first;
                    break;
                }
                if (!claim(from)) {
                    stops[static_cast<std::size_t>(t)].push_back(Stop{q, from});
                    begun[static_cast<std::size_t>(t)].push_back(Begun{p, first});
                    break;
                }
                values[q] = values[from];
                q = from;
            }
        }
    });
    std::vector<Begun> firsts;
    for (auto& b : begun)
        firsts.insert(firsts.end(), b.begin(), b.end());
    std::sort(firsts.begin(), firsts.end(), [](const Begun& a, const Begun& b) { return a.at < b.at; });
    for (const auto& list : stops)
        for (const Stop& s : list) {
            const auto it = std::lower_bound(firsts.begin(), firsts.end(), s.needs,
                                             [](const Begun& b, std::int32_t at) { return b.at < at; });
            values[s.at] = it->first;
        }
}

std::string TRIALTEXT(std::int32_t trial) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%11d", trial);
    std::string s(buf);
    if (s.size() > 11)
        s = std::string(11, '*');
    return s + "=trial number";
}

std::int32_t FILEKIND(const std::string& path) {
    std::size_t len = path.size();
    while (len > 0 && path[len - 1] == ' ')
        --len;
    if (len <= 4)
        return 999;
    switch (path[len - 3]) {
    case 'c':
    case 'C':
        return 0;
    case 'q':
    case 'Q':
        return 1;
    case 'x':
    case 'X':
        return 2;
    case 'l':
    case 'L':
        return 3;
    case 't':
    case 'T':
        return 4;
    case 's':
    case 'S':
        return 5;
    case 'g':
    case 'G':
        return 6;
    case 'w':
    case 'W':
        return 7;
    default:
        return 999;
    }
}

} // namespace placerows
