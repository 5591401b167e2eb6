/*
 * Reads sheet names and cells of an .xls workbook in a child process and hands them to the parent
 * as a stream of records. listSheets() and readCells() run in the child and write through Sink;
 * the callbacks in openFile() and readSheet() run in the parent and read through Source.
 * isolated() joins the two halves for one pass, and each pass opens the workbook again by its
 * path. An answer counts only when it ends with 'E', so a stream cut short gives no partial
 * result. openFile() must come first, because readSheet() checks its index against the names
 * collected there.
 */
#include "workbook/core/XlsReader.h"

#include "tavrel/Cp1252.h"
#include "workbook/core/ReadingSandbox.h"

#include <freexl.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <functional>

#include <unistd.h>

namespace tavrel::app {

namespace {

// The child's side: records written to the pipe. A record is a kind byte,
// then for names and failures a length and the text, for cells the row,
// the column, a length and the text; 'E' ends a complete answer.
class Sink {
  public:
    explicit Sink(int fd) : fd_(fd) {}
    ~Sink() { flush(); }
    void text(char kind, std::string_view s) {
        put(&kind, 1);
        // Both ends are the same program on the same machine, so counts travel in its own byte
        // order.
        const auto n = static_cast<std::uint32_t>(s.size());
        put(&n, sizeof n);
        put(s.data(), s.size());
    }
    void cell(std::uint32_t row, std::uint32_t column, std::string_view s) {
        const char kind = 'C';
        put(&kind, 1);
        put(&row, sizeof row);
        put(&column, sizeof column);
        const auto n = static_cast<std::uint32_t>(s.size());
        put(&n, sizeof n);
        put(s.data(), s.size());
    }
    void end() {
        const char kind = 'E';
        put(&kind, 1);
    }
    // write() may take only part of the buffer, so the loop goes on from done. After an error
    // other than an interruption the rest is dropped, which gives put() room again instead of
    // letting it loop forever.
    void flush() {
        std::size_t done = 0;
        while (done < used_) {
            const ssize_t n = ::write(fd_, buffer_ + done, used_ - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            done += static_cast<std::size_t>(n);
        }
        used_ = 0;
    }

  private:
    // Splits data over as many buffers as it needs. With 65530 bytes used and 10 to add, 6 are
    // copied, the full buffer is flushed, and the other 4 start the next one.
    void put(const void* data, std::size_t size) {
        const char* p = static_cast<const char*>(data);
        while (size > 0) {
            if (used_ == sizeof buffer_)
                flush();
            const std::size_t n = std::min(size, sizeof buffer_ - used_);
            std::memcpy(buffer_ + used_, p, n);
            used_ += n;
            p += n;
            size -= n;
        }
    }
    int fd_;
    char buffer_[1 << 16];
    std::size_t used_ = 0;
};

// The parent's side: reads what the child wrote.
class Source {
  public:
    explicit Source(int fd) : fd_(fd) {}
    // Joins pieces from several reads until size bytes are there. False means the stream ended
    // first, so a record cut off in the middle is not taken for a whole one.
    bool get(void* data, std::size_t size) {
        char* p = static_cast<char*>(data);
        while (size > 0) {
            if (at_ == used_ && !fill())
                return false;
            const std::size_t n = std::min(size, used_ - at_);
            std::memcpy(p, buffer_ + at_, n);
            at_ += n;
            p += n;
            size -= n;
        }
        return true;
    }
    bool text(std::string& s) {
        std::uint32_t n = 0;
        // The length comes from a child that a damaged file may have upset, so it is bounded
        // before the string grows to it.
        if (!get(&n, sizeof n) || n > (1u << 30))
            return false;
        s.resize(n);
        return get(s.data(), n);
    }

  private:
    bool fill() {
        for (;;) {
            const ssize_t n = ::read(fd_, buffer_, sizeof buffer_);
            if (n < 0 && errno == EINTR)
                continue;
            // Zero means that the writing end is closed; both this and a read error end the
            // answer.
            if (n <= 0)
                return false;
            at_ = 0;
            used_ = static_cast<std::size_t>(n);
            return true;
        }
    }
    int fd_;
    char buffer_[1 << 16];
    std::size_t at_ = 0, used_ = 0;
};

void listSheets(const std::string& path, Sink& out) {
    const void* handle = nullptr;
    if (freexl_open(path.c_str(), &handle) != FREEXL_OK) {
        out.text('F', "not an Excel 97-2003 workbook");
        return;
    }
    unsigned int info = 0;
    unsigned int count = 0;
    // Asked before the sheet count, so that a protected workbook gets its own message.
    if (freexl_get_info(handle, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK && info == FREEXL_BIFF_OBFUSCATED) {
        out.text('F', "the workbook is protected by a password");
    } else if (freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK) {
        out.text('F', "the workbook's sheet list cannot be read");
    } else {
        bool ok = true;
        // libfreexl takes the sheet number as an unsigned short; the bound of 65535 keeps the cast
        // below from wrapping.
        for (unsigned int i = 0; ok && i < count && i < 65535; ++i) {
            const char* name = nullptr;
            ok =
                freexl_get_worksheet_name(handle, static_cast<unsigned short>(i), &name) == FREEXL_OK && name;
            if (ok)
                out.text('N', cp1252::fromUtf8(name));
        }
        // Names sent before the failure do no harm: openFile() drops them when it finds an 'F'
        // record.
        if (!ok)
            out.text('F', "the workbook's sheet list cannot be read");
    }
    freexl_close(handle);
}

void readCells(const std::string& path, std::size_t index, Sink& out) {
    const void* handle = nullptr;
    if (freexl_open(path.c_str(), &handle) != FREEXL_OK) {
        out.text('F', "not an Excel 97-2003 workbook");
        return;
    }
    unsigned int rows = 0;
    unsigned short columns = 0;
    // libfreexl answers for the active sheet, so the sheet must be selected before its dimensions
    // and cells are asked for.
    if (freexl_select_active_worksheet(handle, static_cast<unsigned short>(index)) != FREEXL_OK ||
        freexl_worksheet_dimensions(handle, &rows, &columns) != FREEXL_OK) {
        out.text('F', "the sheet cannot be read");
    } else if (rows > 65536 || columns > 256) {
        out.text('F', "the sheet is larger than the format allows");
    } else {
        // The shortest form of a double takes at most 24 characters, as in
        // -2.2250738585072014e-308, so to_chars() cannot run out of room.
        char number[32];
        for (unsigned int r = 0; r < rows; ++r) {
            for (unsigned short c = 0; c < columns; ++c) {
                FreeXL_CellValue v;
                if (freexl_get_cell_value(handle, r, c, &v) != FREEXL_OK) {
                    out.text('F', "a cell of the sheet cannot be read");
                    // The return skips the close at the end, so the handle is released here.
                    freexl_close(handle);
                    return;
                }
                switch (v.type) {
                case FREEXL_CELL_INT: {
                    const auto res = std::to_chars(number, number + sizeof number, v.value.int_value);
                    out.cell(r, c, std::string_view(number, static_cast<std::size_t>(res.ptr - number)));
                    break;
                }
                case FREEXL_CELL_DOUBLE: {
                    const auto res = std::to_chars(number, number + sizeof number, v.value.double_value);
                    out.cell(r, c, std::string_view(number, static_cast<std::size_t>(res.ptr - number)));
                    break;
                }
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT:
                case FREEXL_CELL_DATE:
                case FREEXL_CELL_DATETIME:
                case FREEXL_CELL_TIME:
                    if (v.value.text_value)
                        out.cell(r, c, std::string_view(v.value.text_value)); // UTF-8, converted on arrival
                    break;
                // Empty cells send no record; the grid learns only of cells with a value.
                default:
                    break;
                }
            }
        }
    }
    freexl_close(handle);
}

// Runs one pass of libfreexl in the sandbox: `pass` writes the records in
// the child, `take` reads them in the parent.
template <class Pass, class Take>
bool isolated(ReadingSandbox& sandbox, const std::function<void()>& firstInChild, Pass&& pass, Take&& take) {
    return sandbox.run(
        [&](int answer) {
            // The last, partly filled buffer is sent by the destructor of out when this callback
            // returns, often with the closing 'E' in it.
            Sink out(answer);
            if (firstInChild)
                firstInChild();
            pass(out);
            out.end();
        },
        [&](int answer) {
            Source in(answer);
            return take(in);
        });
}

} // namespace

XlsReader::XlsReader(std::function<void()> firstInChild) : firstInChild_(std::move(firstInChild)) {}

// Called when no complete answer arrived. A missing sandbox is told apart from a broken child,
// since the workbook is not at fault there.
bool XlsReader::childFailed() {
    if (sandbox_.end() == ReadingSandbox::End::Unconfined)
        return fail("the .xls reader cannot be sandboxed on this system");
    return fail("the workbook is damaged");
}

bool XlsReader::fail(std::string message) {
    if (error_.empty())
        error_ = std::move(message);
    return false;
}

bool XlsReader::openFile(const std::string& path) {
    path_ = path;
    names_.clear();
    // Kept apart from complete: a failure that the child reports itself is still followed by 'E',
    // so the answer is complete and failure holds the reason. An incomplete answer means that the
    // child broke off.
    std::string failure;
    const bool complete = isolated(
        sandbox_, firstInChild_, [&](Sink& out) { listSheets(path, out); },
        [&](Source& in) {
            for (char kind = 0; in.get(&kind, 1);) {
                std::string s;
                if (kind == 'E')
                    return true;
                // An unknown kind means the stream is out of step, and nothing after it could be
                // read at the right place.
                if ((kind != 'N' && kind != 'F') || !in.text(s))
                    return false;
                (kind == 'N' ? names_.emplace_back() : failure) = std::move(s);
            }
            return false;
        });
    if (!complete) {
        names_.clear();
        return childFailed();
    }
    if (!failure.empty()) {
        names_.clear();
        return fail(failure);
    }
    if (names_.empty())
        return fail("the workbook holds no worksheet");
    return true;
}

bool XlsReader::readSheet(std::size_t index, SheetGrid& grid) {
    // Cleared before the index is checked, so a refused call does not leave the cells of an
    // earlier sheet.
    grid.clear();
    if (path_.empty() || index >= names_.size())
        return fail("no such sheet");
    std::string failure;
    // Once the grid refuses a cell, the remaining records are still read up to 'E' but no longer
    // stored. Stopping early would make the answer look incomplete and report a large sheet as a
    // damaged workbook.
    bool full = false;
    const bool complete = isolated(
        sandbox_, firstInChild_, [&](Sink& out) { readCells(path_, index, out); },
        [&](Source& in) {
            std::string s;
            for (char kind = 0; in.get(&kind, 1);) {
                if (kind == 'E')
                    return true;
                if (kind == 'F') {
                    if (!in.text(failure))
                        return false;
                    continue;
                }
                std::uint32_t row = 0, column = 0;
                if (kind != 'C' || !in.get(&row, sizeof row) || !in.get(&column, sizeof column) ||
                    !in.text(s))
                    return false;
                if (!full && !grid.addCell(row, column, grid.convertText(s)))
                    full = true;
            }
            return false;
        });
    if (!complete) {
        grid.clear();
        return childFailed();
    }
    if (!failure.empty()) {
        grid.clear();
        return fail(failure);
    }
    if (full) {
        grid.clear();
        return fail("the sheet is too large");
    }
    grid.finish();
    return true;
}

} // namespace tavrel::app
