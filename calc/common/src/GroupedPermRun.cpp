/*
 * Carries the steps a permutation test on groups needs around its calculation: it takes over the
 * groups, starts the worker pool, maps progress onto one gauge and writes the descriptive text and
 * the group table. takeGroups has to come first, since the progress shares are divided by the
 * number of groups.
 */
#include "calc/GroupedPermRun.h"

#include "calc/EntryFrame.h"
#include "calc/FieldFormat.h"
#include "calc/ValueLabels.h"

#include <algorithm>
#include <utility>

namespace calc {

// The three vectors are moved out of `kept`; its keptRows and excluded lists stay with the caller.
void GroupedPermRun::takeGroups(KeptGroups& kept) {
    identifiers_ = std::move(kept.identifiers);
    sizes_ = std::move(kept.sizes);
    group_ = std::move(kept.rowGroup);
}

// Falls back to the identifier's number when the column is not categorical or the label is blank.
std::string GroupedPermRun::groupLabel(std::size_t k) {
    if (categorical_) {
        std::string label;
        GETVALUELABEL(labelColumn_, identifiers_[k], label, 1);
        std::string shown(fmt::trimRight(label));
        if (!shown.empty())
            return shown;
    }
    return std::to_string(identifiers_[k]);
}

void GroupedPermRun::startTest(int threads, bool pairwise) {
    pool_ = std::make_unique<WorkerPool>(threads);
    // With pairwise tests to follow, the main test gets only 1/groups of the gauge: a quarter for
    // 4 groups.
    progressSpan_ = pairwise ? 1.0 / static_cast<double>(identifiers_.size()) : 1.0;
}

void GroupedPermRun::startPair(double done, double total) {
    const auto groups = static_cast<double>(identifiers_.size());
    // The pairs share the rest evenly. With 4 groups and 6 pairs, after 2 are done the next starts
    // at 0.25 + 0.75 * 2 / 6 = 0.5 and spans 0.125.
    progressFrom_ = 1.0 / groups + (1.0 - 1.0 / groups) * done / total;
    progressSpan_ = (1.0 - 1.0 / groups) / total;
}

// `fraction` runs from 0 to 1 within the current test. True means carry on, false that the user
// cancelled.
bool GroupedPermRun::progressStep(double fraction) {
    const auto permille = static_cast<std::int32_t>(1000.0 * (progressFrom_ + progressSpan_ * fraction));
    return !gaugeStepCancelled(0, 1000, std::clamp(permille, 0, 1000), shown_);
}

void GroupedPermRun::describeGrouping(const std::string& groupingName) {
    line(std::string(8, ' ') + "Groups were defined by values of: " + fmt::A(groupingName, 12));
}

void GroupedPermRun::describeData(const CalcMatrix& main) {
    line(std::string(8, ' ') + "Input data has: " + fmt::I(n_, 8) + " " +
         std::string(fmt::trimRight(main.rowEntity)) + " by" + fmt::I(m_, 8) + " " +
         fmt::leftAligned(main.colEntity, 12));
}

void GroupedPermRun::writeGroupTable(std::string_view title, const std::vector<double>& averages,
                                     const DeltaMoments& m) {
    blank();
    line(title);
    line("Group" + std::string(21, ' ') + "Size    Average distance");
    line(std::string(56, '-'));
    // `averages` must hold one entry per group, in the same order as sizes_.
    for (std::size_t k = 0; k < sizes_.size(); ++k)
        line(fmt::A(groupLabel(k), 20) + fmt::I(sizes_[k], 10) + fmt::G(averages[k], 20, 8));
    line(std::string(56, '-'));
    blank();
    writeDeltaTest(out_, m);
}

} // namespace calc
