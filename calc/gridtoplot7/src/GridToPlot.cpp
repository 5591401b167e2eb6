/*
 * Turns one work matrix into a graph file whose axes are the matrix's first columns, copied
 * without calculation. runGridToPlot hands setDefaults and writeGraph to the shared options
 * runner; writeGraph reads the chosen matrix, has writeMatrixGraph check and write it, and then
 * reports. Each stage stops at a non-zero status, so the report describes a graph file that
 * already stands under its final name.
 */
#include "gridtoplot7/GridToPlot.h"

#include "calc/EntryFrame.h"
#include "calc/ErrorReport.h"
#include "calc/FieldFormat.h"
#include "calc/GraphFile.h"
#include "calc/OptValues.h"
#include "calc/OptionsReader.h"
#include "calc/ReplacedFile.h"
#include "calc/ResultFileRun.h"
#include "calc/TextFile.h"
#include "tavrel/WorkFiles.h"

#include <algorithm>
#include <string>

using tavrel::options::Item;

namespace gridtoplot {

namespace {

namespace fmt = calc::fmt;

constexpr std::int32_t GraphWriteCode = 13;

const char* const SlotNames[] = {"main", "second", "traits"};

std::string trimmed(const std::string& s) {
    return std::string(fmt::trimLeft(fmt::trimRight(s)));
}

} // namespace

std::int32_t axesWritten(const calc::ExactMatrix& m) {
    return std::min<std::int32_t>(m.natt, calc::GraphMaxAxes);
}

std::int32_t writeMatrixGraph(const calc::ExactMatrix& m, const std::string& path, const std::string& title) {
    if (m.nent <= 0 || m.natt <= 0)
        return calc::ERRREPORT(323, 0, 0);
    const std::int32_t k = axesWritten(m);
    // Only the columns to be written are checked: with 8 columns, a categorical seventh does not
    // stop the run. A column beyond the end of the types string counts as 'Q' and passes.
    for (std::int32_t j = 0; j < k; ++j) {
        const char type =
            j < static_cast<std::int32_t>(m.types.size()) ? m.types[static_cast<std::size_t>(j)] : 'Q';
        if (type == 'C' || type == 'c')
            return calc::ERRREPORT(322, 0, 0);
    }
    if (path.empty())
        return calc::ERRREPORT(-8, GraphWriteCode, 0);
    calc::ReplacedFile target(path);
    std::int32_t status = 0;
    // The scores are the matrix's first k columns: its values are stored
    // column by column with the rows as leading dimension, as the writer
    // takes them.
    calc::writeGivenGraph(target.temporary(), title, k, k, m.nent, m.values.data(), m.rowNames, 2, status);
    // Returning before commit() leaves whatever stands at path untouched.
    if (status != 0)
        return status;
    if (!target.commit())
        return calc::ERRREPORT(-9, GraphWriteCode, 0);
    return 0;
}

namespace {

// k is the matrix slot counted from 0, as SlotNames needs it, while openReport gets the number
// counted from 1. If the report cannot be opened, the graph file is already complete and stays.
void report(int k, const calc::ExactMatrix& m, const std::string& path) {
    calc::TextFile out;
    if (!calc::openReport(out, "Matrix To Graph", {k + 1}))
        return;
    out.writeLine("");
    const std::int32_t axes = axesWritten(m);
    out.writeLine("Rows (" + trimmed(m.rowEntity) + ") written as graph items:" + fmt::I(m.nent, 8));
    out.writeLine("Columns (" + trimmed(m.colEntity) + ") written as axes:     " + fmt::I(axes, 8));
    if (m.natt > axes) {
        out.writeLine("The " + std::string(SlotNames[k]) + " matrix has " + std::to_string(m.natt) +
                      " columns; a graph file holds " + std::to_string(calc::GraphMaxAxes) + " axes,");
        out.writeLine("so only the first " + std::to_string(axes) + " columns were written.");
    }
    out.writeLine("");
    out.writeLine("Graph file: " + path);
    out.writeLine("");
    calc::closeReport(out);
}

void setDefaults(calc::OptValues& o) {
    o.setI(Item::MatrixOption, 1);
}

void writeGraph() {
    const calc::OptValues& o = calc::OPTVALS();
    const int k = calc::matrixSlot(o.i(Item::MatrixOption));
    const std::string path = trimmed(o.text(Item::Matrix));
    calc::UPDATE("Reading matrix", calc::cancelFlag());
    calc::ExactMatrix m;
    if (calc::readSlotMatrix(k, m) != 0)
        return;
    calc::UPDATE("Writing graph file", calc::cancelFlag());
    if (writeMatrixGraph(m, path, o.text(Item::Description)) != 0)
        return;
    // Any value other than 1 gives a report.
    if (o.i(Item::Suppress) != 1)
        report(k, m, path);
}

} // namespace

void runGridToPlot() {
    calc::runWithOptions(setDefaults, writeGraph);
}

} // namespace gridtoplot
