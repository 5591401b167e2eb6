/*
 * Adds three reset buttons for symbols, colours and identifiers to the shared order dialog. The
 * base supplies the layout, the category names and the symbol and colour resets; only the
 * identifier reset is worked out here.
 */
#include "graphs/common/TLegendSymbolOrderForm.h"

#include "platform/TextCodec.h"

#include <QHBoxLayout>
#include <QLayout>
#include <QPushButton>

namespace graphs {

TLegendSymbolOrderForm::TLegendSymbolOrderForm(GraphState& state, QWidget* parent)
    : TOrderFormBase(state, true, parent) {
    setWindowTitle(QStringLiteral("Group Symbols, Colors, and Identifiers"));
    setHelpTopic(help::LegendSymbolOrder);
    auto* row = new QHBoxLayout;
    auto* symbols = new QPushButton(QStringLiteral("Default Symbols"), this);
    auto* colours = new QPushButton(QStringLiteral("Default Colors"), this);
    auto* ids = new QPushButton(QStringLiteral("Default Identifiers"), this);
    for (QPushButton* b : {symbols, colours, ids}) {
        // Without this, Enter in the dialog could press a reset button, since push buttons in a
        // QDialog are auto-default.
        b->setAutoDefault(false);
        row->addWidget(b);
    }
    // The cast is unchecked, so the base constructor must have installed a box layout by now.
    static_cast<QBoxLayout*>(layout())->addLayout(row);
    connect(symbols, &QPushButton::clicked, this, [this] { defaultSymbols(); });
    connect(colours, &QPushButton::clicked, this, [this] { defaultColors(); });
    connect(ids, &QPushButton::clicked, this, [this] { defaultIdentifiers(); });
}

void TLegendSymbolOrderForm::defaultIdentifiers() {
    const std::vector<std::string>* names = categoryNames();
    if (!names || names->empty())
        return;
    // Stops at the 32 category positions; with only three names, identifiers 0 to 2 are set and
    // the others stay unchanged.
    for (std::size_t i = 0; i < names->size() && i < 32; ++i)
        setIdentifier(static_cast<int>(i), platform::fromFileText((*names)[i]));
}

} // namespace graphs
