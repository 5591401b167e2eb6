/*
 * Builds the whole metafile in memory as little-endian 16-bit words. The constructor writes both
 * headers and the window records, each drawing call then appends at most one record, and finish()
 * adds the closing record and fills in the sizes that are known only then. A record is opened by
 * begin(), filled through u16() and i16() and closed by end(), which measures it, so records
 * cannot nest. Pens, brushes and fonts share one table of handles, tracked here to foretell the
 * slot each object gets at playback.
 */
#include "graphs/common/core/WmfRecordWriter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace graphs {

namespace {
constexpr std::size_t kPlaceableBytes = 22;
constexpr std::size_t kHeaderBytes = 18;
} // namespace

WmfRecordWriter::WmfRecordWriter(int width, int height, double dpi)
    : width_(std::clamp(width, 1, 32767)), height_(std::clamp(height, 1, 32767)) {
    // The negated test also catches a NaN resolution, which would pass a plain "dpi <= 0".
    if (!(dpi > 0))
        dpi = 96;
    // Placeable header: key, no handle, bounds, units per inch, reserved, checksum.
    u16(kPlaceableKey & 0xFFFF), u16(kPlaceableKey >> 16);
    u16(0);
    i16(0), i16(0), i16(width_), i16(height_);
    u16(static_cast<std::uint16_t>(std::clamp(std::lround(dpi), 1L, 65535L)));
    u16(0), u16(0);
    // The checksum is the exclusive or of the ten words before it, so the bounds and the
    // resolution must already be in place.
    std::uint16_t sum = 0;
    for (std::size_t i = 0; i < 20; i += 2)
        sum ^= static_cast<std::uint16_t>(static_cast<unsigned char>(out_[i]) |
                                          static_cast<unsigned char>(out_[i + 1]) << 8);
    u16(sum);
    // Standard header; sizes are set by finish().
    u16(1), u16(9), u16(0x0300);
    u16(0), u16(0); // size in words
    u16(0);         // objects
    u16(0), u16(0); // largest record in words
    u16(0);
    begin(SetWindowOrg);
    i16(0), i16(0);
    end();
    begin(SetWindowExt);
    // Record parameters run in reverse order here, the height before the width.
    i16(height_), i16(width_);
    end();
}

void WmfRecordWriter::u16(std::uint16_t v) {
    out_.push_back(static_cast<char>(v & 0xFF));
    out_.push_back(static_cast<char>(v >> 8));
}

void WmfRecordWriter::i16(std::int32_t v) {
    // Clamping keeps a far coordinate on its own side: 40000 becomes 32767, where a plain cast
    // would wrap it to -25536.
    u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::clamp(v, -32768, 32767))));
}

void WmfRecordWriter::begin(std::uint16_t function) {
    recordStart_ = out_.size();
    // Two words are held open for the record size, which end() fills in.
    u16(0), u16(0);
    u16(function);
}

void WmfRecordWriter::end() {
    // Sizes are counted in words, so an odd record gets a padding byte before it is measured. The
    // size includes the three words begin() wrote: the window origin record has 6 + 4 bytes and so
    // 5 words.
    if ((out_.size() - recordStart_) % 2)
        out_.push_back(0);
    const auto words = static_cast<std::uint32_t>((out_.size() - recordStart_) / 2);
    out_[recordStart_] = static_cast<char>(words & 0xFF);
    out_[recordStart_ + 1] = static_cast<char>((words >> 8) & 0xFF);
    out_[recordStart_ + 2] = static_cast<char>((words >> 16) & 0xFF);
    out_[recordStart_ + 3] = static_cast<char>(words >> 24);
    maxRecordWords_ = std::max(maxRecordWords_, words);
    ++records_;
}

// The object table gives a new object the lowest free slot.
int WmfRecordWriter::newObject() {
    // With slots 0, 1 and 2 in use and 1 deleted, the next object gets 1 again. A handle that
    // departed from this rule would select another object at playback.
    for (std::size_t i = 0; i < objects_.size(); ++i)
        if (!objects_[i]) {
            objects_[i] = true;
            return static_cast<int>(i);
        }
    objects_.push_back(true);
    return static_cast<int>(objects_.size() - 1);
}

int WmfRecordWriter::createPen(MetaPenStyle style, int width, std::uint32_t color) {
    begin(CreatePenIndirect);
    u16(static_cast<std::uint16_t>(style));
    // The width is stored as a point whose second coordinate stays 0; a negative width becomes 0.
    i16(std::max(0, width)), i16(0);
    u16(color & 0xFFFF), u16(color >> 16);
    end();
    return newObject();
}

int WmfRecordWriter::createSolidBrush(std::uint32_t color) {
    begin(CreateBrushIndirect);
    u16(0);
    u16(color & 0xFFFF), u16(color >> 16);
    u16(0);
    end();
    return newObject();
}

int WmfRecordWriter::createNullBrush() {
    begin(CreateBrushIndirect);
    // Style 1 is the null brush, which leaves shapes unfilled. It takes a slot in the object table
    // like any other brush.
    u16(1);
    u16(0), u16(0);
    u16(0);
    end();
    return newObject();
}

int WmfRecordWriter::createFont(const MetaFont& font) {
    begin(CreateFontIndirect);
    // The escapement is written twice, as the angle of the text line and as that of the
    // characters, so both turn together.
    i16(font.height), i16(0), i16(font.escapement), i16(font.escapement), i16(font.weight);
    out_.push_back(font.italic ? 1 : 0);
    out_.push_back(font.underline ? 1 : 0);
    out_.push_back(0);
    out_.push_back(1); // default charset
    out_.append(4, '\0');
    std::string face;
    for (char16_t c : font.face)
        face.push_back(c < 0x100 ? static_cast<char>(c) : '?');
    // The face name field holds 32 bytes with its terminating zero, which leaves 31 for the name.
    // An odd total is evened out by end().
    face.resize(std::min<std::size_t>(face.size(), 31));
    out_ += face;
    out_.push_back(0);
    end();
    return newObject();
}

void WmfRecordWriter::selectObject(int handle) {
    begin(SelectObject);
    u16(static_cast<std::uint16_t>(handle));
    end();
}

void WmfRecordWriter::deleteObject(int handle) {
    // An unknown or already deleted handle writes nothing, so the table here stays in step with
    // the one at playback.
    if (handle < 0 || handle >= static_cast<int>(objects_.size()) || !objects_[handle])
        return;
    objects_[handle] = false;
    begin(DeleteObject);
    u16(static_cast<std::uint16_t>(handle));
    end();
}

void WmfRecordWriter::setPolyFillWinding(bool winding) {
    begin(SetPolyFillMode);
    u16(winding ? 2 : 1);
    end();
}

void WmfRecordWriter::setTextColor(std::uint32_t color) {
    begin(SetTextColor);
    u16(color & 0xFFFF), u16(color >> 16);
    end();
}

void WmfRecordWriter::setTransparentBackground() {
    begin(SetBkMode);
    u16(1);
    end();
}

void WmfRecordWriter::setTextAlignBaseline() {
    begin(SetTextAlign);
    u16(24);
    end();
}

void WmfRecordWriter::polygon(const std::vector<MetaPoint>& points) {
    if (points.size() < 2)
        return;
    begin(Polygon);
    // The count and the loop below share one limit, so the count matches the points written even
    // when a long outline is cut at 32767.
    u16(static_cast<std::uint16_t>(std::min<std::size_t>(points.size(), 0x7FFF)));
    for (std::size_t i = 0; i < points.size() && i < 0x7FFF; ++i)
        point(points[i]);
    end();
}

void WmfRecordWriter::polyline(const std::vector<MetaPoint>& points) {
    if (points.size() < 2)
        return;
    begin(Polyline);
    u16(static_cast<std::uint16_t>(std::min<std::size_t>(points.size(), 0x7FFF)));
    for (std::size_t i = 0; i < points.size() && i < 0x7FFF; ++i)
        point(points[i]);
    end();
}

void WmfRecordWriter::polyPolygon(const std::vector<std::vector<MetaPoint>>& polygons) {
    std::vector<const std::vector<MetaPoint>*> kept;
    std::size_t total = 0;
    // A polygon that would bring the total to 32767 points or more is left out whole, while a
    // smaller one after it may still fit. The pointers refer to the caller's list and are used
    // only during this call.
    for (const auto& p : polygons)
        if (p.size() >= 2 && total + p.size() < 0x7FFF)
            kept.push_back(&p), total += p.size();
    if (kept.empty())
        return;
    if (kept.size() == 1) {
        polygon(*kept[0]);
        return;
    }
    begin(PolyPolygon);
    u16(static_cast<std::uint16_t>(kept.size()));
    // The point counts of all polygons come first, then all points in the same order.
    for (const auto* p : kept)
        u16(static_cast<std::uint16_t>(p->size()));
    for (const auto* p : kept)
        for (const MetaPoint& q : *p)
            point(q);
    end();
}

void WmfRecordWriter::textOut(MetaPoint at, const std::u16string&, const std::string& latin1,
                              const std::vector<std::int32_t>&) {
    if (latin1.empty() || latin1.size() > 0x7FFF)
        return;
    begin(TextOut);
    // The count is that of the characters without the padding: "abc" gives 3, then four bytes of
    // text, then y before x.
    u16(static_cast<std::uint16_t>(latin1.size()));
    out_ += latin1;
    if (latin1.size() % 2)
        out_.push_back(0);
    i16(at.y), i16(at.x);
    end();
}

void WmfRecordWriter::saveState() {
    begin(SaveDC);
    end();
}

void WmfRecordWriter::restoreState() {
    begin(RestoreDC);
    // -1 restores the state saved last, so saves and restores pair up like brackets.
    i16(-1);
    end();
}

void WmfRecordWriter::intersectClip(int left, int top, int right, int bottom) {
    begin(IntersectClipRect);
    i16(bottom), i16(right), i16(top), i16(left);
    end();
}

std::string WmfRecordWriter::finish() {
    // A second call returns the same bytes and adds no second closing record.
    if (finished_)
        return out_;
    finished_ = true;
    begin(Eof);
    end();
    // The placeable header is not part of the size. The division is exact because end() keeps
    // records even.
    const auto words = static_cast<std::uint32_t>((out_.size() - kPlaceableBytes) / 2);
    char* h = out_.data() + kPlaceableBytes;
    auto put16 = [](char* p, std::uint32_t v) {
        p[0] = static_cast<char>(v & 0xFF);
        p[1] = static_cast<char>((v >> 8) & 0xFF);
    };
    put16(h + 6, words & 0xFFFF);
    put16(h + 8, words >> 16);
    // The object table never shrinks, so its length is the largest number of slots in use at one
    // time, not the number of objects created.
    put16(h + 10, static_cast<std::uint32_t>(std::max<std::size_t>(objects_.size(), 1)));
    put16(h + 12, maxRecordWords_ & 0xFFFF);
    put16(h + 14, maxRecordWords_ >> 16);
    (void)kHeaderBytes;
    return out_;
}

} // namespace graphs
