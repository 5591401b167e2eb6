// Reads back what the record writer wrote: every cell as text (numbers in
// the shortest form that gives the value back, category codes as their
// names), keyed by (row, column).
#pragma once

#include "matrix/core/QelByteSink.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>

namespace workbooktest {

class MemorySink : public tavrel::app::QelByteSink {
  public:
    bool write(const char* data, std::size_t size) override {
        bytes.append(data, size);
        return true;
    }
    std::string bytes;
};

using Cells = std::map<std::pair<std::int64_t, std::int64_t>, std::string>;

// Cells of a matrix file's bytes; categories resolved for "C" columns.
Cells decodeMatrix(const std::string& bytes);

std::string numberText(double value);

} // namespace workbooktest
