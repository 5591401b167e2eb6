// Which group hulls hold each row of a graph, worked on whole pixels at the
// graph's current scale, the intersection of chosen hulls, and the two
// comma-separated outputs: the whole membership table, or a one-column
// matrix marking the rows inside the intersection.
#pragma once

#include "graphs/common/core/ConvexHull.h"
#include "graphs/common/core/GdiRaster.h"

#include <functional>
#include <string>
#include <vector>

namespace graphs {

// A pixel is inside when its centre lies inside the polygon by the winding
// rule, so points on the right or bottom border are outside.
bool pixelInPolygon(const std::vector<Pixel>& polygon, int x, int y);

struct HullMembershipTable {
    std::vector<std::int32_t> groups;  // the listed categories, in list order
    std::vector<std::vector<char>> in; // per row, per listed group: inside its hull
};

// pixelOf maps a row to its pixel. A group whose hull has 2 entries or
// fewer has no region; a row always counts inside its own group's hull.
HullMembershipTable buildHullMembership(const std::vector<std::int32_t>& codes,
                                        const std::vector<std::int32_t>& groups, const GroupHulls& hulls,
                                        const std::function<Pixel(std::int32_t row)>& pixelOf,
                                        std::size_t rows);

// Rows inside every selected group's hull (positions into groups); none
// when nothing is selected.
std::vector<char> hullIntersection(const HullMembershipTable& table, const std::vector<int>& selected);

struct HullMembershipNames {
    std::string rowEntity, groupVariable;
    std::vector<std::string> rowNames, groupNames; // per row; per listed group
    std::vector<std::string> rowGroupNames;        // per row: its group's name
};

// The whole table: a header line, then one line per row.
std::string membershipTableCsv(const HullMembershipTable& table, const HullMembershipNames& names);
// A one-column matrix file: 1 for rows in the intersection, else 0.
std::string membershipMatrixCsv(const std::vector<char>& inside, const HullMembershipNames& names,
                                const std::string& membershipName);

} // namespace graphs
