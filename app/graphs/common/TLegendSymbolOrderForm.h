// "Group Symbols, Colors, and Identifiers": the symbol and colour of each of
// the 32 category positions and the categories' identifiers.
#pragma once

#include "graphs/common/TOrderFormBase.h"

namespace graphs {

class TLegendSymbolOrderForm : public TOrderFormBase {
    Q_OBJECT
  public:
    explicit TLegendSymbolOrderForm(GraphState& state, QWidget* parent = nullptr);

    // Identifier i becomes category name i (only when there are categories).
    void defaultIdentifiers();
};

} // namespace graphs
