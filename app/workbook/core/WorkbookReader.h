// One reader for both workbook formats, chosen by the file's extension
// (.xls through libfreexl, anything else as .xlsx).
#pragma once

#include "workbook/core/SheetGrid.h"
#include "workbook/core/XlsReader.h"
#include "workbook/core/XlsxReader.h"

#include <memory>
#include <string>
#include <vector>

namespace tavrel::app {

class WorkbookReader {
  public:
    bool open(const std::string& path);
    const std::vector<std::string>& sheetNames() const;
    bool readSheet(std::size_t index, SheetGrid& grid);
    const std::string& error() const;

  private:
    std::unique_ptr<XlsxReader> xlsx_;
    std::unique_ptr<XlsReader> xls_;
    std::vector<std::string> none_;
    std::string error_;
};

} // namespace tavrel::app
