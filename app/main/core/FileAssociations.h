// The desktop's file associations of the program's own file types (.7prj
// projects, .qel matrices, .gph graph files): a shared-MIME-info package
// and a .desktop entry under the user's data folder. Existing files are
// never rewritten, so a user's own edits stay.
#pragma once

#include <string>

namespace tavrel::app {

// False in tests: start-up then leaves the user's data folder alone.
bool& FileAssociationsEnabled();

// Writes, when missing, dataHome + "mime/packages/tavrel.xml" and dataHome +
// "applications/tavrel.desktop" for the program at `programPath`. Returns
// the number of files written; -1 on a write failure.
int WriteFileAssociations(const std::string& dataHome, const std::string& programPath);

} // namespace tavrel::app
