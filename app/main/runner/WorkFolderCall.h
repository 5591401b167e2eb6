// The one place where the process's current folder changes.
#pragma once

#include <functional>
#include <string>

namespace tavrel::app {

// The libraries' entry routines and add-in programs take no arguments and
// read and write their files by bare name, so the work folder is made the
// current folder for exactly that call: it is entered, `call` runs, and the
// folder that was current before is current again. Every other step works
// with full paths. A work folder that cannot be entered is reported as a
// file access error, `call` is not made, and false is returned.
bool CallInWorkFolder(std::string workFolder, const std::function<void()>& call);

} // namespace tavrel::app
