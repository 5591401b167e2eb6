// Reads the worksheets of a binary Excel workbook (.xls, BIFF) through
// libfreexl: sheet names and the used cells of one sheet. Numbers come as
// the shortest text that gives the same value back; dates and times as
// libfreexl writes them (YYYY-MM-DD, HH:MM:SS). The program writes no .xls
// files; this format is read only.
#pragma once

#include "workbook/core/SheetGrid.h"

#include <string>
#include <vector>

namespace tavrel::app {

class XlsReader {
  public:
    XlsReader() = default;
    ~XlsReader();
    XlsReader(const XlsReader&) = delete;
    XlsReader& operator=(const XlsReader&) = delete;

    bool openFile(const std::string& path);
    const std::vector<std::string>& sheetNames() const { return names_; }
    bool readSheet(std::size_t index, SheetGrid& grid);
    const std::string& error() const { return error_; }

  private:
    bool fail(std::string message);
    const void* handle_ = nullptr;
    std::vector<std::string> names_;
    std::string error_;
};

} // namespace tavrel::app
