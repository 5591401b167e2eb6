// The dominance matrix that the dominance-curve analysis leaves in the
// work folder: an ordinary matrix file (one row per species, one column per
// curve measure), read with the program's matrix scanner and row reader.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace graphs {

struct DominanceMatrix {
    std::string rowEntity, columnEntity;  // what the rows and the columns are
    std::vector<std::string> rowNames;    // one per data row, file order
    std::vector<std::string> columnNames; // one per data column, file order
    std::int64_t rows = 0, columns = 0;   // declared counts
    std::vector<float> values;            // rows x columns, row by row; absent cells 0

    float at(std::int64_t r, std::int64_t c) const {
        return values[static_cast<std::size_t>(r * columns + c)];
    }
    // Data column `c` as one value per row.
    std::vector<float> column(std::int64_t c) const;
    bool empty() const { return rows == 0 || columns == 0; }
};

enum class DominanceReadStatus {
    Ok,
    Missing,  // the file cannot be opened: the window shows nothing, says nothing
    Invalid,  // not a dominance matrix this window can hold
    NoMemory, // the table would not fit in the memory left
};

// Reads `file`. Beyond what the analysis writes, the file is held to its
// own header: at least one data row and column, at most 65,536 rows, no
// cell beyond the declared counts. `availableMemory` bounds the table.
DominanceReadStatus readDominanceMatrix(const std::filesystem::path& file, std::uint64_t availableMemory,
                                        DominanceMatrix& out);

} // namespace graphs
