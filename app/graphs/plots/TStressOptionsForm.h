// The preferences of the NMS scree plot on three pages ("Format", "Styles",
// "Fonts"): the curves to plot, titles, ticks, legend, background and
// output colours; line styles, weights, symbols and colours; the five
// fonts; and the top of the stress axis of the file shown. Cancel after
// Apply takes the window back to the options it had when the dialog opened.
#pragma once

#include "graphs/common/core/GroupCodingBackup.h"
#include "graphs/common/core/TStressOptions.h"

#include "graphs/plots/PlotPreferencesDialog.h"

#include <array>
#include <functional>

class QLineEdit;

namespace graphs {

class PreferencePickers;

class TStressOptionsForm : public PlotPreferencesDialog<TStressOptions> {
    Q_OBJECT
  public:
    // both: the file holds randomized data; scaleMaximum: the window's axis
    // top, changed on Apply and OK; maxRandom / maxReal: the data's largest
    // randomized and real stress (the least top allowed).
    TStressOptionsForm(GraphState& state, bool both, float& scaleMaximum, float maxRandom, float maxReal,
                       int page, std::function<void()> updatePreferences, QWidget* parent = nullptr);

    // Controls into the options, fonts and axis top; false (with the
    // message) when nothing is to be plotted or the top is out of range.
    bool SetOptions() override;

    // The five line weights, the two symbols and the four colours come
    // from pop-up pickers.
    enum {
        FramePicker,
        TicksPicker,
        RandomizedLinePicker,
        RealLinePicker,
        LegendFramePicker,
        RandomizedSymbolPicker,
        RealSymbolPicker,
        RandomizedLineColorPicker,
        RealLineColorPicker,
        RandomizedSymbolColorPicker,
        RealSymbolColorPicker
    };

  private:
    void GetOptions(const TStressOptions& o, const FontsOf<TStressOptions>& fonts);
    void ApplyEnableRules();
    void PageDefaults(int page) override;
    void RestoreBackup() override;
    void storePickers(TStressOptions& o) const;
    float leastMaximum() const;

    bool both_;
    float& scaleMaximum_;
    float maxRandom_, maxReal_;
    float backupMaximum_;
    GroupCodingBackup groupBackup_{state_};
    std::array<RadioGroup*, 2> styles_{};
    QLineEdit* stress_ = nullptr;
    PreferencePickers* pickers_ = nullptr;
};

} // namespace graphs
