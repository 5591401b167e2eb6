// "NMS Stress by Iteration Graph": the stress-by-iteration chart that the
// progress gauge saved after a scaling run (NMSChart.bmp, and at double
// size NMSChart2.bmp, in the work folder). Shown without waiting and kept
// on top; the main menu's item is enabled while it holds a picture.
#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

class QLabel;
class QMenu;

namespace graphs {

class TNMSChartForm : public QWidget {
    Q_OBJECT
  public:
    explicit TNMSChartForm(QWidget* parent = nullptr);

    // Loads the picture at 100 % and sizes the client area to it; false
    // (and no picture) when the file cannot be read.
    bool LoadPicture(const QString& path);
    void ClearPicture();
    bool HasPicture() const { return !picture_.isNull() && picture_.width() > 0; }
    const QImage& Picture() const { return picture_; }

    // The View menu: 0 "@ 100%" (NMSChart.bmp), 1 "@ 200%" (NMSChart2.bmp)
    // from the folder of the picture loaded. A view whose file is missing
    // leaves the picture as it is.
    void ViewPercentClick(int zoom);
    int Zoom() const { return zoom_; }

  private:
    void showPicture();

    QLabel* Image = nullptr;
    QMenu* viewMenu_ = nullptr;
    QImage picture_;
    QString folder_;
    int zoom_ = 0;
};

} // namespace graphs
