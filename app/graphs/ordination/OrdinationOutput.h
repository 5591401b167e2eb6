// The output of the 2D ordination graph window: the drawing handed to the
// output service, and Copy and Print, which take the statistics text
// instead of the graph while it is shown.
#pragma once

#include "graphs/ordination/OrdinationCommandBase.h"

#include "graphs/common/GraphOutput.h"

namespace graphs {

class OrdinationOutput : private OrdinationCommandBase {
  public:
    OrdinationOutput(const OrdinationCommandParts& p) : OrdinationCommandBase(p) {}
    // What the window hands to its output service: the drawing, its size,
    // background and colour settings.
    GraphOutputSource outputSource();
    void CopyClick(bool asBitmap);
    void PrintClick();

  private:
};

} // namespace graphs
