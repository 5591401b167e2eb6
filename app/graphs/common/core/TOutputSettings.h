// The settings every graph window's output shares: the save and copy
// resolution, the size units and publication calculator of the resolution
// dialog, the page setup, the JPEG quality and the TIFF compression. The
// settings file fills the store at start-up and reads it back on exit; the
// output service and its dialogs read and change it.
#pragma once

#include <cstdint>
#include <string>

namespace graphs {

enum class GraphSizeUnit : int { Inches = 0, Cm = 1, Pixels = 2 };

struct TOutputSettings {
    // Percent of the screen size of saved and copied pictures: 100..700.
    std::int32_t GraphResolution = 100;
    // 0 inches, 1 cm, 2 pixels.
    std::int32_t GraphSizeUnit = 1;
    std::int32_t PublicationDPI = 600;
    // Page setup: share of the page (1..100) and of the free space placed
    // before the graph (0..100).
    std::int32_t PrintPagePercent = 60;
    std::int32_t PrintTopMarginPercent = 50;
    std::int32_t PrintLeftMarginPercent = 50;
    // 1..100.
    std::int32_t JpegQuality = 80;
    // 0 none, 1 LZW, 2 PackBits, 3 Deflate.
    std::int32_t TiffCompression = 1;

    // Every value pulled into its range (a settings file may hold anything).
    TOutputSettings checked() const;

    friend bool operator==(const TOutputSettings&, const TOutputSettings&) = default;
};

} // namespace graphs
