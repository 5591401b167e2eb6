// The file each matrix slot (0 to 2) was last imported from, which the
// slot's save dialog offers as the name to save under and then forgets.
#pragma once

#include <array>
#include <string>

namespace tavrel::app {

std::array<std::string, 3>& ImportedSourceFiles();

} // namespace tavrel::app
