/*
 * Builds the grids that show duplicate names within one matrix and unmatched names between two,
 * then flattens such a grid to text. Both builders put two heading rows first and then one row per
 * finding, with five entries: cell and name on the left, a blank, cell and name on the right.
 * ResultLines() depends on that order.
 */
#include "matrix/core/NameCheckReport.h"

#include "base/core/FileUtils.h"
#include "matrix/core/CellReference.h"

namespace tavrel::app {

namespace {

// Limits a position to the largest 32-bit signed value, so that a huge one cannot turn negative in
// the cast.
std::int32_t clampIndex(std::size_t value) {
    return value > 0x7fffffffu ? 0x7fffffff : static_cast<std::int32_t>(value);
}

} // namespace

NameCheckGrid NameCheckReport::Duplicates(const std::string& slotName, const std::string& entity, bool rows,
                                          const std::vector<std::string>& names,
                                          const std::vector<NamePair>& pairs, std::uint64_t count) {
    NameCheckGrid grid;
    // The total comes from the caller and not from the pairs, so it can differ from the number of
    // rows listed.
    grid.caption = slotName + " Matrix Duplicate " + entity + " Names";
    grid.countText = std::to_string(count) + " duplicates found";
    grid.explanation =
        "All row and column labels (e.g., sample unit names in column A and species codes in row "
        "4) must be unique.  Duplicate names are not allowed.";
    grid.rows.reserve(pairs.size() + 2);
    grid.rows.push_back({slotName + " Matrix", "", "", "", ""});
    grid.rows.push_back({"Cell", entity, "", "Cell", entity});
    // Row names lie in column 0 from row 4 on, column names in row 3 from column 1 on. Position 2
    // is therefore column 0, row 6 for a row name, and column 3, row 3 for a column name.
    auto reference = [rows](std::size_t i) {
        return rows ? CellReference(0, clampIndex(i + 4)) : CellReference(clampIndex(i + 1), 3);
    };
    // Both positions of a pair must lie within the names, as they are used here without a bounds
    // test.
    for (const NamePair& p : pairs)
        grid.rows.push_back({reference(p.first), names[p.first], "", reference(p.second), names[p.second]});
    return grid;
}

NameCheckGrid NameCheckReport::Unmatched(int kind, const std::string& entityA, const std::string& entityB,
                                         const std::vector<std::string>& a, const std::vector<std::string>& b,
                                         const std::vector<std::size_t>& positions) {
    NameCheckGrid grid;
    const std::string other = kind == 1 ? "Second" : "Traits";
    grid.caption = "Main " + entityA + " and " + other + " " + entityB + " Unmatched Names";
    grid.countText = std::to_string(positions.size()) + " unmatched found";
    grid.explanation = kind == 1
                           ? "All row labels (e.g., sample unit names in column A) in the main and second "
                             "matrices must match."
                           : "All column labels in the main matrix and row labels in the traits matrix "
                             "must match.";
    grid.rows.reserve(positions.size() + 2);
    grid.rows.push_back({"Main Matrix", "", "", other + " Matrix", ""});
    grid.rows.push_back({"Cell", entityA, "", "Cell", entityB});
    // One position serves both lists. For position 2 the right side is column 0, row 6; the left
    // is the same cell for kind 1, otherwise column 3, row 3. Where one list is shorter, its name
    // is left blank but its cell is still given.
    for (std::size_t i : positions) {
        const std::string refA =
            kind == 1 ? CellReference(0, clampIndex(i + 4)) : CellReference(clampIndex(i + 1), 3);
        grid.rows.push_back({refA, i < a.size() ? a[i] : std::string(), "",
                             CellReference(0, clampIndex(i + 4)), i < b.size() ? b[i] : std::string()});
    }
    return grid;
}

std::vector<std::string> NameCheckReport::ResultLines(const NameCheckGrid& grid) {
    std::vector<std::string> lines;
    lines.reserve(grid.rows.size());
    // Entry 2, the blank between the two sides, is left out, because the padding to 13 already
    // separates the columns.
    for (const auto& row : grid.rows)
        lines.push_back(PadRight(row[0], 13) + PadRight(row[1], 13) + PadRight(row[3], 13) +
                        PadRight(row[4], 13));
    return lines;
}

} // namespace tavrel::app
