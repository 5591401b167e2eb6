// A GIF plain text block: a grid of fixed-pitch character cells with
// foreground and background colours. Rendering needs fonts, so it is left
// to a renderer that the window layer installs.
#pragma once

#include "graphs/threed/core/TDeviceIndependentBitmap.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace imaging {

class TPlainText : public TMWAExtGraphic {
  public:
    int Width() const override { return GridWidth; }
    int Height() const override { return GridHeight; }

    std::int32_t GridWidth = 0, GridHeight = 0;
    std::uint8_t CellWidth = 0, CellHeight = 0;
    std::uint32_t ForegroundColor = 0x000000;
    std::uint32_t BackgroundColor = 0xFFFFFF;
    std::string Text;

    // Draws `text` into `target` with its top-left corner at (left, top),
    // in a fixed-pitch font of the cell height.
    using Renderer =
        std::function<void(const TPlainText& text, TDeviceIndependentBitmap& target, int left, int top)>;
    static void SetRenderer(Renderer renderer);
    static const Renderer& renderer();

    // An 8-bit bitmap of `width` x `height` filled with `background`, the
    // text drawn at (left, top) when a renderer is installed.
    std::unique_ptr<TDeviceIndependentBitmap> Render(int width, int height, int left, int top,
                                                     std::uint32_t background) const;
};

} // namespace imaging
