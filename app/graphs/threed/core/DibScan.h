// Scan-line readers and writers of device-independent bitmaps: one reader and
// one writer class per pixel format, chosen once per bitmap so the per-pixel
// work is one virtual call. An iterator walks the rows of a clipping
// rectangle, forwards or backwards along each row.
#pragma once

#include "graphs/threed/core/TDeviceIndependentBitmap.h"
#include "graphs/threed/core/TLogicalPalette.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace imaging {

class TDitherer;

class TDIBIterator {
  public:
    virtual ~TDIBIterator() = default;

    virtual void FinishRow() {}
    virtual void StartRow(bool reverse);
    virtual void Skip(int n);

    // Clamps to the bitmap, then Reset(0, 1).
    void SetClipRect(int left, int top, int right, int bottom);
    // Visits rows first, first + step, ... of the clipping rectangle.
    void Reset(int first, int step);
    // Ends the current row and moves to the next; false when none is left.
    bool NextRow();
    int ClipWidth() const { return clipRight_ - clipLeft_ + 1; }
    int ClipHeight() const { return clipBottom_ - clipTop_ + 1; }
    int ClipLeft() const { return clipLeft_; }
    int ClipTop() const { return clipTop_; }
    bool Done() const { return done_; }
    // Row of the picture (from the top) the iterator stands on.
    int CurrentRow() const { return row_; }
    int RowsLeft() const { return rowsLeft_; }

  public:
    explicit TDIBIterator(const TDeviceIndependentBitmap& dib);

  protected:
    // Next pixel column, or -1 at the end of the row.
    int take() {
        if (pixelsLeft_ <= 0)
            return -1;
        const int x = x_;
        x_ += dir_;
        --pixelsLeft_;
        return x;
    }
    // Runs `at` on the next pixel column; false (and nothing run) at the
    // end of the row.
    template <class At> bool next(At at) {
        const int x = take();
        if (x < 0)
            return false;
        at(x);
        return true;
    }
    std::uint8_t* rowPtr_ = nullptr;
    std::uint32_t masks_[3] = {0, 0, 0};
    int shifts_[3] = {0, 0, 0};

  private:
    const TDeviceIndependentBitmap* dib_;
    std::uint8_t* base_;
    int height_;
    std::ptrdiff_t stride_;
    bool topDown_;
    int clipLeft_ = 0, clipTop_ = 0, clipRight_ = 0, clipBottom_ = 0;
    int row_ = 0, step_ = 1, rowsLeft_ = 0;
    bool done_ = true, reverse_ = false;
    int x_ = 0, dir_ = 1, pixelsLeft_ = 0;
};

class TDIBReader : public TDIBIterator {
  public:
    // False at the end of the row.
    virtual bool ReadPixel(std::uint8_t& red, std::uint8_t& green, std::uint8_t& blue) = 0;
    using TDIBIterator::TDIBIterator;
};

class TDIBMappedReader : public TDIBReader {
  public:
    virtual bool ReadIndex(int& index) = 0;
    bool ReadPixel(std::uint8_t& red, std::uint8_t& green, std::uint8_t& blue) override;
    const TLogicalPalette& Palette() const { return palette_; }

    explicit TDIBMappedReader(const TDeviceIndependentBitmap& dib);

  protected:
    TLogicalPalette palette_;
};

class TDIBWriter : public TDIBIterator {
  public:
    // False at the end of the row.
    virtual bool WritePixel(std::uint8_t red, std::uint8_t green, std::uint8_t blue) = 0;
    // Every pixel of every clipped row.
    virtual void Fill(std::uint8_t red, std::uint8_t green, std::uint8_t blue);
    // One row from a reader's current row (same clip width).
    virtual void WriteRow(TDIBReader& reader);
    // The whole source, row by row, into the clipped rows.
    void CopyFrom(const TDeviceIndependentBitmap& source, const DibProgress& progress);
    using TDIBIterator::TDIBIterator;
};

class TDIBMappedWriter : public TDIBWriter {
  public:
    ~TDIBMappedWriter() override;
    virtual bool WriteIndex(int index) = 0;
    bool WritePixel(std::uint8_t red, std::uint8_t green, std::uint8_t blue) override;
    void Fill(std::uint8_t red, std::uint8_t green, std::uint8_t blue) override;
    void WriteRow(TDIBReader& reader) override;

    void SetPalette(const TLogicalPalette& palette);
    void SetDithererClass(DitherKind kind, std::uint32_t maskColour = 0);
    TLogicalPalette& Palette() { return palette_; }

    explicit TDIBMappedWriter(TDeviceIndependentBitmap& dib);

  protected:
    TLogicalPalette palette_;
    std::unique_ptr<TDitherer> ditherer_;
    DitherKind ditherKind_ = DitherKind::None;
    std::uint32_t maskColour_ = 0;
};

// Factories used by the bitmap (the concrete classes live in the .cpp).
std::unique_ptr<TDIBReader> MakeDibReader(const TDeviceIndependentBitmap& dib);
std::unique_ptr<TDIBWriter> MakeDibWriter(TDeviceIndependentBitmap& dib);

} // namespace imaging
