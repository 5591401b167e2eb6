// Writes an enhanced metafile: the header with its bounds, frame (in
// hundredths of a millimetre), reference device and a description of
// "Tavrel" and the analysis description, the drawing records and the
// closing EOF record. Translucent areas go in as alpha-blended bitmaps.
#pragma once

#include "graphs/common/core/MetafileRecordWriter.h"

#include <string>
#include <vector>

namespace graphs {

class EmfRecordWriter final : public MetafileRecordWriter {
  public:
    // Record types used here.
    enum : std::uint32_t {
        Header = 1,
        Polygon = 3,
        Polyline = 4,
        PolyPolygon = 8,
        Eof = 14,
        SetBkMode = 18,
        SetPolyFillMode = 19,
        SetTextAlign = 22,
        SetTextColor = 24,
        IntersectClipRect = 30,
        SaveDC = 33,
        RestoreDC = 34,
        SelectObject = 37,
        CreatePen = 38,
        CreateBrushIndirect = 39,
        DeleteObject = 40,
        ExtCreateFontIndirectW = 82,
        ExtTextOutW = 84,
        AlphaBlend = 114,
    };

    // A picture of width × height pixels at `dpi` pixels per inch.
    // `description` is the creator and the title, as the header stores them.
    EmfRecordWriter(int width, int height, double dpi, const std::u16string& creator,
                    const std::u16string& title);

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
    bool alphaBlend(int x, int y, int width, int height, const std::vector<std::uint8_t>& bgra) override;
    void saveState() override;
    void restoreState() override;
    void intersectClip(int left, int top, int right, int bottom) override;
    std::string finish() override;
    int recordCount() const override { return records_; }

  private:
    void begin(std::uint32_t type);
    void end();
    void u32(std::uint32_t v);
    void i32(std::int32_t v) { u32(static_cast<std::uint32_t>(v)); }
    void bounds(const std::vector<MetaPoint>& points);
    int newHandle();
    void simple(std::uint32_t type, std::uint32_t value);

    std::string out_;
    std::size_t recordStart_ = 0;
    int records_ = 0;
    std::vector<bool> handles_; // in use, index 0 reserved
    int width_, height_;
    bool finished_ = false;
};

} // namespace graphs
