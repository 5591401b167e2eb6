// The order of an MRPP run: options, header, the grouping variable, the
// main matrix, groups and exclusions, distances (ranked when asked), the
// test, the pairwise tests, the closing lines.
#include "groupperm7/GroupPermRun.h"

#include "groupperm7/MrppMoments.h"

#include "calc/DataRange.h"
#include "calc/Distances.h"
#include "calc/GaugeShares.h"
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
#include <numeric>
#include <string>
#include <vector>

using tavrel::options::Item;

namespace groupperm {

namespace {

namespace fmt = calc::fmt;
using calc::RunEnded;

// Shared by all runs in the process: setWorkerThreads stores it and test() passes it to startTest,
// so a change made after that point waits for the next run.
int workerThreads = 0;

// Indexed by weightOption_ - 1, which the range check in start() keeps within 0 to 3.
const char* const WeightTexts[4] = {"C(I) = n(I)/sum(n(I))", "C(I) = (n(I)-1)/sum(n(I)-1)", "C(I) = 1/K",
                                    "C(I) = n(I)(n(I)-1)/sum(n(I)(n(I)-1))"};

// Ranks 1..M of the values, ties sharing their mean rank, written over them.
void rankInPlace(std::vector<float>& v) {
    // Sorting positions instead of values lets each rank go back to the place its distance came
    // from. Overwriting v during the scan does no harm, because a run of ties is measured to its
    // end before its ranks are written, and later runs still hold their values.
    std::vector<std::uint32_t> order(v.size());
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return v[a] < v[b]; });
    std::size_t i = 0;
    while (i < order.size()) {
        std::size_t j = i + 1;
        while (j < order.size() && v[order[j]] == v[order[i]])
            ++j;
        // For 5, 2, 5, 9 the two fives fill sorted places 2 and 3 (i = 1, j = 3), so both get 0.5
        // * (2 + 3) = 2.5 and the result is 2.5, 1, 2.5, 4.
        const auto rank = static_cast<float>(0.5 * (static_cast<double>(i + 1) + static_cast<double>(j)));
        for (std::size_t k = i; k < j; ++k)
            v[order[k]] = rank;
        i = j;
    }
}

// Holds the state of one run, which the private steps hand on through members. Those used but not
// declared here, such as n_, m_, sizes_, group_, labelColumn_ and pool_, come from the base class.
class GroupPermRun : calc::GroupedPermRun {
  public:
    void run();

  private:
    void start();
    void header();
    void readGrouping();
    void readMain();
    void formGroups();
    void distances();
    void describe();
    void test();
    void pairwise();

    std::int32_t measure_ = 4, weightOption_ = 1;
    bool fromSecond_ = true, exclude_ = false, ranked_ = false, pairwise_ = false;
    std::string groupingName_;

    calc::CalcMatrix main_;
    std::vector<float> grouping_;
    std::int32_t groupingColumn_ = -1; // in the main matrix when it holds the variable

    // Packed lower triangle in the order (1,0), (2,0), (2,1), (3,0) and so on, as packedIndex
    // counts it. It must outlive test(), since pairwise() cuts its smaller triangles from it.
    std::vector<float> triangle_;
    std::string measureName_ = std::string(30, ' ');
};

// The order of the steps matters. formGroups sets n_ and m_, which the shares of the bar are made
// of: 20 columns and 300 rows give 60 to 300. describe follows distances because DISTMATRIX
// supplies the measure's name.
void GroupPermRun::run() {
    runFrame([this] {
        start();
        header();
        readGrouping();
        readMain();
        formGroups();
        // The distances and the test (with its pairwise tests) on one bar,
        // by their work: about m and n/3 sweeps of the distance triangle.
        calc::GaugeShares bar({3.0 * m_, static_cast<double>(n_)});
        bar.enter(0);
        distances();
        describe();
        bar.enter(1);
        test();
        if (pairwise_)
            pairwise();
        blank();
        line(std::string(30, '*') + " MRPP finished " + std::string(30, '*'));
    });
}

void GroupPermRun::start() {
    calc::BEGINRUN(calc::ErrTableVersion::Full);
    // It sums squares and products of its data.
    calc::setSquaresOfData(true);
    calc::setOptionsItemCount(tavrel::options::ItemCount);
    calc::OptValues& o = calc::OPTVALS();
    // These defaults must be set before readOptions, or they would overwrite what the user chose.
    o.setI(Item::MRPPGroupingMatrix, 2);
    o.setI(Item::MRPPDistance, 4);
    o.setI(Item::MRPPWeight, 1);
    o.setI(Item::MRPPExclude, 1);
    o.setI(Item::MRPPTransform, 1);
    o.setI(Item::MRPPPairwise, 1);
    readOptions();
    openResult();
    measure_ = o.i(Item::MRPPDistance);
    weightOption_ = o.i(Item::MRPPWeight);
    if (measure_ < 1 || measure_ > 11 || weightOption_ < 1 || weightOption_ > 4 ||
        (o.i(Item::MRPPGroupingMatrix) != 1 && o.i(Item::MRPPGroupingMatrix) != 2))
        fail(60);
    fromSecond_ = o.i(Item::MRPPGroupingMatrix) == 2;
    // For these three switches only 2 means yes and any other value counts as no, whereas the
    // grouping matrix item must be exactly 1 or 2.
    exclude_ = o.i(Item::MRPPExclude) == 2;
    ranked_ = o.i(Item::MRPPTransform) == 2;
    pairwise_ = o.i(Item::MRPPPairwise) == 2;
    // Brought to a fixed width because the column searches compare whole strings, blanks included.
    groupingName_ = fmt::A(o.text(Item::MRPPVarName), 12);
}

void GroupPermRun::header() {
    blank();
    line(std::string(16, '*') + " Multi-response Permutation Procedures (MRPP) " + std::string(16, '*'));
    dateAndNames({0, 1, 2});
    blank();
    line("Mielke, P.W., Jr. 1984. Meteorological applications of permutation techniques");
    line("  based on distance functions. Pp. 813-830 in P.R. Krishnaiah & P.K. Sen, eds.,");
    line("  Handbook of Statistics, Vol. 4. Elsevier.");
    line("Mielke, P.W., Jr. & K.J. Berry. 2001. Permutation Methods: A Distance Function");
    line("  Approach. Springer, New York.");
    blank();
    line(fmt::A(calc::OPTVALS().text(Item::Description), 80));
}

void GroupPermRun::readGrouping() {
    if (!fromSecond_)
        return;
    update("Reading second matrix...");
    calc::CalcMatrix second;
    check(calc::READMATRIX(tavrel::workfiles::WorkMatrix2, 2, 1, 0, 1, 1, second));
    // labelColumn_ counts from 1 and 0 means not found, so the search relies on it still being 0
    // here. It stops at the first match, which settles duplicate names.
    for (std::int32_t j = 0; j < second.natt && labelColumn_ == 0; ++j)
        if (second.colNames[static_cast<std::size_t>(j)] == groupingName_)
            labelColumn_ = j + 1;
    if (labelColumn_ == 0)
        fail(64, 0, 0, calc::errName(groupingName_));
    const char type = second.types[static_cast<std::size_t>(labelColumn_ - 1)];
    categorical_ = type == 'C' || type == 'c';
    // Values lie column by column: with 50 rows, column 3 starts at 2 * 50 = 100. The column is
    // copied out because the second matrix is gone when this method returns.
    const auto first = second.values.begin() + static_cast<std::ptrdiff_t>(labelColumn_ - 1) * second.nent;
    grouping_.assign(first, first + second.nent);
}

void GroupPermRun::readMain() {
    update("Reading main matrix...");
    check(calc::READMATRIX(tavrel::workfiles::WorkMatrix, 1, 1, 0, 1, fromSecond_ ? 0 : 1, main_));
    // Rows of the two matrices are matched by position alone, so the counts must agree before any
    // value is used as a group.
    if (fromSecond_ && static_cast<std::size_t>(main_.nent) != grouping_.size())
        fail(52);
    if (main_.nent < 2)
        fail(5, 1);
    if (fromSecond_)
        return;
    for (std::int32_t j = 0; j < main_.natt && groupingColumn_ < 0; ++j)
        if (main_.colNames[static_cast<std::size_t>(j)] == groupingName_)
            groupingColumn_ = j;
    if (groupingColumn_ < 0)
        fail(64, 0, 0, calc::errName(groupingName_));
    // Keeps the column's place as it was before the removal below, counted from 1, for looking up
    // value labels.
    labelColumn_ = groupingColumn_ + 1;
    const char type = main_.types[static_cast<std::size_t>(groupingColumn_)];
    categorical_ = type == 'C' || type == 'c';
    const std::size_t n = static_cast<std::size_t>(main_.nent);
    const auto first = main_.values.begin() + static_cast<std::ptrdiff_t>(groupingColumn_ * n);
    grouping_.assign(first, first + static_cast<std::ptrdiff_t>(n));
    // The grouping column takes no part in the distances.
    main_.values.erase(first, first + static_cast<std::ptrdiff_t>(n));
    // Names, types and the column count must shrink together with the values, or every column
    // after the removed one would go by its neighbour's name and type.
    main_.colNames.erase(main_.colNames.begin() + groupingColumn_);
    main_.types.erase(static_cast<std::size_t>(groupingColumn_), 1);
    --main_.natt;
}

void GroupPermRun::formGroups() {
    calc::KeptGroups kept;
    // A category is named by its label, as the user knows it.
    const calc::GroupName name = [this](std::int32_t value) {
        std::string label;
        // A numeric grouping variable returns an empty label.
        if (categorical_)
            calc::GETVALUELABEL(labelColumn_, value, label, 1);
        return label;
    };
    check(calc::KEEPGROUPS(grouping_.data(), main_.nent, MaxGroups, fromSecond_ ? 2 : 1, exclude_, out_,
                           main_.rowNames, kept, name));
    takeGroups(kept);
    // Rows of excluded groups leave the matrix.
    main_.keepRows(kept.keptRows);
    // Taken after keepRows, so n_ counts the kept rows only. From here on rows are numbered within
    // the reduced matrix, while grouping_ still follows the rows as read.
    n_ = main_.nent;
    m_ = main_.natt;
}

void GroupPermRun::distances() {
    update("Calculating distance matrix...");
    // Reached, for example, when the grouping variable was the main matrix's only column.
    if (m_ < 1)
        fail(5, 1);
    // Only the Gower measures take categorical columns.
    if (measure_ < 10)
        for (char t : main_.types)
            if (t == 'C' || t == 'c')
                fail(321);
    // The product is formed in std::size_t because it outgrows 32 signed bits long before its half
    // does: 50,000 rows give 2,499,950,000.
    triangle_.assign(static_cast<std::size_t>(n_) * static_cast<std::size_t>(n_ - 1) / 2, 0.0f);
    std::vector<double> stats(static_cast<std::size_t>(m_) + 1, 0.0);
    std::int32_t request = measure_ == 7 ? 1 : (measure_ == 10 || measure_ == 11) ? 2 : 0;
    check(calc::DISTMATRIX(measure_, main_.values.data(), n_, m_, triangle_.data(), 0, main_.colNames,
                           measureName_, main_.types, request, stats.data(), 0, &main_.rowNames));
    // Swapping with an empty vector gives the memory back, which clear() need not do. Later steps
    // can use the names, types and counts of main_, but no longer its values.
    std::vector<float>().swap(main_.values);
    // The distances themselves are lost here. pairwise() can still rank each pair of groups
    // afresh, because ranks keep the order and ties of the distances as long as a float can tell
    // neighbouring ranks apart.
    if (ranked_) {
        update("Ranking distances...");
        rankInPlace(triangle_);
    }
}

void GroupPermRun::describe() {
    blank();
    describeGrouping(groupingName_);
    describeData(main_);
    line(std::string(8, ' ') + "Distance measure = " + fmt::A(measureName_, 30));
    if (ranked_)
        line(std::string(8, ' ') + "Distances were rank transformed (ties get their mean rank).");
    line(std::string(8, ' ') + "Weighting option: " + WeightTexts[weightOption_ - 1]);
}

void GroupPermRun::test() {
    update("Calculating MRPP statistics...");
    startTest(workerThreads, pairwise_);
    const std::vector<double> weights = groupWeights(sizes_, weightOption_);
    DeltaMoments m;
    // A false return means that the progress call asked to stop, hence the cancel code.
    if (!mrppMoments(
            triangle_.data(), n_, group_.data(), sizes_, weights, pool_.get(),
            [this](double f) { return progressStep(f); }, m))
        fail(50);
    // Read from the same triangle as the test, so in a ranked run these are mean ranks and not
    // mean distances.
    const std::vector<double> xi = withinGroupMeans(triangle_.data(), n_, group_.data(), sizes_);
    writeGroupTable("GROUP SIZES AND AVERAGE WITHIN-GROUP DISTANCES", xi, m);
}

// Tests every pair of groups on distances picked from the full triangle, so none is calculated
// again. Each pair is then treated as a complete run of two groups, with its own ranks, sizes and
// weights.
void GroupPermRun::pairwise() {
    const std::size_t groups = sizes_.size();
    calc::writePairwiseHeading(out_);
    std::vector<float> sub;
    std::vector<std::int32_t> rows, subGroup;
    std::size_t done = 0;
    const std::size_t total = groups * (groups - 1) / 2;
    for (std::size_t k = 0; k + 1 < groups; ++k)
        for (std::size_t l = k + 1; l < groups; ++l) {
            rows.clear();
            subGroup.clear();
            // Going through the rows in ascending order keeps rows[a] > rows[b] whenever a > b,
            // which packedIndex requires. Rows 2, 5 and 9 pick entries 12, 38 and 41.
            for (std::int32_t i = 0; i < n_; ++i) {
                const auto g = static_cast<std::size_t>(group_[static_cast<std::size_t>(i)]);
                if (g == k || g == l) {
                    rows.push_back(i);
                    subGroup.push_back(g == k ? 0 : 1);
                }
            }
            const auto count = static_cast<std::int32_t>(rows.size());
            sub.resize(static_cast<std::size_t>(count) * static_cast<std::size_t>(count - 1) / 2);
            std::size_t at = 0;
            for (std::int32_t a = 1; a < count; ++a)
                for (std::int32_t b = 0; b < a; ++b)
                    sub[at++] = triangle_[packedIndex(rows[static_cast<std::size_t>(a)],
                                                      rows[static_cast<std::size_t>(b)])];
            // Ranks among the two groups' distances, as a run of these two
            // groups alone would have them.
            if (ranked_)
                rankInPlace(sub);
            // The order must match subGroup, where 0 stands for group k and 1 for group l. Weights
            // are worked out anew from these two sizes so that they sum to 1: under option 1,
            // sizes 3 and 5 give 0.375 and 0.625 whatever the other groups hold.
            const std::vector<std::int32_t> sizes{sizes_[k], sizes_[l]};
            startPair(static_cast<double>(done), static_cast<double>(total));
            DeltaMoments m;
            if (!mrppMoments(
                    sub.data(), count, subGroup.data(), sizes, groupWeights(sizes, weightOption_),
                    pool_.get(), [this](double f) { return progressStep(f); }, m))
                fail(50);
            ++done;
            calc::writePairwiseLine(out_, groupLabel(k), groupLabel(l), m);
        }
    line(std::string(83, '-'));
}

} // namespace

void setWorkerThreads(int threads) {
    // Negative counts are stored as 0 and so mean the default as well.
    workerThreads = threads > 0 ? threads : 0;
}

void runGroupPerm() {
    // Each run needs a fresh object, because the column searches depend on labelColumn_ and
    // groupingColumn_ starting out unset.
    GroupPermRun run;
    run.run();
}

} // namespace groupperm
