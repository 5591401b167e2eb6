// Ditherers turn the pixels of a reader's row into palette indices written
// by a mapped writer: none (nearest colour), Floyd-Steinberg error diffusion,
// and a two-colour mask.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace imaging {

class TDIBReader;
class TDIBMappedWriter;
class TLogicalPalette;

class TDitherer {
  public:
    TDitherer(TDIBMappedWriter& writer, TLogicalPalette& palette) : Writer(writer), Palette(palette) {}
    virtual ~TDitherer() = default;
    // Reads the reader's current row to its end, writing one index a pixel.
    virtual void DitherRow(TDIBReader& reader) = 0;

  protected:
    TDIBMappedWriter& Writer;
    TLogicalPalette& Palette;
};

class TNoDither final : public TDitherer {
  public:
    using TDitherer::TDitherer;
    void DitherRow(TDIBReader& reader) override;
};

// Floyd-Steinberg (1976) error diffusion with serpentine rows: the error of
// each pixel goes 7/16 to the next pixel, 3/16, 5/16 and 1/16 to the row
// below, kept as running sums of sixteenths in a one-row buffer. Errors
// carried into a pixel are damped by a limit table so large errors cannot
// smear colour across flat areas.
class TFSDitherer final : public TDitherer {
  public:
    TFSDitherer(TDIBMappedWriter& writer, TLogicalPalette& palette);
    void DitherRow(TDIBReader& reader) override;
    static int ErrorLimit(int value);

  private:
    std::vector<std::int32_t> errors_; // (width + 2) entries of three channels
    int rowWidth_;
    bool leftToRight_ = false;
};

class TMaskDitherer final : public TDitherer {
  public:
    TMaskDitherer(TDIBMappedWriter& writer, TLogicalPalette& palette, std::uint32_t maskColour)
        : TDitherer(writer, palette), MaskColour(maskColour) {}
    void DitherRow(TDIBReader& reader) override;
    std::uint32_t MaskColour;
};

} // namespace imaging
