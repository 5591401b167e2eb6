// The texts a graph's drawing routine writes and the pixel boxes they take,
// read back from the drawing itself: a paint device that keeps every text
// item it is given instead of rasterising it. The checks below read the
// tick labels along one axis: whether neighbours run together and whether
// each text reads the value of the tick it stands at.
#pragma once

#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QRectF>
#include <QString>
#include <QTextItem>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace graphtest {

struct DrawnText {
    QString text;
    QRectF box; // in device pixels
};

class TextRecordingDevice : public QPaintDevice {
  public:
    explicit TextRecordingDevice(QSize size)
        : size_(size), like_(1, 1, QImage::Format_RGB32), engine_(this) {}
    ~TextRecordingDevice() override = default;
    QPaintEngine* paintEngine() const override { return &engine_; }
    const std::vector<DrawnText>& texts() const { return texts_; }

  protected:
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
        case PdmWidth:
            return size_.width();
        case PdmHeight:
            return size_.height();
        case PdmWidthMM:
            return size_.width() * 254 / (10 * like_.logicalDpiX());
        case PdmHeightMM:
            return size_.height() * 254 / (10 * like_.logicalDpiY());
        case PdmNumColors:
            return 0x7fffffff;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmPhysicalDpiX:
            return like_.logicalDpiX();
        case PdmDpiY:
        case PdmPhysicalDpiY:
            return like_.logicalDpiY();
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return static_cast<int>(devicePixelRatioFScale());
        default:
            return 0;
        }
    }

  private:
    class Engine : public QPaintEngine {
      public:
        explicit Engine(TextRecordingDevice* device)
            : QPaintEngine(QPaintEngine::AllFeatures), device_(device) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}
        void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
        void drawRects(const QRect*, int) override {}
        void drawRects(const QRectF*, int) override {}
        void drawLines(const QLine*, int) override {}
        void drawLines(const QLineF*, int) override {}
        void drawEllipse(const QRectF&) override {}
        void drawEllipse(const QRect&) override {}
        void drawPath(const QPainterPath&) override {}
        void drawPoints(const QPointF*, int) override {}
        void drawPoints(const QPoint*, int) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
        void drawTextItem(const QPointF& at, const QTextItem& item) override {
            // `at` is the baseline's start in the painter's coordinates.
            const QRectF box(at.x(), at.y() - item.ascent(), item.width(), item.ascent() + item.descent());
            device_->texts_.push_back({item.text(), painter()->combinedTransform().mapRect(box)});
        }
        Type type() const override { return QPaintEngine::User; }

      private:
        TextRecordingDevice* device_;
    };

    QSize size_;
    QImage like_; // the resolution an image would have
    mutable Engine engine_;
    std::vector<DrawnText> texts_;
};

// The drawn texts that read wholly as a number ("-3E-09", "0.000012"),
// with that number.
inline std::vector<std::pair<DrawnText, double>> numberTexts(const std::vector<DrawnText>& texts) {
    std::vector<std::pair<DrawnText, double>> out;
    for (const DrawnText& t : texts) {
        const std::string s = t.text.trimmed().toStdString();
        if (s.empty())
            continue;
        char* end = nullptr;
        const double v = std::strtod(s.c_str(), &end);
        if (end && *end == '\0')
            out.emplace_back(t, v);
    }
    return out;
}

// A tick: its pixel along the axis and its value.
struct Tick {
    double pixel = 0;
    double value = 0;
};

// What the labels of one axis showed.
struct AxisLabels {
    std::vector<std::string> texts; // along the axis
    int touching = 0;               // neighbours closer than 4 pixels (or overlapping)
    int misread = 0;                // texts that are not the value of the tick they stand at
};

// Reads the labels of one axis: `mine` picks the axis's texts out of all
// those drawn, `horizontal` tells the direction along which they stand,
// and `ticks` where each tick is and what it is worth.
inline AxisLabels readAxis(const std::vector<DrawnText>& drawn,
                           const std::function<bool(const QRectF&)>& mine, bool horizontal,
                           const std::vector<Tick>& ticks, double gap = 4) {
    AxisLabels a;
    std::vector<std::pair<DrawnText, double>> texts;
    for (auto& t : numberTexts(drawn))
        if (mine(t.first.box))
            texts.push_back(t);
    const auto centre = [horizontal](const QRectF& r) {
        return horizontal ? r.center().x() : r.center().y();
    };
    std::sort(texts.begin(), texts.end(),
              [&](const auto& p, const auto& q) { return centre(p.first.box) < centre(q.first.box); });
    double interval = 0;
    for (std::size_t k = 1; k < ticks.size(); ++k)
        interval = std::max(interval, std::fabs(ticks[k].value - ticks[k - 1].value));
    for (std::size_t k = 0; k < texts.size(); ++k) {
        const QRectF& r = texts[k].first.box;
        a.texts.push_back(texts[k].first.text.toStdString());
        if (k > 0) {
            const QRectF& p = texts[k - 1].first.box;
            const double room = horizontal ? r.left() - p.right() : r.top() - p.bottom();
            if (room < gap)
                ++a.touching;
        }
        // The tick nearest the text's centre must be the text's value.
        const Tick* nearest = nullptr;
        for (const Tick& t : ticks)
            if (!nearest || std::fabs(t.pixel - centre(r)) < std::fabs(nearest->pixel - centre(r)))
                nearest = &t;
        if (!nearest || std::fabs(texts[k].second - nearest->value) > 0.01 * interval)
            ++a.misread;
    }
    return a;
}

} // namespace graphtest
