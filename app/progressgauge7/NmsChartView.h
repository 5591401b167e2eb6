// The stress chart inside the progress window; paints the module's chart
// model with the shared drawing routine.
#pragma once

#include "NmsChartModel.h"

#include <QWidget>

namespace progressgauge {

class NmsChartView : public QWidget {
    Q_OBJECT
  public:
    NmsChartView(const NmsChartModel& model, QWidget* parent = nullptr);

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    const NmsChartModel& model_;
};

} // namespace progressgauge
