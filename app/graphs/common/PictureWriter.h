// The bitmap picture files of the graph windows, written from a drawn
// image: BMP of 1, 8 or 24 bits through the project's BMP writer, JPEG
// through libjpeg with the JFIF density, GIF through the project's GIF
// encoder with the bottom-left pixel's colour transparent on request, and
// TIFF through libtiff in-process with no, LZW, PackBits or Deflate
// compression. Each write goes through a temporary file and a rename; a
// failure comes from the writer's own result and leaves an existing file
// as it was; `error` then says why, in the system's words where the system
// refused ("No space left on device").
#pragma once

#include <QImage>
#include <QString>

#include <string_view>

namespace graphs {

class PictureWriter {
  public:
    // A picture already encoded (PNG, SVG, PDF, a metafile) as the file's
    // whole content.
    static bool WriteBytes(const QString& path, std::string_view bytes, QString* error = nullptr);
    static bool WriteBmp(const QString& path, const QImage& image, int bitsPerPixel,
                         QString* error = nullptr);
    static bool WriteJpeg(const QString& path, const QImage& image, int quality, int dpi,
                          QString* error = nullptr);
    static bool WriteGif(const QString& path, const QImage& image, bool transparent,
                         QString* error = nullptr);
    // compression: 0 none, 1 LZW, 2 PackBits, 3 Deflate.
    static bool WriteTiff(const QString& path, const QImage& image, int compression,
                          QString* error = nullptr);
    // The libtiff compression tag value of 0..3.
    static int TiffCompressionTag(int compression);
};

} // namespace graphs
