// The permutation loops of the test (see the scheme in the header).
//
// p-values follow from the counters: the observed data count once, and every
// run whose statistic is greater than or equal to the observed one adds one,
// so p = (1 + runs at least as extreme) / (1 + runs).
#include "distvariance7/PseudoF.h"

#include "distvariance7/PassEvaluator.h"
#include "distvariance7/SumFTables.h"

#include "calc/RandomizedTies.h"
#include "calc/EntryFrame.h"
#include "calc/ErrorReport.h"
#include "calc/FieldFormat.h"
#include "calc/Permutations.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <new>
#include <thread>

namespace distvariance {

namespace {

// Runs a permutation test: it evaluates the statistic for the observed labels, then for permuted
// ones, and counts the values that reach the observed one. PSEUDOF builds a PseudoFRun, whose
// run() checks the design, sizes the buffers and calls loop() once or twice. loop() permutes the
// labels in place, copies them into a batch, has evaluateBatch() spread the batch over threads
// through Engine, and passes the statistics to takeUp() in run order. Random draws, text output
// and counters stay on the calling thread, so the sequence of arrangements does not depend on the
// thread count.
std::string number(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.7G", v);
    return buf;
}

void writeFreeLine(calc::TextFile& out, const std::string& text) {
    out.writeLine(" " + text);
}

// Evaluates a pass on either engine.
class Engine {
  public:
    // Exactly one evaluator is created, and the other methods choose by whether manova_ is set.
    // Kind 0 works from in.triangle; other kinds work from the data columns and their total sums
    // of squares, so sst must be filled before this call.
    Engine(const PseudoFInput& in, const DesignSizes& sz, const std::vector<double>& sst) {
        if (in.kind == 0)
            manova_ = std::make_unique<ManovaEvaluator>(in.triangle, sz);
        else
            sumf_ = std::make_unique<SumFEvaluator>(in.data, in.m, sz, sst);
    }
    // The per-variable output f reaches only the SumF evaluator; with the other one a vector
    // passed here stays as it was.
    void evaluate(const std::int32_t* a, const std::int32_t* b, PassStats& s,
                  std::vector<double>* f = nullptr) const {
        if (manova_)
            manova_->evaluate(a, b, s);
        else
            sumf_->evaluate(a, b, s, f);
    }
    // Passes per call of evaluateMany.
    int passesPerCall() const { return manova_ ? MaxPassesPerSweep : 1; }
    // count passes, count <= passesPerCall(); pass p's labels at a[p], b[p].
    void evaluateMany(const std::int32_t* const* a, const std::int32_t* const* b, int count,
                      PassStats* s) const {
        // The SumF branch has no shared sweep and evaluates its passes one after another, so both
        // branches fill s[0] to s[count - 1].
        if (manova_)
            manova_->evaluateMany(a, b, count, s);
        else
            for (int p = 0; p < count; ++p)
                sumf_->evaluate(a[p], b[p], s[p]);
    }
    double totalSS() const { return manova_ ? manova_->totalSS() : 0.0; }

  private:
    std::unique_ptr<ManovaEvaluator> manova_;
    std::unique_ptr<SumFEvaluator> sumf_;
};

// Holds the state of one test. The input, generator, output and result are kept as references and
// must outlive the object.
class PseudoFRun {
  public:
    PseudoFRun(const PseudoFInput& in, RandStreams& rng, calc::TextFile& out, PseudoFResult& r)
        : in_(in), rng_(rng), out_(out), r_(r) {}

    std::int32_t run();

  private:
    std::int32_t loop(int which);
    std::int32_t permute(int which, std::int32_t* a, std::int32_t* b);
    std::int32_t takeUp(int which, std::int32_t k, const PassStats& s);
    void evaluateBatch(std::int32_t count);

    const PseudoFInput& in_;
    RandStreams& rng_;
    calc::TextFile& out_;
    PseudoFResult& r_;
    DesignSizes sz_;
    // Filled only for kind 1; otherwise it reaches Engine empty.
    std::vector<double> sst_;
    std::unique_ptr<Engine> engine_;
    // savedA_ and savedB_ keep the observed labels, because the permutations overwrite the
    // caller's vectors. dummyB_ stands in for an absent second factor, so the evaluators and
    // shuffles still get a valid pointer.
    std::vector<std::int32_t> savedA_, savedB_, dummyB_;
    // Scratch for the shuffles, used only while permuting on the calling thread; the worker
    // threads must not touch it.
    std::vector<std::int32_t> w1_, w2_, w3_;
    // Limits the negative residual warning to one per loop; loop() clears it.
    bool warned_ = false;
    std::int32_t gaugeShown_ = -1;
    // Batch of randomized runs: their labels, then their statistics.
    std::vector<std::int32_t> batchA_, batchB_;
    // Entry k belongs to the labels that start at k * n in batchA_ and batchB_.
    std::vector<PassStats> batchStats_;
    std::int32_t batchCapacity_ = 1;
    int threads_ = 1;
};

std::int32_t PseudoFRun::run() {
    if (!designSizes(in_.design, in_.n, in_.levelsA, in_.levelsB, sz_))
        return calc::ERRREPORT(60, 0, 0);
    r_.sizes = sz_;
    const std::int32_t n = in_.n;
    std::int32_t* a = in_.a->data();
    std::int32_t* b = in_.b && !in_.b->empty() ? in_.b->data() : nullptr;
    // A size that the design does not use is set to 1, so it passes the check. Design 1, for
    // example, tests {sizeA, 1, 1}, and only a bad sizeA can stop it.
    if (in_.kind == 0) {
        // The grouping sizes the within-group sums divide by.
        const std::int32_t sizes[3] = {sz_.sizeA, sz_.design == 2 || sz_.design == 5 ? sz_.sizeB : 1,
                                       sz_.design >= 2 && sz_.design <= 4 ? sz_.cell : 1};
        for (const std::int32_t s : sizes)
            if (s <= 0) {
                writeFreeLine(out_, std::to_string(s) + " =NREPS");
                writeFreeLine(out_, "0 =SSW");
                return calc::ERRREPORT(-10, 0, 0);
            }
    }

    calc::UPDATE("Calculating total sum of squares...", calc::cancelFlag());
    if (const std::int32_t st = calc::CANCELCHECK(calc::cancelFlag()); st != 0)
        return st;
    try {
        // The copies must be taken before the first permutation, since the second loop starts
        // again from the observed labels.
        savedA_.assign(a, a + n);
        if (b)
            savedB_.assign(b, b + n);
        else
            dummyB_.assign(static_cast<std::size_t>(n), 1);
        w1_.assign(static_cast<std::size_t>(n) + 1, 0);
        w2_.assign(static_cast<std::size_t>(n) + 1, 0);
        w3_.assign(static_cast<std::size_t>(n) + 1, 0);
        // Slot 0 is for the observed data and slots 1 to runs are for the permutations, hence runs
        // + 1 entries.
        for (auto& v : r_.byRun)
            v.assign(static_cast<std::size_t>(in_.runs) + 1, 0.0);
    } catch (const std::bad_alloc&) {
        return calc::ERRREPORT(9, 0, 0);
    }

    if (in_.kind == 1) {
        sst_ = columnTotalSS(in_.data, n, in_.m);
        bool flat = false;
        for (std::int32_t j = 0; j < in_.m; ++j) {
            // Written as a test for a positive value so that a NaN total is also reported as
            // having no variance. The scan goes on after a hit, so the user sees all such
            // variables before the test stops with 26.
            if (sst_[static_cast<std::size_t>(j)] > 0.0)
                continue;
            const std::string name = (*in_.variableNames)[static_cast<std::size_t>(j)];
            calc::ERRREPORT(26, 0, j + 1, name);
            out_.writeLine("No variance for variable " + std::string(calc::fmt::trimRight(name)) +
                           ", so F-ratio is undefined. Cannot perform SumF.");
            flat = true;
        }
        if (flat)
            return 26;
    }
    engine_ = std::make_unique<Engine>(in_, sz_, sst_);
    if (in_.kind == 0)
        r_.ssTotal = engine_->totalSS();

    calc::UPDATE("Performing randomizations...", calc::cancelFlag());
    if (const std::int32_t st = calc::CANCELCHECK(calc::cancelFlag()); st != 0)
        return st;
    for (auto& c : r_.count)
        c = 0;

    // A batch holds enough work to be worth the threads, and few enough runs
    // for the gauge to move.
    const double passWork = in_.kind == 0 ? 0.5 * n * (n - 1.0) : 3.0 * n * in_.m;
    // Aims at about 2.0e8 work units per batch, held between 1 and 256 runs. With kind 0 and n =
    // 2000 a pass costs 1,999,000 units, which gives 100 runs; with n = 100 it costs 4950, and the
    // limit of 256 applies.
    batchCapacity_ = static_cast<std::int32_t>(std::clamp(2.0e8 / std::max(passWork, 1.0), 1.0, 256.0));
    // No more slots than runs are needed. The lower bound of 1 keeps the batch step in loop()
    // positive even when runs is 0.
    batchCapacity_ = std::min(batchCapacity_, std::max(in_.runs, 1));
    const int hw = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // hardware_concurrency may return 0, which the line above turns into 1. The limit of 8 applies
    // only to the automatic choice, not to a count given by the caller.
    threads_ = in_.threads > 0 ? in_.threads : std::min(hw, 8);
    // Starting threads would cost more than it saves on small batches. With kind 0, n = 30 and 256
    // runs the work is 435 * 256 = 111,360, so one thread is used.
    if (passWork * batchCapacity_ < 2.0e5)
        threads_ = 1;
    try {
        batchA_.assign(static_cast<std::size_t>(batchCapacity_) * static_cast<std::size_t>(n), 0);
        batchB_.assign(static_cast<std::size_t>(batchCapacity_) * static_cast<std::size_t>(n), 0);
        batchStats_.assign(static_cast<std::size_t>(batchCapacity_), PassStats{});
    } catch (const std::bad_alloc&) {
        return calc::ERRREPORT(9, 0, 0);
    }

    if (const std::int32_t st = loop(1); st != 0)
        return st;
    // Designs 3, 4 and 5 need a different permutation for their first term, so that term is
    // counted in a loop of its own. Design 5 with a contrast ends after the first loop, and its
    // first term keeps a count of 0.
    const bool second = sz_.design == 3 || sz_.design == 4 || (sz_.design == 5 && !in_.contrast);
    if (second)
        if (const std::int32_t st = loop(2); st != 0)
            return st;
    return 0;
}

// Turns the current labels into the next arrangement in place, so each draw starts from the
// previous one and not from the observed data. A nonzero return ends the loop.
std::int32_t PseudoFRun::permute(int which, std::int32_t* a, std::int32_t* b) {
    const std::int32_t n = in_.n;
    RandStreams& g = rng_;
    std::int32_t status = 0;
    const ShuffleWork work{w1_.data(), w2_.data(), w3_.data()};
    const std::int32_t contrast = in_.contrast ? 1 : 0;
    switch (sz_.design) {
    case 1:
        calc::RANDPERM(a, w1_.data(), nullptr, n, g.s1, g.s2, g.s3);
        return 0;
    case 2:
        SHUFFLEPAIRS(a, b, n, w1_.data(), w2_.data(), g);
        return 0;
    case 3:
    case 4:
        // The first loop shuffles b among the rows that share a level of a. The second swaps the
        // roles and uses mode 0, which moves whole cells between the levels of a and also
        // renumbers b.
        if (which == 1)
            return SHUFFCONSTR(b, sz_.b, a, sz_.a, 1, work, n, g, contrast, out_);
        return SHUFFCONSTR(a, sz_.a, b, sz_.b, 0, work, n, g, contrast, out_);
    default:
        calc::PERMWITHIN(a, b, sz_.a, sz_.b, which == 1 ? 2 : 1, w1_.data(), w2_.data(), w3_.data(), n, g.s1,
                         g.s2, g.s3, status);
        return status;
    }
}

// Fills batchStats_[0] to [count - 1] from the labels stored in the batch and returns only when
// all of them are done.
void PseudoFRun::evaluateBatch(std::int32_t count) {
    const std::size_t n = static_cast<std::size_t>(in_.n);
    // Work goes out in groups of passes that share one sweep.
    const std::int32_t per = engine_->passesPerCall();
    // Rounds up so that a partial last group is included: 10 runs at 4 per group give 3 groups of
    // 4, 4 and 2.
    const std::int32_t groups = (count + per - 1) / per;
    const auto one = [&](std::int32_t g) {
        const std::int32_t k0 = g * per;
        const int size = static_cast<int>(std::min(per, count - k0));
        const std::int32_t* a[MaxPassesPerSweep];
        const std::int32_t* b[MaxPassesPerSweep];
        for (int p = 0; p < size; ++p) {
            a[p] = batchA_.data() + static_cast<std::size_t>(k0 + p) * n;
            b[p] = batchB_.data() + static_cast<std::size_t>(k0 + p) * n;
        }
        PassStats* s = batchStats_.data() + k0;
        // An exception that left a thread's function would end the program, so running out of
        // memory is turned into a status for the whole group.
        try {
            engine_->evaluateMany(a, b, size, s);
        } catch (const std::bad_alloc&) {
            for (int p = 0; p < size; ++p)
                s[p].status = 9; // taken up on the calling thread
        }
    };
    const int workers = std::min(threads_, static_cast<int>(groups));
    if (workers <= 1) {
        for (std::int32_t g = 0; g < groups; ++g)
            one(g);
        return;
    }
    // Each increment hands out a group number once. The groups write to separate ranges of
    // batchStats_, so the results need no lock.
    std::atomic<std::int32_t> next{0};
    const auto work = [&] {
        for (std::int32_t g = next++; g < groups; g = next++)
            one(g);
    };
    std::vector<std::thread> pool;
    try {
        for (int t = 1; t < workers; ++t)
            pool.emplace_back(work);
    } catch (const std::exception&) {
        // Fewer threads than asked for: the calling thread does the rest.
    }
    // The calling thread is one of the workers, which is why only workers - 1 threads are started.
    work();
    // The threads use locals of this function by reference, and takeUp() reads their results next,
    // so all must finish before the return.
    for (std::thread& t : pool)
        t.join();
}

// Takes up the statistics of pass k of a loop, in run order.
std::int32_t PseudoFRun::takeUp(int which, std::int32_t k, const PassStats& s) {
    if (s.status == 9)
        return calc::ERRREPORT(9, 0, 0);
    // A failure in the observed data ends the test, as there is nothing to compare the runs with.
    // For later runs only status 9 does so.
    if (k == 0 && s.status != 0) {
        if (s.status == 68) {
            if (s.emptyLevel != 0)
                writeFreeLine(out_, "0 = N items in group " + std::to_string(s.emptyLevel));
            return calc::ERRREPORT(68, 0, 0);
        }
        if (in_.kind == 1)
            return SUMFNOVAR(s.variable, *in_.variableNames, out_);
        if (sz_.design == 5)
            writeFreeLine(out_, "Error: MSR = 0 for run " + std::to_string(k));
        return calc::ERRREPORT(245, 0, 0);
    }
    // Past the observed data, an arrangement without residual variance has
    // an unbounded statistic: it counts as at least as extreme and the test
    // goes on.
    if (in_.kind == 0 && sz_.design == 5 && s.msResidual < 0.0 && !warned_) {
        warned_ = true;
        writeFreeLine(
            out_, "Warning: " + number(s.msResidual) +
                      (which == 1 ? " = MSR, is less than zero" : " = MSR, is less than or equal to zero"));
        out_.writeLine(std::string(9, ' ') + number(s.ss[0]) + " = SS FACTOR 1");
        out_.writeLine(std::string(9, ' ') + number(s.ss[1]) + " = SS FACTOR 2");
        out_.writeLine(std::string(9, ' ') + number(s.ssResidual) + " = SSR   Note: SST = SS1 + SS2 + SSR");
        out_.writeLine(std::string(9, ' ') + std::to_string(sz_.dfResidual) + " = D.f. for residual");
    }
    const std::size_t kk = static_cast<std::size_t>(k);
    if (which == 1) {
        // The first loop stores all terms, even those it does not count. If a second loop follows,
        // it overwrites row 0 with its own values.
        for (int t = 0; t < sz_.terms; ++t)
            r_.byRun[static_cast<std::size_t>(t)][kk] = s.stat[t];
        // The observed values must be stored before the comparison below, because at k = 0 they
        // are compared with themselves. That gives the one count for the observed data: with 999
        // runs, 49 of them as large, the count is 50 and p = 50 / 1000 = 0.05.
        if (k == 0) {
            for (int t = 0; t < 3; ++t) {
                r_.ss[t] = s.ss[t];
                r_.ms[t] = s.ms[t];
                r_.stat[t] = s.stat[t];
            }
            r_.ssResidual = s.ssResidual;
            r_.msResidual = s.msResidual;
        }
        // Terms counted in the first loop: all of designs 1 and 2, the
        // second term of the others.
        const int from = sz_.design >= 3 ? 1 : 0;
        for (int t = from; t < sz_.terms; ++t)
            if (calc::countsAsAtLeast(r_.byRun[static_cast<std::size_t>(t)][kk], r_.stat[t]))
                ++r_.count[t];
    } else {
        r_.byRun[0][kk] = s.stat[0];
        // The reference is still the observed value stored by the first loop; this loop's own pass
        // 0 is compared with it as well.
        if (calc::countsAsAtLeast(s.stat[0], r_.stat[0]))
            ++r_.count[0];
    }
    return 0;
}

std::int32_t PseudoFRun::loop(int which) {
    const std::int32_t n = in_.n;
    std::int32_t* a = in_.a->data();
    std::int32_t* b = in_.b && !in_.b->empty() ? in_.b->data() : dummyB_.data();
    warned_ = false;
    if (which == 2) {
        // The first loop left the vectors permuted, so the observed arrangement is put back before
        // pass 0. savedB_ is empty when there is no second factor, and the dummy is then left
        // alone.
        std::copy(savedA_.begin(), savedA_.end(), a);
        if (!savedB_.empty())
            std::copy(savedB_.begin(), savedB_.end(), b);
    }
    {
        // The observed data.
        PassStats s;
        std::vector<double> perVariable;
        const bool print = which == 1 && in_.kind == 1 && in_.printFlag == 1;
        try {
            engine_->evaluate(a, b, s, print ? &perVariable : nullptr);
        } catch (const std::bad_alloc&) {
            s.status = 9;
        }
        // Taken up before the table is printed, so a failed observed pass reports its error and
        // writes no table.
        if (const std::int32_t st = takeUp(which, 0, s); st != 0)
            return st;
        if (print) {
            if (sz_.design == 1)
                writeOneFactorTable(out_, *in_.variableNames, in_.termNames[0], perVariable, s.stat[0]);
            else
                writeTwoFactorTable(out_, *in_.variableNames, in_.termNames, sz_.terms, perVariable, s.stat);
        }
    }
    const std::size_t nn = static_cast<std::size_t>(n);
    // With 1000 runs and a capacity of 256 the batches start at 1, 257, 513 and 769, and the last
    // one holds 232 runs.
    for (std::int32_t first = 1; first <= in_.runs; first += batchCapacity_) {
        const std::int32_t count = std::min(batchCapacity_, in_.runs - first + 1);
        for (std::int32_t k = 0; k < count; ++k) {
            // The whole batch is drawn before any of it is evaluated, and the copies below let the
            // next draw change a and b without disturbing earlier runs.
            if (const std::int32_t st = permute(which, a, b); st != 0)
                return st;
            std::copy(a, a + n,
                      batchA_.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(k) * nn));
            std::copy(b, b + n,
                      batchB_.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(k) * nn));
        }
        evaluateBatch(count);
        for (std::int32_t k = 0; k < count; ++k) {
            // Cancelling is checked between runs while results are taken up, so a request made
            // during evaluateBatch() waits until that batch is finished.
            if (calc::gaugeStepCancelled(1, in_.runs, first + k, gaugeShown_))
                return calc::CANCELCHECK(1);
            if (const std::int32_t st = takeUp(which, first + k, batchStats_[static_cast<std::size_t>(k)]);
                st != 0)
                return st;
        }
    }
    return 0;
}

} // namespace

// Clears the result first, so nothing from an earlier test remains. After a nonzero return it
// holds whatever was filled before the stop. The label vectors in the input are permuted in place
// and are not restored at the end.
std::int32_t PSEUDOF(const PseudoFInput& in, RandStreams& rng, calc::TextFile& out, PseudoFResult& result) {
    result = PseudoFResult{};
    PseudoFRun run(in, rng, out, result);
    return run.run();
}

} // namespace distvariance
