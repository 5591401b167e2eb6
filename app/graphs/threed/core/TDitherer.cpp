/*
 * Turns the pixels of a row into palette indices, one written for each pixel read until the reader
 * reports the row's end. The plain and mask ditherers keep nothing between rows, while TFSDitherer
 * carries errors and a direction flag over, so its rows must come in order and one object serves
 * one picture.
 */
#include "graphs/threed/core/TDitherer.h"

#include "graphs/threed/core/DibScan.h"

#include <algorithm>
#include <cstdlib>

namespace imaging {

void TNoDither::DitherRow(TDIBReader& reader) {
    std::uint8_t r, g, b;
    while (reader.ReadPixel(r, g, b))
        Writer.WriteIndex(Palette.NearestIndexRGB(r, g, b));
}

// Small errors pass whole, middling ones grow at half rate and larger ones stop at 32: 15 gives
// 15, 31 gives 24, 47 and above give 32. Negative values mirror this.
int TFSDitherer::ErrorLimit(int value) {
    const int a = std::min(std::abs(value), 255);
    int limited;
    if (a <= 15)
        limited = a;
    else if (a <= 47)
        limited = 16 + (a - 15) / 2;
    else
        limited = 32;
    return value < 0 ? -limited : limited;
}

TFSDitherer::TFSDitherer(TDIBMappedWriter& writer, TLogicalPalette& palette)
    : TDitherer(writer, palette), errors_(static_cast<std::size_t>(writer.ClipWidth() + 2) * 3, 0),
      rowWidth_(writer.ClipWidth()) {}

void TFSDitherer::DitherRow(TDIBReader& reader) {
    // Serpentine: the first row of a picture is walked right to left.
    const bool forward = leftToRight_;
    leftToRight_ = !leftToRight_;
    if (!forward) {
        reader.StartRow(true);
        Writer.StartRow(true);
    }
    Palette.AllocateCache();
    int k[3] = {0, 0, 0}, below[3] = {0, 0, 0}, belowPrev[3] = {0, 0, 0};
    // Buffer entry c + 1 belongs to column c; entries 0 and width + 1 spare.
    int column = forward ? 0 : rowWidth_ - 1;
    const int step = forward ? 1 : -1;
    std::uint8_t px[3];
    while (reader.ReadPixel(px[0], px[1], px[2])) {
        std::int32_t* here = &errors_[static_cast<std::size_t>(column + 1) * 3];
        std::int32_t* previous = here - 3 * step;
        int corrected[3];
        for (int ch = 0; ch < 3; ++ch) {
            k[ch] = ErrorLimit((k[ch] + here[ch] + 8) / 16) + px[ch];
            corrected[ch] = std::abs(k[ch]);
        }
        int e[3];
        const int index = Palette.MapWithError(corrected[0], corrected[1], corrected[2], e[0], e[1], e[2]);
        Writer.WriteIndex(index);
        for (int ch = 0; ch < 3; ++ch) {
            // Three pixels feed each cell of the row below, so its sum is finished one step late:
            // the cell behind gets its last 3/16 here, while the 5/16 and 1/16 shares wait in
            // belowPrev and below. here[ch] had to be read first, as it still held the previous
            // row's sum.
            previous[ch] = belowPrev[ch] + 3 * e[ch];
            belowPrev[ch] = below[ch] + 5 * e[ch];
            below[ch] = e[ch];
            k[ch] = 7 * e[ch];
            here[ch] = belowPrev[ch];
        }
        column += step;
        if (column < -1 || column > rowWidth_)
            break;
    }
}

void TMaskDitherer::DitherRow(TDIBReader& reader) {
    std::uint8_t r, g, b;
    while (reader.ReadPixel(r, g, b))
        Writer.WriteIndex(r + 256u * g + 65536u * b == MaskColour ? 1 : 0);
}

} // namespace imaging
