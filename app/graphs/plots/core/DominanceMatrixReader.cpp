/*
 * Loads a matrix file into a dense table of floats in two passes. The first scans the file for its
 * declared counts, its names and signs of damage, and no room is taken for the values until these
 * agree. The second reads the data rows one by one and puts their numbers into the table. A
 * failure on the way resets the result, so the caller gets either a full matrix or an empty one
 * with the reason.
 */
#include "graphs/plots/core/DominanceMatrixReader.h"

#include "matrix/core/QelRowReader.h"
#include "matrix/core/QelScanner.h"

#include <new>

namespace graphs {

namespace {

constexpr std::int64_t kMaxDominanceRows = 65536;

// Names lose leading and trailing blanks and control characters.
std::string trimmed(const std::string& text) {
    // The cast keeps bytes of 128 and above, which a signed char would make negative and so drop
    // as blanks.
    const auto keep = [](char c) { return static_cast<unsigned char>(c) > ' '; };
    std::size_t b = 0, e = text.size();
    while (b < e && !keep(text[b]))
        ++b;
    while (e > b && !keep(text[e - 1]))
        --e;
    return text.substr(b, e - b);
}

} // namespace

// The index must lie in 0 to columns - 1, since at() does not check it.
std::vector<float> DominanceMatrix::column(std::int64_t c) const {
    std::vector<float> out(static_cast<std::size_t>(rows));
    for (std::int64_t r = 0; r < rows; ++r)
        out[static_cast<std::size_t>(r)] = at(r, c);
    return out;
}

DominanceReadStatus readDominanceMatrix(const std::filesystem::path& file, std::uint64_t availableMemory,
                                        DominanceMatrix& out) {
    using tavrel::app::QelRowCell;
    using tavrel::app::QelRowReader;
    using tavrel::app::QelScanner;
    out = DominanceMatrix();
    bool openFailed = false;
    const tavrel::app::QelScanResult scan = QelScanner::scanFile(file, &openFailed);
    if (openFailed)
        return DominanceReadStatus::Missing;
    if (scan.outOfMemory)
        return DominanceReadStatus::NoMemory;
    if (scan.empty || scan.corrupt || !scan.hasDeclaredRows || !scan.hasDeclaredColumns)
        return DominanceReadStatus::Invalid;
    const std::int64_t rows = scan.declaredRows, columns = scan.declaredColumns;
    // The limits leave room for 4 rows and 1 column besides the data: 10 declared rows allow 14 in
    // all.
    if (rows < 1 || columns < 1 || rows > kMaxDominanceRows || scan.rowCount > rows + 4 ||
        scan.columnCount > columns + 1 || static_cast<std::int64_t>(scan.rowNames.size()) != rows ||
        static_cast<std::int64_t>(scan.columnNames.size()) != columns)
        return DominanceReadStatus::Invalid;
    const std::uint64_t bytes =
        static_cast<std::uint64_t>(rows) * static_cast<std::uint64_t>(columns) * sizeof(float);
    if (bytes > availableMemory)
        return DominanceReadStatus::NoMemory;
    // The memory figure comes from the caller, so the allocation itself can still fail after the
    // check.
    try {
        out.values.assign(static_cast<std::size_t>(rows * columns), 0.0f);
    } catch (const std::bad_alloc&) {
        out = DominanceMatrix();
        return DominanceReadStatus::NoMemory;
    }
    out.rows = rows;
    out.columns = columns;
    out.rowEntity = trimmed(scan.rowEntity);
    out.columnEntity = trimmed(scan.columnEntity);
    out.rowNames.reserve(scan.rowNames.size());
    for (const std::string& name : scan.rowNames)
        out.rowNames.push_back(trimmed(name));
    out.columnNames.reserve(scan.columnNames.size());
    for (const std::string& name : scan.columnNames)
        out.columnNames.push_back(trimmed(name));
    QelRowReader reader;
    if (!reader.open(file)) {
        out = DominanceMatrix();
        return DominanceReadStatus::Missing;
    }
    std::vector<QelRowCell> cells;
    for (std::int64_t r = 0; r < rows; ++r) {
        // Data row 0 is row 4 of the file.
        if (!reader.readRow(scan, r + 4, cells)) {
            out = DominanceMatrix();
            return DominanceReadStatus::Invalid;
        }
        // Cells that are not numbers leave the 0 set above. With 5 columns, data row 2 and cell
        // column 3 land at 2 * 5 + 2 = 12.
        for (const QelRowCell& cell : cells)
            if (cell.isNumber && cell.column >= 1 && cell.column <= columns)
                out.values[static_cast<std::size_t>(r * columns + (cell.column - 1))] =
                    static_cast<float>(cell.number);
    }
    return DominanceReadStatus::Ok;
}

} // namespace graphs
