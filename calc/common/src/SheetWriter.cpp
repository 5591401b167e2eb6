/*
 * Writes a matrix with its names and type letters as spreadsheet records to a file the caller has
 * opened. Single-cell writers send one record at once, while both whole-sheet entry points go
 * through one template that gathers records in a buffer. The buffer remembers a failed write, and
 * the template checks for it after each line and at the end. Failures and cancelling inside the
 * template close the caller's file and null its pointer; the single-cell writers leave the file
 * open.
 */
#include "calc/SheetWriter.h"

#include "calc/EntryFrame.h"
#include "calc/ErrorReport.h"
#include "calc/FieldFormat.h"
#include "tavrel/QelFormat.h"

#include <cmath>
#include <string_view>

namespace calc {

namespace {

constexpr size_t NAME_BYTES = tavrel::qel::MaxLabelBytes;

bool writeAll(std::FILE* file, const std::string& bytes) {
    // A null file counts as a failed write, and so does a short count.
    return file && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
}

// Cut to 12 characters, then without leading and trailing blanks.
std::string_view nameText(std::string_view name) {
    return fmt::trimLeft(fmt::trimRight(name.substr(0, std::min(name.size(), NAME_BYTES))));
}

// Changes the caller's own string, which is why the name parameters further up are not const.
void leftAlignInPlace(std::string& name) {
    name = fmt::leftAligned(name, static_cast<int>(name.size()));
}

// Records are gathered and written in blocks; the cell writers above write
// one record at a time for callers that append single cells.
class SheetBuffer {
  public:
    explicit SheetBuffer(std::FILE* file) : file_(file) { bytes_.reserve(tavrel::qel::WriteBufferBytes); }

    void number(uint32_t column, uint32_t row, float value) {
        tavrel::qel::appendNumber(bytes_, column, row, static_cast<double>(value));
        flushIfFull();
    }
    // A NaN is a missing value: no cell.
    void number(uint32_t column, uint32_t row, double value) {
        if (std::isnan(value))
            return;
        tavrel::qel::appendNumber(bytes_, column, row, value);
        flushIfFull();
    }
    void character(uint32_t column, uint32_t row, char c) {
        tavrel::qel::appendLabel(bytes_, column, row, std::string_view(&c, 1));
        flushIfFull();
    }
    // The caller's string keeps its full length setting for the alignment; the cut to NAME_BYTES
    // affects the record only.
    void name(uint32_t column, uint32_t row, std::string& text) {
        leftAlignInPlace(text);
        tavrel::qel::appendLabel(bytes_, column, row, nameText(text));
        flushIfFull();
    }
    void raw(void (*append)(std::string&)) {
        append(bytes_);
        flushIfFull();
    }
    // After one failed write ok_ stays false and later calls write nothing. The gathered bytes are
    // then no longer cleared, so a caller should test ok() now and then and stop, or the buffer
    // keeps growing.
    bool flush() {
        if (!ok_)
            return false;
        if (!bytes_.empty() && !writeAll(file_, bytes_))
            ok_ = false;
        bytes_.clear();
        return ok_;
    }
    bool ok() const { return ok_; }

  private:
    // The result of flush() is not passed on here; a failure shows up later through ok() or the
    // final flush().
    void flushIfFull() {
        if (bytes_.size() >= tavrel::qel::FlushThresholdBytes)
            flush();
    }

    std::FILE* file_;
    std::string bytes_;
    bool ok_ = true;
};

void appendBof(std::string& out) {
    tavrel::qel::appendBof(out);
}
void appendEof(std::string& out) {
    tavrel::qel::appendEof(out);
}

// Closes the caller's file after a failure; the file is kept as written.
int32_t failAndClose(std::FILE*& file, int32_t status) {
    if (file) {
        std::fclose(file);
        file = nullptr;
    }
    return ERRREPORT(status, 0, 0);
}

} // namespace

int32_t SSNUMCELL(std::FILE* file, float value, uint32_t column, uint32_t row) {
    std::string rec;
    tavrel::qel::appendNumber(rec, column, row, static_cast<double>(value));
    // A failure is returned as plain -9, without ERRREPORT and without closing the file.
    return writeAll(file, rec) ? 0 : -9;
}

int32_t SSTEXTCELL(std::FILE* file, char character, uint32_t column, uint32_t row) {
    std::string rec;
    tavrel::qel::appendLabel(rec, column, row, std::string_view(&character, 1));
    return writeAll(file, rec) ? 0 : -9;
}

int32_t SSNAMECELL(std::FILE* file, std::string& name, uint32_t column, uint32_t row) {
    leftAlignInPlace(name);
    std::string rec;
    tavrel::qel::appendLabel(rec, column, row, nameText(name));
    return writeAll(file, rec) ? 0 : -9;
}

namespace {

template <typename Value>
int32_t writeSheet(std::FILE*& file, int32_t rows, int32_t columns, const Value* values,
                   std::vector<std::string>& rowNames, std::vector<std::string>& columnNames,
                   const std::string& types, std::string& rowEntity, std::string& columnEntity,
                   int32_t normal, int32_t finish) {
    UPDATE("Writing spreadsheet.", cancelFlag());
    // Cancelling at this point comes before any record is written, yet the file is still closed.
    if (cancelFlag() == 1)
        return failAndClose(file, 50);
    if (!file)
        return ERRREPORT(-9, 0, 0);

    // Any value of normal other than 1 writes the transposed sheet.
    const bool asIs = normal == 1;
    // Sheet rows are the matrix rows (as is) or its columns (transposed).
    const int32_t lines = asIs ? rows : columns;
    const int32_t cells = asIs ? columns : rows;
    std::vector<std::string>& lineNames = asIs ? rowNames : columnNames;
    std::vector<std::string>& cellNames = asIs ? columnNames : rowNames;
    std::string& lineEntity = asIs ? rowEntity : columnEntity;
    std::string& cellEntity = asIs ? columnEntity : rowEntity;
    // Stands in for names missing from a short list, because name() needs a string it may modify.
    std::string blank;

    SheetBuffer out(file);
    out.raw(appendBof);
    // Column 0 of the first two sheet rows holds the counts, with the entity names beside them.
    // Row 2 takes the type letters and row 3 the cell names, both from column 1 on, since column 0
    // is kept for the line names. A 3 x 2 matrix written transposed starts with the counts 2 and
    // 3.
    out.number(0, 0, static_cast<float>(lines));
    out.name(1, 0, lineEntity);
    out.number(0, 1, static_cast<float>(cells));
    out.name(1, 1, cellEntity);
    for (int32_t c = 0; c < cells; ++c)
        out.character(static_cast<uint32_t>(c + 1), 2,
                      static_cast<size_t>(c) < types.size() ? types[c] : ' ');
    for (int32_t c = 0; c < cells; ++c)
        out.name(static_cast<uint32_t>(c + 1), 3,
                 static_cast<size_t>(c) < cellNames.size() ? cellNames[c] : blank);

    int32_t lastShown = -1;
    for (int32_t r = 0; r < lines; ++r) {
        if (gaugeStepCancelled(1, lines, r + 1, lastShown)) {
            // Writes out what is still gathered before the file is closed, so the lines finished
            // before the cancel are not lost.
            out.flush();
            return failAndClose(file, 50);
        }
        const uint32_t sheetRow = static_cast<uint32_t>(r) + tavrel::qel::FirstDataRow;
        out.name(0, sheetRow, static_cast<size_t>(r) < lineNames.size() ? lineNames[r] : blank);
        for (int32_t c = 0; c < cells; ++c) {
            // Values are stored column by column: (row i, column k) at k*R+i.
            const size_t at = asIs ? static_cast<size_t>(c) * rows + r : static_cast<size_t>(r) * rows + c;
            out.number(static_cast<uint32_t>(c + 1), sheetRow, values[at]);
        }
        // Any cell of the line may have set off a block write, so one test per line catches a
        // failure without testing each cell.
        if (!out.ok())
            return failAndClose(file, -9);
    }

    // Without the end record the file stays open, so the caller can append more cells.
    if (finish == 1)
        out.raw(appendEof);
    // Also reports a failure from the header records when the matrix has no lines and the loop
    // never ran.
    if (!out.flush())
        return failAndClose(file, -9);
    if (finish == 1) {
        // Closing can itself fail while writing the last bytes. The pointer is nulled either way,
        // because the stream may not be used after fclose.
        const bool closed = std::fclose(file) == 0;
        file = nullptr;
        if (!closed)
            return ERRREPORT(-7, 0, 0);
    } else if (std::fflush(file) != 0) {
        return failAndClose(file, -9);
    }
    return 0;
}

} // namespace

int32_t WRITESHEET(std::FILE*& file, int32_t rows, int32_t columns, const float* values,
                   std::vector<std::string>& rowNames, std::vector<std::string>& columnNames,
                   const std::string& types, std::string& rowEntity, std::string& columnEntity,
                   int32_t /*spare*/, int32_t normal, int32_t finish) {
    return writeSheet(file, rows, columns, values, rowNames, columnNames, types, rowEntity, columnEntity,
                      normal, finish);
}

// The double element type selects the number() overload that leaves out the cell of a NaN.
int32_t WRITESHEET(std::FILE*& file, int32_t rows, int32_t columns, const double* values,
                   std::vector<std::string>& rowNames, std::vector<std::string>& columnNames,
                   const std::string& types, std::string& rowEntity, std::string& columnEntity,
                   int32_t /*spare*/, int32_t normal, int32_t finish) {
    return writeSheet(file, rows, columns, values, rowNames, columnNames, types, rowEntity, columnEntity,
                      normal, finish);
}

} // namespace calc
