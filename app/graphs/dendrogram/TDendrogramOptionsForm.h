// "Preferences" of the dendrogram window: the part of the shared cluster
// window settings and fonts that the dendrogram uses. Apply and OK store the
// controls; Cancel after a change puts back what was in force when the
// dialog opened, Apply included. The line spacing takes effect at once.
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

class TDendrogramOptionsForm : public GraphPreferencesDialog {
    Q_OBJECT
  public:
    explicit TDendrogramOptionsForm(GraphState& state, QWidget* parent = nullptr, int tab = 0);

    // The window applies the settings in force (Apply, Cancel's restore and
    // every change of the line spacing) and runs the dialogs opened from
    // this one.
    void SetApplySettings(std::function<void()> apply) { applySettings_ = std::move(apply); }
    void SetRunDialog(std::function<int(QDialog&)> run) { runDialog_ = std::move(run); }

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
    void RestoreBackup() override;

  private:
    GraphState& state_;
    void load(const TDendrogramOptions& o, const FontsOf<TDendrogramOptions>& fonts, int tab);
    int runDialog(QDialog& dialog);
    TDendrogramOptions backup_;
    FontsOf<TDendrogramOptions> fontsBackup_;
    GroupCodingBackup groupBackup_{state_};
    std::function<void()> applySettings_;
    std::function<int(QDialog&)> runDialog_;
    int legendCategories_ = 0;
    bool* askedAboutShades_ = nullptr;
    PreferencePickers* pickers_ = nullptr;
    GraphFontsPage* fontsPage_ = nullptr;
    QPushButton* shading_ = nullptr;
    // The controls bound to the options' fields.
    FieldBindings<TDendrogramOptions> fields_;
    // Enables the legend controls by the coding chosen.
    std::function<void()> enable_;
};

} // namespace graphs
