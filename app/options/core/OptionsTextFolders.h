// The analysis options of a project or command file made fit for another
// machine: values that name a place on the writer's own (the program
// folder, the project, the matrices, the files last imported or exported,
// the files an analysis was told to write) mean nothing elsewhere, and
// would lead the reader's dialogs into folders that are not theirs.
#pragma once

#include <string>
#include <string_view>

namespace tavrel::app {

// `optionsText` (an options file's bytes, as far as its last item) with
// every value line that holds an absolute path emptied. The run title,
// which is free text, is kept; every other line, line end and the text
// after the last item are kept as they are.
std::string OptionsTextWithoutFolders(std::string_view optionsText);

} // namespace tavrel::app
