// Feeds arbitrary bytes to the .xlsx reader as a zip container: every input
// must end in sheets or in the reader's own error, never in a crash, an
// overrun or unbounded memory. The imported-cell rule runs over what was
// read, as the full import would.
#include "matrix/core/QelByteSink.h"
#include "matrix/core/QelWriter.h"
#include "workbook/core/CsvStructure.h"
#include "workbook/core/MatrixSheetTransfer.h"
#include "workbook/core/SimpleImport.h"
#include "workbook/core/XlsxReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {
class NullSink : public tavrel::app::QelByteSink {
  public:
    bool write(const char*, std::size_t) override { return true; }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tavrel::app::XlsxReader reader;
    if (!reader.openMemory(data, size))
        return 0;
    for (std::size_t s = 0; s < reader.sheetNames().size() && s < 4; ++s) {
        tavrel::app::SheetGrid sheet;
        if (!reader.readSheet(s, sheet))
            continue;
        if (sheet.lastRow() > 100000 || sheet.lastColumn() > 1000)
            continue; // a valid but large sheet: its size is tested elsewhere
        NullSink sink;
        tavrel::app::QelWriter writer;
        if (writer.begin(sink)) {
            tavrel::app::WriteFullLayoutMatrix(sheet, writer, ',', nullptr);
            writer.end();
        }
        // The simple import's block as the dialog offers it, its rows
        // read on the lines kept, and its gaps.
        std::vector<std::string> lines = tavrel::app::SheetLines(sheet);
        const std::vector<std::int64_t> sheetRows = tavrel::app::NonBlankLineNumbers(lines);
        tavrel::app::RemoveBlankLines(lines);
        if (lines.size() != sheetRows.size())
            std::abort();
        if (lines.empty())
            continue;
        const tavrel::app::SimpleSheetLayout block = tavrel::app::FindSimpleSheetLayout(lines);
        const std::int64_t namesRow = tavrel::app::SheetRowOfLine(sheetRows, block.namesRow);
        const std::int32_t cnRow = tavrel::app::LineAtOrBelowSheetRow(sheetRows, namesRow);
        const std::int32_t endRow = tavrel::app::LineAtOrAboveSheetRow(sheetRows, sheet.lastRow());
        if (cnRow != block.namesRow || endRow != static_cast<std::int32_t>(lines.size()) - 1)
            std::abort(); // the sheet's own rows lead back to the lines they name
        for (const bool generated : {false, true})
            (void)tavrel::app::SheetBlockProblem(
                lines, sheetRows, cnRow, cnRow + 1, endRow, block.nameColumn + 1,
                static_cast<std::int32_t>(sheet.lastColumn()), generated, block.nameColumn);
    }
    return 0;
}
