/*
 * Keeps a list of colours and finds the entry nearest to a given colour. Lookups divide colour
 * space into cells of 8 red, 4 green and 8 blue levels and answer for the cell's centre; FillBlock
 * works out 128 neighbouring cells at once. AllocateCache switches on a cache that NearestIndexRGB
 * fills on demand, storing index + 1 so that 0 can mean not yet known. Methods that change the
 * entries drop the cache, so AllocateCache must be called again to get it back.
 */
#include "graphs/threed/core/TLogicalPalette.h"

#include "graphs/threed/core/ImagingErrors.h"
#include "graphs/threed/core/TDeviceIndependentBitmap.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

namespace imaging {
namespace {

// The platform's default palette: its twenty static colours.
constexpr std::array<std::array<std::uint8_t, 3>, 20> kSystemColours = {{
    {0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128},
    {128, 0, 128},   {0, 128, 128},   {192, 192, 192}, {192, 220, 192}, {166, 202, 240},
    {255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0},
    {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255},
}};

// Grey levels: the fixed level table has 63 values; the 64 entries are the
// table with black repeated at the start, so both ends are pure black and
// pure white and the rise follows the table.
constexpr std::array<std::uint8_t, 63> kGreyLevels = {
    0,   6,   13,  19,  25,  32,  38,  44,  51,  57,  63,  69,  75,  81,  87,  93,  99,  105, 111, 116, 122,
    128, 133, 138, 144, 149, 154, 159, 164, 169, 173, 178, 183, 187, 191, 195, 199, 203, 207, 211, 214, 218,
    221, 224, 227, 230, 232, 235, 237, 240, 242, 244, 245, 247, 249, 250, 251, 252, 253, 254, 254, 255, 255};

struct Range {
    int low, high;
};

// Least and greatest weighted single-channel distance from v to [low, high].
inline void channelBounds(int v, Range r, int weight, long& least, long& greatest) {
    int lo, hi;
    if (v < r.low) {
        lo = r.low - v;
        hi = r.high - v;
    } else if (v > r.high) {
        lo = v - r.high;
        hi = v - r.low;
    } else {
        lo = 0;
        // Inside the range the farthest point is the end on the other side of the middle: for 4 to
        // 28, v = 10 is 18 away from 28 and only 6 from 4.
        hi = v <= (r.low + r.high) / 2 ? r.high - v : v - r.low;
    }
    least += static_cast<long>(weight * lo) * (weight * lo);
    greatest += static_cast<long>(weight * hi) * (weight * hi);
}

} // namespace

TLogicalPalette::TLogicalPalette(int kind) {
    switch (kind) {
    case SystemDefault:
        for (const auto& c : kSystemColours)
            Append(c[0], c[1], c[2]);
        break;
    case GreyScale:
        Append(0, 0, 0);
        for (std::uint8_t g : kGreyLevels)
            Append(g, g, g);
        break;
    case BlackWhite:
        Append(0, 0, 0);
        Append(255, 255, 255);
        break;
    default:
        break;
    }
}

TLogicalPalette::~TLogicalPalette() = default;

// The cache stays behind, so a copy looks colours up without one until its own AllocateCache call.
TLogicalPalette::TLogicalPalette(const TLogicalPalette& other)
    : Exact(other.Exact), entries_(other.entries_) {}

TLogicalPalette& TLogicalPalette::operator=(const TLogicalPalette& other) {
    if (this != &other) {
        entries_ = other.entries_;
        Exact = other.Exact;
        cache_.reset();
    }
    return *this;
}

// Table entries are stored blue, green, red, hence the reversed offsets. Bitmaps above 8 bits give
// an empty palette.
TLogicalPalette TLogicalPalette::CreateFromDib(const TDeviceIndependentBitmap& dib) {
    TLogicalPalette p;
    if (dib.BitCount() <= 8) {
        const int n = dib.ColourCount();
        const std::uint8_t* table = dib.ColourTable();
        for (int i = 0; i < n; ++i)
            p.Append(table[4 * i + 2], table[4 * i + 1], table[4 * i]);
    }
    return p;
}

// Replaces all entries with default ones rather than keeping the old colours; a negative size
// counts as 0.
void TLogicalPalette::SetSize(int n) {
    entries_.assign(static_cast<std::size_t>(std::max(n, 0)), PaletteEntry{});
    cache_.reset();
}

void TLogicalPalette::SetEntry(int i, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    CheckIndex(i);
    entries_[static_cast<std::size_t>(i)] = {red, green, blue, 0};
    cache_.reset();
}

void TLogicalPalette::Append(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    entries_.push_back({red, green, blue, 0});
    cache_.reset();
}

void TLogicalPalette::CheckIndex(int i) const {
    if (i < 0 || i >= Count())
        throw ELogPalError("Invalid palette index (" + std::to_string(i) + ")");
}

std::uint8_t TLogicalPalette::Red(int i) const {
    CheckIndex(i);
    return entries_[static_cast<std::size_t>(i)].red;
}
std::uint8_t TLogicalPalette::Green(int i) const {
    CheckIndex(i);
    return entries_[static_cast<std::size_t>(i)].green;
}
std::uint8_t TLogicalPalette::Blue(int i) const {
    CheckIndex(i);
    return entries_[static_cast<std::size_t>(i)].blue;
}

void TLogicalPalette::GetEntry(int i, std::uint8_t& red, std::uint8_t& green, std::uint8_t& blue) const {
    CheckIndex(i);
    const PaletteEntry& e = entries_[static_cast<std::size_t>(i)];
    red = e.red;
    green = e.green;
    blue = e.blue;
}

// Packs red into the low byte, the order NearestIndex unpacks: (255, 128, 0) gives 255 + 32768 =
// 33023.
std::uint32_t TLogicalPalette::Colour(int i) const {
    CheckIndex(i);
    const PaletteEntry& e = entries_[static_cast<std::size_t>(i)];
    return e.red + 256u * e.green + 65536u * e.blue;
}

int TLogicalPalette::NearestIndex(std::uint32_t colour) {
    return NearestIndexRGB(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

void TLogicalPalette::FillBlock(int rc, int gc, int bc, std::uint16_t* out) const {
    // Rounds down to the block's first cell and takes cell centres: red cell 25 has its block
    // start at cell 24, whose centre is 8 * 24 + 4 = 196, and the four centres run up to 220.
    // Green has eight centres 4 apart, hence + 28.
    const int rc0 = 4 * (rc / 4), gc0 = 8 * (gc / 8), bc0 = 4 * (bc / 4);
    const int r0 = 8 * rc0 + 4, g0 = 4 * gc0 + 2, b0 = 8 * bc0 + 4;
    const Range rr{r0, r0 + 24}, gr{g0, g0 + 28}, br{b0, b0 + 24};
    if (entries_.empty()) {
        std::fill(out, out + 128, std::uint16_t{1});
        return;
    }
    // Candidate pre-selection: an entry whose least distance to the block
    // is not below the smallest greatest distance can never win a cell.
    std::vector<long> least(entries_.size());
    long bestGreatest = LONG_MAX;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        long lo = 0, hi = 0;
        channelBounds(entries_[i].red, rr, 2, lo, hi);
        channelBounds(entries_[i].green, gr, 3, lo, hi);
        channelBounds(entries_[i].blue, br, 1, lo, hi);
        least[i] = lo;
        bestGreatest = std::min(bestGreatest, hi);
    }
    std::int32_t bestDist[128];
    std::fill(bestDist, bestDist + 128, INT32_MAX);
    std::fill(out, out + 128, std::uint16_t{0});
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        // The entry with the smallest greatest distance passes this test itself, its own least
        // distance being lower, so at least one entry is left to fill the block.
        if (least[i] >= bestGreatest)
            continue;
        // Distances are updated incrementally along each axis: moving one
        // cell centre changes a squared weighted difference by a known step.
        const int dr0 = 2 * (r0 - entries_[i].red), dg0 = 3 * (g0 - entries_[i].green),
                  db0 = b0 - entries_[i].blue;
        int slot = 0;
        int dr = dr0;
        // The steps are weight times cell width: 2 * 8 = 16 for red, 3 * 4 = 12 for green, 1 * 8 =
        // 8 for blue. slot runs in the red, green, blue order that NearestIndexRGB relies on when
        // it reads the block.
        for (int r = 0; r < 4; ++r, dr += 16) {
            int dg = dg0;
            for (int g = 0; g < 8; ++g, dg += 12) {
                const std::int32_t base = dr * dr + dg * dg;
                int db = db0;
                for (int b = 0; b < 4; ++b, db += 8, ++slot) {
                    const std::int32_t d = base + db * db;
                    if (d < bestDist[slot]) { // later entries must be strictly nearer
                        bestDist[slot] = d;
                        out[slot] = static_cast<std::uint16_t>(i + 1);
                    }
                }
            }
        }
    }
}

// The result is nearest to the centre of the colour's cell, not to the colour itself, so all
// colours of one cell share an index.
int TLogicalPalette::NearestIndexRGB(int red, int green, int blue) {
    red = std::clamp(red, 0, 255);
    green = std::clamp(green, 0, 255);
    blue = std::clamp(blue, 0, 255);
    const int rc = red / 8, gc = green / 4, bc = blue / 8;
    const int cell = CellIndex(rc, gc, bc);
    if (cache_) {
        if (cache_[cell] == 0) {
            std::uint16_t block[128];
            FillBlock(rc, gc, bc, block);
            const int rc0 = 4 * (rc / 4), gc0 = 8 * (gc / 8), bc0 = 4 * (bc / 4);
            int slot = 0;
            for (int r = 0; r < 4; ++r)
                for (int g = 0; g < 8; ++g)
                    for (int b = 0; b < 4; ++b)
                        cache_[CellIndex(rc0 + r, gc0 + g, bc0 + b)] = block[slot++];
        }
        return cache_[cell] - 1;
    }
    std::uint16_t block[128];
    FillBlock(rc, gc, bc, block);
    // Picks one cell without storing the rest. For (200, 100, 50) the cells are 25, 25 and 6, so
    // the slot is 1 * 32 + 1 * 4 + 2 = 38, and 1 is taken off the stored value.
    return block[(rc % 4) * 32 + (gc % 8) * 4 + (bc % 4)] - 1;
}

int TLogicalPalette::MapWithError(int red, int green, int blue, int& redError, int& greenError,
                                  int& blueError) {
    // Capping before the error is taken keeps overshoot from being passed on: red 270 against an
    // entry of 250 gives 5, not 20. Negative values are not raised to 0 here and would count in
    // the error in full, so callers pass none.
    red = std::min(red, 255);
    green = std::min(green, 255);
    blue = std::min(blue, 255);
    const int index = NearestIndexRGB(red, green, blue);
    if (index < 0) { // empty palette: nothing to map to
        redError = greenError = blueError = 0;
        return 0;
    }
    const PaletteEntry& e = entries_[static_cast<std::size_t>(index)];
    redError = red - e.red;
    greenError = green - e.green;
    blueError = blue - e.blue;
    return index;
}

// Leaves an existing cache alone, so TFSDitherer can call this for every row without losing filled
// cells.
void TLogicalPalette::AllocateCache() {
    if (!cache_)
        cache_ = std::make_unique<std::uint16_t[]>(CellCount); // value-initialised: zero
}

// Compares position by position, so other must match the start of this palette; the same colours
// in another order do not count, and an empty palette is contained in every one.
bool TLogicalPalette::Contains(const TLogicalPalette& other) const {
    if (Count() < other.Count())
        return false;
    for (int i = 0; i < other.Count(); ++i) {
        const PaletteEntry& a = entries_[static_cast<std::size_t>(i)];
        const PaletteEntry& b = other.entries_[static_cast<std::size_t>(i)];
        if (a.red != b.red || a.green != b.green || a.blue != b.blue)
            return false;
    }
    return true;
}

void TLogicalPalette::Assign(const TLogicalPalette& source) {
    *this = source;
}

void TLogicalPalette::Clear() {
    entries_.clear();
    cache_.reset();
}

} // namespace imaging
