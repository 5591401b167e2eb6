/*
 * Carries out the shuffle from the options to the report. runPermuteData hands setDefaults and
 * permute to runWithOptions; permute reads the chosen matrix and its category names, restarts the
 * generator, lets shuffleColumns rearrange the values in place and passes the matrix to writeTemp.
 * The report comes last, so it names a file that has already been written in full. A failed step
 * makes permute return at once, and the steps after it do not run.
 */
#include "permutedata7/PermuteData.h"

#include "calc/CategoryRecords.h"
#include "calc/Clock.h"
#include "calc/EntryFrame.h"
#include "calc/GaugeShares.h"
#include "calc/ErrorReport.h"
#include "calc/FieldFormat.h"
#include "calc/OptValues.h"
#include "calc/OptionsReader.h"
#include "calc/Permutations.h"
#include "calc/Random.h"
#include "calc/ReplacedFile.h"
#include "calc/ResultFileRun.h"
#include "calc/SheetWriter.h"
#include "calc/SizeCheck.h"
#include "calc/TextFile.h"
#include "tavrel/WorkFiles.h"

#include <cstdio>
#include <numeric>
#include <string>
#include <vector>

using tavrel::options::Item;

namespace permutedata {

namespace {

namespace wf = tavrel::workfiles;
namespace fmt = calc::fmt;

// One index k, from 0 to 2, picks the same matrix in all four tables, so their entries must stay
// in the same order.
const char* const WorkNames[] = {wf::WorkMatrix, wf::WorkMatrix2, wf::WorkMatrix3};
const char* const TempNames[] = {wf::TempMatrix, wf::TempMatrix2, wf::TempMatrix3};
const char* const SlotNames[] = {"main", "second", "traits"};
const std::int32_t WriteCodes[] = {11, 12, 60};

std::string trimmed(const std::string& s) {
    return std::string(fmt::trimLeft(fmt::trimRight(s)));
}

// Writes the shuffled matrix with its category records to the TEMP file of
// slot k, replacing an older one only when complete.
std::int32_t writeTemp(int k, calc::CalcMatrix& m, const calc::CategoryNames& categories) {
    // A return before commit leaves an older TEMP matrix as it was.
    calc::ReplacedFile target(TempNames[k]);
    std::FILE* sheet = std::fopen(target.temporary().c_str(), "wb");
    if (!sheet)
        return calc::ERRREPORT(10, WriteCodes[k], 0);
    if (const std::int32_t st = calc::WRITESHEET(sheet, m.nent, m.natt, m.values.data(), m.rowNames,
                                                 m.colNames, m.types, m.rowEntity, m.colEntity, 0, 1, 0);
        st != 0) {
        if (sheet)
            std::fclose(sheet);
        return st;
    }
    // The end record has to follow the category records, so it is written here after them.
    static const unsigned char eofRecord[4] = {1, 0, 0, 0};
    bool written = calc::WRITECATEGORIES(sheet, categories);
    // The call stands left of && so that it runs even after an earlier failure. For fclose below
    // this matters twice: the file is closed in any case, and an error that shows only when
    // buffered data is flushed still counts.
    written = std::fwrite(eofRecord, 1, 4, sheet) == 4 && written;
    written = std::fclose(sheet) == 0 && written;
    if (!written || !target.commit())
        return calc::ERRREPORT(-9, WriteCodes[k], 0);
    return 0;
}

} // namespace

std::int32_t shuffleColumns(calc::CalcMatrix& m, std::int32_t& s1, std::int32_t& s2, std::int32_t& s3) {
    const auto n = static_cast<std::size_t>(m.nent);
    std::vector<std::int32_t> order(n), work(n);
    std::vector<float> column(n);
    std::int32_t shown = -1;
    for (std::int32_t j = 0; j < m.natt; ++j) {
        // The order is reset for each column, so no column starts from the permutation of the one
        // before.
        std::iota(order.begin(), order.end(), 0);
        calc::RANDPERM(order.data(), work.data(), nullptr, m.nent, s1, s2, s3);
        float* values = m.values.data() + static_cast<std::size_t>(j) * n;
        // The values are gathered into a second array because writing in place would destroy
        // values still to be read. With order {2, 0, 1} the column 5, 6, 7 becomes 7, 5, 6.
        for (std::size_t i = 0; i < n; ++i)
            column[i] = values[order[i]];
        std::copy(column.begin(), column.end(), values);
        // A cancel leaves the columns up to j shuffled and the rest untouched; permute then
        // returns without writing the matrix.
        if (calc::gaugeStepCancelled(0, m.natt - 1, j, shown))
            return calc::CANCELCHECK(1);
    }
    return 0;
}

namespace {

// If the result file cannot be opened, the function just returns; the shuffled matrix is already
// in place by then.
void report(int k, const calc::CalcMatrix& m, std::int32_t startSeed) {
    calc::TextFile out;
    if (!calc::openReport(out, "Shuffle Data", {k + 1}))
        return;
    out.writeLine("");
    out.writeLine("Each column of the " + std::string(SlotNames[k]) +
                  " matrix was shuffled by its own random permutation");
    out.writeLine("of the rows (Fisher-Yates), independently of the other columns.");
    out.writeLine("Row names, column names and column types are unchanged.");
    out.writeLine("");
    out.writeLine("Rows (" + trimmed(m.rowEntity) + "):" + fmt::I(m.nent, 10));
    out.writeLine("Columns (" + trimmed(m.colEntity) + "):" + fmt::I(m.natt, 10));
    out.writeLine("Random number seed (from the clock):" + fmt::I(startSeed, 8));
    out.writeLine("");
    out.writeLine(std::string("Shuffled matrix written to ") + TempNames[k]);
    out.writeLine("");
    calc::closeReport(out);
}

void setDefaults(calc::OptValues& o) {
    o.setI(Item::MatrixOption, 1);
}

void permute() {
    const calc::OptValues& o = calc::OPTVALS();
    const int k = calc::matrixSlot(o.i(Item::MatrixOption));
    calc::UPDATE("Reading matrix", calc::cancelFlag());
    calc::CalcMatrix m;
    if (calc::readSlotMatrix(k, m) != 0)
        return;
    const calc::CategoryNames categories = calc::READCATEGORIES(WorkNames[k], m.natt);

    // The generator restarts from the clock, as every randomization here
    // does when the user gives no seed.
    const calc::LocalDateTime now = calc::localNow();
    const std::int32_t startSeed = -(100 * now.second + now.hundredths);
    // UNIFRAND gets its own copy of the seed, so the report can show the starting value whatever
    // the call does to it.
    std::int32_t seed = startSeed, s1 = 0, s2 = 0, s3 = 0;
    calc::RANDSTATE.initialised = false;
    calc::UNIFRAND(seed, s1, s2, s3);

    // The shuffle and the file on one bar, by their work for each value:
    // a draw and a swap, then about four times that to write it.
    calc::GaugeShares bar({1.0, 4.0});
    bar.enter(0);
    calc::UPDATE("Shuffling columns", calc::cancelFlag());
    if (shuffleColumns(m, s1, s2, s3) != 0)
        return;
    bar.enter(1);
    calc::UPDATE("Writing shuffled matrix", calc::cancelFlag());
    if (writeTemp(k, m, categories) != 0)
        return;
    // Suppress drops only the report; the shuffled matrix is written either way.
    if (o.i(Item::Suppress) != 1)
        report(k, m, startSeed);
}

} // namespace

void runPermuteData() {
    calc::runWithOptions(setDefaults, permute);
}

} // namespace permutedata
