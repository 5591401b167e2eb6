// Picture sizes, resolution and size texts, picture kinds, the output
// settings' ranges and the file date text.
#include "graphs/common/core/OutputTexts.h"
#include "graphs/common/core/FileDateText.h"
#include "graphs/common/core/PictureTypes.h"
#include "graphs/common/core/TOutputSettings.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>
#include <utime.h>

using namespace graphs;

// The margin is added on both sides before scaling, so the third case gives (101 + 12) × 3 = 339
// by (51 + 12) × 3 = 189. The clamp to 1 comes after the arithmetic: the last case works out to
// (-50 + 12) × 7 = -266 and still gives 1.
TEST(PictureSize, MarginAndResolutionInIntegerArithmetic) {
    struct Case {
        int w, h, margin, percent, W, H;
    } cases[] = {
        {600, 400, 6, 200, 1224, 824}, // (600 + 12) × 2 by (400 + 12) × 2
        {600, 400, 6, 100, 612, 412},  {101, 51, 6, 300, 339, 189},
        {0, 0, 0, 100, 1, 1},     // an empty graph is clamped, never a 0-pixel bitmap
        {-50, -20, 6, 700, 1, 1}, // a layout gone negative too
    };
    for (const Case& c : cases) {
        const PictureSize s = PictureSizeAt(c.w, c.h, c.margin, c.percent);
        EXPECT_EQ(s.width, c.W) << c.w << "x" << c.h << " at " << c.percent;
        EXPECT_EQ(s.height, c.H) << c.w << "x" << c.h << " at " << c.percent;
    }
}

// The second figure is the screen's PPI scaled by the percentage, 120 × 700 / 100 = 840. The
// leading space belongs to the text.
TEST(ResolutionText, PercentAndPixelsPerInch) {
    EXPECT_EQ(ResolutionText(700, 120), " 700% 840 PPI");
    EXPECT_EQ(ResolutionText(200, 96), " 200% 192 PPI");
    EXPECT_EQ(ResolutionText(100, 96), " 100% 96 PPI");
}

TEST(GraphSizeText, EachUnit) {
    // 612 × 412 at 200 % on a 96-PPI screen: 1224 × 824 pixels.
    EXPECT_EQ(GraphSizeText(612, 412, 200, 2, 96), " 1224 x 824 pixels");
    // The unit codes are 0 for inches, 1 for centimetres and 2 for pixels. Inches are pixels over
    // the screen's PPI, 1224 / 96 = 12.75. The centimetres must come from the unrounded inches:
    // 824 / 96 / 0.3937 gives 21.80, while the rounded 8.58 would give 21.79.
    EXPECT_EQ(GraphSizeText(612, 412, 200, 0, 96), " 12.75 x 8.58 inches");
    // Centimetres are the inches divided by 0.3937.
    EXPECT_EQ(GraphSizeText(612, 412, 200, 1, 96), " 32.39 x 21.80 cm");
}

// Positions count from 1, so 0 stands for no type: its filter text is empty, and ofPath returns it
// when the file name has no extension. The dot in the folder name "/a.b" must not be taken for
// one, and letter case does not matter.
TEST(PictureTypes, FilterPositionsExtensionsAndPaths) {
    EXPECT_EQ(PictureTypes::filterText(1), "Enhanced Windows Metafile (*.emf)");
    EXPECT_EQ(PictureTypes::filterText(6), "TIFF (*.tif)");
    EXPECT_EQ(PictureTypes::filterText(0), "");
    EXPECT_EQ(PictureTypes::extension(4), "jpg");
    EXPECT_EQ(PictureTypes::ofPath("/a/b/Graph.PNG"), static_cast<int>(PictureType::Png));
    EXPECT_EQ(PictureTypes::ofPath("x.jpeg"), static_cast<int>(PictureType::Jpeg));
    EXPECT_EQ(PictureTypes::ofPath("x.tiff"), static_cast<int>(PictureType::Tiff));
    EXPECT_EQ(PictureTypes::ofPath("/a.b/graph"), 0);
    EXPECT_EQ(PictureTypes::filterText(9), "PDF (*.pdf)");
    EXPECT_EQ(PictureTypes::ofPath("/a/figure.Pdf"), static_cast<int>(PictureType::Pdf));
    EXPECT_EQ(PictureTypes::checked(9), static_cast<int>(PictureType::Pdf));
    // A position past the last one becomes JPEG and is not clamped to the nearest valid one, 9.
    EXPECT_EQ(PictureTypes::checked(10), static_cast<int>(PictureType::Jpeg));
    EXPECT_EQ(PictureTypes::checked(2), 2);
}

// Comparing with a default-constructed object shows that each bad field goes back to its own
// factory value. The second half sits on the accepted limits: a page percentage starts at 1, while
// the margins may be 0 to 100.
TEST(OutputSettings, OutOfRangeValuesTakeFactoryValues) {
    TOutputSettings s;
    s.GraphResolution = 250;
    s.GraphSizeUnit = 3;
    s.PrintPagePercent = 0;
    s.PrintTopMarginPercent = 101;
    s.PrintLeftMarginPercent = -1;
    s.JpegQuality = 0;
    s.TiffCompression = 4;
    s.PublicationDPI = 0;
    EXPECT_EQ(s.checked(), TOutputSettings{});
    TOutputSettings kept;
    kept.GraphResolution = 700;
    kept.PrintPagePercent = 1;
    kept.PrintTopMarginPercent = 0;
    kept.PrintLeftMarginPercent = 100;
    kept.TiffCompression = 0;
    EXPECT_EQ(kept.checked(), kept);
}

TEST(FileDateText, WindowsFileTimeOrZero) {
    testsupport::TempDir dir;
    EXPECT_EQ(GetFileDateText(dir.file("missing.txt").string()), "0");
    EXPECT_EQ(GetFileDateText(""), "0");
    EXPECT_EQ(GetFileDateText(dir.path().string()), "0"); // a folder is no file
    const auto file = dir.file("a.txt");
    // The unnamed stream closes the file at the end of this statement. The write is thus over
    // before utime sets the date, and cannot move it again afterwards.
    std::ofstream(file) << "x";
    // 1 January 2000 00:00:00 UTC is 125911584000000000 in 100-ns ticks since 1601.
    utimbuf times{946684800, 946684800};
    // Unix seconds become ticks by adding the 11644473600 seconds between 1601 and 1970:
    // (946684800 + 11644473600) × 10000000 = 125911584000000000.
    ASSERT_EQ(::utime(file.c_str(), &times), 0);
    EXPECT_EQ(GetFileDateText(file.string()), "125911584000000000");
}
