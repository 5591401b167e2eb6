// The principal coordinates run: options, input, the distance matrix, the
// centred matrix and its eigenanalysis with the report and score files,
// then the randomization passes and the file of randomized eigenvalues.
// Storage: the packed distances (single precision, half a matrix) and one
// n x n double matrix for the real data, reduced in place to find all its
// eigenvalues; the randomization passes need only their packed distances,
// on which the first eigenvalues are found by Lanczos steps.
#include "princoords7/PrincCoordsRun.h"

#include "princoords7/CentredMatrix.h"
#include "calc/PartialEigen.h"
#include "princoords7/TopEigenvalues.h"

#include "calc/ColumnScores.h"
#include "calc/Distances.h"
#include "calc/EigenSym.h"
#include "calc/EigenRandomization.h"
#include "calc/EntryFrame.h"
#include "calc/ErrorReport.h"
#include "calc/FieldFormat.h"
#include "calc/GaugePart.h"
#include "calc/GraphFile.h"
#include "calc/MatrixReader.h"
#include "calc/OptValues.h"
#include "calc/OptionsReader.h"
#include "calc/Random.h"
#include "calc/RedrawLimit.h"
#include "calc/RunSteps.h"
#include "calc/ShuffleColsPasses.h"
#include "calc/SizeCheck.h"
#include "calc/TextFile.h"
#include "calc/WorkerPool.h"
#include "calc/WriteRandEigs.h"
#include "tavrel/OptionItems.h"
#include "tavrel/WorkFiles.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using tavrel::options::Item;

namespace princoords {

namespace {

namespace fmt = calc::fmt;
using calc::RunEnded;

constexpr int MaxRandomizationSheetRuns = 16000;
// Shuffles that the measure cannot take, redrawn for one run before the
// test gives up (the thousandth fails).
constexpr std::int32_t MaxRedrawnShuffles = 1000;
constexpr const char* DefaultRandomizationFile = "RandEigsPCoA.csv";

std::string hyphens(int n) {
    return std::string(static_cast<std::size_t>(n), '-');
}
std::string trimmed(const std::string& s) {
    return std::string(fmt::trimLeft(fmt::trimRight(s)));
}
// The significant digits an eigenvalue or a sum of them holds: the
// distances are single-precision figures, whose seven digits the double
// centring and eigenanalysis keep but cannot add to.
constexpr int EigenDigits = 7;

// An eigenvalue or sum with the digits it holds: fixed notation from 0.1
// to 10^7 (seven digits, "471.1234"), the exponent form beyond
// (".6783999E+11"); zero as "0.0000000".
std::string eigenText(double v) {
    const double a = std::fabs(v);
    if (a == 0.0 || !std::isfinite(v))
        return fmt::F(v, 18, EigenDigits);
    // The decade after rounding to seven digits: 10^(k-1) <= |v| < 10^k.
    int k = static_cast<int>(std::floor(std::log10(a))) + 1;
    if (std::round(a * std::pow(10.0, EigenDigits - k)) >= std::pow(10.0, EigenDigits))
        ++k;
    if (k >= 0 && k <= EigenDigits)
        return fmt::F(v, 18, EigenDigits - k);
    return fmt::E(v, 18, EigenDigits);
}

// Storage whose elements are left as they are when it grows: the n x n
// matrix is written whole by the threads of the centring, which then also
// take its pages from the system side by side.
template <class T> struct Uninitialized : std::allocator<T> {
    template <class U> struct rebind { using other = Uninitialized<U>; };
    Uninitialized() = default;
    template <class U> Uninitialized(const Uninitialized<U>&) noexcept {}
    template <class U> void construct(U* p) noexcept { ::new (static_cast<void*>(p)) U; }
    template <class U, class... Args> void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

class PcoaRun : calc::RunSteps {
  public:
    explicit PcoaRun(int threads) : threads_(threads) {}
    void run();

  private:
    void start();
    // The share [from, to] of the run's bar that the next step fills.
    void share(double from, double to) {
        barPart_.reset();
        barPart_.emplace(from, to);
    }
    // Whether every eigenvector is found (for the listings of all axes).
    bool allVectors() const;
    void echoOptions();
    void distances();
    // Whether every row of the data is the same (every cell zero included).
    bool rowsAlike() const;
    void listMatrix(const std::string& heading, int stage);
    void eigenanalysis();
    void eigenvalueTable();
    void coordinates();
    // False when the test was given up (the shuffles kept emptying rows):
    // the analysis stands without it.
    bool randomizations();
    void randomizationResults();
    // Eigenvalues within this of 0 are 0 but for rounding: the distances
    // are single precision, and the centred matrix always has the
    // eigenvalue 0 of the constant vector.
    double roundingLevel() const;
    double largestEigenvalue() const { return std::max(std::fabs(eig_.front()), std::fabs(eig_.back())); }
    double zeroLevel() const { return calc::roundingOf(0.0, largestEigenvalue()); }

    calc::CalcMatrix x_;
    std::size_t n_ = 0;
    int code_ = 1;
    std::string measure_;
    std::vector<double> colStats_;
    std::vector<float> packed_;
    std::vector<double, Uninitialized<double>> a_; // n x n: the centred matrix, then its eigenvectors
    std::vector<double> eig_;
    double trace_ = 0.0;
    int positive_ = 0, a6_ = 0, ke_ = 0;
    bool listAll_ = false;
    std::vector<float> scores_; // n x a6
    std::int32_t runs_ = 0, seed_ = 0, s1_ = 0, s2_ = 0, s3_ = 0;
    std::vector<float> table_; // (runs+1) x ke, column by column
    int threads_ = 0;
    calc::RedrawLimit redrawn_{MaxRedrawnShuffles - 1};
    bool completed_ = false;
    std::optional<calc::GaugePart> wholeBar_, barPart_;
};

// Whether the distance measure refuses a shuffled matrix (n x m, column by
// column), by the rules the distance routine applies: the proportional
// measures need every row non-empty (Relative Sorensen, Relative
// Euclidean, chi-squared, Morisita-Horn), Sorensen and Jaccard take one
// empty row (its distance to every other row is 1) but not two, the
// correlation takes no constant row. The check runs on the worker threads,
// where the routine itself must not report.
bool refusesShuffle(int code, const float* x, std::size_t n, std::int32_t m) {
    if (code == 4 || code == 8 || code == 10 || code == 11)
        return false;
    int empty = 0;
    for (std::size_t i = 0; i < n; ++i) {
        bool allZero = true, constant = true;
        for (std::int32_t j = 0; j < m; ++j) {
            const float v = x[i + static_cast<std::size_t>(j) * n];
            allZero = allZero && v == 0.0f;
            constant = constant && v == x[i];
        }
        if (code == 6 ? constant : allZero) {
            if ((code != 1 && code != 3) || empty > 0)
                return true;
            ++empty;
        }
    }
    return false;
}

void PcoaRun::run() {
    // A run that fails after its score files were written leaves none of
    // them: the graph window would show the scores of a run that failed.
    runFrame(
        [this] {
            start();
            echoOptions();
            // The distances, the eigenanalysis and the randomization passes
            // on one bar by the time they take: the distances take n^2 m / 2,
            // the reduction of the centred matrix about 4 n^3 / 3 (three
            // times as much again with every eigenvector), and a pass its
            // distances and some two hundred products with them; the passes
            // run side by side on the machine's threads (a number given for
            // a test leaves the bar as it is).
            const double n = static_cast<double>(n_), m = x_.natt;
            const double pairs = 0.5 * n * n * m;
            const double reduction = (allVectors() ? 4.0 : 1.0) * 4.0 / 3.0 * n * n * n;
            const int threads = std::max(1, std::min(calc::WorkerPool::defaultThreads(), std::max(runs_, 1)));
            const double total = pairs + reduction + runs_ * (pairs + 200.0 * n * n) / threads;
            const double distancesEnd = pairs / total, realEnd = (pairs + reduction) / total;
            share(0.0, distancesEnd);
            distances();
            share(distancesEnd, realEnd);
            eigenanalysis();
            share(realEnd, realEnd);
            eigenvalueTable();
            coordinates();
            if (runs_ > 0) {
                share(realEnd, 1.0);
                if (randomizations()) {
                    share(1.0, 1.0);
                    randomizationResults();
                }
            }
            blank();
            line(std::string(34, '*') + " PCoA completed " + std::string(34, '*'));
            completed_ = true;
        },
        [this] {
            if (!completed_) {
                std::remove(tavrel::workfiles::GraphRowFile);
                std::remove(tavrel::workfiles::GraphColFile);
            }
        });
}

void PcoaRun::start() {
    calc::BEGINRUN(calc::ErrTableVersion::Full);
    calc::setOptionsItemCount(tavrel::options::ShortBuildItemCount);
    calc::OptValues& o = calc::OPTVALS();
    o.setI(Item::PCoADistance, 1);
    o.setI(Item::PCoACalculateScoresFor, 2);
    for (const Item item :
         {Item::PCoAListSquaredDistanceMatrix, Item::PCoAListAdjustedDistanceMatrix,
          Item::PCoAListCenteredDistanceMatrix, Item::PCoAListListRawEigenvectors,
          Item::PCoAListScaledEigenvectors, Item::PCoAListStatistics, Item::PCoAWriteRandomization})
        o.setI(item, 1);
    o.setI(Item::PCoARandomizationTest, 1);
    o.setI(Item::PCoARandomOption, 1);
    o.setI(Item::PCoARandomizationRuns, 999);
    o.setText(Item::PCoARandomizationFileName, DefaultRandomizationFile);
    calc::RANDSTATE = calc::RandState{};
    readOptions();
    openResult();
    // The reading is over before the size of the work is known: the bar
    // starts once it is.
    wholeBar_.emplace(0.0, 1.0);
    share(0.0, 0.0);
    update("Reading data...");
    if (calc::READMATRIX(tavrel::workfiles::WorkMatrix, 1, 1, 1, 1, 0, x_) != 0)
        ended();
    if (x_.nent < 2)
        fail(5, 1);
    if (calc::SIZECHECK(x_.nent, x_.nent, 3) != 0)
        ended();
    n_ = static_cast<std::size_t>(x_.nent);
}

void PcoaRun::echoOptions() {
    const calc::OptValues& o = calc::OPTVALS();
    code_ = o.i(Item::PCoADistance);
    if (code_ < 1 || code_ > 11)
        fail(60, 0);
    runs_ = o.i(Item::PCoARandomizationTest) >= 2 ? std::max(0, o.i(Item::PCoARandomizationRuns)) : 0;
    listAll_ = o.i(Item::PCoAListStatistics) == 2;
    blank();
    line("****************** PRINCIPAL COORDINATES ANALYSIS ******************");
    dateAndNames({0, 1});
    blank();
    line(fmt::A(o.text(Item::Description), 80));
    blank();
    line(fmt::I(x_.nent, 8) + " " + trimmed(x_.rowEntity) + " by" + fmt::I(x_.natt, 8) + " " +
         trimmed(x_.colEntity));
    line("Distance measure: " + std::string(calc::DISTMEASURES[code_ - 1]));
    blank();
    if (runs_ == 0) {
        line("Randomization test not requested.");
    } else {
        line("Randomization test requested." + fmt::I(runs_, 12) + " runs.");
        if (o.i(Item::PCoAWriteRandomization) == 2) {
            blank();
            line("Write eigenvalues from randomizations into file: ");
            line(trimmed(o.text(Item::PCoARandomizationFileName)));
        }
        if (runs_ > 1) {
            seed_ = calc::optionSeed(Item::PCoARandomOption, Item::PCoARandomSeeds);
            blank();
            line(fmt::I(seed_, 10) + " = Seed for random number generator.");
            std::int32_t negated = -seed_;
            calc::UNIFRAND(negated, s1_, s2_, s3_);
        }
    }
}

void PcoaRun::distances() {
    update("Calculating distance matrix...");
    const std::size_t pairs = n_ * (n_ - 1) / 2;
    packed_.assign(pairs, 0.0f);
    colStats_.assign(static_cast<std::size_t>(x_.natt), 0.0);
    std::vector<float> work(x_.values); // relative measures change their copy
    std::int32_t request = code_ == 7 ? 1 : (code_ == 10 || code_ == 11) ? 2 : 0;
    if (calc::DISTMATRIX(code_, work.data(), x_.nent, x_.natt, packed_.data(), 0, x_.colNames, measure_,
                         x_.types, request, colStats_.data(), 1, &x_.rowNames) != 0)
        ended();
    work.clear();
    work.shrink_to_fit();
    // Rows all alike (or cells all zero) are all at distance 0: the centred
    // matrix is 0 and has no axis, and the run would report success with a
    // graph file of names without a score. So are rows that a relative
    // measure makes alike (proportional rows), whose distances are 0 but
    // for rounding: their eigenvalues of 1e-32 would be reported as 100 %
    // of the variance.
    const double level = roundingLevel();
    double largest = 0.0;
    for (const float d : packed_)
        largest = std::max(largest, static_cast<double>(std::fabs(d)));
    if (largest <= level) {
        // Said as it is of the data: rows the same (or cells all zero), or
        // rows that differ but that the measure makes alike.
        if (rowsAlike())
            failNoVariance();
        blank();
        if (largest > 0.0)
            line("Every distance is 0 but for rounding (the largest is" +
                 fmt::G(static_cast<double>(largest), 14, 6) + "):");
        else
            line("Every distance is 0, though the rows differ:");
        line("the measure makes the rows alike.");
        failMeasureMakesRowsAlike();
    }
    if (calc::OPTVALS().i(Item::PCoAListSquaredDistanceMatrix) == 2)
        listMatrix("SQUARED DISTANCE MATRIX", 0);
    if (calc::OPTVALS().i(Item::PCoAListAdjustedDistanceMatrix) == 2)
        listMatrix("ADJUSTED DISTANCE MATRIX (-1/2 times the squared distances)", 1);
    a_.resize(n_ * n_);
    trace_ = centredMatrix(packed_.data(), x_.nent, a_.data(), threads_);
    if (calc::OPTVALS().i(Item::PCoAListCenteredDistanceMatrix) == 2)
        listMatrix("CENTERED DISTANCE MATRIX", 2);
}

bool PcoaRun::rowsAlike() const {
    for (std::size_t j = 0; j < static_cast<std::size_t>(x_.natt); ++j) {
        const float* column = x_.values.data() + j * n_;
        for (std::size_t i = 1; i < n_; ++i)
            if (column[i] != column[0])
                return false;
    }
    return true;
}

// The largest distance that is 0 but for the rounding of the measure. Rows
// alike give 0 exactly under every measure; rows that a relative measure
// makes alike (one row a multiple of another) give the rounding of their
// proportions instead. The relative measures work on data of their own
// scale, proportions of the row (or of its length) of single-precision
// data, which hold some seven digits: Relative Sorensen and Relative
// Euclidean (range 1 and the square root of 2) up to a millionth,
// Morisita-Horn, which squares the differences of the proportions, up to
// a millionth squared, the correlation (computed in single precision)
// under a square root, and chi-squared, whose differences of proportions
// are weighed by the column totals, up to a millionth of the largest
// chi-squared length of a row's profile. Proportions that differ by less
// than a millionth are beyond what the data hold.
double PcoaRun::roundingLevel() const {
    switch (code_) {
    case 2:
    case 5:
        return 1e-6;
    case 9:
        return 1e-12;
    case 6:
        return std::sqrt(static_cast<double>(std::numeric_limits<float>::epsilon()));
    case 7: {
        const std::size_t m = static_cast<std::size_t>(x_.natt);
        double widest = 0.0;
        for (std::size_t i = 0; i < n_; ++i) {
            double total = 0.0, squares = 0.0;
            for (std::size_t j = 0; j < m; ++j)
                total += static_cast<double>(x_.values[i + j * n_]);
            if (!(total > 0.0))
                continue;
            for (std::size_t j = 0; j < m; ++j) {
                const double share = static_cast<double>(x_.values[i + j * n_]) / total;
                if (colStats_[j] > 0.0)
                    squares += share * share / colStats_[j];
            }
            widest = std::max(widest, std::sqrt(squares));
        }
        return 1e-6 * widest;
    }
    default:
        return 0.0;
    }
}

// The lower triangle of one stage of the matrix, row by row, ten values a line.
void PcoaRun::listMatrix(const std::string& heading, int stage) {
    blank(2);
    line(heading);
    line(hyphens(static_cast<int>(heading.size())));
    for (std::size_t i = 0; i < n_; ++i) {
        std::string row = fmt::A(x_.rowNames[i], 12);
        for (std::size_t j = 0; j <= i; ++j) {
            double v = 0.0;
            if (stage == 2) {
                v = a_[i + j * n_];
            } else if (i != j) {
                const double d = packed_[i * (i - 1) / 2 + j];
                v = stage == 0 ? d * d : -0.5 * d * d;
            }
            if (j > 0 && j % 10 == 0) {
                line(row);
                row = std::string(12, ' ');
            }
            row += fmt::G(v, 13, 5);
        }
        line(row);
    }
}

// Every eigenvector is needed only for the listings of all axes; else all
// eigenvalues come from the tridiagonal form, and only the vectors of the
// axes written to the graph file are found.
bool PcoaRun::allVectors() const {
    const calc::OptValues& o = calc::OPTVALS();
    return listAll_ || o.i(Item::PCoAListListRawEigenvectors) == 2 ||
           o.i(Item::PCoAListScaledEigenvectors) == 2;
}

void PcoaRun::eigenanalysis() {
    eig_.assign(n_, 0.0);
    std::int32_t status = 0;
    auto eigenFailed = [&](std::int32_t row) {
        blank();
        line("Error in eigenanalysis routine.");
        fail(30, 0, row);
    };
    auto countPositive = [&] {
        positive_ = 0;
        const double zero = zeroLevel();
        for (double e : eig_)
            if (e > zero)
                ++positive_;
        a6_ = std::min(positive_, calc::GraphMaxAxes);
    };
    // Axis k of the results is column n-1-k of a_, as the full analysis
    // leaves it; each axis's largest coordinate is positive.
    auto fullAnalysis = [&] {
        calc::EIGENSYMDOUBLE(x_.nent, status, a_.data(), eig_.data(), 1);
        if (status == 50)
            ended();
        if (status != 0)
            eigenFailed(0);
        countPositive();
        for (int k = 0; k < positive_; ++k)
            calc::orientVector(a_.data() + (n_ - 1 - static_cast<std::size_t>(k)) * n_, x_.nent);
    };
    ke_ = listAll_ ? static_cast<int>(n_) : std::min(static_cast<int>(n_), 10);
    if (allVectors()) {
        packed_.clear();
        packed_.shrink_to_fit();
        fullAnalysis();
        return;
    }
    calc::UPDATE("Performing eigenanalysis...", calc::cancelFlag());
    if (calc::CANCELCHECK(calc::cancelFlag()) != 0)
        ended();
    std::int32_t shown = -1, failedRow = 0;
    std::vector<double> vectors;
    const calc::PartialEigenStatus result = calc::partialEigen(
        a_.data(), x_.nent, eig_.data(),
        [&](const double*) {
            countPositive();
            return a6_;
        },
        vectors, threads_,
        [&](std::int32_t s) {
            // Step s of the reduction works on the (n - s)^2 values still
            // to reduce: the work done is 1 - ((n - s) / n)^3 of it.
            const double left = 1.0 - static_cast<double>(s) / x_.nent;
            const auto done = static_cast<std::int32_t>(std::lround(1000.0 * (1.0 - left * left * left)));
            if (done != shown) {
                calc::GAUGE(done, calc::cancelFlag());
                shown = done;
            }
            return calc::cancelFlag() != 0;
        },
        failedRow);
    if (result == calc::PartialEigenStatus::Cancelled) {
        calc::CANCELCHECK(calc::cancelFlag());
        ended();
    }
    if (result == calc::PartialEigenStatus::NoConvergence)
        eigenFailed(failedRow);
    if (result == calc::PartialEigenStatus::VectorsUnsettled) {
        // The full analysis of the matrix, rebuilt from the distances.
        centredMatrix(packed_.data(), x_.nent, a_.data(), threads_);
        packed_.clear();
        packed_.shrink_to_fit();
        fullAnalysis();
        return;
    }
    packed_.clear();
    packed_.shrink_to_fit();
    for (int k = 0; k < a6_; ++k)
        std::copy(vectors.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(k) * n_),
                  vectors.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(k + 1) * n_),
                  a_.begin() + static_cast<std::ptrdiff_t>((n_ - 1 - static_cast<std::size_t>(k)) * n_));
}

void PcoaRun::eigenvalueTable() {
    // An eigenvalue within the rounding of the largest is zero, in the
    // list as in the counts and sums below.
    const double zero = zeroLevel();
    auto rowOf = [&](int k) {
        double lambda = eig_[static_cast<std::size_t>(k)];
        if (std::fabs(lambda) <= zero)
            lambda = 0.0;
        const double share = trace_ != 0.0 ? 100.0 * lambda / trace_ : 0.0;
        return std::make_pair(lambda, share);
    };
    blank(2);
    line(listAll_ ? "EIGENVALUES, ALL AXES" : "EIGENVALUES, FIRST " + std::to_string(ke_) + " AXES");
    line(hyphens(63));
    line("AXIS        Eigenvalue      % of total      Cum. % of total");
    line(hyphens(63));
    double cumulative = 0.0;
    for (int k = 0; k < ke_; ++k) {
        const auto [lambda, share] = rowOf(k);
        cumulative += share;
        line(fmt::I(k + 1, 4) + eigenText(lambda) + fmt::FE(share, 16, 4) + fmt::FE(cumulative, 18, 4));
    }
    line(hyphens(63));
    double positiveSum = 0.0, negativeSum = 0.0;
    int negatives = 0;
    for (double e : eig_) {
        if (e > zero)
            positiveSum += e;
        if (e < -zero) {
            negativeSum += e;
            ++negatives;
        }
    }
    // A reader who sees the cumulative column pass 100 must learn here why,
    // and what the percentages are of.
    line("Percentages are of the sum of all eigenvalues (the trace below).");
    if (negatives > 0) {
        line("The negative eigenvalues make that sum smaller than the sum of the");
        line("positive ones: the cumulative % passes 100 over the positive axes");
        line("and comes back to 100 once the negative axes are added.");
    }
    blank();
    line("Sum of all eigenvalues (trace of the centered matrix):" + eigenText(trace_));
    line("Sum of positive eigenvalues:" + eigenText(positiveSum));
    line("Sum of negative eigenvalues:" + eigenText(negativeSum));
    line("Number of positive eigenvalues:" + fmt::I(positive_, 8));
    line("Number of negative eigenvalues:" + fmt::I(negatives, 8));
    if (negatives > 0 && !listAll_) {
        blank(2);
        line("NEGATIVE EIGENVALUES (the distances are not fully Euclidean)");
        line(hyphens(63));
        line("AXIS        Eigenvalue      % of total");
        line(hyphens(63));
        for (int k = 0; k < static_cast<int>(n_); ++k) {
            if (eig_[static_cast<std::size_t>(k)] >= -zero)
                continue;
            const auto [lambda, share] = rowOf(k);
            line(fmt::I(k + 1, 4) + eigenText(lambda) + fmt::FE(share, 16, 4));
        }
        line(hyphens(63));
    }
}

void PcoaRun::coordinates() {
    const calc::OptValues& o = calc::OPTVALS();
    // Axis k of the eigen routine's output is column n-1-k of a_.
    auto vec = [&](int k) { return a_.data() + (n_ - 1 - static_cast<std::size_t>(k)) * n_; };
    const int listed = o.i(Item::PCoAListScaledEigenvectors) == 2 || listAll_ ? positive_ : a6_;
    if (o.i(Item::PCoAListListRawEigenvectors) == 2) {
        const int raw = listAll_ ? positive_ : a6_;
        blank(2);
        line("RAW EIGENVECTORS (unit length)");
        std::vector<fmt::ColumnForm> forms;
        for (int k = 0; k < raw; ++k)
            forms.emplace_back(vec(k), n_, 12, 6);
        for (std::size_t i = 0; i < n_; ++i) {
            std::string row = fmt::I(static_cast<long long>(i + 1), 6) + " " + fmt::A(x_.rowNames[i], 12);
            for (int k = 0; k < raw; ++k)
                row += forms[static_cast<std::size_t>(k)](vec(k)[i]);
            line(row);
        }
    }
    scores_.assign(n_ * static_cast<std::size_t>(std::max(a6_, 1)), 0.0f);
    for (int k = 0; k < a6_; ++k) {
        const double root = std::sqrt(eig_[static_cast<std::size_t>(k)]);
        for (std::size_t i = 0; i < n_; ++i)
            scores_[i + static_cast<std::size_t>(k) * n_] = static_cast<float>(vec(k)[i] * root);
    }
    blank(2);
    line(o.i(Item::PCoAListScaledEigenvectors) == 2
             ? "SCALED EIGENVECTORS (PRINCIPAL COORDINATES) OF " + trimmed(x_.rowEntity)
             : "COORDINATES (SCORES) OF " + trimmed(x_.rowEntity));
    line(hyphens(19 + 12 * std::max(listed, 1)));
    std::string head = std::string(7, ' ') + fmt::A(x_.rowEntity, 12);
    for (int k = 0; k < listed; ++k)
        head += fmt::Right("Axis " + std::to_string(k + 1), 12);
    line(head);
    line(hyphens(19 + 12 * std::max(listed, 1)));
    // The coordinates are printed as singles, one form down each axis.
    std::vector<double> coordinates(n_ * static_cast<std::size_t>(std::max(listed, 0)));
    std::vector<fmt::ColumnForm> forms;
    for (int k = 0; k < listed; ++k) {
        double* axis = coordinates.data() + static_cast<std::size_t>(k) * n_;
        const double root = std::sqrt(eig_[static_cast<std::size_t>(k)]);
        for (std::size_t i = 0; i < n_; ++i)
            axis[i] = vec(k)[i] * root;
        forms.emplace_back(axis, n_, 12, 5, 7);
    }
    for (std::size_t i = 0; i < n_; ++i) {
        std::string row = fmt::I(static_cast<long long>(i + 1), 6) + " " + fmt::A(x_.rowNames[i], 12);
        for (int k = 0; k < listed; ++k)
            row += forms[static_cast<std::size_t>(k)](coordinates[i + static_cast<std::size_t>(k) * n_]);
        line(row);
    }
    const std::string title = fmt::A(o.text(Item::Description), 80);
    std::int32_t status = 0;
    calc::WRITEGRAPH(tavrel::workfiles::GraphRowFile, title, a6_, a6_, x_.nent, scores_.data(), x_.rowNames,
                     0, status);
    check(status);
    a_.clear();
    a_.shrink_to_fit();
    if (o.i(Item::PCoACalculateScoresFor) == 2 && a6_ > 0) {
        blank();
        line("Writing weighted average scores on" + fmt::I(a6_, 2) + " axes for" + fmt::I(x_.natt, 8) + " " +
             fmt::A(x_.colEntity, 12));
        line("   into file for graphing.");
        calc::WACOLSCORES(x_.values.data(), x_.nent, x_.natt, scores_.data(), a6_, x_.colNames, title, out_,
                          status);
        check(status);
    }
}

namespace {
// Thrown from a pass's take when the test cannot go on: the passes stop and
// the analysis carries on without the test.
struct TestGivenUp {};
} // namespace

bool PcoaRun::randomizations() {
    const std::size_t rows = static_cast<std::size_t>(runs_ + 1);
    table_.assign(rows * static_cast<std::size_t>(ke_), 0.0f);
    // The observed row holds the eigenvalues as the report prints them.
    for (int k = 0; k < ke_; ++k)
        table_[static_cast<std::size_t>(k) * rows] = static_cast<float>(
            calc::AxisCount(eig_[static_cast<std::size_t>(k)], largestEigenvalue()).real());
    int threads = threads_ > 0 ? threads_ : calc::WorkerPool::defaultThreads();
    threads = std::max(1, std::min(threads, runs_));
    const std::size_t cells = n_ * static_cast<std::size_t>(x_.natt);
    {
        // A pass holds its packed distances, its Lanczos vectors (some
        // three hundred, in blocks) and its shuffled matrix: as many
        // threads as fit in the storage of two n x n double matrices, or
        // 320 MB when that is more (eight passes of a survey of 3,000
        // rows).
        const double n = static_cast<double>(n_);
        const double perPass = 2.0 * n * n + 8.0 * 320.0 * n + 8.0 * static_cast<double>(cells);
        const double budget = std::max(16.0 * n * n, 320.0 * 1024 * 1024) - 4.0 * static_cast<double>(cells);
        threads = std::max(1, std::min(threads, static_cast<int>(budget / perPass)));
    }
    struct Slot {
        std::vector<float> packed;
        std::vector<double> eig, work;
    };
    std::vector<Slot> slots;
    // Fewer threads when memory is short: each holds its own distances.
    for (int t = threads; t >= 1; t /= 2) {
        try {
            slots.assign(static_cast<std::size_t>(t), Slot{});
            for (Slot& s : slots) {
                s.packed.assign(n_ * (n_ - 1) / 2, 0.0f);
                s.eig.assign(n_, 0.0);
            }
            threads = t;
            break;
        } catch (const std::bad_alloc&) {
            slots.clear();
            if (t == 1)
                fail(9, 0);
        }
    }
    const std::int32_t batch = threads;
    std::vector<float> shuffled(static_cast<std::size_t>(batch) * cells);
    std::vector<double> passEig(static_cast<std::size_t>(batch) * static_cast<std::size_t>(ke_), 0.0);
    std::vector<std::int32_t> passStatus(static_cast<std::size_t>(batch), 0),
        passRow(static_cast<std::size_t>(batch), 0);
    calc::WorkerPool pool(threads);
    const auto pass = [&](std::int32_t b, int worker, float* data) {
        const std::size_t u = static_cast<std::size_t>(b);
        Slot& slot = slots[static_cast<std::size_t>(worker)];
        passStatus[u] = 0;
        if (refusesShuffle(code_, data, n_, x_.natt)) {
            passStatus[u] = 77;
            return;
        }
        std::string name;
        std::int32_t request = 0; // the column statistics do not change under shuffling
        passStatus[u] = calc::DISTMATRIX(code_, data, x_.nent, x_.natt, slot.packed.data(), 0, x_.colNames,
                                         name, x_.types, request, colStats_.data());
        if (passStatus[u] != 0)
            return;
        // The first eigenvalues by Lanczos steps on the distances; all of
        // them from the centred matrix when those do not settle.
        if (!topCentredEigenvalues(slot.packed.data(), x_.nent, ke_, slot.eig.data(), slot.work)) {
            std::vector<double> a(n_ * n_);
            centredMatrix(slot.packed.data(), x_.nent, a.data());
            calc::EIGENSYMDOUBLEUNREPORTED(x_.nent, passStatus[u], passRow[u], a.data(), slot.eig.data(),
                                           calc::EigenMode::ValuesOnly);
        }
        for (int k = 0; k < ke_; ++k)
            passEig[u * static_cast<std::size_t>(ke_) + static_cast<std::size_t>(k)] =
                slot.eig[static_cast<std::size_t>(k)];
    };
    const auto take = [&](std::int32_t r, std::int32_t b) {
        const std::size_t u = static_cast<std::size_t>(b);
        if (passStatus[u] == 77) {
            // The shuffle made a row the measure cannot take; the run
            // takes the next shuffle instead, as the real data allowed it.
            if (!redrawn_.another())
                throw TestGivenUp{};
            return false;
        }
        if (passStatus[u] != 0) {
            blank();
            line("Error in eigenanalysis routine.");
            fail(30, 0);
        }
        redrawn_.runTaken();
        for (int k = 0; k < ke_; ++k)
            table_[static_cast<std::size_t>(r) + static_cast<std::size_t>(k) * rows] =
                static_cast<float>(passEig[u * static_cast<std::size_t>(ke_) + static_cast<std::size_t>(k)]);
        return true;
    };
    try {
        calc::runShuffledPasses(out_, pool, x_.values.data(), x_.nent, x_.natt, runs_, batch, shuffled, s1_,
                                s2_, s3_, pass, take);
    } catch (const TestGivenUp&) {
        // The eigenvalues and scores of the real data stand; only the test
        // cannot be had from data this sparse.
        blank();
        line("Randomization created empty rows 1000 times. Matrix too sparse for the randomization test.");
        line("   Unable to complete randomization test, so proceeding without that.");
        return false;
    }
    return true;
}

void PcoaRun::randomizationResults() {
    const std::size_t rows = static_cast<std::size_t>(runs_ + 1);
    calc::writeEigenRandomizationHeading(out_, runs_);
    bool untested = false;
    for (int k = 0; k < ke_; ++k) {
        const float* column = table_.data() + static_cast<std::size_t>(k) * rows;
        calc::AxisCount count(eig_[static_cast<std::size_t>(k)], largestEigenvalue());
        for (std::int32_t r = 1; r <= runs_; ++r)
            count.add(column[r]);
        line(calc::eigenRandomizationRow(k + 1, count, fmt::FE(count.p(), 10, 6)));
        untested |= !count.tested();
    }
    calc::writeEigenRandomizationFootnote(out_, untested);

    const calc::OptValues& o = calc::OPTVALS();
    if (o.i(Item::PCoAWriteRandomization) != 2)
        return;
    if (runs_ > MaxRandomizationSheetRuns) {
        blank(2);
        line("Spreadsheet of randomization results not written -- too large, exceeds" +
             fmt::I(MaxRandomizationSheetRuns, 6));
        return;
    }
    std::string name = trimmed(o.text(Item::PCoARandomizationFileName));
    if (name.empty())
        name = DefaultRandomizationFile;
    calc::TextFile file;
    if (!file.open(name, calc::TextFile::Mode::Write))
        fail(10, 45);
    const int columns = std::min(std::max(a6_, 1), ke_);
    std::vector<std::string> rowLabels, colLabels;
    rowLabels.reserve(rows);
    rowLabels.push_back(fmt::A("Observed", 12));
    for (std::int32_t r = 1; r <= runs_; ++r)
        rowLabels.push_back(fmt::A("Run" + fmt::I(r, 5), 12));
    for (int k = 1; k <= columns; ++k)
        colLabels.push_back(fmt::A("Eigval" + fmt::I(k, 2), 12));
    std::int32_t status = 0;
    calc::WRITERANDEIGS(runs_ + 1, columns, table_.data(), runs_ + 1, rowLabels, colLabels, fmt::A("Run", 12),
                        file, status);
    check(status);
}

} // namespace

void runPrincCoords(int threads) {
    PcoaRun run(threads);
    run.run();
}

} // namespace princoords
