// The enhanced and plain Windows metafile writers, read back record by
// record with a small walker written from the published format.
#include "graphs/common/core/EmfRecordWriter.h"
#include "graphs/common/core/WmfRecordWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

using namespace graphs;

namespace {

// Copies the bytes, so the offset need not be aligned. The value comes out in the machine's own
// byte order, which matches the file on little-endian hosts. The caller makes sure four bytes are
// there.
std::uint32_t u32(const std::string& b, std::size_t at) {
    std::uint32_t v = 0;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}
std::int32_t i32(const std::string& b, std::size_t at) {
    return static_cast<std::int32_t>(u32(b, at));
}
std::uint16_t u16(const std::string& b, std::size_t at) {
    // Built low byte first. The casts to unsigned char stop a byte of 0x80 or more from being
    // sign-extended and spoiling the high half.
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                      static_cast<unsigned char>(b[at + 1]) << 8);
}

struct EmfRecord {
    std::uint32_t type;
    std::size_t offset, size;
};

// Every record of an EMF: sizes are multiples of 4 and add up to the file.
std::vector<EmfRecord> emfRecords(const std::string& b) {
    std::vector<EmfRecord> out;
    std::size_t at = 0;
    // Type and size take 8 bytes, so a shorter tail is not read as a record and shows up in the
    // final length check instead.
    while (at + 8 <= b.size()) {
        const std::uint32_t size = u32(b, at + 4);
        EXPECT_EQ(size % 4, 0u);
        EXPECT_GE(size, 8u);
        // A failed EXPECT does not stop the loop, so this must: a size of 0 would never advance,
        // and too large a size would run past the buffer.
        if (size < 8 || at + size > b.size())
            break;
        out.push_back({u32(b, at), at, size});
        at += size;
    }
    EXPECT_EQ(at, b.size());
    return out;
}

// Builds the one picture that the header and record tests share, so their expected counts and
// offsets depend on the calls made here.
std::string smallEmf(int* records = nullptr) {
    EmfRecordWriter w(200, 100, 96, u"Tavrel", u"Grazing study");
    w.setTransparentBackground();
    const int brush = w.createSolidBrush(0x0000FF);
    const int pen = w.createPen(MetaPenStyle::Solid, 1, 0);
    w.selectObject(brush);
    w.selectObject(pen);
    w.polygon({{10, 10}, {50, 10}, {50, 40}});
    w.polyline({{0, 0}, {199, 99}});
    w.polyPolygon({{{1, 1}, {5, 1}, {5, 5}}, {{10, 10}, {15, 10}, {15, 15}}});
    const int font = w.createFont({-12, 900, 400, false, false, u"Arial"});
    w.selectObject(font);
    // One advance width for each of the six characters, with the space narrower.
    w.textOut({20, 60}, u"Axis 1", "Axis 1", {6, 6, 6, 6, 3, 6});
    // Four bytes per pixel for 2 × 3 pixels, 24 in all. The call with 2 × 4 would need 32, so it
    // is refused and must leave no record behind.
    std::vector<std::uint8_t> pixels(4 * 2 * 3, 0x40);
    EXPECT_TRUE(w.alphaBlend(100, 50, 2, 3, pixels));
    EXPECT_FALSE(w.alphaBlend(100, 50, 2, 4, pixels)); // pixel count not matching
    w.deleteObject(brush);
    w.deleteObject(pen);
    w.deleteObject(font);
    const std::string file = w.finish();
    // Read after finish(), so that the count includes the closing record and agrees with what the
    // walker finds.
    if (records)
        *records = w.recordCount();
    return file;
}

} // namespace

TEST(EmfRecordWriter, HeaderDescribesThePicture) {
    int count = 0;
    const std::string b = smallEmf(&count);
    ASSERT_GE(b.size(), 108u);
    EXPECT_EQ(u32(b, 0), 1u);           // EMR_HEADER
    EXPECT_EQ(u32(b, 40), 0x464D4520u); // " EMF"
    EXPECT_EQ(u32(b, 44), 0x10000u);    // version
    EXPECT_EQ(u32(b, 48), b.size());    // bytes of the file
    EXPECT_EQ(static_cast<int>(u32(b, 52)), count);
    EXPECT_EQ(i32(b, 8), 0); // bounds, inclusive
    EXPECT_EQ(i32(b, 16), 199);
    EXPECT_EQ(i32(b, 20), 99);
    // The frame is in hundredths of a millimetre: 200 / 96 × 25.4 mm is 5292 units, less one for
    // the inclusive edge. The height of 100 pixels gives 2646 - 1 = 2645.
    EXPECT_EQ(i32(b, 32), 5291); // frame: 200 px at 96 PPI is 52.92 mm, inclusive
    EXPECT_EQ(i32(b, 36), 2645);
    EXPECT_EQ(u16(b, 56), 4); // handle table: reserved 0 and three objects
    // Device and millimetre sizes give back the resolution: 960 px in 254 mm.
    EXPECT_EQ(i32(b, 72), 960);
    EXPECT_EQ(i32(b, 80), 254);
    // Description: "Tavrel", zero, the title, zero, zero.
    const std::uint32_t chars = u32(b, 60), offset = u32(b, 64);
    std::u16string description(chars, u'\0');
    std::memcpy(description.data(), b.data() + offset, chars * 2);
    // The length is 6 + 1 + 13 + 2 = 22. It has to be given, because the literal would otherwise
    // end at its first embedded zero.
    EXPECT_EQ(description, std::u16string(u"Tavrel\0Grazing study\0\0", 22));
}

TEST(EmfRecordWriter, RecordsAndClosingEof) {
    int count = 0;
    const std::string b = smallEmf(&count);
    const auto records = emfRecords(b);
    ASSERT_EQ(static_cast<int>(records.size()), count);
    std::map<std::uint32_t, int> byType;
    for (const EmfRecord& r : records)
        ++byType[r.type];
    EXPECT_EQ(byType[EmfRecordWriter::Header], 1);
    EXPECT_EQ(byType[EmfRecordWriter::Polygon], 1);
    EXPECT_EQ(byType[EmfRecordWriter::Polyline], 1);
    EXPECT_EQ(byType[EmfRecordWriter::PolyPolygon], 1);
    EXPECT_EQ(byType[EmfRecordWriter::CreateBrushIndirect], 1);
    EXPECT_EQ(byType[EmfRecordWriter::CreatePen], 1);
    EXPECT_EQ(byType[EmfRecordWriter::ExtCreateFontIndirectW], 1);
    EXPECT_EQ(byType[EmfRecordWriter::ExtTextOutW], 1);
    EXPECT_EQ(byType[EmfRecordWriter::AlphaBlend], 1);
    // Brush, pen and font are each selected once and deleted once.
    EXPECT_EQ(byType[EmfRecordWriter::SelectObject], 3);
    EXPECT_EQ(byType[EmfRecordWriter::DeleteObject], 3);
    EXPECT_EQ(byType[EmfRecordWriter::Eof], 1);
    // The EOF record is last: 20 bytes, no palette, its size repeated at its end.
    const EmfRecord& eof = records.back();
    EXPECT_EQ(eof.type, static_cast<std::uint32_t>(EmfRecordWriter::Eof));
    EXPECT_EQ(eof.size, 20u);
    EXPECT_EQ(u32(b, eof.offset + 8), 0u);
    EXPECT_EQ(u32(b, eof.offset + 16), 20u);
    // The polygon: bounds then three points.
    for (const EmfRecord& r : records)
        if (r.type == EmfRecordWriter::Polygon) {
            // The bounds enclose (10, 10), (50, 10) and (50, 40), so left is 10 and bottom is 40.
            EXPECT_EQ(i32(b, r.offset + 8), 10);  // left
            EXPECT_EQ(i32(b, r.offset + 20), 40); // bottom
            EXPECT_EQ(u32(b, r.offset + 24), 3u);
            // Points start at byte 28 and take 8 bytes each, so this is the x of the second point.
            EXPECT_EQ(i32(b, r.offset + 28 + 8), 50);
        } else if (r.type == EmfRecordWriter::AlphaBlend) {
            EXPECT_EQ(u32(b, r.offset + 40), 0x01FF0000u); // per-pixel alpha
            // Both offsets count from the start of the record, not of the file, hence the added
            // r.offset below.
            const std::uint32_t bmi = u32(b, r.offset + 84), bits = u32(b, r.offset + 92);
            EXPECT_EQ(u16(b, r.offset + bmi + 14), 32); // 32 bits per pixel
            EXPECT_EQ(u32(b, r.offset + 96), 24u);      // 2 × 3 × 4 bytes
            EXPECT_EQ(r.offset + bits + 24, r.offset + r.size);
        } else if (r.type == EmfRecordWriter::ExtTextOutW) {
            EXPECT_EQ(u32(b, r.offset + 44), 6u); // characters
            const std::uint32_t str = u32(b, r.offset + 48);
            // The text is UTF-16 with the low byte first, so the first byte of the string is the
            // letter itself.
            EXPECT_EQ(b[r.offset + str], 'A');
        }
}

TEST(EmfRecordWriter, HandlesAreReused) {
    EmfRecordWriter w(10, 10, 96, u"Tavrel", u"");
    const int a = w.createSolidBrush(0);
    const int b = w.createSolidBrush(0);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    w.deleteObject(a);
    // The freed handle 1 is given out again before a new number is used.
    EXPECT_EQ(w.createNullBrush(), 1);
    w.deleteObject(7); // unknown: ignored, no record
    const std::string file = w.finish();
    EXPECT_EQ(static_cast<int>(emfRecords(file).size()), w.recordCount());
    // The table size follows the most handles in use at once, two plus the reserved one, not the
    // three objects created.
    EXPECT_EQ(u16(file, 56), 3);
}

TEST(WmfRecordWriter, PlaceableHeaderRecordsAndEof) {
    WmfRecordWriter w(1224, 824, 192);
    const int brush = w.createSolidBrush(0x00FF00);
    w.selectObject(brush);
    w.polygon({{0, 0}, {100, 0}, {100, 100}});
    w.textOut({5, 20}, u"Axis", "Axis", {});
    w.deleteObject(brush);
    // Four bytes are right for one pixel, so the refusal is not about size: this writer does not
    // take alpha pictures, and its caller has to draw them another way.
    EXPECT_FALSE(w.alphaBlend(0, 0, 1, 1, {0, 0, 0, 0}));
    const std::string b = w.finish();
    ASSERT_GT(b.size(), 40u);
    EXPECT_EQ(u32(b, 0), WmfRecordWriter::kPlaceableKey);
    EXPECT_EQ(u16(b, 10), 1224); // bounds right and bottom
    EXPECT_EQ(u16(b, 12), 824);
    EXPECT_EQ(u16(b, 14), 192); // units per inch
    std::uint16_t sum = 0;
    // The checksum is the XOR of the ten 16-bit words before it, bytes 0 to 19, and is stored at
    // byte 20.
    for (int i = 0; i < 10; ++i)
        sum ^= u16(b, static_cast<std::size_t>(2 * i));
    EXPECT_EQ(u16(b, 20), sum);
    // Standard header: type 1, 9 words, version 3.0, size of everything after the placeable header.
    EXPECT_EQ(u16(b, 22), 1);
    EXPECT_EQ(u16(b, 24), 9);
    EXPECT_EQ(u16(b, 26), 0x0300);
    // The size is counted in 16-bit words and leaves out the 22 bytes of the placeable header.
    EXPECT_EQ(u32(b, 28) * 2, b.size() - 22);
    // Walk the records: the window origin and extent first, the EOF last.
    std::size_t at = 22 + 18;
    std::vector<std::uint16_t> functions;
    std::uint32_t largest = 0;
    while (at + 6 <= b.size()) {
        const std::uint32_t words = u32(b, at);
        // Three words hold the size and function number, the smallest possible record. Stopping
        // here also keeps a size of 0 from looping forever.
        ASSERT_GE(words, 3u);
        functions.push_back(u16(b, at + 4));
        largest = std::max(largest, words);
        at += words * 2;
    }
    EXPECT_EQ(at, b.size());
    EXPECT_EQ(static_cast<int>(functions.size()), w.recordCount());
    ASSERT_GE(functions.size(), 3u);
    EXPECT_EQ(functions[0], WmfRecordWriter::SetWindowOrg);
    EXPECT_EQ(functions[1], WmfRecordWriter::SetWindowExt);
    EXPECT_EQ(functions.back(), WmfRecordWriter::Eof);
    EXPECT_EQ(u32(b, b.size() - 6), 3u);
    // The header keeps the largest record size, in words, as a 32-bit value; it is joined here
    // from two 16-bit halves.
    EXPECT_EQ(u16(b, 22 + 12) | u16(b, 22 + 14) << 16, static_cast<int>(largest));
}
