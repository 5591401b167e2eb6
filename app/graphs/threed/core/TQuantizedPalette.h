// Median-cut colour quantizing (Heckbert 1982) over a coarse 5-6-5 bit
// histogram of the picture: boxes of colour cells are split first by how
// many occupied cells they hold, then by their weighted extent, until the
// requested number of colours is reached. The last entry is always white.
#pragma once

#include "graphs/threed/core/TLogicalPalette.h"

#include <cstdint>
#include <vector>

namespace imaging {

class TDeviceIndependentBitmap;
class TQuantizedPalette;

struct TColourBox {
    int RedMin = 0, RedMax = 31, GreenMin = 0, GreenMax = 63, BlueMin = 0, BlueMax = 31;
    std::int32_t Volume = 0;
    std::int32_t CellCount = 0;
    std::uint32_t MeanColour = 0;
    std::int32_t RedSpan = 0, GreenSpan = 0, BlueSpan = 0;

    // Narrows the box to its occupied cells and recomputes spans, volume
    // and cell count.
    void Shrink(const std::uint16_t* histogram);
    // Splits the box on its widest weighted axis; returns the lower half.
    TColourBox Split(const std::uint16_t* histogram);
    std::uint32_t ComputeMeanColour(const std::uint16_t* histogram) const;
};

class TQuantizedPalette : public TLogicalPalette {
  public:
    // At most 256 colours.
    TQuantizedPalette(const TDeviceIndependentBitmap& bitmap, int colours);
    using TLogicalPalette::Assign;
    // A deep (more than 8-bit) picture: rebuilt for 256 colours.
    void Assign(const TDeviceIndependentBitmap& source);

    int DesiredColours() const { return desiredColours_; }

  private:
    void Build(const TDeviceIndependentBitmap& bitmap);
    int desiredColours_;
};

} // namespace imaging
