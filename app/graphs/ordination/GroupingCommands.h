// The grouping of the 2D ordination graph: the grouping variables of the
// second matrix, the categories with their colours, legend and centroid
// labels, and the Groups menu's commands.
#pragma once

#include <QString>

namespace graphs {

class TGraphMainForm;

class GroupingCommands {
  public:
    explicit GroupingCommands(TGraphMainForm& form) : form_(form) {}
    void makeGroupVariableList();
    void freeLegendLabels();
    void loadRowLabels();
    void makeColorList(bool newLabels);
    void SelectGroupClick();
    bool CkCodingEnabled();
    QString categoryText(int category) const;
    void ReorderCategoriesClick();
    void HideCategoriesClick();
    void LegendEdit();

  private:
    TGraphMainForm& form_;
};

} // namespace graphs
