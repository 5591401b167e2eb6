#include "workbook/core/XlsReader.h"

#include "tavrel/Cp1252.h"

#include <freexl.h>

#include <charconv>

namespace tavrel::app {

XlsReader::~XlsReader() {
    if (handle_)
        freexl_close(handle_);
}

bool XlsReader::fail(std::string message) {
    if (error_.empty())
        error_ = std::move(message);
    return false;
}

bool XlsReader::openFile(const std::string& path) {
    if (freexl_open(path.c_str(), &handle_) != FREEXL_OK) {
        handle_ = nullptr;
        return fail("not an Excel 97-2003 workbook");
    }
    unsigned int info = 0;
    if (freexl_get_info(handle_, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK && info == FREEXL_BIFF_OBFUSCATED)
        return fail("the workbook is protected by a password");
    unsigned int count = 0;
    if (freexl_get_info(handle_, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK)
        return fail("the workbook's sheet list cannot be read");
    for (unsigned int i = 0; i < count && i < 65535; ++i) {
        const char* name = nullptr;
        if (freexl_get_worksheet_name(handle_, static_cast<unsigned short>(i), &name) != FREEXL_OK || !name)
            return fail("the workbook's sheet list cannot be read");
        names_.push_back(cp1252::fromUtf8(name));
    }
    if (names_.empty())
        return fail("the workbook holds no worksheet");
    return true;
}

bool XlsReader::readSheet(std::size_t index, SheetGrid& grid) {
    grid.clear();
    if (!handle_ || index >= names_.size())
        return fail("no such sheet");
    if (freexl_select_active_worksheet(handle_, static_cast<unsigned short>(index)) != FREEXL_OK)
        return fail("the sheet cannot be read");
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_worksheet_dimensions(handle_, &rows, &columns) != FREEXL_OK)
        return fail("the sheet cannot be read");
    if (rows > 65536 || columns > 256)
        return fail("the sheet is larger than the format allows");
    char number[32];
    for (unsigned int r = 0; r < rows; ++r) {
        for (unsigned short c = 0; c < columns; ++c) {
            FreeXL_CellValue v;
            if (freexl_get_cell_value(handle_, r, c, &v) != FREEXL_OK)
                return fail("a cell of the sheet cannot be read");
            bool ok = true;
            switch (v.type) {
            case FREEXL_CELL_INT: {
                const auto res = std::to_chars(number, number + sizeof number, v.value.int_value);
                ok = grid.addCell(r, c, std::string_view(number, static_cast<std::size_t>(res.ptr - number)));
                break;
            }
            case FREEXL_CELL_DOUBLE: {
                const auto res = std::to_chars(number, number + sizeof number, v.value.double_value);
                ok = grid.addCell(r, c, std::string_view(number, static_cast<std::size_t>(res.ptr - number)));
                break;
            }
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME:
                if (v.value.text_value)
                    ok = grid.addCell(r, c, cp1252::fromUtf8(v.value.text_value));
                break;
            default:
                break;
            }
            if (!ok)
                return fail("the sheet is too large");
        }
    }
    grid.finish();
    return true;
}

} // namespace tavrel::app
