// The run of matcorrtest7, step by step: options, dimensions and checks of
// every input, the report header, the distance matrices and their listings,
// the observed statistics, then the asymptotic test or the randomized passes,
// and the results.
#include "matcorrtest7/MatCorrTestRun.h"

#include "matcorrtest7/DistanceListing.h"
#include "matcorrtest7/GraphScores.h"
#include "matcorrtest7/MantelStatistics.h"
#include "matcorrtest7/PermutationSweep.h"

#include "calc/DataRange.h"
#include "calc/RandomizedTies.h"
#include "calc/Clock.h"
#include "calc/Distances.h"
#include "calc/EntryFrame.h"
#include "calc/GaugeShares.h"
#include "calc/ErrorReport.h"
#include "calc/FieldFormat.h"
#include "calc/MatrixReader.h"
#include "calc/OptValues.h"
#include "calc/OptionsReader.h"
#include "calc/Probabilities.h"
#include "calc/Random.h"
#include "calc/SizeCheck.h"
#include "calc/TextFile.h"
#include "tavrel/WorkFiles.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <cstdio>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

using tavrel::options::Item;

namespace matcorrtest {

namespace fmt = calc::fmt;

namespace {

const std::string Hyphens66(66, '-');
const std::string Hyphens60(60, '-');

// One input matrix as the dimension pass saw it.
struct InputInfo {
    // Stays empty in the comparison of two ordinations, where graphDimensions() sets the sizes and
    // readOrdination() is handed its file name directly.
    std::string path;
    // Tells the error reports which input failed. noteDistanceMatrix() also picks its wording from
    // it: 1 is main, 2 is second, and anything else is called control.
    std::int32_t fileCode = 0;
    std::int32_t rows = 0;
    std::int32_t cols = 0;
    std::string rowEntity = std::string(12, ' ');
    std::string colEntity = std::string(12, ' ');
    std::int32_t kind = 1; // 1 data, 2 distances (as the options say)
    // Set by dimensions(). When true, readDistances() takes the values over as they are, and the
    // input has no share of the progress bar. It stays false for ordination scores.
    bool givenDistances = false;
};

// Strips blanks from both ends, so that a blank-padded option text can serve as a file path.
std::string trimmed(const std::string& s) {
    return std::string(fmt::trimRight(fmt::trimLeft(s)));
}

// Square n x n matrix stored column by column becomes stored row by row.
void transposeInPlace(float* a, std::int32_t n) {
    const std::size_t nn = static_cast<std::size_t>(n);
    // The inner loop starts below the diagonal so that each pair is swapped once; running over the
    // full square would swap every pair twice and leave the matrix as it was.
    for (std::size_t j = 0; j < nn; ++j)
        for (std::size_t i = j + 1; i < nn; ++i)
            std::swap(a[i + j * nn], a[j + i * nn]);
}

// Turns a failed allocation into error 9 for the given file, so that callers can pass a status up
// like any other. An impossible size raises length_error rather than bad_alloc, hence two
// handlers. On success the vector holds size zeroed elements and the result is 0.
template <typename T> std::int32_t allocate(std::vector<T>& v, std::size_t size, std::int32_t fileCode) {
    try {
        v.assign(size, T{});
    } catch (const std::bad_alloc&) {
        return calc::ERRREPORT(9, fileCode, 0);
    } catch (const std::length_error&) {
        return calc::ERRREPORT(9, fileCode, 0);
    }
    return 0;
}

// Holds the state of one run. execute() calls the steps in a fixed order, each leaving members
// that the next relies on: options, sizes, full matrices, observed statistics, then test results.
// The run totals and counts start from their initial values and are not reset, so an object serves
// for one execute(). Steps return 0 to go on; any other status is passed straight up and ends the
// run.
class MatCorrTestRun {
  public:
    std::int32_t execute(calc::TextFile& out);

  private:
    std::int32_t normaliseOptions();
    std::int32_t dimensions(InputInfo& info, std::int32_t option, bool first);
    std::int32_t graphDimensions();
    std::int32_t rowAgreement();
    void header();
    std::int32_t readDistances(InputInfo& info, std::int32_t measure, std::int32_t listOption,
                               std::vector<float>& dist, const char* phaseRead, const char* phaseCalc,
                               const char* measureText, const char* listingTitle, std::int32_t selector,
                               std::int32_t cflag, bool blocksAfterRead);
    std::int32_t readOrdination(const std::string& path, Item axesItem, std::vector<float>& dist,
                                const char* title, const char* phaseRead, const char* phaseCalc,
                                const char* measureText);
    void noteDistanceMatrix(const InputInfo& info, const std::vector<float>& d);
    std::int32_t dataMatricesBlock();
    void matrixLines(const char* label, const InputInfo& info);
    void methodBlock();
    std::int32_t observed();
    std::int32_t asymptotic();
    std::int32_t randomization();
    void asymptoticResults();
    // The summary of the randomized runs, the tail taken from the sign of
    // the observed statistic.
    struct RunSummary {
        // The variance divides by the number of runs less one and is 0 for a single run.
        double average, variance;
        // Counts the observed arrangement as one of the runs, so it is never 0.
        float p;
    };
    RunSummary runSummary(float observed) const;
    void writeRunCounts(const std::string& s);
    void writeResultsHeading(const std::string& title);
    void writeObservedMantel();
    void writeRunTable(const std::string& statistic, const std::string& counted, const std::string& tested,
                       bool exponent, const RunSummary& summary, const std::string& between);
    void randomizationResults();
    void partialResults();
    // Shows a progress message and then asks whether the run was cancelled; callers stop on a
    // nonzero result.
    std::int32_t update(const std::string& text);

    // Not owned. execute() sets it before anything else because nearly every step writes through
    // it.
    calc::TextFile* out_ = nullptr;
    // The shared option values, not a copy: normaliseOptions() and readOrdination() write
    // corrected settings back into them.
    calc::OptValues& o_ = calc::OPTVALS();

    bool comparison_ = false;
    bool partial_ = false;
    bool pairList_ = false;
    // 0 is the asymptotic test, 1 the randomization test; the option itself counts from 1. A
    // control matrix forces 1.
    std::int32_t testKind_ = 0;
    // At least 1 for the randomization test, which runSummary() needs as a divisor; 0 for the
    // asymptotic test.
    std::int32_t runs_ = 0;
    std::int32_t seed_ = 0;
    // Generator state, started in normaliseOptions() and handed to each PERMUTEDIST() call, so the
    // draws of a run form one sequence.
    std::int32_t s1_ = 0, s2_ = 0, s3_ = 0;

    InputInfo main_, second_, control_;
    // Number of units, the row count shared by the matrices. execute() refuses fewer than 4 before
    // any matrix is read.
    std::int32_t n_ = 0;
    // Number of unordered pairs of units, n(n-1)/2, which is also the length of a packed triangle:
    // 10 for 5 units.
    std::int64_t h_ = 0;
    // Replaced at each readDistances() call, so it holds the names of the matrix read last.
    std::vector<std::string> rowNames_;

    // Each is n_ by n_, stored column by column. observed() changes this: it standardizes them in
    // place when there is a control matrix, turns x_ to row by row, and releases y_ and c_. Code
    // that needs the original values or layout must run before it.
    std::vector<float> y_, x_, c_; // full matrices: main, second, control
    // The h_ elements below the diagonal, row by row: (1,0), (2,0), (2,1), (3,0) and so on.
    // cPacked_ is filled only when there is a control matrix.
    std::vector<float> yPacked_, cPacked_;

    MantelSums statsX_, statsY_;
    // Kept in single precision, as the randomized sums are before they are compared with it.
    float z_ = 0.0f;
    // Pearson's r over the off-diagonal elements without a control matrix; with one, z_ divided by
    // h_ - 1 from standardized matrices.
    float r_ = 0.0f;
    // rYC_ involves no relabelled matrix, so its observed value is reused in every randomized run;
    // the other two have a fresh counterpart in each.
    float rXC_ = 0.0f, rYC_ = 0.0f, rPartial_ = 0.0f;

    // Asymptotic results.
    double expectedZ_ = 0.0, varianceZ_ = 0.0, seZ_ = 0.0;
    double t_ = 0.0, p_ = 0.0;

    // Randomization results.
    double sum_ = 0.0, sumSq_ = 0.0, min_ = 1e307, max_ = -1e307;
    // Each run adds to exactly one of these, so after a completed test they sum to runs_.
    std::int32_t greater_ = 0, equal_ = 0, less_ = 0;
};

std::int32_t MatCorrTestRun::update(const std::string& text) {
    calc::UPDATE(text, calc::cancelFlag());
    return calc::CANCELCHECK(calc::cancelFlag());
}

std::int32_t MatCorrTestRun::normaliseOptions() {
    // Must be known first, because the settings forced below replace whatever the options held
    // before testKind_, partial_ and pairList_ are read from them.
    comparison_ = o_.i(Item::MantelFlag) == 1;
    if (comparison_) {
        // The comparison of two ordinations: Euclidean distances among the
        // points of both, asymptotic test, nothing listed.
        o_.setI(Item::MainMantelDistance, 4);
        o_.setI(Item::SecondMantelDistance, 4);
        o_.setI(Item::MantelMainMatrix, 1);
        o_.setI(Item::MantelSecondMatrix, 1);
        o_.setI(Item::MantelListFirst, 1);
        o_.setI(Item::MantelListSecond, 1);
        o_.setI(Item::MantelRandomizationTest, 1);
        o_.setI(Item::PartialMantel, 1);
        o_.setI(Item::WriteMantelList, 1);
    }
    // Options count from 1, so 1 becomes 0 (asymptotic) and 2 becomes 1 (randomization). Other
    // values survive to the check below and are refused there.
    testKind_ = o_.i(Item::MantelRandomizationTest) - 1;
    partial_ = o_.i(Item::PartialMantel) - 1 == 1;
    pairList_ = o_.i(Item::WriteMantelList) - 1 == 1;
    // The partial statistic is tested by randomization alone; asymptotic() works from z_ and knows
    // nothing of the control matrix. This comes before the range check, so with a control matrix
    // the test option itself no longer matters.
    if (partial_)
        testKind_ = 1;
    if (testKind_ != 0 && testKind_ != 1) {
        out_->writeLine(fmt::I(testKind_, 12) + " = montemant, option not recognized");
        return calc::ERRREPORT(60, 0, 0);
    }
    runs_ = testKind_ == 1 ? o_.i(Item::MantelRandomizationRuns) : 0;
    if (testKind_ == 1 && runs_ < 1) {
        // The reader keeps an out-of-range count; without a randomized run
        // there is no distribution to compare with.
        out_->writeLine(fmt::I(runs_, 12) + " = number of randomized runs, option not recognized");
        return calc::ERRREPORT(60, 0, 0);
    }
    // A clock seed is built from seconds and hundredths: 12 seconds and 34 hundredths give 1234.
    // methodBlock() prints the seed, so a run can be repeated by asking for that number.
    if (o_.i(Item::MantelRandomOption) == 1) {
        const calc::LocalDateTime now = calc::localNow();
        seed_ = 100 * now.second + now.hundredths;
    } else {
        seed_ = o_.i(Item::MantelRandomSeeds);
    }
    // The generator as the library loads, then started once from the seed.
    calc::RANDSTATE = calc::RandState{};
    // The negated seed goes into a variable of its own, so seed_ keeps the value that the report
    // shows. The generator state is put back just before, since what an earlier use left there
    // would otherwise carry over into the sequence.
    std::int32_t start = -seed_;
    calc::UNIFRAND(start, s1_, s2_, s3_);
    return 0;
}

// Opens one input, lets READ1 supply its size and entity names, and settles whether it holds data
// (option 1) or distances. The values themselves are read later by readDistances(), so a wrong
// shape is found before any long computation.
std::int32_t MatCorrTestRun::dimensions(InputInfo& info, std::int32_t option, bool first) {
    std::FILE* f = std::fopen(info.path.c_str(), "rb");
    if (!f)
        return calc::ERRREPORT(1, info.fileCode, 0);
    std::int32_t status = 0, row = 0;
    std::string name(12, ' ');
    // The file is closed before the report so that the early return does not leak the handle; row
    // and name tell the report where reading stopped.
    if (calc::READ1(f, info.rows, info.cols, info.rowEntity, info.colEntity, status, row, name) != 0) {
        std::fclose(f);
        return calc::ERRREPORT(status, info.fileCode, row, name);
    }
    if (std::fclose(f) != 0)
        return calc::ERRREPORT(-7, info.fileCode, 0);
    // Asked of the main matrix alone. The others must have the same number of rows, which
    // rowAgreement() checks next.
    if (first && info.rows < 2)
        return calc::ERRREPORT(5, info.fileCode, 0);
    info.kind = option;
    if (option == 1) {
        info.givenDistances = false;
        return calc::SIZECHECK(info.rows, info.cols, 2);
    }
    // An unknown option can arrive only for the main matrix. For the second and control matrices
    // execute() passes 2 for anything that is not 1, and dataMatricesBlock() examines the raw
    // option.
    if (first && option != 2) {
        out_->writeLine(fmt::I(option, 12) + " = icalc, option not recognized");
        return calc::ERRREPORT(60, 0, 0);
    }
    info.givenDistances = true;
    // Distances must be square: readDistances() takes them over as an n by n matrix without any
    // further check of shape.
    if (info.rows != info.cols)
        return calc::ERRREPORT(120, info.fileCode, 0);
    return calc::SIZECHECK(info.rows, info.cols, 1);
}

// Units are matched by their row position, so the row counts have to be equal. Only the counts are
// compared here, not the row names.
std::int32_t MatCorrTestRun::rowAgreement() {
    if (second_.rows != main_.rows) {
        out_->writeLine("");
        out_->writeLine("Matrices are incompatible. You need the same number of");
        out_->writeLine("rows in both matrices.");
        out_->writeLine("     First matrix: " + fmt::I(main_.rows, 8));
        out_->writeLine("     Second matrix:" + fmt::I(second_.rows, 8));
        return calc::ERRREPORT(99, 0, 0);
    }
    // Without a partial test the control input is never opened and its row count stays 0, so
    // comparing it would fail every ordinary run.
    if (partial_ && control_.rows != main_.rows) {
        out_->writeLine("");
        out_->writeLine("Matrices are incompatible. You need the same number of");
        out_->writeLine("rows in all matrices.");
        out_->writeLine("     First matrix:  " + fmt::I(main_.rows, 8));
        out_->writeLine("     Control matrix:" + fmt::I(control_.rows, 8));
        return calc::ERRREPORT(121, 0, 0);
    }
    return 0;
}

// Stands in for dimensions() when two ordinations are compared. Both inputs get the same fixed
// number of columns, whatever number of axes the files turn out to hold; readOrdination() deals
// with the missing ones.
std::int32_t MatCorrTestRun::graphDimensions() {
    std::string title;
    std::int32_t st = 0;
    if (GRAPHCOUNT(o_.text(Item::CompareScores1stFile), title, main_.rows, st) != 0)
        return st;
    if (GRAPHCOUNT(o_.text(Item::CompareScores2ndFile), title, second_.rows, st) != 0)
        return st;
    main_.cols = second_.cols = GraphScoreAxes;
    if (main_.rows < 2)
        return calc::ERRREPORT(5, 1, 0);
    // Checking the first ordination is enough, since rowAgreement() then requires the second to
    // have as many rows.
    return calc::SIZECHECK(main_.rows, GraphScoreAxes, 2);
}

void MatCorrTestRun::header() {
    std::int16_t mo, dd, hh, mi, ss;
    out_->writeLine("");
    out_->writeLine("");
    if (comparison_) {
        out_->writeLine(std::string(12, '*') + " Mantel test for redundancy between two ordinations " +
                        std::string(12, '*'));
        calc::DATESTAMP(*out_, 1, mo, dd, hh, mi, ss);
        calc::MATNAMES(*out_, 0);
    } else {
        out_->writeLine(std::string(9, '*') + " Mantel test for association between two distance matrices " +
                        std::string(9, '*'));
        calc::DATESTAMP(*out_, 1, mo, dd, hh, mi, ss);
        calc::MATNAMES(*out_, 0);
        calc::MATNAMES(*out_, 1);
        calc::MATNAMES(*out_, 2);
    }
    out_->writeLine("");
    out_->writeLine(fmt::A(o_.text(Item::Description), 80));
}

void MatCorrTestRun::matrixLines(const char* label, const InputInfo& info) {
    out_->writeLine(fmt::X(5) + label);
    out_->writeLine(fmt::X(10) + fmt::I(info.rows, 8) + " " + fmt::A(info.rowEntity, 12) + " (rows)");
    out_->writeLine(fmt::X(10) + fmt::I(info.cols, 8) + " " + fmt::A(info.colEntity, 12) + " (columns)");
}

// Describes the inputs in the report and also completes the option checks that dimensions() left
// open, so it can end the run. It needs sizes and entity names already filled in, and partial_
// settled.
std::int32_t MatCorrTestRun::dataMatricesBlock() {
    out_->writeLine("");
    out_->writeLine("");
    out_->writeLine("DATA MATRICES");
    out_->writeLine(Hyphens66);
    matrixLines("Main matrix: ", main_);
    out_->writeLine(fmt::X(18) + (main_.givenDistances ? " Main matrix contains distances."
                                                       : " Distance matrix calculated from main matrix."));
    out_->writeLine("");
    matrixLines("Second matrix: ", second_);
    // execute() treated every value but 1 as distances. An option of 3 would thus have passed
    // dimensions() with a square matrix, and is refused here.
    if (o_.i(Item::MantelSecondMatrix) != 1 && o_.i(Item::MantelSecondMatrix) != 2) {
        out_->writeLine(fmt::I(o_.i(Item::MantelSecondMatrix), 12) + " = jcalc, option not recognized");
        return calc::ERRREPORT(60, 0, 0);
    }
    out_->writeLine(fmt::X(18) + (second_.givenDistances
                                      ? " Second matrix contains distances."
                                      : " Distance matrix calculated from second matrix."));
    if (partial_) {
        out_->writeLine("");
        matrixLines("Third (control) matrix: ", control_);
        out_->writeLine("");
        out_->writeLine(fmt::X(16) + "Spreadsheet with control matrix: ");
        out_->writeLine(fmt::X(16) + fmt::A(o_.text(Item::Filename), 240));
        // The same late check for the control matrix, made only when that matrix takes part.
        if (o_.i(Item::MantelControlMatrix) != 1 && o_.i(Item::MantelControlMatrix) != 2) {
            out_->writeLine(fmt::I(o_.i(Item::MantelControlMatrix), 12) + " = kcalc, option not recognized");
            return calc::ERRREPORT(60, 0, 0);
        }
        out_->writeLine(fmt::X(18) + (control_.givenDistances
                                          ? " Control matrix contains distances."
                                          : " Distance matrix calculated from control matrix."));
    }
    out_->writeLine(Hyphens66);
    return 0;
}

void MatCorrTestRun::methodBlock() {
    out_->writeLine("");
    if (testKind_ == 1) {
        out_->writeLine("Method chosen is a randomization (Monte Carlo) test.");
        out_->writeLine(fmt::X(5) + "Monte Carlo test: null hypothesis is no relationship between matrices");
        out_->writeLine(fmt::X(5) + "No. of randomized runs:" + fmt::I(runs_, 10));
        out_->writeLine(fmt::X(5) + "Random number seed:" + fmt::I(seed_, 14));
    } else {
        out_->writeLine("Method chosen is Mantel`s asymptotic approximation.");
        out_->writeLine(fmt::X(5) + "Mantel, N. 1967. The detection of disease clustering and a generalized");
        out_->writeLine(fmt::X(5) + "regression approach. Cancer Research 27: 209-220. Moments of Z under");
        out_->writeLine(fmt::X(5) + "permutation as in Mantel (1967); see also Legendre & Legendre (1998).");
    }
    out_->writeLine("");
}

void MatCorrTestRun::noteDistanceMatrix(const InputInfo& info, const std::vector<float>& d) {
    // A matrix given as distances is used as it stands; the report says when
    // it is not symmetric or has values on its diagonal, so that the reader
    // knows the test saw such a matrix.
    const std::int32_t n = info.rows;
    // Relies on the file codes that execute() assigns: 1, 2 and, for the control matrix, 48.
    const char* what = info.fileCode == 1 ? "main" : info.fileCode == 2 ? "second" : "control";
    const auto at = [&](std::int32_t i, std::int32_t j) {
        // Row i, column j of a matrix stored column by column. For this reason the check belongs
        // before observed(), which changes the layout of x_.
        return d[static_cast<std::size_t>(i) + static_cast<std::size_t>(j) * static_cast<std::size_t>(n)];
    };
    // Compares each pair once, and exactly: a difference in the last digit is already reported as
    // asymmetry.
    for (std::int32_t j = 0; j < n; ++j)
        for (std::int32_t i = j + 1; i < n; ++i)
            if (at(i, j) != at(j, i)) {
                out_->writeLine("");
                out_->writeLine(std::string("Note: the ") + what + " matrix is not symmetric: row" +
                                fmt::I(i + 1, 6) + ", column" + fmt::I(j + 1, 6) + " differs from row" +
                                fmt::I(j + 1, 6) + ", column" + fmt::I(i + 1, 6) + ".");
                out_->writeLine("      It is used as given; Z is summed over its lower triangle.");
                // The break leaves only the inner loop. Setting j to n ends the outer one too,
                // since its increment then gives n + 1.
                j = n; // one note is enough
                break;
            }
    for (std::int32_t i = 0; i < n; ++i)
        if (at(i, i) != 0.0f) {
            out_->writeLine("");
            out_->writeLine(std::string("Note: the ") + what + " matrix has nonzero values on its diagonal" +
                            " (first in row" + fmt::I(i + 1, 6) + ").");
            out_->writeLine("      It is used as given.");
            break;
        }
}

std::int32_t MatCorrTestRun::readDistances(InputInfo& info, std::int32_t measure, std::int32_t listOption,
                                           std::vector<float>& dist, const char* phaseRead,
                                           const char* phaseCalc, const char* measureText,
                                           const char* listingTitle, std::int32_t selector,
                                           std::int32_t cflag, bool blocksAfterRead) {
    // Ends with the full n by n matrix in dist, either taken over from the file or calculated from
    // data. The report lines come out in the order of these steps, so moving a step also moves its
    // text.
    if (std::int32_t st = update(phaseRead); st != 0)
        return st;
    calc::CalcMatrix m;
    try {
        // The reader may run out of memory by exception; catching it here lets the report name the
        // file concerned, which the general handler in runMatCorrTest() cannot do.
        if (std::int32_t st = calc::READMATRIX(info.path, info.fileCode, 1, 0, selector, cflag, m); st != 0)
            return st;
    } catch (const std::bad_alloc&) {
        return calc::ERRREPORT(9, info.fileCode, 0);
    }
    const std::int32_t n = m.nent;
    // Copied rather than moved, because DISTMATRIX is still given the names held in m.
    rowNames_ = m.rowNames;
    if (blocksAfterRead) {
        // The blocks that describe the inputs follow the first read and come
        // before the first distance measure line.
        if (std::int32_t st = dataMatricesBlock(); st != 0)
            return st;
        methodBlock();
    }
    if (info.givenDistances) {
        // Exchanges the storage instead of copying it, so a large distance matrix is not held
        // twice. The former content of dist goes away with m.
        dist.swap(m.values);
        noteDistanceMatrix(info, dist);
    } else {
        if (std::int32_t st = update(phaseCalc); st != 0)
            return st;
        if (std::int32_t st =
                allocate(dist, static_cast<std::size_t>(n) * static_cast<std::size_t>(n), info.fileCode);
            st != 0)
            return st;
        std::vector<double> colStats;
        // At least one element even when there are no columns, so that data() below points at real
        // storage.
        if (std::int32_t st =
                allocate(colStats, static_cast<std::size_t>(std::max(m.natt, 1)), info.fileCode);
            st != 0)
            return st;
        // Measure 7 sends request 1, measures 10 and 11 send 2, and the others 0. The code travels
        // to DISTMATRIX together with colStats, which has one slot per column.
        std::int32_t request = measure == 7 ? 1 : (measure == 10 || measure == 11 ? 2 : 0);
        std::string name(30, ' ');
        if (std::int32_t st =
                calc::DISTMATRIX(measure, m.values.data(), n, m.natt, dist.data(), 0, m.colNames, name, 0, 0,
                                 m.types, request, colStats.data(), 0, calc::DistLayout::Full, &m.rowNames);
            st != 0)
            return st;
        out_->writeLine("");
        out_->writeLine("");
        out_->writeLine(std::string(measureText) + fmt::A(name, 30));
    }
    // The listing is written now because dist still holds the distances column by column and
    // unstandardized; observed() may alter both later.
    if (listOption == 2) {
        out_->writeLine("");
        out_->writeLine(listingTitle);
        out_->writeLine("");
        std::int32_t st = 0;
        if (LISTLABELS(*out_, n, dist.data(), rowNames_, st) != 0)
            return st;
    }
    return 0;
}

// Reads the scores of one ordination and leaves the Euclidean distances among its points in dist.
// It needs n_ set, as both the score table and the distance matrix are sized by it.
std::int32_t MatCorrTestRun::readOrdination(const std::string& path, Item axesItem, std::vector<float>& dist,
                                            const char* title, const char* phaseRead, const char* phaseCalc,
                                            const char* measureText) {
    if (std::int32_t st = update(phaseRead); st != 0)
        return st;
    out_->writeLine("");
    out_->writeLine(title);
    std::vector<float> scores;
    // Scores are stored axis by axis, n_ values each, so axis a begins at a * n_. The zeroing of
    // unused axes below depends on this layout.
    if (std::int32_t st = allocate(scores, static_cast<std::size_t>(n_) * GraphScoreAxes, 1); st != 0)
        return st;
    std::int32_t found = 0, st = 0;
    if (READGRAPHSCORES(scores.data(), n_, found, path, *out_, st) != 0)
        return st;
    // The smaller of the axes present and the axes asked for: with 3 asked for and 2 found, 2 are
    // used and the scores from position 2 * n_ on are set to 0.
    const std::int32_t used = std::min(found, o_.i(axesItem));
    // Written back so that the options agree with the number of axes the report gives.
    o_.setI(axesItem, used);
    out_->writeLine(fmt::I(used, 8) + " = number of axes used");
    // Unused axes become 0 so they add nothing to the distances; with no
    // axis asked for the first one still serves.
    for (std::int32_t a = std::max(used, 1); a < GraphScoreAxes; ++a)
        std::fill_n(scores.begin() + static_cast<std::ptrdiff_t>(a) * n_, n_, 0.0f);

    if ((st = update(phaseCalc)) != 0)
        return st;
    if ((st = allocate(dist, static_cast<std::size_t>(n_) * static_cast<std::size_t>(n_), 1)) != 0)
        return st;
    std::vector<std::string> names(GraphScoreAxes, std::string(12, ' '));
    std::string types(GraphScoreAxes, 'Q');
    std::string name(30, ' ');
    std::int32_t request = 0;
    double colStats[GraphScoreAxes] = {0, 0, 0};
    if ((st = calc::DISTMATRIX(4, scores.data(), n_, GraphScoreAxes, dist.data(), 0, names, name, 0, 0, types,
                               request, colStats, 0)) != 0)
        return st;
    out_->writeLine("");
    out_->writeLine("");
    out_->writeLine(std::string(measureText) + fmt::A(name, 30));
    return 0;
}

// Computes the observed statistics and prepares the data for either test. The order matters:
// MANTELSTAT may standardize in place, so packing follows it; DISTPEARSON pairs two full matrices
// element by element, so it runs before x_ is transposed; y_ and c_ are released once their packed
// triangles exist. Afterwards x_ is laid out row by row.
std::int32_t MatCorrTestRun::observed() {
    std::vector<double> rows, cols;
    std::int32_t st = 0;
    // With a control matrix the matrices are standardized by the mean and standard deviation of
    // their lower triangles. A sum of cross products divided by h_ - 1 is then a correlation,
    // which PARTIALR() needs. Without one, Z must come from the raw distances.
    const std::int32_t stdFlag = partial_ ? 1 : 0;
    // Works directly on x_ and overwrites it when stdFlag is 1. rows and cols are scratch that
    // each call sets anew.
    if (MANTELSTAT(n_, x_.data(), statsX_, rows, cols, stdFlag, st) != 0)
        return st;
    if (MANTELSTAT(n_, y_.data(), statsY_, rows, cols, stdFlag, st) != 0)
        return st;
    if ((st = allocate(yPacked_, static_cast<std::size_t>(h_), 0)) != 0)
        return st;
    packLowerTriangle(y_.data(), n_, yPacked_.data());
    // Without a control matrix r is Pearson's r of all off-diagonal elements,
    // element (i, j) of X against element (i, j) of Y.
    if (!partial_ && DISTPEARSON(x_.data(), y_.data(), r_, n_, st) != 0)
        return st;
    // From here on X is read row by row: unit i of a relabelling is row
    // perm[i], a contiguous run once X is laid out that way (a symmetric X
    // is its own transpose).
    transposeInPlace(x_.data(), n_);
    // Z is formed by permutedCrossSums() with no permutation rather than by packedDot(). The first
    // multiplies in single precision, the second in double, so their last digits can differ, and
    // z_ is later compared with sums from relabelled matrices.
    double z = 0.0, unused = 0.0;
    permutedCrossSums(x_.data(), n_, nullptr, yPacked_.data(), nullptr, z, unused);
    z_ = static_cast<float>(z);
    if (partial_) {
        // The divisor matches the h - 1 used for the standard deviation in MANTELSTAT. With 5
        // units there are 10 pairs, so the sum is divided by 9.
        r_ = z_ / static_cast<float>(h_ - 1);
        MantelSums statsC;
        // Called for its in-place standardization of c_; the sums it returns in statsC are not
        // used.
        if (MANTELSTAT(n_, c_.data(), statsC, rows, cols, 1, st) != 0)
            return st;
        if ((st = allocate(cPacked_, static_cast<std::size_t>(h_), 0)) != 0)
            return st;
        packLowerTriangle(c_.data(), n_, cPacked_.data());
        double zc = 0.0;
        // Forms both sums in one pass over x_. Z was already taken above, so the new result here
        // is zc, the cross products of X with the control matrix.
        permutedCrossSums(x_.data(), n_, nullptr, yPacked_.data(), cPacked_.data(), z, zc);
        rXC_ = static_cast<float>(zc) / static_cast<float>(h_ - 1);
        // Neither matrix is ever relabelled, so a plain product of the packed triangles will do,
        // and the result holds for the whole test.
        rYC_ =
            static_cast<float>(packedDot(yPacked_.data(), cPacked_.data(), h_)) / static_cast<float>(h_ - 1);
        // With r_ = 0.72, rYC_ = 0.6 and rXC_ = 0.8 the numerator is 0.72 - 0.48 = 0.24, the
        // divisor 0.8 * 0.6 = 0.48, and the partial r 0.5. A correlation too close to 1 in size
        // ends the run instead.
        if (PARTIALR(r_, rYC_, rXC_, rPartial_, *out_, st) != 0)
            return st;
        // Swapping with an empty vector gives the memory back, which clear() would not do;
        // cPacked_ serves from here on.
        std::vector<float>().swap(c_);
    }
    std::vector<float>().swap(y_); // the packed triangle serves from here on
    return 0;
}

std::int32_t MatCorrTestRun::asymptotic() {
    MANTELMOMENTS(statsX_, statsY_, n_, expectedZ_, varianceZ_);
    // Written as a negation so that a variance that is not a number is refused along with 0 and
    // negative values, before the square root and the division.
    if (!(varianceZ_ > 0.0))
        return calc::ERRREPORT(26, 0, 0); // one matrix without spread: nothing to standardize by
    seZ_ = std::sqrt(varianceZ_);
    // With Z = 130, an expected Z of 120 and a variance of 16, the standard error is 4 and t is
    // 2.5.
    t_ = (static_cast<double>(z_) - expectedZ_) / seZ_;
    // The standardized Z is referred to the normal distribution, the limit
    // the report names; its tail in double keeps its digits far beyond what
    // a single holds (t of 28 gives 5.5E-179), where a p of 0 would be read
    // as certainty.
    p_ = calc::NORMALTWOTAIL(t_);
    return 0;
}

// Builds the distribution of the statistic under random relabelling of X, while Y and the control
// matrix stay fixed. It relies on observed() for the row by row x_, the packed triangles and the
// observed statistic, and leaves totals, extremes and counts for runSummary().
std::int32_t MatCorrTestRun::randomization() {
    // Relabellings are drawn in batches, in pass order, from the run's one
    // stream; their sums are then formed together and taken in pass order.
    const std::int32_t batch = 64;
    // perms holds a whole batch end to end, relabelling k starting at k * n_; work is a single
    // scratch array reused for every draw.
    std::vector<std::int32_t> perms, work;
    std::vector<double> sumY, sumC;
    if (std::int32_t st = allocate(perms, static_cast<std::size_t>(batch) * static_cast<std::size_t>(n_), 0);
        st != 0)
        return st;
    if (std::int32_t st = allocate(work, static_cast<std::size_t>(n_), 0); st != 0)
        return st;
    sumY.assign(batch, 0.0);
    sumC.assign(batch, 0.0);
    // Reads x_ row by row and the others as packed triangles, so it can be built only after
    // observed(). A null control pointer means that the second set of sums is not wanted.
    const PermutationSweep sweep(x_.data(), n_, yPacked_.data(), partial_ ? cPacked_.data() : nullptr);
    const float observedStat = partial_ ? rPartial_ : z_;
    std::int32_t lastShown = -1;
    // Passes are numbered from 2 to runs_ + 1, which makes exactly runs_ randomized passes.
    for (std::int32_t first = 2; first <= runs_ + 1; first += batch) {
        // The last batch may be short. For 100 runs the batches start at 2 and 66, and hold 64 and
        // 100 + 2 - 66 = 36 passes.
        const std::int32_t count = std::min(batch, runs_ + 2 - first);
        // The whole batch is drawn before any sum is formed, so that evaluate() can work on many
        // relabellings together.
        for (std::int32_t k = 0; k < count; ++k)
            PERMUTEDIST(perms.data() + static_cast<std::size_t>(k) * n_, work.data(), n_, s1_, s2_, s3_);
        sweep.evaluate(perms.data(), count, sumY.data(), partial_ ? sumC.data() : nullptr);
        for (std::int32_t k = 0; k < count; ++k) {
            const std::int32_t pass = first + k;
            // Progress and cancellation are handled pass by pass although the sums of the batch
            // are already there. A cancelled run returns from here, before any result is written.
            if (std::int32_t st = update("Randomization run " + fmt::I(pass, 5) + " of " + fmt::I(runs_, 5));
                st != 0)
                return st;
            calc::GAUGESTEP(1, runs_, pass, lastShown, calc::cancelFlag());
            if (std::int32_t st = calc::CANCELCHECK(calc::cancelFlag()); st != 0)
                return st;
            // Narrowed to single precision just as z_ was, so that both sides of the comparison
            // are rounded alike.
            float stat = static_cast<float>(sumY[static_cast<std::size_t>(k)]);
            if (partial_) {
                // The same scaling as for the observed r. It is taken from stat before PARTIALR()
                // overwrites stat with the partial correlation.
                const float rPerm = stat / static_cast<float>(h_ - 1);
                // X has moved against the control matrix as well, so this correlation must be
                // formed anew for each relabelling; only rYC_ carries over.
                const float rXpC =
                    static_cast<float>(sumC[static_cast<std::size_t>(k)]) / static_cast<float>(h_ - 1);
                std::int32_t st = 0;
                // From here on stat is the partial r of this relabelling, the quantity compared
                // with rPartial_. A failure ends the whole run, not just this pass.
                if (PARTIALR(rPerm, rYC_, rXpC, stat, *out_, st) != 0)
                    return st;
            }
            // Equal within rounding counts as equal, on either tail.
            if (calc::countsAsAtLeast(stat, observedStat) && calc::countsAsAtMost(stat, observedStat))
                ++equal_;
            else if (stat > observedStat)
                ++greater_;
            else
                ++less_;
            sum_ += stat;
            // The conversion comes before the multiplication, so the square is formed in double
            // and not rounded to single first.
            sumSq_ += static_cast<double>(stat) * stat;
            min_ = std::min(min_, static_cast<double>(stat));
            max_ = std::max(max_, static_cast<double>(stat));
        }
    }
    return 0;
}

void MatCorrTestRun::asymptoticResults() {
    auto& o = *out_;
    o.writeLine("");
    o.writeLine("");
    o.writeLine("");
    o.writeLine("TEST STATISTIC: t-distribution with infinite degrees of freedom");
    o.writeLine(fmt::X(11) + "using asymptotic approximation of Mantel (1967, Cancer Res. 27: 209)");
    o.writeLine(fmt::X(11) + "If t < 0, then negative association is indicated.");
    o.writeLine(fmt::X(11) + "If t > 0, then positive association is indicated.");
    writeResultsHeading("MANTEL TEST RESULTS: Mantel`s asymptotic approximation method");
    writeObservedMantel();
    o.writeLine("   " + fmt::E(expectedZ_, 12, 6) + " = Expected Z");
    o.writeLine("   " + fmt::E(varianceZ_, 12, 6) + " = Variance of Z");
    o.writeLine("   " + fmt::E(seZ_, 12, 6) + " = Standard error of Z");
    o.writeLine("   " + fmt::E(t_, 12, 6) + " = t");
    o.writeLine(fmt::X(15) + "   Ho: no relationship between matrices");
    // p_ can be far smaller than six decimals would show, so it does not go through the fixed
    // format used for the randomized p.
    o.writeLine(fmt::Probability(p_, 15, 6) + " = p (type I error)");
    o.writeLine(Hyphens60);
}

// Turns the totals of the finished runs into mean, variance and p. Its argument serves for its
// sign alone: it chooses the tail, while the comparisons with the observed value were already made
// in randomization().
MatCorrTestRun::RunSummary MatCorrTestRun::runSummary(float observed) const {
    // normaliseOptions() guarantees at least one run, so the divisor is not 0.
    const double average = sum_ / runs_;
    // Sample variance from running totals. Values 1, 2 and 3 have sum 6 and sum of squares 14,
    // giving (14 - 36 / 3) / 2 = 1. A single run would divide by 0 and gets 0 instead.
    const double variance = runs_ > 1 ? (sumSq_ - sum_ * sum_ / runs_) / (runs_ - 1) : 0.0;
    // A statistic of exactly 0 is treated as positive and uses the upper tail.
    const std::int32_t extreme = observed >= 0.0f ? greater_ : less_;
    // The added 1 above and below stands for the observed arrangement. With 999 runs, 4 beyond the
    // observed value and none equal, p is 5 / 1000 = 0.005; the smallest p possible with 999 runs
    // is 0.001.
    const float p = static_cast<float>(1 + extreme + equal_) / static_cast<float>(1 + runs_);
    return {average, variance, p};
}

void MatCorrTestRun::writeRunCounts(const std::string& s) {
    auto& o = *out_;
    o.writeLine(fmt::I(runs_, 15) + " = Number of randomized runs");
    o.writeLine(fmt::I(greater_, 15) + " = Number of runs with " + s + " > observed " + s);
    o.writeLine(fmt::I(equal_, 15) + " = Number of runs with " + s + " = observed " + s);
    o.writeLine(fmt::I(less_, 15) + " = Number of runs with " + s + " < observed " + s);
}

// Two blank lines, the title of a table of results and its rule.
void MatCorrTestRun::writeResultsHeading(const std::string& title) {
    out_->writeLine("");
    out_->writeLine("");
    out_->writeLine(title);
    out_->writeLine(Hyphens60);
}

// The observed standardized Mantel statistic and Z, under the heading of
// either test of them.
void MatCorrTestRun::writeObservedMantel() {
    out_->writeLine("   " + fmt::F(r_, 12, 6) + " = r = Standardized Mantel statistic");
    out_->writeLine("   " + fmt::E(z_, 12, 6) + " = Observed Z (sum of cross products)");
}

// The randomized runs' spread of the statistic (in E format for the raw
// sum of cross products, F for correlations), the run counts, the null
// hypothesis (between the matrices named in `between`), p, and what p is
// (`tested` names the statistic there).
void MatCorrTestRun::writeRunTable(const std::string& statistic, const std::string& counted,
                                   const std::string& tested, bool exponent, const RunSummary& summary,
                                   const std::string& between) {
    auto& o = *out_;
    const auto number = [exponent](double v) { return exponent ? fmt::E(v, 12, 6) : fmt::F(v, 12, 6); };
    // Mean and variance come from the summary, the extremes straight from the members that
    // randomization() updated. The order here is the order of the report.
    const std::pair<const char*, double> rows[] = {{"Average ", summary.average},
                                                   {"Variance of ", summary.variance},
                                                   {"Minimum ", min_},
                                                   {"Maximum ", max_}};
    for (const auto& [what, v] : rows)
        o.writeLine("   " + number(v) + " = " + what + statistic + " from randomized runs");
    writeRunCounts(counted);
    o.writeLine(fmt::X(15) + "   Ho: no relationship between matrices" + between);
    o.writeLine(fmt::F(summary.p, 15, 6) + " = p (type I error)");
    o.writeLine(Hyphens60);
    o.writeLine("p = proportion of randomized runs with " + tested + " more extreme");
    o.writeLine("    or equal to the observed " + tested + "; for positive association,");
    o.writeLine("    p = (1 + number of runs >= observed)/(1 + number of randomized runs)");
}

void MatCorrTestRun::randomizationResults() {
    auto& o = *out_;
    // The sign comes from r_ and not from z_: a sum of products of nonnegative distances cannot be
    // negative, so Z would choose the upper tail even for a negative association.
    const RunSummary summary = runSummary(r_);
    writeResultsHeading("MANTEL TEST RESULTS: Randomization (Monte Carlo test) method");
    writeObservedMantel();
    writeRunTable("Z", "Z", "Z", true, summary, "");
    o.writeLine("");
    o.writeLine("Positive association between matrices is indicated by observed");
    o.writeLine("     Z greater than average Z from randomized runs.");
}

void MatCorrTestRun::partialResults() {
    auto& o = *out_;
    // The tail follows the sign of the statistic under test, the partial r.
    const RunSummary summary = runSummary(rPartial_);
    writeResultsHeading("PARTIAL MANTEL TEST RESULTS: Randomization (Monte Carlo test) method");
    o.writeLine("   " + fmt::F(rPartial_, 12, 6) + " = r(XY|C) = Partial standardized Mantel statistic");
    o.writeLine(fmt::X(15) + "   i.e. correlation between second (X) and main (Y) controlling for C");
    o.writeLine("   " + fmt::F(r_, 12, 6) +
                " = r(XY) = Standardized Mantel statistic (second vs. main matrix)");
    o.writeLine("   " + fmt::F(rYC_, 12, 6) +
                " = r(YC) = Standardized Mantel statistic (main vs. control matrix)");
    o.writeLine("   " + fmt::F(rXC_, 12, 6) +
                " = r(XC) = Standardized Mantel statistic (second vs. control matrix)");
    writeRunTable("r(XY|C)", "r", "r(X*Y|C)", false, summary, " XY|C");
    o.writeLine("");
    o.writeLine("");
}

// Runs the steps in order and stops at the first nonzero status. Checks come first, then the
// matrices, then observed(), which the tests depend on and which destroys the full matrices;
// anything that needs those has to come before it.
std::int32_t MatCorrTestRun::execute(calc::TextFile& out) {
    out_ = &out;
    std::int32_t st = 0;
    if ((st = normaliseOptions()) != 0)
        return st;

    // Dimensions and checks of every input before anything is computed.
    if (comparison_) {
        if ((st = graphDimensions()) != 0)
            return st;
    } else {
        main_.path = tavrel::workfiles::WorkMatrix;
        main_.fileCode = 1;
        second_.path = tavrel::workfiles::WorkMatrix2;
        second_.fileCode = 2;
        control_.path = trimmed(o_.text(Item::ControlMatrixFile));
        // Any code other than 1 and 2 makes noteDistanceMatrix() speak of the control matrix.
        control_.fileCode = 48;
        if ((st = dimensions(main_, o_.i(Item::MantelMainMatrix), true)) != 0)
            return st;
        if ((st = dimensions(second_, o_.i(Item::MantelSecondMatrix) == 1 ? 1 : 2, false)) != 0)
            return st;
        // The test of partial_ comes first, so without a partial test the control file is not
        // opened and its name may be left blank.
        if (partial_ && (st = dimensions(control_, o_.i(Item::MantelControlMatrix) == 1 ? 1 : 2, false)) != 0)
            return st;
    }
    if ((st = rowAgreement()) != 0)
        return st;
    n_ = main_.rows;
    // MANTELMOMENTS divides by n - 2 and n - 3, so 3 units would already mean a division by 0.
    if (n_ < 4)
        return calc::ERRREPORT(5, 0, 0);
    // Widened before multiplying: for 50000 units n(n-1) is 2499950000, more than 32 signed bits
    // can hold.
    h_ = static_cast<std::int64_t>(n_) * (n_ - 1) / 2;

    // The distance matrices and the randomization on one bar, by their
    // work: a distance matrix takes about one sweep of the pairs for each
    // of its columns, a randomization run one sweep.
    const auto distanceWork = [](const InputInfo& info) {
        // Distances that are given need no calculation and so take no share of the bar.
        return info.givenDistances ? 0.0 : static_cast<double>(info.cols);
    };
    // Four shares, in the order of the bar.enter() numbers 0 to 3. Main data with 10 columns,
    // second data with 5, no control matrix and 85 runs give the weights 10, 5, 0 and 85.
    calc::GaugeShares bar({distanceWork(main_), distanceWork(second_),
                           partial_ && !comparison_ ? distanceWork(control_) : 0.0,
                           !comparison_ && testKind_ == 1 ? static_cast<double>(runs_) : 0.0});
    // Written only after every size check has passed, so an input refused there leaves no header
    // in the report.
    header();
    bar.enter(0);
    if (comparison_) {
        if ((st = readOrdination(o_.text(Item::CompareScores1stFile), Item::Axes1stFile, y_,
                                 "First ordination", "Reading first matrix...",
                                 "Calculating first distance matrix...",
                                 "Distance measure for first matrix = ")) != 0)
            return st;
        bar.enter(1);
        if ((st = readOrdination(o_.text(Item::CompareScores2ndFile), Item::Axes2ndFile, x_,
                                 "Second ordination", "Reading second matrix...",
                                 "Calculating second distance matrix...",
                                 "Distance measure for second matrix = ")) != 0)
            return st;
    } else {
        // Fills y_ from the main matrix. The closing true makes this first read also print the
        // descriptions of the inputs and of the method; the later calls pass false so that these
        // appear once.
        if ((st = readDistances(main_, o_.i(Item::MainMantelDistance), o_.i(Item::MantelListFirst), y_,
                                "Reading first matrix...", "Calculating first distance matrix...",
                                "Distance measure for first matrix = ", "LISTING OF FIRST DISTANCE MATRIX", 1,
                                1, true)) != 0)
            return st;
        bar.enter(1);
        if ((st = readDistances(second_, o_.i(Item::SecondMantelDistance), o_.i(Item::MantelListSecond), x_,
                                "Reading second matrix...", "Calculating second distance matrix...",
                                "Distance measure for second matrix = ", "LISTING OF SECOND DISTANCE MATRIX",
                                2, 1, false)) != 0)
            return st;
        bar.enter(2);
        // x_ is already complete by now. c_ stays empty without a partial test, and the code
        // further on looks at partial_ before using it.
        if (partial_ &&
            (st = readDistances(control_, o_.i(Item::ControlMantelDistance), o_.i(Item::MantelListControl),
                                c_, "Reading third matrix...", "Calculating third distance matrix...",
                                "Distance measure for third (control) matrix = ",
                                "LISTING OF THIRD DISTANCE MATRIX (CONTROL MATRIX)", 1, 0, false)) != 0)
            return st;
        // Has to come before observed(), which may standardize the matrices, transposes x_ and
        // releases y_; the list needs the distances as read or calculated.
        if (pairList_ &&
            WRITEPAIRLIST(out, n_, y_.data(), x_.data(), partial_ ? c_.data() : nullptr, st) != 0)
            return st;
    }

    bar.enter(3);
    if ((st = observed()) != 0)
        return st;
    if (comparison_) {
        if ((st = asymptotic()) != 0)
            return st;
        // Squaring drops the sign: r of 0.9 and of -0.9 both give 0.81, shown as 81 percent
        // redundancy. The signed r follows in asymptoticResults().
        const float r2 = r_ * r_;
        out.writeLine("");
        out.writeLine("");
        out.writeLine("REDUNDANCY BETWEEN TWO SETS OF ORDINATION SCORES:");
        out.writeLine("   " + fmt::F(r2, 12, 6) + " = r-squared = Squared standardized Mantel statistic");
        out.writeLine(fmt::X(15) + "   comparing Euclidean distances among points in one");
        out.writeLine(fmt::X(15) + "   ordination with the Euclidean distances among points");
        out.writeLine(fmt::X(15) + "   in the other ordination.");
        out.writeLine("   " + fmt::F(100.0f * r2, 12, 6) + " = Percent redundancy");
        asymptoticResults();
        out.writeLine("");
        out.writeLine(std::string(19, '*') + " Comparison of ordination scores completed " +
                      std::string(19, '*'));
        // The comparison has its own closing line and returns here, past the choice of test and
        // the general ending.
        return 0;
    }
    if (testKind_ == 0) {
        if ((st = asymptotic()) != 0)
            return st;
        asymptoticResults();
    } else {
        if ((st = randomization()) != 0)
            return st;
        if (partial_)
            partialResults();
        else
            randomizationResults();
        // 4 units have 24 orders and 7 have 5040, so many runs would draw the same relabellings
        // again and p can take few distinct values.
        if (n_ <= 7) {
            out.writeLine("");
            out.writeLine("Warning: Your sample size is very small, resulting in a small");
            out.writeLine("         number of possible permutations of the data.");
            out.writeLine("");
        }
        if (partial_) {
            out.writeLine("");
            out.writeLine("Partial Mantel test after:");
            out.writeLine("     Smouse, P. E., J. C. Long & R. R. Sokal. 1986. Multiple regression and");
            out.writeLine("     correlation extensions of the Mantel test of matrix correspondence.");
            out.writeLine("     Systematic Zoology 35: 627-632.");
            out.writeLine("See also:");
            out.writeLine("     Legendre, P. & L. Legendre. 1998. Numerical Ecology, 2nd English ed.");
            out.writeLine("     Elsevier, Amsterdam. Section 10.5.2.");
        }
    }
    out.writeLine("");
    out.writeLine(std::string(29, '*') + " Mantel test completed " + std::string(29, '*'));
    return 0;
}

} // namespace

// Frames one run: progress display, result file, options, the run itself, then the closing stamp.
// Once the result file is open, every way through reaches the stamp, the close and COMMONEXIT,
// whether the options failed, the run stopped early or memory ran out.
void runMatCorrTest() {
    if (calc::BINDGAUGE() != 0)
        return;
    calc::BEGINRUN(calc::ErrTableVersion::Full);
    // It sums squares and products of its data.
    calc::setSquaresOfData(true);
    calc::TextFile out;
    if (calc::OPENRESULT(out) != 0) {
        calc::COMMONEXIT();
        return;
    }
    std::int32_t st = 0, fc = 0, row = 0;
    // The run object is created only when the options were read without error, because
    // normaliseOptions() works from them at once.
    if (calc::READOPTS(st, fc, row) != 0) {
        calc::ERRREPORT(st, fc, row);
    } else {
        try {
            MatCorrTestRun run;
            // The returned status is dropped, since the closing steps below are the same for a
            // finished and a stopped run.
            run.execute(out);
        } catch (const std::bad_alloc&) {
            // Large matrices report their own failure through allocate(); this catches the rest,
            // such as the identity order built in permutedCrossSums().
            calc::ERRREPORT(9, 0, 0); // a small work array that could not be had
        }
    }
    std::int16_t mo, dd, hh, mi, ss;
    calc::DATESTAMP(out, 2, mo, dd, hh, mi, ss);
    out.close();
    calc::COMMONEXIT();
}

} // namespace matcorrtest
