// "Preferences" of the two-way dendrogram and the ordered matrix: the
// shared cluster window settings with the matrix coding. The line spacing
// and the dendrogram lengths take effect at once; Cancel after any change
// puts back what was in force when the dialog opened and lays the owner out
// again; OK when nothing changed (or after Apply) ends as Cancel, so the
// owner does not update twice.
#pragma once

#include "base/FieldBindings.h"
#include "graphs/common/GraphPreferencesDialog.h"
#include "graphs/common/core/GroupCodingBackup.h"
#include "graphs/common/core/TDendrogramOptions.h"

#include <functional>
#include <utility>

class QPushButton;

namespace graphs {

struct GraphState;

class GraphFontsPage;
class PreferencePickers;

class TDendrogramTwoWayOptionsForm : public GraphPreferencesDialog {
    Q_OBJECT
  public:
    enum class Owner { TwoWay, OrderedMatrix };
    TDendrogramTwoWayOptionsForm(GraphState& state, QWidget* parent, int tab, Owner owner,
                                 bool hasNegativeCell);

    // The owner lays itself out with the settings in force.
    void SetApplySettings(std::function<void()> apply) { applySettings_ = std::move(apply); }
    // Runs the dialogs this one opens (default: exec).
    void SetRunDialog(std::function<int(QDialog&)> run) { runDialog_ = std::move(run); }
    // The owner's group coding: whether the second matrix offers grouping
    // variables, the number of categories in its legend, and its note that
    // it asked about the number of one-colour shades since it was shown.
    void SetGroupCoding(bool available, int legendCategories, bool* askedAboutShades);

    // The six line weights and the symbol size come from pop-up pickers.
    enum {
        ScaleLinePicker,
        TicksPicker,
        TreeLinesPicker,
        LegendFramePicker,
        MatrixElementPicker,
        OutlineWeightPicker,
        SymbolSizePicker
    };

    int CurrentTab() const;
    // False when the user chose to set the number of shades first: then
    // nothing is stored and the dialog stays open.
    bool SetOptions() override;

  protected:
    void PageDefaults(int page) override;
    void RestoreBackup() override;

  private:
    GraphState& state_;
    void load(const TDendrogramOptions& o, const FontsOf<TDendrogramOptions>& fonts,
              int page); // page -1: every page
    void markChanged();
    int runDialog(QDialog& d);
    TDendrogramOptions backup_;
    FontsOf<TDendrogramOptions> fontsBackup_;
    GroupCodingBackup groupBackup_{state_};
    bool groupsAvailable_ = false;
    int legendCategories_ = 0;
    bool* askedAboutShades_ = nullptr;
    std::int32_t boxColour_ = 0, presenceColour_ = 0; // pending until stored
    bool ownerIsOrderedMatrix_ = false;
    std::function<void()> applySettings_;
    std::function<int(QDialog&)> runDialog_;
    PreferencePickers* pickers_ = nullptr;
    GraphFontsPage* fontsPage_ = nullptr;
    QPushButton* shading_ = nullptr;
    // The controls of the "Format" and "Styles" pages bound to the fields.
    FieldBindings<TDendrogramOptions> pageFields_[2];
    // Enables the controls by the coding chosen and redraws the samples.
    std::function<void()> enable_;
    std::function<void()> drawColourSamples_;
};

} // namespace graphs
