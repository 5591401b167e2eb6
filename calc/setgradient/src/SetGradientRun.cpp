// The run: inputs, the one-variable ordinations with their randomization
// test, the multidimensional ordination, the report and the row graph file.
#include "setgradient/SetGradientRun.h"

#include "setgradient/FuzzyFiles.h"
#include "setgradient/FuzzySetOrdination.h"

#include "dataconvert7/CsvMatrixReader.h"

#include "calc/RandomizedTies.h"
#include "calc/Clock.h"
#include "calc/EntryFrame.h"
#include "calc/ErrorReport.h"
#include "calc/FieldFormat.h"
#include "calc/GaugePart.h"
#include "calc/GraphFile.h"
#include "calc/OptValues.h"
#include "calc/Permutations.h"
#include "calc/Random.h"
#include "calc/ReplacedFile.h"
#include "calc/ResultFileRun.h"
#include "calc/TextFile.h"
#include "calc/WorkerPool.h"
#include "tavrel/WorkCosts.h"
#include "tavrel/WorkFiles.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

using tavrel::options::Item;

namespace setgradient {

namespace {

namespace fmt = calc::fmt;

// File codes of the message table.
constexpr std::int32_t FileMain = 1, FileSecond = 2, FileModel = 17, FileCsv = 19, FileGraph = 13;
constexpr const char* DistanceFile = "DIS.csv";
constexpr const char* OrderFile = "FuzzyOrder.txt";
constexpr const char* KeepFile = "FuzzyKeep.txt";

// Thrown to leave the run from any depth; body() catches it and returns the status. Whoever throws
// it has already reported what there is to report.
struct Ended {
    std::int32_t status;
};

std::string trimmed(const std::string& s) {
    return std::string(fmt::trimRight(fmt::trimLeft(s)));
}

// Appends to text, so a string used for a second file must be cleared first. False means that the
// file could not be opened; an empty file gives true and adds nothing.
bool readWhole(const char* name, std::string& text) {
    calc::TextFile file;
    if (!file.open(name, calc::TextFile::Mode::Read))
        return false;
    std::string l;
    while (file.readLine(l))
        text += l + "\n";
    return true;
}

// Without the randomization test p stays 0 and the report leaves its column out.
struct OneVariable {
    Variable variable;
    double r = 0.0;
    double p = 0.0;
};

// One row of the multidimensional table; the scores themselves are kept in scores_ at the same
// index.
struct Axis {
    Variable variable;
    double r = 0.0;          // actual (of the residuals) against apparent membership
    double cumulative = 0.0; // ordination distances against community distances
    double increment = 0.0;
};

// Holds the state of one run, and its steps depend on their order. readInputs fills the settings
// and the two matrices, which expectedWork needs; readDistances then fills the similarities, their
// sums and the variable lists used by both ordinations. multidimensional leaves the scores that
// writeGraph writes. A Run is meant for one call of body(), since the result vectors are appended
// to and not cleared.
class Run {
  public:
    Run(calc::TextFile& out, int threads) : out_(out), threads_(threads) {}
    std::int32_t body();

  private:
    // Reports the code and then throws, so callers need no return after it and the code following
    // a check can rely on that check.
    [[noreturn]] void fail(std::int32_t code, std::int32_t fileCode = 0, std::int32_t row = 0) {
        calc::ERRREPORT(code, fileCode, row);
        throw Ended{code};
    }
    // The error says what is wrong where: a matrix's refusal names the row
    // and the column as the user sees them (the line of the work file would
    // count its header lines as rows), a model file's its line.
    [[noreturn]] void refuse(const char* file, std::int32_t fileCode, const Refusal& r, bool matrix = false) {
        // The result file gets the file name, line and reason, while the error report gets the
        // reason with the line only for a model file. The status is 3 for both kinds.
        line("");
        line(std::string(file) + ", line " + std::to_string(r.line) + ": " + r.message);
        calc::ERRREPORT(calc::ReadRefusal, fileCode, 0,
                        matrix ? r.message : "Line " + std::to_string(r.line) + ": " + r.message);
        throw Ended{3};
    }
    // Shows the text and is also a cancel point: a cancel found here ends the run with status 50.
    void update(const std::string& text) {
        calc::UPDATE(text, calc::cancelFlag());
        if (calc::CANCELCHECK(calc::cancelFlag()) != 0)
            throw Ended{50};
    }
    void line(const std::string& text) { out_.writeLine(text); }

    void readMatrix(const char* file, std::int32_t fileCode, dataconvert::TableMatrix& m);
    void readInputs();
    void readDistances();
    // The bar's shares of reading the distances, the one-variable
    // ordinations and the multidimensional one, by their expected time on
    // the data at hand.
    tavrel::workcost::FuzzyWork expectedWork() const;
    int threadsFor(bool test) const;
    std::vector<double> column(std::int32_t c) const;
    std::vector<double> membership(const Variable& v, const std::vector<double>& x);
    void oneVariable();
    void multidimensional();
    void writeGraph();

    calc::TextFile& out_;
    int threads_ = 0;
    Settings settings_;
    dataconvert::TableMatrix main_, second_, dis_;
    // Filled once by readDistances and read-only afterwards, which lets the workers share it, and
    // sums_ with it, without locks.
    std::vector<double> similarity_; // packed lower triangle
    std::vector<double> sums_;       // each unit's similarities to the others, summed
    std::int32_t count_ = 0;         // variables in the multidimensional ordination
    // order_ may be longer than count_; only its first count_ entries are ordinated. chosen_ is in
    // matrix order and feeds the one-variable part.
    std::vector<Variable> order_, chosen_;
    std::vector<OneVariable> single_;
    std::vector<Axis> axes_;
    std::vector<std::vector<double>> scores_; // apparent memberships, one vector an axis
};

// Returns only when the matrix was read; every other status throws. A cancel is passed on without
// an error report, and a refusal with a message is given in words, one without as a row number.
void Run::readMatrix(const char* file, std::int32_t fileCode, dataconvert::TableMatrix& m) {
    update(std::string("Reading ") + file);
    const dataconvert::ReadOutcome r = dataconvert::readCsvMatrix(file, true, m);
    if (r.status == 50)
        throw Ended{50};
    if (r.status == 1)
        fail(1, fileCode);
    if (r.status == 9)
        fail(9);
    if (r.status != 0) {
        if (!r.message.empty())
            refuse(file, fileCode, {r.line, r.message}, true);
        fail(3, fileCode, static_cast<std::int32_t>(r.line));
    }
}

void Run::readInputs() {
    {
        std::string text;
        // The result is not checked: when the file cannot be opened the text stays empty and
        // parseSettings returns its defaults.
        readWhole(tavrel::workfiles::SetGradientOptions, text);
        settings_ = parseSettings(text);
    }
    readMatrix("WORK.CSV", FileMain, main_);
    readMatrix("WORK2.CSV", FileSecond, second_);
}

// A thread count given by the caller is used as it is; otherwise the cost model chooses from the
// units, variables, runs and whether there is a test.
int Run::threadsFor(bool test) const {
    if (threads_ > 0)
        return threads_;
    return tavrel::workcost::fuzzyThreads(main_.rows(), static_cast<double>(chosen_.size()), settings_.runs,
                                          test, calc::WorkerPool::defaultThreads());
}

tavrel::workcost::FuzzyWork Run::expectedWork() const {
    // The variables are known once their files are read, after the
    // distances; until then the files are looked at without a word (a
    // fault in them is reported in its turn), and every variable of the
    // second matrix is counted when they cannot be read.
    double variables = second_.cols(), axes = second_.cols();
    // The lists are parsed into locals and the refusal is dropped, so this estimate leaves
    // chosen_, order_ and count_ untouched. readDistances parses the same files again and reports
    // what is wrong.
    std::string text;
    std::vector<Variable> keep, order;
    std::int32_t count = 0;
    Refusal ignored;
    if (readWhole(KeepFile, text) && parseKeep(text, second_.colNames, keep, ignored))
        variables = static_cast<double>(keep.size());
    text.clear();
    if (readWhole(OrderFile, text) && parseOrder(text, second_.colNames, count, order, ignored))
        axes = count;
    const int available = threads_ > 0 ? threads_ : calc::WorkerPool::defaultThreads();
    return tavrel::workcost::fuzzySetOrdinationWork(main_.rows(), variables, axes, settings_.runs,
                                                    settings_.test, available);
}

void Run::readDistances() {
    readMatrix(DistanceFile, FileCsv, dis_);
    const std::int32_t n = main_.rows();
    // The sizes are checked before any distance is read, because the loops below index the square
    // matrix and its names by the main matrix's row count.
    if (n < 3)
        fail(5, FileMain);
    if (second_.rows() != n)
        fail(99, FileSecond);
    if (dis_.rows() != n || dis_.cols() != n)
        fail(99, FileCsv);

    // Similarities 1 - d from the lower triangle; the four measures offered
    // all give distances from 0 to 1, and the matrix must be symmetric.
    similarity_.resize(static_cast<std::size_t>(n) * static_cast<std::size_t>(n - 1) / 2);
    const std::size_t un = static_cast<std::size_t>(n);
    for (std::size_t i = 1; i < un; ++i)
        for (std::size_t j = 0; j < i; ++j) {
            const double d = dis_.values[i * un + j];
            const double t = dis_.values[j * un + i];
            // The negated range test also refuses NaN. The two halves may differ by up to 1e-6, so
            // 0.25 against 0.2500004 passes while 0.25 against 0.25001 is refused; the lower value
            // is the one kept.
            if (!(d >= 0.0 && d <= 1.0) || std::fabs(d - t) > 1e-6)
                refuse(DistanceFile, FileCsv,
                       {static_cast<std::int64_t>(i + 5),
                        "the distance between " + trimmed(dis_.rowNames[i]) + " and " +
                            trimmed(dis_.rowNames[j]) + " is not a symmetric value from 0 to 1."},
                       true);
            similarity_[pairAt(i, j)] = 1.0 - d;
        }
    // The sums depend on the similarities alone, so one computation serves every variable,
    // randomization and axis.
    sums_ = similaritySums(similarity_, static_cast<std::size_t>(n));
    // The full square is no longer needed once the triangle is filled. clear() alone would keep
    // its storage, so the capacity is asked to be released as well.
    dis_.values.clear();
    dis_.values.shrink_to_fit();

    Refusal refusal;
    std::string text;
    if (!readWhole(OrderFile, text))
        fail(1, FileModel);
    if (!parseOrder(text, second_.colNames, count_, order_, refusal))
        refuse(OrderFile, FileModel, refusal);
    text.clear();
    if (!readWhole(KeepFile, text))
        fail(1, FileModel);
    if (!parseKeep(text, second_.colNames, chosen_, refusal))
        refuse(KeepFile, FileModel, refusal);
    // A column without a type entry counts as quantitative.
    auto categorical = [&](const Variable& v) {
        const char t = static_cast<std::size_t>(v.column) < second_.types.size()
                           ? second_.types[static_cast<std::size_t>(v.column)]
                           : 'Q';
        return t == 'C' || t == 'c';
    };
    for (const Variable& v : chosen_)
        if (categorical(v))
            fail(313, FileSecond);
    // Only the variables that will be ordinated are checked; a categorical one further down the
    // list does not stop the run.
    for (std::int32_t k = 0; k < count_; ++k)
        if (categorical(order_[static_cast<std::size_t>(k)]))
            fail(313, FileSecond);
}

// The matrix is stored row by row, so the column is gathered with a stride of cols: with 4
// columns, column 2 is at 2, 6, 10 and so on.
std::vector<double> Run::column(std::int32_t c) const {
    const std::size_t n = static_cast<std::size_t>(second_.rows()),
                      cols = static_cast<std::size_t>(second_.cols());
    std::vector<double> x(n);
    for (std::size_t i = 0; i < n; ++i)
        x[i] = second_.values[i * cols + static_cast<std::size_t>(c)];
    return x;
}

// Does not return for a constant variable: the name goes to the result file and the run ends with
// status 63.
std::vector<double> Run::membership(const Variable& v, const std::vector<double>& x) {
    std::vector<double> mu;
    if (!actualMembership(x, mu)) {
        line("");
        line("Variable " + v.name + " has the same value in every " + trimmed(main_.rowEntity) + ".");
        fail(63, FileSecond);
    }
    return mu;
}

// Ordinates each chosen variable, tests it when asked, and prints the table after the last one. A
// cancel or a constant variable on the way therefore leaves no table.
void Run::oneVariable() {
    const std::int32_t n = main_.rows();
    std::int32_t seed = settings_.seed;
    std::int32_t s1 = 0, s2 = 0, s3 = 0;
    if (settings_.test) {
        // The user's seed is used only with source 2 and a value of at least 1; otherwise the
        // clock supplies one. At 37.45 seconds that is 100 * 37 + 45 = 3745, and the clamp turns a
        // 0 into 1.
        if (settings_.source != 2 || seed < 1) {
            const calc::LocalDateTime now = calc::localNow();
            seed = std::clamp(100 * now.second + now.hundredths, 1, 9999);
        }
        // The generator's state is global, so it is reset here; otherwise a second run in the same
        // process could continue from the first and the same seed would give other permutations.
        calc::RANDSTATE = calc::RandState{};
        // A separate variable takes the negated value, so seed stays positive for the report.
        std::int32_t negated = -seed;
        calc::UNIFRAND(negated, s1, s2, s3);
    }
    // The permutations of a batch are drawn in run order on this thread;
    // the runs themselves go to the workers, each with its own scratch, and
    // only a count comes back: the same p for any number of threads.
    const std::size_t un = static_cast<std::size_t>(n);
    const int threads = threadsFor(settings_.test);
    std::unique_ptr<calc::WorkerPool> pool;
    if (threads > 1)
        pool = std::make_unique<calc::WorkerPool>(threads);
    const int workers = pool ? pool->size() : 1;
    // Four runs a worker and at least 16: one worker gets batches of 16, eight get 32. The size
    // changes how the runs are grouped, not the permutations drawn.
    const std::int32_t batch = static_cast<std::int32_t>(std::max(16, 4 * workers));
    std::vector<std::int32_t> order(un), draws(static_cast<std::size_t>(batch) * un), work1(un + 1);
    // One scratch vector per worker index, so two runs computed at the same time never write to
    // the same memory.
    std::vector<std::vector<double>> carried(static_cast<std::size_t>(workers), std::vector<double>(un)),
        apparentOf(static_cast<std::size_t>(workers));
    // One char a run, since neighbouring elements are written by different threads; the packed
    // bits of a vector<bool> would make those writes race.
    std::vector<char> extreme(static_cast<std::size_t>(batch));
    std::vector<double> apparent;
    std::int32_t shown = -1;
    // Progress counts runs over all variables: 5 variables with 999 runs are 4995 steps, and
    // without the test each variable is one step.
    const std::int32_t steps =
        static_cast<std::int32_t>(chosen_.size()) * (settings_.test ? settings_.runs : 1);
    std::int32_t step = 0;
    update("Fuzzy set ordination of each variable...");
    for (const Variable& v : chosen_) {
        const std::vector<double> mu = membership(v, column(v.column));
        apparentMembership(similarity_, sums_, mu, apparent);
        OneVariable one{v, pearson(mu, apparent), 0.0};
        if (settings_.test) {
            std::int32_t atLeast = 0;
            // The order starts again at 0 to n-1 for each variable, but the random state runs on,
            // so a variable's permutations depend on how many variables come before it.
            std::iota(order.begin(), order.end(), 0);
            for (std::int32_t done = 0; done < settings_.runs; done += batch) {
                // The last batch may be short: 99 runs in batches of 16 are six full batches and
                // one of 3.
                const std::int32_t count = std::min(batch, settings_.runs - done);
                for (std::int32_t b = 0; b < count; ++b) {
                    calc::RANDPERM(order.data(), work1.data(), nullptr, n, s1, s2, s3);
                    // Each permutation is copied to its own row of draws, because order is
                    // overwritten by the next draw before the workers start.
                    std::copy(order.begin(), order.end(), draws.begin() + static_cast<std::ptrdiff_t>(b) * n);
                }
                // Depends only on the row b and on data that is constant during the batch, so it
                // does not matter which worker takes which run.
                const auto task = [&](std::int32_t b, int worker) {
                    std::vector<double>& m = carried[static_cast<std::size_t>(worker)];
                    const std::int32_t* o = draws.data() + static_cast<std::size_t>(b) * un;
                    for (std::size_t i = 0; i < un; ++i)
                        m[i] = mu[static_cast<std::size_t>(o[i])];
                    std::vector<double>& a = apparentOf[static_cast<std::size_t>(worker)];
                    apparentMembership(similarity_, sums_, m, a);
                    // The permuted memberships are compared with the apparent ones computed from
                    // them, just as for the observed r. The comparison is left to countsAsAtLeast,
                    // so that ties are judged in one place.
                    extreme[static_cast<std::size_t>(b)] = calc::countsAsAtLeast(pearson(m, a), one.r);
                };
                if (pool)
                    pool->run(count, task);
                else
                    for (std::int32_t b = 0; b < count; ++b)
                        task(b, 0);
                // The flags are added up on the calling thread after the batch has run, so atLeast
                // needs no lock.
                for (std::int32_t b = 0; b < count; ++b)
                    atLeast += extreme[static_cast<std::size_t>(b)];
                step += count;
                if (calc::gaugeStepCancelled(1, steps, step, shown)) {
                    calc::CANCELCHECK(1);
                    throw Ended{50};
                }
            }
            // The observed arrangement counts as one of the runs: with 99 runs of which 4 reach r,
            // p = 5 / 100 = 0.05. The smallest possible p is 1 / (1 + runs), not 0.
            one.p = (1.0 + atLeast) / (1.0 + settings_.runs);
        } else if (calc::gaugeStepCancelled(1, steps, ++step, shown)) {
            calc::CANCELCHECK(1);
            throw Ended{50};
        }
        single_.push_back(one);
    }

    line("");
    line(fmt::I(n, 8) + " " + trimmed(main_.rowEntity) + " by" + fmt::I(main_.cols(), 8) + " " +
         trimmed(main_.colEntity) + " (main matrix)");
    line(fmt::I(n, 8) + " " + trimmed(second_.rowEntity) + " by" + fmt::I(second_.cols(), 8) + " " +
         trimmed(second_.colEntity) + " (second matrix)");
    line("Distance measure: " +
         (settings_.distance.empty() ? std::string("(not named)") : settings_.distance) +
         "; similarity = 1 - distance");
    line("");
    line("ONE-VARIABLE FUZZY SET ORDINATION");
    line("r: correlation between the actual membership (the variable rescaled 0-1) and the");
    line("   apparent membership (similarity-weighted mean of the other units' memberships).");
    if (settings_.test) {
        line(fmt::I(settings_.runs, 10) + " = number of randomizations");
        line(fmt::I(seed, 10) + " = Seed for random number generator.");
    }
    line(std::string(44, '-'));
    line(fmt::A("Variable", 12) + "              r" + (settings_.test ? "          p" : ""));
    line(std::string(44, '-'));
    for (const OneVariable& one : single_)
        line(fmt::A(one.variable.name, 12) + fmt::F(one.r, 15, 6) +
             (settings_.test ? fmt::F(one.p, 11, 4) : ""));
    line(std::string(44, '-'));
    if (settings_.test)
        line("p = (1 + number of randomizations with r at least as large) / (1 + number of randomizations).");
}

// Builds the axes in the user's order, each from what the earlier axes leave of its variable, then
// prints the table and the scores. The loop may stop before count_, so the code after it goes by
// the sizes of axes_ and scores_.
void Run::multidimensional() {
    update("Multidimensional fuzzy set ordination...");
    std::vector<double> squared, apparent;
    double before = 0.0;
    std::int32_t shown = -1;
    for (std::int32_t k = 0; k < count_; ++k) {
        if (calc::gaugeStepCancelled(0, count_, k, shown)) {
            calc::CANCELCHECK(1);
            throw Ended{50};
        }
        const Variable& v = order_[static_cast<std::size_t>(k)];
        std::vector<double> x = column(v.column);
        // The regression is on the apparent memberships of the earlier axes, the scores the user
        // sees, and not on the variables behind them.
        if (k > 0)
            x = residualsOnAxes(x, scores_);
        std::vector<double> mu;
        if (!actualMembership(x, mu)) {
            // For the first axis x is the raw variable, so membership() fails on it again and
            // throws. The message and break below are thus reached only with at least one axis
            // made.
            if (k == 0)
                membership(v, x); // reports the constant variable
            line("");
            line("Variable " + v.name +
                 " adds nothing once the earlier axes are fitted; the ordination ends at " +
                 std::to_string(k) + (k == 1 ? " axis." : " axes."));
            break;
        }
        apparentMembership(similarity_, sums_, mu, apparent);
        // From the second axis on, mu is the rescaled residual, so this r tells how well the
        // residual fits, not the original variable.
        Axis a{v, pearson(mu, apparent), 0.0, 0.0};
        // squared carries the distances over all axes so far, so this must be called exactly once
        // an axis and in axis order.
        a.cumulative = distanceCorrelation(similarity_, apparent, squared);
        // Cumulative values of 0.52 and then 0.61 give increments of 0.52 and 0.09. An axis that
        // makes the distances fit worse has a negative increment.
        a.increment = a.cumulative - before;
        before = a.cumulative;
        axes_.push_back(a);
        // From here on the axis is among those that the next variable is regressed on.
        scores_.push_back(apparent);
    }

    line("");
    // The heading gives the number of variables asked for; the table below has fewer rows when the
    // ordination ended early.
    line("MULTIDIMENSIONAL FUZZY SET ORDINATION (" + std::to_string(count_) +
         (count_ == 1 ? " variable" : " variables") + " in the order given)");
    line("Each axis after the first is the ordination of the residuals of its variable");
    line("regressed on the earlier axes. r(distances): correlation between the Euclidean");
    line("distances on the axes so far and the community distances.");
    line(std::string(62, '-'));
    line("Axis " + fmt::A("Variable", 12) + "    r(variable) r(distances)    Increment");
    line(std::string(62, '-'));
    for (std::size_t k = 0; k < axes_.size(); ++k) {
        const Axis& a = axes_[k];
        line(fmt::I(static_cast<long long>(k + 1), 4) + " " + fmt::A(a.variable.name, 12) +
             fmt::F(a.r, 15, 6) + fmt::F(a.cumulative, 13, 6) + fmt::F(a.increment, 13, 6));
    }
    line(std::string(62, '-'));

    line("");
    line("APPARENT MEMBERSHIPS (ordination scores)");
    std::string head = fmt::A(trimmed(main_.rowEntity), 12);
    for (std::size_t k = 0; k < axes_.size(); ++k)
        head += fmt::Right("Axis " + std::to_string(k + 1), 12);
    line(head);
    // One form down each axis.
    std::vector<fmt::ColumnForm> forms;
    // Each form is set up from its whole axis before the first row is printed, because the rows
    // cut across the axes.
    for (const std::vector<double>& s : scores_)
        forms.emplace_back(s.data(), std::min(s.size(), main_.rowNames.size()), 12, 5);
    for (std::size_t i = 0; i < main_.rowNames.size(); ++i) {
        std::string l = fmt::A(main_.rowNames[i], 12);
        for (std::size_t k = 0; k < scores_.size(); ++k)
            l += forms[k](scores_[k][i]);
        line(l);
    }
}

// Needs the scores of multidimensional(). There is at least one axis by then: parseOrder refuses a
// count below 1, and a constant first variable has ended the run.
void Run::writeGraph() {
    const std::int32_t n = main_.rows();
    // Axes beyond the graph file's limit are left out here, though the result file lists them all.
    const std::int32_t k =
        std::min<std::int32_t>(static_cast<std::int32_t>(scores_.size()), calc::GraphMaxAxes);
    std::vector<float> scores(static_cast<std::size_t>(n) * static_cast<std::size_t>(k));
    for (std::int32_t a = 0; a < k; ++a)
        for (std::int32_t i = 0; i < n; ++i)
            scores[static_cast<std::size_t>(a) * static_cast<std::size_t>(n) + static_cast<std::size_t>(i)] =
                static_cast<float>(scores_[static_cast<std::size_t>(a)][static_cast<std::size_t>(i)]);
    calc::ReplacedFile file(tavrel::workfiles::GraphRowFile);
    std::int32_t status = 0;
    calc::WRITEGRAPH(file.temporary(), fmt::A(calc::OPTVALS().text(Item::Description), 80), k, k, n,
                     scores.data(), main_.rowNames, 0, status);
    if (status != 0)
        throw Ended{status};
    // Until the commit succeeds the scores are only under the temporary name, so the line saying
    // they were written comes after it.
    if (!file.commit())
        fail(-6, FileGraph);
    line("");
    line("Apparent memberships on" + fmt::I(k, 2) + (k == 1 ? " axis" : " axes") +
         " written to the row graph file.");
}

// Runs the steps in order and turns an Ended from any of them into the returned status; 0 means
// that all of them finished. Other exceptions pass through to the caller.
std::int32_t Run::body() {
    try {
        const std::string title = trimmed(calc::OPTVALS().text(Item::Description));
        if (!title.empty()) {
            line("");
            line(title);
        }
        // The two matrices are read before the size of the work is known
        // (they are small beside the distances): the bar starts once it
        // is. Reading the distances and each sweep of the similarities
        // (each variable's ordination, each of its randomizations, each
        // axis of the multidimensional one) take their expected time.
        calc::GaugePart whole(0.0, 1.0);
        calc::GaugeStages share;
        // The bar is held at 0 while the matrices are read, since its shares cannot be worked out
        // before their sizes are known.
        share(0.0, 0.0);
        readInputs();
        const tavrel::workcost::FuzzyWork work = expectedWork();
        // The floor of 1 keeps the divisions below from dividing by zero when the estimated work
        // is nothing.
        const double total = std::max(work.total(), 1.0);
        // Estimates of 20 for reading, 60 for the single ordinations and 20 for the last part put
        // the boundaries at 0.2 and 0.8.
        const double readEnd = work.reading / total, singleEnd = (work.reading + work.single) / total;
        share(0.0, readEnd);
        readDistances();
        share(readEnd, singleEnd);
        oneVariable();
        share(singleEnd, 1.0);
        multidimensional();
        share(1.0, 1.0);
        writeGraph();
        line("");
        line(std::string(22, '*') + " Fuzzy set ordination completed " + std::string(22, '*'));
        return 0;
    } catch (const Ended& e) {
        return e.status;
    }
}

} // namespace

void runSetGradient(int threads) {
    // A new Run is made for each call, so no matrices or results carry over from an earlier one;
    // threads is captured by value.
    calc::runWithResultFile(std::string(24, '*') + " Fuzzy Set Ordination " + std::string(24, '*'),
                            [threads](calc::TextFile& out) { return Run(out, threads).body(); });
}

} // namespace setgradient
