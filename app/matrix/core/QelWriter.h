// The record writer every matrix-file writer of the program goes through.
//
// It keeps a 32,764-byte output buffer that records are appended to and
// that is flushed to the output once 32,495 bytes are pending, the
// categorical flag of each column (set from the type cell in row 2) and the
// category list of each categorical column (names in code order, codes from
// 1 in the order names first occur; names compared without regard to case).
// Data cells of a categorical column are stored as their category codes and
// the names follow as CATEGORY records. It also writes the two Lotus WK1 cell
// records the WK1 export needs.
//
// Usage: FreeCategoryLists(); begin(sink); WriteBof(); cells...;
// WriteCategoryLists(); WriteEof(); finish(); end(). Only one file is
// written at a time; the category lists stay until the next
// FreeCategoryLists.
#pragma once

#include "matrix/core/QelByteSink.h"

#include "tavrel/CategoryList.h"
#include "tavrel/QelFormat.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tavrel::app {

class QelWriter {
  public:
    QelWriter();
    ~QelWriter();
    QelWriter(const QelWriter&) = delete;
    QelWriter& operator=(const QelWriter&) = delete;

    // The locale's decimal separator, used for the category name of a number
    // written into a categorical column ('.' unless set).
    void setDecimalSeparator(char separator) { decimalSeparator_ = separator; }
    char decimalSeparator() const { return decimalSeparator_; }

    // Takes the output buffer and starts a file on `sink`, nothing pending.
    // False when the buffer cannot be had.
    bool begin(QelByteSink& sink);
    // Writes every pending byte (however few); false on an I/O error.
    bool finish();
    // Detaches the sink and gives the buffer back.
    void end();
    bool isWriting() const { return sink_ != nullptr; }

    bool WriteBof();
    bool WriteEof();

    bool WriteNumberCell(std::int32_t row, std::int32_t column, double value);
    bool WriteTextCell(std::int32_t row, std::int32_t column, std::string_view text);
    bool WriteCategoryRecord(std::uint32_t column, std::uint32_t code, std::string_view name);
    // Every category of every column, columns ascending, codes ascending;
    // stops at the first record that cannot be written (false then).
    bool WriteCategoryLists();
    void FreeCategoryLists();
    // Writes the pending bytes once the flush threshold is reached.
    bool FlushWriteBuffer();

    bool WriteWk1Number(std::int16_t row, std::int16_t column, double value);
    bool WriteWk1Label(std::int16_t row, std::int16_t column, std::string_view text);
    // Any other record as given (the WK1 file's own first and last records).
    bool WriteRawRecord(std::uint16_t opcode, std::string_view payload);

    // The writer's categorical flag and category list of a column (1-based);
    // nullptr when the column has no list.
    bool isCategoricalColumn(std::int64_t column) const;
    const std::vector<std::string>* categoryList(std::int64_t column) const;

    // A category name longer than the file holds, as the file now names it
    // (the rule of qel::CategoryList).
    struct CategoryCut {
        std::uint32_t column = 0;
        std::string original; // as given (8-bit text)
        std::string became;
        bool madeUnique = false;
    };
    // The cuts of the file being written, or of the last one; begin() forgets them.
    const std::vector<CategoryCut>& categoryCuts() const { return categoryCuts_; }

  private:
    // Code (1-based) of `name` in the column's list, appending it when new
    // (cut to the file's length and kept apart from the other names).
    std::uint32_t categoryCode(std::uint32_t column, std::string_view name);
    bool room(std::size_t bytes);

    QelByteSink* sink_ = nullptr;
    std::unique_ptr<char[]> buffer_;
    std::size_t pending_ = 0;
    char decimalSeparator_ = '.';
    // Index = column; grown on demand up to MaxCategoryColumns.
    std::vector<unsigned char> categoricalFlags_;
    std::vector<qel::CategoryList> categoryLists_;
    std::vector<CategoryCut> categoryCuts_;
    std::string numberName_;
};

// The program's one writer.
QelWriter& programQelWriter();

} // namespace tavrel::app
