// Feeds arbitrary bytes to the animated image list's loader, then decodes
// and saves what it kept: every input must end in frames or in one of the
// imaging errors, never in a crash or an overrun.
#include "graphs/threed/core/ImagingErrors.h"
#include "graphs/threed/core/TAnimatedImageList.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    imaging::TAnimatedImageList list;
    list.MaxPixels = 1u << 20; // keeps each run fast
    try {
        list.LoadFromStream(in);
    } catch (const imaging::ImagingError&) {
    }
    try {
        for (int i = 0; i < list.Count() && i < 16; ++i)
            (void)list.FrameAt(i);
        std::ostringstream out;
        list.SaveToStream(out);
    } catch (const imaging::ImagingError&) {
    }
    return 0;
}
