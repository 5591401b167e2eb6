// Reads the worksheets of a binary Excel workbook (.xls, BIFF) through
// libfreexl: sheet names and the used cells of one sheet. Numbers come as
// the shortest text that gives the same value back; dates and times as
// libfreexl writes them (YYYY-MM-DD, HH:MM:SS). The program writes no .xls
// files; this format is read only.
//
// libfreexl overruns a stack buffer on some damaged files, so every pass
// over the file runs in a child process that hands the names or cells back
// through a pipe: a file that brings the library down is reported as
// damaged and cannot harm the program.
#pragma once

#include "workbook/core/SheetGrid.h"

#include <string>
#include <vector>

namespace tavrel::app {

class XlsReader {
  public:
    bool openFile(const std::string& path);
    const std::vector<std::string>& sheetNames() const { return names_; }
    bool readSheet(std::size_t index, SheetGrid& grid);
    const std::string& error() const { return error_; }

  private:
    bool fail(std::string message);
    std::string path_;
    std::vector<std::string> names_;
    std::string error_;
};

} // namespace tavrel::app
