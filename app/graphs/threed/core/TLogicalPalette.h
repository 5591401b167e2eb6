// A palette of up to 256 colours with a fast nearest-colour lookup.
//
// The lookup reduces colours to cells of 5-6-5 bits (red div 8, green div 4,
// blue div 8) and caches, per cell, the index of the nearest entry. The cache
// is filled lazily one block of 4 x 8 x 4 cells at a time, with a candidate
// pre-selection, so a palette used for many frames pays each search once.
// Distances weigh the channels 2, 3, 1: (2 dr)^2 + (3 dg)^2 + (db)^2.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace imaging {

class TDeviceIndependentBitmap;

struct PaletteEntry {
    std::uint8_t red = 0, green = 0, blue = 0, flags = 0;
    bool operator==(const PaletteEntry&) const = default;
};

class TLogicalPalette {
  public:
    // Kinds: 0 empty, 1 the platform's default palette (its 20 static
    // colours), 2 a 64-entry grey scale, 3 black (0) and white (1).
    enum Kind { Empty = 0, SystemDefault = 1, GreyScale = 2, BlackWhite = 3 };

    explicit TLogicalPalette(int kind = Empty);
    virtual ~TLogicalPalette();
    // Copies take the entries and the exactness, never the cache.
    TLogicalPalette(const TLogicalPalette& other);
    TLogicalPalette& operator=(const TLogicalPalette& other);

    // The colour table of a bitmap of up to 8 bits; empty otherwise.
    static TLogicalPalette CreateFromDib(const TDeviceIndependentBitmap& dib);

    // n zeroed entries; drops the cache.
    void SetSize(int n);
    int Count() const { return static_cast<int>(entries_.size()); }
    void SetEntry(int i, std::uint8_t red, std::uint8_t green, std::uint8_t blue);
    void Append(std::uint8_t red, std::uint8_t green, std::uint8_t blue);

    std::uint8_t Red(int i) const;
    std::uint8_t Green(int i) const;
    std::uint8_t Blue(int i) const;
    void GetEntry(int i, std::uint8_t& red, std::uint8_t& green, std::uint8_t& blue) const;
    // red + 256 green + 65536 blue
    std::uint32_t Colour(int i) const;
    const std::vector<PaletteEntry>& Entries() const { return entries_; }

    int NearestIndex(std::uint32_t colour);
    int NearestIndexRGB(int red, int green, int blue);
    // Channels above 255 count as 255; the errors are channel - entry.
    // Needs the cache (AllocateCache).
    int MapWithError(int red, int green, int blue, int& redError, int& greenError, int& blueError);
    void AllocateCache();
    bool HasCache() const { return cache_ != nullptr; }

    // True when this palette has at least the other's entries and every
    // one of them equals ours. Every entry counts, the last one included:
    // a frame whose palette differs only in its last colour must carry its
    // own table, or that colour would be drawn wrong.
    bool Contains(const TLogicalPalette& other) const;

    void Assign(const TLogicalPalette& source);
    void Clear();

    // False when a colour of the palette stands for several colour cells,
    // so mapping onto it needs dithering to look right.
    bool Exact = true;

    static constexpr int CellCount = 32 * 64 * 32;
    static int CellIndex(int redCell, int greenCell, int blueCell) {
        return redCell * 2048 + greenCell * 32 + blueCell;
    }

  protected:
    // Marks one cell of the cache with an index (the cache must exist).
    void MarkCell(int cell, int index) { cache_[cell] = static_cast<std::uint16_t>(index + 1); }
    void DropCache() { cache_.reset(); }

  private:
    void CheckIndex(int i) const;
    // Computes the nearest index for every cell of the block that holds
    // the cell (rc, gc, bc), into out[4 * 8 * 4] (index + 1).
    void FillBlock(int rc, int gc, int bc, std::uint16_t* out) const;

    std::vector<PaletteEntry> entries_;
    std::unique_ptr<std::uint16_t[]> cache_;
};

} // namespace imaging
