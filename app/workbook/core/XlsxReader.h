// Reads the worksheets of an Office Open XML workbook (.xlsx): the zip
// container through libzip, each XML part streamed through expat, never
// whole in memory. Gives the worksheet names in workbook order and the
// used cells of one sheet (shared strings, inline strings, numbers as the
// file writes them, booleans as TRUE and FALSE, error values as written).
//
// A workbook comes from anywhere, so it is read as hostile input: every
// part is refused beyond MaxPartBytes of uncompressed XML (counted as it is
// inflated, whatever the zip header claims), the shared-strings table
// beyond MaxSharedStrings entries, cells beyond the sheet-size limits, and
// any document type declaration stops the parse (no entities are
// expanded). Formulas are never evaluated: a cell gives the value the
// writing program stored with it.
#pragma once

#include "workbook/core/SheetGrid.h"

#include <cstdint>
#include <string>
#include <vector>

struct zip;

namespace tavrel::app {

class XlsxReader {
  public:
    static constexpr std::uint64_t MaxPartBytes = 1ull << 31;
    static constexpr std::uint64_t MaxSharedStrings = 16'000'000;
    static constexpr std::uint32_t MaxRows = 1'048'576;
    static constexpr std::uint32_t MaxColumns = 16'384;

    XlsxReader() = default;
    ~XlsxReader();
    XlsxReader(const XlsxReader&) = delete;
    XlsxReader& operator=(const XlsxReader&) = delete;

    // Opens the container and reads the workbook's sheet list. False, with
    // error() set, when it is no readable workbook.
    bool openFile(const std::string& path);
    // The same from bytes in memory (which must outlive the reader).
    bool openMemory(const void* data, std::size_t size);

    // Worksheet names (Windows-1252) in workbook order.
    const std::vector<std::string>& sheetNames() const { return names_; }

    // The used cells of worksheet `index` (0-based) into `grid`, finished.
    bool readSheet(std::size_t index, SheetGrid& grid);

    const std::string& error() const { return error_; }

  private:
    bool readStructure();
    bool fail(std::string message);

    struct zip* zip_ = nullptr;
    std::vector<std::string> names_;
    std::vector<std::string> parts_; // zip entry of each worksheet
    std::string sharedStringsPart_;
    // Per cell style: whether the workbook shows its number as a date or
    // time; and whether its dates count from 1904.
    std::vector<bool> dateStyles_;
    bool date1904_ = false;
    std::string error_;
};

} // namespace tavrel::app
