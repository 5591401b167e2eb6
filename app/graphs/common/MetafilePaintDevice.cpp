/*
 * Records what a QPainter draws as an enhanced metafile (EMF) or a WMF. The paint engine caches
 * the painter's state as it changes, maps shapes to device pixels itself and passes them to a
 * MetafileRecordWriter. Images, and translucent fills in an EMF, go through blend, which writes
 * one bitmap record or, for a WMF, many small rectangles. The device picks the writer and owns it
 * together with the engine, which holds only a reference. Painting must have ended before bytes()
 * is called, since ending may still add records and the first call finishes the file.
 */
#include "graphs/common/MetafilePaintDevice.h"

#include "graphs/common/core/EmfRecordWriter.h"
#include "graphs/common/core/WmfRecordWriter.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QTextItem>

#include <cmath>

namespace graphs {

namespace {

// Packs red into the lowest byte and blue into the third, the reverse of QRgb: red 255, green 128,
// blue 0 gives 0x0080FF. Alpha is dropped.
std::uint32_t colorRef(const QColor& c) {
    return static_cast<std::uint32_t>(c.red()) | static_cast<std::uint32_t>(c.green()) << 8 |
           static_cast<std::uint32_t>(c.blue()) << 16;
}

// Rounds to the nearest pixel, halves away from zero: 2.5 becomes 3 and -2.5 becomes -3.
MetaPoint toMeta(const QPointF& p) {
    return {static_cast<std::int32_t>(std::lround(p.x())), static_cast<std::int32_t>(std::lround(p.y()))};
}

std::vector<MetaPoint> toMeta(const QPolygonF& polygon) {
    std::vector<MetaPoint> out;
    out.reserve(static_cast<std::size_t>(polygon.size()));
    for (const QPointF& p : polygon)
        out.push_back(toMeta(p));
    return out;
}

MetaPenStyle penStyle(Qt::PenStyle s) {
    switch (s) {
    case Qt::NoPen:
        return MetaPenStyle::Null;
    case Qt::DashLine:
        return MetaPenStyle::Dash;
    case Qt::DotLine:
        return MetaPenStyle::Dot;
    case Qt::DashDotLine:
        return MetaPenStyle::DashDot;
    case Qt::DashDotDotLine:
        return MetaPenStyle::DashDotDot;
    // Custom dash patterns end up here too and are drawn solid.
    default:
        return MetaPenStyle::Solid;
    }
}

// Translates the painter's state into selected pens, brushes and fonts
// and its shapes into records. Transformations are applied here, so the
// records hold device pixels.
class MetafilePaintEngine final : public QPaintEngine {
  public:
    // By claiming the transform features the engine makes QPainter hand over untransformed
    // coordinates, so each draw method has to apply transform_ itself.
    MetafilePaintEngine(MetafileRecordWriter& writer, bool enhanced, int width, int height)
        : QPaintEngine(QPaintEngine::PrimitiveTransform | QPaintEngine::PainterPaths |
                       QPaintEngine::AlphaBlend | QPaintEngine::PixmapTransform),
          w_(writer), enhanced_(enhanced), width_(width), height_(height) {}

    bool begin(QPaintDevice*) override {
        w_.setTransparentBackground();
        w_.setTextAlignBaseline();
        w_.setPolyFillWinding(false);
        // Kept for the whole painting: stroke selects it so that outlines stay unfilled, and fill
        // selects it to release its own brush.
        nullBrush_ = w_.createNullBrush();
        return true;
    }

    bool end() override {
        // A clip still in force has an open saveState, which must be closed so that saves and
        // restores balance.
        if (clipped_)
            w_.restoreState();
        clipped_ = false;
        releaseObjects();
        return true;
    }

    Type type() const override { return QPaintEngine::User; }

    void updateState(const QPaintEngineState& state) override {
        // Only the parts flagged as dirty are read; the others keep their cached values. The
        // transformation comes before the clip because the clip is mapped with it.
        const DirtyFlags f = state.state();
        if (f & DirtyPen)
            pen_ = state.pen();
        if (f & DirtyBrush)
            brush_ = state.brush();
        if (f & DirtyFont)
            font_ = state.font();
        if (f & DirtyTransform)
            transform_ = state.transform();
        if (f & (DirtyClipRegion | DirtyClipPath | DirtyClipEnabled)) {
            clipEnabled_ = state.isClipEnabled() && state.clipOperation() != Qt::NoClip;
            // A clip of another shape is reduced to its bounding rectangle. If region and path are
            // both flagged, the path wins.
            if (f & DirtyClipRegion)
                clipRect_ = (state.clipRegion().boundingRect());
            if (f & DirtyClipPath)
                clipRect_ = state.clipPath().boundingRect().toAlignedRect();
            // The clip rectangle is in logical coordinates, so it is stored with the
            // transformation in force at this update.
            clipTransform_ = transform_;
            applyClip();
        }
    }

    void drawPath(const QPainterPath& path) override {
        // Mapped once here, since fill and stroke both expect device coordinates. The fill goes
        // first so that the outline lies over it.
        const QPainterPath device = transform_.map(path);
        if (brush_.style() != Qt::NoBrush)
            fill(device);
        // Closed subpaths already end at their first point, so stroke needn't close them.
        if (pen_.style() != Qt::NoPen)
            stroke(device.toSubpathPolygons(), false);
    }

    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override {
        QPolygonF polygon;
        polygon.reserve(count);
        for (int i = 0; i < count; ++i)
            polygon << transform_.map(points[i]);
        // An open line is never filled, whatever brush is set, and its ends are not joined.
        if (mode == PolylineMode) {
            if (pen_.style() != Qt::NoPen)
                stroke({polygon}, false);
            return;
        }
        if (brush_.style() != Qt::NoBrush) {
            QPainterPath path;
            path.addPolygon(polygon);
            path.closeSubpath();
            // Every mode but WindingMode, convex polygons included, uses the odd-even rule.
            path.setFillRule(mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill);
            fill(path);
        }
        if (pen_.style() != Qt::NoPen)
            stroke({polygon}, true);
    }

    void drawPixmap(const QRectF& r, const QPixmap& pm, const QRectF& sr) override {
        drawImage(r, pm.toImage(), sr, Qt::AutoColor);
    }

    void drawImage(const QRectF& r, const QImage& image, const QRectF& sr,
                   Qt::ImageConversionFlags) override {
        const QRect target = transform_.mapRect(r).toAlignedRect();
        if (target.isEmpty())
            return;
        // The source part is first scaled to the exact size of the target in device pixels,
        // because blend copies pixels one to one.
        QImage picture(target.size(), QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        {
            QPainter p(&picture);
            p.drawImage(QRectF(QPointF(0, 0), QSizeF(target.size())), image, sr);
        }
        blend(target.topLeft(), picture);
    }

    void drawTextItem(const QPointF& p, const QTextItem& item) override {
        const QString text = item.text();
        if (text.isEmpty())
            return;
        const QFont font = item.font();
        const QFontMetricsF metrics(font);
        // Height and rotation in device terms: the scale and the angle of the
        // transformation applied to the baseline.
        const QLineF base = transform_.map(QLineF(p, p + QPointF(1, 0)));
        // The length of the mapped vertical unit vector, so the text height follows the vertical
        // scale even under rotation.
        const double scale = std::hypot(transform_.m21(), transform_.m22());
        // Negated because device y grows downwards while the escapement counts anticlockwise. Text
        // running straight up has a base of (0, -1), an atan2 of -90 degrees, and so an angle of
        // 90 and an escapement of 900 tenths.
        const double angle = -std::atan2(base.dy(), base.dx()) * 180.0 / M_PI;
        MetaFont meta;
        // A negative height asks for the character height, without internal leading. A font set in
        // points is converted at 96 per inch: 12 points at scale 1 give 16, stored as -16. The
        // minimum of 1 avoids zero, which would mean a default height.
        meta.height = -std::max(
            1, static_cast<int>(std::lround(font.pixelSize() > 0 ? font.pixelSize() * scale
                                                                 : font.pointSizeF() * 96.0 / 72.0 * scale)));
        meta.escapement = static_cast<std::int32_t>(std::lround(angle * 10));
        meta.weight = font.bold() ? 700 : 400;
        meta.italic = font.italic();
        meta.underline = font.underline();
        meta.face = font.family().toStdU16String();
        const int handle = w_.createFont(meta);
        w_.selectObject(handle);
        w_.setTextColor(colorRef(pen_.color()));
        std::vector<std::int32_t> advances;
        advances.reserve(static_cast<std::size_t>(text.size()));
        // Each advance is the difference of two rounded running widths, so rounding errors don't
        // add up. Running widths of 5.4, 10.8 and 16.2 give 5, 6 and 5, in total 16, where
        // rounding each character alone would give 15.
        double x = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const double next = metrics.horizontalAdvance(text.left(i + 1));
            advances.push_back(static_cast<std::int32_t>(std::lround(next * scale) - std::lround(x * scale)));
            x = next;
        }
        std::string latin1;
        // One byte for each UTF-16 unit, with '?' beyond Latin-1, so this string has the same
        // length as the wide text and the advances fit both.
        for (QChar c : text)
            latin1.push_back(c.unicode() < 0x100 ? static_cast<char>(c.unicode()) : '?');
        w_.textOut(toMeta(transform_.map(p)), text.toStdU16String(), latin1, advances);
        w_.deleteObject(handle);
    }

  private:
    void releaseObjects() {
        if (nullBrush_ >= 0)
            w_.deleteObject(nullBrush_);
        // Marks the handle as gone, so that a second call deletes nothing.
        nullBrush_ = -1;
    }

    void applyClip() {
        // intersectClip can only shrink the clip, so the old one is removed by going back to the
        // state saved before it. That also undoes selections made since, which is why each draw
        // method selects its own objects again.
        if (clipped_)
            w_.restoreState();
        clipped_ = false;
        if (!clipEnabled_ || clipRect_.isEmpty())
            return;
        w_.saveState();
        clipped_ = true;
        const QRect r = clipTransform_.mapRect(QRectF(clipRect_)).toAlignedRect();
        // QRect's right() and bottom() name the last pixel inside, but the record takes the edge
        // after it: left 10 and width 5 have right() 14, written as 15.
        w_.intersectClip(r.left(), r.top(), r.right() + 1, r.bottom() + 1);
    }

    void fill(const QPainterPath& devicePath) {
        const QColor color = brush_.color();
        if (color.alpha() == 0)
            return;
        if (color.alpha() < 255 && enhanced_) {
            // Translucent: the shape drawn with its alpha into a bitmap that
            // the reader blends, as no pen or brush record carries alpha.
            const QRect box =
                devicePath.boundingRect().toAlignedRect().intersected(QRect(0, 0, width_, height_));
            if (box.isEmpty())
                return;
            QImage picture(box.size(), QImage::Format_ARGB32_Premultiplied);
            picture.fill(Qt::transparent);
            {
                QPainter p(&picture);
                // Moves the box's corner to pixel (0, 0) of the picture; blend puts it back at the
                // same corner.
                p.translate(-box.topLeft());
                p.fillPath(devicePath, brush_);
            }
            blend(box.topLeft(), picture);
            return;
        }
        // Opaque (and every fill of a WMF): a solid brush and a null pen.
        const QColor opaque(color.red(), color.green(), color.blue());
        const int brush = w_.createSolidBrush(colorRef(opaque));
        // A polygon record also draws its outline with the selected pen; the null pen prevents a
        // border around the fill.
        const int pen = w_.createPen(MetaPenStyle::Null, 0, 0);
        w_.selectObject(brush);
        w_.selectObject(pen);
        w_.setPolyFillWinding(devicePath.fillRule() == Qt::WindingFill);
        std::vector<std::vector<MetaPoint>> polygons;
        // All polygons go into a single record, so the fill rule works across them and holes stay
        // open.
        for (const QPolygonF& poly : devicePath.toFillPolygons())
            polygons.push_back(toMeta(poly));
        w_.polyPolygon(polygons);
        // Takes the solid brush out of use before it is deleted.
        w_.selectObject(nullBrush_);
        w_.deleteObject(brush);
        w_.deleteObject(pen);
    }

    void stroke(const QList<QPolygonF>& polygons, bool close) {
        const QColor color = pen_.color();
        if (color.alpha() == 0)
            return;
        // The square root of the determinant averages the two scales: 2 across and 8 down give 4,
        // so a pen of 1.5 becomes 6 pixels wide. A cosmetic pen ignores the scale, and no pen gets
        // thinner than 1.
        const double scale = std::sqrt(std::abs(transform_.determinant()));
        const int width = pen_.isCosmetic()
                              ? std::max(1, qRound(pen_.widthF()))
                              : std::max(1, static_cast<int>(std::lround(pen_.widthF() * scale)));
        const int pen = w_.createPen(penStyle(pen_.style()), width, colorRef(color));
        w_.selectObject(pen);
        w_.selectObject(nullBrush_);
        for (QPolygonF poly : polygons) {
            // A polyline record doesn't join its ends, so the first point is repeated unless the
            // polygon already returns to it.
            if (close && !poly.isEmpty() && poly.first() != poly.last())
                poly << poly.first();
            w_.polyline(toMeta(poly));
        }
        w_.deleteObject(pen);
    }

    void blend(QPoint at, const QImage& picture) {
        const QImage image = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        if (enhanced_) {
            // Rows are packed without padding, top row first. The cast makes the product
            // std::size_t, so a large picture doesn't overflow int.
            std::vector<std::uint8_t> bgra(static_cast<std::size_t>(image.width()) * image.height() * 4);
            for (int y = 0; y < image.height(); ++y) {
                const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
                std::uint8_t* out = bgra.data() + static_cast<std::size_t>(y) * image.width() * 4;
                for (int x = 0; x < image.width(); ++x) {
                    // Written byte by byte as blue, green, red, alpha, so the order doesn't depend
                    // on the machine. In a picture 10 wide, pixel 3 of row 2 starts at byte 92.
                    out[4 * x] = static_cast<std::uint8_t>(qBlue(line[x]));
                    out[4 * x + 1] = static_cast<std::uint8_t>(qGreen(line[x]));
                    out[4 * x + 2] = static_cast<std::uint8_t>(qRed(line[x]));
                    out[4 * x + 3] = static_cast<std::uint8_t>(qAlpha(line[x]));
                }
            }
            w_.alphaBlend(at.x(), at.y(), image.width(), image.height(), bgra);
            return;
        }
        // A WMF holds no bitmaps here: the picture's covered pixels become
        // opaque one-pixel-high runs of its colours.
        for (int y = 0; y < image.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            int x = 0;
            while (x < image.width()) {
                if (qAlpha(line[x]) == 0) {
                    ++x;
                    continue;
                }
                const QRgb c = line[x];
                int e = x + 1;
                // Extends the run over equal pixels; e stops one past the last. Pixels 3 to 6 of
                // one colour give x 3 and e 7.
                while (e < image.width() && line[e] == c)
                    ++e;
                // The pixels are premultiplied, so the full colour is recovered first; colorRef
                // then drops the alpha and the run is painted opaque.
                const QColor color = QColor::fromRgba(qUnpremultiply(c));
                const int brush = w_.createSolidBrush(colorRef(color));
                const int pen = w_.createPen(MetaPenStyle::Null, 0, 0);
                w_.selectObject(brush);
                w_.selectObject(pen);
                const int ax = at.x() + x, ay = at.y() + y, bx = at.x() + e;
                // Right and bottom edges are exclusive: with at.x() 100, the run from 3 to 7
                // covers 103 to 107, four pixels wide and one high.
                w_.polygon({{ax, ay}, {bx, ay}, {bx, ay + 1}, {ax, ay + 1}});
                w_.selectObject(nullBrush_);
                w_.deleteObject(brush);
                w_.deleteObject(pen);
                x = e;
            }
        }
    }

    MetafileRecordWriter& w_;
    bool enhanced_;
    int width_, height_;
    QPen pen_;
    QBrush brush_;
    QFont font_;
    QTransform transform_;
    QTransform clipTransform_;
    QRect clipRect_;
    bool clipEnabled_ = false;
    bool clipped_ = false;
    // Negative while no null brush exists, that is before begin and after end.
    int nullBrush_ = -1;
};

} // namespace

// Sizes below 1 become 1, and a resolution that is not positive becomes 96, which keeps the
// divisions by dpi_ in metric() valid.
MetafilePaintDevice::MetafilePaintDevice(bool enhanced, int width, int height, double dpi,
                                         const QString& creator, const QString& title)
    : enhanced_(enhanced), width_(std::max(1, width)), height_(std::max(1, height)),
      dpi_(dpi > 0 ? dpi : 96) {
    if (enhanced)
        writer_ = std::make_unique<EmfRecordWriter>(width_, height_, dpi_, creator.toStdU16String(),
                                                    title.toStdU16String());
    else
        writer_ = std::make_unique<WmfRecordWriter>(width_, height_, dpi_);
    // The engine keeps a reference to the writer, so the writer has to be created first and must
    // not be replaced later.
    engine_ = std::make_unique<MetafilePaintEngine>(*writer_, enhanced, width_, height_);
}

MetafilePaintDevice::~MetafilePaintDevice() = default;

QPaintEngine* MetafilePaintDevice::paintEngine() const {
    return engine_.get();
}

QByteArray MetafilePaintDevice::bytes() const {
    // The writer is finished once and the result kept; later calls return the same bytes, without
    // anything drawn in between.
    if (finished_.isEmpty()) {
        const std::string file = writer_->finish();
        finished_ = QByteArray(file.data(), static_cast<qsizetype>(file.size()));
    }
    return finished_;
}

int MetafilePaintDevice::recordCount() const {
    return writer_->recordCount();
}

int MetafilePaintDevice::metric(PaintDeviceMetric m) const {
    switch (m) {
    case PdmWidth:
        return width_;
    case PdmHeight:
        return height_;
    case PdmWidthMM:
        // Pixels to millimetres through the resolution: 960 pixels at 96 per inch are 10 inches,
        // or 254 mm.
        return static_cast<int>(std::lround(width_ * 25.4 / dpi_));
    case PdmHeightMM:
        return static_cast<int>(std::lround(height_ * 25.4 / dpi_));
    case PdmNumColors:
        return 1 << 24;
    case PdmDepth:
        return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return static_cast<int>(std::lround(dpi_));
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        // The same ratio of 1, in the scaled integer form in which Qt reads fractional ratios.
        return static_cast<int>(devicePixelRatioFScale());
    default:
        return 0;
    }
}

} // namespace graphs
