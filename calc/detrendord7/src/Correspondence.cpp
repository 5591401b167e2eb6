// Correspondence analysis (Hill 1973; Greenacre 1984) and detrended
// correspondence analysis (Hill 1979, DECORANA; Hill & Gauch 1980, Vegetatio
// 42: 47-58; Oksanen & Minchin 1997, J. Veg. Sci. 8: 447-454).
//
// The matrix is held once by samples and once by species, non-zero entries
// only, so that every averaging step costs the number of entries present.
// On a large matrix a team of threads shares every such step: each thread
// takes a fixed run of samples (or species) and computes their figures in
// full, in the order one thread would, so the results are the same to the
// last bit for any number of threads.
//
// RA: the exact axes come from the eigenanalysis of the cross-products of
// the standardized residual matrix S, s(i,j) = (p(i,j) - r(i) c(j)) /
// sqrt(r(i) c(j)), with p the abundances over their grand total and r, c
// the row and column shares: S'S or SS', whichever is smaller. Each
// eigenvalue is taken again as the Rayleigh quotient |S v|^2 of its
// eigenvector in double precision.
//
// DCA, step by step:
// 1. Downweighting (optional): a species whose effective number of
//    occurrences N2 = (sum y)^2 / sum y^2 (Hill 1973) is below a fifth of
//    the largest N2 has its abundances multiplied by N2 over that fifth.
// 2. Each axis is the fixed point of reciprocal averaging: species scores
//    are the weighted averages of sample scores, new sample scores the
//    weighted averages of species scores; these are detrended against the
//    axes already found, centred and divided by their weighted standard
//    deviation. The eigenvalue is that standard deviation at convergence:
//    the factor by which one cycle shrinks the scores, as Hill's program
//    reports it. Axis 1 has no detrending and is the first axis of RA.
// 3. Detrending against an earlier axis: its range of sample scores is cut
//    into the given number of equal segments; the weighted mean score of
//    each block of three neighbouring segments is taken (two at the ends),
//    then the running average of three of these block means (beyond an
//    end, the mean of the end segment alone stands in for the missing
//    block), and every sample loses the value of its segment. Axis 3 is
//    detrended against axes 1, 2, 1 and axis 4 against 1, 2, 3, 2, 1,
//    Hill's order. Against an axis that sets apart three or more groups
//    of samples sharing no species, each group loses its own mean instead
//    (see detrendByGroups). An eigenvalue below 1e-12 is rounding: the
//    axis has eigenvalue 0 and length 0.
// 4. Orientation and scale: the axis is turned so that the species score
//    farthest from the centroid is positive (Hill's program does so, and
//    its rescaling is not symmetric), and expressed in units of the
//    within-sample standard deviation of species scores: sample scores are
//    the weighted averages of species scores and the weighted mean (by
//    sample totals) of the within-sample variance is made 1. An axis on
//    which no sample has variation within it (samples that fall apart
//    into groups sharing no species, eigenvalue 1: each group has one
//    score), or whose eigenvalue is above 0.999 (groups joined by a trace
//    of a species; Hill's program, run on such tables, takes an SD unit up
//    to an eigenvalue between 0.99893 and 0.99901, and none beyond), has
//    no SD unit: as in Hill's program, it keeps the scale of the fixed
//    point, centred, with the species score farthest from the centroid 1,
//    and is not rescaled.
// 5. Rescaling (Hill & Gauch 1980) as Hill's program does it, found by
//    measuring the program's stretching on constructed data. Per sample:
//    v, the within-sample variance of species scores about the sample
//    score (0 exactly where the sample's species share one score, as a
//    sample of a single species does, or share it to a ten-millionth of
//    the range of the species scores; a trace where they could still
//    part, see findCanPart), and e = 1 - sum of squared shares
//    (1 - 1/N2; at least 1e-4).
//    Segment variances on a grid of k equal segments of the sample scores'
//    range: the sums of v and of e over the samples of each segment (each
//    sample counting once), smoothed apart by Hill's running averages, then
//    divided. The SD unit: V, the mean segment variance on a grid of 20;
//    the length L = range / sqrt(V). An axis with L below the threshold is
//    only divided by sqrt(V). Otherwise four times: k = 5 L + 1 cut to a
//    whole number within 10 and 45, each segment stretched to its width
//    over sqrt(segment variance + V / (5 L)), species scores carried along
//    (beyond the samples' range with the end segments' slopes), sample
//    scores their weighted averages again, V and L taken anew; at the end
//    the axis is divided by sqrt(V).
// 6. The lowest sample score is shifted to 0, so the length of the
//    gradient is the highest sample score. Later axes are detrended against
//    these final scores.
// Departures from Hill's program: the trial vector does not depend on the
// order of the samples, and the cycles run to a strict tolerance (largest
// change of a standardized sample score below 1e-9, at most 9999 cycles,
// or until two leading eigenvalues prove to agree to a millionth, when
// the axis may be any mixture of theirs and the trial vector chooses)
// instead of stopping early, the two faults of the program that Oksanen &
// Minchin (1997) describe; so axes 2-4 may differ from the program's where
// its cycles stopped short. How far depends on the data: in the fourth
// digit on dune (downweighted, 26 segments: axis 3 1.48772 to 1.48820 over
// six orders, here 1.48799), by a quarter where the later eigenvalues lie
// close together (ade4's atlas: eigenvalue 4 0.005664 to 0.007306, its
// length 0.532 to 0.681 over eight orders). A sample that lies within the
// program's shortfall of a segment boundary of an earlier axis can fall in
// the other segment there and change the detrending of the later axes
// (the oribatid mites, downweighted, 26 segments: sample 69 on axis 2).
// Likewise a group of samples at one score, sharing no species with the
// samples around it on the axis, keeps a trace of its own gradient where
// the program's cycles stop short. Its trace of within-sample variance is
// kept here too (see findCanPart), and where the group sits on a segment
// boundary its samples fall on either side by that gradient, as the
// program's trace puts them (see segmentsOf). Where the program's cycles
// leave more than a trace, spreading the group over a tenth of an SD, its
// rescaling and the detrending of later axes differ (a block of 8 samples
// beside one of 5, axis 2: 8.096 SD there, 7.995 here).
// Where a segment of the rescaling holds only samples of a single species
// (variance 0: the ends of an axis on sparse tables), the program's
// lengths depend on the units of the data: it smooths such a segment as
// an empty one only where the abundances are large (ade4's jv73 fish,
// downweighted: axis 4 1.505 SD on the counts x 1000, 1.524 as they stand,
// 1.508 x 0.1; a sparse random table of counts 1-9: an axis of 3.63 SD
// x 1000, 3.96 as it stands, 4.39 x 0.1). Here it is empty to the
// smoothing in any units (a sample of one species tells nothing of the
// spread of species within samples): the lengths are the program's on the
// data in large units. In small units the program counts such a segment
// as occupied or empty as the rounding of its arithmetic falls, axis by
// axis, which moves even axis 1 by some per cent (ade4's vegtf, 312
// quadrats: 6.476 SD there as the data stand, 6.224 there on the data
// x 10 and here; ade4's meau: 1.5559 there, 1.5568 x 10 and here). On tables whose later eigenvalues lie
// within a few tenths of a per cent of each other the program's axes also move with the order of the species
// (where its cycles stop short); those here do not. The program takes at most 46 detrending segments; here
// the number asked for (up to 50) is used. All four axes, with and without rescaling and downweighting, are
// otherwise the program's: on the dune data with 14 to 40 segments, on the Doubs fish and the oribatid mites,
// and on constructed data.
#include "detrendord7/Correspondence.h"

#include "calc/EigenSym.h"
#include "calc/RowsApart.h"
#include "calc/ThreadTeam.h"
#include "calc/WorkerPool.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>

namespace detrendord {

namespace {

using std::size_t;

constexpr int MaxCycles = 9999;
constexpr double Tolerance = 1e-9; // largest change of a standardized sample score
// Eigenvalues whose ratio is within this of 1 count as one: their axes
// cannot be told apart by the cycles (see detrendedAxis).
constexpr double EqualEigenvalues = 1e-6;
constexpr int SlowCyclesToStop = 20;
// An eigenvalue below this is zero but for the rounding of the cycles
// (the detrending leaves nothing of the axis: what a cycle leaves is some
// 1e-16 of what went in): the axis has eigenvalue 0 and length 0.
constexpr double ZeroEigenvalue = 1e-12;
constexpr int HessenbergPowers = 2000;
constexpr int RescalingCycles = 4;
// The cycles after which a trace of a group's own gradient is looked for:
// Hill's program stops its cycles short of the fixed point, so what
// shrinks slower than about a seventh of the axis a cycle is left there
// (1e-7 of it after eight cycles). A block of three samples beside a band
// of eight, its own gradient shrinking at 0.19 of the band's axis a
// cycle, keeps such a trace there: counted, its segment is not empty to
// the rescaling and the band's second gradient comes next, as where the
// two are joined by a trace of a species; not counted, the band's axis
// was 8.996 SD long where the program has 8.771, and its second gradient
// was lost to a block axis. Faster than that, nothing is left (two blocks
// of three samples, axis 3 with 25 segments: the program holds the first
// block at one score exactly).
constexpr int TraceCycles = 8;
// On an axis that follows an axis setting groups apart, the program stops
// sooner: its trace of a group held at one score there is 1e-5 to 2.5e-9
// of the axis (40 random tables of a band of 6 to 10 samples beside a
// block of 3 or 4, values 1-9; the block's own gradient shrinking at 0.04
// to 0.2 of the axis a cycle), where on 10 of their 80 later axes it keeps
// none. It is told after four cycles there: a band of 8 samples (2 4 1
// on species i to i + 2) beside a block of 3 holding 2 4 1 in rotation,
// its own gradient shrinking at 0.152 of the axis a cycle, keeps a trace
// of 6e-6 in the program, so the table apart is stretched as when joined
// by a trace of a species (8.771 SD), not as around an empty stretch of
// the axis (8.996).
constexpr int TraceCyclesAfterGroups = 4;
// Above this eigenvalue an axis separates groups of samples that share no
// species or only a trace of one (Hill's program leaves such an axis
// without SD units, unrescaled: a trace of 1e-6 would otherwise stretch it
// to thousands of SD).
constexpr double GroupsEigenvalue = 0.999;
constexpr int VarianceSegments = 20; // the grid on which the SD unit of a rescaled axis is estimated
constexpr int FewestStretchSegments = 10, MostStretchSegments = 45;
constexpr std::size_t KrylovSize = 28; // cycles between restarts of the Krylov steps
constexpr int MostSegments = 64;       // the program asks for 14 to 50
// Entries a thread takes at least in a product: below that, the hand-over
// between the threads costs more than it saves.
constexpr size_t EntriesPerShare = 40000;

// The matrix by samples and by species, non-zero entries only, with the
// column weights applied.
struct Sparse {
    std::vector<size_t> rowStart, colStart;
    // Filled entry by entry: left uninitialized rather than zeroed first.
    // Single precision, as the data come (weighted, the values keep about
    // seven digits); every sum over them runs in double precision.
    std::unique_ptr<std::int32_t[]> rowCol, colRow;
    std::unique_ptr<float[]> rowVal, colVal;
};

class Analysis {
  public:
    Analysis(const float* a, std::int32_t n, std::int32_t m, const CaSettings& s, CaResult& out)
        : a_(a), n_(static_cast<size_t>(n)), m_(static_cast<size_t>(m)), s_(s), out_(out) {}
    int run();

    // Runs f(first, last) over the samples (or the species) in the team's
    // shares, or at once without a team. Every share computes its own
    // samples' figures in full, in the same order as alone, so the results
    // do not depend on the number of threads.
    template <class F> void forRows(const F& f) const { forShares(rowCut_, n_, f); }
    template <class F> void forCols(const F& f) const { forShares(colCut_, m_, f); }

  private:
    double cell(size_t i, size_t j) const { return static_cast<double>(a_[i + j * n_]) * w_[j]; }
    void buildSparse();
    // Sample scores as weighted averages of species scores.
    void rowAverages(const std::vector<double>& y, std::vector<double>& x) const;
    // Species scores as weighted averages of sample scores.
    void colAverages(const std::vector<double>& x, std::vector<double>& y) const;
    double rowMean(const std::vector<double>& x) const; // weighted by row totals
    void centre(std::vector<double>& x) const;
    double rowVariance(const std::vector<double>& x) const; // weighted by row totals
    double sparseInertia() const;
    int exactAxes();
    void startVector(std::vector<double>& x) const;
    void detrendedAxis(int k);
    void cycle(int k, const std::vector<double>& x, std::vector<double>& out) const;
    int krylovCycles(int k, std::vector<double>& x) const;
    // The least and greatest of `x` over the samples that hold anything.
    void occupiedRange(const std::vector<double>& x, double& lo, double& hi) const;
    void segmentsOf(const std::vector<double>& x, std::vector<int>& seg) const;
    void detrendAgainst(std::vector<double>& x, const std::vector<int>& seg) const;
    void detrendAll(std::vector<double>& x, int before) const;
    void detrendByGroups(std::vector<double>& x) const;
    // Within-sample variance of species scores about each sample score, and
    // the sum of squared shares of each sample (1 / N2).
    void withinVariances(const std::vector<double>& y, const std::vector<double>& x, std::vector<double>& v,
                         std::vector<double>* squaredShares = nullptr) const;
    // How the species of a sample hold their scores: apart, all exactly
    // one score, or one score but for rounding (within `tolerance`).
    enum class Held { Apart, Equal, Near };
    Held heldScores(const std::vector<double>& y, size_t i, double tolerance) const;
    double roundingTolerance(const std::vector<double>& y) const;
    void findNearGroups();
    void findCanPart(int k, const std::vector<double>& axis, const std::vector<double>& axisSpecies);
    // The variance of a sample whose species hold one score: 0, or the
    // trace that Hill's program keeps where they can part (see findCanPart).
    // `tolerance` is roundingTolerance of the species scores.
    double heldVariance(size_t i, double tolerance) const;
    void averagesAndVariances(const std::vector<double>& y, std::vector<double>& x,
                              std::vector<double>& v) const;
    // Puts the axis in SD units; false, leaving it as it is, when its
    // samples hold no within-sample variation (see below).
    bool toSdUnits(std::vector<double>& y, std::vector<double>& x) const;
    void toFarthestSpecies(std::vector<double>& y, std::vector<double>& x) const;
    void segmentVariances(const std::vector<double>& x, const std::vector<double>& v,
                          const std::vector<double>& spread, double lo, double width, size_t count,
                          std::vector<double>& q) const;
    double meanVariance(const std::vector<double>& x, const std::vector<double>& v,
                        const std::vector<double>& spread, double lo, double hi) const;
    bool rescaleAxis(std::vector<double>& y, std::vector<double>& x) const;
    void orient(std::vector<double>& y, std::vector<double>& x) const;

    void findGroups();
    void startTeam();
    template <class F> void forShares(const std::vector<size_t>& cut, size_t count, const F& f) const {
        if (!team_) {
            f(size_t{0}, count);
            return;
        }
        team_->run([&](size_t share) { f(cut[share], cut[share + 1]); });
    }

    const float* a_;
    size_t n_, m_;
    std::unique_ptr<calc::ThreadTeam> team_;
    std::vector<size_t> rowCut_, colCut_; // first sample (species) of each share, and the end
    const CaSettings& s_;
    CaResult& out_;
    Sparse sp_;
    mutable std::vector<double> work_; // species scores of one cycle
    std::vector<double> w_;            // column weights
    std::vector<double> r_;            // row totals (weighted)
    std::vector<double> c_;            // column totals (weighted)
    double total_ = 0.0;
    int axes_ = 0;
    int mk_ = 26;                             // segments, within 2 and MostSegments
    std::vector<std::vector<double>> rowStd_; // RA: exact row standard coordinates per axis
    std::vector<std::vector<double>> x_, y_;  // final sample and species scores per axis
    std::vector<std::vector<int>> seg_;       // detrending segments of each finished axis
    std::vector<char> byGroups_;              // per axis: detrended against by the groups apart
    // Per sample, for the axis in hand: its species can part on the axis
    // (see findCanPart), and the sample's place on its group's own gradient
    // as the cycles leave it (0 where they cannot part).
    std::vector<char> canPart_;
    std::vector<double> ownGradient_;
};

// A first pass over the matrix counts the entries of every species and
// every sample; then, share by share, the species order (with the column
// totals) is filled from the matrix as it lies in memory, and the sample
// order (with the row totals) from the species order, each share taking
// its own run of samples species by species, so every sample's entries
// come in species order. The totals are
// taken from the data in double precision, as the exact axes of RA use
// them, each in the same order for any number of threads.
void Analysis::buildSparse() {
    sp_.colStart.assign(m_ + 1, 0);
    std::vector<std::int32_t> perRow(n_, 0);
    for (size_t j = 0; j < m_; ++j) {
        const float* col = a_ + j * n_;
        size_t count = 0;
        for (size_t i = 0; i < n_; ++i) {
            const std::int32_t present = col[i] != 0.0f ? 1 : 0;
            count += static_cast<size_t>(present);
            perRow[i] += present;
        }
        sp_.colStart[j + 1] = sp_.colStart[j] + count;
    }
    sp_.rowStart.assign(n_ + 1, 0);
    for (size_t i = 0; i < n_; ++i)
        sp_.rowStart[i + 1] = sp_.rowStart[i] + static_cast<size_t>(perRow[i]);
    const size_t nnz = sp_.colStart[m_];
    sp_.colRow.reset(new std::int32_t[nnz]);
    sp_.colVal.reset(new float[nnz]);
    sp_.rowCol.reset(new std::int32_t[nnz]);
    sp_.rowVal.reset(new float[nnz]);
    r_.assign(n_, 0.0);
    c_.assign(m_, 0.0);
    startTeam();
    forCols([&](size_t first, size_t last) {
        size_t at = sp_.colStart[first];
        for (size_t j = first; j < last; ++j) {
            const float* col = a_ + j * n_;
            const double w = w_[j];
            double sum = 0.0;
            for (size_t i = 0; i < n_; ++i)
                if (col[i] != 0.0f) {
                    const double v = static_cast<double>(col[i]) * w;
                    sp_.colRow[at] = static_cast<std::int32_t>(i);
                    sp_.colVal[at] = static_cast<float>(v);
                    ++at;
                    sum += v;
                }
            c_[j] = sum;
        }
    });
    // The sample order from the species order: each share of samples
    // takes, species by species, the entries of its own run of samples
    // (rows come in increasing order within a species).
    forRows([&](size_t first, size_t last) {
        // Where the next entry of each sample of the run goes (the counts
        // are reused for it).
        for (size_t i = first; i < last; ++i)
            perRow[i] = 0;
        const std::int32_t lo = static_cast<std::int32_t>(first), hi = static_cast<std::int32_t>(last);
        for (size_t j = 0; j < m_; ++j) {
            const float* col = a_ + j * n_;
            const double w = w_[j];
            const std::int32_t* rows = sp_.colRow.get();
            const std::int32_t* from =
                std::lower_bound(rows + sp_.colStart[j], rows + sp_.colStart[j + 1], lo);
            for (const std::int32_t* q = from; q != rows + sp_.colStart[j + 1] && *q < hi; ++q) {
                const size_t i = static_cast<size_t>(*q);
                const double v = static_cast<double>(col[i]) * w;
                const size_t p = sp_.rowStart[i] + static_cast<size_t>(perRow[i]++);
                sp_.rowCol[p] = static_cast<std::int32_t>(j);
                sp_.rowVal[p] = static_cast<float>(v);
                r_[i] += v;
            }
        }
    });
}

// The groups of samples linked through shared species, by joining the
// samples of every species.
void Analysis::findGroups() {
    calc::RowLinks links(n_);
    for (size_t j = 0; j < m_; ++j) {
        const size_t first = sp_.colStart[j], end = sp_.colStart[j + 1];
        for (size_t q = first + 1; q < end; ++q)
            links.join(static_cast<size_t>(sp_.colRow[first]), static_cast<size_t>(sp_.colRow[q]));
    }
    out_.sampleGroups = links.groups(out_.groupCount);
}

// Where the samples hold together but an axis sets groups apart all the
// same (eigenvalue above GroupsEigenvalue: groups joined by a trace of a
// species), the groups are the clumps of that axis's sample scores: within
// a group the scores are all but equal, between groups they lie a good
// part of the axis apart, so a gap of a tenth of the axis parts them.
void Analysis::findNearGroups() {
    out_.nearGroups.clear();
    out_.nearGroupCount = 0;
    if (out_.groupCount > 1)
        return;
    for (size_t k = 0; k < static_cast<size_t>(axes_); ++k) {
        if (!out_.groups[k] || x_[k].size() != n_)
            continue;
        const std::vector<double>& x = x_[k];
        std::vector<size_t> order;
        for (size_t i = 0; i < n_; ++i)
            if (r_[i] > 0.0)
                order.push_back(i);
        if (order.size() < 2)
            return;
        std::sort(order.begin(), order.end(), [&x](size_t a, size_t b) { return x[a] < x[b]; });
        const double gap = 0.1 * (x[order.back()] - x[order.front()]);
        if (!(gap > 0.0))
            return;
        std::vector<int> clump(n_, -1);
        int clumps = 0;
        for (size_t q = 0; q < order.size(); ++q) {
            if (q > 0 && x[order[q]] - x[order[q - 1]] > gap)
                ++clumps;
            clump[order[q]] = clumps;
        }
        ++clumps;
        if (clumps < 2)
            return;
        // Numbered in the order of the groups' first samples; an empty
        // sample joins the first group.
        std::vector<int> number(static_cast<size_t>(clumps), -1);
        int next = 0;
        out_.nearGroups.assign(n_, 0);
        for (size_t i = 0; i < n_; ++i) {
            if (clump[i] < 0)
                continue;
            int& g = number[static_cast<size_t>(clump[i])];
            if (g < 0)
                g = next++;
            out_.nearGroups[i] = g;
        }
        out_.nearGroupCount = clumps;
        return;
    }
}

// The shares cut the samples (and the species) into runs of about equal
// numbers of entries.
void Analysis::startTeam() {
    const size_t entries = sp_.colStart[m_];
    const int wanted = s_.threads > 0 ? s_.threads : calc::WorkerPool::defaultThreads();
    const size_t shares = std::min(static_cast<size_t>(std::max(wanted, 1)), entries / EntriesPerShare);
    if (shares < 2)
        return;
    auto cut = [&](const std::vector<size_t>& start, size_t count, std::vector<size_t>& out) {
        out.assign(shares + 1, count);
        size_t at = 0;
        for (size_t s = 0; s < shares; ++s) {
            const size_t from = entries * s / shares;
            while (at < count && start[at] < from)
                ++at;
            out[s] = at;
        }
    };
    cut(sp_.rowStart, n_, rowCut_);
    cut(sp_.colStart, m_, colCut_);
    team_ = std::make_unique<calc::ThreadTeam>(shares);
}

// The leading eigenvector of the small matrix h (size x size, rows p
// apart) from the vector s: h^(2^40) s, by repeated squaring, each square
// scaled to its largest entry, so that eigenvalues a hundred-millionth
// apart are told apart. Leaves s of unit length and returns |h s|; t is
// scratch of at least size entries.
double leadingBySquaring(const std::vector<double>& h, std::size_t p, std::size_t size,
                         std::vector<double>& s, std::vector<double>& t) {
    std::vector<double> power(size * size), squared(size * size);
    for (std::size_t a = 0; a < size; ++a)
        for (std::size_t b = 0; b < size; ++b)
            power[a * size + b] = h[a * p + b];
    for (int squaring = 0; squaring < 40; ++squaring) {
        double largest = 0.0;
        for (std::size_t a = 0; a < size; ++a)
            for (std::size_t b = 0; b < size; ++b) {
                double sum = 0.0;
                for (std::size_t c = 0; c < size; ++c)
                    sum += power[a * size + c] * power[c * size + b];
                squared[a * size + b] = sum;
                largest = std::max(largest, std::fabs(sum));
            }
        if (!(largest > 0.0) || !std::isfinite(largest))
            break;
        for (std::size_t q = 0; q < size * size; ++q)
            power[q] = squared[q] / largest;
    }
    double norm = 0.0;
    for (std::size_t a = 0; a < size; ++a) {
        double sum = 0.0;
        for (std::size_t b = 0; b < size; ++b)
            sum += power[a * size + b] * s[b];
        t[a] = sum;
        norm += sum * sum;
    }
    if (!(norm > 0.0))
        return 0.0;
    norm = std::sqrt(norm);
    for (std::size_t a = 0; a < size; ++a)
        s[a] = t[a] / norm;
    double mu = 0.0;
    for (std::size_t a = 0; a < size; ++a) {
        double sum = 0.0;
        for (std::size_t b = 0; b < size; ++b)
            sum += h[a * p + b] * s[b];
        mu += sum * sum;
    }
    return std::sqrt(mu);
}

// Divides the first `size` entries of `next` by `by` and returns their
// largest change from `last`: the test of an iteration's fixed point.
double divideAndChange(std::vector<double>& next, const std::vector<double>& last, size_t size, double by) {
    double change = 0.0;
    for (size_t i = 0; i < size; ++i) {
        next[i] /= by;
        change = std::max(change, std::fabs(next[i] - last[i]));
    }
    return change;
}

// Weighted averages by one side of the table (the samples or the species,
// first..last-1 of them): the entries start[i]..start[i+1]-1 of each, the
// other side's index and a value, weigh the other side's scores `in`, and
// the sum is divided by the total (0 when there is none).
void sideAverages(const std::vector<size_t>& start, const std::int32_t* index, const float* value,
                  const std::vector<double>& totals, const std::vector<double>& in, std::vector<double>& out,
                  size_t first, size_t last) {
    for (size_t i = first; i < last; ++i) {
        // Four running sums, so that each addition need not wait for the
        // one before it; they are added in a fixed order at the end.
        double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0;
        size_t q = start[i];
        const size_t end = start[i + 1];
        for (; q + 4 <= end; q += 4) {
            s0 += value[q] * in[static_cast<size_t>(index[q])];
            s1 += value[q + 1] * in[static_cast<size_t>(index[q + 1])];
            s2 += value[q + 2] * in[static_cast<size_t>(index[q + 2])];
            s3 += value[q + 3] * in[static_cast<size_t>(index[q + 3])];
        }
        for (; q < end; ++q)
            s0 += value[q] * in[static_cast<size_t>(index[q])];
        const double sum = (s0 + s1) + (s2 + s3);
        out[i] = totals[i] > 0.0 ? sum / totals[i] : 0.0;
    }
}

void Analysis::rowAverages(const std::vector<double>& y, std::vector<double>& x) const {
    x.resize(n_);
    forRows([&](size_t first, size_t last) {
        sideAverages(sp_.rowStart, sp_.rowCol.get(), sp_.rowVal.get(), r_, y, x, first, last);
    });
}

void Analysis::colAverages(const std::vector<double>& x, std::vector<double>& y) const {
    y.resize(m_);
    forCols([&](size_t first, size_t last) {
        sideAverages(sp_.colStart, sp_.colRow.get(), sp_.colVal.get(), c_, x, y, first, last);
    });
}

double Analysis::rowMean(const std::vector<double>& x) const {
    double sum = 0.0;
    for (size_t i = 0; i < n_; ++i)
        sum += r_[i] * x[i];
    return sum / total_;
}

void Analysis::centre(std::vector<double>& x) const {
    const double mean = rowMean(x);
    for (size_t i = 0; i < n_; ++i)
        x[i] -= mean;
}

double Analysis::rowVariance(const std::vector<double>& x) const {
    double ss = 0.0;
    for (size_t i = 0; i < n_; ++i)
        ss += r_[i] * x[i] * x[i];
    return ss / total_;
}

// Total inertia: the sum of squares of S, sum p^2 / (r c) - 1 over the
// entries present; with the totals in the data's units p^2 / (r c) is
// a^2 / (row total x column total).
double Analysis::sparseInertia() const {
    double sum = 0.0;
    for (size_t j = 0; j < m_; ++j) {
        if (!(c_[j] > 0.0))
            continue;
        for (size_t q = sp_.colStart[j]; q < sp_.colStart[j + 1]; ++q) {
            const size_t i = static_cast<size_t>(sp_.colRow[q]);
            if (r_[i] > 0.0) {
                const double a = sp_.colVal[q];
                sum += a * a / (r_[i] * c_[j]);
            }
        }
    }
    return std::max(0.0, sum - 1.0);
}

int Analysis::exactAxes() {
    // S has rows i and columns j; G = S'S (m x m) or SS' (n x n).
    const bool speciesSide = m_ <= n_;
    const size_t g = speciesSide ? m_ : n_;
    std::vector<double> sr(n_), sc(m_);
    for (size_t i = 0; i < n_; ++i)
        sr[i] = std::sqrt(r_[i] / total_);
    for (size_t j = 0; j < m_; ++j)
        sc[j] = std::sqrt(c_[j] / total_);
    auto s = [&](size_t i, size_t j) {
        const double denom = sr[i] * sc[j];
        return denom > 0.0 ? (cell(i, j) / total_ - sr[i] * sr[i] * sc[j] * sc[j]) / denom : 0.0;
    };
    std::vector<double> G(g * g, 0.0);
    if (speciesSide) {
        std::vector<double> S(n_ * m_);
        for (size_t j = 0; j < m_; ++j)
            for (size_t i = 0; i < n_; ++i)
                S[i + j * n_] = s(i, j);
        for (size_t j = 0; j < m_; ++j) {
            const double* pj = S.data() + j * n_;
            for (size_t k = 0; k <= j; ++k) {
                const double* pk = S.data() + k * n_;
                double sum = 0.0;
                for (size_t i = 0; i < n_; ++i)
                    sum += pj[i] * pk[i];
                G[j + k * g] = sum;
            }
        }
    } else {
        std::vector<double> S(n_ * m_);
        for (size_t j = 0; j < m_; ++j)
            for (size_t i = 0; i < n_; ++i)
                S[i + j * n_] = s(i, j);
        for (size_t j = 0; j < m_; ++j) {
            const double* pj = S.data() + j * n_;
            for (size_t i = 0; i < n_; ++i) {
                const double v = pj[i];
                if (v == 0.0)
                    continue;
                for (size_t h = 0; h <= i; ++h)
                    G[i + h * g] += v * pj[h];
            }
        }
    }
    out_.inertia = 0.0;
    for (size_t k = 0; k < g; ++k)
        out_.inertia += G[k + k * g];
    std::vector<float> eig(g);
    std::int32_t status = 0, row = 0;
    calc::EIGENSYMUNREPORTED(static_cast<std::int32_t>(g), status, row, G.data(), eig.data(),
                             calc::EigenMode::ValuesAndVectors);
    if (status != 0)
        return 30;
    // Rank: at most min(n, m) - 1 non-trivial axes.
    const int possible = static_cast<int>(std::min(n_, m_)) - 1;
    axes_ = std::max(0, std::min(s_.axes, possible));
    out_.eigenvalues.assign(static_cast<size_t>(axes_), 0.0);
    rowStd_.assign(static_cast<size_t>(axes_), {});
    std::vector<double> u(n_), v(m_);
    for (int k = 0; k < axes_; ++k) {
        const double* e = G.data() + (g - 1 - static_cast<size_t>(k)) * g;
        // u = S v (species side) or v = S'u (sample side); lambda = |.|^2.
        if (speciesSide) {
            for (size_t i = 0; i < n_; ++i) {
                double sum = 0.0;
                for (size_t j = 0; j < m_; ++j)
                    sum += s(i, j) * e[j];
                u[i] = sum;
            }
        } else {
            for (size_t j = 0; j < m_; ++j) {
                double sum = 0.0;
                for (size_t i = 0; i < n_; ++i)
                    sum += s(i, j) * e[i];
                v[j] = sum;
            }
        }
        double lambda = 0.0;
        if (speciesSide) {
            for (size_t i = 0; i < n_; ++i)
                lambda += u[i] * u[i];
        } else {
            for (size_t j = 0; j < m_; ++j)
                lambda += v[j] * v[j];
        }
        out_.eigenvalues[static_cast<size_t>(k)] = lambda;
        // Row standard coordinates: S v / sqrt(lambda) / sqrt(r), or u / sqrt(r).
        std::vector<double>& x = rowStd_[static_cast<size_t>(k)];
        x.assign(n_, 0.0);
        const double root = std::sqrt(lambda);
        for (size_t i = 0; i < n_; ++i) {
            if (sr[i] <= 0.0)
                continue;
            x[i] = speciesSide ? (root > 0.0 ? u[i] / root / sr[i] : 0.0) : e[i] / sr[i];
        }
        // Sign: the sample with the lowest score comes first where it can.
        double firstNonZero = 0.0;
        for (size_t i = 0; i < n_ && firstNonZero == 0.0; ++i)
            firstNonZero = x[i];
        if (firstNonZero > 0.0)
            for (double& xi : x)
                xi = -xi;
    }
    // Axes a table of few distinct rows lacks are zero, not noise.
    calc::zeroRoundingEigenvalues(out_.eigenvalues.data(), axes_);
    return 0;
}

void Analysis::occupiedRange(const std::vector<double>& x, double& lo, double& hi) const {
    lo = hi = 0.0;
    bool first = true;
    for (size_t i = 0; i < n_; ++i) {
        if (r_[i] <= 0.0)
            continue;
        if (first) {
            lo = hi = x[i];
            first = false;
        }
        lo = std::min(lo, x[i]);
        hi = std::max(hi, x[i]);
    }
}

void Analysis::segmentsOf(const std::vector<double>& x, std::vector<int>& seg) const {
    const int mk = mk_;
    double lo = 0.0, hi = 0.0;
    occupiedRange(x, lo, hi);
    seg.assign(n_, 0);
    const double width = hi - lo;
    if (!(width > 0.0))
        return;
    // A sample on a boundary but for rounding goes above it (samples
    // that a symmetric gradient puts in its middle stay together).
    constexpr double OnBoundary = 1e-9;
    std::vector<double> at(n_);
    for (size_t i = 0; i < n_; ++i) {
        at[i] = (x[i] - lo) / width * mk;
        seg[i] = std::clamp(static_cast<int>(at[i] + OnBoundary), 0, mk - 1);
    }
    // But a group held at one score whose species can part is, in Hill's
    // program, spread about that score along its own gradient by what its
    // cycles leave of it: on a boundary, its samples below the middle of
    // that gradient fall below the boundary, so the detrending of the
    // later axes takes out the group's own gradient (two blocks of 8 and 4
    // samples: axis 3 0.6296 there, the second block's second axis, where
    // it would be its first, 0.8698, with the block in one segment).
    if (ownGradient_.size() != n_)
        return;
    for (int b = 1; b < mk; ++b) {
        double sum = 0.0, weight = 0.0;
        for (size_t i = 0; i < n_; ++i)
            if (canPart_[i] && std::fabs(at[i] - b) < OnBoundary) {
                sum += r_[i] * ownGradient_[i];
                weight += r_[i];
            }
        if (!(weight > 0.0))
            continue;
        const double middle = sum / weight;
        for (size_t i = 0; i < n_; ++i)
            if (canPart_[i] && std::fabs(at[i] - b) < OnBoundary)
                seg[i] = ownGradient_[i] < middle ? b - 1 : b;
    }
}

// Hill's detrending window: weighted means of blocks of three segments (two
// at an end), then running averages of three block means. Beyond an end the
// missing block mean is that of the end segment alone, so an end segment
// holding a lone outlying sample keeps a third of its own mean in its trend.
// A sample's trend is thus a weighted average over five segments.
void Analysis::detrendAgainst(std::vector<double>& x, const std::vector<int>& seg) const {
    const size_t mk = static_cast<size_t>(mk_);
    double z[MostSegments] = {}, zn[MostSegments] = {}, block[MostSegments], trend[MostSegments];
    for (size_t i = 0; i < n_; ++i) {
        const size_t k = static_cast<size_t>(seg[i]);
        z[k] += r_[i] * x[i];
        zn[k] += r_[i];
    }
    for (size_t k = 0; k < mk; ++k) {
        double num = z[k], den = zn[k];
        if (k > 0) {
            num += z[k - 1];
            den += zn[k - 1];
        }
        if (k + 1 < mk) {
            num += z[k + 1];
            den += zn[k + 1];
        }
        block[k] = den > 0.0 ? num / den : 0.0;
    }
    const double first = zn[0] > 0.0 ? z[0] / zn[0] : 0.0;
    const double last = zn[mk - 1] > 0.0 ? z[mk - 1] / zn[mk - 1] : 0.0;
    for (size_t k = 0; k < mk; ++k) {
        const double before = k > 0 ? block[k - 1] : first;
        const double after = k + 1 < mk ? block[k + 1] : last;
        trend[k] = (before + block[k] + after) / 3.0;
    }
    for (size_t i = 0; i < n_; ++i)
        x[i] -= trend[static_cast<size_t>(seg[i])];
}

// Against an axis that sets apart groups of samples sharing no species:
// every group loses its own weighted mean. The axes after it are then
// gradients within the groups, whatever mixture of the group differences
// (all of eigenvalue 1 where there are more than two groups) that axis
// took, and however near each other it put two groups; detrended by
// segments instead, two groups in neighbouring segments keep a difference
// that grows, cycle by cycle, into a later axis of groups stretched to
// hundreds of SD.
void Analysis::detrendByGroups(std::vector<double>& x) const {
    const size_t groups = static_cast<size_t>(out_.groupCount);
    std::vector<double> sum(groups, 0.0), weight(groups, 0.0);
    for (size_t i = 0; i < n_; ++i) {
        const size_t g = static_cast<size_t>(out_.sampleGroups[i]);
        sum[g] += r_[i] * x[i];
        weight[g] += r_[i];
    }
    for (size_t g = 0; g < groups; ++g)
        sum[g] = weight[g] > 0.0 ? sum[g] / weight[g] : 0.0;
    for (size_t i = 0; i < n_; ++i)
        x[i] -= sum[static_cast<size_t>(out_.sampleGroups[i])];
}

// Hill's order: against axis 1; against 1, 2, 1; against 1, 2, 3, 2, 1.
void Analysis::detrendAll(std::vector<double>& x, int before) const {
    const auto against = [&](int a) {
        if (byGroups_[static_cast<size_t>(a)])
            detrendByGroups(x);
        else
            detrendAgainst(x, seg_[static_cast<size_t>(a)]);
    };
    for (int a = 0; a < before; ++a)
        against(a);
    for (int a = before - 2; a >= 0; --a)
        against(a);
}

// The trial vector: weighted averages of fixed pseudo-random species
// values. Hill's program starts from the order of the samples and stops
// early, so its axes can depend on that order; here the cycles run to a
// strict tolerance, so the result does not depend on the trial vector
// (the values mix in each species' place as well as its total, so that a
// symmetric gradient cannot give a trial vector without the axis sought).
void Analysis::startVector(std::vector<double>& x) const {
    std::vector<double> u(m_);
    for (size_t j = 0; j < m_; ++j) {
        const double h = std::sin(c_[j] * 12.9898 + static_cast<double>(j + 1) * 78.233) * 43758.5453;
        u[j] = h - std::floor(h) - 0.5;
    }
    rowAverages(u, x);
    centre(x);
    if (rowVariance(x) > 1e-20)
        return;
    for (size_t i = 0; i < n_; ++i)
        x[i] = std::sqrt(r_[i]);
    centre(x);
}

// One cycle of detrended reciprocal averaging: species averages, sample
// averages, detrending against the earlier axes, centring.
void Analysis::cycle(int k, const std::vector<double>& x, std::vector<double>& out) const {
    std::vector<double>& y = work_;
    colAverages(x, y);
    rowAverages(y, out);
    detrendAll(out, k);
    centre(out);
}

// Restarted Arnoldi steps on the cycle (a linear map once the earlier
// axes' segments are fixed), in the inner product weighted by sample
// totals: each restart takes KrylovSize cycles, and the Ritz vector of the
// largest Ritz value starts the next, until its residual is small. Leaves
// x standardized and returns the cycles spent.
int Analysis::krylovCycles(int k, std::vector<double>& x) const {
    constexpr size_t p = KrylovSize;
    auto dot = [&](const std::vector<double>& a, const std::vector<double>& b) {
        double sum = 0.0;
        for (size_t i = 0; i < n_; ++i)
            sum += r_[i] * a[i] * b[i];
        return sum / total_;
    };
    std::vector<std::vector<double>> v(p + 1, std::vector<double>(n_));
    std::vector<double> h((p + 1) * p), s(p), t(p);
    int cycles = 0;
    while (cycles + static_cast<int>(p) < MaxCycles / 2) {
        const double norm0 = std::sqrt(dot(x, x));
        if (!(norm0 > 0.0))
            return cycles;
        for (size_t i = 0; i < n_; ++i)
            v[0][i] = x[i] / norm0;
        std::fill(h.begin(), h.end(), 0.0);
        size_t size = p;
        for (size_t j = 0; j < p; ++j) {
            cycle(k, v[j], v[j + 1]);
            ++cycles;
            std::vector<double>& w = v[j + 1];
            for (int pass = 0; pass < 2; ++pass) // Gram-Schmidt twice keeps the basis orthogonal
                for (size_t q = 0; q <= j; ++q) {
                    const double c = dot(w, v[q]);
                    h[q * p + j] += c;
                    for (size_t i = 0; i < n_; ++i)
                        w[i] -= c * v[q][i];
                }
            const double beta = std::sqrt(dot(w, w));
            h[(j + 1) * p + j] = beta;
            if (!(beta > 1e-14)) {
                size = j + 1;
                break;
            }
            for (double& wi : w)
                wi /= beta;
        }
        // The largest eigenvalue of the small Hessenberg matrix by powers;
        // where they have not settled (two leading eigenvalues within a
        // thousandth of each other: two like blocks of samples joined by a
        // trace), by its powers of powers. Stopped short, the vector mixes
        // the two axes and the cycles that follow cannot undo it.
        std::fill(s.begin(), s.end(), 1.0);
        double mu = 0.0;
        bool settled = false;
        for (int it = 0; it < HessenbergPowers; ++it) {
            for (size_t a = 0; a < size; ++a) {
                double sum = 0.0;
                for (size_t b = 0; b < size; ++b)
                    sum += h[a * p + b] * s[b];
                t[a] = sum;
            }
            double norm = 0.0;
            for (size_t a = 0; a < size; ++a)
                norm += t[a] * t[a];
            norm = std::sqrt(norm);
            if (!(norm > 0.0))
                break;
            const double moved = divideAndChange(t, s, size, norm);
            s.swap(t);
            mu = norm;
            if (moved < 1e-14) {
                settled = true;
                break;
            }
        }
        if (!settled && size > 1)
            mu = leadingBySquaring(h, p, size, s, t);
        std::fill(x.begin(), x.end(), 0.0);
        for (size_t a = 0; a < size; ++a)
            for (size_t i = 0; i < n_; ++i)
                x[i] += s[a] * v[a][i];
        const double sd = std::sqrt(dot(x, x));
        if (!(sd > 0.0))
            return cycles;
        for (double& xi : x)
            xi /= sd;
        // Residual of the Ritz pair: the last subdiagonal times the last component.
        const double residual = size < p || size == 0 ? 0.0 : std::fabs(h[p * p + (p - 1)] * s[p - 1]) / sd;
        if (!(mu > 0.0) || residual < 1e-10 * mu)
            return cycles;
    }
    return cycles;
}

void Analysis::detrendedAxis(int k) {
    const size_t kk = static_cast<size_t>(k);
    std::vector<double> x, y, xn;
    startVector(x);
    double lambda = 0.0;
    {
        const double sd = std::sqrt(rowVariance(x));
        if (sd > 0.0)
            for (double& v : x)
                v /= sd;
    }
    // The Krylov steps find the fixed point in far fewer cycles than plain
    // reciprocal averaging; the plain cycles then confirm it, and the
    // eigenvalue is the shrinkage of such a cycle.
    // Two leading eigenvalues that agree to a millionth (two like blocks of
    // samples joined by a trace) leave the vector drifting between their
    // axes by less than a millionth of its change a cycle: no number of
    // cycles tells them apart, nor can data held to seven digits. The
    // cycles stop once the change has shrunk that slowly for
    // SlowCyclesToStop cycles in a row: the axis is then the eigenvalue's
    // (their common) axis, as it is where the two agree exactly.
    int cycles = krylovCycles(k, x);
    double lastChange = 0.0;
    int slow = 0;
    for (++cycles; cycles <= MaxCycles; ++cycles) {
        cycle(k, x, xn);
        lambda = std::sqrt(rowVariance(xn));
        if (!(lambda > ZeroEigenvalue)) {
            lambda = 0.0;
            std::fill(x.begin(), x.end(), 0.0);
            break;
        }
        const double change = divideAndChange(xn, x, n_, lambda);
        x.swap(xn);
        if (change < Tolerance)
            break;
        slow = change > (1.0 - EqualEigenvalues) * lastChange ? slow + 1 : 0;
        lastChange = change;
        if (slow >= SlowCyclesToStop)
            break;
    }
    out_.converged[kk] = cycles <= MaxCycles;
    cycles = std::min(cycles, MaxCycles);
    out_.eigenvalues[kk] = lambda;
    out_.iterations[kk] = cycles;
    // Eigenvalues only (a randomization pass): the scale, the rescaling and
    // the segments of an axis serve only the axes after it.
    if (!s_.scores && k + 1 == axes_)
        return;
    colAverages(x, y);
    findCanPart(k, x, y);
    rowAverages(y, x);
    // An axis of eigenvalue above GroupsEigenvalue sets apart groups of
    // samples that share no species, or so few that hardly any sample
    // varies within it: as in Hill's program, it has no SD unit.
    const bool sdUnits = !(lambda > GroupsEigenvalue) && toSdUnits(y, x);
    out_.groups[kk] = !sdUnits;
    orient(y, x);
    if (!sdUnits)
        toFarthestSpecies(y, x);
    double lo = 0.0, hi = 0.0;
    occupiedRange(x, lo, hi);
    const double before = hi - lo;
    out_.rescaled[kk] = false;
    if (s_.rescale && sdUnits && before > 0.0)
        out_.rescaled[kk] = rescaleAxis(y, x);
    occupiedRange(x, lo, hi);
    for (double& v : y)
        v -= lo;
    for (double& v : x)
        v -= lo;
    out_.lengths[kk] = hi - lo;
    segmentsOf(x, seg_[kk]);
    // Two groups lie at the two ends of the axis, each in an end segment,
    // where the segments already take out each group's mean.
    byGroups_[kk] = out_.groups[kk] && out_.groupCount > 2;
    x_[kk] = std::move(x);
    y_[kk] = std::move(y);
}

void Analysis::withinVariances(const std::vector<double>& y, const std::vector<double>& x,
                               std::vector<double>& v, std::vector<double>* squaredShares) const {
    v.assign(n_, 0.0);
    if (squaredShares)
        squaredShares->assign(n_, 0.0);
    const double tolerance = roundingTolerance(y);
    forRows([&](size_t first, size_t last) {
        for (size_t i = first; i < last; ++i) {
            if (!(r_[i] > 0.0))
                continue;
            double ss = 0.0, sq = 0.0;
            for (size_t q = sp_.rowStart[i]; q < sp_.rowStart[i + 1]; ++q) {
                const double a = sp_.rowVal[q];
                const double d = y[static_cast<size_t>(sp_.rowCol[q])] - x[i];
                ss += a * d * d;
                sq += a * a;
            }
            v[i] = heldScores(y, i, tolerance) != Held::Apart ? heldVariance(i, tolerance) : ss / r_[i];
            if (squaredShares)
                (*squaredShares)[i] = sq / (r_[i] * r_[i]);
        }
    });
}

// Whether all the species of sample i hold one score: then its
// within-sample variance is 0 exactly, not the rounding left over from
// its weighted average. It matters: the smoothing of the rescaling tells
// a segment of such samples by its sum of variances being 0 (a sample of
// a single species at the end of a long axis, with empty segments before
// it, changes the length of the axis by several per cent). Species of a
// group of samples at one score (a group that shares no species with the
// samples it lies among on the axis) hold that score only up to the
// rounding of the cycles, some 1e-9 of the axis: scores within a ten-
// millionth of the range of the species scores count as one, so that
// such a group counts as without variance whatever the rounding.
Analysis::Held Analysis::heldScores(const std::vector<double>& y, size_t i, double tolerance) const {
    const size_t first = sp_.rowStart[i], end = sp_.rowStart[i + 1];
    if (first == end)
        return Held::Apart;
    const double score = y[static_cast<size_t>(sp_.rowCol[first])];
    Held held = Held::Equal;
    for (size_t q = first + 1; q < end; ++q) {
        const double d = std::fabs(y[static_cast<size_t>(sp_.rowCol[q])] - score);
        if (!(d <= tolerance))
            return Held::Apart;
        if (d > 0.0)
            held = Held::Near;
    }
    return held;
}

// Which samples hold species that can part on axis k. A group of samples
// at one score (sharing no species with the samples around it on the
// axis) has its species at one score only at the fixed point; Hill's
// program stops its cycles short of it, so where the cycles can move the
// group's species apart (the group has a gradient of its own that the
// detrending leaves), its samples keep a trace of within-sample variance,
// and their segments are not empty to its smoothing: that changes the
// stretching around them by several per cent, however small the trace.
// Where the species cannot part (they occur in the same samples in the
// same proportions, or the detrending removes the group's own gradient)
// the program holds them at one score exactly, as here; and so where the
// group's own gradient shrinks so much faster than the axis that nothing
// of it is left when the program stops. A generic vector, the axis taken
// out, run through TraceCycles cycles (TraceCyclesAfterGroups after an axis
// of groups) scaled by the eigenvalue tells them apart: what is left of it
// moves species apart beyond rounding where the program's cycles leave a
// trace.
void Analysis::findCanPart(int k, const std::vector<double>& axis, const std::vector<double>& axisSpecies) {
    const double lambda = out_.eigenvalues[static_cast<size_t>(k)];
    const double aa = rowVariance(axis);
    canPart_.assign(n_, 0);
    ownGradient_.assign(n_, 0.0);
    if (!(lambda > 0.0) || !(aa > 0.0))
        return;
    // Only samples of two or more species at one score can hold a trace:
    // where there are none (as on a connected table) the cycles are spared.
    const double tolerance = roundingTolerance(axisSpecies);
    bool any = false;
    for (size_t i = 0; i < n_ && !any; ++i)
        any =
            sp_.rowStart[i + 1] - sp_.rowStart[i] > 1 && heldScores(axisSpecies, i, tolerance) != Held::Apart;
    if (!any)
        return;
    std::vector<double> g, moved, y;
    startVector(g);
    auto deflate = [&](std::vector<double>& z) {
        double za = 0.0;
        for (size_t i = 0; i < n_; ++i)
            za += r_[i] * z[i] * axis[i];
        za /= total_ * aa;
        for (size_t i = 0; i < n_; ++i)
            z[i] -= za * axis[i];
    };
    const double sd = std::sqrt(rowVariance(g));
    if (!(sd > 0.0))
        return;
    for (double& v : g)
        v *= std::sqrt(aa) / sd;
    deflate(g);
    // Whether a trace is left is told after fewer cycles on an axis that
    // follows an axis of groups (see TraceCyclesAfterGroups); the shape of
    // the trace is that after TraceCycles either way.
    const bool afterGroups = k > 0 && out_.groups[static_cast<size_t>(k - 1)];
    const int told = afterGroups ? TraceCyclesAfterGroups : TraceCycles;
    for (int c = 1; c <= TraceCycles; ++c) {
        cycle(k, g, moved);
        for (size_t i = 0; i < n_; ++i)
            g[i] = moved[i] / lambda;
        deflate(g);
        if (c == told) {
            colAverages(g, y);
            for (size_t i = 0; i < n_; ++i)
                canPart_[i] = r_[i] > 0.0 && heldScores(y, i, tolerance) == Held::Apart;
        }
    }
    for (size_t i = 0; i < n_; ++i)
        if (canPart_[i])
            ownGradient_[i] = g[i];
}

// The trace: far below any variance the data can hold (1e-24 of the
// squared range of the species scores, the tolerance being 1e-7 of it),
// it counts only in that the sample's segment is not empty.
double Analysis::heldVariance(size_t i, double tolerance) const {
    if (i >= canPart_.size() || !canPart_[i])
        return 0.0;
    return 1e-10 * tolerance * tolerance;
}

// A ten-millionth of the range of the species scores.
double Analysis::roundingTolerance(const std::vector<double>& y) const {
    double lo = 0.0, hi = 0.0;
    bool any = false;
    for (size_t j = 0; j < m_; ++j) {
        if (!(c_[j] > 0.0))
            continue;
        lo = any ? std::min(lo, y[j]) : y[j];
        hi = any ? std::max(hi, y[j]) : y[j];
        any = true;
    }
    return 1e-7 * (hi - lo);
}

// Sample scores as weighted averages of species scores, and the
// within-sample variances about them (a second pass over the sample's
// entries; a sample whose species share one score has that score and
// variance 0 exactly, and one whose species share it but for rounding
// variance 0).
void Analysis::averagesAndVariances(const std::vector<double>& y, std::vector<double>& x,
                                    std::vector<double>& v) const {
    x.resize(n_);
    v.resize(n_);
    const double tolerance = roundingTolerance(y);
    forRows([&](size_t first, size_t last) {
        for (size_t i = first; i < last; ++i) {
            if (!(r_[i] > 0.0)) {
                x[i] = v[i] = 0.0;
                continue;
            }
            const Held held = heldScores(y, i, tolerance);
            if (held == Held::Equal) {
                x[i] = y[static_cast<size_t>(sp_.rowCol[sp_.rowStart[i]])];
                v[i] = heldVariance(i, tolerance);
                continue;
            }
            double s1 = 0.0;
            for (size_t q = sp_.rowStart[i]; q < sp_.rowStart[i + 1]; ++q)
                s1 += sp_.rowVal[q] * y[static_cast<size_t>(sp_.rowCol[q])];
            const double xi = s1 / r_[i];
            double s2 = 0.0;
            for (size_t q = sp_.rowStart[i]; q < sp_.rowStart[i + 1]; ++q) {
                const double d = y[static_cast<size_t>(sp_.rowCol[q])] - xi;
                s2 += sp_.rowVal[q] * d * d;
            }
            x[i] = xi;
            v[i] = held == Held::Near ? heldVariance(i, tolerance) : s2 / r_[i];
        }
    });
}

// SD units: the weighted mean within-sample variance becomes 1. Where the
// samples fall apart into groups that share no species, the first axis
// (eigenvalue 1) gives every sample and species of a group one score: no
// sample has any variation within it, and what is left of the variance is
// rounding, some 1e-32 of the variance of the scores, which would stretch
// the axis to 1e16 and more. Such an axis has no SD unit; it is told by a
// mean within-sample variance below 1e-12 of the variance of the sample
// scores (a within-sample SD a millionth of the spread of the scores:
// far beyond any gradient that samples sharing species span).
bool Analysis::toSdUnits(std::vector<double>& y, std::vector<double>& x) const {
    std::vector<double> v;
    withinVariances(y, x, v);
    const double mean = rowMean(v), centre = rowMean(x);
    double spread = 0.0;
    for (size_t i = 0; i < n_; ++i)
        spread += r_[i] * (x[i] - centre) * (x[i] - centre);
    spread /= total_;
    if (spread > 0.0 && !(mean > 1e-12 * spread))
        return false;
    if (!(mean > 0.0))
        return true;
    const double f = 1.0 / std::sqrt(mean);
    for (double& v2 : y)
        v2 *= f;
    for (double& v2 : x)
        v2 *= f;
    return true;
}

// The scale of an axis without SD units, as Hill's program leaves it: the
// scores taken from their weighted centroid (by sample totals), the
// species score farthest from it 1 (and positive, by the orientation).
void Analysis::toFarthestSpecies(std::vector<double>& y, std::vector<double>& x) const {
    const double centre = rowMean(x);
    double farthest = 0.0;
    for (size_t j = 0; j < m_; ++j)
        if (c_[j] > 0.0)
            farthest = std::max(farthest, std::fabs(y[j] - centre));
    if (!(farthest > 0.0))
        return;
    for (double& value : y)
        value = (value - centre) / farthest;
    for (double& value : x)
        value = (value - centre) / farthest;
}

} // namespace

void smoothSegments(std::vector<double>& z) {
    const size_t mk = z.size();
    if (mk < 2)
        return;
    std::vector<double> t(mk);
    int clean = 0; // passes made on a run without an empty value
    for (int pass = 1; pass <= 50 && clean < 3; ++pass) {
        // Hill's test for an empty segment skips the first two values.
        if (std::none_of(z.begin() + std::min<std::ptrdiff_t>(2, static_cast<std::ptrdiff_t>(mk)), z.end(),
                         [](double v) { return v == 0.0; }))
            ++clean;
        t[0] = 0.75 * z[0] + 0.25 * z[1];
        t[mk - 1] = 0.25 * z[mk - 2] + 0.75 * z[mk - 1];
        for (size_t k = 1; k + 1 < mk; ++k)
            t[k] = 0.25 * (z[k - 1] + 2.0 * z[k] + z[k + 1]);
        z.swap(t);
    }
}

namespace {

// The smoothed within-sample variance of species scores in `count` equal
// segments of [lo, lo + count * width]: in each segment the sum of the
// samples' variances over the sum of their (1 - 1/N2), every sample with
// equal weight, both sums smoothed apart.
void Analysis::segmentVariances(const std::vector<double>& x, const std::vector<double>& v,
                                const std::vector<double>& spread, double lo, double width, size_t count,
                                std::vector<double>& q) const {
    std::vector<double> sv(count, 0.0), sn(count, 0.0);
    const int last = static_cast<int>(count) - 1;
    for (size_t i = 0; i < n_; ++i) {
        if (r_[i] <= 0.0)
            continue;
        const size_t s = static_cast<size_t>(std::clamp(static_cast<int>((x[i] - lo) / width), 0, last));
        sv[s] += v[i];
        sn[s] += spread[i];
    }
    smoothSegments(sv);
    smoothSegments(sn);
    q.resize(count);
    for (size_t s = 0; s < count; ++s)
        q[s] = sn[s] > 0.0 ? sv[s] / sn[s] : 0.0;
}

// The mean of the smoothed segment variances over a fixed grid of
// VarianceSegments: the squared SD unit of the axis.
double Analysis::meanVariance(const std::vector<double>& x, const std::vector<double>& v,
                              const std::vector<double>& spread, double lo, double hi) const {
    std::vector<double> q;
    segmentVariances(x, v, spread, lo, (hi - lo) / VarianceSegments, VarianceSegments, q);
    double sum = 0.0;
    for (double value : q)
        sum += value;
    return sum / VarianceSegments;
}

// Hill's orientation: the species score farthest from the centroid lies
// on the positive side. It does not depend on the order of the data, and
// the rescaling depends on it (its smoothing treats the two ends of the
// axis differently).
void Analysis::orient(std::vector<double>& y, std::vector<double>& x) const {
    const double centre = rowMean(x);
    double above = 0.0, below = 0.0;
    for (size_t j = 0; j < m_; ++j) {
        if (!(c_[j] > 0.0))
            continue;
        above = std::max(above, y[j] - centre);
        below = std::max(below, centre - y[j]);
    }
    if (below > above) {
        for (double& value : y)
            value = -value;
        for (double& value : x)
            value = -value;
    }
}

// Hill & Gauch's rescaling as Hill's program does it. On entry x holds the
// weighted averages of y. Returns false when the axis is left unrescaled
// (too short, or no spread to work on).
bool Analysis::rescaleAxis(std::vector<double>& y, std::vector<double>& x) const {
    std::vector<double> v, spread, q, bound;
    withinVariances(y, x, v, &spread);
    for (double& s : spread) // (1 - 1/N2), kept off zero for a sample of one species
        s = 1.0 - std::min(s, 0.9999);
    double lo = 0.0, hi = 0.0;
    occupiedRange(x, lo, hi);
    double var = hi > lo ? meanVariance(x, v, spread, lo, hi) : 0.0;
    if (!(var > 0.0))
        return false;
    auto scale = [&](double f) {
        for (double& value : y)
            value *= f;
        for (double& value : x)
            value *= f;
    };
    if ((hi - lo) / std::sqrt(var) < s_.threshold) {
        scale(1.0 / std::sqrt(var));
        return false;
    }
    for (int cycle = 0; cycle < RescalingCycles; ++cycle) {
        if (cycle > 0) {
            averagesAndVariances(y, x, v);
            occupiedRange(x, lo, hi);
            var = hi > lo ? meanVariance(x, v, spread, lo, hi) : 0.0;
            if (!(var > 0.0))
                break;
        }
        // Segments of about a fifth of an SD unit, and a floor under every
        // segment's variance of a fifth of the squared SD unit over the
        // axis length in SD units.
        const double length = (hi - lo) / std::sqrt(var);
        const size_t mk = static_cast<size_t>(std::clamp(static_cast<int>(std::min(5.0 * length, 1e6)) + 1,
                                                         FewestStretchSegments, MostStretchSegments));
        const double width = (hi - lo) / static_cast<double>(mk);
        const double least = var / (5.0 * length);
        segmentVariances(x, v, spread, lo, width, mk, q);
        // Each segment stretched or shrunk to unit within-sample SD; species
        // beyond the samples' range follow the end segments.
        bound.assign(mk + 1, 0.0);
        for (size_t s = 0; s < mk; ++s) {
            q[s] = width / std::sqrt(q[s] + least);
            bound[s + 1] = bound[s] + q[s];
        }
        for (double& yj : y) {
            const double t = (yj - lo) / width;
            if (t < 0.0) {
                yj = t * q[0];
            } else if (t >= static_cast<double>(mk)) {
                yj = bound[mk] + (t - static_cast<double>(mk)) * q[mk - 1];
            } else {
                const size_t s = std::min(static_cast<size_t>(t), mk - 1);
                yj = bound[s] + (t - static_cast<double>(s)) * q[s];
            }
        }
    }
    // Finally the SD unit itself: the mean segment variance becomes 1.
    averagesAndVariances(y, x, v);
    occupiedRange(x, lo, hi);
    var = hi > lo ? meanVariance(x, v, spread, lo, hi) : 0.0;
    if (var > 0.0)
        scale(1.0 / std::sqrt(var));
    return true;
}

int Analysis::run() {
    mk_ = std::clamp(s_.segments, 2, MostSegments);
    w_.assign(m_, 1.0);
    if (s_.downweight)
        w_ = downweights(a_, static_cast<std::int32_t>(n_), static_cast<std::int32_t>(m_));
    out_.columnWeights = w_;
    buildSparse();
    findGroups();
    total_ = 0.0;
    for (double r : r_)
        total_ += r;
    if (!(total_ > 0.0)) {
        out_.axes = 0;
        return 0;
    }
    if (s_.detrended) {
        out_.inertia = sparseInertia();
        const int possible = static_cast<int>(std::min(n_, m_)) - 1;
        axes_ = std::max(0, std::min(s_.axes, possible));
        out_.eigenvalues.assign(static_cast<size_t>(axes_), 0.0);
    } else if (int status = exactAxes(); status != 0) {
        return status;
    }
    out_.axes = axes_;
    const size_t ax = static_cast<size_t>(axes_);
    out_.lengths.assign(ax, 0.0);
    out_.rescaled.assign(ax, false);
    out_.groups.assign(ax, false);
    out_.iterations.assign(ax, 0);
    out_.converged.assign(ax, true);
    x_.assign(ax, {});
    y_.assign(ax, {});
    seg_.assign(ax, {});
    byGroups_.assign(ax, 0);
    if (s_.detrended) {
        for (int k = 0; k < axes_; ++k) {
            if (s_.watch && s_.watch->stop.load(std::memory_order_relaxed))
                return CaStopped;
            detrendedAxis(k);
            if (s_.watch)
                s_.watch->permille.store(1000 * (k + 1) / axes_, std::memory_order_relaxed);
        }
    } else {
        // Species scores with weighted mean 0 and variance 1; sample scores their weighted averages.
        for (int k = 0; k < axes_; ++k) {
            std::vector<double> y, x;
            colAverages(rowStd_[static_cast<size_t>(k)], y);
            const double root = std::sqrt(out_.eigenvalues[static_cast<size_t>(k)]);
            if (root > 0.0)
                for (double& yj : y)
                    yj /= root;
            rowAverages(y, x);
            x_[static_cast<size_t>(k)] = std::move(x);
            y_[static_cast<size_t>(k)] = std::move(y);
        }
    }
    if (s_.detrended && s_.scores)
        findNearGroups();
    if (s_.scores) {
        out_.rowScores.assign(n_ * ax, 0.0);
        out_.colScores.assign(m_ * ax, 0.0);
        for (size_t k = 0; k < ax; ++k) {
            std::copy(x_[k].begin(), x_[k].end(),
                      out_.rowScores.begin() + static_cast<std::ptrdiff_t>(k * n_));
            std::copy(y_[k].begin(), y_[k].end(),
                      out_.colScores.begin() + static_cast<std::ptrdiff_t>(k * m_));
        }
    }
    return 0;
}

} // namespace

// Hill's downweighting by the effective number of occurrences N2 =
// (sum y)^2 / sum y^2 of each species (Hill 1973): below a fifth of the
// largest N2, a species is weighted by its N2 over that fifth.
std::vector<double> downweights(const float* a, std::int32_t n, std::int32_t m) {
    const size_t nn = static_cast<size_t>(n), mm = static_cast<size_t>(m);
    std::vector<double> n2(mm, 0.0), w(mm, 1.0);
    double most = 0.0;
    for (size_t j = 0; j < mm; ++j) {
        const float* col = a + j * nn;
        double sum = 0.0, squares = 0.0;
        for (size_t i = 0; i < nn; ++i) {
            const double v = static_cast<double>(col[i]);
            sum += v;
            squares += v * v;
        }
        n2[j] = squares > 0.0 ? sum * sum / squares : 0.0;
        most = std::max(most, n2[j]);
    }
    const double fifth = most / 5.0;
    for (size_t j = 0; j < mm; ++j)
        if (n2[j] < fifth)
            w[j] = n2[j] / fifth;
    return w;
}

int analyse(const float* a, std::int32_t n, std::int32_t m, const CaSettings& settings, CaResult& out) {
    out = CaResult{};
    Analysis analysis(a, n, m, settings, out);
    return analysis.run();
}

} // namespace detrendord
