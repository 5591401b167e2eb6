// The fusion-cycle report and the distance listing of the result file.
#pragma once

#include "hierjoin7/ClusterState.h"

#include "calc/TextFile.h"

#include <cstdint>
#include <string>
#include <vector>

namespace hierjoin {

// Scientific form with one digit before the point, `decimals` decimals and a
// two-digit exponent, right-aligned in w columns (1.2345E-01 in 10 columns
// with 4 decimals); asterisks when it does not fit.
std::string scaledExponent(double value, int w, int decimals);

struct CycleReportInput {
    std::int32_t t = 0;
    float objective = 0;
    std::int32_t i = 0, j = 0;
    std::int32_t level = 1; // 1 none, 2 short, 3 long
    bool euclideanWard = false;
    double tss = 0;
    std::string entityName; // 12 characters: what the clustered items are
};

// CLUSTERCYCLE: after MERGEGROUPS of cycle t writes the report lines of the
// level and walks the new group i: each member's depth counter grows by 1
// and its name is copied into workNames (in chain order). A failing write
// ends the writing, never the walk.
void CLUSTERCYCLE(calc::TextFile& out, const CycleReportInput& in, ClusterState& s,
                  std::vector<std::string>& workNames, const std::vector<std::string>& itemNames);

// LISTDISTANCES: the squared distances D, a row a block, 10 values a line.
void LISTDISTANCES(calc::TextFile& out, const ClusterState& s, const std::vector<std::string>& itemNames);

} // namespace hierjoin
