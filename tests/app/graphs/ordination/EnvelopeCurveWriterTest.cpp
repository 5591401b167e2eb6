// The envelope-curve file lines: fields, gaps and the number form chosen
// per row by its largest value.
#include "graphs/ordination/core/EnvelopeCurveWriter.h"

#include <gtest/gtest.h>

using namespace graphs;

namespace {

EnvelopeCurve curve(float x0, float step, float y, bool gapAt1) {
    EnvelopeCurve c{};
    for (std::size_t i = 0; i < c.size(); ++i) {
        c[i].position = x0 + step * static_cast<float>(i);
        c[i].value = y;
        c[i].has = !(gapAt1 && i == 1);
    }
    return c;
}

} // namespace

TEST(EnvelopeCurveWriter, FixedWidthAndCsvWithGapsAndScientificRows) {
    // Row 0: largest value 0.005 (positions 0.001, values 0.005): scientific.
    // Row 1: the second curve has a gap; largest 2.5.
    EnvelopeCurve a = curve(0.001f, 0.5f, 0.005f, false);
    EnvelopeCurve b = curve(0.001f, 0.5f, 0.002f, true);
    a[1].value = 2.5f;
    const auto fixed = EnvelopeCurveWriter::lines(2, {"Elev", "pH"}, {a, b}, false, '.');
    ASSERT_EQ(fixed.size(), 101u);
    EXPECT_EQ(fixed[0], "Axis 2       Elev         pH           ");
    EXPECT_EQ(fixed[1], "1.0000E-03   5.0000E-03   2.0000E-03   ");
    EXPECT_EQ(fixed[2], "0.5010       2.5000                    ");
    const auto csv = EnvelopeCurveWriter::lines(2, {"Elev", "pH"}, {a, b}, true, ',');
    EXPECT_EQ(csv[0], "Axis 2,Elev,pH");
    EXPECT_EQ(csv[1], "1,0000E-03,5,0000E-03,2,0000E-03");
    EXPECT_EQ(csv[2], "0,5010,2,5000,");
    EXPECT_EQ(EnvelopeCurveWriter::number(12345.678f, true, '.'), "1.2346E+04");
}
