// The work-folder files of a launch that the runner writes, deletes and
// reads itself: the choices file, the outputs of earlier runs, the error
// file, and the copy of a matrix file to its work file.
#pragma once

#include "main/core/LaunchState.h"

#include <string>
#include <string_view>
#include <vector>

namespace tavrel::app {

// Deletes CHOICES.TMP in `folder` and, when `list` holds any entries,
// writes the chosen names one a line, CR LF, in list order. False when the
// old file cannot be removed or the new one cannot be written whole; the
// folder then holds no choices file, so a module never reads stale names;
// `reason`, when given, then says why in the system's words.
bool WriteChoicesFile(const std::string& folder, const std::vector<ChoiceItem>& list,
                      std::string* reason = nullptr);

// What the runner must delete before a run.
struct OutputCleanup {
    bool secondSlotOpen = true; // WORK2.QEL (and WORK2.CSV) go when false
    bool graphExpected = false;
    bool addInMode = false;
};

// The names (bare, in the order they are deleted) of earlier outputs that
// must go before `module` runs.
std::vector<std::string> StaleOutputNames(std::string_view module, const OutputCleanup& what);

// Deletes each of `names` in `folder`; a missing file is no error. False
// when a file exists and cannot be removed; `failed` then names it.
bool DeleteFiles(const std::string& folder, const std::vector<std::string>& names,
                 std::string* failed = nullptr);

// Deletes the error file an earlier run left in `folder`, as a library is
// about to start: the error file found after the library has returned is
// then its own, never shown for a run that did not write it. False when the
// file exists and cannot be removed.
bool ForgetEarlierError(const std::string& folder);

// The message the error file carries: each line followed by "\r"; "Operation
// failed" when the file cannot be read or holds nothing. Bytes as written.
std::string ErrorFileMessage(const std::string& path);

// The run's end as the user asked for it: the error file's message is the
// libraries' "Program interrupted by user.".
bool RunWasInterrupted(const std::string& errorFile);

// The line that ends the report of a run the user interrupted, so that the
// report (and the results file it is appended to) never passes for a
// finished one.
inline constexpr const char* InterruptedReportLine =
    "Program interrupted by user: the run did not finish, and this report is incomplete.";

// Adds InterruptedReportLine at the end of the report `resultFile` (CR LF
// lines), when there is one. False when it could not be added.
bool MarkReportInterrupted(const std::string& resultFile);

// Copies `source` to `destination` through a new file in the destination's
// folder that then replaces it by a rename; the copy takes the source's
// modification time and permission bits. On any failure the temporary file
// is removed and an existing destination is left as it was.
bool CopyFileKeepingDate(const std::string& source, const std::string& destination);
// The same; on failure `reason` holds why, in the system's words
// ("Permission denied"), with the source's name when it was the source
// that could not be read.
bool CopyFileKeepingDate(const std::string& source, const std::string& destination, std::string& reason);

// True when both paths name the same file: compared exactly after making
// them absolute and resolving links and "." / "..".
bool SameFilePath(const std::string& a, const std::string& b);

} // namespace tavrel::app
