// Feeds arbitrary bytes to the BMP reader, as a whole file and as a
// clipboard block: each ends in a bitmap whose every pixel can be read, or
// in the reader's own error, never in a read outside the pixel block.
#include "graphs/threed/core/DibScan.h"
#include "graphs/threed/core/ImagingErrors.h"
#include "graphs/threed/core/TDeviceIndependentBitmap.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

void readEveryPixel(const imaging::TDeviceIndependentBitmap& dib) {
    auto reader = dib.CreateReader();
    std::uint8_t red, green, blue;
    do {
        while (reader->ReadPixel(red, green, blue)) {
        }
    } while (reader->NextRow());
    (void)dib.ToBmpBytes();
    if (dib.Width() <= 64 && dib.Height() <= 64) // keeps each run fast
        (void)imaging::TDeviceIndependentBitmap::CreateConverted(dib, {}, imaging::DitherKind::None, nullptr,
                                                                 imaging::pf8Bit);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> bytes(data, data + size);
    try {
        readEveryPixel(*imaging::TDeviceIndependentBitmap::FromBmpFile(bytes));
    } catch (const imaging::ImagingError&) {
    }
    try {
        readEveryPixel(*imaging::TDeviceIndependentBitmap::FromBlock(bytes));
    } catch (const imaging::ImagingError&) {
    }
    return 0;
}
