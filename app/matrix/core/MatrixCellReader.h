// Random and sequential access to the cells of a matrix file without holding
// the matrix: the file stays open, a row index of at most 10,240 entries
// holds the offset of the first record of every k-th row (k doubling as the
// file grows), and the rows being looked at are cached with a few record
// offsets each, so that a cell read costs a short forward scan from a
// cached offset rather than a rescan from an index entry.
#pragma once

#include "tavrel/QelFormat.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tavrel::app {

// One cell record as read from the file.
struct MatrixCellRecord {
    enum class Kind { None, Number, Label };
    Kind kind = Kind::None;
    double number = 0.0;
    std::string text; // LABEL text, Windows-1252, at most 255 bytes
};

// Reads through a file with a buffer of its own: one record at a time, a
// record that straddles two blocks being re-read whole.
class MatrixBlockFile {
  public:
    static constexpr std::size_t BlockBytes = 65536;
    // A block cut to a small file's size keeps at least this much: more
    // than the largest record, head included.
    static constexpr std::size_t MinimumBlockBytes = 4096;

    explicit MatrixBlockFile(std::size_t blockBytes = BlockBytes) : blockBytes_(blockBytes) {}

    // Reads from `fd`. The block is no larger than the file (a small file
    // never pays for a large block), but never smaller than a whole record.
    void attach(int fd);

    enum class Status { Ok, End, Corrupt, ReadError };

    struct Record {
        std::uint16_t opcode = 0;
        std::uint16_t length = 0;
        const char* payload = nullptr; // valid until the next read
    };

    // The record at `offset`.
    Status recordAt(std::uint64_t offset, Record& rec) {
        // Fast path: the whole record is in the buffer already.
        if (offset >= start_ && offset + qel::HeadBytes <= start_ + length_) {
            const char* head = buffer_.get() + (offset - start_);
            const auto length = static_cast<std::int16_t>(qel::getU16(head + 2));
            if (length >= 0 && length <= qel::MaxPayloadBytes &&
                offset + qel::HeadBytes + static_cast<std::uint64_t>(length) <= start_ + length_) {
                rec.opcode = qel::getU16(head);
                rec.length = static_cast<std::uint16_t>(length);
                rec.payload = head + qel::HeadBytes;
                return Status::Ok;
            }
        }
        return recordAtSlow(offset, rec);
    }

  private:
    Status recordAtSlow(std::uint64_t offset, Record& rec);
    // `need` bytes at `offset`, or nullptr when the file has fewer.
    const char* fetch(std::uint64_t offset, std::size_t need, bool& ioError);

    int fd_ = -1;
    std::size_t blockBytes_;
    std::size_t capacity_ = 0;       // bytes of buffer_
    std::unique_ptr<char[]> buffer_; // uninitialised: reads fill it
    std::uint64_t start_ = 0;
    std::size_t length_ = 0;
};

class MatrixCellReader {
  public:
    static constexpr std::size_t IndexCapacity = 10240;

    MatrixCellReader() = default;
    ~MatrixCellReader();
    MatrixCellReader(const MatrixCellReader&) = delete;
    MatrixCellReader& operator=(const MatrixCellReader&) = delete;

    bool open(const std::string& path);
    // Goes on reading the same bytes from another file (a copy of the one
    // indexed): the index and the cached rows stay. False (still reading
    // the first file) when it cannot be opened.
    bool switchFile(const std::string& path);
    void close();
    bool isOpen() const { return fd_ >= 0; }
    int fd() const { return fd_; }

    // Builds the index from the offset of each grid row's first record
    // (what a scan learns) and the offset where cell records end.
    void buildIndex(const std::vector<std::uint64_t>& rowOffsets, std::uint64_t dataEnd);

    std::uint32_t rowsPerEntry() const { return rowsPerEntry_; }
    std::size_t entriesUsed() const { return index_.size(); }
    std::uint64_t indexEntry(std::size_t e) const { return index_[e]; }
    std::uint64_t dataEnd() const { return dataEnd_; }
    std::int64_t indexedRows() const { return rows_; }

    // Reads cell (row, column). False on a read failure; a cell without a
    // record gives Kind::None and true.
    bool readCell(std::int64_t row, std::uint32_t column, MatrixCellRecord& out);

    // Forgets the cached rows (the file changed or memory is wanted).
    void clearCache() {
        cache_.clear();
        cachedGroups_.clear();
    }
    std::size_t cachedRows() const { return cache_.size(); }

  private:
    struct Checkpoint {
        std::uint32_t column;
        std::uint64_t offset;
    };
    struct RowInfo {
        std::uint64_t start = 0;
        std::uint64_t end = 0;
        bool ascending = true;
        // Ascending rows: every CheckpointStep-th cell record. Other rows:
        // every cell record, sorted by column (first occurrence first).
        std::vector<Checkpoint> checkpoints;
    };
    static constexpr std::uint32_t CheckpointStep = 32;
    static constexpr std::size_t CacheLimitRows = 4096;

    bool cacheGroup(std::int64_t group);
    bool readRecordCell(std::uint64_t offset, MatrixCellRecord& out);

    int fd_ = -1;
    MatrixBlockFile block_;     // cell reads: small blocks
    MatrixBlockFile scanBlock_; // row scans: large blocks
    std::vector<std::uint64_t> index_;
    std::uint32_t rowsPerEntry_ = 1;
    std::uint64_t dataEnd_ = 0;
    std::int64_t rows_ = 0;
    std::unordered_map<std::int64_t, RowInfo> cache_;
    std::unordered_map<std::int64_t, bool> cachedGroups_;
};

// Reads every cell record in file order from a given row on, with a large
// buffer of its own: what whole-matrix work (loading, exports, repairs,
// filters) uses.
class MatrixRowCursor {
  public:
    // Starts at the index entry of `firstRow` of an open reader.
    MatrixRowCursor(const MatrixCellReader& reader, std::int64_t firstRow);

    // The next NUMBER or LABEL record of a row at or after the first row.
    // False at the end of the data or on a failure (see failed()).
    bool next(std::int64_t& row, std::uint32_t& column, MatrixCellRecord& cell);

    // The same record unparsed: its opcode and payload bytes (valid until
    // the next call).
    bool nextRaw(std::int64_t& row, std::uint32_t& column, std::uint16_t& opcode, std::string_view& payload);

    bool failed() const { return failed_; }

  private:
    MatrixBlockFile block_;
    std::uint64_t offset_ = 0;
    std::uint64_t dataEnd_ = 0;
    std::int64_t firstRow_ = 0;
    bool done_ = false;
    bool failed_ = false;
};

} // namespace tavrel::app
