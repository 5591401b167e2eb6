#include "constrord7/ConstrOrdRun.h"

#include "constrord7/CanonicalCore.h"
#include "constrord7/CcaWriters.h"
#include "constrord7/PredictorPrep.h"
#include "constrord7/RegressionProjector.h"

#include "calc/DataRange.h"
#include "calc/ColumnScores.h"
#include "calc/CrossProducts.h"
#include "calc/Distances.h"
#include "calc/EigenSym.h"
#include "calc/EntryFrame.h"
#include "calc/GaugePart.h"
#include "calc/ErrorReport.h"
#include "calc/GraphFile.h"
#include "calc/RowSide.h"
#include "calc/FieldFormat.h"
#include "calc/MatrixReader.h"
#include "calc/OptValues.h"
#include "calc/OptionsReader.h"
#include "calc/Random.h"
#include "calc/RandomizedTies.h"
#include "calc/RedrawLimit.h"
#include "calc/Regression.h"
#include "calc/RowShuffle.h"
#include "calc/SizeCheck.h"
#include "calc/TextFile.h"
#include "calc/WorkerPool.h"
#include "tavrel/WorkFiles.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <new>
#include <optional>
#include <string>
#include <vector>

using tavrel::options::Item;

namespace constrord {

namespace fmt = calc::fmt;
namespace wf = tavrel::workfiles;

namespace {

constexpr const char* RunLog = "CCA-RDA.LOG";
constexpr std::int32_t MaxAxes = 3;
constexpr std::int32_t MaxIterations = 999;
constexpr float Tolerance = 1.0e-13f;
constexpr std::int32_t MaxEmptyRowRetries = 1000;
constexpr double PassCopyBudget = 512.0 * 1024.0 * 1024.0;

const char* const EzekielText =
    "(Ezekiel's adjustment; Peres-Neto et al. 2006, Ecology 87:2614-2625, equation 2)";
const char* const PermAdjustText =
    "(R\xB2perm, permutation-based adjustment; Peres-Neto et al. 2006, Ecology 87:2614-2625, equation 5)";

std::size_t sz(std::int32_t v) {
    return static_cast<std::size_t>(v);
}

// A percentage of a whole, kept within 0 and 100: its parts are summed in
// another order than the whole, and rounding must not carry it past them.
double percentOf(double part, double whole) {
    return std::clamp(100.0 * part / whole, 0.0, 100.0);
}

// Returns 50 (reported) when the run's cancel flag is set.
std::int32_t cancelled() {
    return calc::CANCELCHECK(calc::cancelFlag());
}

std::string runText(const std::string& head, std::int32_t run, std::int32_t runs) {
    return head + "    Run " + fmt::I(run, 5) + " of " + fmt::I(runs, 5);
}

// The data one pass of the analysis works on: the main matrix and its
// margins, the predictors as adjusted for the pass.
struct PassView {
    const float* y = nullptr;
    const float* r = nullptr;
    const float* c = nullptr;
    const float* w = nullptr;
    const float* z = nullptr;
    std::int32_t a = 0, k = 0, h = 0;
};

// A randomized pass of a batch: its own copies of what the calling thread
// prepared for it (the shuffled main matrix and its margins only when the
// shuffle is within columns), and what a worker thread found, so that the
// calling thread can make the pass's gauge calls afterwards.
struct Pass {
    std::vector<float> y, r, c, w, z;
    std::int32_t a = 0, k = 0, h = 0;
    std::int32_t shuffles = 0; // shuffles drawn, more than one when a shuffle emptied a row
    bool givenUp = false;      // the shuffles emptied rows too often
    std::int32_t status = 0;   // nonzero: the pass failed on its worker thread
};

class ConstrOrdRun {
  public:
    explicit ConstrOrdRun(int threads) : threads_(threads) {}
    std::int32_t execute();
    calc::TextFile out;
    calc::TextFile log;

  private:
    std::int32_t readOptions();
    std::int32_t readMatrices();
    std::int32_t dbrdaPreprocess();
    std::int32_t ccaPreliminaries(std::int32_t run, bool& emptyRows);
    bool adjustPredictors(std::int32_t run, std::vector<float>& sd, std::int32_t& st);
    std::int32_t ccaAxes(std::int32_t run, const PassView& v);
    std::int32_t ccaRandomizedAxes(std::int32_t run, const PassView& v, const CanonicalCore* shared);
    std::int32_t rdaStage(std::int32_t run, const PassView& v, bool live);
    std::int32_t rdaRandomized(std::int32_t run, const PassView& v, bool live, calc::TextFile& report);
    std::int32_t rdaResponseSums();
    PassView ownView() const;
    PassView passView(const Pass& pass) const;
    std::int32_t randomizedRuns();
    std::int32_t preparePass(std::int32_t run, Pass& pass, bool ownCopies);
    std::int32_t replayShuffle();
    std::int32_t replayPass(std::int32_t run, Pass& pass);
    std::int32_t rdaListings();
    std::int32_t results();
    std::int32_t biplotSection(float phi);
    bool rdaAxisIsZero(std::int32_t p) const;
    void randomizationResults();
    void noTestPossible();
    // Degrees of freedom the predictors kept leave to the residuals.
    std::int32_t residualDf() const { return n_ - 1 - z_.m2; }
    // The share [from, to] of the whole analysis that the bar gives the
    // work from here on.
    void barPart(double from, double to) {
        barPart_.reset();
        barPart_.emplace(from, to);
    }

    bool cca() const { return method_ == Method::Cca; }

    // The run with the real data and every randomized run on one bar, each
    // with an equal share.
    std::optional<calc::GaugePart> wholeBar_, barPart_;

    int threads_ = 0; // 0: by the size of the work
    calc::OptValues& o_ = calc::OPTVALS();
    Method method_ = Method::Cca;
    std::int32_t runs_ = 1;
    std::int32_t hypothesis_ = 0;
    std::int32_t s1_ = 0, s2_ = 0, s3_ = 0;
    std::int32_t quiet_ = 0;
    float alpha_ = 1.0f;

    calc::CalcMatrix x_;  // main matrix Y (n x m)
    calc::CalcMatrix z2_; // second matrix as read
    Predictors z_;        // predictors after ENVADJUST
    std::int32_t n_ = 0, m_ = 0, a_ = 0, h_ = 0;

    // CCA
    std::vector<float> r_, c_, w_;
    double inertia_ = 0.0;
    std::vector<float> coef_; // m2 x 3
    std::vector<float> sd_, means_;

    // Scores of run 1 and statistics of every run.
    std::vector<float> lc_, fs_, cs_; // L, F (n x 3), U (m x 3)
    std::array<float, 3> eig_{}, rho_{}, tau_{};
    std::array<double, 3> axisVariance_{}; // of the fitted values along each RDA axis
    std::vector<std::array<float, 7>> stats_;

    // RDA
    std::vector<float> v_; // response variances
    double totalVar_ = 0.0;
    std::vector<float> predSd_;
    std::vector<float> b_; // m2 x m
    std::vector<float> r2_, adjR2_;
    std::vector<float> fitted_, resid_;
    double meanR2_ = 0.0, meanAdjR2_ = 0.0;
    // For the randomized runs: Y'Y (m x m, empty when a pass over Y per axis
    // is cheaper) and the column sums of the centred responses.
    std::vector<double> responseGram_, responseSums_;
    double canonSum_ = 0.0;
    // Run 1: every eigenvalue of the fitted values' covariance, largest first.
    std::vector<float> fittedEigenvalues_;
};

// ---- options -------------------------------------------------------------

std::int32_t ConstrOrdRun::readOptions() {
    o_.setText(Item::Description, "test title");
    o_.setI(Item::CcaScaledBy, 1);
    o_.setI(Item::CcaScalingScores, 2);
    o_.setI(Item::CcaScoreGraph, 1);
    o_.setI(Item::CcaCorr, 1);
    o_.setI(Item::CcaRandomOption, 1);
    o_.setI(Item::CCA, 0);
    for (const Item item :
         {Item::RdaSiteScores, Item::RdaScaling, Item::RdaStandardization, Item::RdaCenteredResponse,
          Item::RdaCenteredPredictor, Item::RdaCovarianceCorrelation, Item::RdaUnstandardizedRegression,
          Item::RdaStandardizedRegression, Item::RdaRawRSquared, Item::RdaFittedValues, Item::RdaResiduals,
          Item::RdaCorrelation})
        o_.setI(item, 1);
    o_.setI(Item::RdaRandomizationTest, 1);
    std::int32_t st = 0, fc = 0, row = 0;
    if (calc::READOPTS(st, fc, row) != 0)
        return calc::ERRREPORT(st, fc, row, calc::errName());

    for (const Item item :
         {Item::CcaCorr, Item::CcaRandomizationTest, Item::RdaCenteredResponse, Item::RdaCenteredPredictor,
          Item::RdaCovarianceCorrelation, Item::RdaUnstandardizedRegression, Item::RdaStandardizedRegression,
          Item::RdaRawRSquared, Item::RdaFittedValues, Item::RdaResiduals, Item::RdaCorrelation,
          Item::RdaRandomizationTest})
        o_.setI(item, o_.i(item) - 1);
    method_ = o_.i(Item::CCA) == 1 ? Method::Rda : o_.i(Item::CCA) == 2 ? Method::DbRda : Method::Cca;
    if (!cca()) {
        o_.setI(Item::CcaScoreGraph, o_.i(Item::RdaSiteScores));
        o_.setI(Item::CcaCorr, o_.i(Item::RdaCorrelation));
        o_.setI(Item::CcaRandomOption, o_.i(Item::RdaRandomOption));
        o_.setI(Item::CcaRandomSeeds, o_.i(Item::RdaRandomSeeds));
        o_.setI(Item::CcaRandomizationTest, o_.i(Item::RdaRandomizationTest));
        o_.setI(Item::CcaRandomizationRuns, o_.i(Item::RdaRandomizationRuns));
        o_.setI(Item::CcaScaledBy, 1);
    }
    if (method_ == Method::DbRda)
        o_.setI(Item::RdaStandardization, 1);
    const std::int32_t test = o_.i(Item::CcaRandomizationTest);
    if (test == 0) {
        hypothesis_ = 0;
        runs_ = 1;
    } else if (test == 1) {
        hypothesis_ = cca() ? o_.i(Item::CcaHypothesis) : 1;
        runs_ = std::max(1, o_.i(Item::CcaRandomizationRuns));
    } else {
        return calc::ERRREPORT(60, 0, 0, calc::errName());
    }
    const std::int32_t seed = calc::optionSeed(Item::CcaRandomOption, Item::CcaRandomSeeds);
    // A restart of the generator for every run, so the same seed repeats the
    // same test even when the library stays loaded between runs.
    calc::RANDSTATE.initialised = false;
    std::int32_t start = -seed;
    calc::UNIFRAND(start, s1_, s2_, s3_);
    return 0;
}

// ---- inputs ----------------------------------------------------------------

std::int32_t readHeader(const char* file, std::int32_t missingCode, std::int32_t fileCode, std::int32_t& n,
                        std::int32_t& m) {
    std::FILE* f = std::fopen(file, "rb");
    if (!f)
        return calc::ERRREPORT(missingCode, fileCode, 0, calc::errName());
    std::string re, ce;
    std::int32_t st = 0, row = 0;
    std::string name = calc::errName();
    calc::READ1(f, n, m, re, ce, st, row, name);
    if (std::fclose(f) != 0 && st == 0)
        return calc::ERRREPORT(-7, 1, 0, calc::errName());
    if (st != 0)
        return calc::ERRREPORT(st, fileCode, row, name);
    return 0;
}

void countLines(calc::TextFile& out, std::int32_t n, const std::string& entity, const char* what) {
    out.writeLine(fmt::X(7) + fmt::I(n, 8) + " " + std::string(fmt::trimRight(entity)) + what);
}

std::int32_t ConstrOrdRun::readMatrices() {
    std::int32_t n = 0, m = 0, n2 = 0, m2 = 0;
    if (std::int32_t st = readHeader(wf::WorkMatrix, 1, 1, n, m))
        return st;
    if (n < 3 || m < 2)
        return calc::ERRREPORT(5, 1, 0, calc::errName());
    if (std::int32_t st = calc::SIZECHECK(n, m, 1))
        return st;
    if (std::int32_t st = readHeader(wf::WorkMatrix2, 97, 2, n2, m2))
        return st;
    if (n2 != n)
        return calc::ERRREPORT(99, 0, 0, calc::errName());
    if (std::int32_t st = calc::SIZECHECK(n, m2, 1))
        return st;
    // The square work matrices: n x n for the principal coordinates, m x m
    // for the cross-products of RDA (n x n from the rows' side when there
    // are fewer rows and the matrix is not listed).
    if (method_ == Method::DbRda) {
        if (std::int32_t st = calc::SIZECHECK(n, n, 1))
            return st;
    } else if (method_ == Method::Rda) {
        const std::int32_t square = n < m && o_.i(Item::RdaCovarianceCorrelation) != 1 ? n : m;
        if (std::int32_t st = calc::SIZECHECK(square, square, 1))
            return st;
    }

    out.writeLine("");
    out.writeLine("");
    if (method_ == Method::Cca)
        out.writeLine(std::string(22, '*') + " Canonical Correspondence Analysis " + std::string(22, '*'));
    else if (method_ == Method::Rda)
        out.writeLine(std::string(29, '*') + " Redundancy Analysis " + std::string(29, '*'));
    else
        out.writeLine(std::string(22, '*') + " distance-based Redundancy Analysis " + std::string(22, '*'));
    std::int16_t mo, dd, hh, mi, ss;
    calc::DATESTAMP(out, 1, mo, dd, hh, mi, ss);
    calc::MATNAMES(out, 0);
    calc::MATNAMES(out, 1);
    calc::MATNAMES(out, 2);
    out.writeLine(fmt::A(o_.text(Item::Description), 80));

    calc::UPDATE("Reading main matrix...", calc::cancelFlag());
    if (std::int32_t st = cancelled())
        return st;
    if (std::int32_t st = calc::READMATRIX(wf::WorkMatrix, 1, 1, 1, 1, 0, x_))
        return st;
    n_ = x_.nent;
    m_ = x_.natt;
    out.writeLine("");
    out.writeLine("");
    out.writeLine("DATA MATRICES");
    out.writeLine(std::string(39, '-'));
    out.writeLine(fmt::X(5) + "Main matrix: ");
    countLines(out, n_, x_.rowEntity, " (rows)");
    countLines(out, m_, x_.colEntity, " (columns)");

    if (method_ == Method::DbRda)
        if (std::int32_t st = dbrdaPreprocess())
            return st;

    calc::UPDATE("Reading second matrix...", calc::cancelFlag());
    if (std::int32_t st = cancelled())
        return st;
    if (std::int32_t st = calc::READMATRIX(wf::WorkMatrix2, 2, 1, 1, 1, 0, z2_))
        return st;
    out.writeLine("");
    out.writeLine(fmt::X(5) + "Second matrix: ");
    countLines(out, z2_.nent, z2_.rowEntity, " (rows)");
    countLines(out, z2_.natt, z2_.colEntity, " (columns)");
    if (z2_.nent < 3)
        return calc::ERRREPORT(5, 2, 0, calc::errName());
    if (z2_.natt >= n_)
        return calc::ERRREPORT(98, 0, 0, calc::errName());
    // A predictor of one value explains nothing and leaves the regression
    // singular: it is named here, before any method meets it as a zero
    // variance or a singular matrix somewhere inside. CCA without the
    // correlation tables meets it first where the predictors are
    // standardized, which reports its mean and names it there. A
    // categorical column is no predictor: it is excluded below, whatever
    // its values.
    const bool standardizationNamesIt = cca() && o_.i(Item::CcaCorr) != 1;
    for (std::int32_t j = 0; j < z2_.natt && !standardizationNamesIt; ++j) {
        if (sz(j) < z2_.types.size() && (z2_.types[sz(j)] == 'C' || z2_.types[sz(j)] == 'c'))
            continue;
        const float* column = z2_.values.data() + sz(j) * sz(z2_.nent);
        if (std::all_of(column, column + z2_.nent, [&](float v) { return v == column[0]; }))
            return calc::ERRREPORT(26, 0, j + 1, calc::errName(z2_.colNames[sz(j)]));
    }
    out.writeLine("");
    out.writeLine(fmt::X(5) + "Finished reading data.");
    out.writeLine(std::string(39, '-'));
    log.writeLine("");
    log.writeLine(fmt::X(5) + "Finished reading data.");

    z_.n = z2_.nent;
    z_.m2 = z2_.natt;
    z_.z = std::move(z2_.values);
    z_.names = z2_.colNames;
    z_.types = z2_.types;
    return 0;
}

// ---- dbRDA: principal coordinates ------------------------------------------

std::int32_t ConstrOrdRun::dbrdaPreprocess() {
    const std::int32_t n = n_;
    const std::size_t nn = sz(n);
    std::vector<float> d;
    std::vector<double> colStats;
    std::vector<float> lambda;
    try {
        d.assign(nn * nn, 0.0f);
        colStats.assign(sz(std::max(m_, n)), 0.0);
        lambda.assign(nn, 0.0f);
    } catch (const std::bad_alloc&) {
        return calc::ERRREPORT(9, 1, 0, calc::errName());
    }
    const std::int32_t code = o_.i(Item::dbRDA);
    std::int32_t request = code == 7 ? 1 : (code == 10 || code == 11) ? 2 : 0;
    std::string measure;
    if (std::int32_t st =
            calc::DISTMATRIX(code, x_.values.data(), n, m_, d.data(), 0, x_.colNames, measure, 0, 0, x_.types,
                             request, colStats.data(), 0, calc::DistLayout::Full, &x_.rowNames))
        return st;
    out.writeLine("");
    out.writeLine("CALCULATED DISTANCE MATRIX");
    out.writeLine("Distances among " + std::string(fmt::trimRight(x_.rowEntity)) + " in " +
                  std::string(fmt::trimRight(x_.colEntity)) + " space.");
    out.writeLine("Distance measure: " + fmt::A(measure, 30));
    out.writeLine("Elements in distance matrix have been squared.");

    // Rows all alike leave every distance 0 and no axis to take: that is
    // said of the data, not of an axis the user never made.
    if (std::all_of(d.begin(), d.end(), [](float v) { return v == 0.0f; }))
        return calc::ERRREPORT(357, 0, 0, calc::errName());
    std::vector<float>().swap(x_.values);
    std::vector<double> a, rowMean, colMean;
    try {
        a.assign(nn * nn, 0.0);
        rowMean.assign(nn, 0.0);
        colMean.assign(nn, 0.0);
    } catch (const std::bad_alloc&) {
        return calc::ERRREPORT(9, 0, 0, calc::errName());
    }
    double correction = 0.0;
    std::int32_t positive = 0;
    for (int pass = 1; pass <= 2; ++pass) {
        std::int32_t shown = -1;
        // Gower's centred matrix: a = -d^2/2 (plus the Lingoes constant c < 0
        // in the second pass), then double centring.
        for (std::int32_t i = 0; i < n; ++i) {
            double sum = 0.0;
            for (std::int32_t j = 0; j < n; ++j) {
                double v = 0.0;
                if (i != j) {
                    const double dij = d[sz(i) + sz(j) * nn];
                    v = correction - 0.5 * dij * dij;
                }
                a[sz(i) + sz(j) * nn] = v;
                sum += v;
            }
            rowMean[sz(i)] = sum / n;
            if (calc::gaugeStepCancelled(1, 3 * n, i + 1, shown))
                return cancelled();
        }
        double grand = 0.0;
        for (std::int32_t j = 0; j < n; ++j) {
            double sum = 0.0;
            for (std::int32_t i = 0; i < n; ++i)
                sum += a[sz(i) + sz(j) * nn];
            colMean[sz(j)] = sum / n;
            grand += rowMean[sz(j)];
            if (calc::gaugeStepCancelled(1, 3 * n, n + j + 1, shown))
                return cancelled();
        }
        grand /= n;
        for (std::int32_t j = 0; j < n; ++j) {
            for (std::int32_t i = 0; i < n; ++i)
                a[sz(i) + sz(j) * nn] += grand - colMean[sz(j)] - rowMean[sz(i)];
            if (calc::gaugeStepCancelled(1, 3 * n, 2 * n + j + 1, shown))
                return cancelled();
        }
        std::fill(lambda.begin(), lambda.end(), 0.0f);
        std::int32_t st = 0;
        if (calc::EIGENSYM(n, st, a.data(), lambda.data(), 0) != 0)
            return st;
        calc::UPDATE("Writing results...", calc::cancelFlag());
        if (std::int32_t c = cancelled())
            return c;
        const double tol = 1.0e-7 * std::fabs(static_cast<double>(lambda[0]));
        std::int32_t negative = 0, zero = 0;
        positive = 0;
        double posSum = 0.0, trace = 0.0, mostNegative = 0.0;
        for (std::int32_t i = 0; i < n; ++i) {
            trace += lambda[sz(i)];
            if (std::fabs(static_cast<double>(lambda[sz(i)])) < tol) {
                lambda[sz(i)] = 0.0f;
                ++zero;
            } else if (lambda[sz(i)] < 0.0f) {
                ++negative;
                mostNegative = std::min(mostNegative, static_cast<double>(lambda[sz(i)]));
            } else {
                ++positive;
                posSum += lambda[sz(i)];
            }
        }
        out.writeLine("");
        out.writeLine(std::string(63, '-'));
        if (pass == 2)
            out.writeLine("Eigenvalues after rerunning PCoA with correction for negative eigenvalues");
        out.writeLine("Eigenvalue report from PCoA as preprocessing for dbRDA");
        out.writeLine(fmt::G(posSum, 14, 6) + " = sum of positive eigenvalues");
        out.writeLine(fmt::G(trace, 14, 6) + " = sum of all eigenvalues (the trace)");
        out.writeLine(fmt::G(mostNegative, 14, 6) + " = most negative eigenvalue");
        out.writeLine(fmt::I(positive, 16) + " positive eigenvalues found");
        out.writeLine(fmt::I(negative, 16) + " negative eigenvalues found");
        out.writeLine(fmt::I(zero, 16) + " zero eigenvalues found");
        if (pass == 2 || negative == 0)
            break;
        correction = mostNegative;
    }
    std::vector<float>().swap(d);

    const std::int32_t k = positive;
    try {
        x_.values.assign(nn * sz(k), 0.0f);
    } catch (const std::bad_alloc&) {
        return calc::ERRREPORT(9, 0, 0, calc::errName());
    }
    x_.colNames.assign(sz(k), std::string());
    for (std::int32_t l = 0; l < k; ++l) {
        const double root = std::sqrt(static_cast<double>(lambda[sz(l)]));
        const double* vec = a.data() + sz(n - 1 - l) * nn;
        for (std::int32_t i = 0; i < n; ++i)
            x_.values[sz(i) + sz(l) * nn] = static_cast<float>(vec[sz(i)] * root);
        x_.colNames[sz(l)] = fmt::A("PCoA" + std::to_string(l + 1), 12);
    }
    x_.types.assign(sz(k), 'Q');
    x_.natt = k;
    x_.colEntity = fmt::A("PCoA axes", 12);
    m_ = k;
    out.writeLine("");
    out.writeLine("All positive eigenvectors scaled to square root of eigenvalue.");
    return 0;
}

// ---- CCA -------------------------------------------------------------------

std::int32_t ConstrOrdRun::ccaPreliminaries(std::int32_t run, bool& emptyRows) {
    const std::int32_t n = n_, m = m_;
    const std::size_t nn = sz(n);
    const float* y = x_.values.data();
    r_.assign(nn, 0.0f);
    c_.assign(sz(m), 0.0f);
    w_.assign(nn, 0.0f);
    for (std::int32_t j = 0; j < m; ++j) {
        const float* col = y + sz(j) * nn;
        for (std::int32_t i = 0; i < n; ++i) {
            if (col[i] < 0.0f)
                return calc::ERRREPORT(74, 1, i + 1, calc::errName());
            r_[sz(i)] += col[i];
        }
    }
    emptyRows = false;
    std::vector<std::int32_t> emptyRowNumbers, emptyColumnNumbers;
    for (std::int32_t i = 0; i < n; ++i) {
        if (r_[sz(i)] == 0.0f) {
            emptyRows = true;
            emptyRowNumbers.push_back(i + 1);
            if (run == 1) {
                out.writeLine("");
                out.writeLine("Empty row not allowed in main matrix: " + fmt::A(x_.rowNames[sz(i)], 12));
            }
        }
    }
    double total = 0.0;
    if (!emptyRows) {
        for (std::int32_t i = 0; i < n; ++i)
            total += r_[sz(i)];
        for (std::int32_t i = 0; i < n; ++i)
            w_[sz(i)] = static_cast<float>(r_[sz(i)] / total);
    }
    std::int32_t emptyColumns = 0;
    inertia_ = 0.0;
    for (std::int32_t j = 0; j < m; ++j) {
        const float* col = y + sz(j) * nn;
        double cj = 0.0;
        for (std::int32_t i = 0; i < n; ++i)
            cj += col[i];
        c_[sz(j)] = static_cast<float>(cj);
        if (cj == 0.0) {
            ++emptyColumns;
            emptyColumnNumbers.push_back(j + 1);
            out.writeLine("");
            out.writeLine("Empty column not allowed in main matrix: " + fmt::A(x_.colNames[sz(j)], 12));
            continue;
        }
        if (emptyRows)
            continue;
        // Chi-square distance of the column from its expectation under
        // independence; its share of the total is the column's inertia.
        double chi2 = 0.0;
        for (std::int32_t i = 0; i < n; ++i) {
            const double e = static_cast<double>(r_[sz(i)]) * cj / total;
            const double dlt = col[i] - e;
            chi2 += dlt * dlt / e;
        }
        inertia_ += chi2 / total;
    }
    if (emptyRows) {
        if (run == 1) {
            out.writeLine("");
            out.writeLine("Suggestion: select Modify | Delete Rows, then rerun.");
            return calc::EMPTYREPORT(77, emptyRowNumbers, &x_.rowNames);
        }
        return 0;
    }
    if (emptyColumns > 0) {
        out.writeLine("");
        out.writeLine("Suggestion: select Modify | Delete Columns, then rerun.");
        return calc::EMPTYREPORT(76, emptyColumnNumbers, &x_.colNames);
    }
    return 0;
}

// The axes by the two-step iteration, here on the calling thread with the
// gauge, the report and the error reports: the real data, and a randomized
// pass whose figures could not be taken from the eigenproblem (so that its
// failure is reported as the iteration meets it).
std::int32_t ConstrOrdRun::ccaAxes(std::int32_t run, const PassView& v) {
    const std::int32_t n = n_, m = m_, k = v.k;
    const std::size_t nn = sz(n);
    const float* y = v.y;
    std::vector<float> x(nn), xold(nn), xs(nn), u(sz(m));
    std::vector<double> b(sz(k), 0.0);
    std::vector<float> earlier(nn * 2, 0.0f), snaps(nn * 4, 0.0f), resid(2);
    std::vector<double> acc(nn);
    for (std::int32_t i = 0; i < n; ++i)
        x[sz(i)] = xold[sz(i)] = (i % 2 == 0) ? 100.0f : 0.0f;

    // One projector of the predictors for the whole run: the weights do not
    // change between iterations.
    RegressionProjector onPredictors;
    std::int32_t st = 0;
    if (v.a > 0 && onPredictors.build(v.z, n, k, v.r, st) != 0)
        return st;
    if (run == 1) {
        out.writeLine("");
        out.writeLine("");
        out.writeLine("ITERATION REPORT");
    }
    for (std::int32_t p = 1; p <= MaxAxes; ++p) {
        if (run >= 2 && p > v.a)
            continue;
        const std::string digit = std::to_string(p);
        // The real data's axes share its part of the bar.
        std::optional<calc::GaugePart> axisPart;
        if (run == 1)
            axisPart.emplace((p - 1.0) / MaxAxes, static_cast<double>(p) / MaxAxes);
        if (run == 1) {
            const std::string text = "Calculating axis " + digit;
            calc::UPDATE(text, calc::cancelFlag());
            out.writeLine(std::string(65, '-'));
            out.writeLine(text);
            log.writeLine(std::string(65, '-'));
            log.writeLine(text);
        } else {
            calc::UPDATE(runText("Calculating axis " + digit + ".", run, runs_), calc::cancelFlag());
        }
        if (std::int32_t c = cancelled())
            return c;
        RegressionProjector onEarlier;
        if (p >= 2 && onEarlier.build(earlier.data(), n, p - 1, v.r, st) != 0)
            return st;
        std::fill(b.begin(), b.end(), 0.0);
        std::int32_t iter = 0, snapCount = 0, nextSnap = 1, counter = 0, more = 1, shown = -1;
        float lambda = 0.0f;
        while (more == 1) {
            const std::int32_t last = iter < 100 ? 100 : 999;
            ++iter;
            if (calc::gaugeStepCancelled(1, last, iter, shown))
                return cancelled();
            // Weighted averaging: column scores from the site scores, then
            // site scores (WA) from the column scores.
            for (std::int32_t j = 0; j < m; ++j) {
                const float* col = y + sz(j) * nn;
                double s = 0.0;
                for (std::size_t i = 0; i < nn; ++i)
                    s += static_cast<double>(col[i]) * x[i];
                u[sz(j)] = static_cast<float>(s / v.c[sz(j)]);
            }
            std::fill(acc.begin(), acc.end(), 0.0);
            for (std::int32_t j = 0; j < m; ++j) {
                const float* col = y + sz(j) * nn;
                const double uj = u[sz(j)];
                for (std::size_t i = 0; i < nn; ++i)
                    acc[i] += static_cast<double>(col[i]) * uj;
            }
            for (std::size_t i = 0; i < nn; ++i)
                xs[i] = x[i] = static_cast<float>(acc[i] / v.r[i]);
            if (p <= v.a) {
                // Regression on the predictors: the LC scores.
                onPredictors.coefficients(xs.data(), b.data());
                for (std::size_t i = 0; i < nn; ++i) {
                    double s = 0.0;
                    for (std::int32_t q = 0; q < k; ++q)
                        s += static_cast<double>(v.z[i + sz(q) * nn]) * b[sz(q)];
                    x[i] = static_cast<float>(s);
                }
            }
            if (p >= 2) {
                // Keep the axis uncorrelated with the earlier ones.
                onEarlier.coefficients(x.data(), resid.data());
                for (std::size_t i = 0; i < nn; ++i) {
                    double s = x[i];
                    for (std::int32_t q = 0; q < p - 1; ++q)
                        s -= static_cast<double>(resid[sz(q)]) * earlier[i + sz(q) * nn];
                    x[i] = static_cast<float>(s);
                }
            }
            if (run == 1) {
                log.writeLine("");
                log.writeLine("Standardizing site scores...");
            }
            if (STDSCORES(x.data(), v.w, n, lambda, out, st) != 0)
                return st;
            if (run == 1)
                log.writeLine(" " + fmt::G(lambda, 14, 7) + " = eigenvalue estimate");
            if (iter < 9 && iter >= nextSnap) {
                std::copy(x.begin(), x.end(),
                          snaps.begin() + static_cast<std::ptrdiff_t>(sz(snapCount) * nn));
                ++snapCount;
                nextSnap *= 2;
            }
            double dsum = 0.0;
            for (std::size_t i = 0; i < nn; ++i) {
                const double dl = static_cast<double>(xold[i]) - x[i];
                dsum += static_cast<double>(v.w[i]) * dl * dl;
            }
            xold = x;
            CONVCHECK(dsum, Tolerance, iter, MaxIterations, run, counter, more, out, log);
        }
        stats_[sz(run - 1)][sz(p - 1)] = lambda;
        if (run == 1)
            std::transform(b.begin(), b.end(), coef_.begin() + static_cast<std::ptrdiff_t>(sz(p - 1) * sz(k)),
                           [](double e) { return static_cast<float>(e); });
        if (p < 3)
            std::copy(x.begin(), x.end(), earlier.begin() + static_cast<std::ptrdiff_t>(sz(p - 1) * nn));
        float rho = 0.0f;
        if (run == 1) {
            eig_[sz(p - 1)] = lambda;
            std::copy(x.begin(), x.end(), lc_.begin() + static_cast<std::ptrdiff_t>(sz(p - 1) * nn));
            std::copy(xs.begin(), xs.end(), fs_.begin() + static_cast<std::ptrdiff_t>(sz(p - 1) * nn));
            std::copy(u.begin(), u.end(), cs_.begin() + static_cast<std::ptrdiff_t>(sz(p - 1) * sz(m)));
        }
        if (p <= v.a) {
            st = 0;
            WCORR(x.data(), xs.data(), rho, n, v.w, 1, out, st);
            if (st != 0)
                return calc::ERRREPORT(26, 0, 0, calc::errName());
            if (run == 1) {
                std::vector<float> cx = x, cy = xs;
                float tau = 0.0f;
                if (calc::KENDALL(cx.data(), cy.data(), tau, n, st, out) != 0)
                    return st;
                tau_[sz(p - 1)] = tau;
            }
        }
        if (run == 1)
            rho_[sz(p - 1)] = rho;
        stats_[sz(run - 1)][sz(3 + p - 1)] = rho;
        if (p < 3) {
            const std::int32_t kk = std::max(snapCount, 1);
            std::copy(snaps.begin() + static_cast<std::ptrdiff_t>(sz(kk - 1) * nn),
                      snaps.begin() + static_cast<std::ptrdiff_t>(sz(kk) * nn), x.begin());
            if (run == 1) {
                log.writeLine("");
                log.writeLine("Using previous iteration" + fmt::I(kk, 4) + " as starting point");
            }
        }
    }
    return 0;
}

// The figures of a randomized CCA run: the eigenvalues and the
// species-environment correlations of its canonical axes, which the
// iteration of ccaAxes converges to, taken from the eigenproblem in the
// space of the predictors. Nothing is reported: a failure (status) makes
// the calling thread run the pass again by the iteration, where it reports.
std::int32_t ConstrOrdRun::ccaRandomizedAxes(std::int32_t run, const PassView& v,
                                             const CanonicalCore* shared) {
    CanonicalCore own;
    const CanonicalCore* core = shared;
    if (!core) {
        if (std::int32_t s = own.prepare(v.y, n_, m_, v.r, v.c, false))
            return s;
        core = &own;
    }
    const std::int32_t a = std::min(v.a, MaxAxes);
    std::array<float, 3> eig{}, rho{};
    if (std::int32_t s = core->axes(v.z, v.k, a, eig.data(), rho.data()))
        return s;
    for (std::int32_t p = 0; p < a; ++p) {
        stats_[sz(run - 1)][sz(p)] = eig[sz(p)];
        stats_[sz(run - 1)][sz(3 + p)] = rho[sz(p)];
    }
    return 0;
}

// ---- RDA -------------------------------------------------------------------

std::int32_t ConstrOrdRun::rdaStage(std::int32_t run, const PassView& v, bool live) {
    // Not live, the pass runs on a worker thread: no gauge, no report, no
    // error report; a failure is only returned (the calling thread runs such
    // a pass again to report it). Run 1 is always live.
    const std::int32_t n = n_, m = m_, k = v.k;
    const std::size_t nn = sz(n), mm = sz(m), kk = sz(k);
    std::int32_t st = 0;
    if (live) {
        if (run == 1)
            calc::UPDATE("Performing RDA", calc::cancelFlag());
        else
            calc::UPDATE(runText("Randomization test.", run, runs_), calc::cancelFlag());
        if (std::int32_t c = cancelled())
            return c;
        std::int32_t shown = -1;
        if (calc::gaugeStepCancelled(1, runs_, run, shown))
            return cancelled();
    }
    calc::TextFile unwritten;
    calc::TextFile& report = live ? out : unwritten;
    if (run >= 2)
        return rdaRandomized(run, v, live, report);
    // Run 1 centres the responses in place; the randomized runs only read them.
    float* y = x_.values.data();
    const float* yv = y;
    std::vector<float>& bm = b_;
    double canonSum = 0.0;
    const bool standardized = o_.i(Item::RdaStandardization) == 2;
    if (run == 1) {
        std::vector<float> means;
        if (RESPVARCHECK(y, n, m, means, standardized ? 1 : 0, x_.colNames, out, st) != 0)
            return st;
        if (o_.i(Item::RdaCenteredResponse) == 1)
            CCADIMS(out, y, n, n, m, m, x_.rowNames, x_.colNames,
                    standardized ? "CENTERED AND STANDARDIZED RESPONSE MATRIX" : "CENTERED RESPONSE MATRIX");
        out.writeLine("");
        out.writeLine("Main matrix");
        if (TOTALVAR(y, n, m, v_, totalVar_, 1, out, st) != 0)
            return st;
        if (o_.i(Item::RdaCenteredPredictor) == 1)
            CCADIMS(out, z_.z.data(), n, n, k, k, x_.rowNames, z_.names, "CENTERED PREDICTOR MATRIX");
        std::vector<float> pv;
        double ptotal = 0.0;
        if (TOTALVAR(z_.z.data(), n, k, pv, ptotal, 0, out, st) != 0)
            return st;
        predSd_.assign(kk, 0.0f);
        for (std::size_t j = 0; j < kk; ++j)
            predSd_[j] = pv[j] > 0.0f ? std::sqrt(pv[j]) : 0.0f;
    }

    // The regression on the predictors as read and a constant, so that
    // they are centred in double precision (their single-precision centred
    // copy would lose digits of predictors close to collinear): the slopes
    // are those of the centred predictors. The coefficients stay in double
    // precision for the fitted values and the scores: near-collinear
    // predictors make them large and of opposite signs, and single
    // precision would cancel away digits of the fit.
    std::vector<float> design(nn * (kk + 1), 1.0f);
    std::copy(z_.raw.begin(), z_.raw.begin() + static_cast<std::ptrdiff_t>(nn * kk),
              design.begin() + static_cast<std::ptrdiff_t>(nn));
    RegressionProjector proj;
    if (proj.build(design.data(), n, k + 1, nullptr, st, live) != 0)
        return st;
    std::vector<double> bd(kk * mm, 0.0), withConstant(kk + 1);
    for (std::int32_t c = 0; c < m; ++c) {
        proj.coefficients(yv + sz(c) * nn, withConstant.data());
        std::copy(withConstant.begin() + 1, withConstant.end(),
                  bd.begin() + static_cast<std::ptrdiff_t>(sz(c) * kk));
    }
    bm.assign(kk * mm, 0.0f);
    for (std::size_t e = 0; e < kk * mm; ++e)
        bm[e] = static_cast<float>(bd[e]);

    std::array<float, 3> mu{};
    std::vector<float> uvec(mm * 3, 0.0f);
    if (run == 1) {
        // The fitted values are listed in single precision but analysed in
        // double: one response a billion times the others puts a first
        // eigenvalue of 1e16 beside a real one of a few units, which the
        // rounding of single-precision fitted values would swamp.
        std::vector<double> fitted(nn * mm, 0.0);
        fitted_.assign(nn * mm, 0.0f);
        resid_.assign(nn * mm, 0.0f);
        r2_.assign(mm, 0.0f);
        adjR2_.assign(mm, 0.0f);
        double sumR2 = 0.0, sumAdj = 0.0, fittedSquares = 0.0;
        for (std::int32_t c = 0; c < m; ++c) {
            const float* yc = y + sz(c) * nn;
            const double* bc = bd.data() + sz(c) * kk;
            float* fc = fitted_.data() + sz(c) * nn;
            float* ec = resid_.data() + sz(c) * nn;
            double sst = 0.0, ssr = 0.0, mean = 0.0;
            for (std::size_t i = 0; i < nn; ++i)
                for (std::size_t j = 0; j < kk; ++j)
                    mean += static_cast<double>(z_.raw[i + j * nn]) * bc[j];
            mean /= n;
            for (std::size_t i = 0; i < nn; ++i) {
                double f = -mean;
                for (std::size_t j = 0; j < kk; ++j)
                    f += static_cast<double>(z_.raw[i + j * nn]) * bc[j];
                fc[i] = static_cast<float>(f);
                fitted[i + sz(c) * nn] = f;
                ec[i] = static_cast<float>(static_cast<double>(yc[i]) - f);
                sst += static_cast<double>(yc[i]) * yc[i];
                ssr += static_cast<double>(yc[i]) * f;
                fittedSquares += f * f;
            }
            const float r2 = sst > 0.0 ? static_cast<float>(ssr / sst) : 0.0f;
            r2_[sz(c)] = r2;
            adjR2_[sz(c)] = n - k - 1 > 0
                                ? r2 - static_cast<float>(k) * (1.0f - r2) / static_cast<float>(n - k - 1)
                                : 0.0f;
            sumR2 += r2;
            sumAdj += adjR2_[sz(c)];
        }
        meanR2_ = sumR2 / m;
        meanAdjR2_ = sumAdj / m;
        if (std::int32_t s = rdaListings())
            return s;

        // Covariance matrix of the fitted values (of the standardized
        // responses when they were standardized) and its eigenanalysis.
        // With fewer rows than responses, and the matrix not to be listed,
        // from the rows' side: the n x n matrix of the centred fitted
        // values has the same nonzero eigenvalues, and the response
        // eigenvectors follow from its own.
        std::int32_t print = o_.i(Item::RdaCovarianceCorrelation);
        const bool rowSide = n < m && print != 1;
        const std::int32_t order = rowSide ? n : m;
        const std::size_t oo = sz(order);
        std::vector<float> work = fitted_;
        std::vector<double> cm;
        std::vector<float> fmeans(mm), fsds(mm), lambda(oo);
        try {
            cm.assign(oo * oo, 0.0);
        } catch (const std::bad_alloc&) {
            return calc::ERRREPORT(9, 0, 0, calc::errName());
        }
        double trace = 0.0;
        if (rowSide
                ? calc::MATMULTIPLYROWS(work.data(), n, m, x_.colNames, cm.data(), fmeans.data(), fsds.data(),
                                        calc::CrossProductsCovariance, quiet_, out, trace, st) != 0
                : calc::MATMULTIPLYMAT(work.data(), n, m, x_.colNames, cm.data(), fmeans.data(), fsds.data(),
                                       calc::CrossProductsCovariance, print, quiet_, out, trace, st) != 0)
            return st;
        o_.setI(Item::RdaCovarianceCorrelation, 0);
        quiet_ = 1;
        // The listing above is of the single-precision values; the
        // eigenanalysis takes the cross-products of the double ones (the
        // fitted values are centred already).
        if (rowSide) {
            calc::rowGram(fitted.data(), n, m, static_cast<double>(n - 1), cm.data());
        } else {
            for (std::size_t a = 0; a < mm; ++a)
                for (std::size_t b = 0; b <= a; ++b) {
                    double s = 0.0;
                    for (std::size_t i = 0; i < nn; ++i)
                        s += fitted[i + a * nn] * fitted[i + b * nn];
                    cm[a + b * mm] = s / (n - 1);
                    cm[b + a * mm] = s / (n - 1);
                }
        }
        if (calc::EIGENSYM(order, st, cm.data(), lambda.data(), 1) != 0) {
            if (st != 50)
                out.writeLine("Error in eigenanalysis routine.");
            return st;
        }
        fittedEigenvalues_ = lambda;
        std::vector<double> vectors;
        if (rowSide) {
            const std::int32_t axes = std::min(a_, n);
            std::vector<double> w(nn * sz(axes));
            for (std::int32_t p = 0; p < axes; ++p)
                std::copy_n(cm.data() + sz(n - 1 - p) * nn, nn,
                            w.begin() + static_cast<std::ptrdiff_t>(sz(p) * nn));
            vectors.assign(mm * sz(a_), 0.0);
            calc::rowSideEigenvectors(fitted.data(), n, m, nullptr, w.data(), a_, vectors.data());
        }
        // The sum of all canonical eigenvalues is the trace of the
        // covariance matrix of the fitted values: taken from them in double
        // precision, not summed from the single-precision eigenvalues.
        canonSum = fittedSquares / (n - 1);
        for (std::int32_t p = 0; p < a_; ++p) {
            mu[sz(p)] = p < order ? lambda[sz(p)] : 0.0f;
            const double* vec = rowSide ? vectors.data() + sz(p) * mm : cm.data() + sz(m - 1 - p) * mm;
            for (std::size_t c = 0; c < mm; ++c)
                uvec[c + sz(p) * mm] = static_cast<float>(vec[c]);
            // The axis's variance along its own vector, from the double
            // fitted values: an axis that is zero in exact arithmetic
            // comes out at the rounding of the double arithmetic, however
            // the eigenanalysis rounded its eigenvalue.
            double along = 0.0;
            for (std::size_t i = 0; i < nn && p < order; ++i) {
                double f = 0.0;
                for (std::size_t c = 0; c < mm; ++c)
                    f += fitted[i + c * nn] * vec[c];
                along += f * f;
            }
            axisVariance_[sz(p)] = along / (n - 1);
            // That variance is the axis's eigenvalue, rounded as the
            // double fitted values are rather than by u times the first
            // eigenvalue: a small axis beside a huge one keeps its digits.
            if (p < order)
                mu[sz(p)] = static_cast<float>(axisVariance_[sz(p)]);
        }
    }
    if (run == 1)
        canonSum_ = canonSum;
    stats_[sz(run - 1)][6] = static_cast<float>(canonSum);
    for (std::int32_t p = 0; p < v.a; ++p)
        stats_[sz(run - 1)][sz(p)] = mu[sz(p)];

    // Scores: F = Y U (response space), L = Yhat U = Z (B U) (fitted).
    std::vector<float> fsc(nn * 3, 0.0f), lsc(nn * 3, 0.0f);
    for (std::int32_t p = 0; p < v.a; ++p) {
        const float* up = uvec.data() + sz(p) * mm;
        std::vector<double> bu(kk, 0.0);
        for (std::size_t c = 0; c < mm; ++c)
            for (std::size_t j = 0; j < kk; ++j)
                bu[j] += bd[j + c * kk] * up[c];
        std::vector<double> facc(nn, 0.0);
        for (std::size_t c = 0; c < mm; ++c) {
            const float* yc = yv + c * nn;
            const double uc = up[c];
            for (std::size_t i = 0; i < nn; ++i)
                facc[i] += static_cast<double>(yc[i]) * uc;
        }
        for (std::size_t i = 0; i < nn; ++i) {
            double l = 0.0;
            for (std::size_t j = 0; j < kk; ++j)
                l += static_cast<double>(v.z[i + j * nn]) * bu[j];
            fsc[i + sz(p) * nn] = static_cast<float>(facc[i]);
            lsc[i + sz(p) * nn] = static_cast<float>(l);
        }
    }
    for (std::int32_t p = 0; p < MaxAxes; ++p) {
        float rho = 0.0f, tau = 0.0f;
        // A zero axis has no scores to correlate: it ends the run once the
        // report is written.
        if (p < v.a && !(run == 1 && rdaAxisIsZero(p))) {
            st = 0;
            WCORR(lsc.data() + sz(p) * nn, fsc.data() + sz(p) * nn, rho, n, nullptr, 0, report, st);
            if (st != 0) {
                report.writeLine(
                    " Error returning from subroutine WCORR, calculating correlation between site scores");
                return live ? calc::ERRREPORT(26, 0, 0, calc::errName()) : 26;
            }
            if (run == 1) {
                std::vector<float> cx(lsc.begin() + static_cast<std::ptrdiff_t>(sz(p) * nn),
                                      lsc.begin() + static_cast<std::ptrdiff_t>(sz(p + 1) * nn));
                std::vector<float> cy(fsc.begin() + static_cast<std::ptrdiff_t>(sz(p) * nn),
                                      fsc.begin() + static_cast<std::ptrdiff_t>(sz(p + 1) * nn));
                if (calc::KENDALL(cx.data(), cy.data(), tau, n, st, out) != 0)
                    return st;
            }
        }
        stats_[sz(run - 1)][sz(3 + p)] = rho;
        if (run == 1) {
            rho_[sz(p)] = rho;
            tau_[sz(p)] = tau;
        }
    }
    if (run == 1) {
        eig_ = mu;
        lc_ = std::move(lsc);
        fs_ = std::move(fsc);
        cs_ = std::move(uvec);
    }
    return 0;
}

// An RDA axis is zero when the fitted values have nothing along it beyond
// the rounding of the double arithmetic that made them: an axis that is
// zero in exact arithmetic comes out at about u^2 (u = 2^-53) times the
// first axis's variance for each of the n m fitted values. Its eigenvalue
// cannot tell: the eigenanalysis rounds every eigenvalue by about u times
// the first. An axis above that is real however small beside the first
// (one count of a billion among counts of a few units).
bool ConstrOrdRun::rdaAxisIsZero(std::int32_t p) const {
    const double zeroLevel =
        static_cast<double>(std::max(m_, 1)) * std::max(n_, 1) * DBL_EPSILON * DBL_EPSILON * axisVariance_[0];
    return axisVariance_[sz(p)] <= zeroLevel;
}

// Sum of a[i] b[i] in double precision, four partial sums for speed.
double dotProduct(const float* a, const float* b, std::size_t n) {
    double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0;
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        s0 += static_cast<double>(a[i]) * b[i];
        s1 += static_cast<double>(a[i + 1]) * b[i + 1];
        s2 += static_cast<double>(a[i + 2]) * b[i + 2];
        s3 += static_cast<double>(a[i + 3]) * b[i + 3];
    }
    for (; i < n; ++i)
        s0 += static_cast<double>(a[i]) * b[i];
    return (s0 + s1) + (s2 + s3);
}

// What the randomized RDA runs need of the (centred) responses, which they
// do not change: their column sums and, when the runs make it worth its
// order n m^2, their cross-products Y'Y. Status: 0 or 9 (reported).
std::int32_t ConstrOrdRun::rdaResponseSums() {
    const std::size_t nn = sz(n_), mm = sz(m_);
    const std::int32_t passes = runs_ - 1;
    const double m = m_;
    const bool gram = m_ <= n_ && m * m * sizeof(double) <= PassCopyBudget &&
                      m / 2.0 < static_cast<double>(passes) * std::max(1, std::min(a_, MaxAxes));
    try {
        responseSums_.assign(mm, 0.0);
        responseGram_.clear();
        if (gram)
            responseGram_.assign(mm * mm, 0.0);
    } catch (const std::bad_alloc&) {
        return calc::ERRREPORT(9, 0, 0, calc::errName());
    }
    const float* y = x_.values.data();
    for (std::size_t c = 0; c < mm; ++c) {
        double s = 0.0;
        for (std::size_t i = 0; i < nn; ++i)
            s += y[i + c * nn];
        responseSums_[c] = s;
        if (gram)
            for (std::size_t d = 0; d <= c; ++d)
                responseGram_[c + d * mm] = responseGram_[d + c * mm] =
                    dotProduct(y + c * nn, y + d * nn, nn);
    }
    return 0;
}

// out = A B for the k x k matrix `a` and the k x m matrix `b`, both held
// column by column; the sums are taken in double.
template <class T>
void multiplySquare(const std::vector<double>& a, const std::vector<T>& b, std::size_t kk, std::size_t mm,
                    std::vector<double>& out) {
    for (std::size_t c = 0; c < mm; ++c)
        for (std::size_t j = 0; j < kk; ++j) {
            double s = 0.0;
            for (std::size_t l = 0; l < kk; ++l)
                s += a[j + l * kk] * b[l + c * kk];
            out[j + c * kk] = s;
        }
}

// A randomized RDA run: the regression coefficients B = (Z'Z)^-1 Z'Y from
// the k x m products Z'Y, the eigenvalues from the k x k core of the
// regression, and each axis's correlation between its fitted scores L = Z B u
// and its response-space scores F = Y u from sums over Z'Y, Z'Z and Y'Y
// (or one pass over Y), not from the n-value scores themselves.
std::int32_t ConstrOrdRun::rdaRandomized(std::int32_t run, const PassView& v, bool live,
                                         calc::TextFile& report) {
    const std::int32_t n = n_, m = m_, k = v.k;
    const std::size_t nn = sz(n), mm = sz(m), kk = sz(k);
    const float* yv = v.y;
    std::int32_t st = 0;
    const auto fail = [&](std::int32_t code, std::int32_t fileCode) {
        return live ? calc::ERRREPORT(code, fileCode, 0, calc::errName()) : code;
    };
    std::vector<double> zz(kk * kk), inv(kk * kk), zty(kk * mm), bd(kk * mm), zsum(kk, 0.0);
    for (std::size_t j = 0; j < kk; ++j) {
        const float* zj = v.z + j * nn;
        for (std::size_t i = 0; i < nn; ++i)
            zsum[j] += zj[i];
        for (std::size_t l = 0; l <= j; ++l)
            zz[j + l * kk] = zz[l + j * kk] = dotProduct(zj, v.z + l * nn, nn);
    }
    for (std::size_t c = 0; c < mm; ++c)
        for (std::size_t j = 0; j < kk; ++j)
            zty[j + c * kk] = dotProduct(v.z + j * nn, yv + c * nn, nn);
    // (Z'Z)^-1 on the unit-diagonal scaling, so that the pivot tolerance
    // tests collinearity whatever the units; Z'Z is the same for every row
    // order, and the predictors kept in run 1 pass the test however close
    // to collinear.
    std::vector<double> scale(kk);
    for (std::size_t j = 0; j < kk; ++j) {
        if (!(zz[j + j * kk] > 0.0))
            return fail(calc::SingularMatrix, 0);
        scale[j] = 1.0 / std::sqrt(zz[j + j * kk]);
    }
    for (std::size_t j = 0; j < kk; ++j)
        for (std::size_t l = 0; l < kk; ++l)
            inv[j + l * kk] = zz[j + l * kk] * scale[j] * scale[l];
    if (calc::MATINVERSE(inv.data(), k, k, st, NormalEquationsPivot) != 0)
        return fail(st, st == 9 ? 1 : 0);
    for (std::size_t j = 0; j < kk; ++j)
        for (std::size_t l = 0; l < kk; ++l)
            inv[j + l * kk] *= scale[j] * scale[l];
    multiplySquare(inv, zty, kk, mm, bd);
    std::vector<float> bm(kk * mm);
    for (std::size_t e = 0; e < kk * mm; ++e)
        bm[e] = static_cast<float>(bd[e]);

    double canonSum = 0.0;
    std::array<float, 3> mu{};
    std::vector<float> uvec(mm * 3, 0.0f);
    {
        // The m x m cross-products B'GB (G = Z'Z/(n-1)) has the nonzero
        // eigenvalues of the k x k core G^1/2 BB' G^1/2; its eigenvector w
        // gives the response eigenvector B'G^1/2 w / sqrt(mu).
        std::vector<double> g(kk * kk), gv(kk * kk), root(kk * kk, 0.0), core(kk * kk, 0.0), t(kk * mm);
        std::vector<float> gl(kk), cl(kk);
        for (std::size_t e = 0; e < kk * kk; ++e)
            g[e] = zz[e] / (n - 1);
        gv = g;
        std::int32_t row = 0;
        if (live ? calc::EIGENSYM(k, st, gv.data(), gl.data(), 0) != 0
                 : calc::EIGENSYMUNREPORTED(k, st, row, gv.data(), gl.data(),
                                            calc::EigenMode::ValuesAndVectors) != 0)
            return st;
        for (std::size_t e = 0; e < kk; ++e) {
            const double ev = std::max(0.0, static_cast<double>(gl[kk - 1 - e]));
            const double* vec = gv.data() + e * kk; // ascending order of eigenvalue
            const double sr = std::sqrt(ev);
            for (std::size_t j = 0; j < kk; ++j)
                for (std::size_t l = 0; l < kk; ++l)
                    root[j + l * kk] += vec[j] * sr * vec[l];
        }
        // t = G^1/2 B (k x m)
        multiplySquare(root, bm, kk, mm, t);
        for (std::size_t j = 0; j < kk; ++j)
            for (std::size_t l = 0; l <= j; ++l) {
                double s = 0.0;
                for (std::size_t c = 0; c < mm; ++c)
                    s += t[j + c * kk] * t[l + c * kk];
                core[j + l * kk] = core[l + j * kk] = s;
            }
        if (live ? calc::EIGENSYM(k, st, core.data(), cl.data(), 0) != 0
                 : calc::EIGENSYMUNREPORTED(k, st, row, core.data(), cl.data(),
                                            calc::EigenMode::ValuesAndVectors) != 0) {
            report.writeLine("Error in eigenanalysis routine.");
            return st;
        }
        for (std::int32_t i = 0; i < std::min(v.h, k); ++i)
            canonSum += cl[sz(i)];
        for (std::int32_t p = 0; p < v.a && p < k; ++p) {
            mu[sz(p)] = cl[sz(p)];
            const double* wv = core.data() + sz(k - 1 - p) * kk;
            for (std::size_t c = 0; c < mm; ++c) {
                double s = 0.0;
                for (std::size_t j = 0; j < kk; ++j)
                    s += t[j + c * kk] * wv[j];
                uvec[c + sz(p) * mm] = static_cast<float>(s);
            }
        }
    }
    stats_[sz(run - 1)][6] = static_cast<float>(canonSum);
    for (std::int32_t p = 0; p < v.a; ++p)
        stats_[sz(run - 1)][sz(p)] = mu[sz(p)];

    std::vector<double> facc;
    for (std::int32_t p = 0; p < MaxAxes; ++p) {
        float rho = 0.0f;
        if (p < v.a) {
            const float* up = uvec.data() + sz(p) * mm;
            std::vector<double> bu(kk, 0.0), zu(kk, 0.0);
            for (std::size_t c = 0; c < mm; ++c)
                for (std::size_t j = 0; j < kk; ++j) {
                    bu[j] += bd[j + c * kk] * up[c];
                    zu[j] += zty[j + c * kk] * up[c];
                }
            // Sums of L, F, L^2, F^2 and L F over the rows.
            double sl = 0.0, sll = 0.0, slf = 0.0, sf = 0.0, sff = 0.0;
            for (std::size_t j = 0; j < kk; ++j) {
                sl += zsum[j] * bu[j];
                slf += bu[j] * zu[j];
                for (std::size_t l = 0; l < kk; ++l)
                    sll += bu[j] * zz[j + l * kk] * bu[l];
            }
            for (std::size_t c = 0; c < mm; ++c)
                sf += responseSums_[c] * up[c];
            if (!responseGram_.empty()) {
                for (std::size_t c = 0; c < mm; ++c) {
                    const double* gc = responseGram_.data() + c * mm;
                    double s = 0.0;
                    for (std::size_t d = 0; d < mm; ++d)
                        s += gc[d] * up[d];
                    sff += up[c] * s;
                }
            } else {
                facc.assign(nn, 0.0);
                for (std::size_t c = 0; c < mm; ++c) {
                    const float* yc = yv + c * nn;
                    const double uc = up[c];
                    for (std::size_t i = 0; i < nn; ++i)
                        facc[i] += static_cast<double>(yc[i]) * uc;
                }
                for (std::size_t i = 0; i < nn; ++i)
                    sff += facc[i] * facc[i];
            }
            const double ml = sl / n, mf = sf / n;
            const double sxy = slf - n * ml * mf, sxx = sll - n * ml * ml, syy = sff - n * mf * mf;
            if (!(sxx * syy > 0.0)) {
                report.writeLine(" Error in subroutine WCORR, attempt to divide by zero.");
                report.writeLine(
                    " Error returning from subroutine WCORR, calculating correlation between site scores");
                return fail(26, 0);
            }
            rho = static_cast<float>(sxy / std::sqrt(syy * sxx));
        }
        stats_[sz(run - 1)][sz(3 + p)] = rho;
    }
    return 0;
}

std::int32_t ConstrOrdRun::rdaListings() {
    const std::int32_t n = n_, m = m_, k = z_.m2;
    const std::size_t kk = sz(k);
    auto header = [&] {
        out.writeLine("Response     Predictors -->");
        std::string line = fmt::X(16);
        for (std::int32_t j = 0; j < k; ++j)
            line += fmt::A(z_.names[sz(j)], 12) + " ";
        out.writeLine(line);
    };
    auto rows = [&](bool standardizedCoefficients) {
        for (std::int32_t c = 0; c < m; ++c) {
            std::string line = fmt::A(x_.colNames[sz(c)], 12) + " ";
            for (std::int32_t j = 0; j < k; ++j) {
                if (j > 0 && j % 1000 == 0) {
                    out.writeLine(line);
                    line.clear();
                }
                double v = b_[sz(j) + sz(c) * kk];
                // A response without variance has coefficients 0 and is
                // explained by nothing.
                if (standardizedCoefficients)
                    v = v_[sz(c)] > 0.0f ? v * predSd_[sz(j)] / std::sqrt(static_cast<double>(v_[sz(c)]))
                                         : 0.0;
                line += fmt::G(v, 13, 4);
            }
            out.writeLine(line);
        }
    };
    if (o_.i(Item::RdaUnstandardizedRegression) == 1) {
        out.writeLine("");
        out.writeLine("UNSTANDARDIZED REGRESSION COEFFICIENTS");
        switch (o_.i(Item::RdaStandardization)) {
        case 0:
            out.writeLine("Response variables neither centered or standardized.");
            break;
        case 1:
            out.writeLine("Response variables are centered on their means but not standardized");
            break;
        case 2:
            out.writeLine("Response variables are standardized (centered and with unit variance)");
            break;
        default:
            out.writeLine("Centering/standardization option not recognized");
            return calc::ERRREPORT(60, 0, 0, calc::errName());
        }
        header();
        rows(false);
    }
    if (o_.i(Item::RdaStandardizedRegression) == 1) {
        out.writeLine("");
        out.writeLine("STANDARDIZED REGRESSION COEFFICIENTS");
        header();
        rows(true);
    }
    if (o_.i(Item::RdaRawRSquared) == 1) {
        out.writeLine("");
        out.writeLine("COEFFICIENTS OF DETERMINATION (R-squared)");
        out.writeLine("Response          R-sqr      Adj.R-sqr");
        for (std::int32_t c = 0; c < m; ++c)
            out.writeLine(fmt::A(x_.colNames[sz(c)], 12) + fmt::FE(r2_[sz(c)], 12, 4) +
                          fmt::FE(adjR2_[sz(c)], 14, 4));
        out.writeLine("    Averages" + fmt::FE(meanR2_, 12, 4) + fmt::FE(meanAdjR2_, 14, 4));
    }
    if (o_.i(Item::RdaFittedValues) == 1)
        CCADIMS(out, fitted_.data(), n, n, std::min(m, 100), m, x_.rowNames, x_.colNames,
                "MATRIX OF FITTED VALUES");
    if (o_.i(Item::RdaResiduals) == 1)
        CCADIMS(out, resid_.data(), n, n, std::min(m, 100), m, x_.rowNames, x_.colNames,
                "MATRIX OF UNSTANDARDIZED RESIDUALS");
    return 0;
}

// ---- results of run 1 --------------------------------------------------------

std::int32_t ConstrOrdRun::results() {
    const std::int32_t n = n_, m = m_, k = z_.m2;
    const std::size_t nn = sz(n), mm = sz(m), kk = sz(k);
    const std::int32_t t = cca() ? 3 : a_;
    out.writeLine(std::string(77, '-'));
    const double total = cca() ? inertia_ : totalVar_;
    // A model whose predictors leave no residual degrees of freedom
    // explains all the variation, and lists every canonical axis, which
    // may be more than the three of the tables, so that its cumulative
    // share ends at all of it. A CCA says so as RDA does; its eigenvalues
    // come from the eigenproblem in the space of the predictors, RDA's
    // from the eigenanalysis of the fitted values that gave its axes.
    const bool saturated = residualDf() <= 0;
    const bool saturatedCca = cca() && saturated;
    std::vector<float> allCanonical;
    if (saturated && h_ > 3) {
        if (cca()) {
            const PassView v = ownView();
            CanonicalCore core;
            std::vector<float> rho(sz(h_));
            allCanonical.assign(sz(h_), 0.0f);
            if (core.prepare(v.y, n_, m_, v.r, v.c, false) != 0 ||
                core.axes(v.z, v.k, h_, allCanonical.data(), rho.data()) != 0)
                allCanonical.clear();
        } else if (fittedEigenvalues_.size() >= sz(h_)) {
            allCanonical.assign(fittedEigenvalues_.begin(),
                                fittedEigenvalues_.begin() + static_cast<std::ptrdiff_t>(h_));
        }
    }
    if (!cca() || saturatedCca) {
        out.writeLine("");
        out.writeLine("");
        out.writeLine("ADJUSTED VARIATION IN MAIN MATRIX REPRESENTED BY SECOND MATRIX");
        out.writeLine(fmt::X(10) + fmt::I(h_, 5) + " = number of canonical axes");
        // Saturated, the fitted values are the data: every unit of the
        // inertia is canonical.
        out.writeLine(fmt::G(cca() ? inertia_ : canonSum_, 15, 6) + " = sum of all canonical eigenvalues");
        out.writeLine(fmt::G(total, 15, 6) + " = total variance in response variables (main matrix)");
        double unadj = 100.0, adj = 0.0;
        if (cca()) {
            // No residual degrees of freedom: the adjusted line is undefined.
        } else if (o_.i(Item::RdaStandardization) == 1) {
            unadj = percentOf(canonSum_, totalVar_);
            adj = 100.0 - (n - 1) * (100.0 - unadj) / (n - k - 1);
        } else {
            unadj = std::clamp(100.0 * meanR2_, 0.0, 100.0);
            adj = std::min(100.0 * meanAdjR2_, 100.0);
        }
        out.writeLine(fmt::FE(unadj, 15, 6) +
                      " = unadjusted percentage of variance in main matrix explained by predictors");
        // Without residual degrees of freedom the adjustment divides by zero.
        if (residualDf() > 0)
            out.writeLine(fmt::FE(adj, 15, 6) +
                          " = ADJUSTED percentage of variance in main matrix explained by predictors");
        else
            out.writeLine(std::string(6, ' ') +
                          "undefined = ADJUSTED percentage of variance in main matrix explained "
                          "by predictors (no residual degrees of freedom)");
        if (cca() || o_.i(Item::RdaStandardization) == 1)
            out.writeLine(fmt::X(15) + EzekielText);
        else
            out.writeLine(fmt::X(15) + "   using averages of R\xB2 for individual standardized variables.");
    }
    out.writeLine("");
    out.writeLine("");
    out.writeLine("AXIS SUMMARY STATISTICS");
    if (cca() && !saturatedCca)
        out.writeLine("Number of canonical axes:" + fmt::I(a_, 2));
    else
        out.writeLine("Number of canonical axes:" + fmt::I(a_, 2) + " of" + fmt::I(h_, 6) + " possible.");
    if (cca())
        out.writeLine("Total variance (\"inertia\") in the species data:" + fmt::FE(inertia_, 9, 4));
    else
        out.writeLine("Total variance in the species data:" + fmt::G(totalVar_, 14, 4));
    out.writeLine(std::string(59, '-'));
    out.writeLine(fmt::X(32) + "   Axis 1   Axis 2   Axis 3");
    out.writeLine(std::string(59, '-'));
    std::string eigLine = fmt::A("Eigenvalue", 32), pctLine = "     % of variance explained    ",
                cumLine = "     Cumulative % explained     ";
    double cum = 0.0;
    for (std::int32_t p = 0; p < 3; ++p) {
        const bool shown = cca() || p < a_;
        const double e = shown ? eig_[sz(p)] : 0.0;
        const double pct = shown ? percentOf(e, total) : 0.0;
        cum = std::min(cum + pct, 100.0);
        eigLine += fmt::FE(e, 9, 3);
        pctLine += fmt::FE(pct, 9, 1);
        cumLine += fmt::FE(cum, 9, 1);
    }
    out.writeLine(eigLine);
    out.writeLine(fmt::A("Variance in species data", 32));
    out.writeLine(pctLine);
    out.writeLine(cumLine);
    if (!allCanonical.empty()) {
        // Ten axes to a line, under the columns of the table.
        std::string eigAll = fmt::A("All" + fmt::I(h_, 3) + " canonical axes", 32);
        std::string cumAll = "     Cumulative % explained     ";
        double sum = 0.0;
        for (std::int32_t p = 0; p < h_; ++p) {
            if (p > 0 && p % 10 == 0) {
                out.writeLine(eigAll);
                out.writeLine(cumAll);
                eigAll = cumAll = fmt::X(32);
            }
            sum = std::min(sum + percentOf(allCanonical[sz(p)], total), 100.0);
            eigAll += fmt::FE(allCanonical[sz(p)], 9, 3);
            cumAll += fmt::FE(sum, 9, 1);
        }
        out.writeLine(eigAll);
        out.writeLine(cumAll);
    }
    std::string pl = cca() ? "Pearson Correlation, Spp-Envt*  " : "Pearson Corr., Response-Pred.*  ";
    std::string kl = cca() ? "Kendall (Rank) Corr., Spp-Envt  " : "Kendall Corr., Response-Pred.   ";
    for (std::int32_t p = 0; p < 3; ++p) {
        pl += fmt::FE(rho_[sz(p)], 9, 3);
        kl += fmt::FE(tau_[sz(p)], 9, 3);
    }
    out.writeLine(pl);
    out.writeLine(kl);
    out.writeLine(std::string(59, '-'));
    if (cca()) {
        out.writeLine("* Correlation between sample scores for an axis derived from the species");
        out.writeLine("     data and the sample scores that are linear combinations of the");
        out.writeLine("     environmental variables. Set to 0.000 if axis is not canonical.");
    } else {
        out.writeLine("* Correlation between sample scores for an axis derived from the response");
        out.writeLine("     variables (main matrix) and the sample scores that are linear combinations");
        out.writeLine("     of the predictors (second matrix).");
        out.writeLine("     Set to 0.000 if axis is not canonical.");
    }

    const bool hill = o_.i(Item::CcaScaledBy) == 2;
    if (cca()) {
        out.writeLine("");
        out.writeLine("");
        out.writeLine("MULTIPLE REGRESSION RESULTS:");
        out.writeLine("Regression of " + std::string(fmt::trimRight(x_.rowEntity)) + " in " +
                      std::string(fmt::trimRight(x_.colEntity)) + " space on " + fmt::A(z2_.colEntity, 12));
        out.writeLine(std::string(90, '-'));
        out.writeLine(fmt::X(38) + "Canonical Coefficients");
        out.writeLine(fmt::X(23) + std::string(67, '-'));
        out.writeLine(fmt::X(29) + "Standardized" + fmt::X(16) + "Original Units");
        out.writeLine(fmt::X(23) + std::string(24, '-') + fmt::X(2) + std::string(30, '-'));
        out.writeLine(
            "         Variable      Axis 1  Axis 2  Axis 3     Axis 1     Axis 2     Axis 3    S.Dev");
        out.writeLine(std::string(90, '-'));
        for (std::int32_t p = 0; p < 3; ++p) {
            const double lam = eig_[sz(p)];
            double f = std::sqrt(std::pow(lam, static_cast<double>(alpha_)));
            if (hill) {
                if (lam >= 1.0)
                    return calc::ERRREPORT(187, 0, 0, calc::errName());
                f = std::sqrt(std::pow(lam, static_cast<double>(alpha_)) / (1.0 - lam));
            }
            for (std::size_t j = 0; j < kk; ++j)
                coef_[j + sz(p) * kk] = static_cast<float>(f * coef_[j + sz(p) * kk] / lam);
        }
        // Each column of coefficients in one form, over the predictors listed.
        std::vector<float> standardized, original;
        for (std::int32_t p = 0; p < 3; ++p)
            for (std::int32_t j = 0; j < k; ++j)
                if (sd_[sz(j)] != 0.0f) {
                    standardized.push_back(coef_[sz(j) + sz(p) * kk]);
                    original.push_back(coef_[sz(j) + sz(p) * kk] / sd_[sz(j)]);
                }
        const std::size_t listed = standardized.size() / 3;
        std::vector<fmt::ColumnForm> standardizedForms, originalForms;
        for (std::size_t p = 0; p < 3; ++p) {
            standardizedForms.emplace_back(standardized.data() + p * listed, listed, 8, 3);
            originalForms.emplace_back(original.data() + p * listed, listed, 11, 3);
        }
        for (std::int32_t j = 0; j < k; ++j) {
            const float s = sd_[sz(j)];
            if (s == 0.0f)
                continue;
            std::string line = fmt::I(j + 1, 8) + " " + fmt::A(z_.names[sz(j)], 12);
            for (std::int32_t p = 0; p < 3; ++p)
                line += standardizedForms[sz(p)](coef_[sz(j) + sz(p) * kk]);
            line += " ";
            for (std::int32_t p = 0; p < 3; ++p)
                line += originalForms[sz(p)](coef_[sz(j) + sz(p) * kk] / s);
            line += fmt::E(s, 11, 3);
            if (!out.writeLine(line))
                out.writeLine("Error writing coefficients. Possible multicollinearity problem.");
        }
        out.writeLine(std::string(90, '-'));
        if (a_ < 3)
            out.writeLine("NOTE:  Only the first" + fmt::I(a_, 2) + " axes have canonical coefficients.");
    }

    // Scaling of the scores.
    float phi = 1.0f;
    if (cca()) {
        for (std::int32_t p = 0; p < 3; ++p) {
            const double lam = eig_[sz(p)];
            if (lam <= 1.0e-8)
                return calc::ERRREPORT(101, 0, 0, calc::errName());
            const double e = std::sqrt(std::pow(lam, static_cast<double>(alpha_)));
            double hk = 1.0;
            if (hill) {
                if (lam >= 1.0)
                    return calc::ERRREPORT(187, 0, 0, calc::errName());
                hk = std::sqrt(1.0 / (1.0 - lam));
            }
            for (std::size_t i = 0; i < nn; ++i) {
                lc_[i + sz(p) * nn] = static_cast<float>(lc_[i + sz(p) * nn] * e * hk);
                fs_[i + sz(p) * nn] = static_cast<float>(fs_[i + sz(p) * nn] * e * hk / lam);
            }
            for (std::size_t j = 0; j < mm; ++j)
                cs_[j + sz(p) * mm] = static_cast<float>(cs_[j + sz(p) * mm] * hk / e);
        }
    } else {
        for (std::int32_t p = 0; p < a_; ++p) {
            const double mu = eig_[sz(p)];
            if (mu >= 0.0 && rdaAxisIsZero(p)) {
                out.writeLine("");
                out.writeLine("");
                out.writeLine("Zero eigenvalue found:" + fmt::G(mu, 17, 7) + " for canonical axis" +
                              fmt::I(p + 1, 2));
                return calc::ERRREPORT(101, 0, 0, calc::errName());
            }
            if (mu < 0.0) {
                out.writeLine("");
                out.writeLine("");
                out.writeLine("Negative eigenvalue found:" + fmt::G(mu, 17, 7) + " for axis" +
                              fmt::I(p + 1, 2));
                return calc::ERRREPORT(101, 0, 0, calc::errName());
            }
            if (o_.i(Item::RdaScaling) == 2) {
                const double s = std::sqrt(mu);
                for (std::size_t i = 0; i < nn; ++i) {
                    lc_[i + sz(p) * nn] = static_cast<float>(lc_[i + sz(p) * nn] / s);
                    fs_[i + sz(p) * nn] = static_cast<float>(fs_[i + sz(p) * nn] / s);
                }
                for (std::size_t j = 0; j < mm; ++j)
                    cs_[j + sz(p) * mm] = static_cast<float>(cs_[j + sz(p) * mm] / s);
            }
        }
        if (o_.i(Item::RdaScaling) == 1) {
            std::int32_t st = 0;
            const float* sites = o_.i(Item::RdaSiteScores) == 1 ? lc_.data() : fs_.data();
            if (calc::BIPLOTINFL(n, m, t, sites, cs_.data(), out, phi, st) != 0)
                return st;
        }
    }

    // Row scores.
    std::int32_t st = 0;
    const bool withTotals = cca();
    out.writeLine("");
    out.writeLine("");
    if (cca())
        out.writeLine("Scores that are derived from the scores of " +
                      std::string(fmt::trimRight(x_.colEntity)) + " (WA Scores)");
    else
        out.writeLine("Site scores in response variable space: " + fmt::A(x_.colEntity, 12));
    if (CCAGRAPHS(out, n, x_.rowNames, x_.rowEntity, fs_.data(), t, 3, r_.data(),
                  o_.i(Item::CcaScoreGraph) == 2 ? 1 : 0, wf::GraphRowFile, o_.text(Item::Description),
                  withTotals, 0, st) != 0)
        return st;
    out.writeLine("");
    out.writeLine("");
    out.writeLine("Scores that are linear combinations of " + std::string(fmt::trimRight(z2_.colEntity)) +
                  " (LC Scores)");
    if (CCAGRAPHS(out, n, x_.rowNames, x_.rowEntity, lc_.data(), t, 3, r_.data(),
                  o_.i(Item::CcaScoreGraph) == 1 ? 1 : 0, wf::GraphRowFile, o_.text(Item::Description),
                  withTotals, 0, st) != 0)
        return st;
    if (CCAGRAPHS(out, m, x_.colNames, x_.colEntity, cs_.data(), t, 3, c_.data(), 1, wf::GraphColFile,
                  o_.text(Item::Description), withTotals, cca() ? 0 : 1, st) != 0)
        return st;
    return biplotSection(phi);
}

std::int32_t ConstrOrdRun::biplotSection(float phi) {
    const std::int32_t n = n_, k = z_.m2;
    const std::size_t nn = sz(n);
    const std::int32_t t = cca() ? 3 : a_;
    const std::int32_t weighted = cca() ? 1 : 0;
    const float* w = cca() ? w_.data() : nullptr;
    const std::string head =
        fmt::X(8) + "Variable     " + fmt::X(5) + "Axis 1" + fmt::X(2) + "Axis 2" + fmt::X(2) + "Axis 3";
    out.writeLine("CORRELATIONS AND BIPLOT SCORES for" + fmt::I(k, 8) + " " + fmt::A(z2_.colEntity, 12));
    out.writeLine(std::string(76, '-'));
    out.writeLine(fmt::X(31) + "Correlations*" + fmt::X(15) + "Biplot Scores");
    out.writeLine(head + fmt::X(5) + "Axis 1" + fmt::X(2) + "Axis 2" + fmt::X(2) + "Axis 3");
    out.writeLine(std::string(76, '-'));
    // Predictor j's weighted correlations with the first three axes of
    // `scores` (n x 3; 0.000 past the axes kept) into q; false once the
    // failure is written and reported.
    std::int32_t failed = 0;
    const auto correlate = [&](const std::vector<float>& scores, std::int32_t j, const char* which,
                               std::array<float, 3>& q) {
        for (std::int32_t p = 0; p < std::min(a_, 3); ++p) {
            std::int32_t st = 0;
            WCORR(scores.data() + sz(p) * nn, z_.z.data() + sz(j) * nn, q[sz(p)], n, w, weighted, out, st,
                  Spread::Computed, Spread::AsRead);
            if (st != 0) {
                out.writeLine(std::string(" Error calculting ") + which + " correlations.");
                failed = calc::ERRREPORT(26, 0, 0, calc::errName());
                return false;
            }
        }
        return true;
    };
    // Each axis' correlations in one form down the table.
    const auto correlationForms = [](const std::vector<std::array<float, 3>>& table) {
        std::vector<fmt::ColumnForm> axes;
        std::vector<float> column(table.size());
        for (std::size_t p = 0; p < 3; ++p) {
            for (std::size_t j = 0; j < table.size(); ++j)
                column[j] = table[j][p];
            axes.emplace_back(column.data(), column.size(), 8, 3);
        }
        return axes;
    };
    // The predictor's number, name and its three correlations.
    const auto correlationLine = [&](std::int32_t j, const std::array<float, 3>& q,
                                     const std::vector<fmt::ColumnForm>& axes) {
        std::string line = fmt::I(j + 1, 8) + " " + fmt::A(z_.names[sz(j)], 12) + fmt::X(3);
        for (std::size_t p = 0; p < 3; ++p)
            line += axes[p](q[p]);
        return line;
    };
    std::array<double, 3> g{};
    for (std::int32_t p = 0; p < t; ++p) {
        const double lam = eig_[sz(p)];
        if (!cca())
            g[sz(p)] = o_.i(Item::RdaScaling) == 1 ? std::sqrt(lam / totalVar_) * phi : 1.0;
        else if (o_.i(Item::CcaScaledBy) == 2)
            g[sz(p)] = std::sqrt(std::pow(lam, static_cast<double>(alpha_)) * (1.0 - lam));
        else
            g[sz(p)] = std::sqrt(std::pow(lam, static_cast<double>(alpha_)));
    }
    calc::TextFile graph;
    if (!graph.open(wf::GraphColFile, calc::TextFile::Mode::Append))
        return calc::ERRREPORT(10, 0, 0, calc::errName());
    // The correlations of every predictor first, so that each column of
    // biplot scores takes one form; a failure keeps the lines before it.
    std::vector<std::array<float, 3>> correlations;
    std::vector<double> biplot(sz(k) * 3, 0.0); // column by column
    for (std::int32_t j = 0; j < k; ++j) {
        std::array<float, 3> q{};
        if (!correlate(lc_, j, "intraset", q))
            break;
        correlations.push_back(q);
        for (std::int32_t p = 0; p < t && p < 3; ++p)
            biplot[sz(j) + sz(p) * sz(k)] = q[sz(p)] * g[sz(p)];
    }
    const std::size_t done = correlations.size();
    std::vector<fmt::ColumnForm> forms, graphForms;
    for (std::int32_t p = 0; p < 3; ++p) {
        forms.emplace_back(biplot.data() + sz(p) * sz(k), done, 8, 3, 7);
        // The biplot lines follow the species in the graph file, in the
        // form of their axis there.
        graphForms.push_back(calc::graphAxisForm(cs_.data() + sz(p) * sz(m_), m_));
    }
    const std::vector<fmt::ColumnForm> intraSet = correlationForms(correlations);
    for (std::size_t j = 0; j < done; ++j) {
        std::string line =
            correlationLine(static_cast<std::int32_t>(j), correlations[j], intraSet) + fmt::X(3);
        std::string gline = fmt::A(z_.names[j], 12);
        for (std::int32_t p = 0; p < 3; ++p) {
            const double bs = biplot[j + sz(p) * sz(k)];
            line += forms[sz(p)](bs);
            if (p < t)
                gline += graphForms[sz(p)](bs);
        }
        out.writeLine(line);
        graph.writeLine(gline);
    }
    if (failed != 0)
        return failed;
    graph.close();
    if (cca()) {
        out.writeLine(
            "* Correlations are \"intra-set correlations\" of ter Braak (1986, Ecology 67:1167-1179).");
    } else {
        out.writeLine("* Correlations are \"intra-set correlations\", i.e. between ");
        out.writeLine("  fitted site scores and predictors.");
        if (o_.i(Item::RdaScaling) == 1)
            out.writeLine("Biplot scores have been multiplied by inflation factor reported above.");
    }
    if (a_ < 3)
        out.writeLine("  Set to 0.000 if axis is not canonical.");

    out.writeLine("");
    out.writeLine("");
    out.writeLine("INTER-SET CORRELATIONS for" + fmt::I(k, 8) + " " + fmt::A(z2_.colEntity, 12));
    out.writeLine(std::string(49, '-'));
    out.writeLine(fmt::X(31) + "Correlations");
    out.writeLine(fmt::X(8) + "Variable    " + fmt::X(6) + "Axis 1" + fmt::X(2) + "Axis 2" + fmt::X(2) +
                  "Axis 3");
    out.writeLine(std::string(49, '-'));
    // All the correlations first, for their columns' forms; a failure
    // keeps the lines before it.
    correlations.clear();
    for (std::int32_t j = 0; j < k; ++j) {
        std::array<float, 3> q{};
        if (!correlate(fs_, j, "inter-set", q))
            break;
        correlations.push_back(q);
    }
    const std::vector<fmt::ColumnForm> interSet = correlationForms(correlations);
    for (std::size_t j = 0; j < correlations.size(); ++j)
        out.writeLine(correlationLine(static_cast<std::int32_t>(j), correlations[j], interSet));
    if (failed != 0)
        return failed;
    out.writeLine(std::string(49, '-'));
    if (a_ < 3)
        out.writeLine("  Set to 0.000 if axis is not canonical.");
    out.writeLine("");
    out.writeLine("Note: Obtain triplots by selecting GRAPH, then");
    out.writeLine("      requesting \"Joint plots\" from the GRAPH menu.");
    return 0;
}

// ---- randomization ---------------------------------------------------------

PassView ConstrOrdRun::ownView() const {
    PassView v;
    v.y = x_.values.data();
    v.r = r_.data();
    v.c = c_.data();
    v.w = w_.data();
    v.z = z_.z.data();
    v.a = a_;
    v.k = z_.m2;
    v.h = h_;
    return v;
}

PassView ConstrOrdRun::passView(const Pass& pass) const {
    PassView v = ownView();
    if (!pass.y.empty()) {
        v.y = pass.y.data();
        v.r = pass.r.data();
        v.c = pass.c.data();
        v.w = pass.w.data();
    }
    if (!pass.z.empty())
        v.z = pass.z.data();
    v.a = pass.a;
    v.k = pass.k;
    v.h = pass.h;
    return v;
}

// The predictors made ready for run `run` (ENVADJUST), their standard
// deviations into sd; an RDA first weighs every sample unit alike (a CCA's
// weights come from its preliminaries). False when ENVADJUST fails, with
// its status in st (which the caller returns as it is).
bool ConstrOrdRun::adjustPredictors(std::int32_t run, std::vector<float>& sd, std::int32_t& st) {
    if (!cca()) {
        w_.assign(sz(n_), 1.0f);
        r_.assign(sz(n_), 1.0f);
    }
    std::vector<float> means;
    return ENVADJUST(z_, o_.i(Item::CcaCorr), run, m_, cca(), w_.data(), MaxAxes, a_, h_, sd, means, out, log,
                     st) == 0;
}

// The shuffle of a randomized pass, drawn here without the gauge: the
// within-column shuffle as SHUFFLECOLS draws it, the shuffle of the
// predictor rows as SHUFFLEROWS draws it (an index column shuffled by
// SHUFFLECOLS meets the same draws and makes the same exchanges). The gauge
// calls those routines make are made later, in their place, by
// replayShuffle.
//
// Without ownCopies (one pass a batch) the pass is computed before the next
// is prepared, and it works on the run's own matrices: no copies.
std::int32_t ConstrOrdRun::preparePass(std::int32_t run, Pass& pass, bool ownCopies) {
    const std::size_t nn = sz(n_);
    std::int32_t st = 0;
    std::vector<float> order;
    std::vector<float> column;
    const auto shuffle = [&] {
        ++pass.shuffles;
        if (hypothesis_ == 2) {
            calc::SHUFFLECOLS(x_.values.data(), n_, m_, s1_, s2_, s3_, 1, st);
            return;
        }
        order.resize(nn);
        for (std::size_t i = 0; i < nn; ++i)
            order[i] = static_cast<float>(i);
        calc::SHUFFLECOLS(order.data(), n_, 1, s1_, s2_, s3_, 1, st);
        column.resize(nn);
        for (std::int32_t q = 0; q < z_.m2; ++q) {
            float* zq = z_.z.data() + sz(q) * nn;
            for (std::size_t i = 0; i < nn; ++i)
                column[i] = zq[static_cast<std::size_t>(order[i])];
            std::copy(column.begin(), column.end(), zq);
        }
    };
    pass.shuffles = 0;
    pass.givenUp = false;
    pass.status = 0;
    shuffle();
    if (cca()) {
        // Only a within-column shuffle changes the main matrix and its
        // margins; the others leave those of run 1.
        if (hypothesis_ == 2) {
            bool empty = false;
            if (std::int32_t e = ccaPreliminaries(run, empty))
                return e;
            calc::RedrawLimit redraws(MaxEmptyRowRetries - 1);
            while (empty) {
                // Only a within-column shuffle can empty a row: shuffle again.
                if (!redraws.another()) {
                    pass.givenUp = true;
                    return 0;
                }
                shuffle();
                if (std::int32_t e = ccaPreliminaries(run, empty))
                    return e;
            }
        }
    }
    std::vector<float> sd;
    if (!adjustPredictors(run, sd, st))
        return st;
    pass.y.clear();
    pass.z.clear();
    try {
        if (ownCopies && cca() && hypothesis_ == 2) {
            pass.y = x_.values;
            pass.r = r_;
            pass.c = c_;
            pass.w = w_;
        }
        if (ownCopies)
            pass.z.assign(z_.z.begin(), z_.z.begin() + static_cast<std::ptrdiff_t>(sz(z_.m2) * nn));
    } catch (const std::bad_alloc&) {
        return calc::ERRREPORT(9, 0, 0, calc::errName());
    }
    pass.a = a_;
    pass.k = z_.m2;
    pass.h = h_;
    return 0;
}

// The gauge calls and cancel checks of one shuffle, as SHUFFLECOLS (within
// columns, shown) or SHUFFLEROWS (rows of the predictors) makes them.
std::int32_t ConstrOrdRun::replayShuffle() {
    std::int32_t shown = -1;
    if (hypothesis_ == 2) {
        calc::UPDATE("Shuffling within columns...", calc::cancelFlag());
        if (calc::CANCELCHECK(calc::cancelFlag()) != 0)
            return 50;
        for (std::int32_t c = 0; c < m_; ++c) {
            calc::GAUGESTEP(1, m_, c + 1, shown, calc::cancelFlag());
            if (calc::CANCELCHECK(calc::cancelFlag()) != 0)
                return 50;
        }
        return 0;
    }
    if (quiet_ != 1) {
        calc::UPDATE("Shuffling rows...", calc::cancelFlag());
        if (calc::CANCELCHECK(calc::cancelFlag()) != 0)
            return 50;
    }
    for (std::int32_t h = n_ - 1; h >= 1; --h) {
        calc::GAUGESTEP(1, n_, n_ - h, shown, calc::cancelFlag());
        if (calc::CANCELCHECK(calc::cancelFlag()) != 0)
            return 50;
    }
    return 0;
}

// Takes up a pass a worker thread has evaluated: its gauge calls and
// cancel checks in the order the pass would have made them here. A pass
// that failed on its worker is run again here, where it reports.
std::int32_t ConstrOrdRun::replayPass(std::int32_t run, Pass& pass) {
    barPart((run - 1.0) / runs_, static_cast<double>(run) / runs_);
    for (std::int32_t s = 0; s < pass.shuffles; ++s)
        if (std::int32_t c = replayShuffle())
            return c;
    if (pass.givenUp) {
        out.writeLine("");
        out.writeLine("Randomization created empty rows 1000 times. Matrix too sparse, giving up.");
        return calc::ERRREPORT(326, 0, 0, calc::errName());
    }
    if (pass.status != 0) {
        if (cca())
            return ccaAxes(run, passView(pass));
        return rdaStage(run, passView(pass), true);
    }
    if (!cca()) {
        calc::UPDATE(runText("Randomization test.", run, runs_), calc::cancelFlag());
        if (std::int32_t c = cancelled())
            return c;
        std::int32_t shown = -1;
        if (calc::gaugeStepCancelled(1, runs_, run, shown))
            return cancelled();
        return 0;
    }
    // The axes come from one eigenproblem, without iterations to step the
    // gauge by: it shows how far the runs have come.
    for (std::int32_t p = 1; p <= std::min(pass.a, MaxAxes); ++p) {
        const std::string digit = std::to_string(p);
        calc::UPDATE(runText("Calculating axis " + digit + ".", run, runs_), calc::cancelFlag());
        if (std::int32_t c = cancelled())
            return c;
    }
    std::int32_t shown = -1;
    if (calc::gaugeStepCancelled(1, runs_, run, shown))
        return cancelled();
    return 0;
}

// The randomized runs (2..runs) go in batches. The calling thread draws each
// pass's shuffle in pass order from the one generator and prepares its
// predictors (which carry over from pass to pass); worker threads compute
// the passes' axes; the calling thread then takes the passes up in order
// with their gauge calls and cancel checks. No result depends on the number
// of threads.
std::int32_t ConstrOrdRun::randomizedRuns() {
    const std::int32_t passes = runs_ - 1;
    const double passWork = static_cast<double>(n_) * m_ * std::max(1, z_.m2);
    int threads = threads_;
    if (threads <= 0)
        threads = passWork * passes < 2.0e7 ? 1 : calc::WorkerPool::defaultThreads();
    threads = std::max(1, std::min(threads, passes));
    std::int32_t batch = std::min(passes, threads == 1 ? 1 : 2 * threads);
    // Each pass of a batch keeps its own copy of what its shuffle changes:
    // the batch is held to about PassCopyBudget bytes of copies (a pass
    // alone needs none).
    const double copyBytes =
        sizeof(float) * static_cast<double>(n_) *
        (static_cast<double>(z_.m2) + (cca() && hypothesis_ == 2 ? static_cast<double>(m_) + 3.0 : 0.0));
    while (batch > 1 && batch * copyBytes > PassCopyBudget)
        batch = batch / 2;
    threads = std::min(threads, batch);
    std::vector<Pass> batchPasses;
    try {
        batchPasses.resize(sz(batch));
    } catch (const std::bad_alloc&) {
        return calc::ERRREPORT(9, 0, 0, calc::errName());
    }
    // Shuffling the predictor rows leaves the main matrix as it is: what
    // the canonical axes need of it is prepared once for all the passes.
    if (!cca())
        if (std::int32_t st = rdaResponseSums())
            return st;
    CanonicalCore sharedCore;
    const CanonicalCore* shared = nullptr;
    if (cca() && hypothesis_ != 2) {
        const double m = m_, perPass = std::min(MaxAxes, a_) * static_cast<double>(n_) * m;
        const bool gram =
            m_ <= n_ && m * m * sizeof(double) <= PassCopyBudget && m * n_ * m / 2 < passes * perPass;
        if (sharedCore.prepare(x_.values.data(), n_, m_, r_.data(), c_.data(), gram) != 0)
            return calc::ERRREPORT(9, 0, 0, calc::errName());
        shared = &sharedCore;
    }
    calc::WorkerPool pool(threads);
    for (std::int32_t first = 2; first <= runs_; first += batch) {
        const std::int32_t count = std::min(batch, runs_ - first + 1);
        std::int32_t ready = 0, prepStatus = 0;
        for (; ready < count; ++ready) {
            Pass& pass = batchPasses[sz(ready)];
            prepStatus = preparePass(first + ready, pass, batch > 1);
            if (prepStatus != 0 || pass.givenUp)
                break;
        }
        try {
            pool.run(ready, [&](std::int32_t b, int /*worker*/) {
                Pass& pass = batchPasses[sz(b)];
                const PassView v = passView(pass);
                pass.status = cca() ? ccaRandomizedAxes(first + b, v, shared) : rdaStage(first + b, v, false);
            });
        } catch (const std::bad_alloc&) {
            return calc::ERRREPORT(9, 0, 0, calc::errName());
        }
        // A pass given up or failed in its preparation is taken up after
        // those before it.
        const std::int32_t taken = ready < count && batchPasses[sz(ready)].givenUp ? ready + 1 : ready;
        for (std::int32_t b = 0; b < taken; ++b)
            if (std::int32_t st = replayPass(first + b, batchPasses[sz(b)]))
                return st;
        if (prepStatus != 0)
            return prepStatus;
    }
    return 0;
}

// Predictors that leave no residual degrees of freedom explain everything
// in the real data and in every row order alike: the test would compare
// equal figures, and its p and adjusted percentages would mean nothing.
void ConstrOrdRun::noTestPossible() {
    for (int e = 0; e < 3; ++e)
        out.writeLine("");
    out.writeLine("RANDOMIZATION TEST RESULTS");
    out.writeLine("No randomization test is possible: the" + fmt::I(z_.m2, 4) +
                  " predictors leave no residual");
    out.writeLine("degrees of freedom with" + fmt::I(n_, 4) +
                  " rows, so every randomization explains all the variation,");
    out.writeLine("as the real data do.");
}

void ConstrOrdRun::randomizationResults() {
    const std::int32_t R = runs_, N = runs_ - 1, n = n_, k = z_.m2;
    const double T = cca() ? inertia_ : totalVar_;
    if (!cca()) {
        const double s1 = stats_[0][6];
        double sum = 0.0, mn = 0.0, mx = 0.0;
        std::int32_t count = 0;
        for (std::int32_t r = 1; r < R; ++r) {
            const double v = stats_[sz(r)][6];
            sum += v;
            mn = r == 1 ? v : std::min(mn, v);
            mx = r == 1 ? v : std::max(mx, v);
            if (calc::countsAsAtLeast(stats_[sz(r)][6], stats_[0][6]))
                ++count;
        }
        const double p = (1.0 + count) / R;
        const double mean = sum / N;
        for (int e = 0; e < 3; ++e)
            out.writeLine("");
        out.writeLine(
            "RANDOMIZATION TEST RESULTS -- OVERALL RELATIONSHIP BETWEEN PREDICTOR AND RESPONSE MATRICES");
        out.writeLine("Ho: no linear relationship between matrices");
        out.writeLine(fmt::G(s1, 15, 6) + " = Observed sum of all canonical eigenvalues");
        out.writeLine(fmt::G(mean, 15, 6) +
                      " = Mean of sum of all canonical eigenvalues from randomizations");
        out.writeLine(fmt::G(mn, 15, 6) + " = Minimum sum of all canonical eigenvalues from randomizations");
        out.writeLine(fmt::G(mx, 15, 6) + " = Maximum sum of all canonical eigenvalues from randomizations");
        out.writeLine(fmt::FE(p, 15, 6) + " = p (type 1 error)");
        if (o_.i(Item::RdaStandardization) == 1) {
            const double r2 = percentOf(s1, totalVar_) / 100.0, r2bar = mean / totalVar_;
            out.writeLine(fmt::FE(100.0 * (1.0 - (n - 1) * (1.0 - r2) / (n - k - 1)), 15, 6) +
                          " = Adjusted percentage of variance in main matrix explained by predictors");
            out.writeLine(fmt::X(15) + EzekielText);
            out.writeLine(fmt::FE(100.0 * (1.0 - (1.0 - r2) / (1.0 - r2bar)), 15, 6) +
                          " = Adjusted percentage of variance in main matrix explained by predictors");
            out.writeLine(fmt::X(15) + PermAdjustText);
            out.writeLine(fmt::FE(100.0 * r2, 15, 6) +
                          " = Unadjusted percentage of variance in main matrix explained by predictors.");
        }
    }
    for (std::int32_t r = 0; r < R; ++r) {
        std::string line;
        for (float v : stats_[sz(r)])
            line += fmt::FE(v, 8, 4);
        log.writeLine(line);
    }
    const std::string rule = std::string(67, '-');
    auto header = [&](const char* first, std::int32_t countWidth, const char* columns, int realGap) {
        out.writeLine(rule);
        out.writeLine(fmt::X(30) + "Randomized data");
        out.writeLine(fmt::X(12) + "Real data" + fmt::X(realGap) + "Randomization test," +
                      fmt::I(N, countWidth) + " runs");
        out.writeLine(fmt::X(11) + std::string(12, '-') + fmt::X(2) + std::string(27, '-') +
                      std::string(15, '-'));
        out.writeLine(columns);
        out.writeLine(rule);
        (void)first;
    };
    out.writeLine("");
    out.writeLine("");
    out.writeLine("RANDOMIZATION TEST RESULTS -- EIGENVALUES FOR INDIVIDUAL AXES");
    header("", 6, "  Axis     Eigenvalue    Mean    Minimum   Maximum       p        n", 3);
    std::array<double, 3> eigMean{};
    for (std::int32_t q = 0; q < a_; ++q) {
        const float real = stats_[0][sz(q)];
        if (!(real > 0.0f))
            continue;
        double sum = 0.0;
        float mn = 0.0f, mx = 0.0f;
        std::int32_t count = 0;
        for (std::int32_t r = 1; r < R; ++r) {
            const float v = stats_[sz(r)][sz(q)];
            sum += v;
            mn = r == 1 ? v : std::min(mn, v);
            mx = r == 1 ? v : std::max(mx, v);
            if (calc::countsAsAtLeast(v, real))
                ++count;
        }
        const double mean = sum / N;
        eigMean[sz(q)] = mean;
        std::string line = fmt::X(4) + fmt::I(q + 1, 2) + fmt::FS(real, 14, 3) + fmt::FE(mean, 10, 3) +
                           fmt::FE(mn, 10, 3) + fmt::FE(mx, 10, 3);
        if (q == 0)
            line += fmt::FE((1.0 + count) / R, 10, 4) + fmt::I(count, 7);
        out.writeLine(line);
    }
    auto footnote = [&](bool correlations) {
        out.writeLine(rule);
        if (correlations) {
            out.writeLine("p = proportion of randomized runs with species-environment ");
            out.writeLine("    correlation greater than or equal to the observed ");
            out.writeLine("    species-environment correlation; i.e.,");
        } else {
            out.writeLine("p = proportion of randomized runs with eigenvalue greater");
            out.writeLine("    than or equal to the observed eigenvalue; i.e.,");
        }
        out.writeLine("p  = (1 + n)/(1 + N)");
        out.writeLine("n = no. permutations >= observed");
        out.writeLine("N = no. permutations");
        out.writeLine("p is not reported for axes 2 and 3 because using a simple");
        out.writeLine("    randomization test for these axes may bias the p values.");
    };
    footnote(false);
    if (cca() || o_.i(Item::RdaStandardization) == 1) {
        out.writeLine("");
        out.writeLine("");
        out.writeLine(rule);
        out.writeLine("ADJUSTED CUMULATIVE PERCENT VARIATION REPRESENTED BY SECOND MATRIX");
        out.writeLine(PermAdjustText);
        out.writeLine("  Axis      Adjusted    Unadjusted");
        double f = 0.0, u = 0.0;
        for (std::int32_t q = 0; q < a_; ++q) {
            const float real = stats_[0][sz(q)];
            if (!(real > 0.0f))
                continue;
            f += eigMean[sz(q)] / T;
            u += real / T;
            const double adjusted = 1.0 - (1.0 - u) / (1.0 - f);
            out.writeLine(fmt::X(4) + fmt::I(q + 1, 2) + fmt::FE(100.0 * adjusted, 14, 3) +
                          fmt::FE(100.0 * u, 14, 3));
        }
        out.writeLine(rule);
    }
    for (int e = 0; e < 3; ++e)
        out.writeLine("");
    out.writeLine(
        cca() ? "RANDOMIZATION TEST RESULTS -- SPECIES-ENVIRONMENT CORRELATIONS"
              : "RANDOMIZATION TEST RESULTS -- CORRELATION BETWEEN FITTED SCORES AND SCORES IN RESPONSE "
                "VARIABLE SPACE");
    header("", 5, "  Axis   Spp-Envt Corr.  Mean    Minimum   Maximum      p         n", 4);
    for (std::int32_t q = 0; q < a_; ++q) {
        const float real = stats_[0][sz(3 + q)];
        if (!(real > 0.0f))
            continue;
        float sum = 0.0f, mn = 0.0f, mx = 0.0f;
        std::int32_t count = 0;
        for (std::int32_t r = 1; r < R; ++r) {
            const float v = stats_[sz(r)][sz(3 + q)];
            sum += v;
            mn = r == 1 ? v : std::min(mn, v);
            mx = r == 1 ? v : std::max(mx, v);
            if (calc::countsAsAtLeast(v, real))
                ++count;
        }
        std::string line = fmt::X(3) + fmt::I(q + 1, 2) + fmt::FS(real, 14, 3) + fmt::FE(sum / N, 10, 3) +
                           fmt::FE(mn, 10, 3) + fmt::FE(mx, 10, 3);
        if (q == 0)
            line += fmt::FE((1.0 + count) / R, 10, 4) + fmt::I(count, 8);
        out.writeLine(line);
    }
    footnote(true);
}

// ---- the run ---------------------------------------------------------------

std::int32_t ConstrOrdRun::execute() {
    wholeBar_.emplace(0.0, 1.0);
    barPart(0.0, 0.0);
    if (std::int32_t st = readOptions())
        return st;
    if (std::int32_t st = readMatrices())
        return st;
    calc::UPDATE("Doing preliminaries...", calc::cancelFlag());
    if (std::int32_t c = cancelled())
        return c;
    EchoOptions echo;
    echo.scaledBy = o_.i(Item::CcaScaledBy);
    echo.scaling = o_.i(Item::CcaScalingScores);
    echo.scoreGraph = o_.i(Item::CcaScoreGraph);
    echo.hypothesis = hypothesis_;
    echo.seed = o_.i(Item::CcaRandomSeeds);
    echo.centring = o_.i(Item::RdaStandardization);
    echo.rdaScaling = o_.i(Item::RdaScaling);
    const Item flagItems[9] = {Item::RdaCenteredResponse,
                               Item::RdaCenteredPredictor,
                               Item::CcaCorr,
                               Item::RdaUnstandardizedRegression,
                               Item::RdaStandardizedRegression,
                               Item::RdaRawRSquared,
                               Item::RdaFittedValues,
                               Item::RdaResiduals,
                               Item::RdaCovarianceCorrelation};
    for (int f = 0; f < 9; ++f)
        echo.listFlags[f] = o_.i(flagItems[f]);
    std::int32_t st = 0;
    if (CCAOPTECHO(out, echo, method_, x_.rowEntity, x_.colEntity, z2_.colEntity, alpha_, st) != 0)
        return st;

    try {
        stats_.assign(sz(runs_), std::array<float, 7>{});
        lc_.assign(sz(n_) * 3, 0.0f);
        fs_.assign(sz(n_) * 3, 0.0f);
        cs_.assign(sz(m_) * 3, 0.0f);
        coef_.assign(sz(z_.m2) * 3, 0.0f);
    } catch (const std::bad_alloc&) {
        return calc::ERRREPORT(9, 0, 0, calc::errName());
    }
    {
        const std::int32_t run = 1;
        const double share = 1.0 / runs_;
        barPart(0.0, 0.1 * share);
        if (cca()) {
            bool empty = false;
            if (std::int32_t s = ccaPreliminaries(run, empty))
                return s;
        }
        std::vector<float> sd;
        if (!adjustPredictors(run, sd, st))
            return st;
        sd_ = sd;
        if (coef_.size() != sz(z_.m2) * 3)
            coef_.assign(sz(z_.m2) * 3, 0.0f);
        barPart(0.1 * share, share);
        if (cca()) {
            if (std::int32_t s = ccaAxes(run, ownView()))
                return s;
        } else if (std::int32_t s = rdaStage(run, ownView(), true)) {
            return s;
        }
        barPart(share, share);
        if (std::int32_t s = results())
            return s;
    }
    if (runs_ >= 2 && residualDf() <= 0) {
        noTestPossible();
    } else {
        if (runs_ >= 2)
            if (std::int32_t s = randomizedRuns())
                return s;
        if (runs_ >= 2)
            randomizationResults();
    }
    out.writeLine("");
    out.writeLine(std::string(29, '*') + " Operation completed " + std::string(29, '*'));
    return 0;
}

} // namespace

void runConstrOrd(int threads) {
    if (calc::BINDGAUGE() != 0)
        return;
    calc::BEGINRUN(calc::ErrTableVersion::Without327);
    // It sums squares and products of its data.
    calc::setSquaresOfData(true);
    {
        ConstrOrdRun run(threads);
        run.log.open(RunLog, calc::TextFile::Mode::Write);
        if (calc::OPENRESULT(run.out) == 0) {
            run.execute();
            std::int16_t mo, dd, hh, mi, ss;
            calc::DATESTAMP(run.out, 2, mo, dd, hh, mi, ss);
        }
        run.out.close();
        run.log.close();
    }
    std::remove(RunLog);
    calc::COMMONEXIT();
}

} // namespace constrord
