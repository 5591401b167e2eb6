// How the questions about a slot's unsaved file name it: the kind of file
// ("Main Matrix", "Graph Row", "Results") and the file itself.
#pragma once

#include <string>

namespace tavrel::app {

// `slot` 0..5; `slotName` "Main" .. "Result".
std::string SlotFileKind(int slot, const std::string& slotName);

// The slot's file name, or RESULT.TXT for a result slot showing a run's
// unsaved results (`unsaved`).
std::string SlotQuestionFileName(int slot, const std::string& fileName, bool unsaved);

} // namespace tavrel::app
