/*
 * Adds a default-colours button and a hill-tops mode to the base order form. The base reaches the
 * colours through colorOrder, which picks one of three arrays in the graph options.
 */
#include "graphs/common/TColorOrderForm.h"

#include <QBoxLayout>
#include <QPushButton>

#include <utility>

namespace graphs {

TColorOrderForm::TColorOrderForm(GraphState& state, QWidget* parent) : TOrderFormBase(state, false, parent) {
    setWindowTitle(QStringLiteral("Group Colors and Identifiers"));
    auto* colours = new QPushButton(QStringLiteral("Default Colors"), this);
    colours->setAutoDefault(false);
    // The cast is unchecked: the base form's layout must be a QBoxLayout.
    static_cast<QBoxLayout*>(layout())->addWidget(colours);
    connect(colours, &QPushButton::clicked, this, [this] { defaultColors(); });
}

void TColorOrderForm::setHillTops(std::vector<QString> texts, std::vector<TMyLabel*> labels) {
    hillTopsMode_ = true;
    identifierTexts_ = std::move(texts);
    hillTopLabels_ = std::move(labels);
}

// Returns the live array by reference, so a change made through it lands directly in the graph
// state.
OrderArray& TColorOrderForm::colorOrder() const {
    // Shades take precedence over hill-top colours.
    if (shadeMode())
        return state_.graphOptions.LegendOneColorOrder;
    if (hillTopsMode_)
        return state_.graphOptions.LegendHillTopsOrder;
    return state_.graphOptions.LegendColorOrder;
}

} // namespace graphs
