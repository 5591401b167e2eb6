/*
 * Edits the options and fonts of the distributions plot on a Format, a Styles and a fonts page.
 * Tables of member pointers tie check boxes, line weights and colors to fields of the options
 * record, so loading, storing and resetting run over the same rows. GetOptions puts a record into
 * the controls, store reads them back into one, and SetOptions writes the real record once its
 * checks pass. ApplyEnableRules runs after a load or a change to grey out what has no effect.
 */
#include "graphs/plots/TDistributionsOptionsForm.h"

#include "base/DialogControls.h"
#include "graphs/common/core/GraphState.h"
#include "graphs/common/GdiCanvas.h"
#include "graphs/common/GraphFontsPage.h"
#include "graphs/common/PreferenceCheckBoxes.h"
#include "graphs/common/PreferencePickers.h"
#include "graphs/common/TLegendSymbolOrderForm.h"
#include "matrix/SlotRefusals.h"
#include "options/RadioGroup.h"
#include "platform/Ui.h"
#include "help/HelpService.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace graphs {

namespace {

// One check box of the Format page with the field it edits. The key finds the box in checks_; the
// enable rules and SetOptions repeat these strings as literals, so a key has to be changed there
// too.
struct DistributionsCheck {
    const char* key;
    const char* text;
    bool TDistributionsPlotOptions::*field;
    int group; // 0 distributions, 1 groups, 2 other
};

// Boxes appear within their group in the order of these rows. A row added here is created, loaded,
// stored and reset without further code; a dependency on other boxes needs a line in
// ApplyEnableRules.
const DistributionsCheck kBools[] = {
    {"Distributions Points", "Plot points", &TDistributionsPlotOptions::DistributionsPoints, 0},
    {"Distributions Labels", "Label points", &TDistributionsPlotOptions::DistributionsLabels, 0},
    {"Distributions Lines", "Plot lines", &TDistributionsPlotOptions::DistributionsLines, 0},
    {"Color Code", "Color code categories", &TDistributionsPlotOptions::ColorCode, 1},
    {"Symbol Code", "Symbol code categories", &TDistributionsPlotOptions::SymbolCode, 1},
    {"Show Legend", "Show legend", &TDistributionsPlotOptions::ShowLegend, 1},
    {"Show Legend Frame", "Show legend frame", &TDistributionsPlotOptions::ShowLegendFrame, 1},
    {"Transparent Legends", "Transparent legends", &TDistributionsPlotOptions::TransparentLegends, 1},
    {"Gray Scale", "One color shading", &TDistributionsPlotOptions::GrayScale, 1},
    {"Graph Title", "Graph title", &TDistributionsPlotOptions::GraphTitle, 2},
    {"Axis Titles", "Axis titles", &TDistributionsPlotOptions::AxisTitles, 2},
    {"Tick Marks", "Tick marks", &TDistributionsPlotOptions::TickMarks, 2},
    {"Tick Labels", "Tick labels", &TDistributionsPlotOptions::TickLabels, 2},
    {"Label Every Other Tick", "Label every other tick", &TDistributionsPlotOptions::LabelEveryOtherTick, 2},
    {"Print BW", "Print in black and white", &TDistributionsPlotOptions::PrintBW, 2},
    {"Save BW", "Save in black and white", &TDistributionsPlotOptions::SaveBW, 2},
    {"Copy BW", "Copy in black and white", &TDistributionsPlotOptions::CopyBW, 2},
    {"Hide ToolBar", "Hide toolbar", &TDistributionsPlotOptions::HideToolBar, 2},
    {"Show Hints", "Show graph hints", &TDistributionsPlotOptions::ShowHints, 2},
    {"Transparent Gif", "Save GIF transparent", &TDistributionsPlotOptions::TransparentGif, 2},
};

using ShortField = std::int16_t TDistributionsPlotOptions::*;
using IntField = std::int32_t TDistributionsPlotOptions::*;
// Entry i belongs to title i below and to picker FramePicker + i, so the three have to keep one
// order.
const ShortField kWeightFields[4] = {
    &TDistributionsPlotOptions::WeightFrame, &TDistributionsPlotOptions::WeightTicks,
    &TDistributionsPlotOptions::WeightLines, &TDistributionsPlotOptions::WeightLegendFrame};
const char* const kWeightTitles[4] = {"Frame", "Ticks", "Distribution", "Legend Frame"};
// Entry 0 goes with the symbol's color picker, entry 1 with that of the distribution lines.
const IntField kColorFields[2] = {&TDistributionsPlotOptions::ColorSymbols,
                                  &TDistributionsPlotOptions::ColorDistributionsLines};
const char* const kColorTitles[2] = {"Color", "Distribution"};
// Sized by the font count of the options type: a title too many does not compile, one too few
// would leave a null pointer at the end.
const char* const kFontButtons[kFontCount<TDistributionsPlotOptions>] = {
    "Graph Title", "Row Labels", "Axis Titles", "Tick Labels", "Legend Labels", "Text Labels"};

} // namespace

// The base class gets member pointers to this plot's options and fonts within the shared state.
// single_ has to be set before GetOptions runs near the end, as the enable rules read it. Format
// is built before Styles, because binding the pickers needs its background group and Gray Scale
// box.
TDistributionsOptionsForm::TDistributionsOptionsForm(GraphState& state, bool singleMode, int page,
                                                     std::function<void()> updatePreferences, QWidget* parent)
    : PlotPreferencesDialog(state, &GraphState::distributionsPlotOptions, &GraphState::distributionsPlotFonts,
                            std::move(updatePreferences), parent),
      single_(singleMode) {

    // Format.
    auto* format = new QWidget;
    auto* formatLayout = new QGridLayout(format);
    QGroupBox* boxes[3] = {new QGroupBox(QStringLiteral("Distributions"), format),
                           new QGroupBox(QStringLiteral("Groups"), format), nullptr};
    QVBoxLayout* layouts[3] = {new QVBoxLayout(boxes[0]), new QVBoxLayout(boxes[1]), new QVBoxLayout};
    for (const DistributionsCheck& b : kBools) {
        // boxes[2] is null, so the boxes of group 2 get the page itself as parent.
        QWidget* owner = b.group < 2 ? static_cast<QWidget*>(boxes[b.group]) : format;
        auto* box = new QCheckBox(QString::fromLatin1(b.text), owner);
        layouts[b.group]->addWidget(box);
        checks_[b.key] = box;
    }
    symbolsAndColors_ =
        NewControl<QPushButton>(boxes[1], "SymbolsAndColorsButton", QStringLiteral("Symbols and Colors"));
    layouts[1]->addWidget(symbolsAndColors_);
    // The order window gets the background and shading as chosen now, applied or not. pickers_ is
    // read at the click, by which time the Styles page has created it.
    connect(symbolsAndColors_, &QPushButton::clicked, this, [this] {
        TLegendSymbolOrderForm order(state_, this);
        order.setColoring(background_->index(), checks_.at("Gray Scale")->isChecked());
        if (order.exec() == QDialog::Accepted) {
            pickers_->redraw();
            MarkChanged();
        }
    });
    // This is the shading button; the Gray Scale check box that enables it is in checks_.
    grayScale_ = NewShadingButton(state_, boxes[1], [this] { pickers_->redraw(); });
    layouts[1]->addWidget(grayScale_);
    formatLayout->addWidget(boxes[0], 0, 0);
    formatLayout->addWidget(boxes[1], 1, 0);
    // Fills the second column beside the three rows of the first; adding the layout also gives it
    // its parent.
    formatLayout->addLayout(layouts[2], 0, 1, 3, 1);
    background_ = NewBackgroundGroup(format);
    formatLayout->addWidget(background_, 2, 0);
    // Has to stay the first tab, since SetOptions brings up index 0 to show the shading button.
    PreferencesPageControl->addTab(format, QStringLiteral("Format"));

    // Styles.
    auto* styles = new QWidget;
    auto* stylesLayout = new QGridLayout(styles);
    frameType_ = new RadioGroup(
        QStringLiteral("Frame Type"),
        {QStringLiteral("Box"), QStringLiteral("Standard XY"), QStringLiteral("Centered XY")}, styles);
    stylesLayout->addWidget(frameType_, 0, 0);
    tickType_ = NewTickTypeGroup(styles);
    stylesLayout->addWidget(tickType_, 0, 1);
    pickers_ = new PreferencePickers(state_.colorTables, this);
    pickers_->setObjectName(QStringLiteral("Pickers"));
    auto* symbolBox = new QGroupBox(QStringLiteral("Symbol"), styles);
    auto* symbolLayout = new QGridLayout(symbolBox);
    pickers_->add(PreferencePickers::Kind::Symbol, QStringLiteral("Symbol"), symbolLayout, 0);
    pickers_->add(PreferencePickers::Kind::Color, QString::fromLatin1(kColorTitles[0]), symbolLayout, 1);
    stylesLayout->addWidget(symbolBox, 1, 0);
    auto* weights = new QGroupBox(QStringLiteral("Line Weights"), styles);
    auto* weightsLayout = new QGridLayout(weights);
    for (int i = 0; i < 4; ++i)
        pickers_->add(PreferencePickers::Kind::Weight, QString::fromLatin1(kWeightTitles[i]), weightsLayout,
                      i);
    stylesLayout->addWidget(weights, 1, 1);
    auto* colors = new QGroupBox(QStringLiteral("Line Colors"), styles);
    auto* colorsLayout = new QGridLayout(colors);
    pickers_->add(PreferencePickers::Kind::Color, QString::fromLatin1(kColorTitles[1]), colorsLayout, 0);
    stylesLayout->addWidget(colors, 2, 0);
    // A callback, so the symbol picker can ask for the color shown at that moment instead of
    // holding the one from construction.
    pickers_->entry(SymbolPicker).colorIndex = [this] { return pickers_->value(SymbolColorPicker); };
    BindPickers(*pickers_, background_, checks_.at("Gray Scale"));
    PreferencesPageControl->addTab(styles, QStringLiteral("Styles"));

    // Fonts.
    AddPlotFontsPage(kFontButtons, page);

    AddButtonRow(help::DistributionsPreferences);

    // The controls are filled before ConnectChanges, so this first load does not run the handler
    // connected there.
    GetOptions(state_.distributionsPlotOptions, state_.distributionsPlotFonts);
    NameCheckBoxes();
    ConnectChanges(checks_, [this] { ApplyEnableRules(); }, {background_, frameType_, tickType_});
    ShownUnchanged();
}

// Shows the given record without writing to it. PageDefaults passes a mixed record of its own, so
// values have to come from the arguments and not from the state.
void TDistributionsOptionsForm::GetOptions(const TDistributionsPlotOptions& o,
                                           const FontsOf<TDistributionsPlotOptions>& fonts) {
    loading_ = true;
    ShowPreferenceChecks(kBools, o, checks_);
    background_->setIndex(checkedBackground(o.GraphColor));
    // A value outside the three types goes to the nearest: 7 shows as Centered XY, -1 as Box.
    // Storing then writes the shown index.
    frameType_->setIndex(std::clamp<int>(o.FrameType, 0, 2));
    tickType_->setIndex(std::clamp<int>(o.TickType, 0, 2));
    pickers_->setValue(SymbolPicker, o.Symbols);
    for (int i = 0; i < 4; ++i)
        pickers_->setValue(FramePicker + i, o.*kWeightFields[i]);
    pickers_->setValue(SymbolColorPicker, o.*kColorFields[0]);
    pickers_->setValue(LineColorPicker, o.*kColorFields[1]);
    // Comes after both the symbol and its color are set, since the one is drawn with the other.
    pickers_->redraw();
    fontsPage_->setFonts(fonts);
    ApplyEnableRules();
    loading_ = false;
}

// Changes only the enabling. A greyed box keeps its tick and store still writes it, so a dependent
// choice returns with the box it depends on.
void TDistributionsOptionsForm::ApplyEnableRules() {
    const auto on = [this](const char* key) { return checks_[key]->isChecked(); };
    checks_["Tick Labels"]->setEnabled(on("Tick Marks"));
    checks_["Label Every Other Tick"]->setEnabled(on("Tick Marks"));
    // With Color Code on but Show Legend off, legendOn is true while the frame and transparency
    // boxes stay grey. In single mode it is false whatever is ticked, which greys all the controls
    // of the Groups box.
    const bool legendOn = !single_ && (on("Color Code") || on("Symbol Code"));
    checks_["Color Code"]->setEnabled(!single_);
    checks_["Symbol Code"]->setEnabled(!single_);
    checks_["Show Legend"]->setEnabled(legendOn);
    checks_["Gray Scale"]->setEnabled(legendOn);
    symbolsAndColors_->setEnabled(legendOn);
    checks_["Show Legend Frame"]->setEnabled(legendOn && on("Show Legend"));
    checks_["Transparent Legends"]->setEnabled(legendOn && on("Show Legend"));
    grayScale_->setEnabled(legendOn && on("Gray Scale"));
}

// The reverse of GetOptions, without the fonts. The target is a parameter so that PageDefaults can
// collect the shown values in a copy, while SetOptions writes the real record.
void TDistributionsOptionsForm::store(TDistributionsPlotOptions& o) const {
    StorePreferenceChecks(kBools, o, checks_);
    o.GraphColor = static_cast<std::int16_t>(background_->index());
    o.FrameType = static_cast<std::int16_t>(frameType_->index());
    o.TickType = static_cast<std::int16_t>(tickType_->index());
    o.Symbols = static_cast<std::int16_t>(pickers_->value(SymbolPicker));
    for (int i = 0; i < 4; ++i)
        o.*kWeightFields[i] = static_cast<std::int16_t>(pickers_->value(FramePicker + i));
    o.*kColorFields[0] = pickers_->value(SymbolColorPicker);
    o.*kColorFields[1] = pickers_->value(LineColorPicker);
}

// Resets one page in the controls, not in the stored options. The copy supplies fields that have
// no control here, and store lays the shown values over it, so unapplied edits on the other pages
// survive.
void TDistributionsOptionsForm::PageDefaults(int page) {
    TDistributionsPlotOptions shown = options();
    store(shown);
    const TDistributionsPlotOptions& d = recordDefaults<TDistributionsPlotOptions>();
    FontsOf<TDistributionsPlotOptions> fonts = shownFonts();
    if (page == 0) {
        CopyPreferenceChecks(kBools, shown, d);
        shown.GraphColor = d.GraphColor;
    } else if (page == 1) {
        shown.FrameType = d.FrameType;
        shown.TickType = d.TickType;
        shown.Symbols = d.Symbols;
        for (const ShortField f : kWeightFields)
            shown.*f = d.*f;
        for (const IntField f : kColorFields)
            shown.*f = d.*f;
    } else {
        // Any page but 0 and 1 counts as the fonts page; the options then go back as shown.
        fonts = fontDefaults<TDistributionsPlotOptions>();
    }
    // Reloads all the pages, which also fits the enabling to the new ticks.
    GetOptions(shown, fonts);
}

bool TDistributionsOptionsForm::SetOptions() {
    const auto on = [this](const char* key) { return checks_[key]->isChecked(); };
    // One-colour shading reads best with one shade per series: ask once per
    // showing of the window whether to change the number of shades.
    if (shadesAsked_ && !*shadesAsked_ && !single_ && on("Gray Scale") && on("Color Code") &&
        legendEntries_ > 0 && state_.graphOptionExtras.Shades != legendEntries_) {
        *shadesAsked_ = true;
        // Asked with 5 legend entries and 8 shades, for example, but not with 5 and 5. The flag is
        // already set, so the next attempt passes on whatever the answer was.
        if (tavrel::app::AskGrayScaleShades(legendEntries_)) {
            PreferencesPageControl->setCurrentIndex(0);
            // A disabled button ignores click, but the conditions above include those that enable
            // this one.
            grayScale_->click();
            return false;
        }
    }
    // One of the three is enough, so labels alone can be plotted.
    if (!on("Distributions Points") && !on("Distributions Labels") && !on("Distributions Lines")) {
        return RefuseOnFirstPage(QStringLiteral(
            "Nothing to plot. Please check Plot Points and/or Label Points and/or Plot Lines."));
    }
    // Comes after the checks, so an early return leaves the stored options and fonts as they were.
    store(options());
    storeFonts();
    ApplyButton->setEnabled(false);
    return true;
}

// The base class's backup goes back first, then the one held in groupBackup_; undoing takes both.
void TDistributionsOptionsForm::RestoreBackup() {
    PlotPreferencesDialog::RestoreBackup();
    groupBackup_.Restore();
}

} // namespace graphs
