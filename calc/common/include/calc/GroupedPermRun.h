// What the permutation tests of groups (MRPP and blocked MRPP) share
// besides the steps of every run: the groups kept and their labels, the
// worker pool, the progress of the whole test and of the pairwise tests on
// the gauge, the group-size table before the test's statistics, and the
// description lines of the grouping and the data.
#pragma once

#include "calc/DeltaTest.h"
#include "calc/GroupFiles.h"
#include "calc/MatrixReader.h"
#include "calc/RunSteps.h"
#include "calc/WorkerPool.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace calc {

class GroupedPermRun : public RunSteps {
  protected:
    static constexpr std::int32_t MaxGroups = 1000;

    // The groups kept by KEEPGROUPS: their values, sizes and each row's
    // group (from 0).
    void takeGroups(KeptGroups& kept);
    // Group k's value label when the grouping variable is categorical and
    // the label is not blank; else its value.
    std::string groupLabel(std::size_t k);

    // The whole test starts: a pool of `threads` workers (0: as many as
    // the machine has), and the test's share of the gauge (all of it, or
    // one part in as many as there are groups when the pairwise tests follow).
    void startTest(int threads, bool pairwise);
    // Pair `done` of `total` pairwise tests starts: its share of the rest.
    void startPair(double done, double total);
    // A step of the running test, `fraction` of it done; false when the
    // user cancelled.
    bool progressStep(double fraction);

    // "Groups were defined by values of: " and the grouping variable.
    void describeGrouping(const std::string& groupingName);
    // "Input data has: " the rows and columns of `main`.
    void describeData(const CalcMatrix& main);
    // The table of the groups' sizes and average distances under `title`,
    // then the test's statistics.
    void writeGroupTable(std::string_view title, const std::vector<double>& averages, const DeltaMoments& m);

    bool categorical_ = false;
    std::int32_t labelColumn_ = 0;          // 1-based column of the grouping variable, for its value labels
    std::vector<std::int32_t> identifiers_; // value of each group kept
    std::vector<std::int32_t> sizes_;
    std::vector<std::int32_t> group_; // 0-based group of each row kept
    std::int32_t n_ = 0, m_ = 0;
    std::unique_ptr<WorkerPool> pool_;

  private:
    std::int32_t shown_ = -1;
    double progressFrom_ = 0.0, progressSpan_ = 1.0;
};

} // namespace calc
