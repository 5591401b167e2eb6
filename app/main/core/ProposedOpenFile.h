// What an open dialog of a slot proposes: the newest entry of the slot's
// recent-file list, in the dialog's start folder. A Lotus WK1 entry, or one
// whose file is not in that folder, proposes only the folder.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace tavrel::app {

std::string ProposedOpenFile(const std::vector<std::string>& history, const std::string& folder,
                             const std::function<bool(const std::string&)>& exists);

} // namespace tavrel::app
