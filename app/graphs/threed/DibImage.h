// The one boundary between the imaging kit's device-independent bitmaps and
// Qt's QImage, plus the GIF picture file of the graph windows.
#pragma once

#include "graphs/threed/core/TDeviceIndependentBitmap.h"

#include <QImage>
#include <QString>

#include <functional>
#include <memory>

namespace imaging {

QImage ToQImage(const TDeviceIndependentBitmap& dib);
// A bitmap of the picture in `format`: 24 and 32 bits copy the pixels,
// indexed formats are converted (quantized and dithered as needed).
std::unique_ptr<TDeviceIndependentBitmap> FromQImage(const QImage& image, int format = pf24Bit);

// Lets the GIF reader draw plain text blocks with a fixed-pitch font.
void InstallPlainTextRenderer();

// A single picture saved as GIF (or as a BMP when the name does not end in
// .gif) and loaded from a GIF file.
class TGIFBitmap {
  public:
    QImage Image;
    bool Transparent = false;
    QRgb TransparentColor = qRgb(255, 255, 255);

    // Progress of saving or loading: a text and a percentage.
    std::function<void(const QString& text, int percent)> OnProgress;

    // Written through a temporary file: a failure leaves any existing file
    // as it was. `error` receives the reason.
    bool SaveToFile(const QString& fileName, QString* error = nullptr) const;
    // A failed load leaves the picture as it was.
    bool LoadFromFile(const QString& fileName, QString* error = nullptr);
};

} // namespace imaging
