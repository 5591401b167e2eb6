// Feeds arbitrary text to the libraries' options reader as TAVREL7.OPT: the
// reader logs what it cannot use and goes on, or fails with its status;
// never a crash.
#include "FuzzWorkFolder.h"

#include "calc/OptionsReader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzzsupport::enterWorkFolder(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::writeInput("TAVREL7.OPT", data, size);
    calc::OPTVALS().clear();
    calc::setOptionsItemCount(size % 2 == 0 ? 334 : 331);
    std::int32_t status = 0, fileCode = 0, row = 0;
    (void)calc::READOPTS(status, fileCode, row);
    return 0;
}
