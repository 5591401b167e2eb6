// A batch set (".7set"): an INI file with one section "Batches" holding the
// version, the "Delete Results" switch and one group of five keys a row
// (command name, run mark, loop begin, iterations, loop end).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tavrel::app {

struct BatchSetRow {
    std::string command;   // bare command name, the ".7bch" file less its extension
    std::string run = "X"; // "X" or empty
    std::string loopBegin; // "Begin >" or empty
    int iterations = 1;
    std::string loopEnd; // "< End" or empty
};

struct BatchSet {
    bool deleteResults = true;
    std::vector<BatchSetRow> rows;
};

inline constexpr const char* BatchRunMark = "X";
inline constexpr const char* BatchLoopBeginMark = "Begin >";
inline constexpr const char* BatchLoopEndMark = "< End";
inline constexpr int BatchMaxIterations = 10000;

enum class BatchSetReadStatus {
    Read,
    Unreadable,   // the file could not be read
    OtherVersion, // written by another major version: nothing is taken
    BadRow,       // a row's iterations are not a number, or its command not a bare name
};

struct BatchSetReadResult {
    BatchSetReadStatus status = BatchSetReadStatus::Read;
    std::string detail; // the offending value for BadRow
};

// The iterations as the editor leaves them: empty or 0 gives 1, above
// 10000 gives 10000.
int ClampBatchIterations(long long value);

// Reads `path` into `set`. The "Count" is bounded by the keys actually
// present, so a hand-edited count cannot make the reader allocate
// millions of rows.
BatchSetReadResult ReadBatchSetFile(const std::string& path, BatchSet& set);
// Same, from text already in memory.
BatchSetReadResult ParseBatchSet(std::string_view text, BatchSet& set);

// The whole file, written from scratch; false when it could not be written
// (`reason`, when given, then says why).
std::string FormatBatchSet(const BatchSet& set);
bool WriteBatchSetFile(const std::string& path, const BatchSet& set, std::string* reason = nullptr);

// The Run button's check of the rows marked to run: empty when they may
// run, else the message to show (unpaired loop marks, nothing marked).
std::string CheckBatchRunMarks(const std::vector<BatchSetRow>& rows);

} // namespace tavrel::app
