// The preferences of the NMS scree plot on three pages ("Format", "Styles",
// "Fonts"): the curves to plot, titles, ticks, legend, background and
// output colours; line styles, weights, symbols and colours; the five
// fonts; and the top of the stress axis of the file shown. Cancel after
// Apply takes the window back to the options it had when the dialog opened.
#pragma once

#include "graphs/common/core/ColorTables.h"
#include "graphs/common/core/TStressOptions.h"

#include <QDialog>

#include <array>
#include <functional>
#include <map>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class RadioGroup;

namespace graphs {

class TStressOptionsForm : public QDialog {
    Q_OBJECT
  public:
    // both: the file holds randomized data; scaleMaximum: the window's axis
    // top, changed on Apply and OK; maxRandom / maxReal: the data's largest
    // randomized and real stress (the least top allowed).
    TStressOptionsForm(bool both, float& scaleMaximum, float maxRandom, float maxReal, int page,
                       std::function<void()> updatePreferences, QWidget* parent = nullptr);

    int Page() const;
    // Controls into the options, fonts and axis top; false (with the
    // message) when nothing is to be plotted or the top is out of range.
    bool SetOptions();

    QTabWidget* PreferencesPageControl = nullptr;
    std::map<std::string, QCheckBox*> CheckBoxes; // by the option's key
    QLineEdit* StressEdit = nullptr;
    QPushButton* ApplyButton = nullptr;
    QPushButton* AllFontsButton = nullptr;
    void AllFontsButtonClick();
    bool Changed = false;

    void done(int result) override;

  private:
    void GetOptions(const TStressOptions& o, const StressFontArray& fonts);
    void ApplyEnableRules();
    void MarkChanged();
    void PageDefaults(int page);
    void UpdateFontSamples();
    float leastMaximum() const;

    bool both_;
    float& scaleMaximum_;
    float maxRandom_, maxReal_;
    std::function<void()> update_;
    TStressOptions backup_;
    StressFontArray backupFonts_;
    ColorTables backupTables_;
    float backupMaximum_;
    StressFontArray fonts_;
    bool loading_ = false;
    RadioGroup* background_ = nullptr;
    RadioGroup* tickType_ = nullptr;
    std::array<RadioGroup*, 2> styles_{};
    std::array<QSpinBox*, 5> weights_{};
    std::array<QSpinBox*, 4> symbols_{}; // shape and size of the randomized, then the real symbol
    std::array<QComboBox*, 4> colors_{};
    std::array<QLabel*, kStressFontCount> fontSamples_{};
};

} // namespace graphs
