// The frames shared by the runs written as one function.
//
// runWithResultFile: for the runs that open RESULT.TXT before reading their
// options: bind the gauge, open the result file, read the options, write the
// banner, the date and the two matrix names, run the body with storage
// exhaustion reported as error 9, then the closing date and the common exit.
//
// runWithOptions: for the runs that read their options first and write
// RESULT.TXT only when the user has not suppressed the report; openReport
// starts that report.
#pragma once

#include "calc/EntryFrame.h"
#include "calc/ErrorReport.h"
#include "calc/OptionsReader.h"
#include "calc/TextFile.h"
#include "tavrel/WorkFiles.h"

#include <cstdint>
#include <initializer_list>
#include <new>
#include <string>
#include <string_view>

namespace calc {

// `body(out)` returns the run's status (0 when it finished); it writes its
// own closing lines. `banner` is the title line written after two blank
// lines.
template <typename Body> void runWithResultFile(const std::string& banner, Body&& body) {
    BEGINRUN(ErrTableVersion::Full);
    if (BINDGAUGE() != 0) {
        COMMONEXIT();
        return;
    }
    TextFile out;
    if (!out.open(tavrel::workfiles::ResultFile, TextFile::Mode::Write)) {
        ERRREPORT(-8, 16, 0);
        COMMONEXIT();
        return;
    }
    std::int16_t mo = 0, dd = 0, hh = 0, mi = 0, ss = 0;
    std::int32_t st = 0, fc = 0, row = 0;
    if (READOPTS(st, fc, row) != 0) {
        ERRREPORT(st, fc, row);
    } else {
        out.writeLine("");
        out.writeLine("");
        out.writeLine(banner);
        DATESTAMP(out, 1, mo, dd, hh, mi, ss);
        MATNAMES(out, 0);
        MATNAMES(out, 1);
        try {
            body(out);
        } catch (const std::bad_alloc&) {
            ERRREPORT(9, 0, 0);
        }
    }
    DATESTAMP(out, 2, mo, dd, hh, mi, ss);
    out.close();
    COMMONEXIT();
}

// `defaults(OPTVALS())` sets the run's option defaults before the options
// file is read. `body()` reports its own failures and returns; storage
// exhaustion anywhere in it is error 9.
template <typename Defaults, typename Body> void runWithOptions(Defaults&& defaults, Body&& body) {
    BEGINRUN(ErrTableVersion::Full);
    if (BINDGAUGE() != 0) {
        COMMONEXIT();
        return;
    }
    defaults(OPTVALS());
    std::int32_t st = 0, fc = 0, row = 0;
    if (READOPTS(st, fc, row) != 0) {
        ERRREPORT(st, fc, row);
    } else {
        try {
            body();
        } catch (const std::bad_alloc&) {
            ERRREPORT(9, 0, 0);
        }
    }
    COMMONEXIT();
}

// Opens RESULT.TXT and writes a blank line, `title`, the opening date and
// the names of the matrix files in `which` (see MATNAMES); false, with error
// 10 reported, when the file cannot be opened.
inline bool openReport(TextFile& out, std::string_view title, std::initializer_list<std::int32_t> which) {
    if (OPENRESULT(out) != 0)
        return false;
    out.writeLine("");
    out.writeLine(title);
    std::int16_t mo = 0, dd = 0, hh = 0, mi = 0, ss = 0;
    DATESTAMP(out, 1, mo, dd, hh, mi, ss);
    for (const std::int32_t w : which)
        MATNAMES(out, w);
    return true;
}

// The closing date line of a report.
inline void closeReport(TextFile& out) {
    std::int16_t mo = 0, dd = 0, hh = 0, mi = 0, ss = 0;
    DATESTAMP(out, 2, mo, dd, hh, mi, ss);
}

} // namespace calc
