// Writes a recorded batch command into the batch folder. The command file
// is first written under a temporary name beside its final one; the
// companion files (selection list, group exclusions) are copied next under
// names taken from the final name; only then is the command file renamed
// into place. On any failure the temporary file and the companions made so
// far are removed, so a half-written command never appears in the batch
// window's list.
#pragma once

#include "main/core/BatchCommandFile.h"

#include <string>
#include <vector>

namespace tavrel::app {

struct BatchCompanion {
    std::string source; // the work file to copy
    std::string suffix; // appended to the command file's name after a "."
};

struct BatchCommandWriteResult {
    bool ok = true;
    std::string message; // for the user when !ok
    std::string reason;  // why, in the system's words, when known
};

// The companion of `commandPath` for a work file: the command file's full
// name, ".", and the work file's name ("Ord1.7bch.CHOICES.TMP").
std::string BatchCompanionPath(const std::string& commandPath, const std::string& workFileName);

// `optionsText` is the options file exactly as the options writer formats
// it; the "[Batches]" section follows it.
BatchCommandWriteResult WriteBatchCommandFile(const std::string& commandPath, const std::string& optionsText,
                                              const BatchCommandRecord& record,
                                              const std::vector<BatchCompanion>& companions);

// The batch folder's command names (".7bch" files less the extension), in
// directory order.
std::vector<std::string> ListBatchCommands(const std::string& batchFolder);

} // namespace tavrel::app
