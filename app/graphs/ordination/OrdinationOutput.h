// The output of the 2D ordination graph window: the drawing handed to the
// output service, and Copy and Print, which take the statistics text
// instead of the graph while it is shown.
#pragma once

#include "graphs/common/GraphOutput.h"

namespace graphs {

struct GraphSessionParts;
struct GraphState;
struct OrdinationModel;
class OrdinationView;

class OrdinationOutput {
  public:
    OrdinationOutput(OrdinationModel& model, OrdinationView& view, GraphState& state,
                     const GraphSessionParts& parts)
        : model_(model), view_(view), state_(state), parts_(parts) {}
    // What the window hands to its output service: the drawing, its size,
    // background and colour settings.
    GraphOutputSource outputSource();
    void CopyClick(bool asBitmap);
    void PrintClick();

  private:
    OrdinationModel& model_;
    OrdinationView& view_;
    GraphState& state_;
    const GraphSessionParts& parts_;
};

} // namespace graphs
