// "JPG Compression Factor": the JPEG quality as a compression percentage.
#pragma once

#include <QDialog>

class QSlider;

namespace graphs {

class TJPGCompressionForm : public QDialog {
    Q_OBJECT
  public:
    explicit TJPGCompressionForm(int quality, QWidget* parent = nullptr);
    int Quality() const;

  private:
    QSlider* quality_;
};

} // namespace graphs
