// The preferences of the species-area curves window on three pages
// ("Format", "Styles", "Fonts"), with Apply, page defaults and all
// defaults. Cancel after Apply takes the window back to the options it had
// when the dialog opened.
#pragma once

#include "graphs/common/core/ColorTables.h"
#include "graphs/common/core/TSpeciesCurvesOptions.h"

#include <QDialog>

#include <array>
#include <functional>
#include <map>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTabWidget;
class RadioGroup;

namespace graphs {

class TSpeciesCurvesOptionsForm : public QDialog {
    Q_OBJECT
  public:
    // noDistanceCurve disables the distance controls; page is the page to
    // show first; updatePreferences redraws the window with the options in
    // force (Apply, and Cancel after Apply).
    TSpeciesCurvesOptionsForm(bool noDistanceCurve, int page, std::function<void()> updatePreferences,
                              QWidget* parent = nullptr);

    // The page shown when the dialog closed.
    int Page() const;
    // Controls into the options and fonts; false (with the message) when
    // nothing is left to plot.
    bool SetOptions();

    QTabWidget* PreferencesPageControl = nullptr;
    std::map<std::string, QCheckBox*> CheckBoxes; // by the option's key
    QPushButton* ApplyButton = nullptr;
    QPushButton* GrayScaleButton = nullptr;
    bool Changed = false;

    void done(int result) override;

  private:
    void GetOptions(const TSpeciesCurvesOptions& o, const SpeciesCurvesFontArray& fonts);
    void ApplyEnableRules();
    void MarkChanged();
    void PageDefaults(int page);
    void UpdateFontSamples();

    bool noDistance_;
    std::function<void()> update_;
    TSpeciesCurvesOptions backup_;
    SpeciesCurvesFontArray backupFonts_;
    ColorTables backupTables_;
    SpeciesCurvesFontArray fonts_;
    bool loading_ = false;
    RadioGroup* background_ = nullptr;
    RadioGroup* tickType_ = nullptr;
    std::array<RadioGroup*, 4> styles_{};
    std::array<QSpinBox*, 7> weights_{};
    std::array<QComboBox*, 4> colors_{};
    std::array<QLabel*, kSpeciesCurvesFontCount> fontSamples_{};
};

} // namespace graphs
