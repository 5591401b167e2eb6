#include "workbook/core/WorkbookWriter.h"

#include "tavrel/Cp1252.h"

#include <xlsxwriter.h>

#include <cstdio>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace tavrel::app {

WorkbookWriter::~WorkbookWriter() {
    discard();
}

bool WorkbookWriter::fail(std::string message) {
    if (error_.empty())
        error_ = std::move(message);
    return false;
}

bool WorkbookWriter::open(const std::string& target, std::string_view sheetName) {
    discard();
    error_.clear();
    target_ = target;
    std::filesystem::path t(target);
    std::filesystem::path folder = t.parent_path();
    if (folder.empty())
        folder = ".";
    std::string pattern = (folder / ("." + t.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        return fail("the folder cannot be written");
    struct stat st {};
    mode_t mode;
    if (::stat(target.c_str(), &st) == 0) {
        mode = st.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ::fchmod(fd, mode);
    ::close(fd);
    temporary_ = pattern;

    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    workbook_ = workbook_new_opt(temporary_.c_str(), &options);
    if (!workbook_)
        return fail("the workbook cannot be created");
    std::string name = cp1252::toUtf8(cp1252::cut(sheetName, 31));
    for (char& c : name)
        if (c == '[' || c == ']' || c == ':' || c == '*' || c == '?' || c == '/' || c == '\\')
            c = '_';
    while (!name.empty() && name.front() == '\'')
        name.erase(name.begin());
    while (!name.empty() && name.back() == '\'')
        name.pop_back();
    if (name.empty())
        name = "Sheet1";
    sheet_ = workbook_add_worksheet(workbook_, name.c_str());
    if (!sheet_)
        sheet_ = workbook_add_worksheet(workbook_, nullptr);
    if (!sheet_)
        return fail("the worksheet cannot be created");
    return true;
}

bool WorkbookWriter::writeText(std::uint32_t row, std::uint32_t column, std::string_view text) {
    if (!sheet_)
        return false;
    if (row >= MaxRows || column >= MaxColumns)
        return fail("the sheet would be larger than a workbook allows");
    utf8_ = cp1252::toUtf8(text);
    if (worksheet_write_string(sheet_, row, static_cast<lxw_col_t>(column), utf8_.c_str(), nullptr) !=
        LXW_NO_ERROR)
        return fail("a cell cannot be written");
    return true;
}

bool WorkbookWriter::writeNumber(std::uint32_t row, std::uint32_t column, double value) {
    if (!sheet_)
        return false;
    if (row >= MaxRows || column >= MaxColumns)
        return fail("the sheet would be larger than a workbook allows");
    if (worksheet_write_number(sheet_, row, static_cast<lxw_col_t>(column), value, nullptr) != LXW_NO_ERROR)
        return fail("a cell cannot be written");
    return true;
}

bool WorkbookWriter::commit() {
    if (!workbook_)
        return false;
    const lxw_error e = workbook_close(workbook_);
    workbook_ = nullptr;
    sheet_ = nullptr;
    if (e != LXW_NO_ERROR || !error_.empty()) {
        fail(std::string("the workbook cannot be written: ") + lxw_strerror(e));
        discard();
        return false;
    }
    if (std::rename(temporary_.c_str(), target_.c_str()) != 0) {
        discard();
        return fail("the workbook cannot replace " + target_);
    }
    temporary_.clear();
    return true;
}

void WorkbookWriter::discard() {
    if (workbook_) {
        // Closing is the only way to free the library's state; the file it
        // writes is removed below.
        workbook_close(workbook_);
        workbook_ = nullptr;
        sheet_ = nullptr;
    }
    if (!temporary_.empty()) {
        ::unlink(temporary_.c_str());
        temporary_.clear();
    }
}

} // namespace tavrel::app
