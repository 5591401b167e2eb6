// Feeds arbitrary bytes to the GIF reader: every input must end in frames or
// in one of the reader's own errors, never in a crash or an overrun.
#include "graphs/threed/core/ImagingErrors.h"
#include "graphs/threed/core/TMWA_GIFDecompressor.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    for (bool global : {false, true}) {
        in.clear();
        in.seekg(0);
        imaging::TMWA_GIFDecompressor gif;
        gif.UseGlobalFrame = global;
        gif.MaxPixels = 1u << 20; // keeps each run fast; the limit itself is tested elsewhere
        try {
            gif.SetStream(&in);
            for (int frames = 0; frames < 64 && !gif.AtEnd(); ++frames) {
                imaging::TGifFrame f = gif.Decompress();
                if (f.Bitmap)
                    (void)f.Bitmap->ToBmpBytes();
            }
        } catch (const imaging::ImagingError&) {
        }
    }
    return 0;
}
