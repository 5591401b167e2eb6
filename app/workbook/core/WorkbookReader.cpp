/*
 * Passes each call on to the one format reader that open() created, so at most one of xls_ and
 * xlsx_ is set, and names, cells and errors all come from it.
 */
#include "workbook/core/WorkbookReader.h"

#include "workbook/core/WorkbookFileTypes.h"

namespace tavrel::app {

bool WorkbookReader::open(const std::string& path) {
    xlsx_.reset();
    xls_.reset();
    if (IsXlsFile(path)) {
        xls_ = std::make_unique<XlsReader>();
        return xls_->openFile(path);
    }
    xlsx_ = std::make_unique<XlsxReader>();
    return xlsx_->openFile(path);
}

const std::vector<std::string>& WorkbookReader::sheetNames() const {
    if (xls_)
        return xls_->sheetNames();
    if (xlsx_)
        return xlsx_->sheetNames();
    // Before open() there is no reader to ask, so the empty member is returned; a local vector
    // would leave the caller a dangling reference.
    return none_;
}

bool WorkbookReader::readSheet(std::size_t index, SheetGrid& grid) {
    if (xls_)
        return xls_->readSheet(index, grid);
    if (xlsx_)
        return xlsx_->readSheet(index, grid);
    return false;
}

const std::string& WorkbookReader::error() const {
    if (xls_)
        return xls_->error();
    if (xlsx_)
        return xlsx_->error();
    return error_;
}

} // namespace tavrel::app
