// The drawing records an enhanced (EMF) or plain Windows (WMF) metafile
// holds, as one interface: the metafile paint device turns painter calls
// into these, and each format writes them in its own binary form.
// Coordinates are device pixels of the picture; colours are 0x00BBGGRR.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace graphs {

struct MetaPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

enum class MetaPenStyle : std::uint32_t {
    Solid = 0,
    Dash = 1,
    Dot = 2,
    DashDot = 3,
    DashDotDot = 4,
    Null = 5
};

struct MetaFont {
    std::int32_t height = 0;     // negative: character height in pixels
    std::int32_t escapement = 0; // tenths of a degree, counter-clockwise
    std::int32_t weight = 400;
    bool italic = false;
    bool underline = false;
    std::u16string face;
};

class MetafileRecordWriter {
  public:
    virtual ~MetafileRecordWriter() = default;

    // Object creation returns the handle to select and delete.
    virtual int createPen(MetaPenStyle style, int width, std::uint32_t color) = 0;
    virtual int createSolidBrush(std::uint32_t color) = 0;
    virtual int createNullBrush() = 0;
    virtual int createFont(const MetaFont& font) = 0;
    virtual void selectObject(int handle) = 0;
    virtual void deleteObject(int handle) = 0;

    virtual void setPolyFillWinding(bool winding) = 0;
    virtual void setTextColor(std::uint32_t color) = 0;
    // Transparent background for text and dashed lines.
    virtual void setTransparentBackground() = 0;
    // Text placed by its baseline's left end.
    virtual void setTextAlignBaseline() = 0;

    virtual void polygon(const std::vector<MetaPoint>& points) = 0;
    virtual void polyPolygon(const std::vector<std::vector<MetaPoint>>& polygons) = 0;
    virtual void polyline(const std::vector<MetaPoint>& points) = 0;
    // `latin1` for formats that store 8-bit text; `advances` are the
    // distances from each character to the next.
    virtual void textOut(MetaPoint at, const std::u16string& text, const std::string& latin1,
                         const std::vector<std::int32_t>& advances) = 0;
    // A picture of width × height pixels, four bytes each in the order blue,
    // green, red, alpha, alpha premultiplied, rows top to bottom, blended
    // onto the destination rectangle. False when the format cannot hold it.
    virtual bool alphaBlend(int x, int y, int width, int height,
                            const std::vector<std::uint8_t>& bgraPremultiplied) = 0;

    virtual void saveState() = 0;
    virtual void restoreState() = 0;
    virtual void intersectClip(int left, int top, int right, int bottom) = 0;

    // The whole file; the writer takes no records afterwards.
    virtual std::string finish() = 0;
    virtual int recordCount() const = 0;
};

} // namespace graphs
