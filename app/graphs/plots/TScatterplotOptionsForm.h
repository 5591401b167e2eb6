// The preferences of the scatterplot window on three pages ("Format",
// "Styles", "Fonts"), with Apply, page defaults and all defaults. Cancel
// after Apply takes the window back to the options, fonts, category tables
// and grouping variable it had when the dialog opened.
#pragma once

#include "graphs/common/core/ColorTables.h"
#include "graphs/common/core/TGraphOptions.h"
#include "graphs/common/core/TScatterplotOptions.h"

#include "base/FieldBindings.h"
#include "graphs/common/GraphPreferencesDialog.h"

#include <QDialog>
#include <QStringList>

#include <array>
#include <functional>
#include <map>
#include <string>

class QCheckBox;
class QComboBox;

namespace graphs {

struct GraphState;

class GraphFontsPage;
class PreferencePickers;

// What the window tells the dialog about itself.
struct ScatterplotPreferencesContext {
    bool dominanceMode = false;
    // Caption of the row symbol and colour buttons and of the label and
    // point boxes: the rows' entity (empty: "Points").
    QString rowEntity;
    // The grouping variables offered and the one in use (empty: no groups).
    QStringList groupVariables;
    int groupVariableIndex = 0;
    int categoryCount = 0;
    bool hullsOn = false;
    int page = 0;
    // The one-colour shading question is asked once per showing.
    bool* shadesAsked = nullptr;
    // Redraws the window with the options in force (Apply, Cancel after Apply).
    std::function<void()> updatePreferences;
    // Makes another grouping variable the one in use.
    std::function<void(int)> selectGroupVariable;
};

class TScatterplotOptionsForm : public GraphPreferencesDialog {
    Q_OBJECT
  public:
    explicit TScatterplotOptionsForm(GraphState& state, ScatterplotPreferencesContext context,
                                     QWidget* parent = nullptr);

    int Page() const;
    // Controls into the options and fonts; false (with the message, on the
    // Format page) when nothing would be plotted.
    bool SetOptions() override;
    void PageDefaults(int page) override;

    // The line weights (frame, ticks, legend frame), the row and centroid
    // symbols and the row symbols' colour come from pop-up pickers opened
    // by their buttons.
    enum {
        FramePicker,
        TicksPicker,
        LegendFramePicker,
        RowSymbolPicker,
        CentroidSymbolPicker,
        RowColorPicker
    };
    int Weight(int i) const;
    int ColorIndex() const;
    void AllFontsButtonClick();

  private:
    GraphState& state_;
    void GetOptions(const TScatterplotOptions& o, const FontsOf<TScatterplotOptions>& fonts);
    TScatterplotOptions ShownOptions() const;
    void RestoreBackup() override;

    ScatterplotPreferencesContext ctx_;
    TScatterplotOptions backup_;
    FontsOf<TScatterplotOptions> backupFonts_;
    ColorTables backupTables_;
    TGraphOptions backupGraph_;
    TGraphOptionExtras backupExtras_;
    int backupGroup_ = 0;
    // The check boxes by the option's key.
    std::map<std::string, QCheckBox*> checks_;
    PreferencePickers* pickers_ = nullptr;
    GraphFontsPage* fontsPage_ = nullptr;
    QComboBox* groupVariable_ = nullptr;
    QCheckBox* equalJittering_ = nullptr;
    // The controls bound to the options' fields (jittering included).
    FieldBindings<TScatterplotOptions> fields_;
    std::function<void()> applyEnableRules_;
};

} // namespace graphs
