/*
 * Reads cells straight from the record file, either singly or in a forward pass. buildIndex()
 * keeps the offset of every k-th row. readCell() finds the group of rows behind an entry, lets
 * cacheGroup() scan it for row bounds and checkpoints, and then walks forward to the cell.
 * MatrixRowCursor starts at such an entry and hands out records in file order. Both read through
 * MatrixBlockFile, which buffers one stretch of the file. A reader has to be opened and indexed
 * before use; readCell() returns false for a failure, while a missing cell is a success of kind
 * None.
 */
#include "matrix/core/MatrixCellReader.h"

#include "tavrel/QelFormat.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavrel::app {
namespace {

// Column and row of a NUMBER or LABEL record; false for any other record
// or one too short to hold them.
bool cellAddress(const MatrixBlockFile::Record& rec, std::uint32_t& column, std::int64_t& row) {
    // A number needs its full payload of column, row and value; a label needs only the 8 bytes of
    // column and row, and what follows them is its text.
    const bool number = rec.opcode == qel::OpNumber && rec.length >= qel::NumberPayloadBytes;
    const bool label = rec.opcode == qel::OpLabel && rec.length >= 8;
    if (!number && !label)
        return false;
    column = qel::getU32(rec.payload);
    row = qel::getU32(rec.payload + 4);
    return true;
}

void fillCell(const MatrixBlockFile::Record& rec, MatrixCellRecord& out) {
    if (rec.opcode == qel::OpNumber) {
        out.kind = MatrixCellRecord::Kind::Number;
        out.number = qel::getF64(rec.payload + 8);
        out.text.clear();
    } else {
        out.kind = MatrixCellRecord::Kind::Label;
        out.number = 0;
        const std::string_view t = qel::payloadText(rec.payload, rec.length);
        out.text.assign(t.data(), t.size());
    }
}

} // namespace

// ---- MatrixBlockFile ------------------------------------------------------

void MatrixBlockFile::attach(int fd) {
    fd_ = fd;
    // Empties the block, so that bytes of the previous file are not served for the new descriptor.
    start_ = 0;
    length_ = 0;
    struct stat st {};
    std::size_t wanted = blockBytes_;
    if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
        wanted = std::min(blockBytes_, std::max(static_cast<std::size_t>(st.st_size), MinimumBlockBytes));
    if (capacity_ != wanted) {
        buffer_.reset();
        capacity_ = wanted;
    }
}

// Returns `need` bytes from `offset` as a pointer into the buffer, valid until the next refill. A
// null pointer with ioError false means the file ends before the bytes are complete. `need` must
// not exceed the capacity, or it could never be met.
const char* MatrixBlockFile::fetch(std::uint64_t offset, std::size_t need, bool& ioError) {
    ioError = false;
    if (offset >= start_ && offset + need <= start_ + length_)
        return buffer_.get() + (offset - start_);
    if (capacity_ == 0)
        capacity_ = blockBytes_;
    if (!buffer_)
        buffer_.reset(new char[capacity_]);
    std::size_t got = 0;
    while (got < capacity_) {
        // pread leaves the descriptor's position alone, so several blocks can share one
        // descriptor; it may also return less than asked, hence the loop.
        const ssize_t n =
            ::pread(fd_, buffer_.get() + got, capacity_ - got, static_cast<off_t>(offset + got));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ioError = true;
            // Part of the buffer may be overwritten already, so it must not be served for the old
            // range.
            length_ = 0;
            return nullptr;
        }
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    start_ = offset;
    length_ = got;
    return got >= need ? buffer_.get() : nullptr;
}

MatrixBlockFile::Status MatrixBlockFile::recordAtSlow(std::uint64_t offset, Record& rec) {
    bool ioError = false;
    const char* head = fetch(offset, qel::HeadBytes, ioError);
    if (!head)
        return ioError ? Status::ReadError : Status::End;
    // Read as signed: a stored length of 0x8000 or more turns negative and counts as corrupt.
    const auto length = static_cast<std::int16_t>(qel::getU16(head + 2));
    if (length < 0 || length > qel::MaxPayloadBytes)
        return Status::Corrupt;
    // Copied out now, because the second fetch may refill the buffer that `head` points into.
    rec.opcode = qel::getU16(head);
    rec.length = static_cast<std::uint16_t>(length);
    // A record that straddles the block end is read again from its start.
    const char* whole = fetch(offset, qel::HeadBytes + rec.length, ioError);
    if (!whole)
        return ioError ? Status::ReadError : Status::End;
    rec.payload = whole + qel::HeadBytes;
    return Status::Ok;
}

// ---- MatrixCellReader -----------------------------------------------------

MatrixCellReader::~MatrixCellReader() {
    close();
}

bool MatrixCellReader::open(const std::string& path) {
    close();
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0)
        return false;
    // A small block for scattered look-ups and a large one for scanning groups, so that neither
    // use throws out the other's bytes.
    block_ = MatrixBlockFile(16384);
    block_.attach(fd_);
    scanBlock_ = MatrixBlockFile(1 << 20);
    scanBlock_.attach(fd_);
    return true;
}

// Opens the new file first, so that a failure leaves the old one in use. The index and the cached
// rows are kept, so the new file must have the same records at the same offsets.
bool MatrixCellReader::switchFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = fd;
    block_.attach(fd_);
    scanBlock_.attach(fd_);
    return true;
}

void MatrixCellReader::close() {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    clearCache();
}

void MatrixCellReader::buildIndex(const std::vector<std::uint64_t>& rowOffsets, std::uint64_t dataEnd) {
    clearCache();
    index_.clear();
    index_.reserve(IndexCapacity);
    rowsPerEntry_ = 1;
    dataEnd_ = dataEnd;
    rows_ = static_cast<std::int64_t>(rowOffsets.size());
    // Entry e holds the offset of row e * k. When the index is full, every
    // second entry is kept and k doubles, so it never exceeds its capacity
    // whatever the number of rows.
    for (std::size_t r = 0; r < rowOffsets.size(); ++r) {
        if (r % rowsPerEntry_ != 0)
            continue;
        if (index_.size() == IndexCapacity) {
            // With room for 4 entries and rows 0 to 3 stored, row 4 leaves those of rows 0 and 2,
            // makes k 2 and goes in as the third.
            for (std::size_t i = 0; i < IndexCapacity / 2; ++i)
                index_[i] = index_[2 * i];
            index_.resize(IndexCapacity / 2);
            rowsPerEntry_ *= 2;
            if (r % rowsPerEntry_ != 0)
                continue;
        }
        index_.push_back(rowOffsets[r]);
    }
}

bool MatrixCellReader::cacheGroup(std::int64_t group) {
    // Cleared before the scan, not during it, so the group about to be read stays whole even when
    // it takes the cache over its limit.
    if (cache_.size() > CacheLimitRows)
        clearCache();
    std::uint64_t offset = index_[static_cast<std::size_t>(group)];
    // The first row after the group: with 4 rows per entry, group 2 covers rows 8 to 11 and this
    // is 12.
    const std::int64_t lastRow = (group + 1) * static_cast<std::int64_t>(rowsPerEntry_);
    RowInfo* current = nullptr;
    std::int64_t currentRow = -1;
    std::uint32_t previousColumn = 0;
    std::uint32_t cellsInRow = 0;
    std::vector<std::int64_t> unordered;

    // One pass over the group: row bounds, and a checkpoint every
    // CheckpointStep-th cell of each row. A row whose columns are not
    // ascending is marked and gets a full sorted table afterwards.
    auto finish = [&](std::uint64_t end) {
        if (!current)
            return;
        current->end = end;
        current->checkpoints.shrink_to_fit();
        if (!current->ascending)
            unordered.push_back(currentRow);
    };

    while (offset < dataEnd_) {
        MatrixBlockFile::Record rec;
        const auto status = scanBlock_.recordAt(offset, rec);
        if (status == MatrixBlockFile::Status::ReadError)
            return false;
        if (status != MatrixBlockFile::Status::Ok || rec.opcode == qel::OpEof)
            break;
        std::uint32_t column = 0;
        std::int64_t row = 0;
        if (cellAddress(rec, column, row)) {
            // Only a higher row number opens a new row. A record of a lower row stays inside the
            // current row's bounds but is not counted, which is why later walks test the row
            // again.
            if (row > currentRow) {
                if (row >= lastRow)
                    break;
                finish(offset);
                currentRow = row;
                current = &cache_[row];
                *current = RowInfo{};
                current->start = offset;
                cellsInRow = 0;
            }
            if (row == currentRow) {
                // Equal columns still count as ascending; the walk in readCell() stops at the
                // first of them.
                if (cellsInRow > 0 && column < previousColumn)
                    current->ascending = false;
                if (cellsInRow % CheckpointStep == 0)
                    current->checkpoints.push_back({column, offset});
                previousColumn = column;
                ++cellsInRow;
            }
        }
        offset += qel::HeadBytes + rec.length;
    }
    finish(offset);

    for (std::int64_t row : unordered) {
        RowInfo& info = cache_[row];
        std::vector<Checkpoint> cells;
        for (std::uint64_t at = info.start; at < info.end;) {
            MatrixBlockFile::Record rec;
            const auto status = scanBlock_.recordAt(at, rec);
            if (status == MatrixBlockFile::Status::ReadError)
                return false;
            if (status != MatrixBlockFile::Status::Ok)
                break;
            std::uint32_t column = 0;
            std::int64_t r = 0;
            if (cellAddress(rec, column, r) && r == row)
                cells.push_back({column, at});
            at += qel::HeadBytes + rec.length;
        }
        // Stable, so of two records for one column the earlier stays in front and lower_bound
        // finds it: columns 3, 1, 3 become 1, 3, 3.
        std::stable_sort(cells.begin(), cells.end(),
                         [](const Checkpoint& a, const Checkpoint& b) { return a.column < b.column; });
        info.checkpoints = std::move(cells);
    }
    cachedGroups_[group] = true;
    return true;
}

bool MatrixCellReader::readRecordCell(std::uint64_t offset, MatrixCellRecord& out) {
    MatrixBlockFile::Record rec;
    if (block_.recordAt(offset, rec) != MatrixBlockFile::Status::Ok)
        return false;
    fillCell(rec, out);
    return true;
}

bool MatrixCellReader::readCell(std::int64_t row, std::uint32_t column, MatrixCellRecord& out) {
    out.kind = MatrixCellRecord::Kind::None;
    out.text.clear();
    out.number = 0;
    if (fd_ < 0)
        return false;
    if (row < 0 || row >= rows_ || index_.empty())
        return true;
    auto it = cache_.find(row);
    if (it == cache_.end()) {
        const std::int64_t group = row / rowsPerEntry_;
        if (group >= static_cast<std::int64_t>(index_.size()))
            return true;
        if (!cachedGroups_.count(group)) {
            if (!cacheGroup(group))
                return false;
            it = cache_.find(row);
        }
        if (it == cache_.end())
            return true;
    }
    const RowInfo& info = it->second;
    const auto& cps = info.checkpoints;
    if (!info.ascending) {
        const auto hit =
            std::lower_bound(cps.begin(), cps.end(), column,
                             [](const Checkpoint& c, std::uint32_t col) { return c.column < col; });
        if (hit == cps.end() || hit->column != column)
            return true;
        return readRecordCell(hit->offset, out);
    }
    // The last checkpoint before the column, then forward to it.
    auto after = std::lower_bound(cps.begin(), cps.end(), column,
                                  [](const Checkpoint& c, std::uint32_t col) { return c.column < col; });
    // With checkpoints at columns 1, 33 and 65, a search for column 40 finds 65 and starts at 33.
    // A checkpoint on the column itself is not used directly, because an earlier duplicate may lie
    // before it.
    std::uint64_t offset = after == cps.begin() ? info.start : std::prev(after)->offset;
    while (offset < info.end) {
        MatrixBlockFile::Record rec;
        const auto status = block_.recordAt(offset, rec);
        if (status == MatrixBlockFile::Status::ReadError)
            return false;
        if (status != MatrixBlockFile::Status::Ok)
            break;
        std::uint32_t c = 0;
        std::int64_t r = 0;
        if (cellAddress(rec, c, r) && r == row) {
            if (c == column) {
                fillCell(rec, out);
                return true;
            }
            // Columns ascend here, so a greater one proves that the cell is missing.
            if (c > column)
                break;
        }
        offset += qel::HeadBytes + rec.length;
    }
    return true;
}

// ---- MatrixRowCursor ------------------------------------------------------

MatrixRowCursor::MatrixRowCursor(const MatrixCellReader& reader, std::int64_t firstRow)
    : block_(1 << 20), dataEnd_(reader.dataEnd()), firstRow_(firstRow) {
    // Shares the reader's descriptor, so the reader must not be closed or switched to another file
    // while the cursor is in use.
    block_.attach(reader.fd());
    if (!reader.isOpen() || reader.entriesUsed() == 0 || firstRow >= reader.indexedRows()) {
        done_ = true;
        failed_ = !reader.isOpen();
        return;
    }
    // With 4 rows per entry, a first row of 10 starts at entry 2, which is row 8; nextRaw() passes
    // over the records of rows 8 and 9.
    const std::int64_t entry = std::max<std::int64_t>(firstRow, 0) / reader.rowsPerEntry();
    offset_ = reader.indexEntry(static_cast<std::size_t>(entry));
}

bool MatrixRowCursor::next(std::int64_t& row, std::uint32_t& column, MatrixCellRecord& cell) {
    std::uint16_t opcode = 0;
    std::string_view payload;
    if (!nextRaw(row, column, opcode, payload))
        return false;
    MatrixBlockFile::Record rec;
    rec.opcode = opcode;
    rec.length = static_cast<std::uint16_t>(payload.size());
    rec.payload = payload.data();
    fillCell(rec, cell);
    return true;
}

// `payload` points into the cursor's block and holds until the next call. `row` and `column` may
// also be written by skipped records, so they mean something only when the result is true.
bool MatrixRowCursor::nextRaw(std::int64_t& row, std::uint32_t& column, std::uint16_t& opcode,
                              std::string_view& payload) {
    while (!done_ && offset_ < dataEnd_) {
        MatrixBlockFile::Record rec;
        const auto status = block_.recordAt(offset_, rec);
        if (status != MatrixBlockFile::Status::Ok || rec.opcode == qel::OpEof) {
            // The end record, a cut-off file and a corrupt record end the pass quietly; only a
            // read error counts as a failure.
            failed_ = status == MatrixBlockFile::Status::ReadError;
            break;
        }
        offset_ += qel::HeadBytes + rec.length;
        if (cellAddress(rec, column, row) && row >= firstRow_) {
            opcode = rec.opcode;
            payload = std::string_view(rec.payload, rec.length);
            return true;
        }
    }
    done_ = true;
    return false;
}

} // namespace tavrel::app
