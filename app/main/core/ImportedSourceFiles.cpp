#include "main/core/ImportedSourceFiles.h"

namespace tavrel::app {

std::array<std::string, 3>& ImportedSourceFiles() {
    static std::array<std::string, 3> files;
    return files;
}

} // namespace tavrel::app
