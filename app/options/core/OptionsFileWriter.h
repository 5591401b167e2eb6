// Writer of the analysis options file (TAVREL7.OPT, project and batch
// command files, the factory file): the version line, then every item's
// label line and value line(s) in table order, CR LF line ends, texts as
// Windows-1252 bytes, reals with '.'.
#pragma once

#include "options/core/OptionValues.h"

#include <string>

namespace tavrel::app {

// Outcome of a write. A failed write must stop whatever was about to use the
// file (a calculation library would otherwise run on stale options and
// report success), so the caller has to look at it.
struct [[nodiscard]] OptionsFileResult {
    bool ok = true;
    std::string message; // for the user, when !ok

    explicit operator bool() const { return ok; }
};

// The complete file as bytes. `decimalSeparator` is the user's, in which the
// reals are held.
std::string formatOptionsFile(const OptionValues& values, char decimalSeparator);

// Writes `values` to `fileName`. The text goes to a new file with a unique
// name in the target's folder, which then replaces the target by a rename:
// a failed write leaves the old file whole, and a target on a network or
// removable drive needs no detour through a fixed local file.
OptionsFileResult WriteOptionsFile(const OptionValues& values, const std::string& fileName,
                                   char decimalSeparator);

} // namespace tavrel::app
