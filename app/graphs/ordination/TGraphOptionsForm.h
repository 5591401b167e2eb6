// "Preferences" of the two-dimensional ordination graph: four tabs
// ("Format", "Styles", "Fonts", "Contour Overlay") that edit the graph
// options, the 13 graph fonts and the grouping variable in place. The
// dialog keeps a snapshot taken when it opens: "Apply" stores and shows
// the controls' values while it stays open; Cancel after any change puts
// the snapshot back and shows it; OK stores what is still unapplied, and
// OK without a change closes as Cancel so that the graph is not redrawn.
// Symbols, sizes, line weights, arrowheads and colours are chosen in
// pop-up grids beside their buttons: Enter, a click or leaving takes the
// value, Escape drops it. The pages are built in TGraphOptionsPages.cpp.
#pragma once

#include "graphs/common/GraphPreferencesDialog.h"
#include "graphs/common/core/ColorTables.h"
#include "graphs/common/core/TGraphOptions.h"
#include "graphs/ordination/OrdinationPreferencePickers.h"
#include "graphs/ordination/core/GraphPreferenceSnapshot.h"

#include <functional>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QSpinBox;
class QTabWidget;

namespace tavrel::app {
struct SlotTable;
}

namespace graphs {

struct GraphState;

class PreferenceCommands;

// The "Labels From" value when the dialog opened; -1 once the grouping
// variable or "Labels From" changed, so that the window loads its row
// labels again.
int& LabelsFromAtOpen();

class TGraphOptionsForm : public GraphPreferencesDialog {
    Q_OBJECT
  public:
    // `window` (the graph window's preference commands) gets
    // UpdatePreferences after Apply and after a Cancel that undoes a change.
    TGraphOptionsForm(GraphState& state, tavrel::app::SlotTable& table, PreferenceCommands* window,
                      int tab = 0, QWidget* parent = nullptr);

    // The picker buttons by setting name ("Symbols Row", "Weight Frame", ...).
    QPushButton* pickerButton(const QString& setting) const { return pickers_->button(setting); }
    // The value a picker button's sample holds.
    int sampleValue(const QString& setting) const { return pickers_->value(setting); }
    // The check box or button of a caption on the given tab.
    QCheckBox* checkBox(const QString& caption) const;
    // The colour at pixel column x of the contour colour ramp (0) or the
    // shade ramp (1), as drawn.
    QColor rampPixel(int ramp, int x) const;
    // The colour the contour line and label colour buttons hold.
    TColor ContourLineColor() const { return contourLineColour_; }
    TColor ContourLabelColor() const { return contourLabelColour_; }
    // The working font of a font button (index 0..12).
    TGraphFont workingFont(int index) const { return fonts_[static_cast<std::size_t>(index)]; }

    bool SetOptions() override;
    void GetOptions();
    void FontButtonClick(int index);
    // "All Fonts": the chosen font's name, size or style for all 13 fonts.
    void AllFontsButtonClick();
    void FormatTabDefaults();
    void StylesTabDefaults();
    void FontsTabDefaults();
    void ContourTabDefaults();

    // Closes a shown picker and remembers the tab in view for the window.
    void done(int result) override;

  protected:
    void PageDefaults(int page) override;
    void RestoreBackup() override;
    void keyPressEvent(QKeyEvent* e) override;

  private:
    GraphState& state_;
    struct Binding {
        std::function<void()> load;  // setting -> control
        std::function<void()> store; // control -> setting
    };
    // A check box (or a column of radio buttons) in `parent` bound to a
    // setting; a change marks the dialog changed.
    QCheckBox* addCheck(QGroupBox* parent, const QString& caption, bool TGraphOptions::*m);
    QButtonGroup* addRadios(QGroupBox* parent, const QStringList& items, std::int16_t TGraphOptions::*m);
    // A captioned number field in the group's vertical layout; without a
    // length the field takes the line edit's own limit.
    QLineEdit* addEdit(QGroupBox* parent, const QString& caption, std::string TGraphOptions::*m,
                       int maxLength = 32767);
    void buildFormat(QWidget* tab);
    void buildStyles(QWidget* tab);
    void buildFonts(QWidget* tab);
    void buildContour(QWidget* tab);
    void drawSamples();
    void drawContourSamples();
    // Runs `change` on the controls' values (through the record, which is
    // put back afterwards) and loads the controls from the result.
    void withControls(const std::function<void(TGraphOptions&)>& change);
    void updateFonts();

    PreferenceCommands* window_;
    // The slot records, for the main matrix's entity names.
    tavrel::app::SlotTable& table_;
    GraphPreferenceSnapshot backup_;
    GraphFontArray fonts_;
    std::vector<Binding> bindings_;
    std::vector<QCheckBox*> checks_;
    std::vector<QLabel*> fontLabels_;
    std::vector<QWidget*> columnControls_; // need the column scores
    TColor contourLineColour_ = 0, contourLabelColour_ = 0;
    QLabel* contourLineSample_ = nullptr;
    QLabel* contourLabelSample_ = nullptr;
    std::array<QLabel*, 2> rampImages_{};
    std::array<QHBoxLayout*, 2> rampRows_{};
    // The symbol, size, weight, arrowhead and colour pickers ("Pickers").
    OrdinationPreferencePickers* pickers_;
    QButtonGroup* background_ = nullptr;
    QButtonGroup* labelsFrom_ = nullptr;
    QComboBox* groupingVariable_ = nullptr;
};

} // namespace graphs
