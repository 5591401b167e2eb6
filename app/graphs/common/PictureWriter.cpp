/*
 * Encodes drawn images as BMP, JPEG, GIF and TIFF and replaces the destination only after the
 * whole file has been written. BMP and GIF are built in memory and handed to WriteBytes; libjpeg
 * and libtiff instead fill the temporary file of a ReplacingPicture by its name, and commit() then
 * puts it in place. The 8-bit BMP and the GIF share indexed() for their palette. BMP and TIFF take
 * their resolution from the image's dots per metre, JPEG from its dpi argument.
 */
#include "graphs/common/PictureWriter.h"

#include "graphs/common/core/JpegDensity.h"
#include "graphs/threed/core/TDeviceIndependentBitmap.h"
#include "graphs/threed/core/TLogicalPalette.h"
#include "graphs/threed/core/TMWA_GIFCompressor.h"
#include "tavrel/BmpWriter.h"
#include "tavrel/ReplacingFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <cerrno>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <sstream>

#include <jpeglib.h>
#include <tiffio.h>

namespace graphs {

namespace {

void setError(QString* error, const QString& text) {
    if (error)
        *error = text;
}

// The system's words for an errno, as the failure's reason.
QString reasonOf(int error) {
    // An errno of 0 would describe no error at all in a failure message, so a general input/output
    // error takes its place.
    return QString::fromLocal8Bit(std::strerror(error != 0 ? error : EIO));
}

// An 8-bit image with its exact colours when it has at most 256 of them;
// otherwise Qt's reduced palette, dithered. Colour tables are 0xAARRGGBB.
QImage indexed(const QImage& image) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    // Maps each colour to its position in `table`; the two grow together, so the stored number is
    // also the pixel's palette index.
    QHash<QRgb, int> index;
    QList<QRgb> table;
    QImage out(rgb.size(), QImage::Format_Indexed8);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        uchar* dst = out.scanLine(y);
        for (int x = 0; x < rgb.width(); ++x) {
            // The top byte is forced to FF so that equal colours give equal keys and the table
            // entries are opaque.
            const QRgb c = line[x] | 0xFF000000u;
            auto it = index.constFind(c);
            if (it == index.constEnd()) {
                // Tested before the insertion, so the highest index is 255 and fits the byte. The
                // 257th distinct colour abandons the exact copy, and the whole image is converted
                // afresh.
                if (table.size() == 256)
                    return image.convertToFormat(QImage::Format_Indexed8, Qt::DiffuseDither);
                it = index.insert(c, static_cast<int>(table.size()));
                table.push_back(c);
            }
            dst[x] = static_cast<uchar>(*it);
        }
    }
    out.setColorTable(table);
    // A newly made QImage does not take over the resolution of the image it was filled from.
    out.setDotsPerMeterX(image.dotsPerMeterX());
    out.setDotsPerMeterY(image.dotsPerMeterY());
    return out;
}

// The picture file written beside `path` and renamed into place; the image
// libraries fill it by its name.
class ReplacingPicture {
  public:
    explicit ReplacingPicture(const QString& path) : file_(QFile::encodeName(path).toStdString()) {
        // The library opens the file itself, so ours is closed first; the picture counts as open
        // only when both steps succeed, and commit() refuses otherwise.
        open_ = file_.open() && file_.closeForWriterByName();
    }
    bool ok() const { return open_; }
    QByteArray tempName() const { return QByteArray::fromStdString(file_.temporary().string()); }
    bool commit() { return open_ && file_.commit(); }
    QString reason() const { return reasonOf(file_.error()); }

  private:
    tavrel::ReplacingFile file_;
    bool open_ = false;
};

// `pub` must stay the first member: libjpeg hands back only a pointer to it, which jpegErrorExit
// casts to the whole struct to reach `jump`.
struct JpegErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

// libjpeg's default handler ends the process, and a replacement must not return to the library, so
// this one jumps back to the setjmp in encodeJpeg.
void jpegErrorExit(j_common_ptr info) {
    auto* manager = reinterpret_cast<JpegErrorManager*>(info->err);
    std::longjmp(manager->jump, 1);
}

// Expects `rgb` in Format_RGB888, since its rows go to libjpeg as they are, three bytes a pixel.
// The file stays open on success and on failure; the caller closes it.
bool encodeJpeg(std::FILE* file, const QImage& rgb, int quality, int dpi) {
    jpeg_compress_struct info{};
    JpegErrorManager errors{};
    info.err = jpeg_std_error(&errors.pub);
    errors.pub.error_exit = jpegErrorExit;
    // Reached a second time, with a nonzero value, when libjpeg fails. It stands before
    // jpeg_create_compress because that call can fail too. The jump skips C++ destructors, so no
    // object that needs one may be created below this point.
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = static_cast<JDIMENSION>(rgb.width());
    info.image_height = static_cast<JDIMENSION>(rgb.height());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so the input fields are set before this call; quality
    // and density come after it, or it would overwrite them.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    info.write_JFIF_header = TRUE;
    // Unit 1 means dots per inch; the density fields hold 16 bits, hence the clamp.
    info.density_unit = 1;
    info.X_density = static_cast<UINT16>(std::clamp(dpi, 1, 65535));
    info.Y_density = info.X_density;
    jpeg_start_compress(&info, TRUE);
    // jpeg_write_scanlines advances next_scanline itself, so the loop has no step of its own.
    while (info.next_scanline < info.image_height) {
        auto* row = const_cast<JSAMPLE*>(rgb.constScanLine(static_cast<int>(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

} // namespace

bool PictureWriter::WriteBytes(const QString& path, std::string_view bytes, QString* error) {
    tavrel::ReplacingFile file(QFile::encodeName(path).toStdString());
    // The chain stops at the first failure, so commit() is reached only when every byte has been
    // accepted.
    if (file.open() && file.write(bytes) && file.commit())
        return true;
    setError(error, reasonOf(file.error()));
    return false;
}

bool PictureWriter::WriteBmp(const QString& path, const QImage& image, int bits, QString* error) {
    tavrel::BmpImage bmp;
    bmp.width = image.width();
    bmp.height = image.height();
    // An inch is 0.0254 metres: 3780 dots per metre give 96.012 dpi.
    bmp.dpiX = image.dotsPerMeterX() * 0.0254;
    bmp.dpiY = image.dotsPerMeterY() * 0.0254;
    QImage source = image;
    if (bits == 8) {
        source = indexed(image);
        // More colours than a palette holds: true colour rather than a loss.
        if (source.colorCount() > 256 || source.colorCount() == 0)
            bits = 24;
    }
    bmp.bitsPerPixel = bits;
    const auto w = static_cast<std::size_t>(bmp.width);
    if (bits == 24) {
        const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
        // Rows are packed here without padding, while QImage aligns its scan lines to four bytes:
        // a row of 5 pixels takes 15 bytes here and 16 there. The copy therefore goes row by row.
        bmp.pixels.resize(w * 3 * static_cast<std::size_t>(bmp.height));
        for (int y = 0; y < bmp.height; ++y)
            std::copy_n(rgb.constScanLine(y), w * 3,
                        bmp.pixels.begin() + static_cast<std::ptrdiff_t>(w * 3 * y));
    } else {
        // Black and white is decided by threshold, then widened to one byte a pixel, so the 1-bit
        // and 8-bit cases share the palette and copy loops below.
        if (bits == 1)
            source = image.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither | Qt::AvoidDither)
                         .convertToFormat(QImage::Format_Indexed8);
        bmp.palette.clear();
        for (QRgb c : source.colorTable())
            bmp.palette.push_back(c & 0xFFFFFFu);
        bmp.pixels.resize(w * static_cast<std::size_t>(bmp.height));
        for (int y = 0; y < bmp.height; ++y)
            std::copy_n(source.constScanLine(y), w, bmp.pixels.begin() + static_cast<std::ptrdiff_t>(w * y));
    }
    std::string message;
    const std::string bytes = tavrel::BmpWriter::encode(bmp, &message);
    // An empty result is the encoder's sign of failure, with its reason in `message`.
    if (bytes.empty()) {
        setError(error, QString::fromStdString(message));
        return false;
    }
    return WriteBytes(path, bytes, error);
}

bool PictureWriter::WriteJpeg(const QString& path, const QImage& image, int quality, int dpi,
                              QString* error) {
    ReplacingPicture out(path);
    if (!out.ok()) {
        setError(error, out.reason());
        return false;
    }
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    std::FILE* file = std::fopen(out.tempName().constData(), "wb");
    if (!file) {
        setError(error, reasonOf(errno));
        return false;
    }
    // Cleared so that a value left by an earlier call is not reported as the reason for this
    // failure.
    errno = 0;
    bool ok = encodeJpeg(file, rgb, std::clamp(quality, 1, 100), dpi);
    // A write the system refused (a full disk) is named by its reason.
    int refused = std::ferror(file) ? errno : 0;
    // Closing flushes the buffered rest, so a full disk may show only here; a reason found earlier
    // is kept. The close also has to precede the density step, which works on the file by name.
    if (std::fclose(file) != 0) {
        ok = false;
        if (refused == 0)
            refused = errno;
    }
    // The density as the JFIF segment records it, whatever the encoder wrote.
    ok = ok &&
         JpegDensity::set(out.tempName().toStdString(), static_cast<std::uint16_t>(std::clamp(dpi, 1, 65535)),
                          static_cast<std::uint16_t>(std::clamp(dpi, 1, 65535)));
    // Returning without commit() leaves the destination alone. Failures without a system reason,
    // such as an error inside libjpeg, get the general text.
    if (!ok) {
        setError(error, refused != 0 ? reasonOf(refused) : QStringLiteral("The JPEG writer failed"));
        return false;
    }
    if (!out.commit()) {
        setError(error, out.reason());
        return false;
    }
    return true;
}

bool PictureWriter::WriteGif(const QString& path, const QImage& image, bool transparent, QString* error) {
    const QImage source = indexed(image);
    const int w = source.width(), h = source.height();
    imaging::TDeviceIndependentBitmap dib(imaging::pf8Bit, w, h);
    imaging::TLogicalPalette palette;
    // The palette keeps the order of Qt's colour table, so the pixel indexes can be copied
    // unchanged.
    for (QRgb c : source.colorTable())
        palette.Append(static_cast<std::uint8_t>(qRed(c)), static_cast<std::uint8_t>(qGreen(c)),
                       static_cast<std::uint8_t>(qBlue(c)));
    dib.SetColourTable(palette);
    for (int y = 0; y < h; ++y)
        std::copy_n(source.constScanLine(y), w, dib.RowPointer(y));
    if (transparent && w > 0 && h > 0) {
        // The colour of the bottom-left pixel becomes the transparent one.
        const QRgb c = source.color(source.constScanLine(h - 1)[0]);
        dib.Transparent = true;
        // Red goes into the lowest byte, the reverse of QRgb: red 0x12, green 0x34, blue 0x56
        // become 0x563412.
        dib.TransparentColor = static_cast<std::uint32_t>(qRed(c)) |
                               static_cast<std::uint32_t>(qGreen(c)) << 8 |
                               static_cast<std::uint32_t>(qBlue(c)) << 16;
    }
    std::ostringstream stream;
    // The encoder's exceptions become the false result and error text the other writers give; the
    // output is still only in memory, so `path` has not been touched.
    try {
        imaging::TMWA_GIFCompressor gif;
        gif.FSDither = false;
        gif.SetStream(&stream);
        gif.Compress(dib);
        gif.Finish();
        gif.SetStream(nullptr);
    } catch (const std::exception& e) {
        setError(error, QString::fromUtf8(e.what()));
        return false;
    }
    return WriteBytes(path, stream.str(), error);
}

// Any value outside 1..3 means no compression.
int PictureWriter::TiffCompressionTag(int compression) {
    switch (compression) {
    case 1:
        return COMPRESSION_LZW;
    case 2:
        return COMPRESSION_PACKBITS;
    case 3:
        return COMPRESSION_ADOBE_DEFLATE;
    default:
        return COMPRESSION_NONE;
    }
}

bool PictureWriter::WriteTiff(const QString& path, const QImage& image, int compression, QString* error) {
    ReplacingPicture out(path);
    if (!out.ok()) {
        setError(error, out.reason());
        return false;
    }
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    TIFF* tif = TIFFOpen(out.tempName().constData(), "w");
    if (!tif) {
        setError(error, QStringLiteral("The TIFF writer could not open the file"));
        return false;
    }
    const auto w = static_cast<std::uint32_t>(rgb.width()), h = static_cast<std::uint32_t>(rgb.height());
    // Whole dots per inch, as the JPEG density: pixels per metre carry the
    // resolution the picture was drawn at to within a hundredth of one.
    const double dpi = std::round(image.dotsPerMeterX() * 0.0254);
    // The fields are set from left to right and the first refusal stops the chain. The strip size
    // comes last because libtiff works it out from the row layout set before it. A resolution of 0
    // becomes 96; 11811 dots per metre round to 300.
    bool ok = TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, w) && TIFFSetField(tif, TIFFTAG_IMAGELENGTH, h) &&
              TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3) && TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8) &&
              TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB) &&
              TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG) &&
              TIFFSetField(tif, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT) &&
              TIFFSetField(tif, TIFFTAG_COMPRESSION, TiffCompressionTag(compression)) &&
              TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH) &&
              TIFFSetField(tif, TIFFTAG_XRESOLUTION, static_cast<float>(dpi > 0 ? dpi : 96)) &&
              TIFFSetField(tif, TIFFTAG_YRESOLUTION, static_cast<float>(dpi > 0 ? dpi : 96)) &&
              TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tif, 0));
    // The predictor stores differences between neighbouring pixels and belongs to the LZW and
    // Deflate codecs. libtiff knows the tag only once such a codec is chosen, so it follows the
    // compression field, and setting it for the other two would fail the write.
    if (compression == 1 || compression == 3)
        ok = ok && TIFFSetField(tif, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
    // libtiff may alter the buffer it is given, so each line is copied out of the const image
    // first.
    std::vector<std::uint8_t> row(static_cast<std::size_t>(w) * 3);
    errno = 0;
    for (std::uint32_t y = 0; ok && y < h; ++y) {
        std::copy_n(rgb.constScanLine(static_cast<int>(y)), row.size(), row.begin());
        ok = TIFFWriteScanline(tif, row.data(), y, 0) == 1;
    }
    // Flushed here because TIFFClose returns no result, so a failure in the last strip would
    // otherwise go unnoticed.
    ok = ok && TIFFFlush(tif) == 1;
    // The writer's writes go straight to the system: a refused one (a full
    // disk) leaves its reason.
    const int refused = ok ? 0 : errno;
    // Closed on failure too, but only after errno has been saved, since closing may change it; the
    // commit needs the file finished.
    TIFFClose(tif);
    if (!ok) {
        setError(error, refused != 0 ? reasonOf(refused) : QStringLiteral("The TIFF writer failed"));
        return false;
    }
    if (!out.commit()) {
        setError(error, out.reason());
        return false;
    }
    return true;
}

} // namespace graphs
