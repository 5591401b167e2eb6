// The output service driven with a small drawing of known shapes: every
// picture kind's signature and size, the format details (BMP bit count,
// JFIF density, GIF transparency, TIFF compression), translucent fills in
// metafiles, the memory refusal, the clipboard forms, printing and the
// page placement.
#include "base/core/FileUtils.h"
#include "base/DialogControls.h"
#include "graphs/common/GraphOutput.h"
#include "graphs/common/MetafilePaintDevice.h"
#include "graphs/common/TJPGCompressionForm.h"
#include "graphs/common/TPageSetupForm.h"
#include "graphs/common/TPrintPreviewForm.h"
#include "graphs/common/TResolutionForm.h"
#include "graphs/common/TTIFCompressionForm.h"
#include "graphs/common/core/EmfRecordWriter.h"
#include "graphs/common/core/JpegDensity.h"
#include "graphs/common/core/TOutputSettings.h"
#include "options/core/SettingsRecords.h"
#include "platform/SystemSeams.h"

#include "FakeUi.h"
#include "TempDir.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QFile>
#include <QGroupBox>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTimer>

#include <gtest/gtest.h>
#include <tiffio.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace graphs;
namespace fs = std::filesystem;

namespace {

// The folders the save dialogs start in (none set: the dialogs propose no
// folder).
tavrel::app::AppFolders& testFolders() {
    // One object for the whole run, returned by reference, so it outlives each GraphOutput built
    // with it.
    static tavrel::app::AppFolders folders;
    return folders;
}

// Reads the whole file unchanged; binary mode keeps line-end bytes as they are. A file that can't
// be opened gives an empty string, so callers check the size or the first bytes.
std::string bytesOf(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}
// Copies the bytes instead of casting the pointer, since the offset need not be aligned. The
// caller must make sure that four bytes are there.
std::uint32_t le32(const std::string& b, std::size_t at) {
    std::uint32_t v = 0;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}
// Going through unsigned char keeps a byte above 0x7F from turning negative: C8 04 gives 0x04C8,
// which is 1224.
std::uint16_t le16(const std::string& b, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                      static_cast<unsigned char>(b[at + 1]) << 8);
}

// Accepts (or cancels) the next modal dialog of type T once it shows.
template <class T> void answerDialog(bool accept, int attempts = 200) {
    // Must be armed before the call that opens the dialog, because that call blocks until the
    // dialog closes; the timer then fires inside the dialog's own event loop.
    QTimer::singleShot(5, [accept, attempts] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<T*>(w); d && d->isVisible()) {
                accept ? d->accept() : d->reject();
                return;
            }
        // The dialog isn't up yet, so look again in 5 ms. With 200 tries left at the start this
        // goes on for about a second, then stops without an answer.
        if (attempts > 0)
            answerDialog<T>(accept, attempts - 1);
    });
}

// A 600 × 400 graph: white background, an opaque red square at (0, 0), a
// half-transparent blue disc, a black line and a label.
class Fixture : public ::testing::Test {
  protected:
    // The output's own settings, not the session's: the service and its
    // dialogs read and write only the settings they are given.
    void SetUp() override { settings.GraphResolution = 200; }

    // The callbacks capture the fixture, not its values, so a field changed after the GraphOutput
    // is built is still seen at the next call.
    GraphOutputSource source() {
        GraphOutputSource s;
        s.draw = [this](QPainter& p, bool bw, OutputTarget) {
            // Counted so that a test can prove that nothing was drawn at all.
            ++draws;
            // Only this square differs between the colour and the black-and-white drawing.
            p.fillRect(QRect(0, 0, 100, 100), bw ? Qt::black : Qt::red);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0, 0, 255, 128));
            p.drawEllipse(QRect(300, 200, 100, 100));
            p.setPen(QPen(Qt::black, 1));
            p.drawLine(0, 399, 599, 0);
            p.drawText(QPoint(200, 50), QStringLiteral("Axis 1"));
        };
        s.size = [this] { return size; };
        s.background = [this](bool bw) { return bw ? QColor(Qt::white) : background; };
        s.saveBW = [this] { return saveBW; };
        s.copyBW = [] { return false; };
        s.printBW = [] { return false; };
        s.transparentGif = [this] { return transparentGif; };
        s.blackAndWhiteNeedsGreys = [this] { return greys; };
        s.trueColour = [this] { return trueColour; };
        // Passed as an address: the kind chosen in Save As is written back into the fixture, where
        // the tests read it.
        s.saveType = &saveType;
        s.description = [] { return QStringLiteral("Grazing study"); };
        return s;
    }

    TOutputSettings settings;
    tavrel::app::WindowPlace previewPlace;
    // Declared before the guard that refers to it, so the guard is destroyed first and never
    // points at a dead object.
    testsupport::FakeUi ui;
    platform::ScopedUi scoped{ui};
    testsupport::TempDir dir;
    // The output adds a margin of 6 pixels on each side, giving 612 × 412, and SetUp's 200 %
    // doubles that: the 1224 × 824 expected throughout.
    QSize size{600, 400};
    QColor background{Qt::white};
    bool saveBW = false, transparentGif = true, greys = false, trueColour = false;
    int saveType = 4;
    int draws = 0;
};

using GraphOutputFiles = Fixture;

} // namespace

// Saves the same drawing once in each kind, then reads the size from the file's own bytes or with
// a reader for that format. All kinds must end at the same width and height.
TEST_F(GraphOutputFiles, EveryKindHasItsSignatureAndTheSizeAtTheResolution) {
    GraphOutput out(settings, testFolders(), previewPlace, source());
    struct Case {
        PictureType type;
        const char* name;
        // A std::string rather than a C string, since the EMF signature contains zero bytes and
        // needs its length given.
        std::string magic;
    } cases[] = {
        {PictureType::Png, "g.png", "\x89PNG"},
        {PictureType::Bmp, "g.bmp", "BM"},
        {PictureType::Jpeg, "g.jpg", "\xFF\xD8\xFF"},
        {PictureType::Gif, "g.gif", "GIF89a"},
        {PictureType::Tiff, "g.tif", "II*"},
        {PictureType::Svg, "g.svg", "<?xml"},
        {PictureType::Pdf, "g.pdf", "%PDF"},
        {PictureType::Emf, "g.emf", std::string("\x01\0\0\0", 4)},
        {PictureType::Wmf, "g.wmf", "\xD7\xCD\xC6\x9A"},
    };
    for (const Case& c : cases) {
        const fs::path path = dir.file(c.name);
        // JPEG and TIFF ask for their compression during the save, so the answer has to be waiting
        // beforehand.
        if (c.type == PictureType::Jpeg)
            answerDialog<TJPGCompressionForm>(true);
        if (c.type == PictureType::Tiff)
            answerDialog<TTIFCompressionForm>(true);
        ASSERT_TRUE(out.SaveTo(QString::fromStdString(path.string()), c.type))
            << c.name << ui.lastMessage().toStdString();
        const std::string b = bytesOf(path);
        // The header reads below go up to byte 43, so 64 bytes keep them inside the data.
        ASSERT_GE(b.size(), 64u) << c.name;
        EXPECT_EQ(b.substr(0, c.magic.size()), c.magic) << c.name;
        int w = 0, h = 0;
        switch (c.type) {
        case PictureType::Emf:
            // The bounds in an EMF header are inclusive: a right edge of 1223 means a width of
            // 1224.
            w = static_cast<int>(le32(b, 16)) + 1, h = static_cast<int>(le32(b, 20)) + 1;
            EXPECT_EQ(le32(b, 40), 0x464D4520u);
            break;
        case PictureType::Wmf:
            // The right and bottom edges of the placeable header's box, which equal the size when
            // the box starts at 0.
            w = le16(b, 10), h = le16(b, 12);
            break;
        case PictureType::Gif:
            w = le16(b, 6), h = le16(b, 8);
            break;
        case PictureType::Tiff: {
            TIFF* tif = TIFFOpen(path.c_str(), "r");
            ASSERT_NE(tif, nullptr);
            std::uint32_t tw = 0, th = 0;
            TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &tw);
            TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &th);
            TIFFClose(tif);
            w = static_cast<int>(tw), h = static_cast<int>(th);
            break;
        }
        case PictureType::Svg:
            // The closing quote is left out of the search, so a unit or decimals may follow the
            // number. These two searches do the real check; the values set after them only satisfy
            // the common one below.
            EXPECT_NE(b.find("width=\"1224"), std::string::npos);
            EXPECT_NE(b.find("height=\"824"), std::string::npos);
            w = 1224, h = 824;
            break;
        case PictureType::Pdf: {
            // One page, in points, the picture's pixels at its 192 PPI.
            const auto box = b.find("/MediaBox [");
            ASSERT_NE(box, std::string::npos);
            // The search text is 11 characters long, so reading starts right behind the bracket.
            std::istringstream numbers(b.substr(box + 11, 64));
            double x0 = -1, y0 = -1, x1 = 0, y1 = 0;
            numbers >> x0 >> y0 >> x1 >> y1;
            EXPECT_EQ(x0, 0);
            EXPECT_EQ(y0, 0);
            // PDF sizes are in points, 72 to the inch: 459 points × 192 / 72 gives back 1224
            // pixels, and 309 gives 824.
            w = static_cast<int>(std::lround(x1 * 192 / 72)),
            h = static_cast<int>(std::lround(y1 * 192 / 72));
            EXPECT_EQ(b.find("/MediaBox [", box + 1), std::string::npos) << "one page";
            EXPECT_NE(b.find("/FontDescriptor"), std::string::npos) << "text as text";
            // Without an image object the drawing must have been kept as shapes, the
            // half-transparent disc included.
            EXPECT_EQ(b.find("/Subtype /Image"), std::string::npos);
            break;
        }
        default: {
            QImageReader reader(QString::fromStdString(path.string()));
            w = reader.size().width(), h = reader.size().height();
        }
        }
        EXPECT_EQ(w, 1224) << c.name;
        EXPECT_EQ(h, 824) << c.name;
    }
    // A save that succeeds raises no box, whichever the kind.
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(GraphOutputFiles, PixelsShowTheDrawingScaledAndShifted) {
    GraphOutput out(settings, testFolders(), previewPlace, source());
    const QImage image = out.RenderImage(200, false);
    ASSERT_EQ(image.size(), QSize(1224, 824));
    // The margin of 6 screen pixels is 12 at 200 %; the red square follows.
    EXPECT_EQ(image.pixel(5, 5), QColor(Qt::white).rgb());
    // The square covers 12 up to 12 + 200 = 212 both ways, so 13 and 210 lie just inside it and
    // 215 just outside.
    EXPECT_EQ(image.pixel(13, 13), QColor(Qt::red).rgb());
    EXPECT_EQ(image.pixel(210, 210), QColor(Qt::red).rgb());
    EXPECT_EQ(image.pixel(215, 215), QColor(Qt::white).rgb());
    // The translucent disc blends with the white below it.
    const QColor disc = image.pixelColor(12 + 700, 12 + 500);
    // The sample is the disc's centre, (350, 250) doubled and moved by the margin. Blue at 128 of
    // 255 over white leaves red at about 255 - 128 = 127, while blue stays full; the tolerance
    // allows for rounding.
    EXPECT_NEAR(disc.blue(), 255, 2);
    EXPECT_NEAR(disc.red(), 127, 3);
}

TEST_F(GraphOutputFiles, BitmapBitCountFollowsTheBlackAndWhiteRules) {
    struct Case {
        bool bw, greys, trueColour;
        int bits;
    } cases[] = {
        {false, false, false, 8},
        {true, false, false, 1},
        {true, true, false, 8},   // silver background: greys kept
        {false, false, true, 24}, // shading needs true colour
    };
    for (const Case& c : cases) {
        // Set before the save, since the output asks for these through the callbacks.
        saveBW = c.bw, greys = c.greys, trueColour = c.trueColour;
        GraphOutput out(settings, testFolders(), previewPlace, source());
        const fs::path path = dir.file("b.bmp");
        ASSERT_TRUE(out.SaveTo(QString::fromStdString(path.string()), PictureType::Bmp));
        const std::string b = bytesOf(path);
        // Byte 28 holds the bit count: 14 bytes of file header, then 14 into the info header. The
        // width is at 18 and the horizontal pixels per metre at 38.
        EXPECT_EQ(le16(b, 28), c.bits) << c.bw << c.greys << c.trueColour;
        EXPECT_EQ(le32(b, 18), 1224u);
        // The picture at 200 % on this screen: its pixels per metre.
        EXPECT_EQ(static_cast<int>(le32(b, 38)), qRound(ScreenPpi() * 2 / 0.0254));
    }
}

TEST_F(GraphOutputFiles, JpegRecordsTheDensityAndTheQuality) {
    GraphOutput out(settings, testFolders(), previewPlace, source());
    const fs::path path = dir.file("d.jpg");
    // Changed after the output was built, so the value has to be read when saving. The dialog is
    // accepted untouched, which is why 50 must still be stored afterwards.
    settings.JpegQuality = 50;
    answerDialog<TJPGCompressionForm>(true);
    ASSERT_TRUE(out.SaveTo(QString::fromStdString(path.string()), PictureType::Jpeg));
    const std::string b = bytesOf(path);
    int units = 0, x = 0, y = 0;
    ASSERT_TRUE(JpegDensity::read(reinterpret_cast<const std::uint8_t*>(b.data()), b.size(), units, x, y));
    // Unit 1 in JFIF means dots per inch, so x and y are twice the screen's PPI at 200 %.
    EXPECT_EQ(units, 1);
    EXPECT_EQ(x, 2 * ScreenPpi());
    EXPECT_EQ(y, 2 * ScreenPpi());
    EXPECT_EQ(settings.JpegQuality, 50);

    // Cancel in the quality dialog writes nothing.
    const fs::path cancelled = dir.file("c.jpg");
    answerDialog<TJPGCompressionForm>(false);
    EXPECT_FALSE(out.SaveTo(QString::fromStdString(cancelled.string()), PictureType::Jpeg));
    EXPECT_FALSE(fs::exists(cancelled));
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(GraphOutputFiles, GifMakesTheBottomLeftColourTransparentOnRequest) {
    background = QColor(0, 0, 128); // navy: the bottom-left pixel's colour
    for (bool transparent : {true, false}) {
        transparentGif = transparent;
        GraphOutput out(settings, testFolders(), previewPlace, source());
        const fs::path path = dir.file(transparent ? "t.gif" : "o.gif");
        ASSERT_TRUE(out.SaveTo(QString::fromStdString(path.string()), PictureType::Gif));
        const std::string b = bytesOf(path);
        ASSERT_GT(b.size(), 13u);
        // The packed byte of the GIF header: the top bit says that a global colour table follows,
        // the low three bits give its size.
        const int packed = static_cast<unsigned char>(b[10]);
        ASSERT_TRUE(packed & 0x80); // a global colour table
        // Low bits of n mean 2^(n + 1) entries of three bytes: for n = 7 that is 3 << 8 = 768
        // bytes, or 256 colours.
        const std::size_t tableBytes = 3u << ((packed & 7) + 1);
        // The search starts behind the 13 header bytes and the table, so colour bytes can't be
        // mistaken for the control block's start.
        const std::size_t gce = b.find("\x21\xF9\x04", 13 + tableBytes);
        if (!transparent) {
            // An opaque picture may leave the control block out or carry it with the transparency
            // flag off; both are accepted.
            EXPECT_TRUE(gce == std::string::npos || (b[gce + 3] & 1) == 0);
            continue;
        }
        ASSERT_NE(gce, std::string::npos);
        EXPECT_EQ(b[gce + 3] & 1, 1); // transparency flag
        // Counted from the block's start: three fixed bytes, the flags at 3, a two-byte delay,
        // then the transparent index at 6.
        const int index = static_cast<unsigned char>(b[gce + 6]);
        // The table begins at byte 13 and holds red, green, blue for each entry, so this is the
        // navy of the background.
        const std::size_t entry = 13 + 3 * static_cast<std::size_t>(index);
        EXPECT_EQ(static_cast<unsigned char>(b[entry]), 0);
        EXPECT_EQ(static_cast<unsigned char>(b[entry + 1]), 0);
        EXPECT_EQ(static_cast<unsigned char>(b[entry + 2]), 128);
    }
}

TEST_F(GraphOutputFiles, TiffCarriesTheChosenCompressionWrittenInProcess) {
    GraphOutput out(settings, testFolders(), previewPlace, source());
    // The position in this list is the dialog's method number, which is also the number stored in
    // the settings.
    const int tags[] = {COMPRESSION_NONE, COMPRESSION_LZW, COMPRESSION_PACKBITS, COMPRESSION_ADOBE_DEFLATE};
    for (int method = 0; method < 4; ++method) {
        const fs::path path = dir.file("c" + std::to_string(method) + ".tif");
        // answerDialog can only accept or cancel; here the method has to be chosen first. This
        // timer fires once and doesn't try again.
        QTimer::singleShot(5, [method] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<TTIFCompressionForm*>(w); d && d->isVisible()) {
                    d->SetCompression(method);
                    d->accept();
                }
        });
        ASSERT_TRUE(out.SaveTo(QString::fromStdString(path.string()), PictureType::Tiff));
        // The choice made in the dialog is kept in the settings for the next save.
        EXPECT_EQ(settings.TiffCompression, method);
        TIFF* tif = TIFFOpen(path.c_str(), "r");
        ASSERT_NE(tif, nullptr);
        std::uint16_t compression = 0;
        std::uint32_t w = 0, h = 0;
        TIFFGetField(tif, TIFFTAG_COMPRESSION, &compression);
        TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w);
        TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h);
        // The pixels read back: the red square below the margin.
        std::vector<std::uint32_t> raster(static_cast<std::size_t>(w) * h);
        // Decodes whatever the compression, with the top-left pixel first, so the index row ×
        // width + column holds in the check below.
        ASSERT_EQ(TIFFReadRGBAImageOriented(tif, w, h, raster.data(), ORIENTATION_TOPLEFT, 0), 1);
        TIFFClose(tif);
        EXPECT_EQ(compression, tags[method]);
        EXPECT_EQ(w, 1224u);
        // Row 20, column 20 lies inside the red square, which starts at 12. The mask drops alpha
        // from the top byte; red is the lowest byte.
        EXPECT_EQ(raster[20 * w + 20] & 0xFFFFFFu, 0x0000FFu); // ABGR: red
    }
    // No scratch files are left in the folder.
    int files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path()))
        ++files;
    // One file for each of the four methods; a leftover temporary file would raise the count.
    EXPECT_EQ(files, 4);
}

TEST_F(GraphOutputFiles, MetafileTranslucencyBlendedInEmfOpaqueInWmf) {
    for (bool enhanced : {true, false}) {
        // Paints on the device directly, without GraphOutput, at the drawing's size before
        // scaling: 612 × 412 at 96 PPI.
        MetafilePaintDevice device(enhanced, 612, 412, 96, QStringLiteral("Tavrel"), QString());
        QPainter p(&device);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 255, 128));
        p.drawRect(QRect(10, 10, 20, 20));
        p.setBrush(QColor(255, 0, 0));
        p.drawRect(QRect(40, 10, 20, 20));
        // Painting has to end before the bytes are taken, so that the metafile is complete.
        p.end();
        const QByteArray bytes = device.bytes();
        const std::string b(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        if (enhanced) {
            int blends = 0, polygons = 0;
            // Each EMF record starts with its type and its length in bytes, so adding the length
            // leads to the next one. The condition keeps both fields inside the data.
            for (std::size_t at = 0; at + 8 <= b.size(); at += le32(b, at + 4)) {
                const std::uint32_t type = le32(b, at);
                blends += type == EmfRecordWriter::AlphaBlend;
                polygons += type == EmfRecordWriter::Polygon;
                // A length of 0 would keep the walk on the same record for ever.
                if (le32(b, at + 4) == 0)
                    break;
            }
            EXPECT_EQ(blends, 1);   // the translucent square
            EXPECT_EQ(polygons, 1); // the opaque one
        } else {
            // No alpha in a WMF: the translucent square is an opaque blue brush.
            const std::string blueBrush("\xFC\x02\x00\x00\x00\x00\xFF\x00", 8);
            // The pattern is the create-brush function number 0x02FC, the solid style 0 and the
            // colour with blue in its third byte, all low byte first. Its length is given because
            // it contains zeros.
            EXPECT_NE(b.find(blueBrush), std::string::npos);
        }
    }
}

TEST_F(GraphOutputFiles, EmfIsReadBackByAnIndependentReader) {
    // libemf2svg's converter, or Inkscape's EMF import, whichever is there.
    const QString emf2svg = QStandardPaths::findExecutable(QStringLiteral("emf2svg-conv"));
    const QString inkscape = QStandardPaths::findExecutable(QStringLiteral("inkscape"));
    // Either tool will do, and emf2svg-conv is taken when both are there. With neither the test is
    // skipped, not failed.
    if (emf2svg.isEmpty() && inkscape.isEmpty())
        GTEST_SKIP() << "no EMF reader (emf2svg-conv or inkscape) on this machine";
    GraphOutput out(settings, testFolders(), previewPlace, source());
    const fs::path emf = dir.file("r.emf"), svg = dir.file("r.svg");
    ASSERT_TRUE(out.SaveTo(QString::fromStdString(emf.string()), PictureType::Emf));
    QProcess p;
    if (!emf2svg.isEmpty())
        p.start(emf2svg, {QStringLiteral("-i"), QString::fromStdString(emf.string()), QStringLiteral("-o"),
                          QString::fromStdString(svg.string())});
    else
        p.start(inkscape, {QString::fromStdString(emf.string()), QStringLiteral("--export-type=svg"),
                           QStringLiteral("--export-filename=") + QString::fromStdString(svg.string())});
    // The exit code means nothing until the process has ended, so running past a minute stops the
    // test here.
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const std::string text = bytesOf(svg);
    EXPECT_NE(text.find("<svg"), std::string::npos);
    // The label must come through as readable characters, not only as drawn outlines.
    EXPECT_NE(text.find("Axis"), std::string::npos);
}

TEST_F(GraphOutputFiles, WmfIsReadBackByAnIndependentReader) {
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("wmf2svg"));
    // As with the EMF reader, a machine without the tool skips this test.
    if (tool.isEmpty())
        GTEST_SKIP() << "no WMF reader (wmf2svg) on this machine";
    GraphOutput out(settings, testFolders(), previewPlace, source());
    const fs::path wmf = dir.file("r.wmf"), svg = dir.file("r.svg");
    ASSERT_TRUE(out.SaveTo(QString::fromStdString(wmf.string()), PictureType::Wmf));
    QProcess p;
    p.start(tool, {QStringLiteral("-o"), QString::fromStdString(svg.string()),
                   QString::fromStdString(wmf.string())});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const std::string text = bytesOf(svg);
    EXPECT_NE(text.find("<svg"), std::string::npos);
    EXPECT_NE(text.find("Axis 1"), std::string::npos);
}

TEST_F(GraphOutputFiles, APictureLargerThanMemoryAllowsIsRefused) {
    platform::ScopedSystemSeams seams;
    // The picture has 1224 × 824 = 1,008,576 pixels, so it wouldn't fit in this memory even at one
    // byte a pixel.
    platform::systemSeams().availableMemory = [] { return std::uint64_t{1000000}; }; // 1 MB
    GraphOutput out(settings, testFolders(), previewPlace, source());
    const fs::path path = dir.file("big.png");
    EXPECT_FALSE(out.SaveTo(QString::fromStdString(path.string()), PictureType::Png));
    EXPECT_FALSE(fs::exists(path));
    // Stops here when there is no message, since taking the front of an empty list is undefined.
    ASSERT_FALSE(ui.messages.isEmpty());
    EXPECT_TRUE(
        ui.messages.front().text.startsWith(QStringLiteral("Not enough memory for a picture of 1224 x 824")));
    // The refusal comes before the drawing callback is used, not after a failed attempt.
    EXPECT_EQ(draws, 0);
}

TEST_F(GraphOutputFiles, NothingShownMeansNoOutput) {
    // A default QSize is invalid, and that is how the source says that no graph is shown.
    size = QSize();
    GraphOutput out(settings, testFolders(), previewPlace, source());
    EXPECT_FALSE(out.SaveTo(QString::fromStdString(dir.file("n.png").string()), PictureType::Png));
    EXPECT_FALSE(out.SaveGraphAs());
    // Save As gives up before it asks for a file name.
    EXPECT_TRUE(ui.fileCaptions.isEmpty());
    EXPECT_EQ(out.CopyAsBitmapCaption(), QStringLiteral("Copy as &Bitmap"));
}

TEST_F(GraphOutputFiles, SaveAsThenSaveReusesTheFileAndKind) {
    GraphOutput out(settings, testFolders(), previewPlace, source());
    const fs::path path = dir.file("named.png");
    // The fake file dialog takes its answers from this queue; with none left it counts as
    // cancelled, which the end of this test relies on.
    ui.fileAnswers.push_back(QString::fromStdString(path.string()));
    ASSERT_TRUE(out.SaveGraphAs());
    EXPECT_EQ(ui.fileCaptions.value(0), QStringLiteral("Save Graph As"));
    EXPECT_EQ(saveType, static_cast<int>(PictureType::Png));
    EXPECT_EQ(out.LastGraphFileName(), QString::fromStdString(path.string()));
    // Removed so that its return proves that SaveGraph wrote it again.
    fs::remove(path);
    ASSERT_TRUE(out.SaveGraph()); // no dialog this time
    // Still the one caption from Save As: the second save asked nothing.
    EXPECT_EQ(ui.fileCaptions.size(), 1);
    EXPECT_TRUE(fs::exists(path));
    // A name without extension gets the kind's extension.
    ui.fileAnswers.push_back(QString::fromStdString(dir.file("plain").string()));
    // No filter is answered here, so the kind is still PNG from the save before and supplies the
    // extension.
    ASSERT_TRUE(out.SaveGraphAs());
    EXPECT_TRUE(fs::exists(dir.file("plain.png")));
    // A typed extension that names a kind decides it, whatever the filter:
    // "typed.png" is a PNG even under the bitmap filter.
    ui.fileAnswers.push_back(QString::fromStdString(dir.file("typed.png").string()));
    ui.filterAnswers.push_back(QStringLiteral("Bitmap (*.bmp)"));
    ASSERT_TRUE(out.SaveGraphAs());
    EXPECT_EQ(saveType, static_cast<int>(PictureType::Png));
    // Byte 0 of a PNG is not a letter; the name follows in bytes 1 to 3.
    EXPECT_EQ(bytesOf(dir.file("typed.png")).substr(1, 3), "PNG");
    out.ForgetLastGraphFileName();
    EXPECT_FALSE(out.SaveGraph()); // falls back to Save As, cancelled
    // One dialog each for the named, plain and typed files, and one for the cancelled fallback.
    EXPECT_EQ(ui.fileCaptions.size(), 4);
}

TEST_F(GraphOutputFiles, CopyPutsBitmapAndVectorForms) {
    GraphOutput out(settings, testFolders(), previewPlace, source());
    // False asks for the vector copy, which still puts a bitmap beside the SVG and PDF forms, at
    // 100 %.
    out.CopyToClipboard(false);
    EXPECT_TRUE(ui.clipboardFormats.contains(QStringLiteral("image/svg+xml")));
    EXPECT_TRUE(ui.clipboardFormats.contains(QStringLiteral("application/pdf")));
    EXPECT_TRUE(ui.clipboardSvg.contains("<svg"));
    EXPECT_TRUE(ui.clipboardPdf.startsWith("%PDF"));
    // The metafile copy ignores the resolution; the bitmap copy applies it.
    EXPECT_EQ(ui.clipboardImage.size(), QSize(612, 412));
    out.CopyToClipboard(true);
    // Twice 612 × 412, so the resolution setting applies to this copy.
    EXPECT_EQ(ui.clipboardImage.size(), QSize(1224, 824));
    EXPECT_EQ(ui.clipboardImage.pixel(13, 13), QColor(Qt::red).rgb());
}

TEST_F(GraphOutputFiles, PrintedPdfHasOnePage) {
    GraphOutput out(settings, testFolders(), previewPlace, source());
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const fs::path pdf = dir.file("p.pdf");
    printer.setOutputFileName(QString::fromStdString(pdf.string()));
    // Nothing is said about the page here; the output has to start and finish the print job itself
    // for the file to be complete.
    ASSERT_TRUE(out.PrintOn(printer));
    const std::string b = bytesOf(pdf);
    ASSERT_EQ(b.substr(0, 4), "%PDF");
    std::size_t pages = 0;
    // The search also finds the page tree's "/Type /Pages", so the 12-character comparison leaves
    // that out and counts only real pages.
    for (std::size_t at = b.find("/Type /Page"); at != std::string::npos; at = b.find("/Type /Page", at + 1))
        pages += b.compare(at, 12, "/Type /Pages") != 0;
    EXPECT_EQ(pages, 1u);
    EXPECT_EQ(printer.docName(), QStringLiteral("Tavrel"));
}

TEST_F(GraphOutputFiles, PagePlacementFollowsTheMargins) {
    GraphOutput out(settings, testFolders(), previewPlace, source());
    settings.PrintPagePercent = 50;
    // A 1000 × 1000 printable area: the 612 × 412 graph at 50 % of it is
    // 500 × 336.6, leaving 500 × 663.4 of free space.
    struct Case {
        // The margins are shares of the free space, not of the page: 50 puts the graph at 250
        // across and 331.7 down, 100 puts it at 500 and 663.4, against the far edges.
        int top, left;
        // At margins of 50 the scale is 500 / 612, so the 6-pixel margin shrinks to about 4.9 and
        // the red square starts near (254.9, 336.6): (260, 345) is inside it, (245, 320) is off
        // the graph.
        QPoint redAt, whiteAt;
    } cases[] = {
        {0, 0, QPoint(10, 10), QPoint(600, 10)},
        {50, 50, QPoint(260, 345), QPoint(245, 320)},
        {100, 100, QPoint(510, 675), QPoint(495, 650)},
    };
    for (const Case& c : cases) {
        settings.PrintTopMarginPercent = c.top;
        settings.PrintLeftMarginPercent = c.left;
        QImage page(1000, 1000, QImage::Format_RGB32);
        // Green appears nowhere in the drawing, so a pixel still green was not painted.
        page.fill(Qt::green);
        QPainter p(&page);
        out.DrawPage(p, QRectF(0, 0, 1000, 1000), false);
        p.end();
        EXPECT_EQ(page.pixel(c.redAt), QColor(Qt::red).rgb()) << c.top;
        EXPECT_NE(page.pixel(c.whiteAt), QColor(Qt::red).rgb()) << c.top;
    }
    // Margins at 50: the graph's box is centred on the area.
    settings.PrintTopMarginPercent = 50;
    settings.PrintLeftMarginPercent = 50;
    QImage page(1000, 1000, QImage::Format_RGB32);
    page.fill(Qt::green);
    QPainter p(&page);
    out.DrawPage(p, QRectF(0, 0, 1000, 1000), false);
    p.end();
    // The box runs from 250 to 750 across and from about 331.7 to 668.3 down; the samples lie just
    // either side of these edges.
    EXPECT_EQ(page.pixel(249, 500), QColor(Qt::green).rgb());
    EXPECT_NE(page.pixel(251, 500), QColor(Qt::green).rgb());
    EXPECT_NE(page.pixel(748, 500), QColor(Qt::green).rgb());
    EXPECT_EQ(page.pixel(751, 500), QColor(Qt::green).rgb());
    EXPECT_EQ(page.pixel(500, 330), QColor(Qt::green).rgb());
    EXPECT_EQ(page.pixel(500, 670), QColor(Qt::green).rgb());
}

TEST_F(GraphOutputFiles, ResolutionDialogCouplesPercentAndPixelsPerInch) {
    settings.GraphResolution = 300;
    TResolutionForm form(settings, 612, 412, nullptr, 96);
    // 300 % of the 96 PPI passed in is 288.
    EXPECT_EQ(ControlOf<QSpinBox>(form, "PpiSpin")->value(), 288);
    ControlOf<QSpinBox>(form, "PpiSpin")->stepUp();
    // One step adds the screen's 96, from 288 to 384, which is 400 %; the percentage follows
    // without being touched.
    EXPECT_EQ(ControlOf<QSpinBox>(form, "PercentSpin")->value(), 400);
    form.accept();
    EXPECT_EQ(settings.GraphResolution, 400);
    // With no graph size there is nothing to convert, so both groups are hidden. The form is never
    // shown, so isVisible would be false for every control; isHidden tells which were hidden on
    // purpose.
    TResolutionForm unknown(settings, 0, 0, nullptr, 96);
    EXPECT_TRUE(ControlOf<QGroupBox>(unknown, "UnitsGroup")->isHidden());
    EXPECT_TRUE(ControlOf<QGroupBox>(unknown, "CalculatorGroup")->isHidden());
}

TEST_F(GraphOutputFiles, PreviewShowsThePaperAndCentresTheGraphAtMarginsOfFifty) {
    // A colour that nothing else in the picture is expected to use, so the graph's box can be
    // found by its pixels.
    background = QColor(255, 255, 200);
    GraphOutput out(settings, testFolders(), previewPlace, source());
    settings.PrintPagePercent = 60;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    TPrintPreviewForm form(out, printer, previewPlace);
    form.resize(700, 700);
    form.show();
    // Lets the pending show and resize events through, so that the layout below works with the
    // real size.
    QApplication::processEvents();
    form.Layout();
    const QSize paper = form.PaperSize();
    ASSERT_GT(paper.height(), 100);
    // 16 pixels on each side are not part of the reported paper size; with them added back the
    // ratio is that of A4, 210 × 297 mm.
    EXPECT_NEAR(static_cast<double>(paper.width() + 32) / (paper.height() + 32), 210.0 / 297.0, 0.01);
    // The graph's background box lies centred in the printable area.
    const QImage image = ControlOf<QWidget>(form, "PaintBox")->grab().toImage();
    // The edges start the wrong way round so that the first match sets them all; right stays -1 if
    // the colour is never found.
    int left = image.width(), right = -1, top = image.height(), bottom = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == background.rgb()) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    ASSERT_GE(right, 0);
    // Moves the area by the same 16 pixels into the coordinates of the grabbed image.
    const QRectF area = form.GraphArea().translated(16, 16);
    // Equal gaps left and right, and then above and below, mean that the box is centred; 3 pixels
    // allow for rounding.
    EXPECT_NEAR(left - area.left(), area.right() - right, 3.0);
    EXPECT_NEAR(top - area.top(), area.bottom() - bottom, 3.0);
    // 60 % of the printable width (the graph is wider than the page is tall in proportion).
    EXPECT_NEAR(right - left + 1, 0.6 * area.width(), 3.0);
    // Landscape turns the paper.
    ControlOf<QRadioButton>(form, "LandscapeButton")->setChecked(true);
    // Setting the radio button is enough: the paper turns at once and the printer's own layout is
    // changed with it.
    EXPECT_GT(form.PaperSize().width(), form.PaperSize().height());
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
}

TEST_F(GraphOutputFiles, PreviewOpensAtThePlaceGivenAndKeepsItsNormalSizeThere) {
    GraphOutput out(settings, testFolders(), previewPlace, source());
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    {
        // No place yet: the preview's own size.
        TPrintPreviewForm form(out, printer, previewPlace);
        EXPECT_EQ(form.size(), QSize(640, 560));
    }
    // Width and height come first and the window state last, as the checks below read them back.
    previewPlace = {700, 600, 30, 40, 0};
    TPrintPreviewForm form(out, printer, previewPlace);
    EXPECT_EQ(form.size(), QSize(700, 600));
    form.resize(720, 640);
    // Closing stores the size even when the result is Rejected, unlike the page setup dialog,
    // where Cancel keeps nothing.
    form.done(QDialog::Rejected);
    EXPECT_EQ(previewPlace.width, 720);
    EXPECT_EQ(previewPlace.height, 640);
    EXPECT_EQ(previewPlace.state, 0);
}

TEST_F(GraphOutputFiles, OptionDialogsShowAndStoreTheirSettings) {
    TJPGCompressionForm jpg(50);
    // The dialog shows compression but returns quality, and the two add up to 100: a compression
    // of 20 % is a quality of 80.
    EXPECT_EQ(ControlOf<QLabel>(jpg, "CompressionLabel")->text(), QStringLiteral("Compression = 50%"));
    EXPECT_TRUE(ControlOf<QPushButton>(jpg, "TwentyPercentButton")->isEnabled());
    ControlOf<QPushButton>(jpg, "TwentyPercentButton")->click();
    EXPECT_EQ(jpg.Quality(), 80);
    EXPECT_EQ(ControlOf<QLabel>(jpg, "CompressionLabel")->text(), QStringLiteral("Compression = 20%"));
    // A preset is disabled while its value is the current one, and so was enabled at 50 %.
    EXPECT_FALSE(ControlOf<QPushButton>(jpg, "TwentyPercentButton")->isEnabled());

    TTIFCompressionForm tif(7); // out of range: none
    EXPECT_EQ(tif.Compression(), 0);
    // The button's id is the method number, so 3 is the same Deflate as in the TIFF test.
    EXPECT_EQ(ControlOf<QButtonGroup>(tif, "MethodGroup")->button(3)->text(),
              QStringLiteral("Deflate compression"));

    settings.PrintPagePercent = 60;
    TPageSetupForm page(settings);
    EXPECT_EQ(ControlOf<QSpinBox>(page, "PrintSpin")->value(), 60);
    EXPECT_EQ(ControlOf<QSpinBox>(page, "PrintSpin")->singleStep(), 5);
    // Changing a control touches only the dialog; the settings are written on accept.
    ControlOf<QSpinBox>(page, "PrintSpin")->setValue(85);
    ControlOf<QSpinBox>(page, "TopMarginSpin")->setValue(0);
    page.reject();
    EXPECT_EQ(settings.PrintPagePercent, 60); // Cancel leaves the settings
    // A new dialog starts from the settings again, so the values typed into the cancelled one are
    // gone and must be entered anew.
    TPageSetupForm again(settings);
    ControlOf<QSpinBox>(again, "PrintSpin")->setValue(85);
    ControlOf<QSpinBox>(again, "TopMarginSpin")->setValue(0);
    again.accept();
    EXPECT_EQ(settings.PrintPagePercent, 85);
    EXPECT_EQ(settings.PrintTopMarginPercent, 0);
}
