// A paint device whose painter calls become the records of an enhanced
// (EMF) or plain Windows (WMF) metafile, so that every graph window's
// drawing routine writes metafiles unchanged. Paths become polygons and
// polylines in device pixels, text stays text, images and translucent
// fills become alpha-blended bitmaps in an EMF; a WMF, which cannot hold
// transparency, gets them opaque.
#pragma once

#include <QByteArray>
#include <QPaintDevice>
#include <QString>

#include <memory>

namespace graphs {

class MetafileRecordWriter;

class MetafilePaintDevice final : public QPaintDevice {
  public:
    MetafilePaintDevice(bool enhanced, int width, int height, double dpi, const QString& creator,
                        const QString& title);
    ~MetafilePaintDevice() override;

    QPaintEngine* paintEngine() const override;
    // The finished file; call after the painter has ended.
    QByteArray bytes() const;
    int recordCount() const;
    bool enhanced() const { return enhanced_; }

  protected:
    int metric(PaintDeviceMetric metric) const override;

  private:
    bool enhanced_;
    int width_, height_;
    double dpi_;
    std::unique_ptr<MetafileRecordWriter> writer_;
    std::unique_ptr<QPaintEngine> engine_;
    mutable QByteArray finished_;
};

} // namespace graphs
