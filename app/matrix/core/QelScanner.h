// Reads a matrix file once, record by record in file order, and applies the
// conformance rules of readers: which cells belong where, which are format
// errors (expecting label, expecting number, expecting a type, missing
// value, infinity, blank row), and what the header declares. Streaming: the
// file is never held whole in memory.
#pragma once

#include "matrix/core/QelScanResult.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace tavrel::app {

class QelScanner {
  public:
    // Scans a file. `openFailed` (optional) is set when the file cannot be
    // opened; the result is then empty.
    static QelScanResult scanFile(const std::filesystem::path& file, bool* openFailed = nullptr);

    // Scans bytes already in memory (row offsets are offsets into `bytes`).
    static QelScanResult scanBytes(std::string_view bytes);
};

} // namespace tavrel::app
