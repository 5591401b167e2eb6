// "Convex Hulls": how group hulls are drawn (outlines or translucent fills,
// border weight and colour). Serves the ordination graph and the
// scatterplot window; the settings live in the shared graph options.
#pragma once

#include <QDialog>
#include "help/core/HelpTopics.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QSlider;

namespace graphs {

class TConvexHullsForm : public QDialog {
    Q_OBJECT
  public:
    // background and foreground: the owner's graph colours (TColor values).
    explicit TConvexHullsForm(QWidget* parent = nullptr, unsigned background = 0xFFFFFF,
                              unsigned foreground = 0);

    QCheckBox* FilledPolygonsCheckBox = nullptr;
    QGroupBox* TransparencyGroupBox = nullptr;
    QSlider* TransparencyTrackBar = nullptr;
    QComboBox* WeightComboBox = nullptr;
    QCheckBox* BorderCheckBox = nullptr;
    QComboBox* ColorComboBox = nullptr;
    QLabel* PreviewImage = nullptr;
    help::Topic helpTopic = help::ConvexHulls;

    void DefaultsButtonClick();
    // The preview: three overlapping hulls blended as the graph blends them.
    QImage preview() const;

    void done(int result) override;

  private:
    void applyEnabling();
    void refresh();
    unsigned background_, foreground_;
};

} // namespace graphs
