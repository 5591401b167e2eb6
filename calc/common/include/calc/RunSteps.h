// The moves every library's run makes between its steps: report a failure
// and end, end quietly after a cancel or a failure a routine has already
// reported, show a progress text and honour a cancel, and write report
// lines. A run class derives from RunSteps and catches RunEnded once, in
// its entry, to go to the common exit; runFrame does that for the runs
// that write RESULT.TXT.
#pragma once

#include "calc/EntryFrame.h"
#include "calc/ErrorReport.h"
#include "calc/OptionsReader.h"
#include "calc/TextFile.h"

#include <cstdint>
#include <initializer_list>
#include <new>
#include <string_view>

namespace calc {

// Thrown to leave a run at any depth; TAVREL.ERR is already written when
// there is something to report.
struct RunEnded {};

class RunSteps {
  protected:
    [[noreturn]] static void fail(std::int32_t code, std::int32_t fileCode = 0, std::int32_t row = 0,
                                  std::string_view name = {}) {
        ERRREPORT(code, fileCode, row, name);
        throw RunEnded{};
    }
    [[noreturn]] static void ended() { throw RunEnded{}; }
    // A routine that reports its own errors returns a non-zero status.
    static void check(std::int32_t status) {
        if (status != 0)
            ended();
    }
    static void update(std::string_view text) {
        if (updateCancelled(text))
            ended();
    }
    // Rows all alike, or cells all zero: nothing to ordinate (error 357),
    // said in the report too.
    [[noreturn]] void failNoVariance() {
        blank();
        line("No variance in the data.");
        fail(357, 0);
    }
    // Rows that differ but that the distance measure makes alike (every
    // distance 0): error 359, after the report's lines that say why.
    [[noreturn]] void failMeasureMakesRowsAlike() {
        blank();
        line("No variance in the data.");
        fail(359, 0);
    }
    void line(std::string_view text) { out_.writeLine(text); }
    void blank(int count = 1) {
        for (int i = 0; i < count; ++i)
            out_.writeLine("");
    }

    // The whole run: bind the gauge, then `steps()`; a RunEnded from any
    // depth and storage exhaustion (error 9) both end it. `release()` frees
    // what the run holds outside RESULT.TXT before the closing date is
    // written; then the result file is closed and the common exit taken.
    template <typename Steps, typename Release> void runFrame(Steps&& steps, Release&& release) {
        try {
            if (BINDGAUGE() != 0)
                ended(); // reported; nothing goes to the result file
            steps();
        } catch (const RunEnded&) {
        } catch (const std::bad_alloc&) {
            ERRREPORT(9, 0, 0);
        }
        release();
        if (out_.isOpen()) {
            DATESTAMP(out_, 2, stamp_.mo, stamp_.dd, stamp_.hh, stamp_.mi, stamp_.ss);
            out_.close();
        }
        COMMONEXIT();
    }
    template <typename Steps> void runFrame(Steps&& steps) {
        runFrame(static_cast<Steps&&>(steps), [] {});
    }

    // TAVREL7.OPT into OPTVALS, after the run has set its defaults.
    static void readOptions() {
        std::int32_t status = 0, fileCode = 0, row = 0;
        if (READOPTS(status, fileCode, row) != 0)
            fail(status, fileCode, row);
    }
    void openResult() {
        if (OPENRESULT(out_) != 0)
            ended();
    }
    // The opening date line and the names of the matrix files in `which`
    // (see MATNAMES).
    void dateAndNames(std::initializer_list<std::int32_t> which) {
        DATESTAMP(out_, 1, stamp_.mo, stamp_.dd, stamp_.hh, stamp_.mi, stamp_.ss);
        for (const std::int32_t w : which)
            MATNAMES(out_, w);
    }

    TextFile out_; // RESULT.TXT

  private:
    struct {
        std::int16_t mo = 0, dd = 0, hh = 0, mi = 0, ss = 0;
    } stamp_;
};

} // namespace calc
