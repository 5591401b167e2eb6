/*
 * Renders a plain text block into a new 8-bit bitmap, leaving the glyphs to one renderer shared by
 * all blocks.
 */
#include "graphs/threed/core/TPlainText.h"

#include "graphs/threed/core/DibScan.h"

namespace imaging {
namespace {
// The function-local static is created on first use, so installing a renderer during start-up does
// not depend on initialisation order.
TPlainText::Renderer& installed() {
    static TPlainText::Renderer r;
    return r;
}
} // namespace

void TPlainText::SetRenderer(Renderer renderer) {
    installed() = std::move(renderer);
}
const TPlainText::Renderer& TPlainText::renderer() {
    return installed();
}

std::unique_ptr<TDeviceIndependentBitmap> TPlainText::Render(int width, int height, int left, int top,
                                                             std::uint32_t background) const {
    auto dib = std::make_unique<TDeviceIndependentBitmap>(pf8Bit, width, height);
    TLogicalPalette palette;
    // Colours hold red in the low byte. The order gives background, foreground and cell background
    // entries 0, 1 and 2.
    palette.Append(background & 0xFF, (background >> 8) & 0xFF, (background >> 16) & 0xFF);
    palette.Append(ForegroundColor & 0xFF, (ForegroundColor >> 8) & 0xFF, (ForegroundColor >> 16) & 0xFF);
    palette.Append(BackgroundColor & 0xFF, (BackgroundColor >> 8) & 0xFF, (BackgroundColor >> 16) & 0xFF);
    dib->SetColourTable(palette);
    if (installed())
        installed()(*this, *dib, left, top);
    return dib;
}

} // namespace imaging
