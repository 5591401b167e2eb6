/*
 * Turns lines of text, cut from a sheet or a comma-separated file, into the cells of a matrix
 * file. A sheet is first written out as TAB-separated lines, so that both sources share the steps
 * after it: finding the layout, cutting out the names and writing the matrix. The plan says which
 * line holds the names, which lines hold data and which fields are chosen, and its field numbers
 * count from 0 within a line. WriteSimpleImport reads the data lines in blocks on several threads,
 * but makes every call to the writer itself, in file order.
 */
#include "workbook/core/SimpleImport.h"

#include "matrix/core/QelCellTextRule.h"
#include "matrix/core/QelWriter.h"
#include "tavrel/Cp1252.h"
#include "tavrel/CsvFields.h"
#include "tavrel/DecimalMarks.h"

#include <algorithm>
#include <future>
#include <system_error>
#include <thread>

namespace tavrel::app {

// Line r is sheet row r, unused rows included, and every line has the same number of fields.
// `column` counts the TABs written so far: with a last column of 3, cells "a" in column 0 and "b"
// in column 2 give a, two TABs, b and one more TAB, which makes four fields.
std::vector<std::string> SheetLines(const SheetGrid& sheet) {
    std::vector<std::string> lines;
    lines.reserve(static_cast<std::size_t>(sheet.lastRow() + 1));
    for (std::int64_t r = 0; r <= sheet.lastRow(); ++r) {
        std::string line;
        std::int64_t column = 0;
        for (const SheetGrid::Cell* c = sheet.rowBegin(r); c != sheet.rowEnd(r); ++c) {
            for (; column < c->column; ++column)
                line += '\t';
            // A TAB inside a cell would split it; it becomes a blank.
            std::string text(sheet.textOf(*c));
            std::replace(text.begin(), text.end(), '\t', ' ');
            line += text;
        }
        for (; column < sheet.lastColumn(); ++column)
            line += '\t';
        lines.push_back(std::move(line));
    }
    return lines;
}

// Has as many lines as SheetLines, so the two can be filtered side by side. Only cells that lost
// characters carry text; a row without any stays an empty line, and no TABs are added after the
// last used cell. A reader must therefore take a missing field as empty.
std::vector<std::string> SheetWrittenLines(const SheetGrid& sheet) {
    std::vector<std::string> lines(static_cast<std::size_t>(sheet.lastRow() + 1));
    for (std::int64_t r = 0; r <= sheet.lastRow(); ++r) {
        bool any = false;
        for (const SheetGrid::Cell* c = sheet.rowBegin(r); c != sheet.rowEnd(r) && !any; ++c)
            any = !sheet.writtenTextOf(*c).empty();
        if (!any)
            continue;
        std::string& line = lines[static_cast<std::size_t>(r)];
        std::int64_t column = 0;
        for (const SheetGrid::Cell* c = sheet.rowBegin(r); c != sheet.rowEnd(r); ++c) {
            for (; column < c->column; ++column)
                line += '\t';
            std::string text(sheet.writtenTextOf(*c));
            std::replace(text.begin(), text.end(), '\t', ' ');
            line += text;
        }
    }
    return lines;
}

// Whether a line is blank is judged by `lines` alone, and its partner in `alongside` goes with it.
// If the two differ in length they cannot be paired, and `alongside` is left as it was.
void RemoveBlankLines(std::vector<std::string>& lines, std::vector<std::string>* alongside) {
    if (!alongside || alongside->size() != lines.size()) {
        lines.erase(std::remove_if(lines.begin(), lines.end(),
                                   [](const std::string& l) { return TrimmedPiece(l).empty(); }),
                    lines.end());
        return;
    }
    std::size_t kept = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (TrimmedPiece(lines[i]).empty())
            continue;
        // Skips moving a string onto itself, which could lose its text.
        if (kept != i) {
            lines[kept] = std::move(lines[i]);
            (*alongside)[kept] = std::move((*alongside)[i]);
        }
        ++kept;
    }
    lines.resize(kept);
    alongside->resize(kept);
}

// Zero has one digit; a negative value also gives 1, since the loop does not run.
int DecimalDigits(std::int64_t value) {
    int digits = 1;
    while (value >= 10) {
        value /= 10;
        ++digits;
    }
    return digits;
}

// Zeros between prefix and number fill the name to 12 characters, so names with one prefix sort in
// number order: prefix "R" and number 7 give "R", ten zeros and "7". A prefix and number that
// already take 12 or more are joined without zeros and not cut.
std::string GeneratedRowName(std::string_view prefix, std::int64_t number) {
    const std::string digits = std::to_string(number);
    std::string name(prefix);
    if (name.size() + digits.size() < 12)
        name.append(12 - name.size() - digits.size(), '0');
    return name + digits;
}

// Fields without a name give no variable, yet `piece` remains the field's place in the whole
// header, not its place among the variables found. Both column limits are inclusive.
std::vector<SimpleVariable> SheetHeaderVariables(const std::vector<std::string>& header,
                                                 std::int32_t firstColumn, std::int32_t lastColumn) {
    std::vector<SimpleVariable> vars;
    for (std::int32_t s = 0; s < static_cast<std::int32_t>(header.size()); ++s)
        if (!header[s].empty() && s >= firstColumn && s <= lastColumn)
            vars.push_back({header[s], s, "Q"});
    return vars;
}

// Takes the first row with at least two filled cells as the row of names, which passes over titles
// standing alone in their row. If no row qualifies, row 0 is taken.
SimpleSheetLayout FindSimpleSheetLayout(const std::vector<std::string>& lines) {
    SimpleSheetLayout layout;
    std::vector<std::string> cells;
    const auto firstUsed = [&cells]() -> std::int32_t {
        for (std::size_t c = 0; c < cells.size(); ++c)
            if (!cells[c].empty())
                return static_cast<std::int32_t>(c);
        return -1;
    };
    std::size_t namesRow = 0;
    for (std::size_t r = 0; r < lines.size(); ++r) {
        tavrel::SplitCsvFields(lines[r], '\t', false, cells);
        if (std::count_if(cells.begin(), cells.end(), [](const std::string& c) { return !c.empty(); }) >= 2) {
            namesRow = r;
            break;
        }
    }
    layout.namesRow = static_cast<std::int32_t>(namesRow);
    // The column of row names is looked for one row below the names, because the corner above the
    // row names may be empty: with names in columns 1 and 2 and data from column 0 on, the row of
    // names alone would give 1 instead of 0. Only when nothing follows is the row of names itself
    // used.
    const std::size_t source = namesRow + 1 < lines.size() ? namesRow + 1 : namesRow;
    if (source < lines.size()) {
        tavrel::SplitCsvFields(lines[source], '\t', false, cells);
        layout.nameColumn = std::max<std::int32_t>(0, firstUsed());
    }
    return layout;
}

std::int32_t LineAtOrBelowSheetRow(const std::vector<std::int64_t>& sheetRows, std::int64_t row) {
    const auto it = std::lower_bound(sheetRows.begin(), sheetRows.end(), row + 1);
    return static_cast<std::int32_t>(it - sheetRows.begin());
}

std::int32_t LineAtOrAboveSheetRow(const std::vector<std::int64_t>& sheetRows, std::int64_t row) {
    const auto it = std::upper_bound(sheetRows.begin(), sheetRows.end(), row + 1);
    return static_cast<std::int32_t>(it - sheetRows.begin()) - 1;
}

// Gives the 0-based sheet row; a line outside the list comes back unchanged.
std::int64_t SheetRowOfLine(const std::vector<std::int64_t>& sheetRows, std::int64_t line) {
    return line >= 0 && static_cast<std::size_t>(line) < sheetRows.size()
               ? sheetRows[static_cast<std::size_t>(line)] - 1
               : line;
}

// The results are paired by position: columnPieces[k] belongs to plan.chosen[k] and rowPieces[i]
// to the data line firstDataLine + i. Missing names therefore become empty strings instead of
// being left out. rowPieces stays empty when the names are to be generated.
void SimpleImportNamePieces(const SimpleImportPlan& plan, const std::vector<std::string>& lines,
                            char separator, bool quotes, std::vector<std::string>& columnPieces,
                            std::vector<std::string>& rowPieces) {
    columnPieces.clear();
    rowPieces.clear();
    const auto pieceOf = [](const std::vector<std::string>& pieces, std::int32_t index) {
        return index >= 0 && static_cast<std::size_t>(index) < pieces.size() ? pieces[index] : std::string();
    };
    if (plan.headerLine >= 0 && static_cast<std::size_t>(plan.headerLine) < lines.size()) {
        const std::vector<std::string> header =
            tavrel::SplitCsvFields(lines[plan.headerLine], separator, quotes);
        for (const SimpleVariable& v : plan.chosen)
            columnPieces.push_back(pieceOf(header, v.piece));
    } else {
        columnPieces.resize(plan.chosen.size());
    }
    if (plan.generateNames)
        return;
    for (std::int64_t line = plan.firstDataLine; line <= plan.lastDataLine; ++line) {
        // Stops at the first line outside the file, so a negative firstDataLine gives no row names
        // at all.
        if (line < 0 || static_cast<std::size_t>(line) >= lines.size())
            break;
        // Only the name's field is cut out of the line.
        rowPieces.push_back(plan.rowNamesPiece < 0
                                ? std::string()
                                : tavrel::CsvField(lines[line], separator, quotes,
                                                   static_cast<std::size_t>(plan.rowNamesPiece)));
    }
}

namespace {

// The chosen cells of a run of data lines, read by the imported-cell rule
// (MatrixSheetTransfer) but not yet written: what takes the time (cutting
// the fields, reading the numbers) apart from the writing, which must
// keep the file's order.
class LineBlock {
  public:
    void read(const std::vector<std::string>& lines, std::int64_t from, std::int64_t to,
              const SimpleImportPlan& plan, char separator, bool quotes, char decimal, bool names) {
        const auto count = static_cast<std::size_t>(to > from ? to - from : 0);
        chosen_ = plan.chosen.size();
        values_.resize(count * chosen_);
        kinds_.resize(count * chosen_);
        texts_.resize(count);
        rowNames_.resize(names ? count : 0);
        const auto work = [&](std::size_t lo, std::size_t hi) {
            std::vector<std::string> pieces;
            std::string dotted;
            for (std::size_t i = lo; i < hi; ++i) {
                tavrel::SplitCsvFields(lines[static_cast<std::size_t>(from) + i], separator, quotes, pieces);
                if (names)
                    rowNames_[i] =
                        std::string(TrimmedPiece(cp1252::cut(pieceOf(pieces, plan.rowNamesPiece), 12)));
                // The block is used again for later lines and resizing keeps old contents, so the
                // texts here and the kind of each cell below have to be reset.
                texts_[i].clear();
                for (std::size_t k = 0; k < chosen_; ++k) {
                    const std::size_t at = i * chosen_ + k;
                    std::string_view piece = pieceOf(pieces, plan.chosen[k].piece);
                    kinds_[at] = None;
                    if (piece.empty())
                        continue;
                    char mark = decimal;
                    // A number rewritten with a point needs the point as its mark from here on.
                    // `piece` then looks into `dotted`, which must stay unchanged until `text` is
                    // made.
                    if (plan.thousandsPoints && decimal == ',' &&
                        tavrel::decimals::CommaNumberToDot(piece, dotted)) {
                        piece = dotted;
                        mark = '.';
                    }
                    const std::string text = localDecimalToDot(piece, mark);
                    // A lone point counts as an empty cell, and nothing is written for it.
                    if (text == ".")
                        continue;
                    if (readRealNumber(text, values_[at])) {
                        kinds_[at] = Number;
                    } else {
                        kinds_[at] = Text;
                        // Whole: the writer cuts a category name to what
                        // the file holds and keeps apart names the cut joins.
                        texts_[i].emplace_back(TrimmedPiece(text));
                    }
                }
            }
        };
        // A small block is read at once; a large one is shared out.
        std::size_t threads = std::max(1u, std::thread::hardware_concurrency());
        // One thread for each 50,000 cells begun, up to the number of cores and 16. 1,000 lines of
        // 100 columns ask for 3 threads with shares of 334 lines: this thread takes 0 to 333, the
        // helpers 334 to 667 and 668 to 999. The core count may be reported as 0, hence the
        // minimum of 1.
        threads = std::min<std::size_t>({threads, 16, count * chosen_ / 50000 + 1});
        std::vector<std::thread> helpers;
        const std::size_t share = (count + threads - 1) / std::max<std::size_t>(threads, 1);
        std::size_t lo = share;
        for (; lo < count && helpers.size() + 1 < threads; lo += share) {
            try {
                helpers.emplace_back(work, lo, std::min(count, lo + share));
            } catch (const std::system_error&) {
                break; // the rest is read here
            }
        }
        work(0, std::min(count, share));
        // True only when a helper could not be started: `lo` then still marks the first line
        // nobody has taken.
        if (lo < count)
            work(lo, count);
        // The helpers use this call's local variables and the block's vectors, so they must end
        // before it returns.
        for (std::thread& t : helpers)
            t.join();
    }

    std::string rowName(std::size_t i) const { return i < rowNames_.size() ? rowNames_[i] : std::string(); }

    // Writes line i's cells into matrix row `row`.
    bool write(std::size_t i, std::int32_t row, QelWriter& writer) const {
        // Counts text cells only, as texts_ has no entry for numbers and empty cells.
        std::size_t text = 0;
        for (std::size_t k = 0; k < chosen_; ++k) {
            const std::size_t at = i * chosen_ + k;
            const auto column = static_cast<std::int32_t>(k + 1);
            if (kinds_[at] == Number) {
                if (!writer.WriteNumberCell(row, column, values_[at]))
                    return false;
            } else if (kinds_[at] == Text) {
                if (!writer.WriteTextCell(row, column, texts_[i][text++]))
                    return false;
            }
        }
        return true;
    }

  private:
    static std::string_view pieceOf(const std::vector<std::string>& pieces, std::int32_t index) {
        return index >= 0 && static_cast<std::size_t>(index) < pieces.size() ? std::string_view(pieces[index])
                                                                             : std::string_view();
    }

    // The zero value None marks a cell that write() passes over; values_ is meaningful only where
    // the kind is Number.
    enum Kind : std::uint8_t { None, Number, Text };
    std::size_t chosen_ = 0;
    std::vector<double> values_;
    std::vector<std::uint8_t> kinds_;
    std::vector<std::vector<std::string>> texts_; // each line's text cells in column order
    std::vector<std::string> rowNames_;           // read from the lines when not settled
};

} // namespace

// Rows 0 and 1 hold the two counts with their names, row 2 the column types, row 3 the column
// names, and the data starts at row 4 with the row names in column 0. The first write that fails
// ends the work. After a failed write or a cancel the closing records are not written and finish()
// is not called, so the caller is left with an incomplete file.
TransferOutcome WriteSimpleImport(const SimpleImportPlan& plan, const std::vector<std::string>& lines,
                                  char separator, bool quotes, char decimalSeparator, QelWriter& writer,
                                  const TransferStep& step) {
    const std::int64_t rows = plan.lastDataLine - plan.firstDataLine + 1;
    const auto chosen = static_cast<std::int32_t>(plan.chosen.size());
    if (!writer.WriteBof() || !writer.WriteNumberCell(0, 0, static_cast<double>(rows < 0 ? 0 : rows)) ||
        !writer.WriteTextCell(0, 1, plan.rowsName) || !writer.WriteNumberCell(1, 0, chosen) ||
        !writer.WriteTextCell(1, 1, plan.colsName))
        return TransferOutcome::Failed;
    for (std::int32_t k = 0; k < chosen; ++k)
        if (!writer.WriteTextCell(2, k + 1, plan.chosen[k].type))
            return TransferOutcome::Failed;
    const auto pieceOf = [](const std::vector<std::string>& pieces, std::int32_t index) -> std::string_view {
        return index >= 0 && static_cast<std::size_t>(index) < pieces.size() ? std::string_view(pieces[index])
                                                                             : std::string_view();
    };
    if (plan.headerLine >= 0 && static_cast<std::size_t>(plan.headerLine) < lines.size()) {
        const std::vector<std::string> header =
            tavrel::SplitCsvFields(lines[plan.headerLine], separator, quotes);
        for (std::int32_t k = 0; k < chosen; ++k) {
            // Names already settled in the plan are taken as they are; without one the header's
            // own field is cut to 12 characters and then trimmed.
            const std::string_view name =
                static_cast<std::size_t>(k) < plan.columnNames.size()
                    ? std::string_view(plan.columnNames[k])
                    : TrimmedPiece(cp1252::cut(pieceOf(header, plan.chosen[k].piece), 12));
            if (!name.empty() && !writer.WriteTextCell(3, k + 1, name))
                return TransferOutcome::Failed;
        }
    }
    // The data lines are read (cut into fields, numbers parsed) a block at a
    // time on the machine's cores while the block before is written; the
    // writing keeps the file's order and is the same for any number of
    // threads.
    const std::int64_t firstLine = std::max<std::int64_t>(plan.firstDataLine, 0);
    // A negative first line gives an empty range, in line with SimpleImportNamePieces, which gives
    // no row names for it.
    const std::int64_t endLine =
        plan.firstDataLine < 0
            ? firstLine
            : std::min<std::int64_t>(plan.lastDataLine + 1, static_cast<std::int64_t>(lines.size()));
    // Row names are cut from the lines only when the plan brings fewer than there are data lines.
    const bool readNames =
        !plan.generateNames && static_cast<std::int64_t>(plan.rowNames.size()) < endLine - firstLine;
    const auto readLines = [&](LineBlock& block, std::int64_t from, std::int64_t to) {
        block.read(lines, from, to, plan, separator, quotes, decimalSeparator, readNames);
    };
    // About 262,144 cells a block, but at least 64 lines: 100 columns give 2,621 lines, and 10,000
    // columns would give 26 and so get 64. As only two blocks exist at a time, memory does not
    // grow with the number of lines.
    const std::int64_t perBlock = std::max<std::int64_t>(64, (std::int64_t{1} << 18) / std::max(chosen, 1));
    LineBlock current, next;
    std::int64_t from = firstLine;
    readLines(current, from, std::min(endLine, from + perBlock));
    for (std::int64_t K = 1; from < endLine;) {
        const std::int64_t to = std::min(endLine, from + perBlock);
        std::future<void> ahead;
        if (to < endLine) {
            try {
                // The task fills `next` itself, passed by reference because std::async copies its
                // arguments. Nothing here may touch `next` until the future has been waited for.
                ahead = std::async(std::launch::async, readLines, std::ref(next), to,
                                   std::min(endLine, to + perBlock));
            } catch (const std::system_error&) {
                // No thread to spare: the next block is read after this one.
            }
        }
        // Waits for the block read ahead however this one ends.
        struct Join {
            std::future<void>& f;
            ~Join() {
                // After get() below the future is no longer valid, so this waits only when the
                // loop body is left early, while the task may still be filling `next`.
                if (f.valid())
                    f.wait();
            }
        } join{ahead};
        // K counts the data rows from 1 across all blocks, whereas `line` and `i` tell the place
        // in the file and in the block. The first data row has K = 1, matrix row 4 and index 0 in
        // plan.rowNames.
        for (std::int64_t line = from; line < to; ++line, ++K) {
            // Progress goes out in thousandths before the row is written: of 500 rows the first
            // reports 2 and the last 1000. An empty `step` means neither progress nor cancelling.
            if (step && !step(static_cast<int>(K * 1000 / (rows > 0 ? rows : 1))))
                return TransferOutcome::Cancelled;
            const std::size_t i = static_cast<std::size_t>(line - from);
            const auto row = static_cast<std::int32_t>(K + 3);
            const auto index = static_cast<std::size_t>(K - 1);
            const std::string name = plan.generateNames             ? GeneratedRowName(plan.prefix, K)
                                     : index < plan.rowNames.size() ? plan.rowNames[index]
                                                                    : current.rowName(i);
            if (!name.empty() && !writer.WriteTextCell(row, 0, name))
                return TransferOutcome::Failed;
            if (!current.write(i, row, writer))
                return TransferOutcome::Failed;
        }
        // get() also passes on an exception thrown while reading ahead. Without a task the next
        // block is read here, so it is filled either way before the swap.
        if (ahead.valid())
            ahead.get();
        else if (to < endLine)
            readLines(next, to, std::min(endLine, to + perBlock));
        // Swapping hands the written block's storage to the next read instead of allocating it
        // anew.
        std::swap(current, next);
        from = to;
    }
    // Reached without data lines too: the file then has its heading rows and its closing records.
    // Only a successful finish() makes the outcome Done.
    if (!writer.WriteCategoryLists() || !writer.WriteEof() || !writer.finish())
        return TransferOutcome::Failed;
    return TransferOutcome::Done;
}

} // namespace tavrel::app
