// One full-HD frame of a rendered graph (smooth gradients and flat areas)
// through what the animated-GIF recorder does to every frame: median-cut
// quantizing, Floyd-Steinberg dithering and LZW encoding.
#include "graphs/threed/core/DibScan.h"
#include "graphs/threed/core/TMWA_GIFCompressor.h"
#include "graphs/threed/core/TQuantizedPalette.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <sstream>

using namespace imaging;

namespace {

// Builds the same picture on every call: horizontal and vertical ramps, a sine pattern around the
// centre, and rings of constant value in the first channel.
TDeviceIndependentBitmap frame() {
    TDeviceIndependentBitmap dib(pf24Bit, 1920, 1080);
    auto w = dib.CreateWriter();
    // The writer advances in the loop's increment, so it moves on only after all 1,920 pixels of a
    // row are written.
    for (int y = 0; y < 1080; ++y, w->NextRow())
        for (int x = 0; x < 1920; ++x) {
            const double r = std::hypot(x - 960.0, y - 540.0);
            // Rings about 6 pixels wide, 97 apart: a radius of 100 leaves 3 and is on a ring,
            // while 110 leaves 13 and is not.
            const bool point = static_cast<int>(r) % 97 < 6;
            // All three values fit a byte without clipping: x / 8 ends at 239, the vertical ramp
            // at 255, and the sine runs from 28 to 228.
            w->WritePixel(point ? 200 : static_cast<std::uint8_t>(x / 8),
                          static_cast<std::uint8_t>(y * 255 / 1079),
                          static_cast<std::uint8_t>(128 + 100 * std::sin(r / 40)));
        }
    return dib;
}

void QuantizeDitherEncode(benchmark::State& state) {
    const TDeviceIndependentBitmap dib = frame();
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::ostringstream out;
        TMWA_GIFCompressor gif;
        gif.SetStream(&out);
        gif.Compress(dib);
        gif.Finish();
        // The size is read after Finish, once the compressor has completed its output.
        bytes = out.str().size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["gif_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(QuantizeDitherEncode)->Unit(benchmark::kMillisecond);

void QuantizeOnly(benchmark::State& state) {
    const TDeviceIndependentBitmap dib = frame();
    for (auto _ : state) {
        // 256 colours is the most a GIF colour table can hold.
        TQuantizedPalette p(dib, 256);
        benchmark::DoNotOptimize(p.Count());
    }
}
BENCHMARK(QuantizeOnly)->Unit(benchmark::kMillisecond);

} // namespace
