// The order of a run: options, header, the second matrix and its factors,
// the checks of the design, the main matrix, distances, the test and its
// report, the pairwise contrasts, the closing lines.
#include "distvariance7/DistVarianceRun.h"

#include "distvariance7/FactorLevels.h"
#include "distvariance7/PairwiseContrasts.h"
#include "distvariance7/PassEvaluator.h"
#include "distvariance7/PseudoF.h"
#include "distvariance7/TestTables.h"

#include "calc/Distances.h"
#include "calc/EntryFrame.h"
#include "calc/GaugePart.h"
#include "calc/ErrorReport.h"
#include "calc/FieldFormat.h"
#include "calc/GroupFiles.h"
#include "calc/MatrixReader.h"
#include "calc/OptValues.h"
#include "calc/OptionsReader.h"
#include "calc/Random.h"
#include "calc/RunSteps.h"
#include "calc/SizeCheck.h"
#include "calc/TextFile.h"
#include "tavrel/OptionItems.h"
#include "tavrel/WorkFiles.h"

#include <array>
#include <cstdio>
#include <functional>
#include <new>
#include <optional>
#include <string>
#include <vector>

using tavrel::options::Item;

namespace distvariance {

namespace {

namespace fmt = calc::fmt;

// Capacity of the level arrays that allocate hands to ALLOCGROUPS; it limits the levels of one
// factor, not of their combinations.
constexpr std::int32_t MaxLevels = 1000;

// Shared by all runs in the process; 0 leaves the choice to the test engine. Both test and report
// pass it on.
int workerThreads = 0;

using calc::RunEnded;

std::string rightTrimmed(const std::string& s) {
    return std::string(fmt::trimRight(s));
}

// Indexed by design_ - 1, which is valid only because setUpDesign has refused designs outside 1 to
// 5 before report reads it.
const char* const DesignNames[5] = {"One-way", "Two-way factorial",
                                    "One fixed factor and one level nested (Mixed Model)",
                                    "Two-level nested (Model II)", "Randomized complete blocks"};

// Holds the state of one run. The steps take no arguments and hand their results on through the
// members, so each relies on those that run calls before it: n_ and the factors come from the
// second matrix, m_ and main_ from the main matrix, triangle_ from the distances, result_ from the
// test.
class DistVarianceRun : calc::RunSteps {
  public:
    void run();

  private:
    void start();
    void header();
    void setUpDesign();
    void readSecondMatrix();
    void allocate(Factor& f, const calc::CalcMatrix& second, bool blocks);
    void checkDesign();
    void readMainMatrix();
    // Verdict of a caller's check on the row count; code 0 accepts the matrix, any other code ends
    // the run against fileCode.
    struct RowFault {
        std::int32_t code = 0, fileCode = 0;
    };
    void readWorkMatrix(const char* path, std::int32_t fileCode, std::int32_t sizeKind, std::int32_t cflag,
                        bool progress, calc::CalcMatrix& m,
                        const std::function<RowFault(std::int32_t)>& rowFault);
    void description();
    void distances();
    void test();
    void report();

    bool manova() const { return kind_ == 0; }
    std::vector<std::int32_t> cellCounts() const;

    // kind_ is 0 for the permutational MANOVA and 1 for SumF; start refuses other values, so
    // manova() being false means SumF.
    std::int32_t design_ = 1, kind_ = 0, measure_ = 1;
    bool pairwise_ = false, randomized_ = false, listRuns_ = false, countUnique_ = false;
    std::int32_t printF_ = 0;
    std::int32_t runs_ = 0, seed_ = 0;
    bool seedFromClock_ = true;
    // Seeded once in setUpDesign and then advanced by the test and after it by the contrasts, so
    // the draws of the contrasts depend on how many the test used.
    RandStreams rng_;

    // In nested designs a_ is the higher factor and b_ the nested one; in design 5 a_ holds the
    // blocks and b_ the groups. In design 1 b_ stays unnamed, without a column or levels.
    Factor a_, b_;
    std::array<std::string, 3> sourceNames_;

    std::int32_t n_ = 0, m_ = 0;
    calc::CalcMatrix main_;
    // Filled only for the permutational MANOVA. It must outlive the test, because the pairwise
    // contrasts read the same distances.
    std::vector<float> triangle_;
    std::string measureName_ = std::string(30, ' ');
    PseudoFResult result_;
};

void DistVarianceRun::run() {
    runFrame([this] {
        start();
        // The distances and the test on one bar, by their work: about m and
        // `runs` sweeps of the distance triangle.
        calc::GaugePart whole(0.0, 1.0);
        calc::GaugeStages share;
        // The steps before the distances get no width on the bar.
        share(0.0, 0.0);
        header();
        setUpDesign();
        readSecondMatrix();
        checkDesign();
        readMainMatrix();
        description();
        // With m = 50 and 4999 runs the distances get 50 / 5049, about 1 % of the bar; SumF
        // computes none and gets 0. Counting at least one run leaves the observed pass a share
        // when no randomization was asked for.
        const double distanceShare = manova() ? static_cast<double>(m_) / (m_ + std::max(runs_, 1)) : 0.0;
        share(0.0, distanceShare);
        if (manova())
            distances();
        // Pairwise contrasts, in the report, test the groups again.
        const double testEnd = pairwise_ ? (1.0 + distanceShare) / 2.0 : 1.0;
        // With a distance share of 0.5 and contrasts requested, the test ends at 0.75 and the
        // report takes the last quarter; without contrasts the test runs to 1.
        share(distanceShare, testEnd);
        test();
        share(testEnd, 1.0);
        report();
    });
}

void DistVarianceRun::start() {
    calc::BEGINRUN(calc::ErrTableVersion::Without326And327);
    calc::setOptionsItemCount(tavrel::options::ItemCount);
    // The generator state is global, so it is reset here to keep an earlier run in the same
    // process from influencing this one.
    calc::RANDSTATE = calc::RandState{};
    openResult();
    calc::OptValues& o = calc::OPTVALS();
    // These values go in before readOptions, so that what it reads can replace them.
    o.setI(Item::PerMANOVADesign, 1);
    o.setI(Item::PerMANOVADistance, 1);
    o.setI(Item::PerMANOVAPairwise, 1);
    o.setI(Item::PerMANOVARandomOption, 1);
    o.setI(Item::PerMANOVARandomizationRuns, 4999);
    o.setI(Item::PerMANOVAWriteFStatistics, 1);
    o.setI(Item::PerMANOVACountUniqueValues, 1);
    o.setI(Item::PerMANOVASumF, 0);
    o.setI(Item::SumFWriteFRatios, 2);
    readOptions();
    // The switches are stored as 1 for off and 2 for on, hence the subtraction; a value other than
    // 2 counts as off. PerMANOVASumF is the exception and is taken as 0 or 1 directly.
    randomized_ = o.i(Item::PerMANOVARandomizationTest) - 1 == 1;
    listRuns_ = o.i(Item::PerMANOVAWriteFStatistics) - 1 == 1;
    countUnique_ = o.i(Item::PerMANOVACountUniqueValues) - 1 == 1;
    printF_ = o.i(Item::SumFWriteFRatios) - 1;
    kind_ = o.i(Item::PerMANOVASumF);
    if (kind_ != 0 && kind_ != 1)
        fail(60);
    // Contrasts need the distance triangle, which SumF never builds, so the request is ignored
    // there.
    pairwise_ = manova() && o.i(Item::PerMANOVAPairwise) - 1 == 1;
    // Without randomization, or with a negative count, runs_ becomes 0, which later steps use as
    // the sign that there are no randomized statistics to list.
    runs_ = randomized_ ? std::max(o.i(Item::PerMANOVARandomizationRuns), 0) : 0;
    design_ = o.i(Item::PerMANOVADesign);
    measure_ = o.i(Item::PerMANOVADistance);
}

void DistVarianceRun::header() {
    blank();
    if (manova())
        line(std::string(20, '*') + " Permutation based MANOVA (PerMANOVA) " + std::string(20, '*'));
    else
        line(std::string(32, '*') + " SumF " + std::string(32, '*'));
    dateAndNames({0, 1, 2});
    blank();
    if (manova()) {
        line("Permutation-based nonparametric MANOVA calculated with method of:");
        line("  Anderson, M.J. 2001. A new method for non-parametric multivariate analysis of variance.");
        line("  Austral Ecology 26: 32-46.  McArdle, B.H. & M.J. Anderson. 2001. Ecology 82: 290-297.");
    } else {
        line("Testing for differences among groups with SumF method of:");
        line("  Edgington, E.S. 1995. Randomization Tests, 3rd ed. Marcel Dekker, New York.");
        line("  Good, P. 2000. Permutation Tests, 2nd ed. Springer, New York.");
    }
    blank();
    line(fmt::A(calc::OPTVALS().text(Item::Description), 80));
}

// Settles which column plays factor A and which factor B, then seeds the generator. It must come
// before readSecondMatrix, which looks the columns up by the names set here.
void DistVarianceRun::setUpDesign() {
    calc::OptValues& o = calc::OPTVALS();
    if (design_ < 1 || design_ > 5)
        fail(60);
    std::string first = o.text(Item::PerMANOVAFactor1), second = o.text(Item::PerMANOVAFactor2);
    if (design_ == 3 || design_ == 4) {
        // The options name the nested factor first; A is the higher level.
        std::swap(first, second);
        // The swapped names go back into the options, so that later readers of these items see the
        // same order as a_ and b_.
        o.setText(Item::PerMANOVAFactor1, first);
        o.setText(Item::PerMANOVAFactor2, second);
    }
    if (design_ == 1) {
        // A second factor left over in the options is blanked for the one-way design. This keeps
        // b_.named false, and the later steps use that flag to skip everything about B.
        second = std::string(12, ' ');
        o.setText(Item::PerMANOVAFactor2, second);
    }
    o.setText(Item::PerMANOVAFactor3, "");
    // Names are brought to exactly 12 characters because LOOKUPNAME compares all 12, blanks
    // included.
    a_.name = fmt::A(first, 12);
    b_.name = fmt::A(second, 12);
    a_.named = !rightTrimmed(a_.name).empty();
    b_.named = !rightTrimmed(b_.name).empty();
    // Designs 2 to 5 need both factors.
    if (design_ >= 2 && !b_.named)
        fail(60);
    sourceNames_ = {a_.name, b_.name, design_ == 2 ? std::string("Interac.    ") : std::string(12, ' ')};

    seedFromClock_ = o.i(Item::PerMANOVARandomOption) == 1;
    seed_ = calc::optionSeed(Item::PerMANOVARandomOption, Item::PerMANOVARandomSeeds);
    // UNIFRAND takes its seed by reference, negated to start the streams, so it gets a copy; seed_
    // keeps the value that report prints.
    std::int32_t negated = -seed_;
    calc::UNIFRAND(negated, rng_.s1, rng_.s2, rng_.s3);
}

// Turns one column of the second matrix into levels. f.column must already be set and is 1-based,
// hence the subtraction. ALLOCGROUPS fills arrays of full capacity, of which only the first
// `groups` entries are kept; rowLevel has one entry per row. `blocks` is set only for factor A of
// design 5.
void DistVarianceRun::allocate(Factor& f, const calc::CalcMatrix& second, bool blocks) {
    const std::size_t n = static_cast<std::size_t>(second.nent);
    std::vector<float> column(n);
    for (std::size_t i = 0; i < n; ++i)
        column[i] = second.at(static_cast<std::int32_t>(i), f.column - 1);
    std::vector<std::int32_t> values(MaxLevels), sizes(MaxLevels), excluded(MaxLevels);
    f.rowLevel.assign(n, 0);
    std::int32_t exclusion = 0, groups = 0;
    check(calc::ALLOCGROUPS(column.data(), second.nent, MaxLevels, values.data(), sizes.data(),
                            f.rowLevel.data(), blocks ? 1 : 0, 1, 1, excluded.data(), exclusion, groups, out_,
                            second.rowNames));
    f.levels = groups;
    f.identifiers.assign(values.begin(), values.begin() + groups);
    f.sizes.assign(sizes.begin(), sizes.begin() + groups);
}

void DistVarianceRun::readSecondMatrix() {
    calc::CalcMatrix second;
    // Fewer than two rows leave no pair to compare, so they are refused with code 5 before the
    // values are read.
    readWorkMatrix(tavrel::workfiles::WorkMatrix2, 2, 1, 1, true, second, [](std::int32_t rows) {
        return rows < 2 ? RowFault{5, 2} : RowFault{};
    });

    std::int32_t index = 0;
    check(LOOKUPNAME(a_.name, second.colNames, index, 0, 64, out_));
    a_.column = index + 1;
    // A column without a type entry counts as quantitative, so its levels are shown by number and
    // not by value label.
    const auto categorical = [&](std::int32_t column) {
        const std::size_t k = static_cast<std::size_t>(column - 1);
        const char t = k < second.types.size() ? second.types[k] : 'Q';
        return t == 'C' || t == 'c';
    };
    a_.categorical = categorical(a_.column);
    if (b_.named) {
        // Both names are padded to the same width, so equal names mean the same column. The
        // factors would then be fully confounded, with rows only in cells where both levels agree.
        if (b_.name == a_.name)
            fail(246, 0, 0, b_.name);
        check(LOOKUPNAME(b_.name, second.colNames, index, 0, 64, out_));
        b_.column = index + 1;
        b_.categorical = categorical(b_.column);
    }
    // The row count of the second matrix becomes the reference that readMainMatrix must match,
    // since row i of both matrices has to be the same sample unit.
    n_ = second.nent;
    allocate(a_, second, design_ == 5);
    if (b_.named)
        allocate(b_, second, false);
}

// Counts the rows of each (A, B) cell, stored A level by A level: with b = 3, the cell of A level
// 2 and B level 1 is entry 3. Both factors must be allocated, with labels from 1 to their number
// of levels. Combinations without rows stay in the result as 0, which lets checkDesign find them.
std::vector<std::int32_t> DistVarianceRun::cellCounts() const {
    const std::size_t b = static_cast<std::size_t>(b_.levels);
    std::vector<std::int32_t> count(static_cast<std::size_t>(a_.levels) * b, 0);
    for (std::size_t i = 0; i < static_cast<std::size_t>(n_); ++i)
        ++count[static_cast<std::size_t>(a_.rowLevel[i] - 1) * b +
                static_cast<std::size_t>(b_.rowLevel[i] - 1)];
    return count;
}

// Refuses layouts for which the balanced sizes of designSizes would not hold. It runs before the
// main matrix is read, so a bad design costs no distance work.
void DistVarianceRun::checkDesign() {
    std::int32_t first = 0;
    // One-way SumF may have unequal groups, because its group means use each group's own count.
    // The other combinations divide by common sizes and need balance in every factor.
    if (!(kind_ == 1 && design_ == 1)) {
        check(CHECKBALANCE(a_.sizes, a_.name, out_, first));
        if (b_.named)
            check(CHECKBALANCE(b_.sizes, b_.name, out_, first));
    }
    const std::int32_t a = a_.levels, b = b_.levels;
    const float n = static_cast<float>(n_);
    if (design_ == 1) {
        if (n / static_cast<float>(a) < 2.0f)
            fail(247);
        return;
    }
    if (design_ == 5) {
        // Every (block, group) cell must hold exactly one row: the size
        // quotient alone passes layouts that are no complete blocks.
        for (const std::int32_t c : cellCounts())
            if (c != 1)
                fail(248);
        return;
    }
    if (n / static_cast<float>(a * b) < 2.0f)
        fail(247);
    // Balanced margins do not guarantee balanced cells, so each cell is compared with the common
    // size: 24 rows with a = 2 and b = 3 must give 4 rows in all six cells.
    const std::int32_t expected = n_ / (a * b);
    const std::vector<std::int32_t> count = cellCounts();
    bool unequal = false;
    for (std::int32_t i = 1; i <= a; ++i)
        for (std::int32_t j = 1; j <= b; ++j) {
            const std::int32_t c = count[static_cast<std::size_t>(i - 1) * static_cast<std::size_t>(b) +
                                         static_cast<std::size_t>(j - 1)];
            if (c != expected) {
                // The loop goes on after a mismatch, so the report lists every wrong cell before
                // the run ends with 252.
                unequal = true;
                line("Factor combination:" + fmt::I(i, 5) + fmt::I(j, 5) + fmt::I(c, 10) + " = cell size" +
                     fmt::I(expected, 10) + " = expected");
            }
        }
    if (!unequal)
        return;
    blank();
    line("Unequal cell sizes not permitted.");
    // Suppose 24 rows, two higher levels and nested labels running from 1 to 6. Then b is 6, the
    // expected size 24 / 12 = 2, and the cells hold 4 or 0 rows, although each factor alone is
    // balanced. In the printed hint A is the nested factor, whereas in this code b_ is.
    if (design_ == 3 || design_ == 4) {
        blank();
        line("Group identifiers should repeat for nested factors.  For example,");
        line("   If 3 levels of factor A are nested within 2 levels of B,");
        line("   factor A should be coded 1, 2, 3 for each level of B, not");
        line("   1, 2, 3, 4, 5, 6");
        blank();
    }
    fail(252);
}

// One work matrix, read whole: READ1, the run's check of the row count
// (before the size check, so a wrong count is named first), SIZECHECK of
// `sizeKind`, READ2 and close. Every failure is reported against `fileCode`
// (storage exhaustion against none) and ends the run; a cancel during READ2
// ends it quietly. The second matrix is read under its own progress text,
// after the file is open.
void DistVarianceRun::readWorkMatrix(const char* path, std::int32_t fileCode, std::int32_t sizeKind,
                                     std::int32_t cflag, bool progress, calc::CalcMatrix& m,
                                     const std::function<RowFault(std::int32_t)>& rowFault) {
    std::FILE* file = std::fopen(path, "rb");
    if (!file)
        fail(1, fileCode);
    std::int32_t status = 0, row = 0;
    std::string name(12, ' ');
    // Once the file is open, failures go through here, so that the file is closed before fail
    // leaves the function.
    const auto closeAndFail = [&](std::int32_t code, std::int32_t fc, std::int32_t r, const std::string& nm) {
        std::fclose(file);
        fail(code, fc, r, nm);
    };
    try {
        if (progress) {
            calc::UPDATE("Reading second matrix...", calc::cancelFlag());
            if (calc::cancelFlag() == 1)
                closeAndFail(50, 0, 0, {});
        }
        if (calc::READ1(file, m.nent, m.natt, m.rowEntity, m.colEntity, status, row, name) != 0)
            closeAndFail(status, fileCode, row, name);
        if (const RowFault f = rowFault(m.nent); f.code != 0)
            closeAndFail(f.code, f.fileCode, 0, {});
        // A refused size ends the run without passing a further code to fail; the file still has
        // to be closed first.
        if (calc::SIZECHECK(m.nent, m.natt, sizeKind) != 0) {
            std::fclose(file);
            ended();
        }
        if (calc::READ2(file, m.nent, m.natt, m.values, m.rowNames, m.colNames, m.types, 1, 0, status, row, 1,
                        cflag, name) != 0) {
            if (status == 312) {
                std::fclose(file);
                ended();
            }
            // Storage exhaustion (9) is not the fault of the file, so it is reported with file
            // code 0; other codes name the file.
            closeAndFail(status, status == 9 ? 0 : fileCode, row, name);
        }
    } catch (const std::bad_alloc&) {
        // Reached when a matrix container cannot grow; the file is still open at this point.
        closeAndFail(9, 0, 0, {});
    }
    // fclose releases the file even when it reports an error, so this failure must not go through
    // closeAndFail.
    if (std::fclose(file) != 0)
        fail(-7, fileCode);
}

// The row count is compared with n_, so the second matrix must have been read. A difference is
// reported as 52 without a file code, since neither file alone is to blame. The progress text is
// written here, hence the false for `progress`.
void DistVarianceRun::readMainMatrix() {
    update("Reading main matrix...");
    readWorkMatrix(tavrel::workfiles::WorkMatrix, 1, 2, 0, false, main_, [this](std::int32_t rows) {
        return rows != n_ ? RowFault{52, 0} : RowFault{};
    });
    m_ = main_.natt;
}

void DistVarianceRun::description() {
    blank();
    line(std::string(8, ' ') + "Groups were defined by values of: " + fmt::A(a_.name, 12));
    if (b_.named)
        line(std::string(8, ' ') + "                             and: " + fmt::A(b_.name, 12));
    blank();
    line(std::string(8, ' ') + "Main matrix has: " + fmt::I(n_, 8) + " " + rightTrimmed(main_.rowEntity) +
         " by" + fmt::I(m_, 8) + " " + fmt::leftAligned(main_.colEntity, 12));
}

// Builds the packed triangle that both the test and the contrasts sweep, then gives up the main
// matrix values. Must run after readMainMatrix and only for the permutational MANOVA.
void DistVarianceRun::distances() {
    update("Calculating distance matrix...");
    // Only the lower triangle is kept, row by row: one sweep per pass.
    std::vector<double> stats;
    try {
        // One entry per pair of rows: 100 rows need 4950. The casts come before the product, which
        // could overflow 32 bits for large n.
        triangle_.resize(static_cast<std::size_t>(n_) * static_cast<std::size_t>(n_ - 1) / 2);
        stats.assign(static_cast<std::size_t>(m_) + 1, 0.0);
    } catch (const std::bad_alloc&) {
        fail(9);
    }
    std::int32_t request = measure_ == 7 ? 1 : (measure_ == 10 || measure_ == 11) ? 2 : 0;
    check(calc::DISTMATRIX(measure_, main_.values.data(), n_, m_, triangle_.data(), 1, main_.colNames,
                           measureName_, 0, 0, main_.types, request, stats.data(), 0,
                           calc::DistLayout::LowerByRow, &main_.rowNames));
    // Swapping with an empty vector returns the memory, which clear() need not do. From here on
    // only the names and labels of main_ may be used.
    std::vector<float>().swap(main_.values);
    blank();
    line(std::string(8, ' ') + "Distance measure = " + fmt::A(measureName_, 30));
}

void DistVarianceRun::test() {
    // PSEUDOF permutes the labels in place, so it works on copies; a_ and b_ must keep the
    // observed levels for the contrasts in report.
    std::vector<std::int32_t> la = a_.rowLevel, lb = b_.named ? b_.rowLevel : std::vector<std::int32_t>{};
    PseudoFInput in;
    in.n = n_;
    in.contrast = false;
    in.design = design_;
    in.kind = kind_;
    // Only one of the two sources holds values: the triangle for the permutational MANOVA, the
    // data for SumF. in.kind decides which one the engine reads.
    in.triangle = triangle_.data();
    in.data = main_.values.data();
    in.m = m_;
    in.variableNames = &main_.colNames;
    in.printFlag = printF_;
    in.termNames = {a_.name, b_.name, std::string("Interaction ")};
    in.a = &la;
    in.b = design_ == 1 ? nullptr : &lb;
    in.levelsA = a_.levels;
    in.levelsB = design_ == 1 ? 0 : b_.levels;
    in.runs = runs_;
    in.threads = workerThreads;
    check(PSEUDOF(in, rng_, out_, result_));
}

// Writes what test left in result_, then runs the contrasts, which draw further permutations from
// rng_. A failure in the table or the contrasts ends the run before the closing line, so that line
// marks a complete report.
void DistVarianceRun::report() {
    blank(2);
    line("Evaluation of differences in " + rightTrimmed(main_.colEntity) + " between groups.");
    line("Design: " + fmt::A(DesignNames[design_ - 1], 51));
    if (design_ == 3 || design_ == 4)
        line("Replicates within " + rightTrimmed(b_.name) + " within " + fmt::leftAligned(a_.name, 12));
    if (randomized_) {
        line("Randomization test of significance of pseudo F values");
        line("     Number of randomizations:" + fmt::I(runs_, 12));
        line("     Random number seed:      " + fmt::I(seed_, 12) + " selected by " +
             (seedFromClock_ ? "time" : "user") + ".");
    } else {
        line("No randomizations were requested, therefore no p values will be calculated.");
    }

    ReportContext c;
    c.design = design_;
    c.kind = kind_;
    c.runs = runs_;
    c.randomized = randomized_;
    c.m = m_;
    c.tableNames = {a_.name, b_.name, std::string("Interaction ")};
    c.sourceNames = sourceNames_;
    check(writeTestTable(c, result_, out_));
    if (runs_ > 0 && randomized_)
        writeRandomizationSummary(c, result_, out_);
    // The components of variance are written for the MANOVA even without randomizations, whereas
    // the listing and the count of distinct values need at least one run.
    if (manova())
        writeVarianceComponents(c, result_, out_);
    if (runs_ > 0) {
        if (listRuns_)
            writeRunListing(c, result_, out_);
        if (countUnique_)
            writeUniqueValues(c, result_, out_);
    }
    if (pairwise_) {
        ContrastSetup s;
        s.design = design_;
        s.n = n_;
        s.runs = runs_;
        s.randomized = randomized_;
        s.triangle = triangle_.data();
        s.a = &a_;
        s.b = &b_;
        // Term index 2 is the A x B interaction, which only the factorial design has; the other
        // designs pass 1.
        s.interactionP = design_ == 2 ? termP(result_, 2, runs_) : 1.0f;
        s.threads = workerThreads;
        check(PAIRWISE(s, rng_, out_));
    }
    blank();
    if (manova())
        line(std::string(28, '*') + " PerMANOVA finished " + std::string(28, '*'));
    else
        line(std::string(30, '*') + " SumF finished " + std::string(30, '*'));
}

} // namespace

// Negative counts are treated like 0. The value is a plain variable without locking, so set it
// before a run starts.
void setWorkerThreads(int threads) {
    workerThreads = threads > 0 ? threads : 0;
}

// A new object per call starts with default members, so no factors, distances or results carry
// over from an earlier run.
void runDistVariance() {
    DistVarianceRun run;
    run.run();
}

} // namespace distvariance
