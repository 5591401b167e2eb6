/*
 * Builds an enhanced metafile in memory as one growing byte string. The constructor writes the
 * header record, a drawing call appends its own record, and finish() adds the closing record, goes
 * back to fill in the header's totals and returns the bytes. Records are framed by begin() and
 * end(), which share recordStart_, so one record cannot be nested in another. The create calls
 * hand out slot numbers from handles_, and selectObject() and deleteObject() name objects by those
 * numbers.
 */
#include "graphs/common/core/EmfRecordWriter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace graphs {

namespace {
constexpr std::uint32_t kSignature = 0x464D4520; // " EMF"
// Byte offset of the description text, so it must equal the total size of the fields the
// constructor writes before that text.
constexpr std::size_t kHeaderFixed = 108;
} // namespace

// Writes the whole header at once, with zeros where the totals are not known yet. Sizes below 1
// pixel count as 1, and slot 0 of handles_ starts as used because the format keeps it for the
// metafile itself.
EmfRecordWriter::EmfRecordWriter(int width, int height, double dpi, const std::u16string& creator,
                                 const std::u16string& title)
    : handles_(1, true), width_(std::max(1, width)), height_(std::max(1, height)) {
    // Written as a negated test so that NaN falls back to 96 as well as zero and negative values.
    if (!(dpi > 0))
        dpi = 96;
    // Creator and title, each closed by a zero, and one more zero at the end.
    std::u16string description = creator;
    description.push_back(0);
    description += title;
    description.push_back(0);
    description.push_back(0);

    begin(Header);
    // Bounds are inclusive, hence the minus one: a picture 100 pixels wide spans 0 to 99.
    i32(0), i32(0), i32(width_ - 1), i32(height_ - 1);
    const auto hundredthsMm = [dpi](int px) {
        return static_cast<std::int32_t>(std::lround(px * 2540.0 / dpi));
    };
    // The frame is inclusive too. At 96 dpi, 96 pixels make 96 * 2540 / 96 = 2540 hundredths of a
    // millimetre, stored as 2539.
    i32(0), i32(0), i32(hundredthsMm(width_) - 1), i32(hundredthsMm(height_) - 1);
    u32(kSignature);
    u32(0x10000);
    u32(0); // bytes, set by finish()
    u32(0); // records, set by finish()
    u32(0); // handles (16 bits) and reserved, set by finish()
    // Length in 16-bit units, counting all the closing zeros.
    u32(static_cast<std::uint32_t>(description.size()));
    u32(static_cast<std::uint32_t>(kHeaderFixed));
    u32(0); // palette entries
    // A reference device of exactly `dpi` pixels per inch: 10 inches of it.
    const auto device = static_cast<std::int32_t>(std::lround(dpi * 10));
    // Device size in pixels, then the same 10 inches as 254 mm and, further down, as 254000
    // micrometres. The three must agree, since readers derive the resolution from them.
    i32(device), i32(device);
    i32(254), i32(254);
    u32(0), u32(0), u32(0); // pixel format, OpenGL
    i32(254000), i32(254000);
    for (char16_t c : description) {
        out_.push_back(static_cast<char>(c & 0xFF));
        out_.push_back(static_cast<char>(c >> 8));
    }
    end();
}

// Opens a record with its type and a zero size that end() fills in. All the fields written up to
// end() belong to this record.
void EmfRecordWriter::begin(std::uint32_t type) {
    recordStart_ = out_.size();
    u32(type);
    u32(0);
}

// Pads the record with zeros to a multiple of four bytes, as the format demands, and only then
// stores the size, so the size includes the padding.
void EmfRecordWriter::end() {
    while ((out_.size() - recordStart_) % 4)
        out_.push_back(0);
    const auto size = static_cast<std::uint32_t>(out_.size() - recordStart_);
    std::memcpy(out_.data() + recordStart_ + 4, &size, 4);
    ++records_;
}

// Appends the value low byte first, whatever the byte order of the machine.
void EmfRecordWriter::u32(std::uint32_t v) {
    char b[4] = {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF),
                 static_cast<char>((v >> 16) & 0xFF), static_cast<char>(v >> 24)};
    out_.append(b, 4);
}

// Writes the smallest inclusive rectangle around the points. With no points, right and bottom lie
// below left and top, which marks an empty rectangle.
void EmfRecordWriter::bounds(const std::vector<MetaPoint>& points) {
    if (points.empty()) {
        i32(0), i32(0), i32(-1), i32(-1);
        return;
    }
    std::int32_t l = points[0].x, t = points[0].y, r = l, b = t;
    for (const MetaPoint& p : points) {
        l = std::min(l, p.x), r = std::max(r, p.x);
        t = std::min(t, p.y), b = std::max(b, p.y);
    }
    i32(l), i32(t), i32(r), i32(b);
}

// Gives the lowest free slot, and grows the table only when none is free. The table never shrinks,
// so its size at the end is the number of slots a reader has to provide, slot 0 included.
int EmfRecordWriter::newHandle() {
    for (std::size_t i = 1; i < handles_.size(); ++i)
        if (!handles_[i]) {
            handles_[i] = true;
            return static_cast<int>(i);
        }
    handles_.push_back(true);
    return static_cast<int>(handles_.size() - 1);
}

void EmfRecordWriter::simple(std::uint32_t type, std::uint32_t value) {
    begin(type);
    u32(value);
    end();
}

// A negative width becomes 0, which draws a line one pixel wide. The second number of the width
// pair is unused by the format.
int EmfRecordWriter::createPen(MetaPenStyle style, int width, std::uint32_t color) {
    const int h = newHandle();
    begin(CreatePen);
    u32(static_cast<std::uint32_t>(h));
    u32(static_cast<std::uint32_t>(style));
    i32(std::max(0, width)), i32(0);
    u32(color);
    end();
    return h;
}

int EmfRecordWriter::createSolidBrush(std::uint32_t color) {
    const int h = newHandle();
    begin(CreateBrushIndirect);
    u32(static_cast<std::uint32_t>(h));
    u32(0); // BS_SOLID
    u32(color);
    u32(0);
    end();
    return h;
}

int EmfRecordWriter::createNullBrush() {
    const int h = newHandle();
    begin(CreateBrushIndirect);
    u32(static_cast<std::uint32_t>(h));
    u32(1); // BS_NULL
    u32(0);
    u32(0);
    end();
    return h;
}

// Writes the font in the fixed layout of a LOGFONTW: five numbers, eight single-byte settings and
// a face name of 32 units.
int EmfRecordWriter::createFont(const MetaFont& font) {
    const int h = newHandle();
    begin(ExtCreateFontIndirectW);
    u32(static_cast<std::uint32_t>(h));
    i32(font.height);
    i32(0);
    // Escapement and orientation get the same value, because the compatible graphics mode used by
    // textOut() expects them to be equal.
    i32(font.escapement);
    i32(font.escapement);
    i32(font.weight);
    const char flags[8] = {
        font.italic ? '\1' : '\0', font.underline ? '\1' : '\0', 0, 1 /* default charset */, 0, 0, 0, 0};
    out_.append(flags, 8);
    char16_t face[32] = {};
    // At most 31 units are copied, so the face name always ends in a zero; a longer name is cut.
    const std::size_t n = std::min<std::size_t>(font.face.size(), 31);
    std::copy_n(font.face.begin(), n, face);
    for (char16_t c : face) {
        out_.push_back(static_cast<char>(c & 0xFF));
        out_.push_back(static_cast<char>(c >> 8));
    }
    end();
    return h;
}

void EmfRecordWriter::selectObject(int handle) {
    simple(SelectObject, static_cast<std::uint32_t>(handle));
}

void EmfRecordWriter::deleteObject(int handle) {
    if (handle <= 0 || handle >= static_cast<int>(handles_.size()) || !handles_[handle])
        return;
    // A selected object cannot be deleted: the stock null brush takes its place first.
    handles_[handle] = false;
    simple(DeleteObject, static_cast<std::uint32_t>(handle));
}

// Mode 2 is winding and 1 is alternate. The setting holds for the polygons that follow, not for
// those already written.
void EmfRecordWriter::setPolyFillWinding(bool winding) {
    simple(SetPolyFillMode, winding ? 2 : 1);
}
void EmfRecordWriter::setTextColor(std::uint32_t color) {
    simple(SetTextColor, color);
}
void EmfRecordWriter::setTransparentBackground() {
    simple(SetBkMode, 1);
}
// 24 is TA_BASELINE, with left alignment implied: the point given to textOut() is the left end of
// the baseline.
void EmfRecordWriter::setTextAlignBaseline() {
    simple(SetTextAlign, 24);
}

// Fewer than two points give no record. The edge from the last point to the first is left to the
// reader, which closes the shape.
void EmfRecordWriter::polygon(const std::vector<MetaPoint>& points) {
    if (points.size() < 2)
        return;
    begin(Polygon);
    bounds(points);
    u32(static_cast<std::uint32_t>(points.size()));
    for (const MetaPoint& p : points)
        i32(p.x), i32(p.y);
    end();
}

// Like polygon(), but the reader leaves the line open, so a closed outline must repeat its first
// point.
void EmfRecordWriter::polyline(const std::vector<MetaPoint>& points) {
    if (points.size() < 2)
        return;
    begin(Polyline);
    bounds(points);
    u32(static_cast<std::uint32_t>(points.size()));
    for (const MetaPoint& p : points)
        i32(p.x), i32(p.y);
    end();
}

// Joins the polygons into one shape, so that the fill mode decides how overlaps and holes are
// filled. Polygons of fewer than two points are dropped, and a single remaining one goes out as a
// plain polygon record.
void EmfRecordWriter::polyPolygon(const std::vector<std::vector<MetaPoint>>& polygons) {
    std::vector<MetaPoint> all;
    std::size_t count = 0;
    for (const auto& p : polygons)
        if (p.size() >= 2)
            ++count, all.insert(all.end(), p.begin(), p.end());
    if (count == 0)
        return;
    if (count == 1) {
        polygon(all);
        return;
    }
    begin(PolyPolygon);
    bounds(all);
    u32(static_cast<std::uint32_t>(count));
    u32(static_cast<std::uint32_t>(all.size()));
    // The size test must match the one that filled `all`; otherwise the counts would not add up to
    // the points that follow.
    for (const auto& p : polygons)
        if (p.size() >= 2)
            u32(static_cast<std::uint32_t>(p.size()));
    for (const MetaPoint& p : all)
        i32(p.x), i32(p.y);
    end();
}

// Stores the text with the advance of each 16-bit unit, so readers space it as measured and not by
// their own font. Units beyond the end of `advances` get an advance of 0.
void EmfRecordWriter::textOut(MetaPoint at, const std::u16string& text, const std::string&,
                              const std::vector<std::int32_t>& advances) {
    if (text.empty())
        return;
    begin(ExtTextOutW);
    std::int32_t total = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
        total += i < advances.size() ? advances[i] : 0;
    i32(at.x), i32(at.y - 1), i32(at.x + total), i32(at.y); // an approximate box; readers recompute it
    u32(1);                                                 // GM_COMPATIBLE
    u32(0x3F800000u);                                       // x scale 1.0
    u32(0x3F800000u);                                       // y scale 1.0
    i32(at.x), i32(at.y);
    u32(static_cast<std::uint32_t>(text.size()));
    const std::size_t fixed = 76;
    // Text bytes rounded up to a multiple of four: 3 units take 6 bytes, stored as 8, so the
    // advances start at 76 + 8 = 84.
    const std::size_t stringBytes = (text.size() * 2 + 3) / 4 * 4;
    u32(static_cast<std::uint32_t>(fixed));
    u32(0);                           // options
    i32(0), i32(0), i32(-1), i32(-1); // no clipping rectangle
    u32(static_cast<std::uint32_t>(fixed + stringBytes));
    for (char16_t c : text) {
        out_.push_back(static_cast<char>(c & 0xFF));
        out_.push_back(static_cast<char>(c >> 8));
    }
    // Must add the same padding as stringBytes assumes, or the stored offset of the advances would
    // be wrong.
    while ((out_.size() - recordStart_) % 4)
        out_.push_back(0);
    for (std::size_t i = 0; i < text.size(); ++i)
        i32(i < advances.size() ? advances[i] : 0);
    end();
}

// Stores a picture drawn at its own size. The rows of `bgra` run from top to bottom without gaps,
// and the colours must already be multiplied by their alpha, as this blend mode expects; the bytes
// are copied unchanged. Returns false and writes nothing when the size is not positive or the
// buffer does not match it.
bool EmfRecordWriter::alphaBlend(int x, int y, int width, int height, const std::vector<std::uint8_t>& bgra) {
    if (width <= 0 || height <= 0 || bgra.size() != static_cast<std::size_t>(width) * height * 4)
        return false;
    begin(AlphaBlend);
    i32(x), i32(y), i32(x + width - 1), i32(y + height - 1);
    i32(x), i32(y), i32(width), i32(height);
    u32(0x01FF0000u); // AC_SRC_OVER, constant alpha 255, per-pixel alpha
    i32(0), i32(0);
    const std::uint32_t identity[6] = {0x3F800000u, 0, 0, 0x3F800000u, 0, 0};
    for (std::uint32_t v : identity)
        u32(v);
    u32(0); // background colour
    u32(0); // DIB_RGB_COLORS
    const std::uint32_t fixed = 108, info = 40;
    const auto bits = static_cast<std::uint32_t>(bgra.size());
    // Offsets count from the start of the record: the bitmap header at 108, the pixels at 108 + 40
    // = 148.
    u32(fixed), u32(info), u32(fixed + info), u32(bits);
    i32(width), i32(height);
    // BITMAPINFOHEADER of a bottom-up 32-bit picture.
    u32(info);
    i32(width), i32(height);
    // Two 16-bit fields in one value: 1 plane in the low half, 32 bits per pixel in the high half.
    u32(1 | (32u << 16));
    u32(0), u32(bits), i32(0), i32(0), u32(0), u32(0);
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    // A positive height means bottom-up storage, so the last row is written first.
    for (int r = height - 1; r >= 0; --r)
        out_.append(reinterpret_cast<const char*>(bgra.data()) + r * row, row);
    end();
    return true;
}

void EmfRecordWriter::saveState() {
    begin(SaveDC);
    end();
}

// -1 means the state saved last, so saves and restores have to be paired.
void EmfRecordWriter::restoreState() {
    simple(RestoreDC, static_cast<std::uint32_t>(-1));
}

// Can only narrow the current clip area. To widen it again, call saveState() before and
// restoreState() after.
void EmfRecordWriter::intersectClip(int left, int top, int right, int bottom) {
    begin(IntersectClipRect);
    i32(left), i32(top), i32(right), i32(bottom);
    end();
}

// Closes the metafile and returns it. A second call returns the same bytes without another closing
// record, but nothing may be drawn after the first, as it would land behind the end.
std::string EmfRecordWriter::finish() {
    if (finished_)
        return out_;
    finished_ = true;
    begin(Eof);
    u32(0);  // palette entries
    u32(16); // offset of the (absent) palette
    u32(20); // size of this record, repeated at its end
    end();
    // Taken after the closing record's end(), so that both totals include that record.
    const auto bytes = static_cast<std::uint32_t>(out_.size());
    const auto records = static_cast<std::uint32_t>(records_);
    const auto handles = static_cast<std::uint32_t>(handles_.size());
    // 48, 52 and 56 are the header offsets of the three fields the constructor left at zero.
    std::memcpy(out_.data() + 48, &bytes, 4);
    std::memcpy(out_.data() + 52, &records, 4);
    std::memcpy(out_.data() + 56, &handles, 4);
    return out_;
}

} // namespace graphs
