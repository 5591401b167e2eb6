#include "graphs/common/TColorOrderForm.h"

#include <QBoxLayout>
#include <QPushButton>

namespace graphs {

TColorOrderForm::TColorOrderForm(QWidget* parent) : TOrderFormBase(false, parent) {
    setWindowTitle(QStringLiteral("Group Colors and Identifiers"));
    auto* colours = new QPushButton(QStringLiteral("Default Colors"), this);
    colours->setAutoDefault(false);
    static_cast<QBoxLayout*>(layout())->addWidget(colours);
    connect(colours, &QPushButton::clicked, this, [this] { defaultColors(); });
}

OrderArray& TColorOrderForm::colorOrder() const {
    // Shades take precedence over hill-top colours.
    if (ShadeMode)
        return GraphOptions().LegendOneColorOrder;
    if (HillTopsMode)
        return GraphOptions().LegendHillTopsOrder;
    return GraphOptions().LegendColorOrder;
}

} // namespace graphs
