#include "graphs/threed/AnimationFrameWriter.h"

#include "graphs/threed/DibImage.h"

#include <stdexcept>

namespace graphs {

AnimationFrameWriter::AnimationFrameWriter(std::ostream& out, const AnimationFrameSettings& settings)
    : out_(out), settings_(settings) {
    gif_.GlobalFrame = {true, static_cast<std::uint16_t>(settings.size.width()),
                        static_cast<std::uint16_t>(settings.size.height())};
    gif_.SetLoopCount(settings.loopCount);
    // Frames arrive already reduced to their own 256 colours.
    gif_.FSDither = false;
    frame_.Delay = settings.delayMs;
    if (settings.transparent)
        frame_.Disposal = 3;
}

void AnimationFrameWriter::AddFrame(const QImage& source) {
    if (source.size() != settings_.size)
        throw std::runtime_error("A frame of the recording has the wrong size.");
    const QImage capture =
        source.format() == QImage::Format_RGB32 ? source : source.convertToFormat(QImage::Format_RGB32);
    std::unique_ptr<imaging::TDeviceIndependentBitmap> image;
    {
        auto deep = imaging::FromQImage(capture, imaging::pf24Bit);
        image = imaging::TDeviceIndependentBitmap::CreateConverted(
            *deep, nullptr,
            settings_.dither ? imaging::DitherKind::FloydSteinberg : imaging::DitherKind::None, nullptr,
            imaging::pf8Bit);
    }
    if (settings_.transparent) {
        // The reduced palette may hold the background only approximately;
        // its nearest entry becomes the exact colour, so the transparent
        // index is the background's own.
        const std::uint32_t background = settings_.background;
        std::uint8_t* table = image->ColourTable();
        const int r = static_cast<int>(background & 0xFF), g = static_cast<int>((background >> 8) & 0xFF),
                  b = static_cast<int>((background >> 16) & 0xFF);
        int best = 0, bestDistance = 1 << 30;
        for (int k = 0; k < image->ColourCount(); ++k) {
            const std::uint8_t* e = table + 4 * k;
            const int distance = (e[2] - r) * (e[2] - r) + (e[1] - g) * (e[1] - g) + (e[0] - b) * (e[0] - b);
            if (distance < bestDistance) {
                bestDistance = distance;
                best = k;
            }
        }
        table[4 * best] = static_cast<std::uint8_t>(b);
        table[4 * best + 1] = static_cast<std::uint8_t>(g);
        table[4 * best + 2] = static_cast<std::uint8_t>(r);
        // The colour reduction may have given background pixels a
        // neighbouring entry (its lookup works on colour cells, and
        // dithering spreads errors): every pixel that was background takes
        // the transparent entry, or it would stay opaque.
        const QRgb ground = qRgb(r, g, b);
        for (int y = 0; y < capture.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(capture.constScanLine(y));
            std::uint8_t* indices = image->RowPointer(y);
            for (int x = 0; x < capture.width(); ++x)
                if ((line[x] | 0xFF000000u) == ground)
                    indices[x] = static_cast<std::uint8_t>(best);
        }
        image->Transparent = true;
        image->TransparentColor = background;
    }
    gif_.CompressImage(out_, *image, frame_);
}

void AnimationFrameWriter::Finish() {
    gif_.Finish();
}

} // namespace graphs
