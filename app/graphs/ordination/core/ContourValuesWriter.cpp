/*
 * Saves the contour surface's 100 x 100 nodes, choosing the output form from the path. Both
 * branches walk the grid alike, skip missing nodes so that their cells stay empty, and hand
 * failures back through `error`; a workbook counts as written only once commit succeeds.
 */
#include "graphs/ordination/core/ContourValuesWriter.h"

#include "workbook/core/CsvWorkbookConversion.h"
#include "workbook/core/SheetGrid.h"
#include "workbook/core/WorkbookFileTypes.h"
#include "workbook/core/WorkbookWriter.h"

#include <cstdio>
#include <filesystem>

namespace graphs {

bool writeContourValues(const ContourGrid& grid, const std::string& path, std::string& error) {
    constexpr int S = ContourGrid::kSteps;
    // An unfilled grid has no nodes, and at() checks no bounds, so the size test must come before
    // the loops.
    if (grid.nodes.size() != static_cast<std::size_t>(S * S)) {
        error = "There are no contour values to save.";
        return false;
    }
    if (tavrel::app::IsXlsxFile(path)) {
        tavrel::app::WorkbookWriter w;
        if (!w.open(path, std::filesystem::path(path).stem().string())) {
            error = w.error();
            return false;
        }
        // Row by row from the top: row r holds vertical node 99 - r.
        for (int r = 0; r < S; ++r)
            for (int a = 0; a < S; ++a) {
                // The vertical index is turned over: r = 0 reads node 99 and r = 99 reads node 0,
                // which puts the highest node on top.
                const float v = grid.at(a, S - 1 - r);
                if (!contourMissing(v) &&
                    !w.writeNumber(static_cast<std::uint32_t>(r), static_cast<std::uint32_t>(a), v)) {
                    error = w.error();
                    return false;
                }
            }
        if (!w.commit()) {
            error = w.error();
            return false;
        }
        return true;
    }
    tavrel::app::SheetGrid sheet;
    char buf[32];
    for (int r = 0; r < S; ++r)
        for (int a = 0; a < S; ++a) {
            const float v = grid.at(a, S - 1 - r);
            if (contourMissing(v))
                continue;
            // Nine significant digits are enough to read a float back as the same value.
            std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
            sheet.addCell(static_cast<std::uint32_t>(r), static_cast<std::uint32_t>(a), buf);
        }
    sheet.finish();
    return tavrel::app::SheetToCsv(sheet, path, error);
}

} // namespace graphs
