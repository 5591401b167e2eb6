// The preferences of the species-area curves window on three pages
// ("Format", "Styles", "Fonts"), with Apply, page defaults and all
// defaults. Cancel after Apply takes the window back to the options it had
// when the dialog opened.
#pragma once

#include "graphs/common/core/TSpeciesCurvesOptions.h"

#include "graphs/plots/PlotPreferencesDialog.h"

#include <array>
#include <functional>

class QLabel;

namespace graphs {

class OrderPickerGrid;
class WeightPickerList;

class TSpeciesCurvesOptionsForm : public PlotPreferencesDialog<TSpeciesCurvesOptions> {
    Q_OBJECT
  public:
    // noDistanceCurve disables the distance controls; page is the page to
    // show first; updatePreferences redraws the window with the options in
    // force (Apply, and Cancel after Apply).
    TSpeciesCurvesOptionsForm(GraphState& state, bool noDistanceCurve, int page,
                              std::function<void()> updatePreferences, QWidget* parent = nullptr);

    // Controls into the options and fonts; false (with the message) when
    // nothing is left to plot.
    bool SetOptions() override;

    // The line weights ("Frame", "Ticks", "Species", "Distance", "Species
    // Confidence", "Distance Confidence", "Legend Frame") and the curve
    // colours ("Species", "Distance", "Species Confidence", "Distance
    // Confidence") held: each button opens its pop-up picker beside it; the
    // samples show the values held.
    int Weight(int i) const { return weights_[static_cast<std::size_t>(i)]; }
    int ColorIndex(int i) const { return colors_[static_cast<std::size_t>(i)]; }
    // The colour a colour index shows in the dialog: the shade table while
    // "One color shading" is ticked, else the category colours for the
    // background chosen in the dialog.
    TColor GetColorCode(int index) const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void GetOptions(const TSpeciesCurvesOptions& o, const FontsOf<TSpeciesCurvesOptions>& fonts);
    void ApplyEnableRules();
    void PageDefaults(int page) override;
    void PaintColors();
    void PaintWeights();

    bool noDistance_;
    std::array<RadioGroup*, 4> styles_{};
    std::array<int, 7> weights_{};
    std::array<int, 4> colors_{};
    int popupTarget_ = -1;
    QPushButton* grayScale_ = nullptr;
    std::array<QLabel*, 7> weightSamples_{};
    std::array<QLabel*, 4> colorSamples_{};
    WeightPickerList* weightsList_ = nullptr;
    OrderPickerGrid* colorsGrid_ = nullptr;
};

} // namespace graphs
