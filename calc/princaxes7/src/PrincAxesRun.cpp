// The principal components run: options, input, the cross-products matrix,
// the eigenanalysis of the real data with its report sections and score
// files, then the randomization passes, the stopping rules and the file of
// randomized eigenvalues. Single precision holds the data, the scores and
// the per-axis values; sums, the cross-products matrix and the
// eigenanalysis are in double.
#include "princaxes7/PrincAxesRun.h"

#include "princaxes7/PcaStatistics.h"
#include "princaxes7/PredictionEquation.h"
#include "princaxes7/ReportLine.h"
#include "calc/DataRange.h"
#include "calc/WriteRandEigs.h"

#include "calc/ColumnScores.h"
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
#include "calc/RowSide.h"
#include "calc/RunSteps.h"
#include "calc/ShuffleColsPasses.h"
#include "calc/SizeCheck.h"
#include "calc/TextFile.h"
#include "calc/WorkerPool.h"
#include "tavrel/OptionItems.h"
#include "tavrel/WorkFiles.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>
#include <optional>
#include <string>
#include <vector>

using tavrel::options::Item;

namespace princaxes {

namespace {

namespace fmt = calc::fmt;

// Caps ke_ when all axes are listed, and with it the table of (runs + 1) x ke_ eigenvalues;
// without the listing ke_ is at most 10.
constexpr int MaxExaminedAxes = 10000;
// Compared with the number of runs alone: 16000 runs still get their file, 16001 get a note in the
// report instead.
constexpr int MaxRandomizationSheetRuns = 16000;
constexpr int MaxEquationVariables = 200;

using calc::RunEnded;

std::string hyphens(int n) {
    return std::string(static_cast<std::size_t>(n), '-');
}
std::string trimmed(const std::string& s) {
    return std::string(fmt::trimRight(s));
}

// Holds one run from options to the last report line. The steps share their results through the
// members, several of which change meaning on the way: a_ is raw until columnStatistics() centres
// it, c_ holds cross-products until the eigenanalysis puts eigenvectors there, and eig_ and total_
// belong to the real data until randomizations() overwrites them. A step moved across one of these
// points would compute from the wrong values without any error.
class PcaRun : calc::RunSteps {
  public:
    explicit PcaRun(int threads) : threads_(threads) {}
    void run();

  private:
    // ---- steps -------------------------------------------------------------
    void start();
    void writeHeadAndEcho();
    void readData();
    void columnStatistics();
    // `toEigenanalysis` runs between the cross-products and the
    // eigenanalysis of the real data (it moves the bar to its next share).
    template <class Between> void pass(bool real, const Between& toEigenanalysis);
    // The threads the randomization passes run on side by side: `threads`,
    // or with 0 as many as the work and the machine call for.
    int randomizationThreads(int threads) const;
    void randomizations();
    void realDataSections();
    void randomizationResults();
    void writeEquations();
    void writeEigenvalueTable();
    void writeVectors();
    void writeScores();
    void columnScores();
    void writeListing();
    void writeCrossProducts(const std::vector<double>& c);
    void rowSideVectors();
    void writeRandomEigenvalueFile();
    // One form down each axis' column of a table (see fmt::ColumnForm).
    std::vector<fmt::ColumnForm> eigenvectorForms(std::int32_t axes, int w, int d) const;
    std::vector<float> vVectors(std::int32_t axes) const;
    static std::vector<fmt::ColumnForm> columnForms(const std::vector<float>& table, std::int32_t rows,
                                                    std::int32_t columns, int w, int d);

    // ---- helpers -------------------------------------------------------------
    float* colPtr(std::vector<float>& v, std::int32_t j, std::int64_t ld) {
        return v.data() + static_cast<std::size_t>(j) * static_cast<std::size_t>(ld);
    }
    // Unit eigenvector of axis k (0-based, largest first): as EIGENSYM
    // leaves it, or from the rows' side.
    const double* eigenvector(std::int32_t k) const {
        // vectors_ has just a6_ columns, so from the rows' side k must stay below a6_. The full
        // listing, which asks for all m axes, switches the rows' side off.
        if (rowSide_)
            return vectors_.data() + static_cast<std::size_t>(k) * static_cast<std::size_t>(m_);
        // The eigenvectors lie in c_ in ascending order of eigenvalue while axes count from the
        // largest: with m = 5, axis 0 is column 4 and axis 4 is column 0.
        return c_.data() + static_cast<std::size_t>(m_ - 1 - k) * static_cast<std::size_t>(m_);
    }
    std::size_t kernelWork() const { return rowSide_ ? rowCrossProductsWork(n_) : crossProductsWork(m_); }
    // The pass's cross-products (m x m, or n x n from the rows' side) into c.
    template <class PerColumn>
    double passCrossProducts(const float* a, double* c, std::vector<double>& work,
                             PerColumn&& perColumn) const {
        // Reads members but writes only to c and work, so several threads may call it at once,
        // each with its own two. ssq_ also serves the shuffled matrices, because reordering the
        // values of a column leaves its sum of squares as it was.
        return rowSide_ ? rowCrossProducts(a, n_, m_, form_, ssq_.data(), c, work, perColumn)
                        : crossProducts(a, n_, m_, form_, ssq_.data(), c, work, perColumn);
    }
    void readMatrix(std::vector<float>& values, std::vector<std::string>& rowNames,
                    std::vector<std::string>& colNames, std::string& types, bool firstReading);
    void computeScores(std::int32_t axes, std::vector<float>& scores);

    // ---- state ---------------------------------------------------------------
    std::FILE* work_ = nullptr;

    std::int32_t n_ = 0, m_ = 0;
    std::string rowEntity_, colEntity_;
    // The data, n x m, column by column. Forms 1 and 2 centre it in place, so a step that needs
    // the raw values has to read the work file again.
    std::vector<float> a_;
    std::vector<std::string> rowNames_, colNames_;
    std::string types_;

    int form_ = 1;
    std::int32_t runs_ = 0; // N
    std::int32_t seed_ = 0;
    // The generator's state, handed on from one batch's draws to the next, so that the shuffles do
    // not depend on how the passes are split into batches.
    std::int32_t s1_ = 0, s2_ = 0, s3_ = 0;
    bool equations_ = false;
    bool printCross_ = false;
    bool listAll_ = false;
    // a6_ is the number of axes with vectors, scores and equations, ke_ the number with eigenvalue
    // rows and tests. With 4 variables both are 4; with 30 and no listing they are 6 and 10, so
    // a6_ never exceeds ke_.
    std::int32_t a6_ = 0, ke_ = 0;

    // Filled according to the form: the means for forms 1 and 2, the standard deviations and ssq_
    // for form 1 alone. For noncentred data all three stay empty.
    std::vector<float> means_, sds_;
    std::vector<double> ssq_;
    // With fewer rows than columns the eigenanalysis runs on the n x n
    // cross-products of the rows (same nonzero eigenvalues, and the
    // columns' eigenvectors follow from the rows'), unless every
    // eigenvector is to be listed.
    bool rowSide_ = false;
    std::int32_t order_ = 0; // the order of the eigenproblem: m, or n from the rows' side
    // order_ x order_, column by column. After the real pass it holds eigenvectors, which the
    // report sections go on reading through eigenvector(); the randomization passes therefore work
    // in matrices of their own.
    std::vector<double> c_;
    std::vector<double> vectors_;    // m x a6 unit eigenvectors from the rows' side
    std::vector<double> kernelWork_; // scratch of the cross-products kernel, kept over the passes
    double trace_ = 0.0;
    // m_ eigenvalues, largest first. The real data's values survive the randomizations only in row
    // 0 of table_, and there only for the first ke_ axes.
    std::vector<float> eig_;
    float total_ = 0.0f;
    std::vector<float> pct_, observedF_, passF_;
    std::vector<float> brokenStick_;
    // Pass r of axis k is at r + k (N + 1), with the real data as r = 0. With N = 50, axis 2
    // (0-based) starts at element 102 and its first randomized value is element 103.
    std::vector<float> table_; // (N+1) x ke, column by column
    // For each axis, the number of passes whose pseudo-F counts as at least the observed one;
    // randomizationResults() turns it into a p-value.
    std::vector<std::int32_t> countF_;
    std::vector<float> scores_; // n x a6
    std::vector<float> unit_;   // m x a6, single-precision unit eigenvectors
    std::int32_t gaugeShown_ = -1;
    std::int32_t currentPass_ = 0;
    std::string status_;
    int threads_ = 0; // 0: the machine's cores
};

// The order of the steps is binding. start() finds n_ and m_, writeHeadAndEcho() derives rowSide_
// and order_ from them and the options, readData() needs these for its size check, and
// columnStatistics() must have centred the data before the first cross-products. The code relies
// on fail() and ended() not returning.
void PcaRun::run() {
    runFrame(
        [this] {
            start();
            writeHeadAndEcho();
            readData();
            // Step 5: categorical columns are refused before any computation.
            std::int32_t categorical = 0;
            calc::COUNTCVARS(types_, m_, categorical);
            if (categorical >= 1)
                fail(313, 1);
            update("Calculating cross-products matrix...");
            blank();
            switch (form_) {
            case FormCorrelation:
                line("Cross-products matrix contains CORRELATION COEFFICIENTS among " +
                     fmt::A(colEntity_, 12));
                break;
            case FormCovariance:
                line("Cross-products matrix is VARIANCE-COVARIANCE centered by " + fmt::A(colEntity_, 12));
                break;
            case FormNoncentered:
                line("Cross-products matrix is NONCENTERED");
                break;
            default:
                fail(60, 0);
            }
            columnStatistics();
            // The real data's cross-products and eigenanalysis, then the
            // randomization passes, on one bar by the time they take: a pass
            // forms the cross-products (n m^2 / 2) and reduces them for the
            // eigenvalues alone (about 4 m^3 / 3), where the real data's
            // eigenvectors cost about six times as much again; the passes
            // run side by side on the threads the machine gives them (a
            // number given for a test leaves the bar as it is, so the gauge
            // calls stay the same for any number).
            calc::GaugePart whole(0.0, 1.0);
            std::optional<calc::GaugePart> part;
            // The old part is dropped before the next is built, so two shares of the bar never
            // exist together; being declared after `whole`, the last one is also destroyed before
            // it.
            const auto share = [&part](double from, double to) {
                part.reset();
                part.emplace(from, to);
            };
            const double n = n_, m = m_, q = order_;
            // With n = 100, m = q = 20 and 50 runs on one thread: products 20000, values about
            // 10667, vectors 64000, passes about 1533333. The real data then get the first 84000 /
            // 1617333, about 5 percent, of the bar.
            const double products = 0.5 * n * m * q, values = 4.0 / 3.0 * q * q * q,
                         vectors = 6.0 * values + (rowSide_ ? n * m * a6_ : 0.0);
            const double passes = runs_ > 0 ? runs_ * (products + values) / randomizationThreads(0) : 0.0;
            const double total = products + vectors + passes;
            const double productsEnd = products / total, realEnd = (products + vectors) / total;
            share(0.0, productsEnd);
            try {
                c_.assign(static_cast<std::size_t>(order_) * static_cast<std::size_t>(order_), 0.0);
                eig_.assign(static_cast<std::size_t>(m_), 0.0f);
                pct_.assign(static_cast<std::size_t>(ke_), 0.0f);
                observedF_.assign(static_cast<std::size_t>(ke_), 0.0f);
                passF_.assign(static_cast<std::size_t>(ke_), 0.0f);
                countF_.assign(static_cast<std::size_t>(ke_), 0);
                table_.assign(static_cast<std::size_t>(runs_ + 1) * static_cast<std::size_t>(ke_), 0.0f);
                // Reserved here, where a shortage of storage is caught and reported as error 9;
                // pass() has no handler around the kernel that would otherwise have to grow this
                // scratch.
                kernelWork_.reserve(kernelWork());
            } catch (const std::bad_alloc&) {
                fail(9, 0);
            }
            pass(true, [&] { share(productsEnd, realEnd); });
            // A share of no width: the estimate above counts no time for writing the report
            // sections.
            share(realEnd, realEnd);
            // Has to come before randomizations(): the eigenvalue table, the V vectors, the scores
            // and the broken-stick values are all made from eig_ and total_, which the passes
            // replace.
            realDataSections();
            if (runs_ > 0) {
                share(realEnd, 1.0);
                randomizations();
                share(1.0, 1.0);
                randomizationResults();
            }
            blank();
            line(std::string(34, '*') + " PCA completed " + std::string(34, '*'));
        },
        [this] {
            // Closes the work file when the run ended between opening and reading it. readMatrix()
            // sets work_ to null after its own fclose, so a file is not closed twice.
            if (work_) {
                std::fclose(work_);
                work_ = nullptr;
            }
        });
}

// Sets the defaults, opens the report and the work file, reads the header and then the options.
// The defaults go in before readOptions(), since the other way round they would overwrite what the
// user chose.
void PcaRun::start() {
    calc::BEGINRUN(calc::ErrTableVersion::Without326And327);
    calc::setOptionsItemCount(tavrel::options::ShortBuildItemCount);
    calc::OptValues& o = calc::OPTVALS();
    o.setI(Item::PcaRandomizationRuns, 50);
    o.setI(Item::PCARandomizationTest, 0);
    o.setI(Item::PcaRandomOption, 1);
    o.setI(Item::PCAListStatistics, 1);
    o.setI(Item::PCAWriteEquations, 1);
    o.setI(Item::PCAGraphCol, 0);
    o.setText(Item::PCAPredictionFileName, tavrel::workfiles::PcaPredictionFile);
    o.setText(Item::PCARandomizationFileName, tavrel::workfiles::RandomEigenvaluesFile);
    // The state is global and the run can be called in-process more than once; without the reset a
    // second run would start from where the first left the generator.
    calc::RANDSTATE = calc::RandState{}; // the generator as the library loads
    openResult();
    // Left open after READ1 has taken the header, so that readMatrix() can read on from that
    // point.
    work_ = std::fopen(tavrel::workfiles::WorkMatrix, "rb");
    if (!work_)
        fail(1, 1);
    std::int32_t status = 0, row = 0;
    std::string name(12, ' ');
    if (calc::READ1(work_, n_, m_, rowEntity_, colEntity_, status, row, name) != 0)
        fail(status, 1, row, name);
    // The covariances and the standard deviations divide by n - 1, which would be 0 for a single
    // row.
    if (n_ < 2)
        fail(5, 1);
    readOptions();
}

// Echoes the options and settles what follows from them. Values combined from several options are
// decided here once, so later steps test runs_, equations_ or rowSide_ and do not look at the
// options again for them.
void PcaRun::writeHeadAndEcho() {
    const calc::OptValues& o = calc::OPTVALS();
    form_ = o.i(Item::PCAOption);
    // Correlations are formed from sums of squares held in single precision.
    calc::setSquaresOfData(form_ == 2);
    // No test requested and a run count of zero or less both end as runs_ = 0, so the later steps
    // have a single condition to check.
    runs_ = o.i(Item::PCARandomizationTest) >= 2 ? std::max(0, o.i(Item::PcaRandomizationRuns)) : 0;
    listAll_ = o.i(Item::PCAListStatistics) == 2;
    printCross_ = o.i(Item::PCAPrint) == 2;
    equations_ = o.i(Item::PCAWriteEquations) == 2;
    a6_ = std::min(m_, 6);
    ke_ = std::min(m_, listAll_ ? MaxExaminedAxes : 10);
    // With 20 rows and 200 columns the eigenproblem has order 20 instead of 200, and its work,
    // growing with the cube, falls by a factor of 1000. At most n axes can come from the rows, so
    // a listing of all m eigenvectors needs the columns' side.
    rowSide_ = n_ < m_ && !listAll_;
    order_ = rowSide_ ? n_ : m_;

    blank();
    line("****************** PRINCIPAL COMPONENTS ANALYSIS ******************");
    dateAndNames({0, 1});
    blank();
    line(fmt::Right(fmt::trimRight(rowEntity_), 12) + " in " + trimmed(colEntity_) + " space");
    if (runs_ == 0) {
        blank();
        line("Randomization test not requested.");
    } else {
        blank();
        line("Randomization test requested." + fmt::I(runs_, 12) + " runs.");
        if (o.i(Item::PCAWriteRandomization) == 2) {
            blank();
            line("Write eigenvalues from randomizations into file: ");
            line(fmt::A(o.text(Item::PCARandomizationFileName), 240));
        }
    }
    if (listAll_) {
        blank();
        line("Listing of all eigenvalues and eigenvectors requested.");
    }
    if (equations_) {
        if (form_ == FormCorrelation || form_ == FormCovariance) {
            blank();
            line("Write prediction equations into file: ");
            line(trimmed(o.text(Item::PCAPredictionFileName)));
        } else {
            blank();
            line("Prediction equations not written, not available for noncentered PCA.");
            // Cleared so that writeEquations() returns at once; it would otherwise index means_,
            // which stays empty for noncentred data.
            equations_ = false;
        }
    }
    if (runs_ > 1) {
        seed_ = calc::optionSeed(Item::PcaRandomOption, Item::PcaRandomSeeds);
        blank();
        line(fmt::I(seed_, 10) + " = Seed for random number generator.");
        std::int32_t negated = -seed_;
        calc::UNIFRAND(negated, s1_, s2_, s3_);
    }
}

// Reads the data part of the work file and closes it. The first reading continues on the handle
// start() left open; a later one opens the file anew and must read the header again to get to the
// data.
void PcaRun::readMatrix(std::vector<float>& values, std::vector<std::string>& rowNames,
                        std::vector<std::string>& colNames, std::string& types, bool firstReading) {
    std::int32_t status = 0, row = 0;
    std::string name(12, ' ');
    if (!firstReading) {
        work_ = std::fopen(tavrel::workfiles::WorkMatrix, "rb");
        if (!work_)
            fail(1, 1);
        std::int32_t n = 0, m = 0;
        std::string re, ce;
        if (calc::READ1(work_, n, m, re, ce, status, row, name) != 0)
            fail(status, 1, row, name);
        if (n != n_ || m != m_)
            fail(3, 1); // the file changed under the run
    }
    // Lack of storage can arrive as status 9 or as an exception, and both become error 9. Other
    // status codes are passed on with the row and name that READ2 filled in.
    try {
        if (calc::READ2(work_, n_, m_, values, rowNames, colNames, types, 1, 0, status, row, 1, 0, name) !=
            0) {
            if (status == 9)
                fail(9, 0);
            fail(status, 1, row, name);
        }
    } catch (const std::bad_alloc&) {
        fail(9, 0);
    }
    // work_ is cleared before the result is tested, because fail() leads to the run's cleanup,
    // which would close the same handle again.
    const int closed = std::fclose(work_);
    work_ = nullptr;
    if (closed != 0)
        fail(-7, 1);
}

void PcaRun::readData() {
    update("Reading data...");
    // The square matrix analysed is m x m, or n x n from the rows' side.
    if (calc::SIZECHECK(n_, m_, rowSide_ ? 2 : 3) != 0)
        ended();
    readMatrix(a_, rowNames_, colNames_, types_, true);
    // 200 variables still get their equations and 201 do not. The run itself goes on either way,
    // with the note in the report.
    if (equations_ && m_ > MaxEquationVariables) {
        blank();
        line("Prediction equations not written, not available for data sets with more than 200 variables.");
        equations_ = false;
    }
    blank(2);
    line(fmt::A(calc::OPTVALS().text(Item::Description), 80));
}

// Works out the column means and, for correlations, the sums of squares, and centres a_ in place.
// Noncentred data are left as read. sds_ gets its storage here but its values later, in pass().
void PcaRun::columnStatistics() {
    if (form_ == FormNoncentered)
        return;
    try {
        means_.assign(static_cast<std::size_t>(m_), 0.0f);
        if (form_ == FormCorrelation) {
            ssq_.assign(static_cast<std::size_t>(m_), 0.0);
            sds_.assign(static_cast<std::size_t>(m_), 0.0f);
        }
    } catch (const std::bad_alloc&) {
        fail(9, 0);
    }
    for (std::int32_t j = 0; j < m_; ++j) {
        float* x = colPtr(a_, j, n_);
        double sum = 0.0;
        for (std::int32_t i = 0; i < n_; ++i)
            sum += x[i];
        // Rounded to single precision before use, and the same rounded mean serves for the squares
        // and for the centring below. ssq_ is thus the sum of squares of exactly the values the
        // cross-products will see, which keeps the diagonal of the correlation matrix at 1 apart
        // from rounding.
        const float mean = static_cast<float>(sum / n_);
        means_[static_cast<std::size_t>(j)] = mean;
        if (form_ == FormCorrelation) {
            double ss = 0.0;
            for (std::int32_t i = 0; i < n_; ++i) {
                const float d = x[i] - mean;
                ss += static_cast<double>(d) * d;
            }
            // A column such as 3, 3, 3 has no spread, and its correlations would divide by zero.
            // The column is reported counting from 1, hence j + 1.
            if (ss <= 0.0)
                fail(26, 0, j + 1, colNames_[static_cast<std::size_t>(j)]);
            ssq_[static_cast<std::size_t>(j)] = ss;
        }
        for (std::int32_t i = 0; i < n_; ++i)
            x[i] -= mean;
    }
}

// Takes the matrix in a_ through cross-products, eigenanalysis and per-axis quantities, and stores
// its eigenvalues as a row of table_. run() calls it for the real data. The cross-products have to
// be printed before EIGENSYM, since that call replaces them in c_ by the eigenvectors.
template <class Between> void PcaRun::pass(bool real, const Between& toEigenanalysis) {
    const bool progress = real;
    std::int32_t shown = -1;
    bool cancelled = false;
    // Returning false makes the kernel stop and hand back not-a-number as the trace. The flag is
    // tested right after the call, so that value is never used. The kernel counts columns from 0,
    // the gauge from 1.
    trace_ = passCrossProducts(a_.data(), c_.data(), kernelWork_, [&](std::int32_t col) {
        if (!progress)
            return true;
        cancelled = calc::gaugeStepCancelled(1, m_, col + 1, shown);
        return !cancelled;
    });
    if (cancelled) {
        calc::CANCELCHECK(1);
        ended();
    }
    if (printCross_) {
        if (rowSide_) {
            // The report shows the columns' matrix, formed for it alone.
            std::vector<double> columns;
            try {
                columns.assign(static_cast<std::size_t>(m_) * static_cast<std::size_t>(m_), 0.0);
            } catch (const std::bad_alloc&) {
                fail(9, 0);
            }
            // Only the matrix is needed here and the returned trace is dropped: the n x n and m x
            // m matrices have the same trace, so trace_ is right for the printed one too.
            crossProducts(a_.data(), n_, m_, form_, ssq_.data(), columns.data());
            writeCrossProducts(columns);
        } else {
            writeCrossProducts(c_);
        }
        // The matrix is printed once in a run, whatever passes follow.
        printCross_ = false;
    }
    if (real && form_ == FormCorrelation) {
        for (std::int32_t j = 0; j < m_; ++j) {
            const double ss = ssq_[static_cast<std::size_t>(j)];
            if (ss <= 0.0)
                fail(26, 0, j + 1, colNames_[static_cast<std::size_t>(j)]);
            // The divisor is n - 1: a sum of squares of 20 over 6 rows gives the square root of 4,
            // a deviation of 2. computeScores() and the prediction equations both divide by this
            // value, which is why they agree.
            sds_[static_cast<std::size_t>(j)] = static_cast<float>(std::sqrt(ss / (n_ - 1)));
        }
    }
    toEigenanalysis();
    std::int32_t status = 0;
    calc::EIGENSYM(order_, status, c_.data(), eig_.data(), real ? 1 : 0,
                   real ? calc::EigenMode::ValuesAndVectors : calc::EigenMode::ValuesOnly);
    // 50 is the cancel code, so the run ends here without the message about a failed
    // eigenanalysis.
    if (status == 50)
        ended();
    if (status != 0) {
        blank();
        line("Error in eigenanalysis routine.");
        fail(30, 0);
    }
    // Beyond the rows' side's n eigenvalues, C's are zero.
    std::fill(eig_.begin() + order_, eig_.end(), 0.0f);
    calc::zeroRoundingEigenvalues(eig_.data(), m_);
    if (real && rowSide_)
        rowSideVectors();
    if (real)
        status_ = "Writing results...";
    update(status_);
    std::vector<float>& f = real ? observedF_ : passF_;
    // Eigenvalues 5, 3, 1, 1 give a total of 10, percents 50, 30, 10, 10 and first pseudo-F values
    // 5 / 5 = 1 and 3 / 2 = 1.5. The test that follows is written as "not greater than zero" so
    // that it also refuses a total that is not a number.
    total_ = axisQuantities(eig_.data(), m_, ke_, real ? pct_.data() : nullptr, f.data());
    // Rows all alike, or cells all zero, leave nothing to extract: every
    // percent of variance would divide by zero.
    if (real && !(total_ > 0.0f))
        failNoVariance();
    const std::size_t rows = static_cast<std::size_t>(runs_ + 1);
    // currentPass_ is still 0 during the real pass, which puts the observed eigenvalues into row 0
    // as randomizationResults() expects.
    for (std::int32_t k = 0; k < ke_; ++k)
        table_[static_cast<std::size_t>(currentPass_) + static_cast<std::size_t>(k) * rows] =
            eig_[static_cast<std::size_t>(k)];
    if (!real) {
        for (std::int32_t k = 0; k < ke_; ++k)
            if (calc::countsAsAtLeast(passF_[static_cast<std::size_t>(k)],
                                      observedF_[static_cast<std::size_t>(k)]))
                ++countF_[static_cast<std::size_t>(k)];
    }
}

// Turns the eigenvectors of the n x n matrix into those of the columns, for the first a6_ axes.
// With 10 rows the copy starts at column 9 of c_, the largest axis, and goes down, so w is in the
// same order as eig_. Works on the centred data, so a_ must not have changed since the
// cross-products.
void PcaRun::rowSideVectors() {
    // EIGENSYM leaves the rows' eigenvectors in ascending order of
    // eigenvalue; the columns' follow from the largest ones.
    const std::int32_t axes = std::min(a6_, n_);
    const std::size_t n = static_cast<std::size_t>(n_);
    try {
        std::vector<double> w(n * static_cast<std::size_t>(axes));
        for (std::int32_t k = 0; k < axes; ++k)
            std::copy_n(c_.data() + static_cast<std::size_t>(n_ - 1 - k) * n, n,
                        w.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(k) * n));
        vectors_.assign(static_cast<std::size_t>(m_) * static_cast<std::size_t>(a6_), 0.0);
        std::vector<double> scale;
        // The eigenvectors must come from the same Z as the cross-products: for correlations each
        // column is divided by the root of its sum of squares. The other forms need no scale,
        // since dividing the whole matrix by n - 1 changes its eigenvalues but not its
        // eigenvectors.
        if (form_ == FormCorrelation)
            for (const double ss : ssq_)
                scale.push_back(1.0 / std::sqrt(ss));
        calc::rowSideEigenvectors(a_.data(), n_, m_, scale.empty() ? nullptr : scale.data(), w.data(), a6_,
                                  vectors_.data());
    } catch (const std::bad_alloc&) {
        fail(9, 0);
    }
}

// Returns a number from 1 to runs_, or 1 when there are no runs; more threads than passes would
// have nothing to do. run() also asks with 0 to estimate the bar's shares.
int PcaRun::randomizationThreads(int threads) const {
    const double passWork = static_cast<double>(n_) * m_ * order_;
    // The work is n m q per pass times the runs. 50 x 20 data with 50 runs make 1000000 and stay
    // on one thread; 200 x 100 data with 50 runs make 100000000 and get the pool's default number.
    if (threads <= 0)
        threads = passWork * runs_ < 2.0e7 ? 1 : calc::WorkerPool::defaultThreads();
    return std::max(1, std::min(threads, runs_));
}

// Fills rows 1 to N of table_ and countF_ from shuffled copies of a_. A shuffled column keeps its
// mean and its sum of squares, so neither the centring nor ssq_ has to be worked out again. Needs
// observedF_ from the real pass, and leaves eig_ and total_ holding the last randomized pass.
void PcaRun::randomizations() {
    // The passes go in batches. The shuffles of every pass of a batch use
    // the generator's values in the order the passes would draw them one at
    // a time (drawn as one block, which the worker threads share, since the
    // draws alone took a quarter of the one-thread run); the passes'
    // cross-products and eigenvalues are computed on worker threads; and the
    // results are taken up here in pass order, with the gauge and the cancel
    // check of each pass. No result depends on the number of threads.
    const int threads = randomizationThreads(threads_);
    const std::size_t cells = static_cast<std::size_t>(n_) * static_cast<std::size_t>(m_);
    const std::size_t m = static_cast<std::size_t>(m_);

    // Per thread: the cross-products matrix, the eigenvalues and the
    // kernel's scratch; per pass of a batch: its shuffled matrix and
    // results, and with more than one thread the shuffled matrices of the
    // next batch too, which are made while this batch's passes are
    // evaluated. When memory is short the batch, and with it the number of
    // threads, shrinks; a single pass needs no more than the serial run.
    struct Slot {
        std::vector<double> c, work;
        std::vector<float> eig;
    };
    std::vector<Slot> slots;
    std::vector<float> shuffled, passEig, passFs, passTotal, draws;
    std::vector<std::int32_t> passStatus, passRow;
    // One pass a thread in a batch: the next batch's shuffles fill the time
    // a thread would otherwise wait, and the batch's matrices stay small
    // enough for the caches.
    std::int32_t batch = 0;
    int used = 0;
    // Each failed attempt halves the threads, for instance 6, 3, 1. After a failure at 1 the next
    // t is 0, the loop ends with batch still 0, and the run stops with error 9.
    for (int t = threads; t >= 1 && batch == 0; t = t / 2) {
        const std::int32_t passes = std::min(runs_, t);
        const std::size_t b = static_cast<std::size_t>(passes);
        try {
            slots.assign(static_cast<std::size_t>(t), Slot{});
            for (Slot& slot : slots) {
                slot.c.assign(static_cast<std::size_t>(order_) * static_cast<std::size_t>(order_), 0.0);
                slot.eig.assign(m, 0.0f);
                // Growing the scratch here keeps a shortage of storage inside this try block;
                // otherwise it would first show up on a worker thread in the middle of a pass.
                slot.work.reserve(kernelWork_.capacity());
            }
            // Two halves of b matrices each, one being evaluated while the other is filled for the
            // next batch. A single thread cannot overlap the two and gets by with one.
            shuffled.assign((t == 1 ? 1 : 2) * b * cells, 0.0f);
            passEig.assign(b * m, 0.0f);
            passFs.assign(b * static_cast<std::size_t>(ke_), 0.0f);
            passTotal.assign(b, 0.0f);
            passStatus.assign(b, 0);
            passRow.assign(b, 0);
            // Shuffling n values takes n - 1 draws per column: 4 passes over 50 x 20 data need 4 *
            // 49 * 20 = 3920.
            draws.reserve(b * static_cast<std::size_t>(std::max(n_ - 1, 0)) * m);
            batch = passes;
            used = t;
        } catch (const std::bad_alloc&) {
            // The big blocks are let go before the next, smaller attempt. Clearing `slots`
            // destroys the vectors inside it, but `shuffled` and `draws` would keep their storage
            // after clear() alone, hence shrink_to_fit().
            slots.clear();
            shuffled.clear();
            shuffled.shrink_to_fit();
            draws.clear();
            draws.shrink_to_fit();
        }
    }
    if (batch == 0)
        fail(9, 0);
    // Comes after the allocation loop because the slots take their scratch size from the capacity
    // of this vector.
    kernelWork_.clear();
    kernelWork_.shrink_to_fit(); // each thread has its own now
    calc::WorkerPool pool(used);

    const std::size_t rows = static_cast<std::size_t>(runs_ + 1);
    status_ = "Performing randomization test...";
    blank(2);
    line("BEGINNING RANDOMIZATIONS");
    // Runs on a worker thread and writes only to that worker's slot and to the entries of pass b,
    // so no locking is needed. A failure is merely noted in passStatus; the calling thread reports
    // it when that pass's turn comes, which makes the reported pass the same for any number of
    // threads. The slot's matrix needs no clearing, as the kernel sets both triangles.
    const auto evaluate = [&](const float* passes, std::int32_t b, int worker) {
        Slot& slot = slots[static_cast<std::size_t>(worker)];
        const std::size_t u = static_cast<std::size_t>(b);
        passStatus[u] = 0;
        passCrossProducts(passes + u * cells, slot.c.data(), slot.work, [](std::int32_t) { return true; });
        // From the rows' side the eigenvalues beyond n stay zero.
        calc::EIGENSYMUNREPORTED(order_, passStatus[u], passRow[u], slot.c.data(), slot.eig.data(),
                                 calc::EigenMode::ValuesOnly);
        if (passStatus[u] != 0)
            return;
        calc::zeroRoundingEigenvalues(slot.eig.data(), static_cast<std::int32_t>(slot.eig.size()));
        std::copy(slot.eig.begin(), slot.eig.end(), passEig.begin() + static_cast<std::ptrdiff_t>(u * m));
        passTotal[u] = axisQuantities(slot.eig.data(), m_, ke_, nullptr,
                                      passFs.data() + u * static_cast<std::size_t>(ke_));
    };
    // With several threads the next batch's shuffles are drawn before this
    // batch is evaluated (the generator's values stay in pass order) and
    // its columns are shuffled by the threads alongside this batch's
    // passes, so no thread waits at the end of a batch's passes.
    const std::size_t batchCells = static_cast<std::size_t>(batch) * cells;
    // The overlapping scheme needs the second half of `shuffled`, which was allocated only for
    // more than one thread.
    const bool overlap = used > 1 && n_ <= (1 << 24);
    int current = 0;
    if (overlap) {
        // Prepares the first batch, which has no earlier batch to be shuffled alongside. The draws
        // are made for the whole batch first; after that the columns are independent tasks that
        // can go to any thread.
        calc::SHUFFLECOLSPASSESDRAW(n_, m_, std::min(batch, runs_), s1_, s2_, s3_, draws, &pool);
        pool.run(m_, [&](std::int32_t c, int) {
            calc::SHUFFLECOLSPASSESCOLUMN(a_.data(), n_, m_, std::min(batch, runs_), shuffled.data(),
                                          draws.data(), c);
        });
    }
    for (std::int32_t first = 1; first <= runs_; first += batch) {
        const std::int32_t count = std::min(batch, runs_ - first + 1);
        const float* passes = shuffled.data() + static_cast<std::size_t>(current) * batchCells;
        if (!overlap) {
            calc::SHUFFLECOLSPASSES(a_.data(), n_, m_, count, shuffled.data(), s1_, s2_, s3_, draws, &pool);
            pool.run(count, [&](std::int32_t b, int worker) { evaluate(passes, b, worker); });
        } else {
            // With 10 runs and batches of 4, `first` is 1, 5, 9, `count` is 4, 4, 2 and
            // `following` is 4, 2, 0, so the last round shuffles nothing ahead.
            const std::int32_t following =
                first + batch <= runs_ ? std::min(batch, runs_ - first - batch + 1) : 0;
            float* next = shuffled.data() + static_cast<std::size_t>(1 - current) * batchCells;
            // `draws` may be overwritten at this point because the current batch's columns were
            // already shuffled from it in the round before. Must finish before the pool starts,
            // since the column tasks read the new draws.
            if (following > 0)
                calc::SHUFFLECOLSPASSESDRAW(n_, m_, following, s1_, s2_, s3_, draws, &pool);
            // Passes and columns share one task numbering: with 4 passes and 20 columns, tasks 0
            // to 3 are passes and 4 to 23 are columns 0 to 19. The passes read one half of
            // `shuffled` and the columns write the other, so the two kinds do not disturb each
            // other.
            pool.run(count + (following > 0 ? m_ : 0), [&](std::int32_t task, int worker) {
                if (task < count)
                    evaluate(passes, task, worker);
                else
                    calc::SHUFFLECOLSPASSESCOLUMN(a_.data(), n_, m_, following, next, draws.data(),
                                                  task - count);
            });
            // The half just filled becomes the one to evaluate in the next round. `passes` still
            // points at the old half, which is not read again below.
            current = 1 - current;
        }
        // Back on the calling thread, the results are taken up strictly in pass order. A cancel or
        // an error therefore takes effect at its own pass even when later passes of the batch are
        // already computed.
        for (std::int32_t b = 0; b < count; ++b) {
            const std::int32_t r = first + b;
            const std::size_t u = static_cast<std::size_t>(b);
            // One step more than the runs, with the real data as the first: run 1 of 50 shows as
            // step 2 of 51.
            if (calc::gaugeStepCancelled(1, runs_ + 1, r + 1, gaugeShown_)) {
                calc::CANCELCHECK(1);
                ended();
            }
            if (passStatus[u] != 0) {
                // The worker used the variant that does not report, so its status and row are
                // written to the error file here, before the report line and error 30.
                calc::ERRREPORT(passStatus[u], 0, passRow[u], calc::errName());
                blank();
                line("Error in eigenanalysis routine.");
                fail(30, 0);
            }
            update(status_);
            const float* eig = passEig.data() + u * m;
            std::copy(eig, eig + m, eig_.begin()); // eig_ holds the latest pass, as one by one
            total_ = passTotal[u];
            const float* f = passFs.data() + u * static_cast<std::size_t>(ke_);
            for (std::int32_t k = 0; k < ke_; ++k) {
                const std::size_t q = static_cast<std::size_t>(k);
                table_[static_cast<std::size_t>(r) + q * rows] = eig[k];
                if (calc::countsAsAtLeast(f[k], observedF_[q]))
                    ++countF_[q];
            }
        }
    }
    currentPass_ = runs_;
}

void PcaRun::computeScores(std::int32_t axes, std::vector<float>& scores) {
    scores.assign(static_cast<std::size_t>(n_) * static_cast<std::size_t>(axes), 0.0f);
    std::vector<double> acc(static_cast<std::size_t>(n_));
    std::vector<float> z(static_cast<std::size_t>(n_));
    for (std::int32_t k = 0; k < axes; ++k) {
        const double* v = eigenvector(k);
        std::fill(acc.begin(), acc.end(), 0.0);
        for (std::int32_t j = 0; j < m_; ++j) {
            const float* x = colPtr(a_, j, n_);
            const double vj = v[j];
            if (form_ == FormCorrelation) {
                const float sd = sds_[static_cast<std::size_t>(j)];
                for (std::int32_t i = 0; i < n_; ++i)
                    acc[static_cast<std::size_t>(i)] += static_cast<double>(x[i] / sd) * vj;
            } else {
                for (std::int32_t i = 0; i < n_; ++i)
                    acc[static_cast<std::size_t>(i)] += static_cast<double>(x[i]) * vj;
            }
        }
        float* s = colPtr(scores, k, n_);
        for (std::int32_t i = 0; i < n_; ++i)
            s[i] = static_cast<float>(acc[static_cast<std::size_t>(i)]);
    }
    // Looks at eig_ as well as the scores, so it too needs the real data's eigenvalues to be in
    // place.
    calc::zeroRoundingScores(scores.data(), n_, axes, eig_.data());
}

// Expects the m x m matrix as crossProducts() leaves it, before any eigenanalysis. From the rows'
// side pass() hands over a separate matrix instead of c_.
void PcaRun::writeCrossProducts(const std::vector<double>& c) {
    update("Writing cross-products matrix...");
    blank();
    line("CROSS-PRODUCTS MATRIX");
    line(hyphens(21));
    std::string head(15, ' ');
    // The heading stops at 100 names, while the rows below carry the values of all columns.
    for (std::int32_t j = 0; j < std::min(m_, 100); ++j)
        head += fmt::A(colNames_[static_cast<std::size_t>(j)], 12) + " ";
    line(head);
    // A line carries at most 1000 values; further values of a row go on
    // continuation lines indented past the name.
    constexpr std::int32_t perLine = 1000;
    const std::size_t ld = static_cast<std::size_t>(m_);
    for (std::int32_t a = 0; a < m_; ++a) {
        ReportLine row;
        row.text(fmt::A(colNames_[static_cast<std::size_t>(a)], 12));
        for (std::int32_t b = 0; b < m_; ++b) {
            // With 2500 columns a row takes three lines of 1000, 1000 and 500 values. Starting a
            // new ReportLine also clears a failure, so a number too wide for its field blanks out
            // only the rest of its own line.
            if (b > 0 && b % perLine == 0) {
                line(row.str());
                row = ReportLine();
                row.text(std::string(12, ' '));
            }
            // The upper triangle holds zeros, so an element above the diagonal is taken from its
            // mirror image: with m = 4, row 1 and column 3 read element 3 + 1 * 4 = 7.
            const std::size_t at = a >= b ? static_cast<std::size_t>(a) + static_cast<std::size_t>(b) * ld
                                          : static_cast<std::size_t>(b) + static_cast<std::size_t>(a) * ld;
            row.number(fmt::D(c[at], 13, 4));
        }
        line(row.str());
    }
    line(hyphens(84));
    line(ReportLine().text("Trace of cross-products matrix:").number(fmt::D(trace_, 14, 6)).str());
}

// Prints one row per examined axis; brokenStick_ and pct_ must be filled before. Each row is tried
// with fixed decimals and, if a number does not fit, built again in general notation, so rows of
// the two kinds can stand in one table.
void PcaRun::writeEigenvalueTable() {
    blank(2);
    line("VARIANCE EXTRACTED, FIRST " + fmt::I(ke_, 2) + " AXES");
    line(hyphens(63));
    line(std::string(51, ' ') + "Broken-stick");
    line("AXIS    Eigenvalue   % of Variance  Cum.% of Var.  Eigenvalue ");
    line(hyphens(63));
    float cumulative = 0.0f;
    for (std::int32_t k = 0; k < ke_; ++k) {
        const float lambda = eig_[static_cast<std::size_t>(k)];
        const float pct = pct_[static_cast<std::size_t>(k)];
        cumulative += pct;
        const float bs = brokenStick_[static_cast<std::size_t>(k)];
        // The cumulative percent was already raised above, outside both attempts, so a second
        // attempt does not add the axis again.
        ReportLine fixed;
        fixed.text(fmt::I(k + 1, 3))
            .number(fmt::FS(lambda, 14, 3))
            .number(fmt::F(pct, 14, 3))
            .number(fmt::F(cumulative, 14, 3))
            .number(fmt::FS(bs, 14, 3));
        if (!fixed.failed()) {
            line(fixed.str());
            continue;
        }
        ReportLine general;
        general.text(fmt::I(k + 1, 3))
            .number(fmt::G(lambda, 14, 4))
            .number(fmt::G(pct, 14, 4))
            .number(fmt::G(cumulative, 14, 4))
            .number(fmt::G(bs, 14, 4));
        if (!general.failed()) {
            line(general.str());
            continue;
        }
        // Neither notation could hold the numbers, so the run ends with error 16 instead of
        // printing asterisks.
        line(" Error writing eigenvalue table.");
        fail(16, 0);
    }
    line(hyphens(63));
    blank();
    // The diagonal of a correlation matrix is all ones, so the eigenvalues add up to the number of
    // variables, 12 for 12 columns, and need no decimals.
    if (form_ == FormCorrelation)
        line(ReportLine().text("Sum of eigenvalues:").number(fmt::F(total_, 10, 0)).str());
    else
        line(ReportLine().text("Sum of eigenvalues:").number(fmt::G(total_, 14, 5)).str());
}

// Writes the unit vectors, then the prediction equations, then the V vectors, so the messages
// about the equations file stand between the two tables. Also fills unit_, and so has to run
// before columnScores().
void PcaRun::writeVectors() {
    // Unit eigenvectors.
    blank(2);
    line("FIRST" + fmt::I(a6_, 6) + " EIGENVECTORS, scaled to unit length.");
    line("These can be used as coordinates in a distance-based biplot,");
    line("where the distances among objects approximate their Euclidean");
    line("distances.");
    std::string axesHead = fmt::A(colEntity_, 12) + "  ";
    for (std::int32_t k = 0; k < a6_; ++k)
        axesHead += fmt::I(k + 1, 10) + "  ";
    line(hyphens(80));
    line(std::string(30, ' ') + "Eigenvector");
    line(axesHead);
    line(hyphens(80));
    // A single-precision copy for the biplot file. The table below prints from the
    // double-precision vectors.
    unit_.assign(static_cast<std::size_t>(m_) * static_cast<std::size_t>(a6_), 0.0f);
    for (std::int32_t k = 0; k < a6_; ++k) {
        const double* v = eigenvector(k);
        for (std::int32_t j = 0; j < m_; ++j)
            unit_[static_cast<std::size_t>(j) + static_cast<std::size_t>(k) * static_cast<std::size_t>(m_)] =
                static_cast<float>(v[j]);
    }
    // The form is chosen from a whole column before the first row is printed, since rows are
    // written one by one and a column should not change its format halfway.
    const std::vector<fmt::ColumnForm> vectorForms = eigenvectorForms(a6_, 12, 4);
    for (std::int32_t j = 0; j < m_; ++j) {
        ReportLine row;
        row.text(fmt::A(colNames_[static_cast<std::size_t>(j)], 12));
        for (std::int32_t k = 0; k < a6_; ++k)
            row.number(vectorForms[static_cast<std::size_t>(k)](eigenvector(k)[j]));
        line(row.str());
    }
    line(hyphens(84));

    writeEquations();

    // V vectors: unit eigenvector times the square root of its eigenvalue.
    // A slightly negative eigenvalue (rounding, or a singular matrix) has no
    // real root; its V vector is 0 rather than not-a-number.
    blank(2);
    line("FIRST" + fmt::I(a6_, 2) + " EIGENVECTORS, each scaled to its standard deviation.");
    line("These are sometimes called V vectors and, when applied to");
    line("PCA of a correlation matrix, are the same as the correlation");
    line("coefficient between scores for rows in the main matrix and the");
    line("column variables.");
    line(hyphens(84));
    line(std::string(30, ' ') + "Eigenvector");
    line(axesHead);
    line(hyphens(84));
    const std::vector<float> v = vVectors(a6_);
    const std::vector<fmt::ColumnForm> vForms = columnForms(v, m_, a6_, 12, 4);
    for (std::int32_t j = 0; j < m_; ++j) {
        ReportLine row;
        row.text(fmt::A(colNames_[static_cast<std::size_t>(j)], 12));
        for (std::int32_t k = 0; k < a6_; ++k)
            row.number(vForms[static_cast<std::size_t>(k)](
                v[static_cast<std::size_t>(j) + static_cast<std::size_t>(k) * static_cast<std::size_t>(m_)]));
        line(row.str());
    }
    line(hyphens(84));
}

std::vector<fmt::ColumnForm> PcaRun::eigenvectorForms(std::int32_t axes, int w, int d) const {
    std::vector<fmt::ColumnForm> forms;
    for (std::int32_t k = 0; k < axes; ++k)
        forms.emplace_back(eigenvector(k), static_cast<std::size_t>(m_), w, d);
    return forms;
}

// Unit eigenvectors times the square root of their eigenvalues, in single
// precision as before, axis by axis (m values each). A slightly negative
// eigenvalue (rounding, or a singular matrix) has no real root; its V
// vector is 0 rather than not-a-number.
std::vector<float> PcaRun::vVectors(std::int32_t axes) const {
    std::vector<float> v(static_cast<std::size_t>(m_) * static_cast<std::size_t>(axes));
    for (std::int32_t k = 0; k < axes; ++k) {
        // Reads eig_, so it gives the real data's V vectors only before the randomizations. An
        // eigenvalue of 4 doubles the vector: an element of 0.3 becomes 0.6.
        const float root = std::sqrt(std::max(eig_[static_cast<std::size_t>(k)], 0.0f));
        const double* unit = eigenvector(k);
        for (std::int32_t j = 0; j < m_; ++j)
            v[static_cast<std::size_t>(j) + static_cast<std::size_t>(k) * static_cast<std::size_t>(m_)] =
                static_cast<float>(unit[j]) * root;
    }
    return v;
}

// One form down each column of a table held column by column (rows
// values per column), for single-precision figures.
std::vector<fmt::ColumnForm> PcaRun::columnForms(const std::vector<float>& table, std::int32_t rows,
                                                 std::int32_t columns, int w, int d) {
    std::vector<fmt::ColumnForm> forms;
    for (std::int32_t k = 0; k < columns; ++k)
        forms.emplace_back(table.data() + static_cast<std::size_t>(k) * static_cast<std::size_t>(rows),
                           static_cast<std::size_t>(rows), w, d);
    return forms;
}

// Writes one equation per axis, each on a single line however many variables it has. Problems are
// treated differently by stage: a file that cannot be opened or closed is only noted in the
// report, while a failed write ends the run with error -4.
void PcaRun::writeEquations() {
    if (!equations_)
        return;
    const std::string name = trimmed(calc::OPTVALS().text(Item::PCAPredictionFileName));
    calc::TextFile file;
    if (!file.open(name, calc::TextFile::Mode::Write)) {
        line(" Failed to open file for prediction equations: " + name);
        return;
    }
    blank();
    line("Opened file for prediction equations: ");
    line(name);
    // Also used when a number does not fit its field in predictionTerm(), so that case ends the
    // run with the same error as a failed write.
    auto writeFailed = [&] { fail(-4, 58); };
    if (!file.writeLine(""))
        writeFailed();
    std::string term, equation;
    for (std::int32_t k = 0; k < a6_; ++k) {
        if (!file.writeLine("PREDICTION EQUATION FOR AXIS" + fmt::I(k + 1, 3)))
            writeFailed();
        equation.clear();
        const double* v = eigenvector(k);
        for (std::int32_t j = 0; j < m_; ++j) {
            // The covariance form has no division by the deviation; predictionTerm() does not look
            // at sd then, and sds_ is empty and must not be indexed.
            const float sd = form_ == FormCorrelation ? sds_[static_cast<std::size_t>(j)] : 0.0f;
            if (!predictionTerm(form_, j == 0, v[j], colNames_[static_cast<std::size_t>(j)],
                                means_[static_cast<std::size_t>(j)], sd, term))
                writeFailed();
            appendTerm(equation, term, j == 0);
        }
        if (!file.writeLine(equation))
            writeFailed();
    }
    blank();
    if (file.close())
        line("Prediction equations written into text file.");
    else
        line("Error closing file with prediction equations.");
}

void PcaRun::writeScores() {
    blank(2);
    line("COORDINATES (SCORES) OF " + fmt::A(rowEntity_, 12));
    line(hyphens(97));
    line(std::string(33, ' ') + "Axis (Component)");
    std::string head = std::string(8, ' ') + fmt::A(rowEntity_, 12) + std::string(8, ' ');
    // The first number ends at column 28 + 6 = 34, where the first score ends too: 8 + 1 + 12 for
    // number and name, then 13. Later axes take 7 + 6 = 13, the width of a score field.
    for (std::int32_t k = 0; k < a6_; ++k)
        head += (k == 0 ? "" : std::string(7, ' ')) + fmt::I(k + 1, 6);
    line(head);
    line(hyphens(97));
    const std::vector<fmt::ColumnForm> forms = columnForms(scores_, n_, a6_, 13, 4);
    for (std::int32_t i = 0; i < n_; ++i) {
        ReportLine row;
        row.text(fmt::I(i + 1, 8) + " " + fmt::A(rowNames_[static_cast<std::size_t>(i)], 12));
        for (std::int32_t k = 0; k < a6_; ++k)
            row.number(forms[static_cast<std::size_t>(k)](
                scores_[static_cast<std::size_t>(i) +
                        static_cast<std::size_t>(k) * static_cast<std::size_t>(n_)]));
        line(row.str());
    }
    line(hyphens(97));
}

// Makes the graph file of the columns in one of two ways, from the eigenvectors for a biplot
// (option value 2) or as weighted averages of the row scores (3). Other values write no file.
// Needs scores_ and, for the biplot, unit_.
void PcaRun::columnScores() {
    const calc::OptValues& o = calc::OPTVALS();
    const std::string title = fmt::A(o.text(Item::Description), 80);
    std::int32_t status = 0;
    if (o.i(Item::PCAGraphCol) == 2) {
        float factor = 0.0f;
        calc::BIPLOTINFL(n_, m_, a6_, scores_.data(), unit_.data(), out_, factor, status);
        check(status);
        calc::zeroRoundingScores(unit_.data(), m_, a6_, nullptr);
        calc::WRITEGRAPH(tavrel::workfiles::GraphColFile, title, a6_, a6_, m_, unit_.data(), colNames_, 1,
                         status);
        check(status);
    } else if (o.i(Item::PCAGraphCol) == 3) {
        // a_ has been centred for forms 1 and 2, so the weighted averages take the raw values from
        // the work file. They go into local vectors because the randomizations still need the
        // centred a_.
        update("Reading data...");
        std::vector<float> raw;
        std::vector<std::string> rn, cn;
        std::string types;
        readMatrix(raw, rn, cn, types, false);
        line("Writing weighted average scores on" + fmt::I(a6_, 2) + " axes for" + fmt::I(m_, 8) + " " +
             fmt::A(colEntity_, 12));
        line("   into file for graphing.");
        calc::WACOLSCORES(raw.data(), n_, m_, scores_.data(), a6_, colNames_, title, out_, status);
        check(status);
    }
}

// Called only with listAll_ set, which rules out the rows' side; eigenvector(k) is therefore valid
// for all m axes here.
void PcaRun::writeListing() {
    blank();
    line("All eigenvectors scaled to unit length, rows=variables, columns=axes");
    const std::vector<fmt::ColumnForm> vectorForms = eigenvectorForms(m_, 14, 5);
    for (std::int32_t j = 0; j < m_; ++j) {
        ReportLine row;
        row.text(fmt::A(colNames_[static_cast<std::size_t>(j)], 12));
        for (std::int32_t k = 0; k < m_; ++k)
            row.number(vectorForms[static_cast<std::size_t>(k)](eigenvector(k)[j]));
        line(row.str());
    }
    blank();
    line("All eigenvectors scaled to its standard deviation- V vectors");
    const std::vector<float> v = vVectors(m_);
    const std::vector<fmt::ColumnForm> vForms = columnForms(v, m_, m_, 14, 5);
    for (std::int32_t j = 0; j < m_; ++j) {
        ReportLine row;
        row.text(fmt::A(colNames_[static_cast<std::size_t>(j)], 12));
        for (std::int32_t k = 0; k < m_; ++k)
            row.number(vForms[static_cast<std::size_t>(k)](
                v[static_cast<std::size_t>(j) + static_cast<std::size_t>(k) * static_cast<std::size_t>(m_)]));
        line(row.str());
    }
    // A separate table for all m axes. scores_ keeps its a6_ axes, as computed for the graph and
    // the shorter score table.
    std::vector<float> all;
    try {
        computeScores(m_, all);
    } catch (const std::bad_alloc&) {
        fail(9, 0);
    }
    blank();
    line("All scores, rows=sample units, columns=axes");
    const std::vector<fmt::ColumnForm> forms = columnForms(all, n_, m_, 14, 5);
    for (std::int32_t i = 0; i < n_; ++i) {
        ReportLine row;
        row.text(fmt::I(i + 1, 8) + " " + fmt::A(rowNames_[static_cast<std::size_t>(i)], 12));
        for (std::int32_t k = 0; k < m_; ++k)
            row.number(forms[static_cast<std::size_t>(k)](
                all[static_cast<std::size_t>(i) +
                    static_cast<std::size_t>(k) * static_cast<std::size_t>(n_)]));
        line(row.str());
    }
}

// Writes the sections on the real data. The scores come first, as the graph files and the score
// table read them, and writeVectors() goes before columnScores(), which needs unit_.
void PcaRun::realDataSections() {
    try {
        computeScores(a6_, scores_);
    } catch (const std::bad_alloc&) {
        fail(9, 0);
    }
    // The stick is broken into m_ pieces even when only ke_ are kept. A total of 4 over 4
    // variables gives about 2.083, 1.083, 0.583 and 0.25, which add up to 4 again.
    brokenStick_ = brokenStick(total_, m_, ke_);
    writeEigenvalueTable();
    writeVectors();
    const std::string title = fmt::A(calc::OPTVALS().text(Item::Description), 80);
    std::int32_t status = 0;
    calc::WRITEGRAPH(tavrel::workfiles::GraphRowFile, title, a6_, a6_, n_, scores_.data(), rowNames_, 0,
                     status);
    // A failed row graph ends the run, so the score table and the randomizations are not reached;
    // the advice is written first because overly large numbers are a likely cause.
    if (status != 0) {
        blank();
        line("Error writing graph file.  ");
        line("Possibly numbers are too large.  Consider dividing matrix by");
        line("a constant, log transforming matrix, or using correlation");
        line("matrix.");
        ended();
    }
    writeScores();
    columnScores();
    if (listAll_)
        writeListing();
}

// Compares row 0 of table_ with the rows of the passes, axis by axis, and then applies the four
// stopping rules. Called only when runs_ is at least 1, on which the division by runs_ and the use
// of column[1] depend.
void PcaRun::randomizationResults() {
    const std::size_t rows = static_cast<std::size_t>(runs_ + 1);
    std::vector<float> average(static_cast<std::size_t>(ke_)), pValue(static_cast<std::size_t>(ke_));
    calc::writeEigenRandomizationHeading(out_, runs_);
    // Row 1 of the table holds the real data's eigenvalues; eig_ holds the
    // last randomization pass by now.
    auto observedAt = [&](std::size_t k) { return table_[k * rows]; };
    // An eigenproblem's rounding is a share of its largest eigenvalue.
    const double largest = observedAt(0);
    std::vector<bool> tested(static_cast<std::size_t>(ke_));
    for (std::int32_t k = 0; k < ke_; ++k) {
        // Is given the largest eigenvalue along with the axis' own, so that it can tell an axis
        // from mere rounding. An axis it does not test shows substitute text in place of its
        // p-value and count.
        calc::AxisCount count(observedAt(static_cast<std::size_t>(k)), largest);
        tested[static_cast<std::size_t>(k)] = count.tested();
        const float* column = table_.data() + static_cast<std::size_t>(k) * rows;
        // The extremes and the mean of the eigenvalues the runs found,
        // whatever their size.
        double sum = 0.0;
        // Starts from the first pass and not from column[0], which is the observed value and must
        // not enter the extremes of the randomized ones.
        float maximum = column[1], minimum = column[1];
        for (std::int32_t r = 1; r <= runs_; ++r) {
            const float x = column[r];
            count.add(x);
            sum += x;
            maximum = std::max(maximum, x);
            minimum = std::min(minimum, x);
        }
        average[static_cast<std::size_t>(k)] = static_cast<float>(sum / runs_);
        pValue[static_cast<std::size_t>(k)] = static_cast<float>(count.p());
        ReportLine row;
        row.text(fmt::I(k + 1, 4))
            .number(fmt::G(count.real(), 14, 5))
            .number(fmt::G(minimum, 14, 5))
            .number(fmt::G(average[static_cast<std::size_t>(k)], 14, 5))
            .number(fmt::G(maximum, 14, 5));
        if (count.tested())
            row.number(fmt::F(pValue[static_cast<std::size_t>(k)], 10, 6)).text(fmt::I(count.atLeast(), 7));
        else
            row.text(calc::untestedAxisColumns());
        line(row.str());
    }
    calc::writeEigenRandomizationFootnote(out_,
                                          std::find(tested.begin(), tested.end(), false) != tested.end());

    // Stopping rules (Peres-Neto, Jackson & Somers 2005).
    std::vector<bool> lambdaPasses(static_cast<std::size_t>(ke_)), fPasses(static_cast<std::size_t>(ke_)),
        avgPasses(static_cast<std::size_t>(ke_)), bsPasses(static_cast<std::size_t>(ke_));
    for (std::int32_t k = 0; k < ke_; ++k) {
        const std::size_t u = static_cast<std::size_t>(k);
        // The real data count as one of the N + 1 arrangements. With 50 runs a count of 1 gives 2
        // / 51 = 0.039 and passes, while 2 gives 3 / 51 = 0.059 and fails. Below 19 runs even a
        // count of 0 stays above 0.05.
        const float pF = static_cast<float>(countF_[u] + 1) / static_cast<float>(runs_ + 1);
        // An axis that is not there passes no rule of the randomizations.
        lambdaPasses[u] = tested[u] && pValue[u] <= 0.05f;
        fPasses[u] = tested[u] && pF <= 0.05f;
        // Both comparisons are strict, so an axis equal to the average or to its broken-stick
        // value fails. They read the observed value from table_, not from eig_, which belongs to
        // the last pass by now.
        avgPasses[u] = observedAt(u) > average[u];
        bsPasses[u] = observedAt(u) > brokenStick_[u];
    }
    blank(2);
    line("APPLICATION OF STOPPING RULES");
    line(hyphens(99));
    line("Last useful    Rule");
    line("   axis       acronym     Explanation (Peres-Neto, Jackson & Somers 2005)");
    line(hyphens(99));
    // The axes count only up to the first failure: passes of yes, yes, no, yes give 2 as the last
    // useful axis, and the fourth does not bring it back. If the first axis fails the result is 0.
    auto ruleLine = [&](const std::vector<bool>& passes, const char* failedText, const char* allPassedText) {
        const StoppingResult r = applyStoppingRule(passes);
        line(fmt::I(r.lastUseful, 7) + std::string(7, ' ') + (r.anyFailed ? failedText : allPassedText));
    };
    ruleLine(lambdaPasses, "Rnd-Lambda  Observed eigenvalue as compared to randomizations",
             "Rnd-Lambda  Observed eigenvalue as compared to randomizations");
    ruleLine(fPasses, "Rnd-F       Observed pseudo-F-ratio compared to randomizations",
             "Rnd-F       Observed pseudo-F-ratio as compared to randomizations");
    ruleLine(avgPasses,
             "Avg-Rnd     Observed eigenvalue as compared to average eigenvalue from randomizations",
             "Avg-Rnd     Observed eigenvalue as compared to randomizations");
    ruleLine(bsPasses, "BS          Observed eigenvalue as compared to broken-stick eigenvalue",
             "BS          Observed eigenvalue as compared to broken-stick eigenvalue");
    line(hyphens(99));
    line("Notes:  Rnd-Lambda is relatively robust to non-normal data.");
    line("        Rnd-F performs well with uncorrelated variables and multivariate normality.");
    line("        Avg-Rnd performs well with multivariate normal data without uncorrelated variables.");
    line("        BS performs well when variables are highly correlated.");
    line("        For more information see Peres-Neto, Jackson & Somers (2005), Computational Statistics");
    line("        and Data Analysis 49: 974-997.");

    if (calc::OPTVALS().i(Item::PCAWriteRandomization) == 2)
        writeRandomEigenvalueFile();
}

// Writes the first a6_ axes of table_, observed row first. Too many runs only leave a note and the
// run completes normally, but a file that cannot be opened ends it with error 10.
void PcaRun::writeRandomEigenvalueFile() {
    if (runs_ > MaxRandomizationSheetRuns) {
        blank(2);
        line("Spreadsheet of randomization results not written -- too large, exceeds" +
             fmt::I(MaxRandomizationSheetRuns, 6));
        return;
    }
    calc::TextFile file;
    if (!file.open(trimmed(calc::OPTVALS().text(Item::PCARandomizationFileName)),
                   calc::TextFile::Mode::Write))
        fail(10, 45);
    std::vector<std::string> rowLabels, colLabels;
    rowLabels.reserve(static_cast<std::size_t>(runs_ + 1));
    // The labels must follow the row order of table_: the observed values at row 0, then run r at
    // row r.
    rowLabels.push_back(fmt::A("Observed", 12));
    for (std::int32_t r = 1; r <= runs_; ++r)
        rowLabels.push_back(fmt::A("Run" + fmt::I(r, 5), 12));
    for (std::int32_t k = 1; k <= a6_; ++k)
        colLabels.push_back(fmt::A("Eigval" + fmt::I(k, 2), 12));
    std::int32_t status = 0;
    // The table is passed with runs_ + 1 as its column length. It has ke_ columns and only the
    // leading a6_ are written, which works without copying because the axes are stored column by
    // column.
    calc::WRITERANDEIGS(runs_ + 1, a6_, table_.data(), runs_ + 1, rowLabels, colLabels, fmt::A("Run", 12),
                        file, status);
    check(status);
}

} // namespace

// A new PcaRun for each call, so no member carries over from an earlier run in the same process.
void runPrincAxes(int threads) {
    PcaRun run(threads);
    run.run();
}

} // namespace princaxes
