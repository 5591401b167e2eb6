// The grouping of the 2D ordination graph: the grouping variables of the
// second matrix, the categories with their colours, legend and centroid
// labels, and the Groups menu's commands.
#pragma once

#include "graphs/ordination/OrdinationCommandBase.h"

#include <QString>

namespace graphs {

class GroupingCommands : private OrdinationCommandBase {
  public:
    GroupingCommands(const OrdinationCommandParts& p) : OrdinationCommandBase(p) {}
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
};

} // namespace graphs
