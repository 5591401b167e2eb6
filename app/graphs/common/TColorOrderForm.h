// "Group Colors and Identifiers": the colour of each of the 32 category
// positions (or of the hill-top variables) and the identifiers.
#pragma once

#include "graphs/common/TOrderFormBase.h"

namespace graphs {

class TColorOrderForm : public TOrderFormBase {
    Q_OBJECT
  public:
    explicit TColorOrderForm(GraphState& state, QWidget* parent = nullptr);

    // Hill-tops mode: the colours of the hill-top variables, `texts` their
    // names and `labels` the hill-top legend labels that take the
    // identifiers.
    void setHillTops(std::vector<QString> texts, std::vector<TMyLabel*> labels = {});

  protected:
    OrderArray& colorOrder() const override;
    bool hillTops() const override { return hillTopsMode_; }
    const std::vector<QString>& hillTopTexts() const override { return identifierTexts_; }
    const std::vector<TMyLabel*>& hillTopLabels() const override { return hillTopLabels_; }

  private:
    bool hillTopsMode_ = false;
    std::vector<QString> identifierTexts_;
    std::vector<TMyLabel*> hillTopLabels_;
};

} // namespace graphs
