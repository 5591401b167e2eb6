// Reads the cells of one grid row from a matrix file through the row index
// of a scan, so a window can show a large matrix while holding only the
// index. Keeps the file open between reads.
#pragma once

#include "matrix/core/QelScanResult.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace tavrel::app {

// One cell record of a row.
struct QelRowCell {
    std::uint32_t column = 0;
    bool isNumber = false;
    double number = 0.0;
    std::string text; // LABEL text (Windows-1252, at most 255 bytes)
};

class QelRowReader {
  public:
    QelRowReader() = default;
    ~QelRowReader();
    QelRowReader(const QelRowReader&) = delete;
    QelRowReader& operator=(const QelRowReader&) = delete;

    bool open(const std::filesystem::path& file);
    void close();
    bool isOpen() const { return file_ != nullptr; }

    // Fills `cells` with the NUMBER and LABEL records of grid row `row`, in
    // file order. False on a read error; a row outside the index gives no
    // cells and true.
    bool readRow(const QelScanResult& scan, std::int64_t row, std::vector<QelRowCell>& cells);

  private:
    std::FILE* file_ = nullptr;
    std::vector<char> buffer_;
};

} // namespace tavrel::app
