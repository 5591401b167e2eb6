// The scratch files' lines of numbers, written a block at a time: the
// bytes printf's "%.9g" and CR LF give line by line (so the values read
// back exactly as written), across block boundaries and for the floats at
// the ends of the range; the share written reported after each block.
#include "TempDir.h"

#include "rankscaling7/ValueLines.h"

#include "calc/TextFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

std::string printfLines(const std::vector<float>& values) {
    std::string text;
    char buf[64];
    for (const float v : values) {
        std::snprintf(buf, sizeof buf, "%.9g\r\n", static_cast<double>(v));
        text += buf;
    }
    return text;
}

TEST(ValueLines, SameBytesAsPrintfLineByLineAndTheShareWrittenGoesToTheWhole) {
    using limits = std::numeric_limits<float>;
    std::vector<float> values = {0.0f,
                                 -0.0f,
                                 1.0f,
                                 0.1f,
                                 1e9f,
                                 123456789.f,
                                 limits::denorm_min(),
                                 limits::min(),
                                 limits::max(),
                                 -limits::max(),
                                 -1.5e-38f,
                                 0.333333343f,
                                 2.5f,
                                 1e-5f,
                                 100.0f};
    // Random bit patterns (no NaN or infinity) past two block boundaries.
    std::uint32_t s = 77;
    while (values.size() < 2 * 4096 + 3) {
        s = s * 1664525u + 1013904223u;
        float v;
        const std::uint32_t bits = (s & 0x7f000000u) == 0x7f000000u ? s & 0x3fffffffu : s;
        std::memcpy(&v, &bits, sizeof v);
        values.push_back(v);
    }
    testsupport::TempDir dir;
    const std::string path = dir.file("VALUES.TMP").string();
    for (const std::size_t count : {values.size(), std::size_t{5}, std::size_t{0}}) {
        SCOPED_TRACE(count);
        const std::vector<float> part(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(count));
        std::vector<double> shares;
        calc::TextFile file;
        ASSERT_TRUE(file.open(path, calc::TextFile::Mode::Write));
        ASSERT_TRUE(rankscaling::writeValueLines(file, part.data(), static_cast<std::int64_t>(count),
                                                 [&](double done) { shares.push_back(done); }));
        ASSERT_TRUE(file.close());
        EXPECT_EQ(testsupport::readFileBytes(path), printfLines(part));
        // Told as the writing goes, not only at its end; nothing for no lines.
        EXPECT_EQ(shares.empty(), count == 0);
        if (count == values.size()) {
            EXPECT_GE(shares.size(), 2u);
        }
        for (std::size_t i = 1; i < shares.size(); ++i)
            EXPECT_GT(shares[i], shares[i - 1]);
        if (!shares.empty()) {
            EXPECT_EQ(shares.back(), 1.0);
        }
    }
}

} // namespace
