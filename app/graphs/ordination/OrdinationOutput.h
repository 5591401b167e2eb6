// The output of the 2D ordination graph window: the drawing handed to the
// output service, and Copy and Print, which take the statistics text
// instead of the graph while it is shown.
#pragma once

#include "graphs/common/GraphOutput.h"

namespace graphs {

class TGraphMainForm;

class OrdinationOutput {
  public:
    explicit OrdinationOutput(TGraphMainForm& form) : form_(form) {}
    // What the window hands to its output service: the drawing, its size,
    // background and colour settings.
    GraphOutputSource outputSource();
    void CopyClick(bool asBitmap);
    void PrintClick();

  private:
    TGraphMainForm& form_;
};

} // namespace graphs
