// FRAMEPROBE7: reads the options and the main matrix and reports the
// column totals, following the frame every calculation library follows.
// A run titled "Throw storage" or "Throw other" throws after the totals,
// as a run that meets an exhausted heap or an unforeseen condition would.
#include "calc/EntryFrame.h"
#include "calc/ErrorReport.h"
#include "calc/FieldFormat.h"
#include "calc/MatrixReader.h"
#include "calc/OptValues.h"
#include "calc/OptionsReader.h"

#include <new>
#include <stdexcept>

using tavrel::options::Item;

// The body catches nothing itself, so what it throws leaves it for the entry macro to deal with;
// the run tests expect the entry to return normally with the error written.
TAVREL_CALC_ENTRY(FRAMEPROBE7) {
    if (calc::BINDGAUGE() != 0)
        return;
    calc::BEGINRUN();
    calc::TextFile out;
    if (calc::OPENRESULT(out) != 0)
        return calc::COMMONEXIT();
    std::int32_t status = 0, fileCode = 0, row = 0;
    // READOPTS hands its failure back in three values and ERRREPORT writes it, whereas a
    // READMATRIX failure below needs no report here.
    if (calc::READOPTS(status, fileCode, row) != 0) {
        calc::ERRREPORT(status, fileCode, row);
        return calc::COMMONEXIT();
    }
    out.writeLine("");
    out.writeLine("");
    out.writeLine(std::string(10, '*') + " Column totals " + std::string(10, '*'));
    std::int16_t mo = 0, dd = 0, hh = 0, mi = 0, ss = 0;
    calc::DATESTAMP(out, 1, mo, dd, hh, mi, ss);
    out.writeLine(std::string(calc::fmt::trimRight(calc::OPTVALS().text(Item::Description))));
    calc::MATNAMES(out, 0);
    calc::MATNAMES(out, 1);

    calc::UPDATE("Reading main matrix", calc::cancelFlag());
    if (calc::CANCELCHECK(calc::cancelFlag()) != 0)
        return calc::COMMONEXIT();
    calc::CalcMatrix m;
    if (calc::READMATRIX("WORK.QEL", 1, 1, 1, 1, 0, m) != 0)
        return calc::COMMONEXIT();
    out.writeLine(calc::fmt::I(m.nent, 8) + " " + m.rowEntity + calc::fmt::I(m.natt, 8) + " " + m.colEntity);
    // Starts at -1 so that thousandth 0 is shown: two columns give 0 and 1000, a single column
    // gives no call.
    std::int32_t lastShown = -1;
    for (std::int32_t j = 0; j < m.natt; ++j) {
        double total = 0.0;
        for (std::int32_t i = 0; i < m.nent; ++i)
            total += m.at(i, j);
        out.writeLine(m.colNames[static_cast<std::size_t>(j)] + calc::fmt::F(total, 12, 5) +
                      calc::fmt::E(total, 12, 4));
        // Checked after the line is written, so a cancelled run keeps this column's total. The
        // step only tells of the cancel, so error 50 is reported here.
        if (calc::gaugeStepCancelled(0, m.natt - 1, j, lastShown)) {
            calc::ERRREPORT(50, 0, 0);
            return calc::COMMONEXIT();
        }
    }
    // Trailing blanks are trimmed, as they would make both comparisons fail.
    const std::string title(calc::fmt::trimRight(calc::OPTVALS().text(Item::Description)));
    if (title == "Throw storage")
        throw std::bad_alloc();
    if (title == "Throw other")
        throw std::runtime_error("probe");
    out.writeLine("");
    out.writeLine(std::string(10, '*') + " Operation completed " + std::string(10, '*'));
    calc::DATESTAMP(out, 2, mo, dd, hh, mi, ss);
    calc::COMMONEXIT();
}
