// The moves every library's run makes between its steps: report a failure
// and end, end quietly after a cancel or a failure a routine has already
// reported, show a progress text and honour a cancel, and write report
// lines. A run class derives from RunSteps and catches RunEnded once, in
// its entry, to go to the common exit.
#pragma once

#include "calc/EntryFrame.h"
#include "calc/ErrorReport.h"
#include "calc/TextFile.h"

#include <cstdint>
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
        UPDATE(text, cancelFlag());
        if (CANCELCHECK(cancelFlag()) != 0)
            ended();
    }
    void line(std::string_view text) { out_.writeLine(text); }
    void blank(int count = 1) {
        for (int i = 0; i < count; ++i)
            out_.writeLine("");
    }

    TextFile out_; // RESULT.TXT
};

} // namespace calc
