// Writes a one-sheet .xlsx workbook through libxlsxwriter in its
// constant-memory mode, so that a sheet of millions of cells never sits in
// memory: cells must come row by row, columns ascending. The workbook is
// written to a hidden temporary file in the target's folder and renamed
// over the target by commit(); until then an existing target is untouched.
#pragma once

#include "tavrel/ReplacingFile.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

struct lxw_workbook;
struct lxw_worksheet;

namespace tavrel::app {

class WorkbookWriter {
  public:
    static constexpr std::uint32_t MaxRows = 1'048'576;
    static constexpr std::uint32_t MaxColumns = 16'384;

    WorkbookWriter() = default;
    ~WorkbookWriter(); // discards an uncommitted workbook
    WorkbookWriter(const WorkbookWriter&) = delete;
    WorkbookWriter& operator=(const WorkbookWriter&) = delete;

    // `sheetName` in Windows-1252; characters a sheet name may not hold
    // become '_' and it is cut to 31 characters.
    bool open(const std::string& target, std::string_view sheetName);
    // Texts in Windows-1252.
    bool writeText(std::uint32_t row, std::uint32_t column, std::string_view text);
    bool writeNumber(std::uint32_t row, std::uint32_t column, double value);
    bool commit();
    void discard();

    const std::string& error() const { return error_; }

  private:
    bool fail(std::string message);
    std::string target_;
    std::unique_ptr<ReplacingFile> file_;
    lxw_workbook* workbook_ = nullptr;
    lxw_worksheet* sheet_ = nullptr;
    std::string utf8_;
    std::string error_;
};

} // namespace tavrel::app
