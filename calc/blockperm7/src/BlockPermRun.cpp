// The order of an MRBP run: options, header, the grouping and blocking
// variables, the main matrix, groups and exclusions, blocks and the checks
// of the design, alignment and commensuration, the test, the pairwise
// tests, the closing lines.
#include "blockperm7/BlockPermRun.h"

#include "blockperm7/MrbpMoments.h"

#include "calc/EntryFrame.h"
#include "calc/GroupedPermRun.h"
#include "calc/ErrorReport.h"
#include "calc/FieldFormat.h"
#include "calc/GroupFiles.h"
#include "calc/IntConversion.h"
#include "calc/MatrixReader.h"
#include "calc/OptValues.h"
#include "calc/OptionsReader.h"
#include "calc/RunSteps.h"
#include "calc/TextFile.h"
#include "calc/ValueLabels.h"
#include "calc/WorkerPool.h"
#include "tavrel/OptionItems.h"
#include "tavrel/WorkFiles.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <vector>

using tavrel::options::Item;

namespace blockperm {

namespace {

namespace fmt = calc::fmt;
using calc::RunEnded;

// Shared by all runs in the process and read when test() calls startTest, so a change takes effect
// from the next run's test.
int workerThreads = 0;

// Holds the state of one run. The steps pass their results on through the members here and those
// of the base class (identifiers_, sizes_, group_, n_, m_, out_), so each step relies on the ones
// before it.
class BlockPermRun : calc::GroupedPermRun {
  public:
    void run();

  private:
    void start();
    void header();
    void readSecond();
    void readMain();
    void formGroups();
    void formBlocks();
    void checkDesign();
    void describe();
    BlockData cellData(std::int32_t first, std::int32_t second) const;
    void prepare(BlockData& d) const;
    void test();
    void pairwise();

    // Exponent of the distance. commensurate and mrbpMoments must be given the same value, or the
    // variables would be scaled for another distance than the one tested.
    int power_ = 1;
    bool exclude_ = false, average_ = false, median_ = true, pairwise_ = false;
    std::string groupingName_, blockName_;

    calc::CalcMatrix main_;
    // Columns of the second matrix, one value a row. formGroups cuts blocking_ down to the kept
    // rows; grouping_ keeps its full length, so the two no longer share row numbers after that
    // step.
    std::vector<float> grouping_, blocking_;
    std::vector<std::int32_t> blockIds_, blockSizes_, block_; // blocks; 0-based block of each row
    // g is the number of all groups here, in the pairwise tests too.
    std::vector<std::int32_t> cell_;                          // row of (block j, group i) at j*g + i
};

void BlockPermRun::run() {
    runFrame([this] {
        start();
        header();
        readSecond();
        readMain();
        formGroups();
        formBlocks();
        checkDesign();
        describe();
        test();
        if (pairwise_)
            pairwise();
        blank();
        line(std::string(30, '*') + " MRBP finished " + std::string(30, '*'));
    });
}

void BlockPermRun::start() {
    calc::BEGINRUN(calc::ErrTableVersion::Full);
    calc::setOptionsItemCount(tavrel::options::ItemCount);
    calc::OptValues& o = calc::OPTVALS();
    // These values are set before readOptions, so that they stand for whatever it does not set:
    // Euclidean distance, median alignment, no exclusion, no commensuration, no pairwise tests.
    o.setI(Item::MRPPExclude, 1);
    o.setI(Item::BMRPPDistance, 4);
    o.setI(Item::BMRPPAverage, 1);
    o.setI(Item::BMRPPMedian, 2);
    o.setI(Item::MRPPPairwise, 1);
    readOptions();
    openResult();
    // Only Euclidean (4) and squared Euclidean (8) distances keep their
    // meaning after the values are aligned within blocks.
    if (o.i(Item::BMRPPDistance) != 4 && o.i(Item::BMRPPDistance) != 8)
        fail(170);
    power_ = o.i(Item::BMRPPDistance) == 8 ? 2 : 1;
    exclude_ = o.i(Item::MRPPExclude) == 2;
    average_ = o.i(Item::BMRPPAverage) == 2;
    median_ = o.i(Item::BMRPPMedian) == 2;
    pairwise_ = o.i(Item::MRPPPairwise) == 2;
    // Both names pass through the same 12-character form, so they can be compared with each other
    // here and with the column names in readSecond.
    groupingName_ = fmt::A(o.text(Item::MRPPVarName), 12);
    blockName_ = fmt::A(o.text(Item::BMRPPVarName), 12);
    if (blockName_ == groupingName_)
        fail(256);
}

void BlockPermRun::header() {
    blank();
    line(std::string(10, '*') + " Blocked Multi-response Permutation Procedures (MRBP) " +
         std::string(10, '*'));
    dateAndNames({0, 1, 2});
    blank();
    line("Mielke, P.W., Jr. & H.K. Iyer. 1982. Permutation techniques for analyzing");
    line("  multi-response data from randomized block experiments. Communications in");
    line("  Statistics - Theory and Methods 11: 1427-1437.");
    line("Mielke, P.W., Jr. & K.J. Berry. 2001. Permutation Methods: A Distance Function");
    line("  Approach. Springer, New York.");
    blank();
    line(fmt::A(calc::OPTVALS().text(Item::Description), 80));
}

// Finds both columns by name and copies them out, since the matrix itself is local and gone when
// the step ends.
void BlockPermRun::readSecond() {
    update("Reading second matrix...");
    calc::CalcMatrix second;
    check(calc::READMATRIX(tavrel::workfiles::WorkMatrix2, 2, 1, 0, 1, 1, second));
    std::int32_t blockColumn = 0;
    for (std::int32_t j = 0; j < second.natt; ++j) {
        // Column numbers count from 1, so that 0 can mean not found. The first column with the
        // name wins.
        if (labelColumn_ == 0 && second.colNames[static_cast<std::size_t>(j)] == groupingName_)
            labelColumn_ = j + 1;
        if (blockColumn == 0 && second.colNames[static_cast<std::size_t>(j)] == blockName_)
            blockColumn = j + 1;
    }
    if (labelColumn_ == 0)
        fail(64, 0, 0, calc::errName(groupingName_));
    if (blockColumn == 0)
        fail(164);
    // The index is valid only because fail does not come back: a labelColumn_ of 0 would give -1
    // here.
    const char type = second.types[static_cast<std::size_t>(labelColumn_ - 1)];
    categorical_ = type == 'C' || type == 'c';
    const auto column = [&](std::int32_t c) {
        // Values lie column by column: with 12 rows, column 3 starts at (3 - 1) * 12 = 24.
        const auto first = second.values.begin() + static_cast<std::ptrdiff_t>(c - 1) * second.nent;
        return std::vector<float>(first, first + second.nent);
    };
    grouping_ = column(labelColumn_);
    blocking_ = column(blockColumn);
}

void BlockPermRun::readMain() {
    update("Reading main matrix...");
    check(calc::READMATRIX(tavrel::workfiles::WorkMatrix, 1, 1, 0, 1, 0, main_));
    // Rows of the two matrices are matched by position alone, so the counts have to agree before
    // any value is used.
    if (static_cast<std::size_t>(main_.nent) != grouping_.size())
        fail(52);
    if (main_.nent < 2)
        fail(5, 1);
    for (char t : main_.types)
        if (t == 'C' || t == 'c')
            fail(313);
}

void BlockPermRun::formGroups() {
    calc::KeptGroups kept;
    check(calc::KEEPGROUPS(grouping_.data(), main_.nent, MaxGroups, 2, exclude_, out_, main_.rowNames, kept));
    takeGroups(kept);
    // Rows of excluded groups leave the matrix and the blocking variable.
    std::vector<float> blocks;
    blocks.reserve(kept.keptRows.size());
    // The same list, in the same order, cuts down blocking_ and main_, so that index i means the
    // same row in both. Filtering one without the other would put rows into the wrong blocks.
    for (std::int32_t i : kept.keptRows)
        blocks.push_back(blocking_[static_cast<std::size_t>(i)]);
    blocking_.swap(blocks);
    main_.keepRows(kept.keptRows);
    n_ = main_.nent;
    m_ = main_.natt;
}

void BlockPermRun::formBlocks() {
    // Blocks of the rows kept: none or one cannot be tested.
    std::vector<std::int32_t> distinct;
    for (float v : blocking_) {
        // Blocks are told apart by the converted integer, so values that convert to the same
        // integer count as one block.
        const std::int32_t id = calc::truncatedInt32(v);
        if (std::find(distinct.begin(), distinct.end(), id) == distinct.end()) {
            distinct.push_back(id);
            // Only none, one or more than one matters here, so the search can stop early.
            if (distinct.size() > 2)
                break;
        }
    }
    if (distinct.empty())
        fail(169);
    if (distinct.size() == 1)
        fail(166);
    std::vector<std::int32_t> values(MaxGroups), sizes(MaxGroups), rowBlock(static_cast<std::size_t>(n_));
    std::vector<std::int32_t> none(MaxGroups);
    std::int32_t exclusion = 0, blocks = 0;
    check(calc::ALLOCGROUPS(blocking_.data(), n_, MaxGroups, values.data(), sizes.data(), rowBlock.data(), 1,
                            1, 2, none.data(), exclusion, blocks, out_, main_.rowNames));
    blockIds_.assign(values.begin(), values.begin() + blocks);
    blockSizes_.assign(sizes.begin(), sizes.begin() + blocks);
    block_.resize(static_cast<std::size_t>(n_));
    // ALLOCGROUPS numbers the blocks from 1; block_ counts from 0 because it is used to compute
    // cell indexes.
    for (std::int32_t i = 0; i < n_; ++i)
        block_[static_cast<std::size_t>(i)] = rowBlock[static_cast<std::size_t>(i)] - 1;
}

// Equal sizes alone do not prove a complete design, so the cells are counted too. Take groups A
// and B in three blocks holding AA, BB and AB: each group has 3 rows and each block 2, yet block 1
// has A twice and no B.
void BlockPermRun::checkDesign() {
    const auto g = static_cast<std::int32_t>(identifiers_.size());
    const auto b = static_cast<std::int32_t>(blockIds_.size());
    for (std::int32_t s : sizes_)
        if (s != sizes_.front())
            fail(171);
    // In a complete design the size of a group equals the number of blocks, so the size can stand
    // for it before the cells are counted.
    if (sizes_.front() <= 2)
        fail(173);
    for (std::int32_t s : blockSizes_)
        if (s != blockSizes_.front())
            fail(172);
    std::vector<std::int32_t> count(static_cast<std::size_t>(g) * static_cast<std::size_t>(b), 0);
    cell_.assign(count.size(), -1);
    for (std::int32_t i = 0; i < n_; ++i) {
        // With 3 groups, block 2 and group 1 (both from 0) give cell 2 * 3 + 1 = 7.
        const std::size_t c =
            static_cast<std::size_t>(block_[static_cast<std::size_t>(i)]) * static_cast<std::size_t>(g) +
            static_cast<std::size_t>(group_[static_cast<std::size_t>(i)]);
        ++count[c];
        cell_[c] = i;
    }
    // Names each offending cell in the result file before the run fails, with the users' own block
    // and group numbers.
    const auto listCells = [&](bool (*bad)(std::int32_t)) {
        for (std::int32_t j = 0; j < b; ++j)
            for (std::int32_t k = 0; k < g; ++k) {
                const std::int32_t c = count[static_cast<std::size_t>(j) * static_cast<std::size_t>(g) +
                                             static_cast<std::size_t>(k)];
                if (bad(c))
                    line("Block" + fmt::I(blockIds_[static_cast<std::size_t>(j)], 10) + "  group" +
                         fmt::I(identifiers_[static_cast<std::size_t>(k)], 10) + fmt::I(c, 8) + " = rows");
            }
    };
    if (std::any_of(count.begin(), count.end(), [](std::int32_t c) { return c > 1; })) {
        blank();
        listCells([](std::int32_t c) { return c > 1; });
        fail(163);
    }
    // Cells can be empty with no duplicates: six blocks of one row, three with group A and three
    // with B, pass the size checks but leave six cells empty. Past this point every cell_ entry is
    // a valid row, which cellData relies on.
    if (std::any_of(count.begin(), count.end(), [](std::int32_t c) { return c == 0; })) {
        blank();
        listCells([](std::int32_t c) { return c == 0; });
        fail(248);
    }
}

void BlockPermRun::describe() {
    blank();
    describeGrouping(groupingName_);
    line(std::string(8, ' ') + "Blocks were defined by values of: " + fmt::A(blockName_, 12));
    describeData(main_);
    line(std::string(8, ' ') + "Number of groups:" + fmt::I(static_cast<long long>(identifiers_.size()), 8) +
         "   Number of blocks:" + fmt::I(static_cast<long long>(blockIds_.size()), 8));
    line(std::string(8, ' ') +
         "Distance measure = " + (power_ == 2 ? "Squared Euclidean" : "Euclidean (Pythagorean)"));
    line(std::string(8, ' ') + (median_ ? "Median alignment within blocks" : "No alignment within blocks"));
    line(std::string(8, ' ') +
         (average_ ? "Variables commensurated by their average distance" : "No commensuration of variables"));
}

// Copies the rows in cell order, for all groups when first is negative, otherwise for the two
// named. It starts from the raw values in main_ each time, so no test sees the alignment or
// scaling of another.
BlockData BlockPermRun::cellData(std::int32_t first, std::int32_t second) const {
    const auto g = static_cast<std::int32_t>(identifiers_.size());
    const auto b = static_cast<std::int32_t>(blockIds_.size());
    std::vector<std::int32_t> groups;
    for (std::int32_t k = 0; k < g; ++k)
        if (first < 0 || k == first || k == second)
            groups.push_back(k);
    BlockData d;
    d.blocks = b;
    d.groups = static_cast<std::int32_t>(groups.size());
    d.p = m_;
    d.x.resize(static_cast<std::size_t>(b) * groups.size() * static_cast<std::size_t>(m_));
    for (std::int32_t j = 0; j < b; ++j)
        for (std::int32_t i = 0; i < d.groups; ++i) {
            // cell_ is stepped by the full number of groups, d by its own. With 4 groups and the
            // pair 1 and 3, block 2 reads cells 9 and 11 and fills rows 4 and 5 of d.
            const std::int32_t row = cell_[static_cast<std::size_t>(j) * static_cast<std::size_t>(g) +
                                           static_cast<std::size_t>(groups[static_cast<std::size_t>(i)])];
            for (std::int32_t k = 0; k < m_; ++k)
                d.at(j, i, k) = main_.at(row, k);
        }
    return d;
}

// Alignment must come first because it changes the distances that commensuration averages. Values
// 1, 2, 3 in one block and 11, 12, 13 in another have a mean distance of 98/15; aligned to -1, 0,
// 1 in both, it is 16/15.
void BlockPermRun::prepare(BlockData& d) const {
    if (median_)
        alignMedians(d);
    if (average_)
        commensurate(d, power_);
}

void BlockPermRun::test() {
    update("Calculating MRBP statistics...");
    startTest(workerThreads, pairwise_);
    BlockData d = cellData(-1, -1);
    prepare(d);
    DeltaMoments m;
    std::vector<double> within;
    // A false result means that progressStep asked to stop, and m is then not to be used.
    if (!mrbpMoments(
            d, power_, pool_.get(), [this](double f) { return progressStep(f); }, m, &within))
        fail(50);
    writeGroupTable("GROUP SIZES AND AVERAGE DISTANCES BETWEEN THE BLOCKS' ROWS OF EACH GROUP", within, m);
}

// Takes the pairs in the order (0,1), (0,2) and so on. It has to follow test(), where startTest is
// called for the whole run.
void BlockPermRun::pairwise() {
    const auto groups = static_cast<std::int32_t>(identifiers_.size());
    calc::writePairwiseHeading(out_);
    // Number of pairs, the scale for the progress: 4 groups give 6.
    const double total = 0.5 * groups * (groups - 1.0);
    double done = 0.0;
    for (std::int32_t k = 0; k + 1 < groups; ++k)
        for (std::int32_t l = k + 1; l < groups; ++l) {
            BlockData d = cellData(k, l);
            prepare(d);
            // done counts the pairs already finished, so it is raised only after the test of this
            // pair has succeeded.
            startPair(done, total);
            DeltaMoments m;
            if (!mrbpMoments(
                    d, power_, pool_.get(), [this](double f) { return progressStep(f); }, m))
                fail(50);
            done += 1.0;
            calc::writePairwiseLine(out_, groupLabel(static_cast<std::size_t>(k)),
                                    groupLabel(static_cast<std::size_t>(l)), m);
        }
    line(std::string(83, '-'));
}

} // namespace

void setWorkerThreads(int threads) {
    // Negative numbers are taken as 0, the default.
    workerThreads = threads > 0 ? threads : 0;
}

// Each call builds a new object, so apart from workerThreads nothing in this namespace carries
// over from one run to the next.
void runBlockPerm() {
    BlockPermRun run;
    run.run();
}

} // namespace blockperm
