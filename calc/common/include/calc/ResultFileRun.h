// The frame shared by the runs that open RESULT.TXT before reading their
// options: bind the gauge, open the result file, read the options, write the
// banner, the date and the two matrix names, run the body with storage
// exhaustion reported as error 9, then the closing date and the common exit.
#pragma once

#include "calc/EntryFrame.h"
#include "calc/ErrorReport.h"
#include "calc/OptionsReader.h"
#include "calc/TextFile.h"
#include "tavrel/WorkFiles.h"

#include <cstdint>
#include <new>
#include <string>

namespace calc {

// `body(out)` returns the run's status (0 when it finished); it writes its
// own closing lines. `banner` is the title line written after two blank
// lines.
template <typename Body>
void runWithResultFile(const std::string& banner, Body&& body) {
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

} // namespace calc
