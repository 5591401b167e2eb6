// Writes a plain Windows metafile: the placeable header (bounds, units per
// inch, checksum), the standard header, the window origin and extent, the
// drawing records and the closing record. The format has 16-bit
// coordinates and no transparency: translucent fills become opaque.
#pragma once

#include "graphs/common/core/MetafileRecordWriter.h"

#include <string>
#include <vector>

namespace graphs {

// Turns drawing calls into metafile records appended to one byte string, and hands that string out
// through finish(). Objects are created first, selected by the returned handle and deleted when
// done, which frees the handle for the next object. Coordinates outside the signed 16-bit range
// are clamped. After finish() nothing more should be drawn, since the closing record and the sizes
// are already written.
class WmfRecordWriter final : public MetafileRecordWriter {
  public:
    enum : std::uint16_t {
        Eof = 0x0000,
        SetBkMode = 0x0102,
        SetPolyFillMode = 0x0106,
        SetTextAlign = 0x012E,
        SelectObject = 0x012D,
        DeleteObject = 0x01F0,
        SaveDC = 0x001E,
        RestoreDC = 0x0127,
        SetTextColor = 0x0209,
        SetWindowOrg = 0x020B,
        SetWindowExt = 0x020C,
        CreatePenIndirect = 0x02FA,
        CreateFontIndirect = 0x02FB,
        CreateBrushIndirect = 0x02FC,
        Polygon = 0x0324,
        Polyline = 0x0325,
        IntersectClipRect = 0x0416,
        TextOut = 0x0521,
        PolyPolygon = 0x0538,
    };
    static constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7;

    WmfRecordWriter(int width, int height, double dpi);

    int createPen(MetaPenStyle style, int width, std::uint32_t color) override;
    int createSolidBrush(std::uint32_t color) override;
    int createNullBrush() override;
    int createFont(const MetaFont& font) override;
    void selectObject(int handle) override;
    void deleteObject(int handle) override;
    void setPolyFillWinding(bool winding) override;
    void setTextColor(std::uint32_t color) override;
    void setTransparentBackground() override;
    void setTextAlignBaseline() override;
    void polygon(const std::vector<MetaPoint>& points) override;
    void polyPolygon(const std::vector<std::vector<MetaPoint>>& polygons) override;
    void polyline(const std::vector<MetaPoint>& points) override;
    void textOut(MetaPoint at, const std::u16string& text, const std::string& latin1,
                 const std::vector<std::int32_t>& advances) override;
    // Writes no record; the false result tells the caller that the image was not drawn.
    bool alphaBlend(int, int, int, int, const std::vector<std::uint8_t>&) override { return false; }
    void saveState() override;
    void restoreState() override;
    void intersectClip(int left, int top, int right, int bottom) override;
    std::string finish() override;
    int recordCount() const override { return records_; }

  private:
    void begin(std::uint16_t function);
    void end();
    void u16(std::uint16_t v);
    void i16(std::int32_t v);
    // Points of polygons and lines go x first, unlike the parameters of the text, clip and window
    // extent records.
    void point(const MetaPoint& p) { i16(p.x), i16(p.y); }
    int newObject();

    std::string out_;
    // Offset of the record being written, meaningful only between begin() and end().
    std::size_t recordStart_ = 0;
    // Includes the two window records of the constructor and, after finish(), the closing record.
    int records_ = 0;
    // Largest record so far in words, needed for the standard header.
    std::uint32_t maxRecordWords_ = 0;
    // One entry per slot, true while in use; deleting clears the entry but keeps it.
    std::vector<bool> objects_;
    int width_, height_;
    bool finished_ = false;
};

} // namespace graphs
