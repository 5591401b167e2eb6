/*
 * Lets the user edit the scree plot's options, fonts and axis top on three tabs. GetOptions puts a
 * record into the controls, SetOptions checks the controls and writes them back, and PageDefaults
 * sends a partly reset copy through GetOptions. Tables of member pointers pair controls with
 * option fields by position, so the tables and the order in which controls are added must agree.
 * The axis top is not part of the options: scaleMaximum_ refers to the caller's variable and has
 * its own backup.
 */
#include "graphs/plots/TStressOptionsForm.h"

#include "base/DecimalEntry.h"
#include "base/DialogControls.h"
#include "graphs/common/core/GraphState.h"
#include "graphs/common/GdiCanvas.h"
#include "graphs/common/GraphFontsPage.h"
#include "graphs/common/PreferenceCheckBoxes.h"
#include "graphs/common/PreferencePickers.h"
#include "base/EntryEdits.h"
#include "options/RadioGroup.h"
#include "platform/Ui.h"
#include "help/HelpService.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>

namespace graphs {

namespace {

using StressBool = PreferenceCheck<TStressOptions>;

// The first text of each row is the key of its box in checks_. leastMaximum, ApplyEnableRules and
// SetOptions look boxes up by the same spelling, so a key must be changed in all these places
// together.
constexpr std::array<StressBool, 4> kStressCurves = {{
    {"Randomized Lines Plot", "Randomized data lines", &TStressOptions::RandomizedLinesPlot},
    {"Real Data Lines Plot", "Real data lines", &TStressOptions::RealDataLinesPlot},
    {"Randomized Symbols Plot", "Randomized data symbols", &TStressOptions::RandomizedSymbolsPlot},
    {"Real Data Symbols Plot", "Real data symbols", &TStressOptions::RealDataSymbolsPlot},
}};
constexpr auto kStressOthers = JoinPreferenceChecks(
    std::array<StressBool, 3>{{
        {"Stress Title", "Graph title", &TStressOptions::StressTitle},
        {"Stress Axis Title", "Stress axis title", &TStressOptions::StressAxisTitle},
        {"Dimensions Axis Title", "Dimensions axis title", &TStressOptions::DimensionsAxisTitle},
    }},
    CurveGraphChecks<TStressOptions>());
// Every box of the dialog, for reading and setting them all.
constexpr auto kStressChecks = JoinPreferenceChecks(kStressCurves, kStressOthers);

using StressShort = std::int16_t TStressOptions::*;
// Index 0 is the randomized data and 1 the real data, here as in the titles and the symbol fields.
// The titles also name the two symbol pickers.
const StressShort kStressStyleFields[2] = {&TStressOptions::RandomizedStyle, &TStressOptions::RealDataStyle};
const char* const kStressStyleTitles[2] = {"Randomized Data", "Real Data"};
// GetOptions and storePickers add the index in this table to FramePicker, so the order here must
// be that of the weight pickers and their titles.
const StressShort kStressWeightFields[5] = {
    &TStressOptions::WeightFrame, &TStressOptions::WeightTicks, &TStressOptions::WeightRandomizedLine,
    &TStressOptions::WeightRealDataLine, &TStressOptions::WeightLegendFrame};
const char* const kStressWeightTitles[5] = {"Frame", "Ticks", "Randomized Data", "Real Data", "Legend Frame"};
const StressShort kSymbolFields[2] = {&TStressOptions::RandomizedSymbol, &TStressOptions::RealDataSymbol};
// Paired in the same way with the pickers from RandomizedLineColorPicker on.
const StressShort kStressColorFields[4] = {
    &TStressOptions::RandomizedLineColor, &TStressOptions::RealDataLineColor,
    &TStressOptions::RandomizedSymbolColor, &TStressOptions::RealDataSymbolColor};
const char* const kStressColorTitles[4] = {"Randomized Data Lines", "Real Data Lines",
                                           "Randomized Data Symbols", "Real Data Symbols"};
// The order is that of the font record as the plot uses it: 0 graph title, 1 axis titles, 2 tick
// labels, 3 legend, 4 free text labels.
const char* const kStressFontButtons[kFontCount<TStressOptions>] = {
    "Graph Title", "Axis Titles", "Tick Labels", "Legend Labels", "Text Labels"};

// Fixed notation with 8 decimals after rounding to 7 significant digits.
QString maximumText(float v) {
    // Rounding to 7 digits first hides the noise of the float: 45.3f is really 45.29999924 at 8
    // decimals, but shows as 45.30000000.
    const double r = std::stod(QString::number(static_cast<double>(v), 'g', 7).toStdString());
    return QString::number(r, 'f', 8);
}

} // namespace

// scaleMaximum_ is bound to the caller's variable, while backupMaximum_ copies its value at
// opening for RestoreBackup.
TStressOptionsForm::TStressOptionsForm(GraphState& state, bool both, float& scaleMaximum, float maxRandom,
                                       float maxReal, int page, std::function<void()> updatePreferences,
                                       QWidget* parent)
    : PlotPreferencesDialog(state, &GraphState::stressOptions, &GraphState::stressFonts,
                            std::move(updatePreferences), parent),
      both_(both), scaleMaximum_(scaleMaximum), maxRandom_(maxRandom), maxReal_(maxReal),
      backupMaximum_(scaleMaximum) {

    // Format.
    auto* format = new QWidget;
    auto* formatLayout = new QGridLayout(format);
    auto* curves = new QGroupBox(QStringLiteral("Curves To Plot"), format);
    AddPreferenceCheckBoxes(kStressCurves, new QVBoxLayout(curves), curves, checks_);
    formatLayout->addWidget(curves, 0, 0);
    auto* maxima = new QGroupBox(QStringLiteral("Scale Maxima"), format);
    auto* maximaLayout = new QHBoxLayout(maxima);
    stress_ = NewControl<QLineEdit>(maxima, "StressEdit");
    tavrel::app::SetDecimalEntry(stress_, tavrel::app::DecimalEntryValidator::Keys::Unsigned);
    maximaLayout->addWidget(new QLabel(QStringLiteral("Stress ="), maxima));
    maximaLayout->addWidget(stress_);
    formatLayout->addWidget(maxima, 1, 0);
    auto* others = new QVBoxLayout;
    AddPreferenceCheckBoxes(kStressOthers, others, format, checks_);
    // pickers_ is created further down, with the Styles tab. The lambda reads the member when it
    // is called, not here.
    others->addWidget(NewShadingButton(state_, format, [this] { pickers_->redraw(); }));
    formatLayout->addLayout(others, 0, 1, 3, 1);
    background_ = NewBackgroundGroup(format);
    formatLayout->addWidget(background_, 2, 0);
    PreferencesPageControl->addTab(format, QStringLiteral("Format"));

    // Styles.
    auto* styles = new QWidget;
    auto* stylesLayout = new QGridLayout(styles);
    for (int i = 0; i < 2; ++i) {
        styles_[static_cast<std::size_t>(i)] =
            new RadioGroup(QString::fromLatin1(kStressStyleTitles[i]), DashStyleNames(), styles);
        stylesLayout->addWidget(styles_[static_cast<std::size_t>(i)], 0, i);
    }
    tickType_ = NewTickTypeGroup(styles);
    stylesLayout->addWidget(tickType_, 0, 2);
    pickers_ = new PreferencePickers(state_.colorTables, this);
    pickers_->setObjectName(QStringLiteral("Pickers"));
    auto* weights = new QGroupBox(QStringLiteral("Line Weights"), styles);
    auto* weightsLayout = new QGridLayout(weights);
    // Weights, symbols and colours are added in the order of their tables, because they are later
    // reached by a first index plus i.
    for (int i = 0; i < 5; ++i)
        pickers_->add(PreferencePickers::Kind::Weight, QString::fromLatin1(kStressWeightTitles[i]),
                      weightsLayout, i);
    stylesLayout->addWidget(weights, 1, 0);
    auto* symbolBox = new QGroupBox(QStringLiteral("Symbols"), styles);
    auto* symbolLayout = new QGridLayout(symbolBox);
    for (int i = 0; i < 2; ++i)
        pickers_->add(PreferencePickers::Kind::Symbol, QString::fromLatin1(kStressStyleTitles[i]),
                      symbolLayout, i);
    stylesLayout->addWidget(symbolBox, 1, 1);
    auto* colors = new QGroupBox(QStringLiteral("Colors"), styles);
    auto* colorsLayout = new QGridLayout(colors);
    for (int i = 0; i < 4; ++i)
        pickers_->add(PreferencePickers::Kind::Color, QString::fromLatin1(kStressColorTitles[i]),
                      colorsLayout, i);
    stylesLayout->addWidget(colors, 1, 2);
    // Each symbol sample shows its symbol in the colour of its symbols.
    pickers_->entry(RandomizedSymbolPicker).colorIndex = [this] {
        return pickers_->value(RandomizedSymbolColorPicker);
    };
    pickers_->entry(RealSymbolPicker).colorIndex = [this] { return pickers_->value(RealSymbolColorPicker); };
    BindPickers(*pickers_, background_, checks_.at("Gray Scale"));
    PreferencesPageControl->addTab(styles, QStringLiteral("Styles"));

    // Fonts.
    AddPlotFontsPage(kStressFontButtons, page);

    AddButtonRow(help::StressPreferences);

    // Runs once all controls exist, since it sets every one of them, and before the handlers below
    // are connected.
    GetOptions(state_.stressOptions, state_.stressFonts);
    stress_->setText(maximumText(scaleMaximum_));
    // A curve switched by the user replaces the text in the field, even a typed one. loading_
    // holds this back while GetOptions sets the boxes itself.
    for (const StressBool& b : kStressCurves)
        connect(checks_[b.key], &QCheckBox::toggled, this, [this] {
            // The least top the curves now allow goes into "Stress =".
            if (!loading_)
                stress_->setText(maximumText(leastMaximum()));
        });
    NameCheckBoxes();
    ConnectChanges(checks_, [this] { ApplyEnableRules(); }, {background_, tickType_, styles_[0], styles_[1]});
    // Qt sends textEdited for typing but not for setText, so filling the field from code does not
    // mark a change through this connection.
    connect(stress_, &QLineEdit::textEdited, this, [this] { MarkChanged(); });
    ShownUnchanged();
}

// Randomized curves count only if the file holds such data. With maxima of 48 randomized and 30
// real, the result is 48 while a randomized box is checked and 30 otherwise, also when no box is
// checked.
float TStressOptionsForm::leastMaximum() const {
    const bool random = both_ && (checks_.at("Randomized Lines Plot")->isChecked() ||
                                  checks_.at("Randomized Symbols Plot")->isChecked());
    return random ? maxRandom_ : maxReal_;
}

// loading_ stays set until all controls are filled, or the curve boxes would overwrite the stress
// text as they change. Stored tick types and line styles are clamped to the buttons that exist.
void TStressOptionsForm::GetOptions(const TStressOptions& o, const FontsOf<TStressOptions>& fonts) {
    loading_ = true;
    ShowPreferenceChecks(kStressChecks, o, checks_);
    background_->setIndex(checkedBackground(o.GraphColor));
    tickType_->setIndex(std::clamp<int>(o.TickType, 0, 2));
    for (int i = 0; i < 2; ++i)
        styles_[static_cast<std::size_t>(i)]->setIndex(std::clamp<int>(o.*kStressStyleFields[i], 0, 4));
    for (int i = 0; i < 5; ++i)
        pickers_->setValue(FramePicker + i, o.*kStressWeightFields[i]);
    for (int i = 0; i < 2; ++i)
        pickers_->setValue(RandomizedSymbolPicker + i, o.*kSymbolFields[i]);
    for (int i = 0; i < 4; ++i)
        pickers_->setValue(RandomizedLineColorPicker + i, o.*kStressColorFields[i]);
    pickers_->redraw();
    fontsPage_->setFonts(fonts);
    // Must follow the filling of the boxes, as the rules read their new state.
    ApplyEnableRules();
    loading_ = false;
}

// Only enables and disables; a disabled box keeps its check mark. That is why SetOptions asks for
// both states.
void TStressOptionsForm::ApplyEnableRules() {
    const auto on = [this](const char* key) { return checks_[key]->isChecked(); };
    // A file without randomized data has no randomized curves to set.
    for (const char* key : {"Randomized Lines Plot", "Randomized Symbols Plot"})
        checks_[key]->setEnabled(both_);
    for (int i : {RandomizedLineColorPicker, RandomizedSymbolColorPicker, RandomizedLinePicker,
                  RandomizedSymbolPicker}) {
        pickers_->entry(i).button->setEnabled(both_);
        pickers_->entry(i).sample->setEnabled(both_);
    }
    styles_[0]->setEnabled(both_);
    checks_["Tick Labels"]->setEnabled(on("Tick Marks"));
    checks_["Label Every Other Tick"]->setEnabled(on("Tick Marks"));
    checks_["Show Legend Frame"]->setEnabled(on("Show Legend"));
    checks_["Transparent Legends"]->setEnabled(on("Show Legend"));
    // The button is looked up by its object name as no member keeps it; if it is not found,
    // nothing happens.
    if (auto* b = findChild<QPushButton*>(QStringLiteral("GrayScaleButton")))
        b->setEnabled(on("Gray Scale"));
}

// Works on a copy: the stored options overlaid with what the controls now show, so unsaved choices
// on the other pages survive. Only the given page's fields are then reset, and the copy is shown
// again. The stored options stay as they are until SetOptions.
void TStressOptionsForm::PageDefaults(int page) {
    TStressOptions shown = options();
    const TStressOptions& d = recordDefaults<TStressOptions>();
    StorePreferenceChecks(kStressChecks, shown, checks_);
    shown.GraphColor = static_cast<std::int16_t>(background_->index());
    shown.TickType = static_cast<std::int16_t>(tickType_->index());
    for (int i = 0; i < 2; ++i)
        shown.*kStressStyleFields[i] =
            static_cast<std::int16_t>(styles_[static_cast<std::size_t>(i)]->index());
    storePickers(shown);
    FontsOf<TStressOptions> fonts = shownFonts();
    QString top = stress_->text();
    if (page == 0) {
        CopyPreferenceChecks(kStressChecks, shown, d);
        shown.GraphColor = d.GraphColor;
        // Chosen by both_ and not by leastMaximum(), which would read boxes that still show the
        // state before the reset.
        top = maximumText(both_ ? maxRandom_ : maxReal_);
    } else if (page == 1) {
        for (const StressShort f : kStressStyleFields)
            shown.*f = d.*f;
        for (const StressShort f : kStressWeightFields)
            shown.*f = d.*f;
        for (const StressShort f : kSymbolFields)
            shown.*f = d.*f;
        for (const StressShort f : kStressColorFields)
            shown.*f = d.*f;
        shown.TickType = d.TickType;
    } else {
        // Any page other than 0 and 1 resets the fonts alone.
        fonts = fontDefaults<TStressOptions>();
    }
    GetOptions(shown, fonts);
    stress_->setText(top);
}

// The counterpart of the picker loops in GetOptions, with the same first indices and tables; a
// picker added to one must be added to the other.
void TStressOptionsForm::storePickers(TStressOptions& o) const {
    for (int i = 0; i < 5; ++i)
        o.*kStressWeightFields[i] = static_cast<std::int16_t>(pickers_->value(FramePicker + i));
    for (int i = 0; i < 2; ++i)
        o.*kSymbolFields[i] = static_cast<std::int16_t>(pickers_->value(RandomizedSymbolPicker + i));
    for (int i = 0; i < 4; ++i)
        o.*kStressColorFields[i] = static_cast<std::int16_t>(pickers_->value(RandomizedLineColorPicker + i));
}

// Both checks come before the first write, so a refused entry returns false with the options,
// fonts and axis top unchanged.
bool TStressOptionsForm::SetOptions() {
    // A disabled box counts as off. For a file without randomized data, a check mark left on a
    // randomized curve therefore does not count as something to plot.
    const auto on = [this](const char* key) {
        QCheckBox* b = checks_[key];
        return b->isEnabled() && b->isChecked();
    };
    if (!on("Randomized Lines Plot") && !on("Real Data Lines Plot") && !on("Randomized Symbols Plot") &&
        !on("Real Data Symbols Plot")) {
        return RefuseOnFirstPage(QStringLiteral("Nothing to plot. Please check one of the Curves To Plot."));
    }
    // The top must not cut off the chosen curves, nor go beyond 100: with a least maximum of 48,
    // an entry of 40 is refused and 60 is taken.
    if (!tavrel::app::CheckRealEdit(stress_->text(), false, leastMaximum(), 100.0f)) {
        // The field is on the first tab, which has to be in front for the focus to be seen.
        PreferencesPageControl->setCurrentIndex(0);
        stress_->setFocus();
        return false;
    }
    // A reference this time, not a copy as in PageDefaults: the lines below change the stored
    // options directly.
    TStressOptions& o = options();
    StorePreferenceChecks(kStressChecks, o, checks_);
    o.GraphColor = static_cast<std::int16_t>(background_->index());
    o.TickType = static_cast<std::int16_t>(tickType_->index());
    for (int i = 0; i < 2; ++i)
        o.*kStressStyleFields[i] = static_cast<std::int16_t>(styles_[static_cast<std::size_t>(i)]->index());
    storePickers(o);
    storeFonts();
    // toFloat reads the C locale's decimal point whatever the user's locale, and would return 0
    // for "45,5". The comma is replaced in a copy, so the field keeps what was typed.
    scaleMaximum_ = QString(stress_->text()).replace(QLatin1Char(','), QLatin1Char('.')).toFloat();
    ApplyButton->setEnabled(false);
    return true;
}

// The axis top is put back separately, as it lies outside the options record. This also undoes any
// rounding that a repaint did while the dialog was open.
void TStressOptionsForm::RestoreBackup() {
    PlotPreferencesDialog::RestoreBackup();
    groupBackup_.Restore();
    scaleMaximum_ = backupMaximum_;
}

} // namespace graphs
