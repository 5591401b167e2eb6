/*
 * Shows the species curve options in a tabbed dialog and writes them back when they are accepted.
 * GetOptions loads an options record into the controls and into the weights and colours held as
 * plain arrays, and SetOptions takes the reverse path into the record in force. PageDefaults
 * combines the two: it gathers what the controls hold, replaces one page's fields with defaults
 * and loads the result through GetOptions again. Tables of member pointers near the top drive the
 * loops, so one index ties a field to its title, button and sample. Both pop-up pickers share
 * popupTarget_ to know which row they are editing.
 */
#include "graphs/plots/TSpeciesCurvesOptionsForm.h"

#include "base/DialogControls.h"
#include "graphs/common/core/GraphState.h"
#include "graphs/common/GdiCanvas.h"
#include "graphs/common/OrderPickerGrid.h"
#include "graphs/common/GraphFontsPage.h"
#include "graphs/common/PreferenceCheckBoxes.h"
#include "graphs/common/WeightPickerList.h"
#include "graphs/common/core/ColorTables.h"
#include "options/RadioGroup.h"
#include "platform/Ui.h"
#include "help/HelpService.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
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

using CurvesBool = PreferenceCheck<TSpeciesCurvesOptions>;

// The check boxes of the "Format" page, by group.
constexpr std::array<CurvesBool, 4> kCurves = {{
    {"Species Plot", "Average number of species", &TSpeciesCurvesOptions::SpeciesPlot},
    {"Distance Plot", "Average distance", &TSpeciesCurvesOptions::DistancePlot},
    {"Species Confidence Plot", "Species confidence bands", &TSpeciesCurvesOptions::SpeciesConfidencePlot},
    {"Distance Confidence Plot", "Distance confidence bands", &TSpeciesCurvesOptions::DistanceConfidencePlot},
}};
// The first string of an entry is the key by which the code below finds the box in checks_, the
// second its caption, so renaming a key means changing the lookups too. A box added to this table
// or to kCurves is loaded, stored and reset to its default with no further code, because those
// steps run over kChecks.
constexpr auto kCurvesOthers = JoinPreferenceChecks(
    JoinPreferenceChecks(
        std::array<CurvesBool, 4>{{
            {"Species Title", "Graph title", &TSpeciesCurvesOptions::SpeciesTitle},
            {"Species Axis Title", "Species axis title", &TSpeciesCurvesOptions::SpeciesAxisTitle},
            {"Distance Axis Title", "Distance axis title", &TSpeciesCurvesOptions::DistanceAxisTitle},
            {"Num Subplots Axis Title", "Number of subplots axis title",
             &TSpeciesCurvesOptions::NumSubplotsAxisTitle},
        }},
        CurveGraphChecks<TSpeciesCurvesOptions>()),
    std::array<CurvesBool, 1>{{{"Hide ToolBar", "Hide toolbar", &TSpeciesCurvesOptions::HideToolBar}}});
// Every box of the dialog, for reading and setting them all.
constexpr auto kChecks = JoinPreferenceChecks(kCurves, kCurvesOthers);

using CurvesShort = std::int16_t TSpeciesCurvesOptions::*;
// The order is shared with kStyleTitles and styles_: entry 2 here, the title "Species Confidence"
// and styles_[2] belong together.
const CurvesShort kStyleFields[4] = {
    &TSpeciesCurvesOptions::SpeciesStyle, &TSpeciesCurvesOptions::DistanceStyle,
    &TSpeciesCurvesOptions::SpeciesConfidenceStyle, &TSpeciesCurvesOptions::DistanceConfidenceStyle};
const char* const kStyleTitles[4] = {"Species Curve", "Distance Curve", "Species Confidence",
                                     "Distance Confidence"};
// The position is the row in kCurvesWeightTitles, weights_ and weightSamples_, and the value
// popupTarget_ takes for a weight. The constructor picks out the distance rows by number, 3 and 5,
// so reordering this table means changing that test as well.
const CurvesShort kCurvesWeightFields[7] = {&TSpeciesCurvesOptions::WeightFrame,
                                            &TSpeciesCurvesOptions::WeightTicks,
                                            &TSpeciesCurvesOptions::WeightSpeciesLine,
                                            &TSpeciesCurvesOptions::WeightDistanceLine,
                                            &TSpeciesCurvesOptions::WeightSpeciesConfidenceLine,
                                            &TSpeciesCurvesOptions::WeightDistanceConfidenceLine,
                                            &TSpeciesCurvesOptions::WeightLegendFrame};
const char* const kCurvesWeightTitles[7] = {
    "Frame", "Ticks", "Species", "Distance", "Species Confidence", "Distance Confidence", "Legend Frame"};
// Same rule as for the weights, with the distance entries at 1 and 3.
const CurvesShort kColorFields[4] = {
    &TSpeciesCurvesOptions::SpeciesColor, &TSpeciesCurvesOptions::DistanceColor,
    &TSpeciesCurvesOptions::SpeciesConfidenceColor, &TSpeciesCurvesOptions::DistanceConfidenceColor};
const char* const kColorTitles[4] = {"Species", "Distance", "Species Confidence", "Distance Confidence"};
// The size comes from the font count of the options type. Fewer than five fonts would not compile,
// while a sixth would leave a null title at the end.
const char* const kCurvesFontButtons[kFontCount<TSpeciesCurvesOptions>] = {
    "Graph Title", "Axis Titles", "Tick Labels", "Legend Labels", "Text Labels"};

} // namespace

// Builds every control first, then loads the values, and only then connects the change handlers.
// The load touches controls on all the pages, and the handlers should react to the user and not to
// the first filling.
TSpeciesCurvesOptionsForm::TSpeciesCurvesOptionsForm(GraphState& state, bool noDistanceCurve, int page,
                                                     std::function<void()> updatePreferences, QWidget* parent)
    : PlotPreferencesDialog(state, &GraphState::speciesCurvesOptions, &GraphState::speciesCurvesFonts,
                            std::move(updatePreferences), parent),
      noDistance_(noDistanceCurve) {

    // Format.
    auto* format = new QWidget;
    auto* formatLayout = new QGridLayout(format);
    auto* curves = new QGroupBox(QStringLiteral("Curves To Plot"), format);
    // This call and the one for kCurvesOthers put their boxes into the same checks_, so a key must
    // be unique across both tables.
    AddPreferenceCheckBoxes(kCurves, new QVBoxLayout(curves), curves, checks_);
    formatLayout->addWidget(curves, 0, 0);
    auto* others = new QVBoxLayout;
    AddPreferenceCheckBoxes(kCurvesOthers, others, format, checks_);
    grayScale_ = NewShadingButton(state_, format, nullptr);
    others->addWidget(grayScale_);
    // Spans two rows, to stand beside both the curves group in row 0 and the background group in
    // row 1.
    formatLayout->addLayout(others, 0, 1, 2, 1);
    background_ = NewBackgroundGroup(format);
    formatLayout->addWidget(background_, 1, 0);
    PreferencesPageControl->addTab(format, QStringLiteral("Format"));

    // Styles.
    auto* styles = new QWidget;
    auto* stylesLayout = new QGridLayout(styles);
    for (int i = 0; i < 4; ++i) {
        styles_[static_cast<std::size_t>(i)] =
            new RadioGroup(QString::fromLatin1(kStyleTitles[i]), DashStyleNames(), styles);
        // Two by two: i = 1 goes to row 0, column 1, and i = 2 to row 1, column 0. Rows 2 and 3
        // are left for the tick type, weights and colours.
        stylesLayout->addWidget(styles_[static_cast<std::size_t>(i)], i / 2, i % 2);
    }
    tickType_ = NewTickTypeGroup(styles);
    stylesLayout->addWidget(tickType_, 2, 0);
    auto* weights = new QGroupBox(QStringLiteral("Line Weights"), styles);
    auto* weightsLayout = new QGridLayout(weights);
    for (int i = 0; i < 7; ++i) {
        auto* button = new QPushButton(QString::fromLatin1(kCurvesWeightTitles[i]), weights);
        auto* sample = new QLabel(weights);
        // The sample is painted at the label's own size, and the first painting happens in this
        // constructor before any layout has run, so the size has to be fixed here.
        sample->setFixedSize(48, 16);
        weightsLayout->addWidget(button, i, 0);
        weightsLayout->addWidget(sample, i, 1);
        button->setObjectName(QStringLiteral("WeightButtons[%1]").arg(i));
        sample->setObjectName(QStringLiteral("WeightSamples[%1]").arg(i));
        weightSamples_[static_cast<std::size_t>(i)] = sample;
        // The distance curves' weights are idle without a distance curve.
        if (i == 3 || i == 5)
            button->setEnabled(!noDistance_);
        // The pickers are created further down. The handler reaches them through this when the
        // button is clicked, so it does not matter that the pointers are still null here.
        connect(button, &QPushButton::clicked, this, [this, i, button] {
            // The list opens beside its button, the current weight selected.
            colorsGrid_->hide();
            // Both pickers read this one index, which is why opening one hides the other: a colour
            // grid left open would apply its pick to the row chosen for a weight.
            popupTarget_ = i;
            // The list is a child of the dialog and not of the page, so the point 2 pixels right
            // of the button is converted to dialog coordinates.
            weightsList_->popUp(button->mapTo(this, QPoint(button->width() + 2, 0)),
                                weights_[static_cast<std::size_t>(i)]);
        });
    }
    stylesLayout->addWidget(weights, 2, 1);
    auto* colors = new QGroupBox(QStringLiteral("Colors"), styles);
    auto* colorsLayout = new QGridLayout(colors);
    for (int i = 0; i < 4; ++i) {
        auto* button = new QPushButton(QString::fromLatin1(kColorTitles[i]), colors);
        auto* sample = new QLabel(colors);
        sample->setFixedSize(32, 16);
        colorsLayout->addWidget(button, i, 0);
        colorsLayout->addWidget(sample, i, 1);
        button->setObjectName(QStringLiteral("ColorButtons[%1]").arg(i));
        sample->setObjectName(QStringLiteral("ColorSamples[%1]").arg(i));
        colorSamples_[static_cast<std::size_t>(i)] = sample;
        // Rows 1 and 3 are the distance curve and its confidence band, as ordered in kColorFields.
        if (i == 1 || i == 3)
            button->setEnabled(!noDistance_);
        connect(button, &QPushButton::clicked, this, [this, i, button] {
            // The grid opens 12 pixels right of its button, 30 below its top.
            weightsList_->hide();
            popupTarget_ = i;
            const QPoint at = button->mapTo(this, QPoint(0, 30));
            colorsGrid_->popUp(QRect(at, QSize(button->width() + 9, button->height())), false,
                               colors_[static_cast<std::size_t>(i)]);
        });
    }
    stylesLayout->addWidget(colors, 3, 0, 1, 2);
    weightsList_ = NewControl<WeightPickerList>(this, "WeightsListBox");
    weightsList_->onPicked = [this](int weight) {
        // The target is -1 until a button has been clicked, and weights_ has seven entries.
        if (popupTarget_ < 0 || popupTarget_ >= 7)
            return;
        // The value is held in the array before the repaint, which reads it from there. The
        // pickers are not among the controls given to ConnectChanges, so a pick has to mark the
        // change itself.
        weights_[static_cast<std::size_t>(popupTarget_)] = weight;
        PaintWeights();
        MarkChanged();
    };
    // Enter in an open picker takes its choice and then closes the dialog
    // with OK, as Enter anywhere else does.
    weightsList_->installEventFilter(this);
    colorsGrid_ = NewControl<OrderPickerGrid>(this, "ColorsDrawGrid");
    colorsGrid_->setMode(OrderPickerGrid::Mode::Colors);
    // Cells take their colours from the same routine as the samples, so the grid follows the
    // shading and background ticked in the dialog even before they are applied.
    colorsGrid_->cellColor = [this](int cell) { return GetColorCode(cell); };
    colorsGrid_->installEventFilter(this);
    colorsGrid_->onPicked = [this](int cell) {
        // A tighter limit than for the weights: the shared index can reach 6 there, but colors_
        // has only four entries.
        if (popupTarget_ < 0 || popupTarget_ >= 4)
            return;
        colors_[static_cast<std::size_t>(popupTarget_)] = cell;
        PaintColors();
        MarkChanged();
    };
    PreferencesPageControl->addTab(styles, QStringLiteral("Styles"));

    // Fonts.
    AddPlotFontsPage(kCurvesFontButtons, page);

    AddButtonRow(help::SpeciesCurvesPreferences, true);

    // Has to follow the building of all the pages, since it fills the fonts page, the pickers'
    // values and the samples, and to precede ConnectChanges.
    GetOptions(state_.speciesCurvesOptions, state_.speciesCurvesFonts);
    // Any entry counts as a change and enables Apply.
    NameCheckBoxes();
    ConnectChanges(checks_, [this] { ApplyEnableRules(); },
                   {background_, tickType_, styles_[0], styles_[1], styles_[2], styles_[3]});
    // The colour samples follow the background and the shading chosen.
    connect(background_, &RadioGroup::indexChanged, this, [this] { PaintColors(); });
    connect(checks_["Gray Scale"], &QCheckBox::toggled, this, [this] { PaintColors(); });
    // The pickers belong to the dialog, so switching the page would not hide them by itself.
    connect(PreferencesPageControl, &QTabWidget::currentChanged, this, [this] {
        weightsList_->hide();
        colorsGrid_->hide();
        PaintColors();
    });
    ShownUnchanged();
}

// Watches the two pickers for Enter without consuming the key. The call to accept() is queued so
// that the picker handles the key first and its onPicked stores the choice; a direct call would
// close the dialog before the pick was made.
bool TSpeciesCurvesOptionsForm::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == weightsList_ || watched == colorsGrid_) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            QMetaObject::invokeMethod(
                this, [this] { accept(); }, Qt::QueuedConnection);
    }
    return QDialog::eventFilter(watched, event);
}

// Loads a record into the dialog, whether the options in force or the mixture PageDefaults
// prepares. In the second case the change handlers are already connected and setting a control can
// fire them midway, so loading_ stays set from start to end.
void TSpeciesCurvesOptionsForm::GetOptions(const TSpeciesCurvesOptions& o,
                                           const FontsOf<TSpeciesCurvesOptions>& fonts) {
    loading_ = true;
    ShowPreferenceChecks(kChecks, o, checks_);
    background_->setIndex(checkedBackground(o.GraphColor));
    tickType_->setIndex(std::clamp<int>(o.TickType, 0, 2));
    // A value outside the choices is shown as the nearest one, so a stored 7 selects index 4 and a
    // stored -1 index 0. SetOptions later writes back the clamped value.
    for (int i = 0; i < 4; ++i)
        styles_[static_cast<std::size_t>(i)]->setIndex(std::clamp<int>(o.*kStyleFields[i], 0, 4));
    // Weights start at 1, so a stored 0 is held as 1.
    for (int i = 0; i < 7; ++i)
        weights_[static_cast<std::size_t>(i)] = std::clamp<int>(o.*kCurvesWeightFields[i], 1, 9);
    for (int i = 0; i < 4; ++i)
        colors_[static_cast<std::size_t>(i)] = std::clamp<int>(o.*kColorFields[i], 0, kCategoryCount - 1);
    PaintWeights();
    // Comes after the check boxes, the background and colors_ are set, because the colour of each
    // sample depends on all three.
    PaintColors();
    fontsPage_->setFonts(fonts);
    ApplyEnableRules();
    loading_ = false;
}

// Derives which controls are usable from the current ticks. A disabled box keeps its tick, and the
// helper looks at the tick alone, so the distance rules must test noDistance_ as well: "Distance
// Plot" may still be ticked in a window without that curve.
void TSpeciesCurvesOptionsForm::ApplyEnableRules() {
    const auto on = [this](const char* key) { return checks_[key]->isChecked(); };
    checks_["Distance Plot"]->setEnabled(!noDistance_);
    checks_["Distance Confidence Plot"]->setEnabled(!noDistance_);
    grayScale_->setEnabled(on("Gray Scale"));
    checks_["Tick Labels"]->setEnabled(on("Tick Marks"));
    checks_["Label Every Other Tick"]->setEnabled(on("Tick Marks"));
    checks_["Show Legend Frame"]->setEnabled(on("Show Legend"));
    checks_["Transparent Legends"]->setEnabled(on("Show Legend"));
    // Either the curve or its band is enough to make use of the axis, so the title is offered if
    // one of them is ticked.
    checks_["Species Axis Title"]->setEnabled(on("Species Plot") || on("Species Confidence Plot"));
    checks_["Distance Axis Title"]->setEnabled(!noDistance_ &&
                                               (on("Distance Plot") || on("Distance Confidence Plot")));
}

// Clamping keeps any cell number inside the tables. Shading wins over the background, which
// matters only for the category colours. The method is const, hence at() for the lookup, as
// operator[] could insert an entry.
TColor TSpeciesCurvesOptionsForm::GetColorCode(int index) const {
    const int k = std::clamp(index, 0, kCategoryCount - 1);
    if (checks_.at("Gray Scale")->isChecked())
        return state_.colorTables.shade[static_cast<std::size_t>(k)];
    return colorOfIndex(state_.colorTables, k, checkedBackground(background_->index()));
}

void TSpeciesCurvesOptionsForm::PaintColors() {
    for (int i = 0; i < 4; ++i) {
        QPixmap swatch(colorSamples_[static_cast<std::size_t>(i)]->size());
        swatch.fill(toQColor(GetColorCode(colors_[static_cast<std::size_t>(i)])));
        colorSamples_[static_cast<std::size_t>(i)]->setPixmap(swatch);
    }
    // The grid's cells use GetColorCode too and go stale for the same reasons as the samples.
    colorsGrid_->update();
}

// Redraws all seven samples even when one weight was picked, so that loading and picking can share
// it.
void TSpeciesCurvesOptionsForm::PaintWeights() {
    const QColor face = palette().color(QPalette::Button);
    for (int i = 0; i < 7; ++i) {
        QLabel* l = weightSamples_[static_cast<std::size_t>(i)];
        l->setPixmap(WeightPickerList::Sample(weights_[static_cast<std::size_t>(i)], l->size(), face));
    }
}

// Page 0 is "Format", 1 is "Styles" and any other number resets the fonts. The work is done on a
// local copy, so the options in force stay as they are.
void TSpeciesCurvesOptionsForm::PageDefaults(int page) {
    // Defaults are only shown; Apply or OK puts them in force.
    TSpeciesCurvesOptions shown = options();
    const TSpeciesCurvesOptions& d = recordDefaults<TSpeciesCurvesOptions>();
    // Start from what the controls hold, so other pages keep their entries.
    StorePreferenceChecks(kChecks, shown, checks_);
    shown.GraphColor = static_cast<std::int16_t>(background_->index());
    shown.TickType = static_cast<std::int16_t>(tickType_->index());
    for (int i = 0; i < 4; ++i)
        shown.*kStyleFields[i] = static_cast<std::int16_t>(styles_[static_cast<std::size_t>(i)]->index());
    for (int i = 0; i < 7; ++i)
        shown.*kCurvesWeightFields[i] = static_cast<std::int16_t>(weights_[static_cast<std::size_t>(i)]);
    for (int i = 0; i < 4; ++i)
        shown.*kColorFields[i] = static_cast<std::int16_t>(colors_[static_cast<std::size_t>(i)]);
    // Read from the controls, so that resetting another page does not lose font choices not yet
    // applied.
    FontsOf<TSpeciesCurvesOptions> fonts = shownFonts();
    if (page == 0) {
        CopyPreferenceChecks(kChecks, shown, d);
        shown.GraphColor = d.GraphColor;
    } else if (page == 1) {
        for (const CurvesShort f : kStyleFields)
            shown.*f = d.*f;
        for (const CurvesShort f : kCurvesWeightFields)
            shown.*f = d.*f;
        for (const CurvesShort f : kColorFields)
            shown.*f = d.*f;
        // The tick type is reset here and not with page 0 because its group sits on the "Styles"
        // page.
        shown.TickType = d.TickType;
    } else {
        fonts = fontDefaults<TSpeciesCurvesOptions>();
    }
    // Reloads all pages, the untouched ones with the values just gathered from them.
    GetOptions(shown, fonts);
}

// Checks before it writes, so a refusal leaves the options in force unchanged.
bool TSpeciesCurvesOptionsForm::SetOptions() {
    // Unlike the helper in ApplyEnableRules, this one also requires the box to be enabled. With no
    // distance curve, a ticked but disabled "Distance Plot" therefore does not count as something
    // to plot.
    const auto on = [this](const char* key) {
        QCheckBox* b = checks_[key];
        return b->isEnabled() && b->isChecked();
    };
    if (!on("Species Plot") && !on("Distance Plot") && !on("Species Confidence Plot") &&
        !on("Distance Confidence Plot")) {
        return RefuseOnFirstPage(QStringLiteral("Nothing to plot. Please check one of the Curves To Plot."));
    }
    // A reference, so the assignments below change the record in force directly.
    TSpeciesCurvesOptions& o = options();
    StorePreferenceChecks(kChecks, o, checks_);
    o.GraphColor = static_cast<std::int16_t>(background_->index());
    o.TickType = static_cast<std::int16_t>(tickType_->index());
    for (int i = 0; i < 4; ++i)
        o.*kStyleFields[i] = static_cast<std::int16_t>(styles_[static_cast<std::size_t>(i)]->index());
    for (int i = 0; i < 7; ++i)
        o.*kCurvesWeightFields[i] = static_cast<std::int16_t>(weights_[static_cast<std::size_t>(i)]);
    for (int i = 0; i < 4; ++i)
        o.*kColorFields[i] = static_cast<std::int16_t>(colors_[static_cast<std::size_t>(i)]);
    storeFonts();
    // The record now matches the controls, leaving nothing to apply until the next change.
    ApplyButton->setEnabled(false);
    return true;
}

} // namespace graphs
