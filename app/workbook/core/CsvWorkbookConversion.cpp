/*
 * Copies a table between CSV text and a sheet, keeping row and column positions in both
 * directions. CsvToWorkbook goes line by line, gives one sheet row to each line and picks number
 * or text for each field. SheetToCsv walks the stored cells of each row and fills the gaps between
 * them with commas. Both write through an object whose commit comes last; an earlier failure
 * returns with error set and without that commit.
 */
#include "workbook/core/CsvWorkbookConversion.h"

#include "matrix/core/QelCellTextRule.h"
#include "matrix/core/QelSaveFile.h"
#include "workbook/core/SimpleImport.h"
#include "workbook/core/WorkbookFileTypes.h"
#include "workbook/core/WorkbookWriter.h"
#include "tavrel/CsvFields.h"

#include <fstream>

namespace tavrel::app {

bool CsvToWorkbook(const std::string& csv, const std::string& workbook, char listSeparator,
                   char decimalSeparator, std::string& error) {
    std::ifstream in(csv, std::ios::binary);
    if (!in) {
        error = csv + " cannot be read";
        return false;
    }
    WorkbookWriter writer;
    if (!writer.open(workbook, ShortNameWithoutExt(workbook))) {
        error = writer.error();
        return false;
    }
    std::string line;
    std::uint32_t row = 0;
    while (std::getline(in, line)) {
        // Binary mode leaves the '\r' of a CR LF ending in the line, where it would become part of
        // the last field.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (row >= WorkbookWriter::MaxRows) {
            error = "the file has more lines than a sheet holds";
            return false;
        }
        const std::vector<std::string> pieces = tavrel::SplitCsvFields(line, listSeparator, true);
        if (pieces.size() > WorkbookWriter::MaxColumns) {
            error = "the file has more columns than a sheet holds";
            return false;
        }
        for (std::uint32_t c = 0; c < pieces.size(); ++c) {
            // An empty field writes no cell, but c still advances, so later fields keep their
            // columns.
            if (pieces[c].empty())
                continue;
            double value = 0;
            // The dotted copy serves only the number test: with ',' as decimal separator "3,5" is
            // stored as 3.5, while a field that is no number is written as it was split.
            const bool ok = readRealNumber(localDecimalToDot(pieces[c], decimalSeparator), value)
                                ? writer.writeNumber(row, c, value)
                                : writer.writeText(row, c, pieces[c]);
            if (!ok) {
                error = writer.error();
                return false;
            }
        }
        ++row;
    }
    if (!writer.commit()) {
        error = writer.error();
        return false;
    }
    return true;
}

bool SheetToCsv(const SheetGrid& sheet, const std::string& csv, std::string& error) {
    QelSaveFile out{std::filesystem::path(csv)};
    if (!out.open()) {
        error = csv + " cannot be written";
        return false;
    }
    std::string line;
    for (std::int64_t r = 0; r <= sheet.lastRow(); ++r) {
        line.clear();
        std::int64_t column = 0;
        for (const SheetGrid::Cell* c = sheet.rowBegin(r); c != sheet.rowEnd(r); ++c) {
            // Cells have to come in ascending column order. Cells x and y at columns 1 and 3 with
            // lastColumn 4 give ",x,,y,": one comma, then two, then one from the padding loop
            // below.
            for (; column < c->column; ++column)
                line += ',';
            const std::string_view text = sheet.textOf(*c);
            if (text.find_first_of(",\"\r\n") != std::string_view::npos) {
                line += '"';
                for (char ch : text) {
                    if (ch == '"')
                        line += '"';
                    line += ch;
                }
                line += '"';
            } else {
                line += text;
            }
        }
        for (; column < sheet.lastColumn(); ++column)
            line += ',';
        line += "\r\n";
        if (!out.write(line.data(), line.size())) {
            error = csv + " cannot be written";
            return false;
        }
    }
    if (!out.commit()) {
        error = csv + " cannot be written";
        return false;
    }
    return true;
}

} // namespace tavrel::app
