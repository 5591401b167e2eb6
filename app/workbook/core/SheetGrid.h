// The used cells of one worksheet as read from a workbook file: each cell's
// row, column and text (Windows-1252, as every text of the program) in one
// shared text pool, so that a large sheet costs a few bytes per cell beyond
// its text. Texts that many cells share (a workbook's shared strings) are
// put into the pool once and referred to by every cell that uses them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tavrel::app {

class SheetGrid {
  public:
    // Caps that keep a hostile file (a small zip that inflates to a huge
    // sheet) from taking the machine's memory: the text pool (1 GiB) and
    // the number of used cells (100 million, 1.6 GB of cell entries; ten
    // times the benchmark's 10,000 x 1,000 matrix).
    static constexpr std::uint64_t MaxPoolBytes = 1ull << 30;
    static constexpr std::uint64_t MaxCells = 100'000'000ull;

    struct TextRef {
        std::uint32_t offset = 0;
        std::uint32_t length = 0;
    };

    void clear();

    // A workbook's UTF-8 text as the program's Windows-1252 text. A text
    // holding characters that Windows-1252 lacks is remembered with what it
    // became, so that an import can tell the user (a few thousand of them at
    // most: enough to list names, bounded for a hostile file).
    std::string convertText(std::string_view utf8);
    static constexpr std::size_t MaxLossyTexts = 10000;
    // What each such text became -> the text as written (UTF-8).
    const std::unordered_map<std::string, std::string>& lossyTexts() const { return lossy_; }

    // Puts a text into the pool; false when the pool is full.
    bool addText(std::string_view text, TextRef& ref);
    // A cell with a pooled text; an empty text adds no cell. False when a
    // cap is reached.
    bool addCell(std::uint32_t row, std::uint32_t column, TextRef text);
    bool addCell(std::uint32_t row, std::uint32_t column, std::string_view text);

    // Sorts the cells by row, then column (a later cell at the same place
    // wins) and indexes the rows. Called once after reading.
    void finish();

    bool empty() const { return cells_.empty(); }
    std::size_t cellCount() const { return cells_.size(); }
    // Zero-based last row and column that hold a cell; -1 when empty.
    std::int64_t lastRow() const { return lastRow_; }
    std::int64_t lastColumn() const { return lastColumn_; }

    // The text of a cell, empty when the cell is not used (after finish).
    std::string_view text(std::int64_t row, std::int64_t column) const;

    // The used cells of a row in column order (after finish).
    struct Cell {
        std::uint32_t row;
        std::uint32_t offset;
        std::uint32_t length;
        std::uint32_t column;
    };
    const Cell* rowBegin(std::int64_t row) const;
    const Cell* rowEnd(std::int64_t row) const;
    std::string_view textOf(const Cell& cell) const { return {pool_.data() + cell.offset, cell.length}; }

    // The text of a cell as the workbook wrote it (UTF-8) when the
    // conversion lost characters of it, empty otherwise (after finish).
    // Unlike lossyTexts it tells apart cells whose different texts became
    // the same 8-bit text.
    std::string_view writtenText(std::int64_t row, std::int64_t column) const;
    std::string_view writtenTextOf(const Cell& cell) const;

    // Cells that the workbook shows as dates or times: the sheet keeps the
    // number the workbook stores (days since the workbook's epoch), so an
    // import can say which cells turned into numbers. The first
    // MaxDateCells are kept, all are counted.
    struct DateCell {
        std::uint32_t row = 0;
        std::uint32_t column = 0;
        double serial = 0;
    };
    static constexpr std::size_t MaxDateCells = 1000;
    void noteDate(std::uint32_t row, std::uint32_t column, double serial);
    const std::vector<DateCell>& dates() const { return dates_; }
    std::uint64_t dateCount() const { return dateCount_; }
    // The workbook counts its dates from 1904 rather than from 1900.
    void setDate1904(bool date1904) { date1904_ = date1904; }
    bool date1904() const { return date1904_; }

  private:
    std::string pool_;
    std::unordered_map<std::string, std::string> lossy_;
    // Pooled texts that lost characters (by pool offset) -> as written; the
    // last converted text waits in pending_ until it is pooled.
    std::unordered_map<std::uint32_t, std::string> writtenAt_;
    std::string pendingText_, pendingWritten_;
    bool pending_ = false;
    std::vector<Cell> cells_;
    std::vector<std::uint64_t> rowStart_; // lastRow + 2 entries
    std::int64_t lastRow_ = -1;
    std::int64_t lastColumn_ = -1;
    bool ordered_ = true;
    std::vector<DateCell> dates_;
    std::uint64_t dateCount_ = 0;
    bool date1904_ = false;
};

} // namespace tavrel::app
