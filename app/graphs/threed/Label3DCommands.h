// The 3D graph's movable labels: the titles, the joint-plot labels, free text labels, the Edit commands that
// make them, and the scaling and cutoff buttons of the tool bar.
#pragma once

#include <QPoint>
#include <QString>

class QMenu;
class QPainter;

namespace graphs {

class TMy3DLabel;
class TMyLabel;
class TOrdination3DForm;

class Label3DCommands {
  public:
    explicit Label3DCommands(TOrdination3DForm& window) : w(window) {}

    void SetUpLabels();
    void BuildLabelCommands(QMenu* edit);
    void BuildScalingToolButtons();
    void SetCutoffCaption();
    void TextSpeedButtonClick();
    TMyLabel* LabelAt(QPoint p) const;
    void PlaceTitle(QPainter& painter, int index, int left, int top, const QString& text);
    void PlaceLabel(QPainter& painter, TMy3DLabel& label, int left, int top, const QString& text);
    TMy3DLabel& JointPlotLabel(std::size_t variable);

  private:
    TOrdination3DForm& w;
};

} // namespace graphs
