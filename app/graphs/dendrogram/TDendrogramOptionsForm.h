// "Preferences" of the dendrogram window: the part of the shared cluster
// window settings and fonts that the dendrogram uses. Apply and OK store the
// controls; Cancel after a change puts back what was in force when the
// dialog opened, Apply included. The line spacing takes effect at once.
#pragma once

#include "graphs/dendrogram/ClusterPreferencesDialog.h"

#include <functional>

namespace graphs {

class TDendrogramOptionsForm : public ClusterPreferencesDialog {
    Q_OBJECT
  public:
    explicit TDendrogramOptionsForm(GraphState& state, QWidget* parent = nullptr, int tab = 0);

    // The four line weights and the symbol size, chosen from pop-up pickers.
    enum { ScaleLinePicker, TicksPicker, TreeLinesPicker, LegendFramePicker, SymbolSizePicker };

    // The number of categories in the window's group legend, and the
    // window's note that it asked about the number of one-colour shades
    // since it was shown (the question comes once per showing).
    void SetShadesQuestion(int legendCategories, bool* asked) {
        legendCategories_ = legendCategories;
        askedAboutShades_ = asked;
    }

    // Writes every control to the settings (Apply, and OK while Apply is
    // on). False when the user chose to set the number of shades first:
    // then nothing is stored and the dialog stays open.
    bool SetOptions() override;

  protected:
    void PageDefaults(int page) override;

  private:
    void load(const TDendrogramOptions& o, const FontsOf<TDendrogramOptions>& fonts, int tab);
    // The controls bound to the options' fields.
    FieldBindings<TDendrogramOptions> fields_;
    // Enables the legend controls by the coding chosen.
    std::function<void()> enable_;
};

} // namespace graphs
