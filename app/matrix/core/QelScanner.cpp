#include "matrix/core/QelScanner.h"

#include "tavrel/CalculableValue.h"
#include "tavrel/QelFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <stdexcept>
#include <sys/stat.h>

namespace tavrel::app {
namespace {

namespace qel = tavrel::qel;

// Sequential bytes from memory or from a file read in large blocks, with the
// one-byte look-ahead the scan needs.
class Input {
  public:
    explicit Input(std::string_view bytes) : data_(bytes.data()), size_(bytes.size()) {}
    // The block is no larger than the file needs (`fileBytes`, at least a
    // whole record) and left uninitialised: reads fill it.
    Input(std::FILE* file, std::uint64_t fileBytes)
        : file_(file), blockBytes_(static_cast<std::size_t>(std::min<std::uint64_t>(
                           kBlock, std::max<std::uint64_t>(fileBytes, kMinimumBlock)))),
          block_(new char[blockBytes_]) {
        data_ = block_.get();
        size_ = 0;
    }

    std::uint64_t offset() const { return base_ + pos_; }

    // Copies the next `n` bytes to `dst`; false (nothing consumed beyond the
    // end) when fewer remain.
    bool read(char* dst, std::size_t n) {
        if (!ensure(n))
            return false;
        std::memcpy(dst, data_ + pos_, n);
        pos_ += n;
        return true;
    }

    // The next byte without consuming it, or -1 at the end.
    int peek() {
        if (!ensure(1))
            return -1;
        return static_cast<unsigned char>(data_[pos_]);
    }

  private:
    static constexpr std::size_t kBlock = 1 << 20;
    static constexpr std::size_t kMinimumBlock = 4096; // beyond the largest record

    bool ensure(std::size_t n) {
        if (size_ - pos_ >= n)
            return true;
        if (!file_)
            return false;
        // Move the unread tail to the front and top the block up.
        const std::size_t rest = size_ - pos_;
        std::memmove(block_.get(), data_ + pos_, rest);
        base_ += pos_;
        pos_ = 0;
        size_ = rest;
        while (size_ < n) {
            const std::size_t got = std::fread(block_.get() + size_, 1, blockBytes_ - size_, file_);
            if (got == 0)
                return false;
            size_ += got;
        }
        return true;
    }

    std::FILE* file_ = nullptr;
    std::size_t blockBytes_ = 0;
    std::unique_ptr<char[]> block_;
    const char* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t pos_ = 0;
    std::uint64_t base_ = 0;
};

// The smallest cell record the scan takes: a label with an 8-byte payload.
constexpr std::uint64_t kSmallestCellBytes = qel::HeadBytes + 8;

class Scan {
  public:
    // `fileBytes` bounds the grid: a well-formed file has a record in every
    // row and a name record in every column, so no row or column number
    // lies beyond fileBytes / kSmallestCellBytes.
    Scan(QelScanResult& r, std::uint64_t fileBytes)
        : r_(r), maxIndex_(static_cast<std::int64_t>(fileBytes / kSmallestCellBytes)) {}

    void run(Input& in) {
        char head[qel::HeadBytes];
        char payload[qel::MaxPayloadBytes];
        for (;;) {
            const std::uint64_t recordOffset = in.offset();
            r_.dataEnd = recordOffset;
            if (!in.read(head, qel::HeadBytes))
                break;
            const std::uint16_t opcode = qel::getU16(head);
            const auto length = static_cast<std::int16_t>(qel::getU16(head + 2));
            if (length < 0 || length > qel::MaxPayloadBytes) {
                r_.corrupt = true;
                break;
            }
            const auto n = static_cast<std::size_t>(length);
            if (!in.read(payload, n))
                break; // the file ends inside a record: as a file without EOF
            if (opcode == qel::OpNumber || opcode == qel::OpLabel) {
                // A cell record too short for its fields cannot be read.
                if (n < (opcode == qel::OpNumber ? qel::NumberPayloadBytes : 8u)) {
                    r_.corrupt = true;
                    break;
                }
                // A row or column the file's size cannot reach is damage,
                // not a grid to be sized or indexed.
                if (qel::getU32(payload) > maxIndex_ || qel::getU32(payload + 4) > maxIndex_) {
                    r_.corrupt = true;
                    break;
                }
                started_ = true;
                cellRecord(opcode == qel::OpNumber, payload, n, recordOffset, in.peek() == 26);
            } else if (!started_) {
                continue; // whatever precedes the first cell is skipped
            } else if (opcode == qel::OpCategory) {
                if (n < 8) {
                    r_.corrupt = true;
                    break;
                }
                const std::uint32_t column = qel::getU32(payload);
                if (column >= 1 && column <= qel::MaxCategoryColumns)
                    r_.categories[column].push_back(
                        {qel::getU32(payload + 4), std::string(qel::payloadText(payload, n))});
            } else if (opcode == qel::OpEof) {
                r_.endedWithEof = true;
                break;
            }
        }
        finishScan();
    }

  private:
    // Lists `count` error cells from `column` on, as far as the cap allows;
    // the rest are counted.
    void error(std::int64_t row, std::int64_t column, QelErrorKind kind, std::int64_t count = 1) {
        const auto cells = static_cast<std::uint64_t>(count);
        const std::uint64_t room = QelScanResult::MaxListedErrors - listed_;
        const std::uint64_t take = std::min(cells, room);
        if (take > 0) {
            r_.errors.push_back({row, column, kind, static_cast<std::int64_t>(take)});
            listed_ += take;
        }
        r_.unlistedErrors += cells - take;
    }

    // One entry for the whole run of missing cells.
    void missingBetween(std::int64_t row, std::int64_t from, std::int64_t to) {
        if (from <= to)
            error(row, from, QelErrorKind::MissingValue, to - from + 1);
    }

    void cellRecord(bool isNumber, const char* payload, std::size_t n, std::uint64_t offset,
                    bool followedBy26) {
        const std::int64_t column = qel::getU32(payload);
        const std::int64_t row = qel::getU32(payload + 4);

        // The row index follows the records themselves.
        if (row > indexedRow_) {
            r_.rowOffsets.resize(static_cast<std::size_t>(row) + 1, offset);
            indexedRow_ = row;
        }

        if (row > prevRow_ && !followedBy26) {
            if (prevRow_ >= 0 && row > prevRow_ + 1)
                error(row, column, QelErrorKind::BlankRow);
            if (row >= 5)
                missingBetween(row - 1, prevDataColumn_ + 1, r_.highestColumn);
            prevDataColumn_ = 0;
            prevRow_ = row;
        }
        r_.highestRow = std::max(r_.highestRow, row);
        r_.highestColumn = std::max(r_.highestColumn, column);

        const bool dataCell = row > 3 && column > 0;
        if (isNumber) {
            const double value = qel::getF64(payload + 8);
            if ((row > 3 && column == 0) || (row == 3 && column > 0))
                error(row, column, QelErrorKind::ExpectingLabel);
            else if (row == 2 && column > 0)
                error(row, column, QelErrorKind::ExpectingType);
            else if (dataCell)
                switch (tavrel::valueFault(value)) {
                case tavrel::ValueFault::None:
                    break;
                case tavrel::ValueFault::NotFinite:
                    error(row, column, QelErrorKind::InfiniteValue);
                    break;
                case tavrel::ValueFault::BeyondSingle:
                    error(row, column, QelErrorKind::BeyondRange);
                    break;
                }
            if (column == 0 && row <= 1)
                declareCount(row, value);
        } else {
            const std::string_view text = qel::payloadText(payload, n);
            if (row > 3 && column == 0) {
                r_.rowNames.emplace_back(text);
            } else if (row == 3 && column > 0) {
                r_.columnNames.emplace_back(text);
            } else if (row == 2 && column > 0) {
                const char type = qel::readerColumnType(text);
                if (type)
                    r_.columnTypes.push_back(type);
                else
                    error(row, column, QelErrorKind::ExpectingType);
            } else if (row <= 1 && column == 1) {
                (row == 0 ? r_.rowEntity : r_.columnEntity).assign(text);
            } else if (dataCell) {
                // Types are looked up by position among the accepted ones.
                const auto idx = static_cast<std::size_t>(column - 1);
                if (idx >= r_.columnTypes.size() || r_.columnTypes[idx] != 'C')
                    error(row, column, QelErrorKind::ExpectingNumber);
            }
        }
        if (dataCell) {
            missingBetween(row, prevDataColumn_ + 1, column - 1);
            prevDataColumn_ = column;
        }
    }

    void declareCount(std::int64_t row, double value) {
        // Counts are whole numbers stored as doubles, truncated towards zero;
        // a value no count can have reads as 0.
        std::int64_t count = 0;
        if (std::isfinite(value) && std::fabs(value) < 9.0e15)
            count = static_cast<std::int64_t>(std::trunc(value));
        if (row == 0) {
            r_.declaredRows = count;
            r_.hasDeclaredRows = true;
        } else {
            r_.declaredColumns = count;
            r_.hasDeclaredColumns = true;
        }
    }

    void finishScan() {
        if (r_.endedWithEof) {
            if (r_.highestRow > 4)
                missingBetween(r_.highestRow, prevDataColumn_ + 1, r_.highestColumn);
            r_.rowCount = r_.highestRow + 1;
            r_.columnCount = r_.highestColumn + 1;
            if (static_cast<std::int64_t>(r_.rowNames.size()) == r_.highestRow - 4)
                ++r_.declaredRows;
        } else {
            r_.rowCount = std::max<std::int64_t>(r_.highestRow, 0);
            r_.columnCount = std::max<std::int64_t>(r_.highestColumn, 0);
        }
    }

    QelScanResult& r_;
    const std::int64_t maxIndex_;
    std::uint64_t listed_ = 0;
    bool started_ = false;
    std::int64_t prevRow_ = -1;
    std::int64_t prevDataColumn_ = 0;
    std::int64_t indexedRow_ = -1;
};

constexpr std::size_t kMinimumFileBytes = 6;

} // namespace

namespace {

// Runs a scan; memory running out (a huge but well-formed file) gives an
// empty result that says so, never an exception out of the scan.
template <typename Run> QelScanResult guardedScan(Run run) {
    QelScanResult result;
    try {
        run(result);
    } catch (const std::bad_alloc&) {
        result = QelScanResult();
        result.outOfMemory = true;
    } catch (const std::length_error&) {
        result = QelScanResult();
        result.outOfMemory = true;
    }
    return result;
}

} // namespace

QelScanResult QelScanner::scanBytes(std::string_view bytes) {
    if (bytes.size() < kMinimumFileBytes) {
        QelScanResult result;
        result.empty = true;
        return result;
    }
    return guardedScan([bytes](QelScanResult& result) {
        Input in(bytes);
        Scan(result, bytes.size()).run(in);
    });
}

QelScanResult QelScanner::scanFile(const std::filesystem::path& file, bool* openFailed) {
    QelScanResult result;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(file.c_str(), "rb"), &std::fclose);
    if (openFailed)
        *openFailed = !f;
    if (!f) {
        result.empty = true;
        return result;
    }
    // The empty-file test looks at what the first read returns.
    char probe[kMinimumFileBytes];
    const std::size_t got = std::fread(probe, 1, sizeof probe, f.get());
    if (got < kMinimumFileBytes) {
        result.empty = true;
        return result;
    }
    std::rewind(f.get());
    // A file whose size cannot be known (a pipe) is bounded by nothing but
    // its records.
    struct stat st {};
    const std::uint64_t size = fstat(fileno(f.get()), &st) == 0 && S_ISREG(st.st_mode)
                                   ? static_cast<std::uint64_t>(st.st_size)
                                   : UINT64_MAX;
    return guardedScan([&f, size](QelScanResult& r) {
        Input fresh(f.get(), size);
        Scan(r, size).run(fresh);
    });
}

} // namespace tavrel::app
