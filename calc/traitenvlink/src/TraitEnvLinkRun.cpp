// The fourth-corner run: the settings, the three comma-separated work
// matrices, the statistics of every trait x environment pair with their
// permutation test and adjusted p-values, then RLQ analysis and its graph
// files.
#include "traitenvlink/TraitEnvLinkRun.h"

#include "traitenvlink/FourthCorner.h"

#include "dataconvert7/CsvMatrixReader.h"

#include "calc/ReplacedFile.h"
#include "calc/Clock.h"
#include "calc/EntryFrame.h"
#include "calc/ErrorReport.h"
#include "calc/FieldFormat.h"
#include "calc/GaugePart.h"
#include "calc/GraphFile.h"
#include "calc/OptValues.h"
#include "calc/OptionsReader.h"
#include "calc/Random.h"
#include "calc/RunSteps.h"
#include "calc/TextFile.h"
#include "calc/WorkerPool.h"
#include "tavrel/WorkFiles.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>
#include <optional>
#include <string>
#include <vector>

using tavrel::options::Item;

namespace traitenvlink {

namespace {

namespace fmt = calc::fmt;
using calc::RunEnded;

// File codes of the message table.
constexpr std::int32_t FileMain = 1, FileSecond = 2, FileTraits = 33, FileCsv = 19, FileGraph = 13;
// Upper limit for the axes that rlq() scores, and so for those in the graph files.
constexpr std::int32_t GraphAxes = 3;

std::string trimmed(const std::string& s) {
    return std::string(fmt::trimRight(fmt::trimLeft(s)));
}

// Indexed by the model setting less one, as is ModelMeaning. test() casts the same index to Model,
// so both lists must keep the order of that enumeration.
constexpr const char* ModelNames[6] = {"Row",         "Column",  "Within Columns",
                                       "Within Rows", "Lottery", "Combined"};
constexpr const char* ModelMeaning[6] = {
    "model 2: whole rows (sample units) of the main matrix permuted",
    "model 4: whole columns (species) of the main matrix permuted",
    "model 1: values permuted within each column (species) of the main matrix",
    "model 3: values permuted within each row (sample unit) of the main matrix",
    "model 5: whole rows, then whole columns of the main matrix permuted",
    "model 6: the larger p of models 2 and 4 (ter Braak, Cormont and Dray 2012)"};
// The index is also the method number given to adjustP(), so the order here is fixed by that
// function.
constexpr const char* AdjustmentNames[3] = {"Bonferroni", "Holm", "Benjamini and Hochberg"};

// Holds one run from settings to graph files. start() must come first, since it opens the result,
// and readTables() must come before test() and rlqGraphs(), which work on tables_. The steps rely
// on fail() and ended() not returning: nothing after such a call checks again.
class TraitEnvLinkRun : calc::RunSteps {
  public:
    explicit TraitEnvLinkRun(int threads) : threads_(threads) {}
    void run();

  private:
    void start();
    void readTables();
    void readOne(const char* file, std::int32_t fileCode, dataconvert::TableMatrix& m);
    void test();
    void rlqGraphs();

    int threads_ = 0;
    LinkSettings settings_;
    // tables_ holds the numbers in the layout the statistics need; l_, r_ and q_ stay for their
    // names and entity labels, which the report and the graph files use.
    dataconvert::TableMatrix l_, r_, q_;
    Tables tables_;
};

void TraitEnvLinkRun::run() {
    runFrame([this] {
        start();
        // The three tables are read before the size of the work is known:
        // the bar starts with the randomization test, which is nearly all
        // of the work (the RLQ axes come from a traits-by-variables matrix).
        calc::GaugePart whole(0.0, 1.0);
        // Reading and RLQ get stretches of no width, so the bar moves from 0 to 1 during the test
        // alone.
        calc::GaugeStages part;
        part(0.0, 0.0);
        readTables();
        part(0.0, 1.0);
        test();
        part(1.0, 1.0);
        rlqGraphs();
        blank();
        line(std::string(25, '*') + " Fourth-corner analysis completed " + std::string(25, '*'));
    });
}

void TraitEnvLinkRun::start() {
    calc::BEGINRUN(calc::ErrTableVersion::Full);
    // The process may call this more than once; the reset keeps the random state of an earlier run
    // out of this one.
    calc::RANDSTATE = calc::RandState{};
    readOptions();
    {
        calc::TextFile opt;
        std::string text, l;
        // If the file cannot be opened the text stays empty, and the default settings apply.
        if (opt.open(tavrel::workfiles::TraitEnvLinkOptions, calc::TextFile::Mode::Read))
            while (opt.readLine(l))
                text += l + "\n";
        settings_ = parseLinkSettings(text);
    }
    // Second 37 and 25 hundredths give the seed 3725; the clock yields 0 to 5999. The seed is
    // printed in the report, so such a run can be repeated by choosing source 2.
    if (settings_.source != 2) {
        const calc::LocalDateTime now = calc::localNow();
        settings_.seed = 100 * now.second + now.hundredths;
    }
    settings_.seed = std::clamp(settings_.seed, 1, 9999);
    openResult();
    blank();
    line("****************** FOURTH-CORNER ANALYSIS ******************");
    dateAndNames({0, 1, 2, 3});
    blank();
    line(fmt::A(calc::OPTVALS().text(Item::Description), 80));
}

// Reads one work file into m and turns the reader's status into the end of the run. Returning
// means that m has been read.
void TraitEnvLinkRun::readOne(const char* file, std::int32_t fileCode, dataconvert::TableMatrix& m) {
    calc::UPDATE(std::string("Reading ") + file, calc::cancelFlag());
    const dataconvert::ReadOutcome r = dataconvert::readCsvMatrix(file, true, m);
    if (r.status == 50)
        ended();
    if (r.status == 1)
        fail(1, fileCode);
    if (r.status != 0) {
        // The reader's message names the row and the column as the user
        // sees them; the line of the work file would count its header
        // lines as rows.
        if (r.status != 9 && !r.message.empty()) {
            // The full message goes to the result file with file name and line, while the error
            // report gets the message alone.
            blank();
            line(std::string(file) + ", line " + std::to_string(r.line) + ": " + r.message);
            fail(calc::ReadRefusal, fileCode, 0, r.message);
        }
        // Without a message just the line number is reported; the traits file keeps its own file
        // code, and the other two share the code for CSV files.
        fail(r.status == 9 ? 9 : 3, fileCode == FileTraits ? FileTraits : FileCsv,
             static_cast<std::int32_t>(r.line));
    }
}

// Loads L (units by species), R (units by environmental variables) and Q (species by traits),
// checks that they fit together, and fills tables_. Q has one row for each column of L, so its row
// count is compared with t.p and not with t.n.
void TraitEnvLinkRun::readTables() {
    readOne("WORK.CSV", FileMain, l_);
    readOne("WORK2.CSV", FileSecond, r_);
    readOne("WORK3.CSV", FileTraits, q_);
    Tables& t = tables_;
    t.n = l_.rows();
    t.p = l_.cols();
    t.e = r_.cols();
    t.t = q_.cols();
    if (t.n < 2 || t.p < 2 || t.e < 1 || t.t < 1)
        fail(5, FileMain);
    if (r_.rows() != t.n)
        fail(99, FileSecond);
    if (q_.rows() != t.p)
        fail(99, FileTraits);
    // Abundances are summed and used as weights, so a categorical column has no meaning in the
    // main matrix.
    for (char c : l_.types)
        if (c == 'C' || c == 'c')
            fail(313, FileMain);
    // Turns the row-by-row values of the reader into the column-by-column order of Tables. In a 2
    // x 3 matrix the value of row 0, column 1 moves from index 1 to index 2.
    auto columns = [](const dataconvert::TableMatrix& m, std::vector<double>& out) {
        const std::size_t rows = static_cast<std::size_t>(m.rows()),
                          cols = static_cast<std::size_t>(m.cols());
        out.assign(rows * cols, 0.0);
        for (std::size_t i = 0; i < rows; ++i)
            for (std::size_t j = 0; j < cols; ++j)
                out[i + j * rows] = m.values[i * cols + j];
    };
    columns(l_, t.L);
    columns(r_, t.R);
    columns(q_, t.Q);
    t.rTypes = r_.types;
    t.qTypes = q_.types;
    for (double v : t.L)
        if (v < 0.0)
            fail(236, FileMain);
    double total = 0.0;
    for (double v : t.L)
        total += v;
    // The statistics divide by this total. Written as a negation, the test also refuses a NaN.
    if (!(total > 0.0))
        fail(63, FileMain);
    // The abundances now live in tables_.L, so this copy is given back before the test allocates a
    // table for each thread; the names in l_ are still needed.
    l_.values.clear();
    l_.values.shrink_to_fit();
}

// Prints the setup, runs the permutation test and lists one line for each pair. The settings are
// clamped again here because they index the name arrays.
void TraitEnvLinkRun::test() {
    const Tables& t = tables_;
    const int modelIndex = std::clamp(settings_.model, 1, 6) - 1;
    const Model model = static_cast<Model>(modelIndex);
    const int adjustment = std::clamp(settings_.adjustment, 1, 3) - 1;
    const std::int32_t runs = settings_.runs >= 1 ? settings_.runs : 999;
    blank();
    line(fmt::I(t.n, 8) + " " + trimmed(l_.rowEntity) + " by" + fmt::I(t.p, 8) + " " + trimmed(l_.colEntity) +
         " (L, main matrix)");
    line(fmt::I(t.n, 8) + " " + trimmed(r_.rowEntity) + " by" + fmt::I(t.e, 8) + " " + trimmed(r_.colEntity) +
         " (R, second matrix)");
    line(fmt::I(t.p, 8) + " " + trimmed(q_.rowEntity) + " by" + fmt::I(t.t, 8) + " " + trimmed(q_.colEntity) +
         " (Q, traits matrix)");
    blank();
    line("Randomization model: " + std::string(ModelNames[modelIndex]) + " = " + ModelMeaning[modelIndex]);
    line(fmt::I(runs, 10) + " = number of randomizations");
    line(fmt::I(settings_.seed, 10) + " = Seed for random number generator.");
    // The product is formed in 64 bits, as the number of pairs could exceed 32 bits.
    line("p adjusted over all" + fmt::I(static_cast<long long>(t.e) * t.t, 7) +
         " pairs: " + AdjustmentNames[adjustment]);

    // A rough operation count that decides on threading when the caller leaves it open. A 20 x 30
    // table with 5 variables and 999 runs gives 600 * 16 * 999, about 9.6 million, and stays on
    // one thread; 50 x 100 with 10 variables gives about 155 million and uses the default number.
    const double work = static_cast<double>(t.n) * t.p * (3.0 * t.e + 1.0) * runs;
    const int threads = threads_ > 0 ? threads_ : (work < 5.0e7 ? 1 : calc::WorkerPool::defaultThreads());
    TestResult result;
    calc::UPDATE("Performing randomization test...", calc::cancelFlag());
    std::int32_t shown = -1;
    bool cancelled = false;
    const bool ok = fourthCornerTest(t, model, runs, settings_.seed, threads, result,
                                     [&](std::int32_t k, std::int32_t total) {
                                         cancelled = calc::gaugeStepCancelled(1, total, k, shown);
                                         return !cancelled;
                                     });
    if (!ok || cancelled) {
        calc::CANCELCHECK(1);
        ended();
    }
    const std::vector<double> adjusted = adjustP(result.p, adjustment);
    // Built once more to ask for the kind of each pair, since the object used in the test is local
    // to fourthCornerTest().
    const FourthCorner fc(t);
    blank();
    line("FOURTH-CORNER STATISTICS");
    line(std::string(84, '-'));
    line(fmt::A(q_.colEntity, 12) + " " + fmt::A(r_.colEntity, 12) + " Statistic        Observed" +
         "          p   Adjusted p");
    line(std::string(84, '-'));
    for (std::int32_t k = 0; k < t.e; ++k)
        for (std::int32_t j = 0; j < t.t; ++j) {
            // The same numbering as in the results: environmental variable times the number of
            // traits, plus the trait.
            const std::size_t pair =
                static_cast<std::size_t>(k) * static_cast<std::size_t>(t.t) + static_cast<std::size_t>(j);
            const Statistic s = fc.statistic(static_cast<std::int32_t>(pair));
            // r and eta^2 lie within 1: a figure within double rounding of
            // zero is zero (identical rows left r at -2.1E-17).
            const double observed = s == Statistic::CorrelationRatio || s == Statistic::Correlation
                                        ? fmt::zeroWithinRounding(result.observed[pair], 1.0)
                                        : result.observed[pair];
            const char* kind = s == Statistic::Correlation        ? "r        "
                               : s == Statistic::CorrelationRatio ? "eta^2    "
                                                                  : "Chi^2    ";
            // Chi-squared grows with the abundances, so values from 100000 on switch to exponent
            // form to fit the 15 columns.
            line(fmt::A(q_.colNames[static_cast<std::size_t>(j)], 12) + " " +
                 fmt::A(r_.colNames[static_cast<std::size_t>(k)], 12) + " " + kind +
                 (std::fabs(observed) < 1.0e5 ? fmt::F(observed, 15, 6) : fmt::E(observed, 15, 5)) +
                 fmt::F(result.p[pair], 11, 4) + fmt::F(adjusted[pair], 13, 4));
        }
    line(std::string(84, '-'));
    line("r: correlation of the trait and the environmental variable over the table inflated by");
    line("   the abundances (Dray and Legendre 2008); tested two-sided.");
    line("eta^2: correlation ratio of a categorical and a quantitative variable; Chi^2: Pearson's");
    line("   chi-squared of two categorical variables on the abundance sums; both tested upper-tailed.");
    line("p = (1 + number of randomizations at least as extreme) / (1 + number of randomizations).");
}

// Computes the RLQ axes, prints the eigenvalues and writes the scores of units and species to the
// two graph files.
void TraitEnvLinkRun::rlqGraphs() {
    update("Calculating RLQ axes...");
    Rlq r;
    if (const std::int32_t st = rlq(tables_, GraphAxes, r); st != 0)
        fail(st);
    blank();
    line("RLQ ANALYSIS (Doledec et al. 1996)");
    double total = 0.0;
    // The shares refer to all eigenvalues, although at most 6 are listed, so the printed column
    // may add up to less than 100. Slightly negative values from rounding count as 0. Eigenvalues
    // 0.3 and 0.1 give 75 and 25 percent.
    for (double v : r.eigenvalues)
        total += std::max(v, 0.0);
    line("Axis    Eigenvalue   % of co-inertia");
    // Axes beyond the rank of the co-structure have eigenvalue zero; the
    // single-precision eigenanalysis leaves them at the rounding of the
    // largest one (0.16E-17 beside 0.2), which reads as zero: the limit
    // below which no axis is counted.
    const double largest = r.eigenvalues.empty() ? 0.0 : std::fabs(r.eigenvalues.front());
    for (std::size_t k = 0; k < std::min<std::size_t>(r.eigenvalues.size(), 6); ++k) {
        const double value = fmt::zeroWithinRounding(r.eigenvalues[k], largest, 1e-6);
        line(fmt::I(static_cast<long long>(k + 1), 4) + fmt::G(value, 14, 5) +
             fmt::F(total > 0.0 ? 100.0 * value / total : 0.0, 14, 3));
    }
    // The graph files are written even then, with a single axis on which every score is 0.
    if (r.axes == 0) {
        line("No RLQ axis: no co-structure between the traits and the environment.");
        r.axes = 1;
        r.unitScores.assign(static_cast<std::size_t>(tables_.n), 0.0);
        r.speciesScores.assign(static_cast<std::size_t>(tables_.p), 0.0);
    }
    const std::string title = fmt::A(calc::OPTVALS().text(Item::Description), 80);
    // Writes to a temporary name and puts the file in place with commit(), which is reached only
    // after a successful write. The scores are narrowed to float and lie axis after axis, count
    // values each.
    auto write = [&](const char* file, std::int32_t count, const std::vector<double>& scores,
                     const std::vector<std::string>& names) {
        const std::vector<float> f(scores.begin(), scores.end());
        calc::ReplacedFile out(file);
        std::int32_t status = 0;
        calc::WRITEGRAPH(out.temporary(), title, r.axes, r.axes, count, f.data(), names, 0, status);
        if (status != 0)
            ended();
        if (!out.commit())
            fail(-6, FileGraph);
    };
    // Scores and names are matched by position: row i of R is taken as unit i of L, and row j of Q
    // as species j of L.
    write(tavrel::workfiles::GraphRowFile, tables_.n, r.unitScores, l_.rowNames);
    write(tavrel::workfiles::GraphColFile, tables_.p, r.speciesScores, l_.colNames);
    line("Scores of " + trimmed(l_.rowEntity) + " (sample units, from R) on" + fmt::I(r.axes, 2) +
         " RLQ axes written to the row graph file;");
    line("scores of " + trimmed(l_.colEntity) + " (from Q) to the column graph file.");
}

} // namespace

// Each call builds a new object, so settings and tables do not carry over from one run to the
// next.
void runTraitEnvLink(int threads) {
    TraitEnvLinkRun(threads).run();
}

} // namespace traitenvlink
