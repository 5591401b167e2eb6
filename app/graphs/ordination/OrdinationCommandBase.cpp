/*
 * Brings a newly chosen overlay into the scatterplot and opens the preferences at a given page.
 */
#include "graphs/ordination/OrdinationCommandBase.h"

#include "graphs/ordination/OrdinationView.h"
#include "graphs/ordination/TScatterPlot.h"
#include "graphs/ordination/core/OrdinationModel.h"

namespace graphs {

void OrdinationCommandBase::showWithLayer(const std::function<void()>& installLayer) {
    // Without a visible plot, the whole plot is drawn and installLayer is not called.
    if (!view_.surface() || !view_.surface()->Visible) {
        view_.setButtonDown(TbScatterplot, true);
        view_.plotScatter();
    } else {
        installLayer();
        view_.relayout();
    }
}

void OrdinationCommandBase::openPreferencesAt(int tab) {
    model_.PreferencesTabIndex = tab;
    view_.openPreferences();
}

} // namespace graphs
