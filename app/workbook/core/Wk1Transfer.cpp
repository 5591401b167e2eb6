/*
 * Converts between a matrix and WK1 records in both directions. The export walks the full block
 * row by row, asks the getter for each cell's text and hands the writer a number or label record.
 * Both import entry points wrap their input in a byte source and run the same record loop, which
 * turns cell records into matrix cells as they arrive. A matrix file is complete only on the
 * outcome Done: the other outcomes return without a successful finish(), and output may already
 * have been written.
 */
#include "workbook/core/Wk1Transfer.h"

#include "matrix/core/QelCellTextRule.h"
#include "matrix/core/QelWriter.h"

#include <cstring>
#include <fstream>
#include <vector>

namespace tavrel::app {

TransferOutcome WriteWk1Matrix(const MatrixCellGetter& cell, std::int64_t dataRows, std::int64_t dataColumns,
                               char decimalSeparator, QelWriter& writer, const TransferStep& step) {
    if (!writer.WriteRawRecord(0, std::string_view("\x04\x04", 2)))
        return TransferOutcome::Failed;
    // Rows 0 to 3 are the header rows, so the last data row is dataRows + 3; with 10 data rows the
    // loop runs from 0 to 13.
    const std::int64_t last = dataRows + 3;
    std::string text;
    for (std::int64_t r = 0; r <= last; ++r) {
        if (step && !step(static_cast<int>(r * 1000 / (last > 0 ? last : 1))))
            return TransferOutcome::Cancelled;
        // Rows and columns are 16-bit fields, kept below 65,536 by the
        // caller's size check; the casts keep the bit pattern.
        const auto row = static_cast<std::int16_t>(static_cast<std::uint16_t>(r));
        for (std::int64_t c = 0; c <= dataColumns; ++c) {
            text.clear();
            // A cell the getter declines gets no record at all, unlike an empty text, which is
            // still written.
            if (!cell(c, r, text))
                continue;
            const auto column = static_cast<std::int16_t>(static_cast<std::uint16_t>(c));
            std::string dotted = localDecimalToDot(text, decimalSeparator);
            // A lone decimal point holds no digits and becomes an empty text.
            if (dotted == ".")
                dotted.clear();
            double value = 0;
            // Numbers are tried only for the two counts in column 0 of rows 0 and 1, and for data
            // cells. A row name such as "12" at row 4, column 0 therefore stays a label, as do all
            // column names in row 0 from column 1 on.
            const bool numeric = ((r == 0 || r == 1) && c == 0) || (r > 3 && c > 0);
            const bool ok = numeric && readRealNumber(dotted, value)
                                ? writer.WriteWk1Number(row, column, value)
                                : writer.WriteWk1Label(row, column, dotted);
            if (!ok)
                return TransferOutcome::Failed;
        }
    }
    if (!writer.WriteRawRecord(1, std::string_view()) || !writer.finish())
        return TransferOutcome::Failed;
    return TransferOutcome::Done;
}

namespace {

// Builds the value byte by byte, low byte first, so it depends on neither host byte order nor
// alignment: bytes 04 02 give 0x0204, or 516.
std::uint16_t u16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

constexpr std::size_t MaxRecordPayload = 2064;

// Records from a byte source: the whole file in memory would be simplest,
// but a WK1 file may be large, so it is read in blocks.
class RecordSource {
  public:
    virtual ~RecordSource() = default;
    // Fills `out` with exactly `n` bytes; false at the end or on an error.
    virtual bool read(unsigned char* out, std::size_t n) = 0;
    // Bytes delivered so far; with size() it gives the progress of the import.
    virtual std::uint64_t consumed() const = 0;
    virtual std::uint64_t size() const = 0;
};

class MemorySource : public RecordSource {
  public:
    MemorySource(const unsigned char* data, std::size_t size) : data_(data), size_(size) {}
    bool read(unsigned char* out, std::size_t n) override {
        // at_ stays at or below size_, so the subtraction cannot wrap, whereas at_ + n might. A
        // refused read leaves the position where it was.
        if (size_ - at_ < n)
            return false;
        // An empty payload skips memcpy, which must not be given a null pointer even for zero
        // bytes.
        if (n)
            std::memcpy(out, data_ + at_, n);
        at_ += n;
        return true;
    }
    std::uint64_t consumed() const override { return at_; }
    std::uint64_t size() const override { return size_; }

  private:
    const unsigned char* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// Borrows the stream, which must outlive this object and stand at its start, since at_ counts from
// 0.
class FileSource : public RecordSource {
  public:
    explicit FileSource(std::ifstream& in, std::uint64_t size) : in_(in), size_(size) {}
    bool read(unsigned char* out, std::size_t n) override {
        if (n == 0)
            return true;
        in_.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(n));
        if (static_cast<std::size_t>(in_.gcount()) != n)
            return false;
        at_ += n;
        return true;
    }
    std::uint64_t consumed() const override { return at_; }
    std::uint64_t size() const override { return size_; }

  private:
    std::ifstream& in_;
    std::uint64_t size_;
    std::uint64_t at_ = 0;
};

// Checks the first record before writing anything, so NotWk1 leaves the writer untouched. After
// that it reads a four-byte header and its payload in turn until opcode 1 ends the loop; running
// out of bytes before that counts as damage.
Wk1ReadOutcome readRecords(RecordSource& src, QelWriter& writer, const TransferStep& step,
                           std::string& problem) {
    unsigned char head[6];
    if (!src.read(head, 6) || u16(head) != 0 || (u16(head + 4) != 0x0404 && u16(head + 4) != 0x0406))
        return Wk1ReadOutcome::NotWk1;
    if (!writer.WriteBof())
        return Wk1ReadOutcome::WriteFailed;
    unsigned char payload[MaxRecordPayload + 1];
    // An empty source counts as size 1 so that the progress division has a nonzero divisor.
    const std::uint64_t size = src.size() ? src.size() : 1;
    // Starting at -1 lets the first record report even at permille 0; later records report only
    // when the value changes, which spares a call for every small cell.
    int lastPermille = -1;
    for (;;) {
        unsigned char rec[4];
        if (!src.read(rec, 4)) {
            problem = "the file ends without its last record";
            return Wk1ReadOutcome::Damaged;
        }
        const std::uint16_t opcode = u16(rec);
        const std::uint16_t length = u16(rec + 2);
        // This check must precede the read, because length comes from the file and payload is a
        // fixed buffer.
        if (length > MaxRecordPayload) {
            problem = "a record is longer than the format allows";
            return Wk1ReadOutcome::Damaged;
        }
        if (!src.read(payload, length)) {
            problem = "the file ends inside a record";
            return Wk1ReadOutcome::Damaged;
        }
        const int permille = static_cast<int>(src.consumed() * 1000 / size);
        if (step && permille != lastPermille) {
            lastPermille = permille;
            if (!step(permille))
                return Wk1ReadOutcome::Cancelled;
        }
        bool ok = true;
        switch (opcode) {
        case 1:
            if (!writer.WriteCategoryLists() || !writer.WriteEof() || !writer.finish())
                return Wk1ReadOutcome::WriteFailed;
            return Wk1ReadOutcome::Done;
        case 13:
        case 14:
        case 15: {
            // Cell payloads hold one byte not used here, the column at 1 and the row at 3, five
            // bytes together. An integer adds 2 (7), a double 8 (13), and a label at least its
            // prefix and closing byte (7). The label minimum also keeps length - 7 below from
            // wrapping.
            const std::size_t need = opcode == 13 ? 7 : opcode == 14 ? 13 : 7;
            if (length < need) {
                problem = "a cell record is too short";
                return Wk1ReadOutcome::Damaged;
            }
            // Both stay unsigned when widened, so row 40000 does not turn negative.
            const std::int32_t column = u16(payload + 1);
            const std::int32_t row = u16(payload + 3);
            if (opcode == 13) {
                // The value, unlike the indexes, is signed: bytes FF FF give -1.
                ok = writer.WriteNumberCell(row, column, static_cast<std::int16_t>(u16(payload + 5)));
            } else if (opcode == 14) {
                double value;
                std::memcpy(&value, payload + 5, 8); // little-endian IEEE double, as the host's
                ok = writer.WriteNumberCell(row, column, value);
            } else {
                // Prefix character at 5, then the text up to its NUL.
                std::string_view text(reinterpret_cast<const char*>(payload + 6), length - 7u);
                // The view already leaves out the closing byte: a length of 12 gives 5 characters.
                // An earlier NUL shortens it further.
                const std::size_t nul = text.find('\0');
                if (nul != std::string_view::npos)
                    text = text.substr(0, nul);
                if (text.size() > 255) // longer than any reader of the program holds
                    text = text.substr(0, 255);
                ok = writer.WriteTextCell(row, column, TrimmedPiece(text));
            }
            break;
        }
        // Other opcodes need no work: their payload has been consumed, so the next read starts at
        // the next header.
        default:
            break;
        }
        if (!ok)
            return Wk1ReadOutcome::WriteFailed;
    }
}

} // namespace

Wk1ReadOutcome ReadWk1Matrix(const std::string& path, QelWriter& writer, const TransferStep& step,
                             std::string& problem) {
    // Binary mode keeps the bytes unchanged, which record lengths and offsets rely on.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        problem = "the file cannot be read";
        return Wk1ReadOutcome::Damaged;
    }
    // The end position gives the size for progress only; reading then restarts at the first byte.
    in.seekg(0, std::ios::end);
    const auto size = static_cast<std::uint64_t>(in.tellg());
    in.seekg(0);
    FileSource src(in, size);
    return readRecords(src, writer, step, problem);
}

// The bytes are borrowed, not copied, and need to stay valid only during the call.
Wk1ReadOutcome ReadWk1Bytes(const unsigned char* data, std::size_t size, QelWriter& writer,
                            const TransferStep& step, std::string& problem) {
    MemorySource src(data, size);
    return readRecords(src, writer, step, problem);
}

} // namespace tavrel::app
