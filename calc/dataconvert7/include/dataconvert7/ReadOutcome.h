// What a reader of an outside file hands back: status 0, or 1 (the file
// cannot be opened), 9 (no storage), 50 (cancel on the gauge) or 91 (the
// file's contents, told in `message` with the line where it was found).
// Readers report nothing themselves: the run writes the message to the
// result file and reports the status.
#pragma once

#include <cstdint>
#include <string>

namespace dataconvert {

struct ReadOutcome {
    std::int32_t status = 0;
    std::int64_t line = 0;
    std::string message;

    static ReadOutcome fail(std::int64_t line, std::string message) { return {91, line, std::move(message)}; }
};

} // namespace dataconvert
