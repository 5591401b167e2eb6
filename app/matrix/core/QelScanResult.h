// What a scan of a matrix file learns: the header (counts, entity names,
// column types and names, row names), the category lists, the format errors,
// the grid size, and a row index (the file offset of each row's first
// record) through which QelRowReader reads the cells of one row on demand.
#pragma once

#include "matrix/core/QelFormatError.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tavrel::app {

// One entry of a column's category list, as a CATEGORY record gave it.
struct QelCategory {
    std::uint32_t code = 0;
    std::string name; // Windows-1252, at most 255 bytes
};

struct QelScanResult {
    // The error list holds at most this many cells (runs counted by their
    // length); the cells beyond are only counted.
    static constexpr std::uint64_t MaxListedErrors = 100000;

    // The file was shorter than 6 bytes; nothing else below is set.
    bool empty = false;
    // A record length outside 0..2,064, a cell record too short to hold its
    // fields, or a row or column number beyond what the file's size can
    // hold ended the scan; the window shows no cells.
    bool corrupt = false;
    // Memory ran out during the scan; nothing else below is set.
    bool outOfMemory = false;
    // The scan met the EOF record (after the first cell record).
    bool endedWithEof = false;

    // Rows 0 and 1 of column 0, truncated towards zero; 0 when absent.
    bool hasDeclaredRows = false;
    bool hasDeclaredColumns = false;
    std::int64_t declaredRows = 0;
    std::int64_t declaredColumns = 0;

    std::string rowEntity;    // row 0, column 1
    std::string columnEntity; // row 1, column 1

    // Collected in file order. Types hold the accepted letter ('Q', 'C' or
    // 'M'); a type that is not accepted adds no entry.
    std::vector<std::string> rowNames;
    std::vector<std::string> columnNames;
    std::string columnTypes;

    // Category lists by column (1..2,000,000), entries in file order.
    std::map<std::uint32_t, std::vector<QelCategory>> categories;

    std::vector<QelFormatError> errors;
    // Error cells beyond MaxListedErrors, not in `errors`.
    std::uint64_t unlistedErrors = 0;

    // Grid size, header row and name column included: with EOF the highest
    // row and column seen plus one, without EOF the highest numbers.
    std::int64_t rowCount = 0;
    std::int64_t columnCount = 0;
    std::int64_t highestRow = -1;
    std::int64_t highestColumn = -1;

    // rowOffsets[r]: offset of the first cell record of grid row r. A row
    // without records points at the next row's first record, so reading it
    // yields no cells. dataEnd: offset where cell records stop (the EOF
    // record, the corrupt record, or the end of the file).
    std::vector<std::uint64_t> rowOffsets;
    std::uint64_t dataEnd = 0;

    // The column's category list, or nullptr.
    const std::vector<QelCategory>* categoriesOf(std::uint32_t column) const {
        const auto it = categories.find(column);
        return it == categories.end() ? nullptr : &it->second;
    }
};

} // namespace tavrel::app
