// The labels of the 2D ordination graph: point labels made on demand and
// toggled by a click, the text labels the user adds, edits, colours and
// deletes, and the titles edited in place.
#pragma once

#include <QPoint>

namespace graphs {

class TMyLabel;

struct GraphSessionParts;
struct GraphState;
struct OrdinationModel;
class OrdinationView;
class ContourCommands;
class GroupingCommands;

class LabelCommands {
  public:
    LabelCommands(OrdinationModel& model, OrdinationView& view, GraphState& state,
                  const GraphSessionParts& parts, ContourCommands& contours, GroupingCommands& grouping)
        : model_(model), view_(view), state_(state), parts_(parts), contours_(contours), grouping_(grouping) {
    }
    TMyLabel* SetupLabel(int list, int index);
    void CheckLabelsAssigned();
    void SetFonts();
    void TextSpeedButtonClick();
    void TextDeleteClick(TMyLabel* label);
    void labelEdited(TMyLabel* label);
    void PaintBoxLabelToggle(Qt::MouseButton button, bool press, int y, int x);
    void LabelPointsDialog();
    TMyLabel* TextLabelAt(QPoint clientPos) const;
    void startLabelEdit(TMyLabel* label);
    void TextLabelMouseUp(TMyLabel* label, QPoint globalPos);
    void TextEditClick(TMyLabel* label);
    void TextFontClick(TMyLabel* label);
    void TextColorClick(TMyLabel* label);

  private:
    OrdinationModel& model_;
    OrdinationView& view_;
    GraphState& state_;
    const GraphSessionParts& parts_;
    ContourCommands& contours_;
    GroupingCommands& grouping_;
};

} // namespace graphs
