// "Group Colors and Identifiers": the colour of each of the 32 category
// positions (or of the hill-top variables) and the identifiers.
#pragma once

#include "graphs/common/TOrderFormBase.h"

namespace graphs {

class TColorOrderForm : public TOrderFormBase {
    Q_OBJECT
  public:
    explicit TColorOrderForm(GraphState& state, QWidget* parent = nullptr);

    bool HillTopsMode = false;
    // Hill-tops mode: the names of the hill-top variables.
    std::vector<QString> IdentifierTexts;
    // Hill-tops mode: the hill-top legend labels that take the identifiers.
    std::vector<TMyLabel*> HillTopLabels;

  protected:
    OrderArray& colorOrder() const override;
    bool hillTops() const override { return HillTopsMode; }
    const std::vector<QString>& hillTopTexts() const override { return IdentifierTexts; }
    const std::vector<TMyLabel*>& hillTopLabels() const override { return HillTopLabels; }
};

} // namespace graphs
