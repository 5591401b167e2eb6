#include "workbook/core/SimpleImport.h"

#include "matrix/core/QelWriter.h"
#include "tavrel/Cp1252.h"
#include "tavrel/CsvFields.h"
#include "tavrel/DecimalMarks.h"

#include <algorithm>

namespace tavrel::app {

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
        if (kept != i) {
            lines[kept] = std::move(lines[i]);
            (*alongside)[kept] = std::move((*alongside)[i]);
        }
        ++kept;
    }
    lines.resize(kept);
    alongside->resize(kept);
}

int DecimalDigits(std::int64_t value) {
    int digits = 1;
    while (value >= 10) {
        value /= 10;
        ++digits;
    }
    return digits;
}

std::string GeneratedRowName(std::string_view prefix, std::int64_t number) {
    const std::string digits = std::to_string(number);
    std::string name(prefix);
    if (name.size() + digits.size() < 12)
        name.append(12 - name.size() - digits.size(), '0');
    return name + digits;
}

std::vector<SimpleVariable> SheetHeaderVariables(const std::vector<std::string>& header,
                                                 std::int32_t firstColumn, std::int32_t lastColumn) {
    std::vector<SimpleVariable> vars;
    for (std::int32_t s = 0; s < static_cast<std::int32_t>(header.size()); ++s)
        if (!header[s].empty() && s >= firstColumn && s <= lastColumn)
            vars.push_back({header[s], s, "Q"});
    return vars;
}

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

std::int64_t SheetRowOfLine(const std::vector<std::int64_t>& sheetRows, std::int64_t line) {
    return line >= 0 && static_cast<std::size_t>(line) < sheetRows.size()
               ? sheetRows[static_cast<std::size_t>(line)] - 1
               : line;
}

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
        if (line < 0 || static_cast<std::size_t>(line) >= lines.size())
            break;
        // Only the name's field is cut out of the line.
        rowPieces.push_back(plan.rowNamesPiece < 0
                                ? std::string()
                                : tavrel::CsvField(lines[line], separator, quotes,
                                                   static_cast<std::size_t>(plan.rowNamesPiece)));
    }
}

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
            const std::string_view name =
                static_cast<std::size_t>(k) < plan.columnNames.size()
                    ? std::string_view(plan.columnNames[k])
                    : TrimmedPiece(cp1252::cut(pieceOf(header, plan.chosen[k].piece), 12));
            if (!name.empty() && !writer.WriteTextCell(3, k + 1, name))
                return TransferOutcome::Failed;
        }
    }
    std::string dotted;
    std::vector<std::string> pieces; // one line's, its storage kept from line to line
    for (std::int64_t line = plan.firstDataLine, K = 1; line <= plan.lastDataLine; ++line, ++K) {
        if (step && !step(static_cast<int>(K * 1000 / (rows > 0 ? rows : 1))))
            return TransferOutcome::Cancelled;
        if (line < 0 || static_cast<std::size_t>(line) >= lines.size())
            break;
        tavrel::SplitCsvFields(lines[line], separator, quotes, pieces);
        const auto row = static_cast<std::int32_t>(K + 3);
        const auto index = static_cast<std::size_t>(K - 1);
        const std::string name =
            plan.generateNames ? GeneratedRowName(plan.prefix, K)
            : index < plan.rowNames.size()
                ? plan.rowNames[index]
                : std::string(TrimmedPiece(cp1252::cut(pieceOf(pieces, plan.rowNamesPiece), 12)));
        if (!name.empty() && !writer.WriteTextCell(row, 0, name))
            return TransferOutcome::Failed;
        for (std::int32_t k = 0; k < chosen; ++k) {
            const std::string_view piece = pieceOf(pieces, plan.chosen[k].piece);
            if (piece.empty())
                continue;
            if (plan.thousandsPoints && decimalSeparator == ',' &&
                tavrel::decimals::CommaNumberToDot(piece, dotted)) {
                if (!WriteImportedCell(writer, row, k + 1, dotted, '.'))
                    return TransferOutcome::Failed;
            } else if (!WriteImportedCell(writer, row, k + 1, piece, decimalSeparator)) {
                return TransferOutcome::Failed;
            }
        }
    }
    if (!writer.WriteCategoryLists() || !writer.WriteEof() || !writer.finish())
        return TransferOutcome::Failed;
    return TransferOutcome::Done;
}

} // namespace tavrel::app
