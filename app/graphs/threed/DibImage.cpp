/*
 * Copies pictures between bitmap and QImage row by row, and saves or loads a picture on top of
 * those copies. Both file operations run their work as a step inside runGifStep, which turns an
 * exception into error text and reports completion. Saving codes the picture into memory and
 * writes the bytes in one go; loading reads the file into memory, decodes one frame and then fills
 * the members. The plain text renderer is separate: once installed, it draws text blocks into
 * indexed bitmaps.
 */
#include "graphs/threed/DibImage.h"
#include "tavrel/ReplacingFile.h"

#include "graphs/threed/core/DibScan.h"
#include "graphs/threed/core/ImagingErrors.h"
#include "graphs/threed/core/TMWA_GIFCompressor.h"
#include "graphs/threed/core/TMWA_GIFDecompressor.h"
#include "graphs/threed/core/TPlainText.h"

#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QPainter>

#include <sstream>

namespace imaging {

namespace {

// The GIF coder reports its progress under `stage` once the file is open.
void watchProgress(const std::function<void(const QString&, int)>& onProgress, TMWAGraphicsEngine& engine,
                   const QString& stage) {
    // Without a callback the engine's report hook is left unset.
    if (!onProgress)
        return;
    onProgress(QStringLiteral("Opening GIF Image"), 0);
    // Both values are captured by copy: callers pass `stage` as a temporary that is gone before
    // the coder first reports.
    engine.OnProgressReport = [onProgress, stage](TMWAGraphicsEngine& e) { onProgress(stage, e.Progress()); };
}

// Runs a step of writing or reading an image: its errors become the text
// in `error`, and a step that went through reports completion.
template <class Step>
bool runGifStep(const std::function<void(const QString&, int)>& onProgress, QString* error, Step step) {
    try {
        // A step that returns false has already filled in its own error text, so none is added
        // here.
        if (!step())
            return false;
        if (onProgress)
            onProgress(QStringLiteral("Decompression completed"), 100);
        return true;
    } catch (const std::exception& e) {
        if (error)
            *error = QString::fromLocal8Bit(e.what());
        return false;
    }
}

} // namespace

QImage ToQImage(const TDeviceIndependentBitmap& dib) {
    QImage image(dib.Width(), dib.Height(), QImage::Format_RGB32);
    auto reader = dib.CreateReader();
    std::uint8_t r, g, b;
    while (!reader->Done()) {
        // The row number comes from the reader, so rows land in the right place whichever way the
        // bitmap stores them.
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(reader->CurrentRow()));
        int x = 0;
        while (reader->ReadPixel(r, g, b))
            line[x++] = qRgb(r, g, b);
        reader->NextRow();
    }
    const double xdpm = dib.XPelsPerMeter(), ydpm = dib.YPelsPerMeter();
    // A bitmap without a resolution leaves QImage's default in place.
    if (xdpm > 0 && ydpm > 0) {
        image.setDotsPerMeterX(static_cast<int>(xdpm));
        image.setDotsPerMeterY(static_cast<int>(ydpm));
    }
    return image;
}

std::unique_ptr<TDeviceIndependentBitmap> FromQImage(const QImage& source, int format) {
    // RGB32 gives one QRgb per pixel, which the cast of the scan lines below relies on.
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    // An indexed format cannot take the pixels directly, so a 24-bit bitmap is filled first and
    // reduced at the end.
    auto deep = std::make_unique<TDeviceIndependentBitmap>(format >= pf16Bit ? format : pf24Bit,
                                                           image.width(), image.height());
    deep->SetResolution(image.dotsPerMeterX(), image.dotsPerMeterY());
    {
        // The block ends the writer before `deep` is returned or converted.
        auto writer = deep->CreateWriter();
        while (!writer->Done()) {
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(writer->CurrentRow()));
            for (int x = 0; x < image.width(); ++x)
                writer->WritePixel(static_cast<std::uint8_t>(qRed(line[x])),
                                   static_cast<std::uint8_t>(qGreen(line[x])),
                                   static_cast<std::uint8_t>(qBlue(line[x])));
            writer->NextRow();
        }
    }
    if (format >= pf16Bit)
        return deep;
    return TDeviceIndependentBitmap::CreateConverted(*deep, nullptr, DitherKind::FloydSteinberg, nullptr,
                                                     format);
}

// Draws on a scratch canvas whose colours stand for palette indices: red 1 and 2 are copied into
// the target as index bytes, and black pixels leave the target as it was. The target must hold one
// byte per pixel.
void InstallPlainTextRenderer() {
    TPlainText::SetRenderer([](const TPlainText& text, TDeviceIndependentBitmap& target, int left, int top) {
        QImage canvas(target.Width(), target.Height(), QImage::Format_RGB32);
        canvas.fill(Qt::black);
        QPainter painter(&canvas);
        QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        // Qt refuses a pixel size of 0 or less.
        font.setPixelSize(std::max<int>(1, text.CellHeight));
        painter.setFont(font);
        // Index 1 is the foreground, 2 the cell background (see Render).
        if (!text.Transparent)
            painter.fillRect(left, top, text.GridWidth, text.GridHeight, QColor(2, 2, 2));
        painter.setPen(QColor(1, 1, 1));
        painter.drawText(QRect(left, top, text.GridWidth, text.GridHeight),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextWrapAnywhere,
                         QString::fromLatin1(text.Text.c_str()));
        painter.end();
        for (int y = 0; y < canvas.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(canvas.constScanLine(y));
            std::uint8_t* dst = target.RowPointer(y);
            for (int x = 0; x < canvas.width(); ++x) {
                const int v = qRed(line[x]);
                if (v == 1 || v == 2)
                    dst[x] = static_cast<std::uint8_t>(v);
            }
        }
    });
}

// An exception from the coder comes before the file is touched, since the bytes are complete
// before writeWhole is called.
bool TGIFBitmap::SaveToFile(const QString& fileName, QString* error) const {
    return runGifStep(OnProgress, error, [&] {
        auto dib = FromQImage(Image, pf24Bit);
        dib->Transparent = Transparent;
        // Red is the lowest byte: qRgb(255, 128, 0) becomes 255 + 32768 + 0 = 33023.
        dib->TransparentColor = static_cast<std::uint32_t>(qRed(TransparentColor)) +
                                256u * static_cast<std::uint32_t>(qGreen(TransparentColor)) +
                                65536u * static_cast<std::uint32_t>(qBlue(TransparentColor));
        std::ostringstream out;
        if (QFileInfo(fileName).suffix().compare(QStringLiteral("gif"), Qt::CaseInsensitive) == 0) {
            TMWA_GIFCompressor gif;
            watchProgress(OnProgress, gif, QStringLiteral("Compressing Image"));
            gif.SetStream(&out);
            gif.Compress(*dib);
            // Finish must precede out.str(), or the bytes would lack the trailer.
            gif.Finish();
        } else {
            dib->SaveToStream(out);
        }
        const std::string bytes = out.str();
        std::string message;
        if (!tavrel::ReplacingFile::writeWhole(QFile::encodeName(fileName).toStdString(), bytes, &message)) {
            if (error)
                *error = QString::fromStdString(message);
            return false;
        }
        return true;
    });
}

bool TGIFBitmap::LoadFromFile(const QString& fileName, QString* error) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    const QByteArray bytes = file.readAll();
    std::istringstream in(std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    return runGifStep(OnProgress, error, [&] {
        TMWA_GIFDecompressor gif;
        watchProgress(OnProgress, gif, QStringLiteral("Decompressing Image"));
        gif.SetStream(&in);
        TGifFrame frame = gif.Decompress();
        // Checked before the first member is assigned, so a stream without a picture leaves the
        // old one in place.
        if (!frame.Bitmap)
            throw EGIFError("An image block was expected in the GIF stream, but not found");
        Image = ToQImage(*frame.Bitmap);
        Transparent = frame.Bitmap->Transparent;
        const std::uint32_t c = frame.Bitmap->TransparentColor;
        // Undoes the packing of SaveToFile: 33023 gives 255, 128, 0.
        TransparentColor = qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
        return true;
    });
}

} // namespace imaging
