// The indicator species run: options, matrices, groups and blocks, column
// screening, the arrangement loop and the report.
#include "fidelval7/FidelValRun.h"

#include "calc/RandomizedTies.h"
#include "calc/ReportFields.h"
#include "calc/EntryFrame.h"
#include "calc/ErrorReport.h"
#include "calc/FieldFormat.h"
#include "calc/GroupFiles.h"
#include "calc/IntConversion.h"
#include "calc/MatrixReader.h"
#include "calc/OptValues.h"
#include "calc/OptionsReader.h"
#include "calc/Permutations.h"
#include "calc/Random.h"
#include "calc/TextFile.h"
#include "calc/ValueLabels.h"
#include "fidelval7/IndicatorValues.h"
#include "fidelval7/ValueTable.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <string>
#include <vector>

using tavrel::options::Item;

namespace fidelval {

namespace fmt = calc::fmt;

namespace {

// Upper limit for groups, blocks and excluded identifiers alike. The buffers handed to ALLOCGROUPS
// and READGROUPS have this length, and formGroups stops with 65 when one more group would be
// needed.
constexpr std::int32_t MaxGroups = 1000;

std::string trimmed(const std::string& s) {
    return std::string(fmt::trimRight(s));
}

// Holds the state of one run, which execute() carries through its steps in a fixed order; a
// nonzero status from a step ends the run. The vectors group_, block_, blockId_ and negativeRow_
// are indexed by the current row of main_, so whatever removes rows has to shorten them together,
// as dropExcludedRows does. An object is meant for one execute(), since several members are
// appended to and the matrix values are released on the way.
class Run {
  public:
    explicit Run(calc::TextFile& out) : out_(out), opt_(calc::OPTVALS()) {}
    std::int32_t execute();

  private:
    std::int32_t readSecondMatrix();
    std::int32_t readMainMatrix();
    void writeHead();
    std::int32_t relativizeByBlock();
    std::int32_t formGroups();
    std::int32_t excludeGroups();
    std::int32_t dropExcludedRows();
    std::int32_t rebuildBlocks();
    std::int32_t screenColumns();
    std::int32_t arrangements();
    void writeObservedTables(const SparseColumns& cols, ArrangementValues& values, std::int32_t& status);
    void writeRandomizationSection();
    void shuffle();
    std::string groupLabel(std::int32_t identifier);

    calc::TextFile& out_;
    calc::OptValues& opt_;
    std::int32_t method_ = 1;
    bool blocked_ = false;
    // Arrangements in total, the observed one included; 1 means that nothing is shuffled and no
    // test section is written.
    std::int32_t runs_ = 1;
    std::int32_t seed_ = 0;
    // Generator state, started once in execute() and passed to each RANDPERM call, so that the
    // shuffles form one continuing sequence.
    std::int32_t s1_ = 0, s2_ = 0, s3_ = 0;

    // Values are stored column by column: row i of column j is at j * nent + i. The values are
    // emptied in arrangements(), while names and entity labels stay usable for the report.
    calc::CalcMatrix main_;
    std::int32_t n_ = 0, p_ = 0;
    std::vector<float> grouping_;
    std::int32_t groupingColumn_ = -1; // in the main matrix, when it holds the grouping variable
    bool categorical_ = false;
    std::int32_t labelColumn_ = 0; // 1-based column of the grouping variable in the second matrix
    std::vector<float> blockValues_;
    std::vector<std::int32_t> block_; // 1-based block of each row
    std::int32_t blocks_ = 0;
    std::vector<std::int32_t> blockId_;   // block identifier of each row
    // Filled just when rows are dropped from a blocked run, so that messages in rebuildBlocks can
    // name the row as the file numbers it.
    std::vector<std::int32_t> rowNumber_; // 1-based row number in the matrix file
    std::vector<char> negativeRow_;       // rows holding a negative value before relativization

    GroupList groups_;
    std::vector<std::int32_t> group_; // 1-based group sequence number of each row
    // Identifiers, not sequence numbers; an empty list means that no group is excluded.
    std::vector<std::int32_t> excluded_;
    // 0 for an analysed column, 1 for an empty one, -1 for one present in every row under method
    // 2. Each later loop over columns skips the nonzero ones.
    std::vector<std::int8_t> flags_;

    // Arrangement loop.
    std::vector<std::int32_t> work_, blockRows_, blockStart_, gathered_;
    std::vector<float> observedMax_;
    // Group identifiers as INDVALUES stores them, not positions in groups_.
    std::vector<std::int32_t> observedGroup_;
    // Sums over the randomized arrangements alone; the observed maximum is kept apart in
    // observedMax_.
    std::vector<double> sumMax_, sumSqMax_;
    // Randomized runs that reached the observed maximum, per column. The observed arrangement is
    // not in the count and is added as 1 when p is formed.
    std::vector<std::int32_t> reached_;
    double observedSum_ = 0.0;
    std::int32_t sumReached_ = 0;
};

std::int32_t Run::execute() {
    blocked_ = opt_.i(Item::BlockedISA) == 2;
    if (blocked_) {
        // Blocking overrides the method option: the blocked form is defined for indicator values
        // and not for phi.
        method_ = 1;
    } else {
        method_ = opt_.i(Item::IndicatorAnalysis);
        if (method_ != 1 && method_ != 2) {
            out_.writeLine(fmt::X(1) + std::to_string(method_) + " = ISA method not recognized.");
            return calc::ERRREPORT(60, 7, 0);
        }
    }
    if (opt_.i(Item::IndicatorRandomizationTest) == 1) {
        runs_ = 1;
    } else {
        runs_ = opt_.i(Item::IndicatorRandomizationRuns);
        seed_ = calc::optionSeed(Item::IndicatorRandomOption, Item::IndicatorRandomSeeds);
        if (runs_ > 1) {
            // The generator state is shared by the program, so its flag is cleared before it is
            // started from the negated seed. The number drawn here is discarded; the call is made
            // for its effect on the state.
            calc::RANDSTATE.initialised = false;
            std::int32_t start = -seed_;
            calc::UNIFRAND(start, s1_, s2_, s3_);
        }
    }
    // The blocks come from the second matrix, which only a grouping variable
    // of the second matrix brings in.
    if (blocked_ && opt_.i(Item::MRPPGroupingMatrix) != 2)
        return calc::ERRREPORT(164, 0, 0);
    // This comes before the main matrix because readMainMatrix checks its row count against the
    // grouping values read here.
    if (opt_.i(Item::MRPPGroupingMatrix) == 2)
        if (const std::int32_t st = readSecondMatrix(); st != 0)
            return st;
    if (const std::int32_t st = readMainMatrix(); st != 0)
        return st;
    writeHead();
    calc::UPDATE("Allocating data to groups...", calc::cancelFlag());
    if (const std::int32_t st = calc::CANCELCHECK(calc::cancelFlag()); st != 0)
        return st;
    // Blocks are relativized while all rows are still present, so the block totals include rows of
    // groups that are excluded further down.
    if (blocked_)
        if (const std::int32_t st = relativizeByBlock(); st != 0)
            return st;
    if (const std::int32_t st = formGroups(); st != 0)
        return st;
    if (const std::int32_t st = excludeGroups(); st != 0)
        return st;
    if (groupingColumn_ >= 0) {
        // The grouping column leaves the analysed matrix.
        const std::size_t n = static_cast<std::size_t>(main_.nent);
        // Values, names, types and the column count must change together, or later columns would
        // be paired with the wrong names. With 10 rows and grouping column 2, elements 20 to 29
        // go. The grouping values themselves were copied out in readMainMatrix, so formGroups did
        // not depend on this column remaining.
        main_.values.erase(main_.values.begin() + static_cast<std::ptrdiff_t>(groupingColumn_ * n),
                           main_.values.begin() + static_cast<std::ptrdiff_t>((groupingColumn_ + 1) * n));
        main_.colNames.erase(main_.colNames.begin() + groupingColumn_);
        main_.types.erase(static_cast<std::size_t>(groupingColumn_), 1);
        --main_.natt;
    }
    if (const std::int32_t st = dropExcludedRows(); st != 0)
        return st;
    // Taken after the grouping column and the excluded rows are gone. Steps before this point have
    // to use main_.nent and main_.natt, because n_ and p_ are still 0.
    n_ = main_.nent;
    p_ = main_.natt;

    calc::UPDATE("Calculating indicator values and randomization test...", calc::cancelFlag());
    if (const std::int32_t st = calc::CANCELCHECK(calc::cancelFlag()); st != 0)
        return st;
    out_.writeLine("");
    out_.writeLine(fmt::X(7) +
                   " Groups were defined by values of: " + fmt::A(opt_.text(Item::MRPPVarName), 12));
    if (blocked_)
        out_.writeLine(fmt::X(7) +
                       " Blocks were defined by values of: " + fmt::A(opt_.text(Item::BMRPPVarName), 12));
    out_.writeLine(fmt::X(7) + " Input data has:" + fmt::I(n_, 8) + " " + trimmed(main_.rowEntity) + " by" +
                   fmt::I(p_, 8) + " " + fmt::A(main_.colEntity, 12));
    if (method_ == 2)
        for (float& x : main_.values)
            x = x > 0.0f ? 1.0f : 0.0f;
    // Sets flags_, which arrangements() needs when it builds the sparse columns.
    if (const std::int32_t st = screenColumns(); st != 0)
        return st;
    if (const std::int32_t st = arrangements(); st != 0)
        return st;
    out_.writeLine(std::string(25, '*') + " Indicator values finished " + std::string(25, '*'));
    return 0;
}

std::int32_t Run::readSecondMatrix() {
    calc::UPDATE("Reading second matrix...", calc::cancelFlag());
    if (const std::int32_t st = calc::CANCELCHECK(calc::cancelFlag()); st != 0)
        return st;
    calc::CalcMatrix second;
    if (const std::int32_t st = calc::READMATRIX("WORK2.QEL", 2, 1, 0, 1, 1, second); st != 0)
        return st;
    // The option's name is put into the same 12-character form before it is compared with the
    // column names.
    const std::string name = fmt::A(opt_.text(Item::MRPPVarName), 12);
    std::int32_t column = -1;
    // The search stops at the first match, so of two columns with one name the earlier is used.
    for (std::int32_t j = 0; j < second.natt && column < 0; ++j)
        if (second.colNames[static_cast<std::size_t>(j)] == name)
            column = j;
    if (column < 0)
        return calc::ERRREPORT(64, 0, 0, calc::errName());
    const char type = second.types[static_cast<std::size_t>(column)];
    categorical_ = type == 'C' || type == 'c';
    // GETVALUELABEL is called with a column counted from 1, hence the shift.
    labelColumn_ = column + 1;
    // Copies one column out of the column-major values, because the second matrix is local and is
    // gone when this method returns.
    grouping_.assign(second.values.begin() + static_cast<std::ptrdiff_t>(column) * second.nent,
                     second.values.begin() + static_cast<std::ptrdiff_t>(column + 1) * second.nent);
    if (blocked_) {
        const std::string blockName = fmt::A(opt_.text(Item::BMRPPVarName), 12);
        std::int32_t bc = -1;
        for (std::int32_t j = 0; j < second.natt && bc < 0; ++j)
            if (second.colNames[static_cast<std::size_t>(j)] == blockName)
                bc = j;
        if (bc < 0)
            return calc::ERRREPORT(164, 0, 0);
        blockValues_.assign(second.values.begin() + static_cast<std::ptrdiff_t>(bc) * second.nent,
                            second.values.begin() + static_cast<std::ptrdiff_t>(bc + 1) * second.nent);
        std::vector<std::int32_t> ids(MaxGroups), sizes(MaxGroups), excludedNone(MaxGroups);
        block_.assign(static_cast<std::size_t>(second.nent), 0);
        std::int32_t exclusion = 0;
        // Fills block_ with a block number from 1 for each row and blocks_ with their count. Its
        // error status is passed on unchanged.
        if (const std::int32_t st = calc::ALLOCGROUPS(
                blockValues_.data(), second.nent, MaxGroups, ids.data(), sizes.data(), block_.data(), 1, 1, 0,
                excludedNone.data(), exclusion, blocks_, out_, second.rowNames);
            st != 0)
            return st;
        for (float v : blockValues_)
            blockId_.push_back(calc::truncatedInt32(v)); // pinned, as ALLOCGROUPS numbers them
    }
    return 0;
}

std::int32_t Run::readMainMatrix() {
    calc::UPDATE("Reading main matrix...", calc::cancelFlag());
    if (const std::int32_t st = calc::CANCELCHECK(calc::cancelFlag()); st != 0)
        return st;
    if (const std::int32_t st = calc::READMATRIX("WORK.QEL", 1, 1, 0, 1, 0, main_); st != 0)
        return st;
    // Rows of the two matrices are matched by position alone, so unequal counts would attach
    // groups to the wrong rows or read past the end of grouping_.
    if (opt_.i(Item::MRPPGroupingMatrix) == 2 && static_cast<std::size_t>(main_.nent) != grouping_.size())
        return calc::ERRREPORT(52, 0, 0);
    if (main_.nent < 2)
        return calc::ERRREPORT(5, 1, 0);
    if (opt_.i(Item::MRPPGroupingMatrix) != 2) {
        const std::string name = fmt::A(opt_.text(Item::MRPPVarName), 12);
        for (std::int32_t j = 0; j < main_.natt && groupingColumn_ < 0; ++j)
            if (main_.colNames[static_cast<std::size_t>(j)] == name)
                groupingColumn_ = j;
        if (groupingColumn_ < 0)
            return calc::ERRREPORT(64, 0, 0, calc::errName());
        // A copy, since execute() erases this column from main_ before the analysis.
        grouping_.assign(main_.values.begin() + static_cast<std::ptrdiff_t>(groupingColumn_) * main_.nent,
                         main_.values.begin() +
                             static_cast<std::ptrdiff_t>(groupingColumn_ + 1) * main_.nent);
    }
    return 0;
}

void Run::writeHead() {
    out_.writeLine("");
    out_.writeLine(std::string(30, '*') + " Indicator Values " + std::string(30, '*'));
    std::int16_t mo, dd, hh, mi, ss;
    calc::DATESTAMP(out_, 1, mo, dd, hh, mi, ss);
    calc::MATNAMES(out_, 0);
    calc::MATNAMES(out_, 1);
    calc::MATNAMES(out_, 2);
    out_.writeLine("");
    if (method_ == 1) {
        out_.writeLine("Dufrene, M. and P. Legendre. 1997. Species assemblages and indicator");
        out_.writeLine("species: the need for a flexible asymmetrical approach. Ecological");
        out_.writeLine("Monographs 67: 345-366.");
    } else {
        out_.writeLine("Tichy, L. and M. Chytry. 2006. Statistical determination of diagnostic");
        out_.writeLine("species for site groups of unequal size. Journal of Vegetation Science");
        out_.writeLine("17: 809-818.");
    }
    out_.writeLine("");
    out_.writeLine("");
    out_.writeLine(fmt::A(opt_.text(Item::Description), 80));
}

// Divides each value by its column's total within the row's block, which makes blocks comparable
// before their rows are pooled into groups. Values 2 and 6 in one block have the total 8 and
// become 0.25 and 0.75. It needs block_ and blocks_ from readSecondMatrix. It runs while the rows
// are still those of the file.
std::int32_t Run::relativizeByBlock() {
    const std::int32_t n = main_.nent;
    // Negative values are refused later; remember them now, before a negative
    // block total could turn them positive.
    negativeRow_.assign(static_cast<std::size_t>(n), 0);
    // Block numbers start at 1, so there is one more element than blocks and element 0 stays
    // unused.
    std::vector<double> totals(static_cast<std::size_t>(blocks_) + 1);
    for (std::int32_t j = 0; j < main_.natt; ++j) {
        float* col = main_.values.data() + static_cast<std::size_t>(j) * static_cast<std::size_t>(n);
        std::fill(totals.begin(), totals.end(), 0.0);
        for (std::int32_t i = 0; i < n; ++i) {
            if (col[i] < 0.0f)
                negativeRow_[static_cast<std::size_t>(i)] = 1;
            totals[static_cast<std::size_t>(block_[static_cast<std::size_t>(i)])] += col[i];
        }
        for (std::int32_t i = 0; i < n; ++i) {
            const double t = totals[static_cast<std::size_t>(block_[static_cast<std::size_t>(i)])];
            // A column that is absent from a block has the total 0 there; its values are left as
            // they are instead of being divided by zero.
            if (t != 0.0)
                col[i] = static_cast<float>(col[i] / t);
        }
    }
    out_.writeLine("");
    out_.writeLine("BLOCKED ISA");
    out_.writeLine("Relativized main matrix by block total for each column.");
    out_.writeLine("Blocks are defined by variable from 2nd matrix: " +
                   fmt::A(opt_.text(Item::BMRPPVarName), 12));
    out_.writeLine(fmt::I(blocks_, 10) + " = number of blocks");
    return 0;
}

// Numbers the groups in order of first appearance. Grouping values 3, 1, 3, 2 give the identifiers
// 3, 1, 2, the sizes 2, 1, 1 and the row numbers 1, 2, 1, 3. Since fractions are cut off, 2.2 and
// 2.7 fall into the same group 2.
std::int32_t Run::formGroups() {
    const std::int32_t n = main_.nent;
    group_.assign(static_cast<std::size_t>(n), 0);
    for (std::int32_t i = 0; i < n; ++i) {
        // Toward zero; a value beyond 32 bits (or NaN) is pinned, never cast.
        const std::int32_t id = calc::truncatedInt32(grouping_[static_cast<std::size_t>(i)]);
        std::int32_t g = 0;
        const std::int32_t k = groups_.count();
        while (g < k && groups_.identifiers[static_cast<std::size_t>(g)] != id)
            ++g;
        if (g == k) {
            if (k == MaxGroups)
                return calc::ERRREPORT(65, 0, 0);
            groups_.identifiers.push_back(id);
            groups_.sizes.push_back(0);
        }
        ++groups_.sizes[static_cast<std::size_t>(g)];
        // Stored from 1, as ArrangementValues expects; dropExcludedRows relies on 0 being free to
        // mean an excluded group.
        group_[static_cast<std::size_t>(i)] = g + 1;
    }
    groups_.categorical = categorical_;
    // Labels are looked up once per group and stay parallel to the identifiers.
    if (categorical_)
        for (std::int32_t id : groups_.identifiers)
            groups_.labels.push_back(groupLabel(id));
    return 0;
}

// Works for a grouping variable of the second matrix: categorical_ and labelColumn_ are set in
// readSecondMatrix and nowhere else. The result is brought to 20 characters, the width GroupList
// describes.
std::string Run::groupLabel(std::int32_t identifier) {
    std::string label;
    calc::GETVALUELABEL(labelColumn_, identifier, label, 1);
    return fmt::A(label, 20);
}

// Reads the identifiers to leave out and checks that what remains can be tested. It changes
// neither the matrix nor groups_; the rows are removed later by dropExcludedRows.
std::int32_t Run::excludeGroups() {
    const bool exclude = opt_.i(Item::MRPPExclude) == 2;
    std::int32_t count = 0;
    if (exclude) {
        excluded_.assign(MaxGroups, 0);
        // The last argument tells the reader whether the grouping variable came from the main
        // matrix (1) or the second one (2).
        if (const std::int32_t st = calc::READGROUPS(excluded_.data(), MaxGroups, count,
                                                     opt_.i(Item::MRPPGroupingMatrix) == 1 ? 1 : 2);
            st != 0)
            return st;
        out_.writeLine("");
    }
    // Cuts the buffer to the entries read. Without exclusion the count is 0 and the list stays
    // empty, which is what later steps test for.
    excluded_.resize(static_cast<std::size_t>(count));
    // Five groups with three excluded leave two, the fewest that can be compared. One left is
    // reported as 66 and none as 69.
    const std::int32_t left = groups_.count() - count;
    if (left == 1)
        return calc::ERRREPORT(66, 0, 0);
    if (left < 1)
        return calc::ERRREPORT(69, 0, 0);
    const auto isExcluded = [&](std::int32_t id) {
        for (std::int32_t e : excluded_)
            if (e == id)
                return true;
        return false;
    };
    bool single = false;
    for (std::int32_t g = 0; g < groups_.count(); ++g) {
        const std::int32_t id = groups_.identifiers[static_cast<std::size_t>(g)];
        // A group of one row is accepted if it is about to be excluded, so the user can follow the
        // suggestion printed below.
        if (groups_.sizes[static_cast<std::size_t>(g)] != 1 || isExcluded(id))
            continue;
        single = true;
        if (categorical_)
            out_.writeLine("Group with identifier = " + trimmed(groups_.labels[static_cast<std::size_t>(g)]) +
                           " contains only one item.");
        else
            out_.writeLine("Group with identifier =" + fmt::IReport(id, 7) + " contains only one item.");
    }
    // Checked after the loop, so the report lists each offending group before the run stops.
    if (single) {
        out_.writeLine("Suggestions: You can redefine your groups or choose to exclude this group.");
        return calc::ERRREPORT(67, 0, 0);
    }
    if (!excluded_.empty()) {
        out_.writeLine("");
        out_.writeLine("Identifiers for excluded groups: ");
        // One width for the whole list keeps the identifiers aligned.
        const int width = fmt::IReportColumnWidth(excluded_, 8);
        for (std::int32_t id : excluded_)
            out_.writeLine(categorical_ ? fmt::X(1) + groupLabel(id) : fmt::I(id, width));
    }
    return 0;
}

// Removes the rows of excluded groups from the matrix and from each vector that runs parallel to
// it, then renumbers the remaining groups without gaps. It must follow excludeGroups, which
// supplies excluded_, and come before n_ is taken from main_.nent.
std::int32_t Run::dropExcludedRows() {
    if (excluded_.empty())
        return 0;
    const std::int32_t n = main_.nent, p = main_.natt;
    // Sequence numbers of the groups kept, 0 for an excluded group.
    std::vector<std::int32_t> renumber(static_cast<std::size_t>(groups_.count()) + 1, 0);
    GroupList kept;
    kept.categorical = groups_.categorical;
    for (std::int32_t g = 0; g < groups_.count(); ++g) {
        const std::int32_t id = groups_.identifiers[static_cast<std::size_t>(g)];
        bool out = false;
        for (std::int32_t e : excluded_)
            out = out || e == id;
        if (out)
            continue;
        kept.identifiers.push_back(id);
        // Sizes carry over unchanged because groups leave whole; no kept group loses a row.
        kept.sizes.push_back(groups_.sizes[static_cast<std::size_t>(g)]);
        if (groups_.categorical)
            kept.labels.push_back(groups_.labels[static_cast<std::size_t>(g)]);
        // With the second of four groups excluded, the old numbers 1, 2, 3, 4 map to 1, 0, 2, 3.
        renumber[static_cast<std::size_t>(g) + 1] = kept.count();
    }
    std::vector<std::int32_t> keep;
    keep.reserve(static_cast<std::size_t>(n));
    for (std::int32_t i = 0; i < n; ++i)
        if (renumber[static_cast<std::size_t>(group_[static_cast<std::size_t>(i)])] != 0)
            keep.push_back(i);
    const auto m = static_cast<std::int32_t>(keep.size());
    // Compact the matrix in place, column by column (kept rows keep their order).
    for (std::int32_t j = 0; j < p; ++j) {
        const float* from = main_.values.data() + static_cast<std::size_t>(j) * static_cast<std::size_t>(n);
        // Source and target share one buffer. As m is at most n and keep[r] at least r, a write
        // does not pass a value still to be read. With n = 4 and rows 0, 2, 3 kept, column 1 moves
        // from positions 4, 6, 7 to 3, 4, 5.
        float* to = main_.values.data() + static_cast<std::size_t>(j) * static_cast<std::size_t>(m);
        for (std::int32_t r = 0; r < m; ++r)
            to[r] = from[keep[static_cast<std::size_t>(r)]];
    }
    // Shrinking has to wait until the last column has been moved down.
    main_.values.resize(static_cast<std::size_t>(m) * static_cast<std::size_t>(p));
    std::vector<std::string> names;
    std::vector<std::int32_t> groupsKept;
    std::vector<std::int32_t> blocksKept;
    std::vector<char> negativeKept;
    std::vector<std::int32_t> blockIdKept, rowNumberKept;
    for (std::int32_t i : keep) {
        // Kept rows are recorded under their original position, counted from 1, before the
        // positions close up.
        rowNumberKept.push_back(i + 1);
        if (blocked_)
            blockIdKept.push_back(blockId_[static_cast<std::size_t>(i)]);
        names.push_back(main_.rowNames[static_cast<std::size_t>(i)]);
        groupsKept.push_back(renumber[static_cast<std::size_t>(group_[static_cast<std::size_t>(i)])]);
        if (blocked_)
            blocksKept.push_back(block_[static_cast<std::size_t>(i)]);
        // The vector is filled by relativizeByBlock, so it is empty in an unblocked run and must
        // not be indexed then.
        if (!negativeRow_.empty())
            negativeKept.push_back(negativeRow_[static_cast<std::size_t>(i)]);
    }
    main_.rowNames.swap(names);
    group_.swap(groupsKept);
    negativeRow_.swap(negativeKept);
    main_.nent = m;
    groups_ = std::move(kept);
    // Dropping rows can empty a block or leave it with one row, so the block numbers and the block
    // check are done again.
    if (blocked_) {
        block_.swap(blocksKept);
        blockId_.swap(blockIdKept);
        rowNumber_.swap(rowNumberKept);
        return rebuildBlocks();
    }
    return 0;
}

// After excluded rows are dropped the block list must describe the rows that
// remain: blocks are renumbered in order of first occurrence, emptied blocks
// vanish, and a block left with one row is refused as at block formation.
std::int32_t Run::rebuildBlocks() {
    const std::int32_t n = main_.nent;
    std::vector<std::int32_t> renumber(static_cast<std::size_t>(blocks_) + 1, 0);
    std::vector<std::int32_t> sizes;
    for (std::int32_t i = 0; i < n; ++i) {
        // Both names are references, so assigning nb records the new number for the old block and
        // assigning b rewrites the row's entry. Blocks 2, 2, 5, 2 become 1, 1, 2, 1.
        std::int32_t& b = block_[static_cast<std::size_t>(i)];
        std::int32_t& nb = renumber[static_cast<std::size_t>(b)];
        // A 0 in renumber marks a block that has not been met yet.
        if (nb == 0) {
            sizes.push_back(0);
            nb = static_cast<std::int32_t>(sizes.size());
        }
        b = nb;
        ++sizes[static_cast<std::size_t>(nb) - 1];
    }
    blocks_ = static_cast<std::int32_t>(sizes.size());
    bool single = false;
    for (std::int32_t b = 1; b <= blocks_; ++b) {
        if (sizes[static_cast<std::size_t>(b) - 1] != 1)
            continue;
        single = true;
        // The size is 1, so this search over the rows prints exactly one row for the block.
        for (std::int32_t i = 0; i < n; ++i)
            if (block_[static_cast<std::size_t>(i)] == b) {
                out_.writeLine("");
                out_.writeLine(
                    "Block with internal identifier =" + fmt::I(blockId_[static_cast<std::size_t>(i)], 10) +
                    "  contains only one item.");
                out_.writeLine(fmt::I(rowNumber_[static_cast<std::size_t>(i)], 10) + " = row number  " +
                               fmt::A(main_.rowNames[static_cast<std::size_t>(i)], 12) + " = row name");
            }
    }
    if (single) {
        out_.writeLine("Suggestion: You may need to delete this block. ");
        out_.writeLine("All blocks must have the same number of items and this must be more than one.");
        out_.writeLine("");
        return calc::ERRREPORT(167, 0, 0);
    }
    return 0;
}

// Refuses negative data and marks the columns that cannot be analysed. It prints which columns are
// left out and why, and sets flags_ for all later steps.
std::int32_t Run::screenColumns() {
    const std::int32_t n = n_;
    // These marks date from before the block totals were divided out. Rows of excluded groups have
    // already been removed from the list, so a negative value in such a row does not stop the run.
    for (char neg : negativeRow_)
        if (neg)
            return calc::ERRREPORT(74, 1, 0);
    flags_.assign(static_cast<std::size_t>(p_), 0);
    bool anyEmpty = false, anyFull = false;
    for (std::int32_t j = 0; j < p_; ++j) {
        const float* col = main_.values.data() + static_cast<std::size_t>(j) * static_cast<std::size_t>(n);
        std::int32_t present = 0;
        double sum = 0.0;
        for (std::int32_t i = 0; i < n; ++i) {
            if (col[i] < 0.0f)
                return calc::ERRREPORT(74, 1, 0);
            present += col[i] > 0.0f;
            sum += col[i];
        }
        std::int8_t& flag = flags_[static_cast<std::size_t>(j)];
        // Negative values have returned by now, so a sum of 0 means that the column is empty,
        // which would leave relative abundance without a divisor. Under method 2 a column present
        // in every row has c = N in the phi formula, hence a radicand of 0 and status 262; it is
        // set aside here instead.
        if (sum <= 0.0)
            flag = 1;
        else if (method_ == 2 && present == n)
            flag = -1;
        anyEmpty = anyEmpty || flag == 1;
        anyFull = anyFull || flag == -1;
    }
    const std::string entity = trimmed(main_.colEntity);
    if (anyEmpty) {
        out_.writeLine("");
        out_.writeLine("Excluding empty " + entity + " (all absences):");
        for (std::int32_t j = 0; j < p_; ++j)
            if (flags_[static_cast<std::size_t>(j)] == 1)
                out_.writeLine(fmt::X(1) + fmt::A(main_.colNames[static_cast<std::size_t>(j)], 12));
    }
    if (anyFull) {
        out_.writeLine("");
        out_.writeLine("Excluding " + entity + " with all presences: ");
        for (std::int32_t j = 0; j < p_; ++j)
            if (flags_[static_cast<std::size_t>(j)] == -1)
                out_.writeLine(fmt::X(1) + fmt::A(main_.colNames[static_cast<std::size_t>(j)], 12));
    }
    return 0;
}

// One randomized arrangement from the previous one: a uniform permutation of
// the rows' group numbers, or one within each block.
void Run::shuffle() {
    if (!blocked_) {
        // The permutation happens in group_ itself, with work_ as scratch space. Group sizes do
        // not change, so the factors ArrangementValues derived from them hold for each
        // arrangement.
        calc::RANDPERM(group_.data(), work_.data(), nullptr, n_, s1_, s2_, s3_);
        return;
    }
    // Each block's group numbers are gathered in row order, permuted and put
    // back in row order, from precomputed row lists (one pass over the rows).
    for (std::int32_t b = 0; b < blocks_; ++b) {
        // Rows of block b + 1 lie between two neighbouring entries of blockStart_, the second one
        // exclusive.
        const std::int32_t first = blockStart_[static_cast<std::size_t>(b)];
        const std::int32_t count = blockStart_[static_cast<std::size_t>(b) + 1] - first;
        const std::int32_t* rows = blockRows_.data() + first;
        for (std::int32_t r = 0; r < count; ++r)
            gathered_[static_cast<std::size_t>(r)] = group_[static_cast<std::size_t>(rows[r])];
        // Only numbers gathered from this block take part, so each block keeps its own mix of
        // groups.
        calc::RANDPERM(gathered_.data(), work_.data(), nullptr, count, s1_, s2_, s3_);
        for (std::int32_t r = 0; r < count; ++r)
            group_[static_cast<std::size_t>(rows[r])] = gathered_[static_cast<std::size_t>(r)];
    }
}

// Evaluates the observed arrangement first and then runs_ - 1 shuffled ones, gathering for each
// column what the test section needs. screenColumns must have run, and n_, p_ and groups_ must be
// final.
std::int32_t Run::arrangements() {
    const std::int32_t k = groups_.count();
    // The standardized group size as a share of all rows. By default it is 1 / K, so four groups
    // in 40 rows are each scaled to 10; under method 2 the user may give another share.
    double s = 1.0 / k;
    if (method_ == 2 && opt_.i(Item::IndicatorGroupSizeMethod) != 1)
        s = opt_.r(Item::IndicatorGroupSize);
    // Must be built before the dense values are released below. From then on main_.values is empty
    // and cell values can be had only through cols.
    const SparseColumns cols(main_.values.data(), n_, p_, flags_.data());
    // The values live in the sparse lists now; the dense copy is not needed.
    std::vector<float>().swap(main_.values);
    ArrangementValues values(method_, n_, groups_.sizes, s);

    work_.assign(static_cast<std::size_t>(n_), 0);
    if (blocked_) {
        // A counting sort of rows by block. Blocks 1, 2, 1, 2, 2 give counts 0, 2, 3 and, once
        // summed, starts 0, 2, 5; the row list becomes 0, 2, 1, 3, 4.
        blockStart_.assign(static_cast<std::size_t>(blocks_) + 1, 0);
        for (std::int32_t b : block_)
            ++blockStart_[static_cast<std::size_t>(b)];
        for (std::int32_t b = 1; b <= blocks_; ++b)
            blockStart_[static_cast<std::size_t>(b)] += blockStart_[static_cast<std::size_t>(b) - 1];
        blockRows_.assign(static_cast<std::size_t>(n_), 0);
        // A working copy of the starts, advanced as rows are placed, so that blockStart_ itself
        // stays intact for shuffle().
        std::vector<std::int32_t> next(blockStart_.begin(), blockStart_.end() - 1);
        for (std::int32_t i = 0; i < n_; ++i)
            blockRows_[static_cast<std::size_t>(
                next[static_cast<std::size_t>(block_[static_cast<std::size_t>(i)] - 1)]++)] = i;
        // Sized for all rows, which is enough for the largest block.
        gathered_.assign(static_cast<std::size_t>(n_), 0);
    }
    observedMax_.assign(static_cast<std::size_t>(p_), 0.0f);
    observedGroup_.assign(static_cast<std::size_t>(p_), 0);
    sumMax_.assign(static_cast<std::size_t>(p_), 0.0);
    sumSqMax_.assign(static_cast<std::size_t>(p_), 0.0);
    reached_.assign(static_cast<std::size_t>(p_), 0);

    std::vector<float> v(static_cast<std::size_t>(k));
    std::int32_t shown = -1;
    for (std::int32_t a = 1; a <= runs_; ++a) {
        if (calc::gaugeStepCancelled(1, runs_, a, shown))
            return calc::CANCELCHECK(calc::cancelFlag());
        // The first pass uses the groups as the user defined them. It has to come before any
        // shuffle because it stores the maxima and the sum against which the later passes are
        // compared.
        if (a == 1) {
            std::int32_t status = 0;
            writeObservedTables(cols, values, status);
            if (status != 0)
                return calc::ERRREPORT(status, 0, 0);
            continue;
        }
        // Each shuffle starts from the previous arrangement and not from the observed one; the
        // observed grouping is no longer kept after this.
        shuffle();
        double sum = 0.0;
        for (std::int32_t j = 0; j < p_; ++j) {
            if (flags_[static_cast<std::size_t>(j)] != 0)
                continue;
            if (const std::int32_t st = values.column(cols, j, group_.data(), v.data()); st != 0)
                return calc::ERRREPORT(st, 0, 0);
            std::int32_t best = 0;
            // The winning group is of no interest here; only the size of the maximum enters the
            // test.
            const float m = columnMaximum(v.data(), k, best);
            sumMax_[static_cast<std::size_t>(j)] += m;
            // Squared in double precision, because the standard deviation later comes from a
            // difference of large sums.
            sumSqMax_[static_cast<std::size_t>(j)] += static_cast<double>(m) * m;
            if (calc::countsAsAtLeast(m, observedMax_[static_cast<std::size_t>(j)]))
                ++reached_[static_cast<std::size_t>(j)];
            sum += m;
        }
        // Both sums are built from the maxima in the same column order and narrowed to float
        // alike, so an arrangement equal to the observed one is compared on equal terms.
        if (calc::countsAsAtLeast(static_cast<float>(sum), static_cast<float>(observedSum_)))
            ++sumReached_;
    }
    // The section divides by the number of randomized runs, which is 0 when runs_ is 1.
    if (runs_ > 1)
        writeRandomizationSection();
    return 0;
}

// Computes and prints the values of the observed grouping, and along the way stores observedSum_,
// observedMax_ and observedGroup_ for the test. A nonzero status returns before any table is
// written.
void Run::writeObservedTables(const SparseColumns& cols, ArrangementValues& values, std::int32_t& status) {
    const std::int32_t k = groups_.count();
    const std::size_t cells = static_cast<std::size_t>(p_) * static_cast<std::size_t>(k);
    // Column j occupies the K cells from j * K on, the layout INDVALUES expects. Cells of skipped
    // columns stay 0 and are not printed.
    std::vector<float> iv(cells, 0.0f), ra, rf;
    if (method_ == 1) {
        ra.assign(cells, 0.0f);
        rf.assign(cells, 0.0f);
    }
    observedSum_ = 0.0;
    for (std::int32_t j = 0; j < p_; ++j) {
        if (flags_[static_cast<std::size_t>(j)] != 0)
            continue;
        const std::size_t at = static_cast<std::size_t>(j) * static_cast<std::size_t>(k);
        // Under method 2 the pointers for relative abundance and frequency are null, as ra and rf
        // have no storage then.
        status =
            values.column(cols, j, group_.data(), iv.data() + at, method_ == 1 ? ra.data() + at : nullptr,
                          method_ == 1 ? rf.data() + at : nullptr);
        if (status != 0)
            return;
        std::int32_t best = 0;
        observedSum_ += columnMaximum(iv.data() + at, k, best);
    }
    const std::string colEntity = trimmed(main_.colEntity);
    const std::string rowEntity = trimmed(main_.rowEntity);
    if (method_ == 1) {
        out_.writeLine("");
        out_.writeLine("");
        out_.writeLine("RELATIVE ABUNDANCE in group, % of perfect indication");
        out_.writeLine("(average abundance of a given " + colEntity + " in a given group of " + rowEntity);
        out_.writeLine("over the average abundance of that " + colEntity + " in all " + rowEntity);
        out_.writeLine("expressed as a %)");
        // Record 0 with null arrays: the maxima of this table and the next are not wanted, since
        // the test concerns the combined indicator values.
        INDVALUES(out_, groups_, p_, main_.colNames, ra.data(), nullptr, nullptr, 0, flags_.data(), 1);
        out_.writeLine("");
        out_.writeLine("");
        out_.writeLine("RELATIVE FREQUENCY in group, % of perfect indication");
        out_.writeLine("(% of " + rowEntity + " in given group where given " + colEntity + " is present)");
        INDVALUES(out_, groups_, p_, main_.colNames, rf.data(), nullptr, nullptr, 0, flags_.data(), 1);
        out_.writeLine("");
        out_.writeLine("");
        out_.writeLine("INDICATOR VALUES (% of perfect indication,");
        out_.writeLine("based on combining the above values for relative abundance");
        out_.writeLine("and relative frequency)");
    } else {
        out_.writeLine("");
        out_.writeLine("");
        out_.writeLine("INDICATOR VALUES (phi coefficient, range -1 to +1)");
    }
    // Record 1 makes this call fill observedMax_ and observedGroup_. It does more than print:
    // without it the randomized maxima would be compared with zeros.
    INDVALUES(out_, groups_, p_, main_.colNames, iv.data(), observedMax_.data(), observedGroup_.data(), 1,
              flags_.data(), method_);
}

// Turns the sums and counts gathered in arrangements() into means, standard deviations and p
// values. It needs at least two runs.
void Run::writeRandomizationSection() {
    const double randomized = runs_ - 1;
    out_.writeLine("");
    out_.writeLine("");
    out_.writeLine("MONTE CARLO test of significance of observed maximum");
    out_.writeLine("indicator value for " + fmt::A(main_.colEntity, 12));
    out_.writeLine(fmt::I(runs_, 6) + " permutations.");
    out_.writeLine("Random number seed:" + fmt::I(seed_, 12));
    out_.writeLine("");
    // The Maxgrp column widens for identifiers that do not fit in it, and
    // the headings and rules over the columns right of it move along.
    const int maxGroup = MaxGroupWidth(groups_, 8);
    // Extra characters beyond the usual 8. A width of 10 gives m = 2, and the rules grow from 60
    // to 62 dashes.
    const int m = maxGroup - 8;
    const std::string rule(static_cast<std::size_t>(60 + m), '-');
    out_.writeLine(rule);
    out_.writeLine(fmt::X(42 + m) + "IV from");
    out_.writeLine(fmt::X(31 + m) + "Observed  randomized");
    out_.writeLine(fmt::X(30 + m) + "Indicator    groups" + fmt::X(2));
    out_.writeLine(fmt::X(3) + "Column              " + fmt::X(m) + "Maxgrp Value (IV) Mean  S.Dev    p *" +
                   fmt::X(3));
    out_.writeLine("--------------------- " + std::string(static_cast<std::size_t>(8 + m), '-') +
                   " -------- ----- ------ -------");
    const double levels[3] = {0.05, 0.01, 0.001};
    std::int32_t significant[3] = {0, 0, 0};
    double totalObserved = 0.0, totalMean = 0.0, totalSd = 0.0, totalP = 0.0;
    std::int32_t listed = 0;
    for (std::int32_t j = 0; j < p_; ++j) {
        if (flags_[static_cast<std::size_t>(j)] != 0)
            continue;
        ++listed;
        const double sum = sumMax_[static_cast<std::size_t>(j)];
        const double sumSq = sumSqMax_[static_cast<std::size_t>(j)];
        // Mean and standard deviation of the R - 1 randomized maxima.
        const auto mean = static_cast<float>(sum / randomized);
        float sd = 0.0f;
        // A single randomized run has no spread to estimate, so its standard deviation is printed
        // as 0.
        if (randomized > 1.0) {
            // Maxima of 40, 50 and 60 have the sum 150 and the squares' sum 7700, so the variance
            // is (7700 - 7500) / 2 = 100 and the deviation 10. Rounding can push the difference
            // slightly below 0, hence the guard at the root.
            const double var = (sumSq - sum * sum / randomized) / (randomized - 1.0);
            sd = static_cast<float>(std::sqrt(var > 0.0 ? var : 0.0));
        }
        // With 1000 runs, of which 24 shuffled ones reached the observed value, p is 25 / 1000 =
        // 0.025. The added 1 keeps p from being 0; the smallest possible value is 1 / runs_.
        const auto p = static_cast<float>((reached_[static_cast<std::size_t>(j)] + 1.0) / runs_);
        const float observed = observedMax_[static_cast<std::size_t>(j)];
        std::string line = fmt::I(j + 1, 8) + " " + fmt::A(main_.colNames[static_cast<std::size_t>(j)], 12) +
                           " " + GroupField(groups_, observedGroup_[static_cast<std::size_t>(j)], maxGroup) +
                           " ";
        if (method_ == 1)
            line += fmt::F(observed, 7, 1) + fmt::F(mean, 7, 1) + fmt::F(sd, 7, 2) + fmt::F(p, 8, 4);
        else
            line += fmt::F(observed, 7, 3) + fmt::F(mean, 7, 3) + fmt::F(sd, 7, 3) + fmt::F(p, 8, 4);
        out_.writeLine(line);
        // The level is narrowed to float like p, so that a p of exactly 50 / 1000 counts as
        // significant at 0.05. The three counts are nested: a column counted at 0.001 is also
        // counted at the two larger levels.
        for (int l = 0; l < 3; ++l)
            significant[l] += p <= static_cast<float>(levels[l]);
        totalObserved += observed;
        totalMean += mean;
        totalSd += sd;
        totalP += p;
    }
    // With no analysed column the totals are 0, and dividing by 1 prints averages of 0.
    const double a = listed > 0 ? listed : 1.0;
    out_.writeLine(rule);
    out_.writeLine(fmt::X(9) + "Averages" + fmt::X(12 + m) + fmt::F(totalObserved / a, 9, 4) +
                   fmt::F(totalMean / a, 7, 2) + fmt::F(totalSd / a, 7, 2) + fmt::F(totalP / a, 8, 4));
    out_.writeLine(rule);
    out_.writeLine("* proportion of randomized trials with indicator value ");
    out_.writeLine("  equal to or exceeding the observed indicator value.");
    out_.writeLine("  p = (1 + number of runs >= observed)/(1 + number of randomized runs)");
    out_.writeLine("Maxgrp = Group identifier for group with maximum observed IV");
    out_.writeLine("");
    out_.writeLine("");
    out_.writeLine("");
    out_.writeLine("Number of indicator species at three significance levels (alpha)");
    out_.writeLine(std::string(27, '-'));
    out_.writeLine(" alpha    signif.  expected");
    // Expected under the null hypothesis: alpha times the columns tested,
    // in one form down the column (0.8000, 0.1600, 0.0160 rather than 0.8
    // beside .16000E+00).
    double expected[3];
    for (int l = 0; l < 3; ++l)
        expected[l] = levels[l] * listed;
    const fmt::ColumnForm expectedForm(expected, 3, 11, 1);
    for (int l = 0; l < 3; ++l)
        out_.writeLine(fmt::F(levels[l], 6, 3) + fmt::I(significant[l], 10) + expectedForm(expected[l]));
    out_.writeLine(std::string(27, '-'));
    out_.writeLine("");
    out_.writeLine("");
    out_.writeLine("Randomization test for sum of IVmax");
    out_.writeLine(fmt::G(observedSum_, 14, 5) + " = observed sum of IVmax across all " +
                   fmt::A(main_.colEntity, 12));
    out_.writeLine(fmt::I(sumReached_, 14) +
                   " = number of randomization runs with sum of IVmax >= observed value");
    out_.writeLine(fmt::I(runs_, 14) + " = number of randomization runs");
    // The same form of p as for single columns: 9 of 999 shuffled sums at or above the observed
    // one give 10 / 1000 = 0.01000.
    out_.writeLine(fmt::F((sumReached_ + 1.0) / runs_, 14, 5) + " = p");
    out_.writeLine("");
}

} // namespace

void runFidelVal() {
    // Nothing has been begun at this point, so this exit does not go through COMMONEXIT as the
    // later ones do.
    if (calc::BINDGAUGE() != 0)
        return;
    calc::BEGINRUN(calc::ErrTableVersion::Full);
    calc::OptValues& opt = calc::OPTVALS();
    // Defaults go in before READOPTS, so that values read from the options file replace them and
    // not the other way round.
    opt.setI(Item::MRPPGroupingMatrix, 2);
    opt.setI(Item::MRPPExclude, 0);
    opt.setI(Item::IndicatorRandomOption, 1);
    opt.setI(Item::IndicatorRandomizationTest, 1);
    opt.setI(Item::IndicatorRandomizationRuns, 1000);
    std::int32_t st = 0, fc = 0, row = 0;
    if (calc::READOPTS(st, fc, row) != 0) {
        calc::ERRREPORT(st, fc, row);
        calc::COMMONEXIT();
        return;
    }
    {
        // The inner scope ends the life of the result file before COMMONEXIT is called. The file
        // is also declared outside the try block, which leaves it open for the closing time stamp
        // after a failure.
        calc::TextFile out;
        if (calc::OPENRESULT(out) != 0) {
            calc::COMMONEXIT();
            return;
        }
        try {
            Run run(out);
            // The returned status is not used here: the closing stamp and the common exit follow
            // whether the run succeeded or not.
            run.execute();
        } catch (const std::bad_alloc&) {
            // Running out of memory in any step unwinds to this point and becomes error 9, so the
            // exception does not leave the entry routine.
            calc::ERRREPORT(9, 0, 0);
        }
        std::int16_t mo, dd, hh, mi, ss;
        calc::DATESTAMP(out, 2, mo, dd, hh, mi, ss);
    }
    calc::COMMONEXIT();
}

} // namespace fidelval
