// "Preferences" of the two-way dendrogram and the ordered matrix: the
// shared cluster window settings with the matrix coding. The line spacing
// and the dendrogram lengths take effect at once; Cancel after any change
// puts back what was in force when the dialog opened and lays the owner out
// again; OK when nothing changed (or after Apply) ends as Cancel, so the
// owner does not update twice.
#pragma once

#include "graphs/dendrogram/ClusterPreferencesDialog.h"

#include <functional>

namespace graphs {

class TDendrogramTwoWayOptionsForm : public ClusterPreferencesDialog {
    Q_OBJECT
  public:
    enum class Owner { TwoWay, OrderedMatrix };
    TDendrogramTwoWayOptionsForm(GraphState& state, QWidget* parent, int tab, Owner owner,
                                 bool hasNegativeCell);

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

  private:
    void load(const TDendrogramOptions& o, const FontsOf<TDendrogramOptions>& fonts,
              int page); // page -1: every page
    void markChanged();
    bool groupsAvailable_ = false;
    std::int32_t boxColour_ = 0, presenceColour_ = 0; // pending until stored
    bool ownerIsOrderedMatrix_ = false;
    // The controls of the "Format" and "Styles" pages bound to the fields.
    FieldBindings<TDendrogramOptions> pageFields_[2];
    // Enables the controls by the coding chosen and redraws the samples.
    std::function<void()> enable_;
    std::function<void()> drawColourSamples_;
};

} // namespace graphs
