// The grouping of the 2D ordination graph: the grouping variables of the
// second matrix, the categories with their colours, legend and centroid
// labels, and the Groups menu's commands.
#pragma once

#include <QString>

namespace graphs {

struct GraphSessionParts;
struct GraphState;
struct OrdinationModel;
class OrdinationView;

class GroupingCommands {
  public:
    GroupingCommands(OrdinationModel& model, OrdinationView& view, GraphState& state,
                     const GraphSessionParts& parts)
        : model_(model), view_(view), state_(state), parts_(parts) {}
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
    OrdinationModel& model_;
    OrdinationView& view_;
    GraphState& state_;
    const GraphSessionParts& parts_;
};

} // namespace graphs
