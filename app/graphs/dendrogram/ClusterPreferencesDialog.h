// What the preference dialogs of the cluster windows (the dendrogram, and
// the two-way dendrogram with the ordered matrix) share: they edit the same
// cluster window settings and fonts, keep a copy of both and of the group
// coding for Cancel, let the owner apply the settings in force and run the
// dialogs they open, and ask once per showing of the owner whether to set
// the number of one-colour shades before storing.
#pragma once

#include "base/FieldBindings.h"
#include "graphs/common/GraphPreferencesDialog.h"
#include "graphs/common/PreferencePickers.h"
#include "graphs/common/core/GroupCodingBackup.h"
#include "graphs/common/core/TDendrogramOptions.h"

#include <functional>
#include <utility>

class QPushButton;

namespace graphs {

struct GraphState;

class GraphFontsPage;

class ClusterPreferencesDialog : public GraphPreferencesDialog {
    Q_OBJECT
  public:
    // The owner lays itself out with the settings in force (Apply, Cancel's
    // restore and the settings that take effect at once).
    void SetApplySettings(std::function<void()> apply) { applySettings_ = std::move(apply); }
    // Runs the dialogs this one opens (default: exec).
    void SetRunDialog(std::function<int(QDialog&)> run) { runDialog_ = std::move(run); }

  protected:
    ClusterPreferencesDialog(GraphState& state, QWidget* parent);

    void applySettings() const {
        if (applySettings_)
            applySettings_();
    }
    int runDialog(QDialog& dialog) const { return runDialog_ ? runDialog_(dialog) : dialog.exec(); }
    void RestoreBackup() override;
    // Stores `shown` and the fonts shown, unless the user chose to set the
    // number of one-colour shades first (then the shading dialog opens on
    // the first page and nothing is stored).
    bool storeUnlessShadesWanted(const TDendrogramOptions& shown);

    // A picker's value held in a field of the settings.
    template <class Field, class Part>
    static void bindPicker(FieldBindings<TDendrogramOptions>& fields, PreferencePickers* pickers, int picker,
                           Field Part::*field) {
        fields.add([=](const TDendrogramOptions& o) { pickers->setValue(picker, o.*field); },
                   [=](TDendrogramOptions& o) { o.*field = static_cast<Field>(pickers->value(picker)); });
    }

    GraphState& state_;
    TDendrogramOptions backup_;
    FontsOf<TDendrogramOptions> fontsBackup_;
    GroupCodingBackup groupBackup_{state_};
    // The owner's number of legend categories and its note that it asked
    // about the number of shades since it was shown.
    int legendCategories_ = 0;
    bool* askedAboutShades_ = nullptr;
    PreferencePickers* pickers_ = nullptr;
    GraphFontsPage* fontsPage_ = nullptr;
    QPushButton* shading_ = nullptr;

  private:
    std::function<void()> applySettings_;
    std::function<int(QDialog&)> runDialog_;
};

} // namespace graphs
