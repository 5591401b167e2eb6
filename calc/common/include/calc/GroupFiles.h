// Grouping variables and the group-exclusion files.
//
// GROUPS.TMP (main matrix) and GROUPS2.TMP (second matrix), in the work
// folder, are written by the program's exclude-groups dialog in the format
// of tavrel/GroupFile.h: two heading lines (skipped here), then one
// excluded group code a line, an integer in its first ten columns.
//
// Errors (reported here through ERRREPORT):
//   50 cancel on the gauge; 60 file selector not 1 or 2;
//   65/165 too many groups/blocks; 66 one group left; 69 no group left;
//   67/167 a group/block of one row (listed in the result file);
//   122/123 GROUPS.TMP/GROUPS2.TMP unreadable (file code 7);
//   124 file missing (file code 7).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace calc {

class TextFile;

// Reads at most `capacity` codes of the exclusion file into codes[0..] and
// their number into count. selector 1: GROUPS.TMP, 2: GROUPS2.TMP. Returns
// the status. The file is kept.
int32_t READGROUPS(int32_t* codes, int32_t capacity, int32_t& count, int32_t selector);

// Numbers the groups of a grouping variable 1..G in the order in which they
// first occur down the rows; a row's group is its value truncated to an
// integer. Outputs: groupValues and groupSizes (maxGroups entries each),
// rowGroups (rows entries), groups = G.
//   mode 1: the variable defines blocks (wording and codes 165, 167).
//   reportFlag 1: a group of one row (not excluded) is listed in `result`
//     and fails with 67/167; excluded codes are listed there too.
//   exclusion: in, 2 or more reads the exclusion file `selector` into
//     excludedCodes (room for maxGroups codes); out, the number of codes
//     read (0 without exclusion). G minus that number must be at least 2.
//   rowNames: 12-character names of the rows, for the report.
//   groupName: the name the user knows a group value by (a category's
//     label), blank where it has none; a group of one row is named by it.
using GroupName = std::function<std::string(int32_t value)>;
int32_t ALLOCGROUPS(const float* values, int32_t rows, int32_t maxGroups, int32_t* groupValues,
                    int32_t* groupSizes, int32_t* rowGroups, int32_t mode, int32_t reportFlag,
                    int32_t selector, int32_t* excludedCodes, int32_t& exclusion, int32_t& groups,
                    TextFile& result, const std::vector<std::string>& rowNames,
                    const GroupName& groupName = {});

// The groups of a grouping variable that are left after the exclusion file:
// ALLOCGROUPS (groups, reportFlag 1) on the values, then the excluded groups
// taken out. identifiers and sizes of the groups kept, in order of first
// occurrence; keptRows the rows of those groups (0-based, ascending) and
// rowGroup the 0-based group of each of them. The line of excluded codes
// that ALLOCGROUPS leaves open is ended. Fails as ALLOCGROUPS does, and
// with 66 or 69 when fewer than two groups are kept.
struct KeptGroups {
    std::vector<int32_t> identifiers, sizes, keptRows, rowGroup;
    std::vector<int32_t> excluded; // the codes read from the exclusion file
};
int32_t KEEPGROUPS(const float* values, int32_t rows, int32_t maxGroups, int32_t selector, bool exclude,
                   TextFile& result, const std::vector<std::string>& rowNames, KeptGroups& out,
                   const GroupName& groupName = {});

} // namespace calc
