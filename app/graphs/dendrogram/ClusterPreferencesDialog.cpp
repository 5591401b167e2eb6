/*
 * Holds the storing and restoring that the cluster preference dialogs share. Settings and fonts
 * are copied at construction, written to the state by storeUnlessShadesWanted, and put back
 * together with the group coding by RestoreBackup.
 */
#include "graphs/dendrogram/ClusterPreferencesDialog.h"

#include "graphs/common/GraphFontsPage.h"
#include "graphs/common/core/GraphState.h"
#include "matrix/SlotRefusals.h"

#include <QPushButton>
#include <QTabWidget>

namespace graphs {

// The base gets a callback on this object before the members here exist, so it may run only after
// construction.
ClusterPreferencesDialog::ClusterPreferencesDialog(GraphState& state, QWidget* parent)
    : GraphPreferencesDialog([this] { applySettings(); }, parent), state_(state),
      backup_(state.dendrogramOptions), fontsBackup_(state.dendrogramFonts) {}

void ClusterPreferencesDialog::RestoreBackup() {
    state_.dendrogramOptions = backup_;
    state_.dendrogramFonts = fontsBackup_;
    groupBackup_.Restore();
}

bool ClusterPreferencesDialog::storeUnlessShadesWanted(const TDendrogramOptions& shown) {
    // One-colour shading reads best with one shade per category: ask once
    // per showing of the owner whether to change the number of shades.
    if (askedAboutShades_ && !*askedAboutShades_ && shown.GrayScale && shown.ColorCode &&
        legendCategories_ >= 1 && state_.graphOptionExtras.Shades != legendCategories_) {
        *askedAboutShades_ = true;
        // The note is set before asking, so either answer stops the question from coming again
        // until the owner resets it.
        if (tavrel::app::AskGrayScaleShades(legendCategories_)) {
            PreferencesPageControl->setCurrentIndex(0);
            shading_->click();
            return false;
        }
    }
    // Reached when no question was due or the user declined it. Apply is disabled because the
    // state now equals what is shown.
    state_.dendrogramOptions = shown;
    state_.dendrogramFonts = fontsPage_->fonts<kFontCount<TDendrogramOptions>>();
    ApplyButton->setEnabled(false);
    return true;
}

} // namespace graphs
