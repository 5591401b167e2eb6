/*
 * Reduces a bitmap's colours to a palette by cutting up a colour histogram. Build counts pixels in
 * cells of 5 red, 6 green and 5 blue bits, then splits boxes of cells, first those with the most
 * occupied cells and later the largest. Each box is shrunk to its colours after a cut, and its
 * mean becomes a palette entry.
 */
#include "graphs/threed/core/TQuantizedPalette.h"

#include "graphs/threed/core/DibScan.h"
#include "graphs/threed/core/ImagingErrors.h"
#include "graphs/threed/core/TDeviceIndependentBitmap.h"

#include <memory>
#include <stdexcept>

namespace imaging {
namespace {

inline bool occupied(const std::uint16_t* h, int r, int g, int b) {
    return h[TLogicalPalette::CellIndex(r, g, b)] != 0;
}

bool redPlaneHasColour(const std::uint16_t* h, const TColourBox& x, int r) {
    for (int g = x.GreenMin; g <= x.GreenMax; ++g)
        for (int b = x.BlueMin; b <= x.BlueMax; ++b)
            if (occupied(h, r, g, b))
                return true;
    return false;
}

bool greenPlaneHasColour(const std::uint16_t* h, const TColourBox& x, int g) {
    for (int r = x.RedMin; r <= x.RedMax; ++r)
        for (int b = x.BlueMin; b <= x.BlueMax; ++b)
            if (occupied(h, r, g, b))
                return true;
    return false;
}

bool bluePlaneHasColour(const std::uint16_t* h, const TColourBox& x, int b) {
    for (int r = x.RedMin; r <= x.RedMax; ++r)
        for (int g = x.GreenMin; g <= x.GreenMax; ++g)
            if (occupied(h, r, g, b))
                return true;
    return false;
}

// Moves both ends inwards to the first planes that hold a colour. A range of a single plane is
// returned unchecked; a wider one without any colour, as from a bitmap without pixels, throws.
template <typename HasColour> void narrow(int& low, int& high, HasColour has, const char* message) {
    if (low >= high)
        return;
    int lo = low;
    while (lo <= high && !has(lo))
        ++lo;
    if (lo > high)
        throw EQuantError(message);
    int hi = high;
    while (hi > lo && !has(hi))
        --hi;
    low = lo;
    high = hi;
}

} // namespace

// The axes are narrowed in turn, each scan using the limits already tightened. The cell count must
// be complete before the mean is computed, which branches on it.
void TColourBox::Shrink(const std::uint16_t* h) {
    narrow(
        RedMin, RedMax, [&](int r) { return redPlaneHasColour(h, *this, r); },
        "Unable to find Colour in Red Plane");
    narrow(
        GreenMin, GreenMax, [&](int g) { return greenPlaneHasColour(h, *this, g); },
        "Unable to find Colour in Green Plane");
    narrow(
        BlueMin, BlueMax, [&](int b) { return bluePlaneHasColour(h, *this, b); },
        "Unable to find Colour in Blue Plane");
    // A cell spans 8 red, 4 green or 8 blue levels, so these factors weigh a level 2, 3 and 1.
    // Volume is the squared diagonal: 4 red and 2 green planes apart give 64 and 24, hence 4672.
    // It is 0 only for a single cell.
    RedSpan = (RedMax - RedMin) * 16;
    GreenSpan = (GreenMax - GreenMin) * 12;
    BlueSpan = (BlueMax - BlueMin) * 8;
    Volume = RedSpan * RedSpan + GreenSpan * GreenSpan + BlueSpan * BlueSpan;
    CellCount = 0;
    for (int r = RedMin; r <= RedMax; ++r)
        for (int g = GreenMin; g <= GreenMax; ++g)
            for (int b = BlueMin; b <= BlueMax; ++b)
                CellCount += occupied(h, r, g, b) ? 1 : 0;
    MeanColour = ComputeMeanColour(h);
}

// Keeps the upper half in this box and returns the lower. The box must be shrunk and have a Volume
// above 0: then both end planes of the longest axis hold a colour and neither half is empty. Green
// planes 10 to 15 split into 10 to 12 and 13 to 15. Green wins a tie with red, and blue must
// exceed both.
TColourBox TColourBox::Split(const std::uint16_t* h) {
    TColourBox lower = *this;
    if (BlueSpan > std::max(RedSpan, GreenSpan)) {
        const int mid = BlueMin + (BlueMax - BlueMin) / 2;
        lower.BlueMax = mid;
        BlueMin = mid + 1;
    } else if (GreenSpan >= RedSpan) {
        const int mid = GreenMin + (GreenMax - GreenMin) / 2;
        lower.GreenMax = mid;
        GreenMin = mid + 1;
    } else {
        const int mid = RedMin + (RedMax - RedMin) / 2;
        lower.RedMax = mid;
        RedMin = mid + 1;
    }
    Shrink(h);
    lower.Shrink(h);
    return lower;
}

std::uint32_t TColourBox::ComputeMeanColour(const std::uint16_t* h) const {
    // A lone cell gives its lowest colour, while the average below uses the highest of each cell.
    if (CellCount == 1)
        return static_cast<std::uint32_t>(RedMin * 8) + 256u * (GreenMin * 4) + 65536u * (BlueMin * 8);
    if (CellCount == 0)
        return 0;
    // Every occupied cell counts once, at its highest colour.
    std::uint64_t sr = 0, sg = 0, sb = 0, n = 0;
    for (int r = RedMin; r <= RedMax; ++r)
        for (int g = GreenMin; g <= GreenMax; ++g)
            for (int b = BlueMin; b <= BlueMax; ++b)
                if (occupied(h, r, g, b)) {
                    sr += r * 8 + 7;
                    sg += g * 4 + 3;
                    sb += b * 8 + 7;
                    ++n;
                }
    // Integer rounding: a sum of 29 over 3 cells gives (58 + 3) / 6 = 10.
    auto roundHalfUp = [n](std::uint64_t s) { return static_cast<std::uint32_t>((2 * s + n) / (2 * n)); };
    return roundHalfUp(sr) + 256u * roundHalfUp(sg) + 65536u * roundHalfUp(sb);
}

TQuantizedPalette::TQuantizedPalette(const TDeviceIndependentBitmap& bitmap, int colours)
    : desiredColours_(colours) {
    if (colours > 256)
        throw EQuantError("Too Many Colours Required");
    Build(bitmap);
}

void TQuantizedPalette::Assign(const TDeviceIndependentBitmap& source) {
    if (source.BitCount() <= 8) {
        TLogicalPalette::Assign(TLogicalPalette::CreateFromDib(source));
        return;
    }
    // Build refuses a palette that already has entries, so the old ones must go first.
    Clear();
    desiredColours_ = 256;
    Build(source);
}

void TQuantizedPalette::Build(const TDeviceIndependentBitmap& bitmap) {
    if (Count() > 0)
        throw std::runtime_error("Cannot rebuild a Histogram");
    std::vector<std::uint16_t> histogram(CellCount, 0);
    {
        auto reader = bitmap.CreateReader();
        std::uint8_t r, g, b;
        while (!reader->Done()) {
            while (reader->ReadPixel(r, g, b)) {
                std::uint16_t& cell = histogram[static_cast<std::size_t>(CellIndex(r / 8, g / 4, b / 8))];
                // The counter stops at its maximum; wrapping round to 0 would make a used cell
                // look empty.
                if (cell != 65535)
                    ++cell;
            }
            reader->NextRow();
        }
    }
    const std::uint16_t* h = histogram.data();
    std::vector<TColourBox> boxes;
    boxes.reserve(256);
    TColourBox first;
    first.Shrink(h);
    boxes.push_back(first);

    // For 256 colours the target is 255: 127 splits by cell count and 127 by volume turn one box
    // into 255, and the white entry added at the end makes 256.
    const int target = desiredColours_ == 256 ? 255 : desiredColours_;
    // Skips boxes of a single cell, which cannot be split, and returns -1 when no others remain.
    // On a tie the earlier box wins.
    auto pick = [&boxes](auto key) {
        int best = -1;
        for (int i = 0; i < static_cast<int>(boxes.size()); ++i)
            if (boxes[static_cast<std::size_t>(i)].Volume > 0 &&
                (best < 0 ||
                 key(boxes[static_cast<std::size_t>(i)]) > key(boxes[static_cast<std::size_t>(best)])))
                best = i;
        return best;
    };
    bool stopped = false;
    for (int i = 0; i < target / 2; ++i) {
        const int b = pick([](const TColourBox& x) { return x.CellCount; });
        if (b < 0) {
            stopped = true;
            break;
        }
        boxes.push_back(boxes[static_cast<std::size_t>(b)].Split(h));
    }
    if (!stopped)
        for (int i = 0; i < target - target / 2 - 1; ++i) {
            const int b = pick([](const TColourBox& x) { return x.Volume; });
            if (b < 0)
                break;
            boxes.push_back(boxes[static_cast<std::size_t>(b)].Split(h));
        }

    // Entries are appended in box order, so box i is palette entry i, which the MarkCell calls
    // below rely on.
    SetSize(0);
    for (const TColourBox& box : boxes)
        Append(box.MeanColour & 0xFF, (box.MeanColour >> 8) & 0xFF, (box.MeanColour >> 16) & 0xFF);
    Append(255, 255, 255);
    // Stays true only if every box holds one occupied cell, so that no two cells share an entry.
    Exact = true;
    AllocateCache();
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        if (boxes[i].CellCount == 1)
            MarkCell(CellIndex(boxes[i].RedMin, boxes[i].GreenMin, boxes[i].BlueMin), static_cast<int>(i));
        else if (boxes[i].CellCount > 1)
            Exact = false;
    }
}

} // namespace imaging
