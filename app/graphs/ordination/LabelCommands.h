// The labels of the 2D ordination graph: point labels made on demand and
// toggled by a click, the text labels the user adds, edits, colours and
// deletes, and the titles edited in place.
#pragma once

#include "graphs/ordination/OrdinationCommandBase.h"

#include <QPoint>

namespace graphs {

class TMyLabel;

class ContourCommands;
class GroupingCommands;

class LabelCommands : private OrdinationCommandBase {
  public:
    LabelCommands(const OrdinationCommandParts& p, ContourCommands& contours, GroupingCommands& grouping)
        : OrdinationCommandBase(p), contours_(contours), grouping_(grouping) {}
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
    ContourCommands& contours_;
    GroupingCommands& grouping_;
};

} // namespace graphs
