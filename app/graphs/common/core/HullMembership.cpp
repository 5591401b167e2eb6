/*
 * Works out which rows fall inside which group hulls and turns the answer into text.
 * buildHullMembership fills a row-by-group table with pixelInPolygon; hullIntersection reduces it
 * to one flag per row, and the two CSV functions write either the table or those flags. Rows and
 * groups are matched by position, so the names must be in the table's order.
 */
#include "graphs/common/core/HullMembership.h"

namespace graphs {

bool pixelInPolygon(const std::vector<Pixel>& polygon, int x, int y) {
    // Half-pixel centres never share a y with a whole-number vertex, so no scan line passes
    // through a corner. For the square (0,0), (4,0), (4,4), (0,4), pixel (3,3) gets cross 2 on the
    // right edge and winding 1; pixel (4,3) gets -2 there and stays outside.
    const double cx = x + 0.5, cy = y + 0.5;
    int winding = 0;
    const std::size_t n = polygon.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Pixel& a = polygon[i];
        const Pixel& b = polygon[(i + 1) % n];
        const double cross = (b.x - a.x) * (cy - a.y) - (cx - a.x) * (b.y - a.y);
        if (a.y <= cy) {
            if (b.y > cy && cross > 0)
                ++winding;
        } else if (b.y <= cy && cross < 0) {
            --winding;
        }
    }
    return winding != 0;
}

HullMembershipTable buildHullMembership(const std::vector<std::int32_t>& codes,
                                        const std::vector<std::int32_t>& groups, const GroupHulls& hulls,
                                        const std::function<Pixel(std::int32_t row)>& pixelOf,
                                        std::size_t rows) {
    HullMembershipTable t;
    t.groups = groups;
    t.in.assign(rows, std::vector<char>(groups.size(), 0));
    std::vector<Pixel> pixels(rows);
    for (std::size_t r = 0; r < rows; ++r)
        pixels[r] = pixelOf(static_cast<std::int32_t>(r));
    for (std::size_t g = 0; g < groups.size(); ++g) {
        // A negative code becomes a huge index here and is dropped by the range test.
        const auto c = static_cast<std::size_t>(groups[g]);
        if (c >= hulls.hulls.size() || hulls.hulls[c].size() <= 2)
            continue;
        std::vector<Pixel> polygon;
        const auto& h = hulls.hulls[c];
        // Hull entries are row numbers and must be below rows. The last one is left out;
        // pixelInPolygon joins the last vertex to the first itself.
        for (std::size_t k = 0; k + 1 < h.size(); ++k)
            polygon.push_back(pixels[static_cast<std::size_t>(h[k])]);
        for (std::size_t r = 0; r < rows; ++r)
            t.in[r][g] = pixelInPolygon(polygon, pixels[r].x, pixels[r].y) ? 1 : 0;
    }
    // Must run after the geometric test, which would overwrite it: a row on its hull's right or
    // bottom border tests as outside.
    for (std::size_t r = 0; r < rows && r < codes.size(); ++r)
        for (std::size_t g = 0; g < groups.size(); ++g)
            if (codes[r] == groups[g])
                t.in[r][g] = 1;
    return t;
}

std::vector<char> hullIntersection(const HullMembershipTable& table, const std::vector<int>& selected) {
    std::vector<char> inside(table.in.size(), 0);
    // Without this return the loop would mark every row, since all starts true.
    if (selected.empty())
        return inside;
    for (std::size_t r = 0; r < table.in.size(); ++r) {
        bool all = true;
        for (int g : selected)
            all = all && table.in[r][static_cast<std::size_t>(g)];
        inside[r] = all ? 1 : 0;
    }
    return inside;
}

std::string membershipTableCsv(const HullMembershipTable& table, const HullMembershipNames& names) {
    std::string out = names.rowEntity + "," + names.groupVariable;
    for (const std::string& g : names.groupNames)
        out += "," + g;
    out += "\n";
    for (std::size_t r = 0; r < table.in.size(); ++r) {
        // A missing name leaves an empty cell, so the flags stay in their columns.
        out += (r < names.rowNames.size() ? names.rowNames[r] : std::string()) + "," +
               (r < names.rowGroupNames.size() ? names.rowGroupNames[r] : std::string());
        for (char v : table.in[r])
            out += v ? ",1" : ",0";
        out += "\n";
    }
    return out;
}

std::string membershipMatrixCsv(const std::vector<char>& inside, const HullMembershipNames& names,
                                const std::string& membershipName) {
    std::string out = std::to_string(inside.size()) + "," + names.rowEntity + "\n";
    out += "1,Membership\n,C\n," + membershipName + "\n";
    for (std::size_t r = 0; r < inside.size(); ++r)
        out +=
            (r < names.rowNames.size() ? names.rowNames[r] : std::string()) + (inside[r] ? ",1\n" : ",0\n");
    return out;
}

} // namespace graphs
