// Feeds arbitrary bytes to the .xls reader (libfreexl reads from a file, so
// each input is written to the target's private folder first).
#include "FuzzWorkFolder.h"

#include "workbook/core/XlsReader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzzsupport::enterWorkFolder(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::writeInput("input.xls", data, size);
    tavrel::app::XlsReader reader;
    if (!reader.openFile("input.xls"))
        return 0;
    for (std::size_t s = 0; s < reader.sheetNames().size() && s < 4; ++s) {
        tavrel::app::SheetGrid sheet;
        reader.readSheet(s, sheet);
    }
    return 0;
}
