// The run of detrendord7: options, the main matrix and its checks, the
// condensed copy, the analysis with its report and graph files, then the
// randomization passes.
#include "detrendord7/DetrendRun.h"

#include "detrendord7/Correspondence.h"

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
#include "calc/RowsApart.h"
#include "calc/RunSteps.h"
#include "calc/ShuffleColsPasses.h"
#include "calc/SizeCheck.h"
#include "calc/TextFile.h"
#include "calc/WorkerPool.h"
#include "dataconvert7/MatrixTextWriters.h"
#include "tavrel/OptionItems.h"
#include "tavrel/WorkFiles.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <future>
#include <new>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <vector>

using tavrel::options::Item;

namespace detrendord {

namespace {

namespace fmt = calc::fmt;
using calc::RunEnded;

std::string hyphens(int n) {
    return std::string(static_cast<std::size_t>(n), '-');
}
std::string trimmed(const std::string& s) {
    return std::string(fmt::trimLeft(fmt::trimRight(s)));
}

class DetrendRun : calc::RunSteps {
  public:
    explicit DetrendRun(int threads) : threads_(threads) {}
    void run();

  private:
    void start();
    void echoOptions();
    void checkData();
    void writeCondensed();
    void report();
    void groupsNote();
    void settleRoundingNoise();
    void writeScores(const std::string& title, const std::vector<std::string>& names,
                     const std::vector<double>& scores, std::int32_t count);
    void randomizations();
    // The share [from, to] of the run's bar that the next step fills.
    void share(double from, double to) {
        barPart_.reset();
        barPart_.emplace(from, to);
    }

    calc::CalcMatrix x_;
    CaSettings settings_;
    CaResult result_;
    bool dca_ = true;
    std::int32_t runs_ = 0, seed_ = 0, s1_ = 0, s2_ = 0, s3_ = 0;
    int threads_ = 0;
    std::optional<calc::GaugePart> wholeBar_, barPart_;
};

void DetrendRun::run() {
    runFrame([this] {
        start();
        echoOptions();
        checkData();
        // A randomization pass costs about what the analysis of the real
        // data costs; the passes run side by side on the machine's threads
        // (a number given for a test leaves the bar as it is).
        const int threads = std::max(1, std::min(calc::WorkerPool::defaultThreads(), std::max(runs_, 1)));
        const double analysisEnd = 1.0 / (1.0 + static_cast<double>(runs_) / threads);
        share(0.0, analysisEnd);
        CaWatch watch;
        settings_.watch = &watch;
        // The analysis only reads the matrix, so it runs on its own thread
        // while this one writes the condensed copy (the report, the gauge and
        // the errors stay here); when no thread is to be had, it runs after.
        // The values are taken before the copy borrows them (they stay where
        // they are in memory while it does).
        auto analysis = [this, values = x_.values.data()] {
            return analyse(values, x_.nent, x_.natt, settings_, result_);
        };
        std::future<int> analysed;
        try {
            analysed = std::async(std::launch::async, analysis);
        } catch (const std::system_error&) {
        }
        writeCondensed();
        update(dca_ ? "Detrended correspondence analysis..." : "Reciprocal averaging...");
        // While the analysis runs on its thread the window shows how many
        // of its axes are found, and a stop ends it before its next axis.
        if (analysed.valid())
            while (analysed.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready)
                if (calc::gaugePulseCancelled(watch.permille.load(std::memory_order_relaxed))) {
                    watch.stop.store(true, std::memory_order_relaxed);
                    analysed.wait();
                    ended();
                }
        if ((analysed.valid() ? analysed.get() : analysis()) != 0) {
            blank();
            line("Error in eigenanalysis routine.");
            fail(30, 0);
        }
        share(analysisEnd, analysisEnd);
        report();
        share(analysisEnd, 1.0);
        if (runs_ > 0)
            randomizations();
        blank();
        line(std::string(30, '*') + (dca_ ? " DCA completed " : " RA completed ") + std::string(30, '*'));
    });
}

void DetrendRun::start() {
    calc::BEGINRUN(calc::ErrTableVersion::Full);
    calc::setOptionsItemCount(tavrel::options::ShortBuildItemCount);
    calc::OptValues& o = calc::OPTVALS();
    o.setI(Item::DCARA, 1);
    o.setI(Item::DcaDownWeight, 1);
    o.setI(Item::DcaRescale, 2);
    o.setR(Item::DcaThreshold, 0.0f);
    o.setI(Item::DcaSegments, 26);
    o.setI(Item::RaDownWeight, 1);
    o.setI(Item::DcaRaRandomizationTest, 1);
    o.setI(Item::DcaRandomOption, 1);
    o.setI(Item::DcaRandomizationRuns, 999);
    calc::RANDSTATE = calc::RandState{};
    readOptions();
    openResult();
    // The reading is over before the size of the work is known: the bar
    // starts with the analysis.
    wholeBar_.emplace(0.0, 1.0);
    share(0.0, 0.0);
    update("Reading data...");
    if (calc::READMATRIX(tavrel::workfiles::WorkMatrix, 1, 1, 1, 1, 0, x_) != 0)
        ended();
    if (x_.nent < 2 || x_.natt < 2)
        fail(5, 1);
}

void DetrendRun::echoOptions() {
    const calc::OptValues& o = calc::OPTVALS();
    dca_ = o.i(Item::DCARA) != 2;
    settings_.detrended = dca_;
    settings_.downweight = dca_ ? o.i(Item::DcaDownWeight) == 2 : o.i(Item::RaDownWeight) == 2;
    settings_.rescale = o.i(Item::DcaRescale) == 2;
    settings_.threshold = std::clamp(static_cast<double>(o.r(Item::DcaThreshold)), 0.0, 1.0);
    settings_.segments = std::clamp(o.i(Item::DcaSegments), 14, 50);
    settings_.threads = threads_;
    runs_ = o.i(Item::DcaRaRandomizationTest) >= 2 ? std::max(0, o.i(Item::DcaRandomizationRuns)) : 0;

    blank();
    if (dca_)
        line("****************** DETRENDED CORRESPONDENCE ANALYSIS ******************");
    else
        line("****************** RECIPROCAL AVERAGING (CORRESPONDENCE ANALYSIS) ******************");
    dateAndNames({0, 1});
    blank();
    line(fmt::A(o.text(Item::Description), 80));
    blank();
    line(fmt::I(x_.nent, 8) + " " + trimmed(x_.rowEntity) + " by" + fmt::I(x_.natt, 8) + " " +
         trimmed(x_.colEntity));
    blank();
    line(std::string("Downweighting of rare ") + trimmed(x_.colEntity) + ": " +
         (settings_.downweight ? "yes (effective number of occurrences N2 below 1/5 of the largest N2)"
                               : "no"));
    if (dca_) {
        line(std::string("Rescaling of axes: ") + (settings_.rescale ? "yes" : "no"));
        if (settings_.rescale)
            line("Rescaling threshold:" + fmt::F(settings_.threshold, 8, 3));
        line("Number of segments:" + fmt::I(settings_.segments, 4));
    }
    blank();
    if (runs_ == 0) {
        line("Randomization test not requested.");
    } else {
        line("Randomization test requested." + fmt::I(runs_, 12) + " runs.");
        if (runs_ > 1) {
            seed_ = calc::optionSeed(Item::DcaRandomOption, Item::DcaRandomSeeds);
            line(fmt::I(seed_, 10) + " = Seed for random number generator.");
            std::int32_t negated = -seed_;
            calc::UNIFRAND(negated, s1_, s2_, s3_);
        }
    }
}

void DetrendRun::checkData() {
    std::int32_t categorical = 0;
    calc::COUNTCVARS(x_.types, x_.natt, categorical);
    if (categorical >= 1)
        fail(127, 0);
    const std::size_t n = static_cast<std::size_t>(x_.nent);
    std::vector<double> rows(n, 0.0);
    // Every empty column is named, and then every empty row, so that one
    // edit of the matrix mends them all.
    std::vector<std::int32_t> emptyColumns;
    for (std::int32_t j = 0; j < x_.natt; ++j) {
        double sum = 0.0;
        for (std::int32_t i = 0; i < x_.nent; ++i) {
            const float v = x_.at(i, j);
            if (v < 0.0f)
                fail(74, 0);
            sum += v;
            rows[static_cast<std::size_t>(i)] += v;
        }
        if (sum <= 0.0)
            emptyColumns.push_back(j + 1);
    }
    if (!emptyColumns.empty()) {
        calc::EMPTYREPORT(76, emptyColumns, &x_.colNames);
        ended();
    }
    std::vector<std::int32_t> emptyRows;
    for (std::size_t i = 0; i < n; ++i)
        if (rows[i] <= 0.0)
            emptyRows.push_back(static_cast<std::int32_t>(i + 1));
    if (!emptyRows.empty()) {
        calc::EMPTYREPORT(77, emptyRows, &x_.rowNames);
        ended();
    }
}

// Names cut to the 8 characters of the condensed format; where the cut
// makes two names equal, the later one ends in a number instead.
std::vector<std::string> condensedNames(const std::vector<std::string>& names) {
    std::vector<std::string> out;
    std::set<std::string> taken;
    for (const std::string& full : names) {
        std::string name = trimmed(full).substr(0, 8);
        for (int k = 2; taken.count(name) != 0; ++k) {
            const std::string digits = std::to_string(k);
            const std::string base = trimmed(full);
            name = base.substr(0, std::min(base.size(), 8 - digits.size())) + digits;
        }
        taken.insert(name);
        out.push_back(name);
    }
    return out;
}

void DetrendRun::writeCondensed() {
    const calc::OptValues& o = calc::OPTVALS();
    if (o.i(Item::ImportExportOption) != 2 || o.i(Item::FileType) != 3)
        return;
    const std::string name = trimmed(o.text(Item::ExportName));
    if (name.empty())
        return;
    update("Writing condensed data...");
    calc::CalcMatrix copy;
    copy.nent = x_.nent;
    copy.natt = x_.natt;
    copy.rowEntity = x_.rowEntity;
    copy.colEntity = x_.colEntity;
    copy.types = x_.types;
    copy.rowNames = condensedNames(x_.rowNames);
    copy.colNames = condensedNames(x_.colNames);
    calc::TextFile file;
    if (!file.open(name, calc::TextFile::Mode::Write))
        fail(70, 0);
    // The values are lent to the copy for the writing rather than copied.
    copy.values.swap(x_.values);
    const dataconvert::WriteOutcome written =
        dataconvert::writeCondensedMatrix(file, copy, o.text(Item::Description));
    copy.values.swap(x_.values);
    const bool closed = file.close();
    if (written.status == 50)
        ended();
    if (written.status != 0) {
        if (!written.message.empty())
            line(written.message);
        fail(written.status == 91 ? 113 : -6, 0);
    }
    if (!closed)
        fail(-7, 0);
    line("Data written in condensed format to " + name + " (names cut to 8 characters).");
}

// Scores that are zero in exact arithmetic (a block of samples held at the
// lowest score of an axis that sets blocks apart, or at the centroid of a
// later axis) come out of the iterations at some 1E-15 of the axis' range,
// which the report and the graph files would show as figures: they are
// set to zero, measured against the range of the axis' row and column
// scores together.
void DetrendRun::settleRoundingNoise() {
    const std::size_t n = static_cast<std::size_t>(x_.nent), m = static_cast<std::size_t>(x_.natt);
    for (int k = 0; k < result_.axes; ++k) {
        double* rows = result_.rowScores.data() + static_cast<std::size_t>(k) * n;
        double* cols = result_.colScores.data() + static_cast<std::size_t>(k) * m;
        double low = 0.0, high = 0.0;
        for (std::size_t i = 0; i < n; ++i) {
            low = std::min(low, rows[i]);
            high = std::max(high, rows[i]);
        }
        for (std::size_t j = 0; j < m; ++j) {
            low = std::min(low, cols[j]);
            high = std::max(high, cols[j]);
        }
        for (std::size_t i = 0; i < n; ++i)
            rows[i] = fmt::zeroWithinRounding(rows[i], high - low);
        for (std::size_t j = 0; j < m; ++j)
            cols[j] = fmt::zeroWithinRounding(cols[j], high - low);
    }
}

void DetrendRun::writeScores(const std::string& title, const std::vector<std::string>& names,
                             const std::vector<double>& scores, std::int32_t count) {
    const int axes = result_.axes;
    blank(2);
    line(title);
    line(hyphens(21 + 12 * std::max(axes, 1)));
    std::string head = "  Number " + fmt::A("Name", 12);
    for (int k = 0; k < axes; ++k)
        head += fmt::Right("Axis " + std::to_string(k + 1), 12);
    line(head);
    line(hyphens(21 + 12 * std::max(axes, 1)));
    std::vector<fmt::ColumnForm> forms;
    for (int k = 0; k < axes; ++k)
        forms.emplace_back(scores.data() + static_cast<std::size_t>(k) * static_cast<std::size_t>(count),
                           static_cast<std::size_t>(count), 12, 4);
    for (std::int32_t i = 0; i < count; ++i) {
        // The unit's number and its name apart, as the other ordination reports give them.
        std::string row = fmt::I(i + 1, 8) + " " + fmt::A(names[static_cast<std::size_t>(i)], 12);
        for (int k = 0; k < axes; ++k)
            row += forms[static_cast<std::size_t>(k)](
                scores[static_cast<std::size_t>(i) +
                       static_cast<std::size_t>(k) * static_cast<std::size_t>(count)]);
        line(row);
    }
}

// Where the samples fall apart into groups that share no species, no
// gradient runs through them all: axis 1 sets the groups apart with
// eigenvalue 1 and no SD unit, and the later axes are gradients within
// groups, the other groups held at one score. Groups joined only by a
// trace of a species come out the same way (an axis of eigenvalue above
// 0.999), and the note says that they nearly fall apart. It stands before
// the axes, framed, with the groups and their samples, so that the user
// sees it before reading a figure.
void DetrendRun::groupsNote() {
    const std::size_t n = static_cast<std::size_t>(x_.nent);
    const bool apart = result_.groupCount > 1;
    const int groups = apart ? result_.groupCount : result_.nearGroupCount;
    const std::vector<int>& of = apart ? result_.sampleGroups : result_.nearGroups;
    if (groups < 2 || of.size() != n)
        return;
    const std::string rows = trimmed(x_.rowEntity), cols = trimmed(x_.colEntity);
    blank();
    line(std::string(32, '*') + " NOTE " + std::string(32, '*'));
    if (apart) {
        line(calc::fallApartLine(n, x_.rowEntity, x_.colEntity, groups));
        line("no single gradient runs through them. Axis 1 only sets the groups apart");
        line("(eigenvalue 1); the later axes follow gradients within groups, the other");
        line("groups held at one score. Analyse each group on its own.");
    } else {
        line("The " + std::to_string(x_.nent) + " " + rows + " nearly fall apart into " +
             std::to_string(groups) + " groups that share hardly any " + cols + ":");
        line("no single gradient runs through them. An axis of eigenvalue above 0.999 only");
        line("sets the groups apart; the other axes follow gradients within groups, the");
        line("other groups held at all but one score. Analyse each group on its own.");
    }
    for (const std::string& text : calc::groupListLines(x_.rowNames, of, groups))
        line(text);
    line(std::string(70, '*'));
}

void DetrendRun::report() {
    const int axes = result_.axes;
    blank();
    if (settings_.downweight) {
        std::int32_t weighted = 0;
        for (double w : result_.columnWeights)
            if (w < 1.0)
                ++weighted;
        line(fmt::I(weighted, 8) + " " + trimmed(x_.colEntity) + " downweighted.");
    }
    if (dca_)
        groupsNote();
    blank();
    line(dca_ ? "AXIS SUMMARY (eigenvalues as Hill's DECORANA reports them: the shrinkage of one detrended "
                "cycle)"
              : "AXIS SUMMARY (eigenvalues of correspondence analysis)");
    line(hyphens(72));
    if (dca_)
        line("Axis    Eigenvalue   % of inertia   Length of gradient  Iterations");
    else
        line("Axis    Eigenvalue   % of inertia   Cum. % of inertia");
    if (dca_)
        line(std::string(36, ' ') + "(SD units)");
    line(hyphens(72));
    double cumulative = 0.0;
    for (int k = 0; k < axes; ++k) {
        const std::size_t u = static_cast<std::size_t>(k);
        const double lambda = result_.eigenvalues[u];
        const double pct = result_.inertia > 0.0 ? 100.0 * lambda / result_.inertia : 0.0;
        cumulative += pct;
        std::string row = fmt::I(k + 1, 4) + fmt::F(lambda, 14, 6) + fmt::F(pct, 15, 3);
        if (dca_) {
            const char* mark = result_.groups[u] ? " #" : result_.rescaled[u] ? "  " : " *";
            row += fmt::F(result_.lengths[u], 17, 3) + mark +
                   (result_.iterations[u] > 0 ? fmt::I(result_.iterations[u], 10) : fmt::Right("exact", 10));
        } else {
            row += fmt::F(cumulative, 18, 3);
        }
        line(row);
    }
    line(hyphens(72));
    line("Total inertia (sum of all eigenvalues of correspondence analysis):" +
         fmt::F(result_.inertia, 12, 6));
    if (dca_) {
        bool any = false, groups = false;
        for (int k = 0; k < axes; ++k) {
            const std::size_t u = static_cast<std::size_t>(k);
            any = any || (!result_.rescaled[u] && !result_.groups[u]);
            groups = groups || result_.groups[u];
        }
        if (any)
            line("* axis not rescaled; its length is the range of the sample scores over the mean "
                 "within-sample SD.");
        if (groups) {
            line("# axis separating groups of " + trimmed(x_.rowEntity) + " that share no " +
                 trimmed(x_.colEntity) + ", or hardly any");
            line("  (eigenvalue above 0.999): within a group the scores are all but equal, so");
            line("  the axis has no SD unit and is not rescaled; its scores are centred and");
            line("  divided by the largest distance of a score of " + trimmed(x_.colEntity) +
                 " from the centroid.");
        }
        for (int k = 0; k < axes; ++k)
            if (!result_.converged[static_cast<std::size_t>(k)])
                line("Axis" + fmt::I(k + 1, 2) + " did not converge within" +
                     fmt::I(result_.iterations[static_cast<std::size_t>(k)], 6) + " cycles.");
        line("Scores are in units of the within-sample standard deviation of " + trimmed(x_.colEntity) +
             " scores;");
        line("the lowest sample score on each axis is 0.");
    } else {
        line(trimmed(x_.colEntity) + " scores have weighted mean 0 and weighted variance 1;");
        line(trimmed(x_.rowEntity) + " scores are their weighted averages.");
    }
    settleRoundingNoise();
    writeScores("SCORES OF " + trimmed(x_.rowEntity), x_.rowNames, result_.rowScores, x_.nent);
    writeScores("SCORES OF " + trimmed(x_.colEntity), x_.colNames, result_.colScores, x_.natt);

    const std::string title = fmt::A(calc::OPTVALS().text(Item::Description), 80);
    const auto asFloats = [](const std::vector<double>& v) { return std::vector<float>(v.begin(), v.end()); };
    std::int32_t status = 0;
    const std::vector<float> rows = asFloats(result_.rowScores), cols = asFloats(result_.colScores);
    calc::WRITEGRAPH(tavrel::workfiles::GraphRowFile, title, axes, axes, x_.nent, rows.data(), x_.rowNames, 0,
                     status);
    check(status);
    calc::WRITEGRAPH(tavrel::workfiles::GraphColFile, title, axes, axes, x_.natt, cols.data(), x_.colNames, 0,
                     status);
    check(status);
}

void DetrendRun::randomizations() {
    const int axes = result_.axes;
    if (axes == 0)
        return;
    const std::size_t cells = static_cast<std::size_t>(x_.nent) * static_cast<std::size_t>(x_.natt);
    int threads = threads_ > 0 ? threads_ : calc::WorkerPool::defaultThreads();
    threads = std::max(1, std::min(threads, runs_));
    const std::int32_t batch = threads;
    std::vector<float> shuffled(static_cast<std::size_t>(batch) * cells);
    std::vector<double> passEig(static_cast<std::size_t>(batch) * MaxAxes, 0.0);
    std::vector<int> passStatus(static_cast<std::size_t>(batch), 0);
    // An eigenproblem's rounding is a share of its largest eigenvalue.
    const double largest = *std::max_element(result_.eigenvalues.begin(), result_.eigenvalues.begin() + axes);
    std::vector<calc::AxisCount> counts;
    for (int k = 0; k < axes; ++k)
        counts.emplace_back(result_.eigenvalues[static_cast<std::size_t>(k)], largest);
    CaSettings passSettings = settings_;
    passSettings.scores = false;
    passSettings.threads = 1; // the passes themselves run side by side
    passSettings.watch = nullptr;
    calc::WorkerPool pool(threads);
    const auto pass = [&](std::int32_t b, int, const float* data) {
        const std::size_t u = static_cast<std::size_t>(b);
        CaResult r;
        passStatus[u] = analyse(data, x_.nent, x_.natt, passSettings, r);
        for (int k = 0; k < MaxAxes; ++k)
            passEig[u * MaxAxes + static_cast<std::size_t>(k)] =
                k < r.axes ? r.eigenvalues[static_cast<std::size_t>(k)] : 0.0;
    };
    const auto take = [&](std::int32_t, std::int32_t b) {
        const std::size_t u = static_cast<std::size_t>(b);
        if (passStatus[u] != 0) {
            blank();
            line("Error in eigenanalysis routine.");
            fail(30, 0);
        }
        for (int k = 0; k < axes; ++k)
            counts[static_cast<std::size_t>(k)].add(passEig[u * MaxAxes + static_cast<std::size_t>(k)]);
    };
    calc::runShuffledPasses(out_, pool, x_.values.data(), x_.nent, x_.natt, runs_, batch, shuffled, s1_, s2_,
                            s3_, pass, take);
    calc::writeEigenRandomizationHeading(out_, runs_);
    bool untested = false;
    for (int k = 0; k < axes; ++k) {
        const calc::AxisCount& c = counts[static_cast<std::size_t>(k)];
        line(calc::eigenRandomizationRow(k + 1, c, fmt::F(c.p(), 10, 6)));
        untested |= !c.tested();
    }
    calc::writeEigenRandomizationFootnote(out_, untested);
    line("Each randomization shuffles every column independently.");
}

} // namespace

void runDetrend(int threads) {
    DetrendRun run(threads);
    run.run();
}

} // namespace detrendord
