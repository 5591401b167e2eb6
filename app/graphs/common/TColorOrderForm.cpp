#include "graphs/common/TColorOrderForm.h"

#include <QBoxLayout>
#include <QPushButton>

namespace graphs {

TColorOrderForm::TColorOrderForm(GraphState& state, QWidget* parent) : TOrderFormBase(state, false, parent) {
    setWindowTitle(QStringLiteral("Group Colors and Identifiers"));
    auto* colours = new QPushButton(QStringLiteral("Default Colors"), this);
    colours->setAutoDefault(false);
    static_cast<QBoxLayout*>(layout())->addWidget(colours);
    connect(colours, &QPushButton::clicked, this, [this] { defaultColors(); });
}

OrderArray& TColorOrderForm::colorOrder() const {
    // Shades take precedence over hill-top colours.
    if (ShadeMode)
        return state_.graphOptions.LegendOneColorOrder;
    if (HillTopsMode)
        return state_.graphOptions.LegendHillTopsOrder;
    return state_.graphOptions.LegendColorOrder;
}

} // namespace graphs
