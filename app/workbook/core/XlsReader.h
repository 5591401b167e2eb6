// Reads the worksheets of a binary Excel workbook (.xls, BIFF) through
// libfreexl: sheet names and the used cells of one sheet. Numbers come as
// the shortest text that gives the same value back; dates and times as
// libfreexl writes them (YYYY-MM-DD, HH:MM:SS). The program writes no .xls
// files; this format is read only.
//
// libfreexl over-reads a stack buffer on some damaged files, so every pass
// over the file runs in a sandboxed child process (ReadingSandbox) that
// hands the names or cells back through a pipe: a file that brings the
// library down, or makes it try anything but reading, is reported as
// damaged and cannot harm the program. The parent takes only whole,
// well-formed records.
#pragma once

#include "workbook/core/ReadingSandbox.h"
#include "workbook/core/SheetGrid.h"

#include <functional>
#include <string>
#include <vector>

namespace tavrel::app {

class XlsReader {
  public:
    XlsReader() = default;
    // For tests: an action the child runs once it is sandboxed, before
    // libfreexl, to show how the reader takes a child that the sandbox
    // kills.
    explicit XlsReader(std::function<void()> firstInChild);

    bool openFile(const std::string& path);
    const std::vector<std::string>& sheetNames() const { return names_; }
    bool readSheet(std::size_t index, SheetGrid& grid);
    const std::string& error() const { return error_; }
    // How the child of the last pass ended.
    ReadingSandbox::End childEnd() const { return sandbox_.end(); }

  private:
    bool fail(std::string message);
    bool childFailed();
    std::function<void()> firstInChild_;
    ReadingSandbox sandbox_;
    std::string path_;
    std::vector<std::string> names_;
    std::string error_;
};

} // namespace tavrel::app
