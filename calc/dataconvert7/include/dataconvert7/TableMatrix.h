// A matrix as an import builds it: values row by row (row r, column c at
// r * cols + c), so that a reader appends each record as it comes. Written
// to a matrix file through the sheet writer's transposed form, which takes
// exactly this order, without a copy.
#pragma once

#include "calc/CategoryRecords.h"

#include <cstdint>
#include <string>
#include <vector>

namespace dataconvert {

// A name (row, column or category) the cut changed: as read, as written,
// and whether it took an ending to stay apart from another name the cut
// joined it to.
struct NameChange {
    std::string before, after;
    bool madeUnique = false;
};

struct TableMatrix {
    std::string rowEntity, colEntity;
    std::vector<std::string> rowNames, colNames;
    std::string types; // one letter a column
    // Double precision, as the matrix file keeps numbers; NaN for a cell
    // the file leaves empty (written as no cell: a missing value).
    std::vector<double> values;
    // A categorical column's values are category codes 1, 2, ...; the
    // names of the codes by column (0-based), as a matrix file keeps them.
    calc::CategoryNames categories;
    // The category names the file could not hold as they were read (cut to
    // 20 characters, or made unique where the cut joined two), in the order
    // they first occur.
    std::vector<NameChange> categoryChanges;

    std::int32_t rows() const { return static_cast<std::int32_t>(rowNames.size()); }
    std::int32_t cols() const { return static_cast<std::int32_t>(colNames.size()); }
};

// Writes the matrix file `path`, with the category records of
// `categories` after the cells. Names and entity names longer than 12
// characters are cut to 12 and counted in `cutNames`; row and column names
// that the cut joins are kept apart by an ending ("~2", ...), and each
// changed name goes to `changes` when given. Returns the sheet writer's
// status (reported), or 10 (file code 11) when the file cannot be opened.
std::int32_t writeTableMatrix(const std::string& path, TableMatrix& m, std::int32_t& cutNames,
                              std::vector<NameChange>* changes = nullptr);

} // namespace dataconvert
