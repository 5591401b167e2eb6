// Feeds arbitrary bytes to the program's matrix scanner, from memory and
// from a file, and then reads the file's cells through the row index the
// scan built: the on-demand cell reader, the row cursor, the row reader and
// the one-pass cell input of whole-matrix writers, which must agree with
// the cell reader.
// Every input must end in a result (corrupt, empty or out of memory
// included), never in a crash, an overrun or a runaway allocation; and the
// two ways of scanning the same bytes must agree.
#include "matrix/core/MatrixCellInput.h"
#include "matrix/core/MatrixCellReader.h"
#include "matrix/core/QelRowReader.h"
#include "matrix/core/QelScanner.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

using namespace tavrel::app;

namespace {

// The bytes as a file that needs no folder: an anonymous memory file,
// reachable by path through /proc.
class MemoryFile {
  public:
    MemoryFile(const std::uint8_t* data, std::size_t size) : fd_(memfd_create("qel", MFD_CLOEXEC)) {
        if (fd_ < 0)
            return;
        for (std::size_t done = 0; done < size;) {
            const ssize_t n = ::write(fd_, data + done, size - done);
            if (n <= 0)
                break;
            done += static_cast<std::size_t>(n);
        }
        path_ = "/proc/self/fd/" + std::to_string(fd_);
    }
    ~MemoryFile() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    bool ok() const { return fd_ >= 0; }
    const std::string& path() const { return path_; }

  private:
    int fd_;
    std::string path_;
};

void agree(bool same) {
    if (!same)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const QelScanResult inMemory = QelScanner::scanBytes(bytes);

    MemoryFile file(data, size);
    if (!file.ok())
        return 0;
    const QelScanResult scan = QelScanner::scanFile(file.path());
    agree(scan.empty == inMemory.empty && scan.corrupt == inMemory.corrupt &&
          scan.endedWithEof == inMemory.endedWithEof && scan.errors == inMemory.errors &&
          scan.unlistedErrors == inMemory.unlistedErrors && scan.rowOffsets == inMemory.rowOffsets &&
          scan.rowCount == inMemory.rowCount && scan.columnCount == inMemory.columnCount);
    std::uint64_t listed = 0;
    for (const QelFormatError& e : scan.errors)
        listed += static_cast<std::uint64_t>(e.count);
    agree(listed <= QelScanResult::MaxListedErrors);

    MatrixCellReader reader;
    if (!reader.open(file.path()))
        return 0;
    reader.buildIndex(scan.rowOffsets, scan.dataEnd);
    agree(reader.entriesUsed() <= MatrixCellReader::IndexCapacity);

    // A corner of the grid, the far corner and a few cells beyond it.
    MatrixCellRecord cell;
    const std::int64_t rows = std::min<std::int64_t>(scan.rowCount, 24);
    const std::int64_t columns = std::min<std::int64_t>(scan.columnCount, 24);
    for (std::int64_t r = 0; r < rows; ++r)
        for (std::int64_t c = 0; c < columns; ++c)
            reader.readCell(r, static_cast<std::uint32_t>(c), cell);
    for (std::int64_t r : {scan.rowCount - 1, scan.rowCount, std::int64_t{-1}})
        for (std::int64_t c : {scan.columnCount - 1, scan.columnCount})
            reader.readCell(r, static_cast<std::uint32_t>(std::max<std::int64_t>(c, 0)), cell);

    // Whole-matrix work reads every record from the first data row on.
    MatrixRowCursor cursor(reader, 4);
    std::int64_t row = 0;
    std::uint32_t column = 0;
    for (int k = 0; k < 100000 && cursor.next(row, column, cell); ++k) {
    }

    // The one-pass reading of whole-matrix writers sees the cells the
    // window's cell-by-cell reads see.
    {
        auto categories = [&scan](std::int64_t c) {
            return scan.categoriesOf(static_cast<std::uint32_t>(c));
        };
        const CellNumberFormatting format;
        MatrixCellInput byCell(reader, categories, format, '.');
        MatrixCellInput byRow(reader, categories, format, '.');
        byRow.setSequential(columns);
        MatrixInputCell x, y;
        for (std::int64_t r = 0; r < rows; ++r)
            for (std::int64_t c = 0; c <= columns; ++c) {
                const bool readX = byCell.read(r, c, x);
                const bool readY = byRow.read(r, c, y);
                agree(readX == readY);
                if (readX && readY)
                    agree(x.kind == y.kind && x.text == y.text &&
                          (x.number == y.number || (x.number != x.number && y.number != y.number)));
            }
    }

    QelRowReader rowReader;
    if (rowReader.open(file.path())) {
        std::vector<QelRowCell> cells;
        for (std::int64_t r = 0; r < std::min<std::int64_t>(scan.rowCount, 16); ++r)
            rowReader.readRow(scan, r, cells);
    }
    return 0;
}
