// Group-membership variables: one categorical column per chosen number of
// groups, added to the second matrix and written as TEMP2.QEL.
#pragma once

#include "hierjoin7/ClusterState.h"

#include "calc/TextFile.h"

#include <cstdint>
#include <string>
#include <vector>

namespace hierjoin {

// The column name for level g: the name with the digits of g written from
// position min(len + 1, 9 - digits) on (1-based), so they end at position 8
// at the latest; later characters stay. "Clus", 5 -> "Clus5";
// "CLUSTERS", 12 -> "CLUSTE12". 12 characters, blank-padded.
std::string groupColumnName(const std::string& name, std::int32_t g);

// Category codes of a column of group numbers: numbered in the order in
// which they first occur from row 1 down. Returns the distinct group numbers
// by code (code q = index q - 1); values are replaced by their codes.
std::vector<std::int32_t> firstOccurrenceCodes(double* column, std::int32_t n);

struct GroupVariableOptions {
    std::int32_t firstLevel = 0; // g0, item 27
    std::string name;            // item 28
    bool everyLevel = false;     // item 29: every level from g0 down to 2
};

// The group-variable step of the fusion cycles. Prepares the second matrix at
// the first level, fills a column per level and writes TEMP2.QEL at the last.
class GroupVariables {
  public:
    GroupVariables(GroupVariableOptions options, std::int32_t n, std::string mainRowEntity,
                   bool secondMatrixPresent);

    // Cycle t has left g = n - t groups. itemNames may be replaced by the
    // second matrix's row names at the first level. Returns the status
    // (reported where detected).
    std::int32_t step(std::int32_t g, const ClusterState& s, std::vector<std::string>& itemNames,
                      calc::TextFile& out);

    std::int32_t variableCount() const { return v_; }

  private:
    std::int32_t prepare(std::vector<std::string>& itemNames, calc::TextFile& out);
    std::int32_t GROUPCOLUMN(const ClusterState& s, std::int32_t c, std::int32_t g);
    std::int32_t ADDGROUPVARS();

    GroupVariableOptions opt_;
    std::int32_t n_;
    std::int32_t v_;
    bool second_;
    bool active_ = false;
    bool done_ = false;
    std::int32_t c0_ = 0, C_ = 0, next_ = 0;
    // n x C column by column, in double precision: the second matrix's own
    // columns go back to the file exactly as it held them.
    std::vector<double> values_;
    std::vector<std::string> rowNames_, colNames_;
    std::string types_;
    std::string rowEntity_, colEntity_;
};

} // namespace hierjoin
