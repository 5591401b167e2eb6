// Matrix-file reader. READ1 takes the few header records one field at a
// time; READ2 reads the file in chunks and parses records from the buffer,
// keeping at least MaxRecordBytes ahead of the parse position so that every
// record the readers accept lies whole in the buffer.
#include "calc/MatrixReader.h"

#include "calc/DataRange.h"
#include "calc/StatusSteps.h"

#include "calc/EntryFrame.h"
#include "calc/ErrorReport.h"
#include "calc/FieldFormat.h"
#include "calc/SizeCheck.h"
#include "calc/TextFile.h"
#include "calc/ValueLabels.h"
#include "tavrel/CalculableValue.h"
#include "tavrel/QelFormat.h"
#include "tavrel/WorkFiles.h"

#include <cmath>
#include <cstring>
#include <new>
#include <sys/stat.h>

namespace calc {
namespace {

namespace qel = tavrel::qel;

// The buffer is this size plus MaxRecordBytes. refill() reads when fewer than MaxRecordBytes
// remain, so at most 272 bytes are carried over and a full chunk still fits behind them.
constexpr std::size_t ChunkBytes = 16384;
// With the 4-byte header taken off, the longest payload READ2 accepts is 269 bytes; a longer
// record ends the read with status 3.
constexpr std::size_t MaxRecordBytes = 273; // header included
constexpr int MatrixNameWidth = 12;
constexpr int CategoryWidth = 20;

std::string num(long long v) {
    return fmt::I(v, 12);
}

// Label text of a record: the first min(len - 9, keep) bytes, a NUL among
// them turned into a blank, blank-padded to `keep`.
std::string recordText(const char* text, int len, int keep) {
    // The payload length counts 8 bytes of column and row before the text, and the last byte of
    // the payload is left out. A length of 20 has 12 bytes after the address and gives 11
    // characters; a length of 8 gives -1, which becomes 0.
    int n = len - 9;
    if (n < 0)
        n = 0;
    if (n > keep)
        n = keep;
    std::string s(text, static_cast<std::size_t>(n));
    for (char& c : s)
        if (c == '\0')
            c = ' ';
    s.resize(static_cast<std::size_t>(keep), ' ');
    return s;
}

// An empty string counts as blank too, since no character other than a blank is found in it.
bool isBlank(const std::string& s) {
    return s.find_first_not_of(' ') == std::string::npos;
}

// A short read gives false whether the file ended or the read failed, and the bytes that did
// arrive are already consumed. The callers therefore give up on the file and do not retry.
bool readExact(std::FILE* f, void* dst, std::size_t n) {
    return std::fread(dst, 1, n, f) == n;
}

// Record lengths are stored as 16 bits and taken as signed: 0xFFFF becomes -1. READ1's loops over
// such a length run zero times, and READ2 raises it to 0.
std::int16_t asSigned16(std::uint16_t v) {
    return static_cast<std::int16_t>(v);
}

// The smallest record READ2 takes as a cell: a label of payload length 8.
constexpr long long SmallestCellBytes = 12;

// Bytes from the connection's position to the end of the file, or -1 when
// the size cannot be known (a pipe): the position is read, never moved.
long long bytesLeft(std::FILE* f) {
    struct stat st {};
    const long at = std::ftell(f);
    // ftell fails on a stream that cannot be positioned, and the regular-file test keeps out
    // devices whose reported size says nothing about their content. READ1 skips its size check on
    // -1.
    if (at < 0 || fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode))
        return -1;
    // A position at or beyond the end gives 0, not a negative number that the caller would take
    // for an unknown size.
    return st.st_size > at ? static_cast<long long>(st.st_size) - at : 0;
}

// Chunked input for READ2.
class ChunkBuffer {
  public:
    explicit ChunkBuffer(std::FILE* f) : file_(f), buf_(ChunkBytes + MaxRecordBytes) {}

    // Makes MaxRecordBytes available from the parse position, or what is
    // left of the file.
    void refill() {
        // After the end of the file there is nothing to add, so available() may then be less than
        // MaxRecordBytes. A record longer than what is available is then one the file cuts short.
        if (eof_ || len_ - pos_ >= MaxRecordBytes)
            return;
        // The unread tail moves to the front before the next chunk is appended, so a record that
        // straddles two chunks becomes contiguous. With pos_ 16300 and len_ 16384, 84 bytes move
        // and a full chunk brings len_ to 16468. The regions may overlap, hence memmove. Pointers
        // taken from here() earlier no longer point at the same record.
        const std::size_t rem = len_ - pos_;
        std::memmove(buf_.data(), buf_.data() + pos_, rem);
        pos_ = 0;
        len_ = rem;
        while (!eof_ && len_ < MaxRecordBytes) {
            const std::size_t got = std::fread(buf_.data() + len_, 1, ChunkBytes, file_);
            if (got > 0)
                ++chunks_;
            len_ += got;
            // fread returns fewer bytes than asked only at the end of the file or on an error, and
            // both are treated as the end.
            if (got < ChunkBytes)
                eof_ = true;
        }
    }
    std::size_t available() const { return len_ - pos_; }
    const char* here() const { return buf_.data() + pos_; }
    // There is no range check here: the caller must have compared n with available() first, or the
    // unsigned subtraction in available() would wrap.
    void advance(std::size_t n) { pos_ += n; }
    int chunks() const { return chunks_; }
    std::size_t capacity() const { return buf_.size(); }
    std::size_t position() const { return pos_; }

  private:
    std::FILE* file_;
    std::vector<char> buf_;
    std::size_t pos_ = 0;
    std::size_t len_ = 0;
    bool eof_ = false;
    int chunks_ = 0;
};

} // namespace

// Reads the header as a small state machine and stops right after the column entity name, where
// READ2 takes over on the same stream. The cells must come in this order, as (row, column) from 0:
// the number at (0,0), the label at (0,1), the number at (1,0), the label at (1,1). The outcome is
// returned and also stored in `status`; `row` counts from 1, with 0 for no particular row.
std::int32_t READ1(std::FILE* connection, std::int32_t& nent, std::int32_t& natt, std::string& rowEntity,
                   std::string& colEntity, std::int32_t& status, std::int32_t& row, std::string& errName) {
    row = 0;
    errName.assign(MatrixNameWidth, ' ');
    rowEntity = errName;
    colEntity = errName;
    TextFile trace;
    if (!trace.open(MatrixReadTrace, TextFile::Mode::Write)) {
        status = -6;
        return status;
    }
    status = 0;
    trace.writeLine("OPENED LOG FILE.");

    // State 0 waits for the row count, 1 for the row entity name and the column count, 2 for the
    // column entity name.
    int state = 0;
    bool sawStatus3 = false;
    bool haveRowEntity = false;
    long lastCellRow = -1;

    // The trace file is closed but stays on disk after an error, while a successful read removes
    // it.
    auto errorExit = [&]() {
        trace.writeLine("Error, exiting Read1Qel," + num(status) + "=Error code");
        trace.close();
        return status;
    };
    // Covers both a premature end of the stream and an EOF record inside the header. The row
    // reported is the last cell's row counted from 1, so a last cell in row 1 gives 2; with no
    // cell read yet it is 0.
    auto outOfData = [&]() {
        status = 2;
        row = lastCellRow >= 0 ? static_cast<std::int32_t>(lastCellRow + 1) : 0;
        return errorExit();
    };

    for (;;) {
        unsigned char head[2];
        if (!readExact(connection, head, 2))
            return outOfData();
        const std::uint16_t opcode = qel::getU16(reinterpret_cast<const char*>(head));
        trace.writeLine(num(opcode) + "=OPCODE");
        if (opcode == qel::OpEof) {
            trace.writeLine(" Reached end of file");
            return outOfData();
        }
        char lenBytes[2];
        if (!readExact(connection, lenBytes, 2))
            return outOfData();
        const int len = asSigned16(qel::getU16(lenBytes));
        trace.writeLine(num(len) + "=RECLGTH");
        if (opcode == qel::OpBof) {
            // The rest of a BOF record is read by its fixed size; the length field just read plays
            // no part in it.
            char rest[2 + qel::BofTitleBytes];
            if (!readExact(connection, rest, sizeof rest))
                return outOfData();
            trace.writeLine(num(qel::getU16(rest)) + " = VERSION");
            continue;
        }
        if (opcode != qel::OpNumber && opcode != qel::OpLabel) {
            // Skipped byte by byte, without a seek, so that the reader also works on a pipe. A
            // negative length skips nothing.
            for (int k = 0; k < len; ++k)
                if (std::fgetc(connection) == EOF)
                    return outOfData();
            trace.writeLine(num(opcode) + "=opcode skipped");
            continue;
        }
        // The column comes first and the row second, 4 bytes each and both counted from 0 in the
        // header rows.
        char addr[8];
        if (!readExact(connection, addr, 8))
            return outOfData();
        const std::uint32_t col = qel::getU32(addr);
        const std::uint32_t cellRow = qel::getU32(addr + 4);
        trace.writeLine(num(col) + "=COL");
        trace.writeLine(num(cellRow) + "=ROW");
        double dvalue = 0.0;
        std::string text;
        if (opcode == qel::OpNumber) {
            char d[8];
            if (!readExact(connection, d, 8))
                return outOfData();
            dvalue = qel::getF64(d);
            trace.writeLine(fmt::G(dvalue, 15, 7) + "=DBLENUM");
        } else {
            trace.writeLine("Reading string.");
            std::string raw;
            for (int k = 0; k < len - 8; ++k) {
                const int c = std::fgetc(connection);
                if (c == EOF)
                    return outOfData();
                raw.push_back(static_cast<char>(c));
            }
            text = recordText(raw.data(), len, MatrixNameWidth);
            trace.writeLine(text + "=AOP");
        }
        lastCellRow = cellRow;
        // This test stands before the state checks, so extra cells to the right in the first two
        // rows are passed over and do not end in status 6.
        if (cellRow <= 1 && col >= 2) {
            trace.writeLine("=opcode skipped; col>2 in row 1 or 2");
            continue;
        }
        if (opcode == qel::OpNumber) {
            // The count goes through single precision and loses its fraction: 12.9 gives 12, and
            // 16777217 becomes 16777216.
            const float single = static_cast<float>(dvalue);
            const double t = std::trunc(static_cast<double>(single));
            // Clamping keeps the conversion to a 32-bit integer defined: 1e20 gives 2147483647. An
            // infinity or a NaN becomes 0, which the check for a positive count then refuses with
            // status 5.
            const std::int32_t count =
                std::isfinite(t)
                    ? static_cast<std::int32_t>(std::fmax(std::fmin(t, 2147483647.0), -2147483648.0))
                    : 0;
            if (state == 0 && cellRow == 0 && col == 0) {
                nent = count;
                trace.writeLine(num(nent) + " = NENT, number of rows");
                if (nent <= 0) {
                    status = 5;
                    row = 1;
                    return errorExit();
                }
                state = 1;
            } else if (state == 1 && cellRow == 1 && col == 0) {
                natt = count;
                trace.writeLine(num(natt) + " = NATT, number of rows");
                if (natt <= 0) {
                    status = 5;
                    row = 2;
                    return errorExit();
                }
                state = 2;
            } else if (state == 2) {
                // Once both counts are known, further number cells are ignored until the column
                // entity label arrives.
                continue;
            } else {
                status = 6;
                return errorExit();
            }
            continue;
        }
        // Label cell.
        if (state == 0) {
            // A label before the row count does not stop the read at once. The flag keeps the
            // fault until the header is complete, because `status` may be replaced by a more
            // specific error on the way.
            status = 3;
            sawStatus3 = true;
            trace.writeLine(num(opcode) + " = opcode, not recognized.");
            continue;
        }
        if (state == 1) {
            if (cellRow == 0 && col == 1) {
                rowEntity = fmt::leftAligned(text, MatrixNameWidth);
                haveRowEntity = true;
                continue;
            }
            status = 6;
            return errorExit();
        }
        if (cellRow == 1 && col == 1) {
            colEntity = fmt::leftAligned(text, MatrixNameWidth);
            // A row entity that was not given and one given as blanks are refused alike; both
            // names must hold text.
            if (!haveRowEntity || isBlank(rowEntity) || isBlank(colEntity)) {
                status = 6;
                return errorExit();
            }
            trace.writeLine("FINISHED READ1");
            if (sawStatus3) {
                status = 3;
                return errorExit();
            }
            // A matrix has a type and a name for every column and at least
            // one cell in every data row: counts the rest of the file cannot
            // hold are a damaged header, refused before anyone sizes arrays
            // by them.
            if (const long long left = bytesLeft(connection); left >= 0) {
                // For 100 rows and 10 columns the body needs at least 1200 + 240 = 1440 bytes. The
                // 64-bit products cannot overflow for 32-bit counts, and the second comparison
                // subtracts only after the first has shown that rowBytes fits.
                const long long rowBytes = SmallestCellBytes * nent;
                const long long columnBytes = 2 * SmallestCellBytes * natt;
                if (rowBytes > left || columnBytes > left - rowBytes) {
                    trace.writeLine(num(left) + " = bytes left for the matrix body");
                    status = 6;
                    // Points at the header row with the doubtful count: 1 for the row count, 2 for
                    // the column count.
                    row = rowBytes > left ? 1 : 2;
                    return errorExit();
                }
            }
            status = 0;
            trace.close();
            std::remove(MatrixReadTrace);
            return status;
        }
        status = 6;
        return errorExit();
    }
}

std::int32_t READ2(std::FILE* connection, std::int32_t nent, std::int32_t natt, std::vector<float>& values,
                   std::vector<std::string>& rowNames, std::vector<std::string>& colNames, std::string& types,
                   std::int32_t normal, std::int32_t progressFlag, std::int32_t& status, std::int32_t& row,
                   std::int32_t selector, std::int32_t cflag, std::string& errName) {
    // Passes the vector to the callback overload below. The lambda returns float*, which selects
    // the single-precision reader. The zero fill stands for cells the file does not mention.
    return READ2(
        connection, nent, natt,
        [&values](std::size_t count) {
            values.assign(count, 0.0f);
            return values.data();
        },
        rowNames, colNames, types, normal, progressFlag, status, row, selector, cflag, errName);
}

namespace {

// Stores a value the file holds as a double: as it is, or in the single
// precision the engines compute in. A finite value beyond single precision
// would become an infinity there and poison every sum it enters, so it is
// refused instead.
// Stores a data value; the status that refuses it otherwise (0 when
// stored). The double reader hands values on as the file holds them, so
// only a value that is no number at all is refused there.
std::int32_t storedValue(double value, double& to) {
    if (tavrel::valueFault(value) == tavrel::ValueFault::NotFinite)
        return ValueNotFinite;
    to = value;
    return 0;
}
// A refused value leaves `to` as it was. read2Body relies on this: its fast loop tries the store
// and, on refusal, hands the same record to the general path, which produces the error.
std::int32_t storedValue(double value, float& to) {
    switch (tavrel::valueFault(value)) {
    case tavrel::ValueFault::None:
        to = static_cast<float>(value);
        return 0;
    case tavrel::ValueFault::NotFinite:
        return ValueNotFinite;
    case tavrel::ValueFault::BeyondSingle:
        break;
    }
    return ValueOutOfRange;
}

// Parses the matrix body that follows READ1's header, for either precision. Rows of the file drive
// a phase number: types, column names, data, then value labels. Errors met in a cell set `status`
// and continue, and the top of the loop turns them into an exit. `storage` is called once with
// nent * natt and must return that many elements, laid out column by column with nent per column.
template <class T>
std::int32_t read2Body(std::FILE* connection, std::int32_t nent, std::int32_t natt,
                       const std::function<T*(std::size_t)>& storage, std::vector<std::string>& rowNames,
                       std::vector<std::string>& colNames, std::string& types, std::int32_t normal,
                       std::int32_t progressFlag, std::int32_t& status, std::int32_t& row,
                       std::int32_t selector, std::int32_t cflag, std::string& errName) {
    errName.assign(MatrixNameWidth, ' ');
    status = 0;
    row = 0;
    TextFile trace;
    if (!trace.open(MatrixReadTrace, TextFile::Mode::Append)) {
        status = -6;
        return status;
    }
    const bool labelsWanted = cflag >= 1;
    bool labelsOpen = false;
    if (labelsWanted) {
        // The selector names the pair of label files to write, so it matters only when labels are
        // wanted. The error is reported here, which is why the callers that report errors leave
        // out status 312.
        if (selector != 1 && selector != 2) {
            status = ERRREPORT(312, 0, selector, errName);
            trace.close();
            return status;
        }
        for (const char* name : {valueLabelFileName(selector), valueLabelPointerFileName(selector)}) {
            if (std::FILE* probe = std::fopen(name, "rb")) {
                std::fclose(probe);
                trace.writeLine(std::string("DELETED OLD ") + name);
            }
        }
        if (CREATEBPMFILES(selector, 0) != 0) {
            status = 125;
            trace.close();
            return status;
        }
        labelsOpen = true;
    }

    // nent and natt describe the matrix in memory. If `normal` is not 1 the file is transposed
    // while it is read: a file of 100 data rows and 5 columns has nent 5 and natt 100, giving
    // fileCols 5 and dataRows 100.
    const std::int32_t fileCols = normal == 1 ? natt : nent; // columns of the file
    const std::int32_t dataRows = normal == 1 ? nent : natt; // data rows of the file
    T* values = nullptr;
    try {
        values = storage(static_cast<std::size_t>(nent > 0 ? nent : 0) *
                         static_cast<std::size_t>(natt > 0 ? natt : 0));
        // Names and types start as blanks so that gaps can be found later: a blank left in `types`
        // leads to status 8, a blank column name to status 7.
        rowNames.assign(static_cast<std::size_t>(nent > 0 ? nent : 0), std::string(MatrixNameWidth, ' '));
        colNames.assign(static_cast<std::size_t>(natt > 0 ? natt : 0), std::string(MatrixNameWidth, ' '));
        types.assign(static_cast<std::size_t>(fileCols > 0 ? fileCols : 0), ' ');
    } catch (const std::bad_alloc&) {
        status = 9;
        trace.close();
        return status;
    }
    trace.writeLine("zeroed things out");
    if (labelsOpen)
        clearValueLabelPointers(selector, natt);
    trace.writeLine("REOPENED LOG FILE. Now in read2qel");
    trace.writeLine(num(nent) + " = no. rows");
    trace.writeLine(num(natt) + " = no. columns");
    trace.writeLine(num(normal) + " = NORMAL");

    // These references let the parsing code speak of the file's columns and rows; for a transposed
    // read the names land in the opposite vectors.
    std::vector<std::string>& fileColumnNames = normal == 1 ? colNames : rowNames;
    std::vector<std::string>& fileRowNames = normal == 1 ? rowNames : colNames;

    ChunkBuffer in(connection);
    // Phase 2 is before the types row, 3 the types, 4 the column names, 5 the data, and 6 the
    // value labels or anything beyond the declared data rows.
    int phase = 2;
    // Until the data begins this is the row at which the phase last changed. From the first data
    // cell on it is the row just before the data, so that cellRow - phaseRow counts data rows from
    // 1.
    long phaseRow = 0;
    std::int32_t categoryCounter = 0;
    std::int32_t ncvars = 0;
    std::int32_t prevCategoryColumn = -1;
    std::int32_t lastShown = -1;
    bool firstDataCell = true;
    // What the error exit reports.
    long cellRow = 0, dataRow = 0;
    std::uint32_t cellCol = 0;
    float lastValue = 0.0f;
    std::string lastLabel(MatrixNameWidth, ' ');
    std::uint16_t lastOpcode = 0;
    int lastLength = 0;
    long lastCellRow = -1;

    auto finishLabels = [&]() {
        if (labelsOpen)
            closeValueLabelFile(selector);
    };
    // Writes where the parse stood, according to the phase, and leaves the trace on disk. `status`
    // must be set before the call, since it is both written and returned.
    auto errorExit = [&]() {
        trace.writeLine(num(status) + " = error code");
        trace.writeLine(num(in.chunks()) + " = chunks of data read");
        switch (phase) {
        case 2:
            trace.writeLine("At beginning of variable types");
            break;
        case 3:
            trace.writeLine("Reading variable types");
            trace.writeLine(num(cellCol) + " = column of matrix");
            break;
        case 4:
            trace.writeLine("Reading variable names");
            trace.writeLine(num(cellCol) + " = column of matrix");
            break;
        case 5:
            trace.writeLine("Reading main body of matrix");
            trace.writeLine("Location of last item read");
            trace.writeLine(num(dataRow) + " = row of matrix");
            trace.writeLine(num(cellRow + 1) + " = row of spreadsheet");
            trace.writeLine(num(cellCol) + " = column of matrix");
            trace.writeLine(fmt::G(lastValue, 15, 7) + " = last value saved as real number");
            trace.writeLine(lastLabel + " = last row label read");
            trace.writeLine(num(lastOpcode) + " = last opcode read");
            trace.writeLine(num(lastLength) + " = last record length");
            break;
        case 6:
            trace.writeLine("Error reading value labels for C vars");
            break;
        default:
            trace.writeLine("At end of matrix");
            break;
        }
        trace.close();
        finishLabels();
        return status;
    };
    // Reached at the EOF record, or at a category record when no labels are to be stored. The
    // trace is removed only if at least one data cell was accepted as the start of the data.
    auto normalEnd = [&]() {
        if (firstDataCell) {
            // The file ends before its first data cell: a matrix that
            // declares rows and columns but holds none of them is refused,
            // by the checks the first data cell would have made.
            if (types.find(' ') != std::string::npos) {
                status = 8;
            } else {
                status = 2;
                for (const std::string& nm : fileColumnNames)
                    if (isBlank(nm)) {
                        status = 7;
                        break;
                    }
                row = static_cast<std::int32_t>(lastCellRow + 1);
            }
            return errorExit();
        }
        trace.close();
        std::remove(MatrixReadTrace);
        finishLabels();
        status = 0;
        return status;
    };

    for (;;) {
        // The cell handlers below report an error by setting `status` and continuing; this is
        // where such an error leaves the loop, before another record is read.
        if (status != 0)
            return errorExit();
        in.refill();
        // The fast path waits for the first data cell, because the general path checks types and
        // names there and fixes phaseRow, from which the data row is computed.
        if (phase == 5 && !firstDataCell) {
            // The body of the matrix is nearly all number cells of the data
            // rows: these are stored here, with the same bookkeeping as the
            // general path below. Any other record, or a cell that path would
            // pass over or refuse, goes to it.
            const std::size_t fileColumns = static_cast<std::size_t>(fileCols);
            // The two strides give the same element as values[i + j * nent] below. With nent 5,
            // data row 3 and column 2, a normal read stores at 2 * 1 + 1 * 5 = 7 and a transposed
            // one at 2 * 5 + 1 * 1 = 11.
            const std::size_t rowStride = normal == 1 ? 1 : static_cast<std::size_t>(nent);
            const std::size_t colStride = normal == 1 ? static_cast<std::size_t>(nent) : 1;
            T* const to = values;
            bool stored = false;
            while (in.available() >= qel::NumberRecordBytes) {
                const char* p = in.here();
                if (qel::getU16(p) != qel::OpNumber)
                    break;
                const std::uint32_t col = qel::getU32(p + 4);
                const long r = static_cast<long>(qel::getU32(p + 8));
                const long d = r - phaseRow;
                // Each bound protects the store that follows: an address outside the declared
                // matrix must not reach the index computation. The general path decides whether
                // such a cell is skipped, refused or ends the read.
                if (col < 1 || col > fileColumns || r <= 1 || d < 1 || d > dataRows)
                    break;
                lastOpcode = qel::OpNumber;
                lastLength = std::max<int>(0, asSigned16(qel::getU16(p + 2)));
                cellRow = r;
                cellCol = col;
                lastCellRow = r;
                dataRow = d;
                const double value = qel::getF64(p + 12);
                if (storedValue(value,
                                to[static_cast<std::size_t>(d - 1) * rowStride + (col - 1) * colStride]) != 0)
                    break; // the general path below refuses it
                if (tavrel::isCalculable(value))
                    lastValue = static_cast<float>(value);
                in.advance(qel::NumberRecordBytes);
                stored = true;
            }
            // Goes back to refill the buffer, which may have run out in the middle of the data. If
            // nothing was stored, the record in front needs the general path, which consumes it or
            // ends the read, so the loop cannot stall.
            if (stored)
                continue;
        }
        const std::size_t avail = in.available();
        if (avail == 0) {
            // The file ends without its EOF record: a cut-short copy.
            status = 2;
            row = static_cast<std::int32_t>(lastCellRow + 1);
            return errorExit();
        }
        if (avail < 2) {
            status = 3;
            return errorExit();
        }
        const char* p = in.here();
        const std::uint16_t opcode = qel::getU16(p);
        lastOpcode = opcode;
        // The EOF record is recognised by its opcode alone, before a length is asked for, so a
        // file may end right after these two bytes.
        if (opcode == qel::OpEof) {
            trace.writeLine(" Reached end of file");
            return normalEnd();
        }
        if (avail < 4) {
            status = 3;
            return errorExit();
        }
        const int len = std::max<int>(0, asSigned16(qel::getU16(p + 2)));
        lastLength = len;
        // BOF and number records have a fixed size, whatever their length field says; the other
        // records are measured by that field.
        std::size_t size = 4 + static_cast<std::size_t>(len);
        if (opcode == qel::OpBof)
            size = qel::BofRecordBytes;
        else if (opcode == qel::OpNumber)
            size = qel::NumberRecordBytes;
        // After refill() a record of at most MaxRecordBytes lies whole in the buffer unless the
        // file ends inside it. Labels and category records also need 8 payload bytes, because the
        // column and the row or code are read from them below.
        if (size > MaxRecordBytes || size > avail ||
            ((opcode == qel::OpLabel || opcode == qel::OpCategory) && len < 8)) {
            trace.writeLine("Buffer positioning error.");
            trace.writeLine("Pointer is beyond length of buffer.");
            trace.writeLine(num(static_cast<long long>(in.capacity())) + " = Length of buffer");
            trace.writeLine(num(static_cast<long long>(in.position() + size)) + " = Position");
            status = 3;
            return errorExit();
        }
        if (opcode == qel::OpBof) {
            in.advance(size);
            continue;
        }
        if (opcode == qel::OpCategory) {
            trace.writeLine(" Encountered value labels for categorical variables");
            ++categoryCounter;
            // The category records follow the data, so without a C column or without open label
            // files there is nothing more to collect and the read ends here normally.
            if (ncvars < 1 || !labelsOpen) {
                in.advance(size);
                return normalEnd();
            }
            const std::uint32_t fileCol = qel::getU32(p + 4);
            if (fileCol < 1 || fileCol > static_cast<std::uint32_t>(fileCols)) {
                // The column number places a pointer record: one outside the
                // matrix belongs to no column and is passed over.
                --categoryCounter;
                trace.writeLine(num(fileCol) + " = category column outside the matrix, skipped");
                in.advance(size);
                continue;
            }
            const std::int32_t col = static_cast<std::int32_t>(fileCol);
            // The field that holds the row in a cell holds the category code here; taken as
            // signed, a negative code keeps its value.
            const std::int32_t code = static_cast<std::int32_t>(qel::getU32(p + 8));
            // A pointer record is written when the column changes and holds the number of that
            // column's first label. Two labels for column 3 followed by one for column 5 give
            // label records 1 to 3, with pointers 3 to 1 and 5 to 3. The labels of a column
            // therefore have to stand together.
            if (col != prevCategoryColumn) {
                writeValueLabelPointer(selector, col, categoryCounter);
                prevCategoryColumn = col;
            }
            const std::string label = recordText(p + 12, len, CategoryWidth);
            if (!writeValueLabelRecord(selector, categoryCounter, col, code, label)) {
                // The phase is set before the exit so that the trace names the value labels as the
                // place of the error.
                phase = 6;
                status = 128;
                return errorExit();
            }
            phase = 6;
            in.advance(size);
            continue;
        }
        if (opcode != qel::OpNumber && opcode != qel::OpLabel) {
            in.advance(size);
            continue;
        }
        const std::uint32_t col = qel::getU32(p + 4);
        const std::uint32_t r32 = qel::getU32(p + 8);
        const bool isNumber = opcode == qel::OpNumber;
        double dvalue = 0.0;
        std::string text;
        if (isNumber)
            dvalue = qel::getF64(p + 12);
        else
            text = recordText(p + 12, len, MatrixNameWidth);
        // The record is consumed before it is interpreted, so each `continue` below moves on to
        // the next one. The value and text have been copied out by now.
        in.advance(size);
        cellRow = static_cast<long>(r32);
        cellCol = col;
        lastCellRow = cellRow;

        // The rest of the two header rows carries no data for the matrix, and cells that come
        // after a category record are too late to belong to it.
        if ((cellRow <= 1 && col >= 2) || phase == 6)
            continue;
        // The phase moves one step for each new, higher row. With the types in row 2, the names in
        // row 3 and the data from row 4, these rows give phases 3, 4 and 5.
        if (cellRow > phaseRow && phase < 5) {
            ++phase;
            phaseRow = cellRow;
        }
        if (phase == 3) {
            if (isNumber || col < 1 || col > static_cast<std::uint32_t>(fileCols))
                continue;
            // recordText pads to MatrixNameWidth, so there is a first character even for an empty
            // label; a blank one is refused as a type.
            char t = text[0];
            UPCASE(t);
            if (t != 'Q' && t != 'C' && t != 'M') {
                status = 8;
                row = static_cast<std::int32_t>(cellRow + 1);
                continue;
            }
            types[col - 1] = t;
            if (t == 'C')
                ++ncvars;
            continue;
        }
        if (phase == 4) {
            if (col < 1 || col > static_cast<std::uint32_t>(fileCols))
                continue;
            if (isNumber) {
                status = 7;
                row = static_cast<std::int32_t>(cellRow + 1);
                continue;
            }
            fileColumnNames[col - 1] = fmt::leftAligned(text, MatrixNameWidth);
            continue;
        }
        if (phase != 5)
            continue; // cells before the types row
        if (firstDataCell) {
            firstDataCell = false;
            trace.writeLine(num(ncvars) + "=NCVARS, number of C vars");
            trace.writeLine(num(cflag) + "=CFLAG, C vars potentially needed");
            // Types and names are complete when the data begins, so this is the one place where a
            // missing type can be told from one still to come.
            if (types.find(' ') != std::string::npos) {
                status = 8;
                continue;
            }
            // A column without a name is named by its number: the row of
            // the file where the data begin says nothing to the user.
            for (std::size_t c = 0; c < fileColumnNames.size(); ++c) {
                if (isBlank(fileColumnNames[c])) {
                    status = 7;
                    row = 0;
                    errName = fmt::leftAligned(std::to_string(c + 1), MatrixNameWidth);
                    break;
                }
            }
            if (status != 0)
                continue;
            // The first data cell defines data row 1 wherever it stands: in row 4 it sets phaseRow
            // to 3. Empty rows between the names and the data do no harm.
            phaseRow = cellRow - 1;
        }
        dataRow = cellRow - phaseRow;
        if (dataRow < 1) {
            // A cell above the first data row once the data has begun: the
            // file's rows are out of order, and the cell has no place.
            status = 3;
            row = static_cast<std::int32_t>(cellRow + 1);
            continue;
        }
        // A row beyond the declared count means the data is finished. The read succeeds if each
        // row has a name; otherwise a normal read reports the first nameless row, counted from 1,
        // with status -3.
        if (dataRow > dataRows) {
            phase = 6;
            for (std::int32_t i = 0; i < nent; ++i) {
                if (isBlank(rowNames[static_cast<std::size_t>(i)])) {
                    if (normal == 1) {
                        status = -3;
                        row = i + 1;
                    } else {
                        status = 7;
                        row = 0;
                    }
                    return errorExit();
                }
            }
            // The rest of the file is not read; the trace stays as it is.
            trace.close();
            finishLabels();
            status = 0;
            return status;
        }
        if (col > static_cast<std::uint32_t>(fileCols))
            continue;
        if (!isNumber) {
            // In the data rows text is accepted in column 0 only, as the row's name.
            if (col != 0) {
                status = -1;
                row = static_cast<std::int32_t>(cellRow + 1);
                continue;
            }
            // Progress and cancellation are handled once per row label, not per cell; a cancelled
            // read ends with status 50.
            if (progressFlag == 1 &&
                gaugeStepCancelled(1, dataRows, static_cast<std::int32_t>(dataRow), lastShown)) {
                status = 50;
                continue;
            }
            lastLabel = fmt::leftAligned(text, MatrixNameWidth);
            fileRowNames[static_cast<std::size_t>(dataRow - 1)] = lastLabel;
            continue;
        }
        // The reverse case: a row's name has to be a label, so a number in column 0 is refused.
        if (col == 0) {
            status = -2;
            row = static_cast<std::int32_t>(cellRow + 1);
            continue;
        }
        const std::size_t i = normal == 1 ? static_cast<std::size_t>(dataRow - 1) : col - 1;
        const std::size_t j = normal == 1 ? col - 1 : static_cast<std::size_t>(dataRow - 1);
        // On refusal the caller gets the data row, counted from 1 without the header rows, and the
        // name of the file's column, enough to find the cell.
        if (const std::int32_t refused = storedValue(dvalue, values[i + j * static_cast<std::size_t>(nent)]);
            refused != 0) {
            status = refused;
            row = static_cast<std::int32_t>(dataRow);
            errName = fmt::leftAligned(fileColumnNames[col - 1], MatrixNameWidth);
            continue;
        }
        if (tavrel::isCalculable(dvalue))
            lastValue = static_cast<float>(dvalue);
    }
}

} // namespace

std::int32_t READ2(std::FILE* connection, std::int32_t nent, std::int32_t natt,
                   const std::function<float*(std::size_t)>& storage, std::vector<std::string>& rowNames,
                   std::vector<std::string>& colNames, std::string& types, std::int32_t normal,
                   std::int32_t progressFlag, std::int32_t& status, std::int32_t& row, std::int32_t selector,
                   std::int32_t cflag, std::string& errName) {
    // Keeps the pointer the callback returned, so that the finished matrix can be examined here
    // without knowing who owns the storage.
    float* held = nullptr;
    const std::function<float*(std::size_t)> keep = [&](std::size_t count) { return held = storage(count); };
    if (read2Body<float>(connection, nent, natt, keep, rowNames, colNames, types, normal, progressFlag,
                         status, row, selector, cflag, errName) != 0)
        return status;
    // An analysis that squares its data takes no value whose square, summed
    // over the matrix, a single cannot hold.
    std::string refusal;
    // The cell count is multiplied in 64 bits because nent * natt may exceed 32. On refusal
    // errName carries the whole message instead of a column name.
    if (squaresOfData() && held &&
        firstLargeValue(held, nent, natt, rowNames, colNames, types, normal,
                        largestSquaredValue(static_cast<std::int64_t>(nent) * natt), refusal)) {
        status = ReadRefusal;
        row = 0;
        errName = refusal;
    }
    return status;
}

// The double-precision overload returns the body's result directly; the check on squares applies
// to the single-precision one.
std::int32_t READ2(std::FILE* connection, std::int32_t nent, std::int32_t natt,
                   const std::function<double*(std::size_t)>& storage, std::vector<std::string>& rowNames,
                   std::vector<std::string>& colNames, std::string& types, std::int32_t normal,
                   std::int32_t progressFlag, std::int32_t& status, std::int32_t& row, std::int32_t selector,
                   std::int32_t cflag, std::string& errName) {
    return read2Body<double>(connection, nent, natt, storage, rowNames, colNames, types, normal, progressFlag,
                             status, row, selector, cflag, errName);
}

// Expects f just behind the header and m.nent and m.natt already set. It takes over the stream and
// closes it on success and on failure. With cflag 0 no value label files are created.
std::int32_t readMatrixBody(std::FILE* f, std::int32_t fileCode, CalcMatrix& m) {
    std::string name(12, ' ');
    std::int32_t status = 0, row = 0;
    if (READ2(f, m.nent, m.natt, m.values, m.rowNames, m.colNames, m.types, 1, 0, status, row, 0, 0, name) !=
        0) {
        std::fclose(f);
        // Status 312 was already reported inside READ2; reporting it again would give the user the
        // same error twice.
        if (status != 312)
            ERRREPORT(status, fileCode, row, name);
        return status;
    }
    if (std::fclose(f) != 0)
        return ERRREPORT(-7, fileCode, 0);
    return 0;
}

namespace {

template <class Matrix>
std::int32_t readWholeMatrix(const std::string& fileName, std::int32_t fileCode, std::int32_t normal,
                             std::int32_t progressFlag, std::int32_t selector, std::int32_t cflag,
                             Matrix& m) {
    std::string name(MatrixNameWidth, ' ');
    std::FILE* f = std::fopen(fileName.c_str(), "rb");
    if (!f)
        return ERRREPORT(1, fileCode, 0, name);
    std::int32_t status = 0, row = 0, rows = 0, cols = 0;
    if (READ1(f, rows, cols, m.rowEntity, m.colEntity, status, row, name) != 0) {
        std::fclose(f);
        return ERRREPORT(status, fileCode, row, name);
    }
    // READ1 returns the counts as the file states them; for a transposed read they change places
    // here, before the size check and the allocation use them.
    m.nent = normal == 1 ? rows : cols;
    m.natt = normal == 1 ? cols : rows;
    // The size is checked before READ2 asks for storage, so an oversized matrix is turned away
    // without an attempt to allocate it.
    if (SIZECHECK(m.nent, m.natt, 1) != 0) {
        std::fclose(f);
        return 9;
    }
    using Value = typename decltype(m.values)::value_type;
    // Value follows the element type of m.values, and the callback's type picks the matching READ2
    // overload. The vector must not be resized elsewhere while READ2 holds the returned pointer.
    const std::function<Value*(std::size_t)> storage = [&m](std::size_t count) {
        m.values.assign(count, Value(0));
        return m.values.data();
    };
    if (READ2(f, m.nent, m.natt, storage, m.rowNames, m.colNames, m.types, normal, progressFlag, status, row,
              selector, cflag, name) != 0) {
        std::fclose(f);
        if (status != 312)
            ERRREPORT(status, fileCode, row, name);
        return status;
    }
    std::fclose(f);
    return 0;
}

} // namespace

std::int32_t READMATRIX(const std::string& fileName, std::int32_t fileCode, std::int32_t normal,
                        std::int32_t progressFlag, std::int32_t selector, std::int32_t cflag, CalcMatrix& m) {
    return readWholeMatrix(fileName, fileCode, normal, progressFlag, selector, cflag, m);
}

std::int32_t READMATRIX(const std::string& fileName, std::int32_t fileCode, std::int32_t normal,
                        std::int32_t progressFlag, std::int32_t selector, std::int32_t cflag,
                        ExactMatrix& m) {
    return readWholeMatrix(fileName, fileCode, normal, progressFlag, selector, cflag, m);
}

// Compacts the matrix in place. `keep` must list valid row numbers, from 0 and in ascending order;
// a list as long as nent is taken to mean all rows and changes nothing.
void CalcMatrix::keepRows(const std::vector<std::int32_t>& keep) {
    const auto k = static_cast<std::int32_t>(keep.size());
    if (k == nent)
        return;
    const std::size_t n = static_cast<std::size_t>(nent);
    // Each kept value moves down or stays: the rows keep their order and the
    // columns are done first to last.
    for (std::int32_t j = 0; j < natt; ++j) {
        // Source columns are n apart and target columns k apart. With 4 rows, 2 columns and keep
        // {1, 3}, elements 1, 3, 5 and 7 move to 0, 1, 2 and 3. An ascending list never puts a
        // target ahead of its source, so no value is overwritten before it is read.
        const float* from = values.data() + static_cast<std::size_t>(j) * n;
        float* to = values.data() + static_cast<std::size_t>(j) * static_cast<std::size_t>(k);
        for (std::int32_t r = 0; r < k; ++r)
            to[r] = from[keep[static_cast<std::size_t>(r)]];
    }
    values.resize(static_cast<std::size_t>(k) * static_cast<std::size_t>(natt));
    std::vector<std::string> names;
    names.reserve(keep.size());
    for (std::int32_t i : keep)
        names.push_back(rowNames[static_cast<std::size_t>(i)]);
    rowNames.swap(names);
    nent = k;
}

// Options other than 2 and 3 fall to slot 0, so the result is a valid index for the tables in
// readSlot.
int matrixSlot(std::int32_t option) {
    return option == 2 ? 1 : option == 3 ? 2 : 0;
}

namespace {

// The slot indexes both tables unchecked and must be 0, 1 or 2.
template <class Matrix> std::int32_t readSlot(int slot, Matrix& m) {
    namespace wf = tavrel::workfiles;
    static const char* const files[] = {wf::WorkMatrix, wf::WorkMatrix2, wf::WorkMatrix3};
    static const std::int32_t codes[] = {1, 2, 33};
    // Slot 1 goes with selector 2 and the others with selector 1, but cflag 0 means that READ2
    // opens no label files for either.
    return READMATRIX(files[slot], codes[slot], 1, 0, slot == 1 ? 2 : 1, 0, m);
}

} // namespace

std::int32_t readSlotMatrix(int slot, CalcMatrix& m) {
    return readSlot(slot, m);
}

std::int32_t readSlotMatrix(int slot, ExactMatrix& m) {
    return readSlot(slot, m);
}

} // namespace calc
