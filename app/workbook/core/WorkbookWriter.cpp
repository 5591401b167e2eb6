/*
 * Streams texts and numbers into a single worksheet that libxlsxwriter builds under a temporary
 * name, then puts the finished file in the target's place. open() comes first, then the cells,
 * then commit(). The first failure stays in error_ and makes commit() give the workbook up, so a
 * failed cell does not end in a half-filled target.
 */
#include "workbook/core/WorkbookWriter.h"

#include "tavrel/Cp1252.h"

#include <xlsxwriter.h>

#include <cerrno>
#include <cstring>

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
    // The library writes by name: it fills the temporary file beside the
    // target, which commit() renames into place.
    file_ = std::make_unique<ReplacingFile>(target);
    // An error number of 0 would read as success in the message, so EIO takes its place.
    if (!file_->open() || !file_->closeForWriterByName())
        return fail(std::string(std::strerror(file_->error() != 0 ? file_->error() : EIO)) + ".");
    const std::string temporary = file_->temporary().string();

    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    workbook_ = workbook_new_opt(temporary.c_str(), &options);
    if (!workbook_)
        return fail("the workbook cannot be created");
    // The cut comes before the conversion, while a character is still one byte; cutting the UTF-8
    // could split one.
    std::string name = cp1252::toUtf8(cp1252::cut(sheetName, 31));
    for (char& c : name)
        if (c == '[' || c == ']' || c == ':' || c == '*' || c == '?' || c == '/' || c == '\\')
            c = '_';
    // An apostrophe may not begin or end a sheet name. A name made of apostrophes alone ends up
    // empty and falls back to Sheet1.
    while (!name.empty() && name.front() == '\'')
        name.erase(name.begin());
    while (!name.empty() && name.back() == '\'')
        name.pop_back();
    if (name.empty())
        name = "Sheet1";
    sheet_ = workbook_add_worksheet(workbook_, name.c_str());
    // A null name lets the library choose its own when it refuses this one.
    if (!sheet_)
        sheet_ = workbook_add_worksheet(workbook_, nullptr);
    if (!sheet_)
        return fail("the worksheet cannot be created");
    return true;
}

bool WorkbookWriter::writeText(std::uint32_t row, std::uint32_t column, std::string_view text) {
    if (!sheet_)
        return false;
    // Tested before the cast: lxw_col_t has 16 bits, so column 65536 would wrap to 0.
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
    // workbook_close() frees the workbook even when it fails, so the pointers are cleared at once
    // and discard() cannot close it again.
    workbook_ = nullptr;
    sheet_ = nullptr;
    if (e != LXW_NO_ERROR || !error_.empty()) {
        fail(std::string("the workbook cannot be written: ") + lxw_strerror(e));
        discard();
        return false;
    }
    if (!file_ || !file_->commit()) {
        // Read before discard(), which destroys file_.
        const int error = file_ && file_->error() != 0 ? file_->error() : EIO;
        discard();
        return fail("the workbook cannot replace " + target_ + ": " + std::strerror(error) + ".");
    }
    file_.reset();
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
    file_.reset();
}

} // namespace tavrel::app
