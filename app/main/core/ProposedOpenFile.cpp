/*
 * Builds the proposal from the file name of the first history entry, joined to the dialog's
 * folder, and falls back to the folder alone.
 */
#include "main/core/ProposedOpenFile.h"

#include "base/core/FileUtils.h"

#include <algorithm>
#include <cctype>

namespace tavrel::app {

std::string ProposedOpenFile(const std::vector<std::string>& history, const std::string& folder,
                             const std::function<bool(const std::string&)>& exists) {
    const std::string name = FileNameOfFirstEntry(history);
    if (name.empty())
        return folder;
    // Only the extension test uses the lower-case copy; the candidate keeps the name's own case
    // for case-sensitive disks.
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower.size() >= 4 && lower.compare(lower.size() - 4, 4, ".wk1") == 0)
        return folder;
    const std::string candidate = IncludeTrailingSeparator(folder) + name;
    return exists(candidate) ? candidate : folder;
}

} // namespace tavrel::app
