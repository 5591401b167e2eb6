// Feeds arbitrary bytes to the .xlsx reader as a zip container: every input
// must end in sheets or in the reader's own error, never in a crash, an
// overrun or unbounded memory. The imported-cell rule runs over what was
// read, as the full import would.
#include "matrix/core/QelByteSink.h"
#include "matrix/core/QelWriter.h"
#include "workbook/core/MatrixSheetTransfer.h"
#include "workbook/core/SimpleImport.h"
#include "workbook/core/XlsxReader.h"

#include <cstddef>
#include <cstdint>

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
        (void)tavrel::app::SheetLines(sheet);
    }
    return 0;
}
