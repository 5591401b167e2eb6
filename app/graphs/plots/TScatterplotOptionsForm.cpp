/*
 * Builds the preferences dialog of the scatterplot and moves values between its controls and the
 * shared graph state. The constructor ties each option control to a field of TScatterplotOptions
 * through fields_; GetOptions then loads a record into the controls, and ShownOptions reads them
 * back over a copy of the stored record. SetOptions checks what is shown and writes it to state_,
 * while PageDefaults changes only what is shown. The grouping variable lies outside the record and
 * reaches the caller through ctx_.selectGroupVariable. Copies taken at construction let
 * RestoreBackup undo options that were already applied.
 */
#include "graphs/plots/TScatterplotOptionsForm.h"

#include "base/DialogControls.h"
#include "graphs/common/core/GraphState.h"
#include "graphs/common/GdiCanvas.h"
#include "graphs/common/GraphFontsPage.h"
#include "graphs/common/JitterBars.h"
#include "graphs/common/PreferenceCheckBoxes.h"
#include "graphs/common/PreferencePickers.h"
#include "graphs/common/TGrayScaleForm.h"
#include "graphs/common/TLegendSymbolOrderForm.h"
#include "graphs/common/WeightPickerList.h"
#include "matrix/SlotRefusals.h"
#include "options/RadioGroup.h"
#include "platform/Ui.h"
#include "help/HelpService.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace graphs {

namespace {

using BoolItem = PreferenceCheck<TScatterplotOptions>;

// Check boxes of the "Groups" box.
const BoolItem kGroups[] = {
    {"Color Code", "Color code categories", &TScatterplotOptions::ColorCode},
    {"Symbol Code", "Symbol code categories", &TScatterplotOptions::SymbolCode},
    {"Show Legend", "Show legend", &TScatterplotOptions::ShowLegend},
    {"Show Legend Frame", "Show legend frame", &TScatterplotOptions::ShowLegendFrame},
    {"Group Centroids", "Show centroids", &TScatterplotOptions::GroupCentroids},
    {"Group Centroid Labels", "Show centroid labels", &TScatterplotOptions::GroupCentroidLabels},
    {"Gray Scale", "One color shading", &TScatterplotOptions::GrayScale},
};
// The other check boxes of the "Format" page.
const BoolItem kOthers[] = {
    {"Graph Title", "Graph title", &TScatterplotOptions::GraphTitle},
    {"Axis Titles", "Axis titles", &TScatterplotOptions::AxisTitles},
    {"Tick Marks", "Tick marks", &TScatterplotOptions::TickMarks},
    {"Tick Labels", "Tick labels", &TScatterplotOptions::TickLabels},
    {"Label Every Other Tick", "Label every other tick", &TScatterplotOptions::LabelEveryOtherTick},
    {"Quadrant Labeling", "Quadrant labeling", &TScatterplotOptions::QuadrantLabeling},
    {"Transparent Legends", "Transparent legends", &TScatterplotOptions::TransparentLegends},
    {"Print BW", "Print in black and white", &TScatterplotOptions::PrintBW},
    {"Save BW", "Save in black and white", &TScatterplotOptions::SaveBW},
    {"Copy BW", "Copy in black and white", &TScatterplotOptions::CopyBW},
    {"Hide ToolBar", "Hide toolbar", &TScatterplotOptions::HideToolBar},
    {"Show Hints", "Show graph hints", &TScatterplotOptions::ShowHints},
    {"Transparent Gif", "Save GIF transparent", &TScatterplotOptions::TransparentGif},
};
// The position in this list is the font's index on the Fonts page. Entry 6, Group Centroids, is
// addressed by that number when dominance mode hides it, so a reordering must change the
// constructor too.
const char* const kFontButtons[kFontCount<TScatterplotOptions>] = {
    "Graph Title",   "Row Labels",  "Axis Titles",    "Tick Labels",
    "Legend Labels", "Text Labels", "Group Centroids"};
using ShortField = std::int16_t TScatterplotOptions::*;
// Parallel to kWeightTitles and to pickers 0 to 2: entry 1 is the ticks' weight in the record, in
// the captions and among the pickers. PageDefaults also walks this list to reset the weights.
const ShortField kWeightFields[3] = {&TScatterplotOptions::WeightFrame, &TScatterplotOptions::WeightTicks,
                                     &TScatterplotOptions::WeightLegendFrame};
// Captions in the order of kWeightFields; the constructor adds the weight pickers in this order,
// which makes the index here the picker's number as well.
const char* const kWeightTitles[3] = {"Frame", "Ticks", "Legend Frame"};

// A choice shown clamped to the group's buttons and stored as it is checked.
void bindChoice(FieldBindings<TScatterplotOptions>& fields, RadioGroup* group, ShortField field) {
    // Fits groups of exactly three buttons. A stored 7 shows as button 2 and a stored -1 as button
    // 0; the next store then writes the button's index, so the out-of-range value is replaced in
    // the record.
    fields.add([=](const TScatterplotOptions& o) { group->setIndex(std::clamp<int>(o.*field, 0, 2)); },
               [=](TScatterplotOptions& o) { o.*field = static_cast<std::int16_t>(group->index()); });
}

// A picker's value held in a field.
template <class Field>
void bindPicker(FieldBindings<TScatterplotOptions>& fields, PreferencePickers* pickers, int picker,
                Field TScatterplotOptions::*field) {
    // The lambdas keep the pickers' pointer and the picker's number, so the value is looked up at
    // each load or store. The cast brings the picker's value to the field's own type, which is 16
    // bits wide for the line weights.
    fields.add([=](const TScatterplotOptions& o) { pickers->setValue(picker, o.*field); },
               [=](TScatterplotOptions& o) { o.*field = static_cast<Field>(pickers->value(picker)); });
}

// Object names by which the three weight buttons can be found; the brackets are part of the plain
// text, not an index into anything.
const char* const kWeightButtonNames[3] = {"WeightButtons[0]", "WeightButtons[1]", "WeightButtons[2]"};
const char* const kWeightSampleNames[3] = {"WeightSamples[0]", "WeightSamples[1]", "WeightSamples[2]"};

} // namespace

// The base class is initialised before the members, so updatePreferences is read before context is
// moved into ctx_. The body then keeps an order: create the controls, bind them to option fields,
// load the stored values, and last connect the controls' change signals, so that the first load
// does not pass for an edit by the user.
TScatterplotOptionsForm::TScatterplotOptionsForm(GraphState& state, ScatterplotPreferencesContext context,
                                                 QWidget* parent)
    : GraphPreferencesDialog(context.updatePreferences, parent), state_(state), ctx_(std::move(context)),
      backup_(state_.scatterplotOptions), backupFonts_(state_.scatterplotFonts),
      backupTables_(state_.colorTables), backupGraph_(state_.graphOptions),
      backupExtras_(state_.graphOptionExtras) {
    // The variable in force when the dialog was made. SetOptions moves ctx_.groupVariableIndex on,
    // and RestoreBackup compares the two.
    backupGroup_ = ctx_.groupVariableIndex;
    setObjectName(QStringLiteral("ScatterplotOptionsForm"));
    // What the plotted rows are called in the captions; without a name from the caller they are
    // plain "Points".
    const QString rows = ctx_.rowEntity.isEmpty() ? QStringLiteral("Points") : ctx_.rowEntity;

    // Format.
    auto* format = new QWidget;
    auto* formatLayout = new QGridLayout(format);
    auto* labelBox = new QGroupBox(QStringLiteral("Label Points"), format);
    auto* labelLayout = new QVBoxLayout(labelBox);
    // The two row boxes are in neither table, so they are entered in checks_ by hand here and
    // bound by hand further down. A new box outside the tables needs both steps.
    checks_["Label Points Row"] = new QCheckBox(rows, labelBox);
    labelLayout->addWidget(checks_["Label Points Row"]);
    auto* plotBox = new QGroupBox(QStringLiteral("Plot Points"), format);
    auto* plotLayout = new QVBoxLayout(plotBox);
    checks_["Plot Points Row"] = new QCheckBox(rows, plotBox);
    plotLayout->addWidget(checks_["Plot Points Row"]);
    formatLayout->addWidget(labelBox, 0, 0);
    formatLayout->addWidget(plotBox, 1, 0);
    auto* groupsBox = NewControl<QGroupBox>(format, "GroupsBox", QStringLiteral("Groups"));
    auto* groupsLayout = new QVBoxLayout(groupsBox);
    groupsLayout->addWidget(new QLabel(QStringLiteral("Grouping Variable"), groupsBox));
    groupVariable_ = NewControl<QComboBox>(groupsBox, "GroupVariableComboBox");
    groupVariable_->addItems(ctx_.groupVariables);
    groupsLayout->addWidget(groupVariable_);
    // The key serves three ends: the lookup in checks_, the object name set below, and the literal
    // strings in the enabling rules and SetOptions. Renaming one in the table means renaming it in
    // those strings too.
    for (const BoolItem& b : kGroups) {
        auto* box = new QCheckBox(QString::fromLatin1(b.text), groupsBox);
        groupsLayout->addWidget(box);
        checks_[b.key] = box;
    }
    auto* grayScale = NewControl<QPushButton>(groupsBox, "GrayScaleButton", QStringLiteral("Color Shading"));
    auto* symbolsAndColors =
        NewControl<QPushButton>(groupsBox, "SymbolsAndColorsButton", QStringLiteral("Symbols and Colors"));
    groupsLayout->addWidget(grayScale);
    groupsLayout->addWidget(symbolsAndColors);
    formatLayout->addWidget(groupsBox, 2, 0, 2, 1);
    auto* others = new QVBoxLayout;
    for (const BoolItem& b : kOthers) {
        auto* box = new QCheckBox(QString::fromLatin1(b.text), format);
        others->addWidget(box);
        checks_[b.key] = box;
    }
    // Runs after the last box has been entered in checks_, so the row boxes get their object names
    // along with those from the tables.
    for (auto& [key, box] : checks_)
        box->setObjectName(QString::fromStdString(key));
    formatLayout->addLayout(others, 0, 1, 3, 1);
    // Four buttons, unlike the other choice groups, which is why it gets its own binding below
    // instead of bindChoice.
    auto* background =
        NewControl<RadioGroup>(format, "BackgroundColorGroupBox", QStringLiteral("Background Color"),
                               QStringList{QStringLiteral("White"), QStringLiteral("Gray"),
                                           QStringLiteral("Black"), QStringLiteral("Navy")});
    formatLayout->addWidget(background, 0, 2);
    auto* labelsFrom =
        NewControl<RadioGroup>(format, "LabelsFromRadioGroupBox",
                               ctx_.rowEntity.isEmpty() ? QStringLiteral("Row Labels From")
                                                        : ctx_.rowEntity + QStringLiteral(" Labels From"),
                               QStringList{QStringLiteral("Graph Row File"), QStringLiteral("Second Matrix"),
                                           QStringLiteral("Grouping Variable")});
    formatLayout->addWidget(labelsFrom, 1, 2);
    // The order of the addTab calls sets the page numbers used by ctx_.page, Page and
    // PageDefaults: 0 Format, 1 Styles, 2 Fonts.
    PreferencesPageControl->addTab(format, QStringLiteral("Format"));

    // Styles.
    auto* styles = new QWidget;
    auto* stylesLayout = new QGridLayout(styles);
    auto* frameType = NewControl<RadioGroup>(
        styles, "FrameTypeRadioGroup", QStringLiteral("Frame Type"),
        QStringList{QStringLiteral("Box"), QStringLiteral("Standard XY"), QStringLiteral("Centered XY")});
    auto* tickType = NewControl<RadioGroup>(
        styles, "TickTypeRadioGroup", QStringLiteral("Tick Type"),
        QStringList{QStringLiteral("In"), QStringLiteral("Out"), QStringLiteral("Crossed")});
    stylesLayout->addWidget(frameType, 0, 0);
    stylesLayout->addWidget(tickType, 1, 0);
    pickers_ = new PreferencePickers(state_.colorTables, this);
    pickers_->setObjectName(QStringLiteral("Pickers"));
    auto* weights = new QGroupBox(QStringLiteral("Line Weights"), styles);
    auto* weightsLayout = new QGridLayout(weights);
    // Pickers are numbered in the order they are added. The weights must come first to be 0, 1 and
    // 2; the row symbol, the centroid symbol and the row colour follow, and their named constants
    // have to agree with that order.
    for (int i = 0; i < 3; ++i) {
        pickers_->add(PreferencePickers::Kind::Weight, QString::fromLatin1(kWeightTitles[i]), weightsLayout,
                      i);
        pickers_->entry(i).button->setObjectName(QString::fromLatin1(kWeightButtonNames[i]));
        pickers_->entry(i).sample->setObjectName(QString::fromLatin1(kWeightSampleNames[i]));
    }
    stylesLayout->addWidget(weights, 2, 0);
    auto* symbols = new QGroupBox(QStringLiteral("Symbols"), styles);
    auto* symbolsLayout = new QGridLayout(symbols);
    pickers_->add(PreferencePickers::Kind::Symbol, rows, symbolsLayout, 0);
    pickers_->add(PreferencePickers::Kind::Symbol, QStringLiteral("Group Centroids"), symbolsLayout, 1);
    stylesLayout->addWidget(symbols, 0, 1);
    auto* colours = new QGroupBox(QStringLiteral("Symbol Colors"), styles);
    auto* coloursLayout = new QGridLayout(colours);
    pickers_->add(PreferencePickers::Kind::Color, rows, coloursLayout, 0);
    pickers_->entry(RowColorPicker).button->setObjectName(QStringLiteral("ColorSymbolsRowButton"));
    pickers_->entry(RowColorPicker).sample->setObjectName(QStringLiteral("ColorSymbolsRowSample"));
    pickers_->entry(CentroidSymbolPicker).button->setObjectName(QStringLiteral("CentroidSymbolButton"));
    stylesLayout->addWidget(colours, 1, 1);
    pickers_->weights()->setObjectName(QStringLiteral("WeightsListBox"));
    // Both symbol samples show the row symbols' colour.
    for (int i : {RowSymbolPicker, CentroidSymbolPicker})
        pickers_->entry(i).colorIndex = [this] { return pickers_->value(RowColorPicker); };
    // The samples are drawn as the graph would look, so the pickers ask for the background and the
    // one-colour setting shown at that moment, not for those stored in state_.
    pickers_->background = [background] { return background->index(); };
    pickers_->oneColour = [this] { return checks_.at("Gray Scale")->isChecked(); };
    pickers_->changed = [this] { MarkChanged(); };
    connect(PreferencesPageControl, &QTabWidget::currentChanged, this, [this] { pickers_->redraw(); });
    auto* jitter = new QGroupBox(QStringLiteral("Jittering of Axes"), styles);
    auto* jitterLayout = new QGridLayout(jitter);
    const JitterBars bars(jitter, "XJitterLabel", "YJitterLabel", QStringLiteral("Equal jittering"));
    equalJittering_ = bars.equal;
    // Ticked before followEqually and raiseLowerWhenTicked are set up below, so this tick and the
    // first load leave the two stored percentages as they are, even if they differ.
    equalJittering_->setChecked(true);
    jitterLayout->addWidget(bars.xLabel, 0, 0);
    jitterLayout->addWidget(bars.x, 0, 1);
    jitterLayout->addWidget(bars.yLabel, 1, 0);
    jitterLayout->addWidget(bars.y, 1, 1);
    jitterLayout->addWidget(equalJittering_, 2, 0, 1, 2);
    stylesLayout->addWidget(jitter, 2, 1);
    PreferencesPageControl->addTab(styles, QStringLiteral("Styles"));

    // Fonts.
    QStringList fontCaptions;
    for (const char* c : kFontButtons)
        fontCaptions << QString::fromLatin1(c);
    fontsPage_ = new GraphFontsPage(fontCaptions);
    fontsPage_->changed = [this] { MarkChanged(); };
    PreferencesPageControl->addTab(fontsPage_, QStringLiteral("Fonts"));

    // Dominance curves have no groups and label their points by name.
    if (ctx_.dominanceMode) {
        groupsBox->hide();
        labelsFrom->hide();
        pickers_->entry(CentroidSymbolPicker).button->hide();
        pickers_->entry(CentroidSymbolPicker).sample->hide();
        // Font 6 is Group Centroids, the last entry of kFontButtons; there are no centroids to
        // label in this mode.
        fontsPage_->FontButton(6)->hide();
        fontsPage_->Sample(6)->hide();
    }
    // A page number from the caller outside the three tabs is brought to the nearest one: 5 opens
    // Fonts, -1 opens Format.
    PreferencesPageControl->setCurrentIndex(std::clamp(ctx_.page, 0, 2));

    AddButtonRow(help::ScatterplotPreferences, true);
    // The shading dialog is given state_ itself, not a copy held here. That is why the backups
    // also cover the colour tables and the general graph options, and why the samples are redrawn
    // once it is accepted.
    connect(grayScale, &QPushButton::clicked, this, [this] {
        TGrayScaleForm shading(state_, this);
        if (shading.exec() == QDialog::Accepted) {
            pickers_->redraw();
            MarkChanged();
        }
    });
    connect(symbolsAndColors, &QPushButton::clicked, this, [this, background] {
        TLegendSymbolOrderForm order(state_, this);
        // Passes on the background and one-colour setting as shown, which may not have been
        // applied yet.
        order.setColoring(background->index(), checks_["Gray Scale"]->isChecked());
        if (order.exec() == QDialog::Accepted)
            MarkChanged();
    });

    for (const BoolItem& b : kGroups)
        fields_.flag(checks_.at(b.key), b.field);
    for (const BoolItem& b : kOthers)
        fields_.flag(checks_.at(b.key), b.field);
    fields_.flag(checks_.at("Label Points Row"), &TScatterplotOptions::LabelPointsRow);
    fields_.flag(checks_.at("Plot Points Row"), &TScatterplotOptions::PlotPointsRow);
    // Not bindChoice: its limit of 2 would turn Navy, button 3, into Black. checkedBackground
    // decides which button stands for the stored value.
    fields_.add(
        [background](const TScatterplotOptions& o) { background->setIndex(checkedBackground(o.GraphColor)); },
        [background](TScatterplotOptions& o) {
            o.GraphColor = static_cast<std::int16_t>(background->index());
        });
    bindChoice(fields_, labelsFrom, &TScatterplotOptions::LabelsFrom);
    bindChoice(fields_, frameType, &TScatterplotOptions::FrameType);
    bindChoice(fields_, tickType, &TScatterplotOptions::TickType);
    bindPicker(fields_, pickers_, RowSymbolPicker, &TScatterplotOptions::SymbolsRow);
    bindPicker(fields_, pickers_, CentroidSymbolPicker, &TScatterplotOptions::GroupCentroidsSymbol);
    bindPicker(fields_, pickers_, RowColorPicker, &TScatterplotOptions::ColorSymbolsRow);
    // Here i is both the picker's number and the index into kWeightFields, which holds because the
    // weight pickers were added first.
    for (int i = 0; i < 3; ++i)
        bindPicker(fields_, pickers_, i, kWeightFields[i]);
    bars.bind(fields_);
    // Called long after the constructor has returned, so the local control pointers are captured
    // by value; capturing them by reference would leave them dangling.
    applyEnableRules_ = [=, this] {
        const auto on = [this](const char* key) { return checks_[key]->isChecked(); };
        const bool groups = !ctx_.groupVariables.isEmpty() && !ctx_.dominanceMode;
        groupsBox->setEnabled(groups);
        checks_["Tick Labels"]->setEnabled(on("Tick Marks"));
        checks_["Label Every Other Tick"]->setEnabled(on("Tick Marks"));
        // A legend needs groups that can be told apart, by colour or by symbol. With both codes
        // off, the legend boxes, the shading and the symbol order are all disabled, but their
        // ticks are kept and still stored.
        const bool legend = groups && (on("Color Code") || on("Symbol Code"));
        checks_["Show Legend"]->setEnabled(legend);
        symbolsAndColors->setEnabled(legend);
        checks_["Gray Scale"]->setEnabled(legend);
        grayScale->setEnabled(legend && on("Gray Scale"));
        checks_["Show Legend Frame"]->setEnabled(legend && on("Show Legend"));
        checks_["Transparent Legends"]->setEnabled(legend && on("Show Legend"));
        // groups already implies that dominance mode is off, so this comes down to "not in
        // dominance mode": row labels can be chosen even when there is no grouping variable.
        labelsFrom->setEnabled(groups || !ctx_.dominanceMode);
    };

    // With 3 variables an index of 5 becomes 2. For an empty list the inner max keeps the upper
    // bound at 0 rather than -1, since std::clamp needs a lower bound no greater than the upper
    // one.
    groupVariable_->setCurrentIndex(
        std::clamp(ctx_.groupVariableIndex, 0, std::max(0, int(ctx_.groupVariables.size()) - 1)));
    GetOptions(state_.scatterplotOptions, state_.scatterplotFonts);
    // Any entry counts as a change and enables Apply.
    for (auto& [key, box] : checks_)
        connect(box, &QCheckBox::toggled, this, [this] {
            // Enabling or disabling a box does not toggle it, so running the rules from here
            // cannot call this handler again.
            applyEnableRules_();
            MarkChanged();
        });
    connect(checks_["Gray Scale"], &QCheckBox::toggled, this, [this] { pickers_->redraw(); });
    connect(background, &RadioGroup::indexChanged, this, [this] { pickers_->redraw(); });
    for (RadioGroup* g : {background, labelsFrom, frameType, tickType})
        connect(g, &RadioGroup::indexChanged, this, [this] { MarkChanged(); });
    connect(groupVariable_, &QComboBox::currentIndexChanged, this, [this] { MarkChanged(); });
    // With equal jittering the other bar follows; ticking it raises the
    // lower bar to the higher.
    bars.followEqually(this, [this, bars] {
        // bars is copied into the lambda because the constructor's own object is gone by the time
        // a slider moves.
        bars.showPercents();
        MarkChanged();
    });
    bars.raiseLowerWhenTicked(this);
    // Comes last, when loading and connecting are done, so the dialog starts out with nothing to
    // apply.
    ShownUnchanged();
}

// Takes 0 frame, 1 ticks or 2 legend frame. Gives the weight shown now, which may differ from the
// stored one until it is applied.
int TScatterplotOptionsForm::Weight(int i) const {
    return pickers_->value(i);
}

int TScatterplotOptionsForm::ColorIndex() const {
    return pickers_->value(RowColorPicker);
}

int TScatterplotOptionsForm::Page() const {
    return PreferencesPageControl->currentIndex();
}

void TScatterplotOptionsForm::AllFontsButtonClick() {
    fontsPage_->AllFontsButtonClick();
}

// Shows the given values without touching state_. The enabling rules are run explicitly because a
// check box signals only when its state changes, and during the constructor's call the signals are
// not yet connected. loading_ is set around the whole load to mark these changes as the program's
// own.
void TScatterplotOptionsForm::GetOptions(const TScatterplotOptions& o,
                                         const FontsOf<TScatterplotOptions>& fonts) {
    loading_ = true;
    fields_.load(o);
    pickers_->redraw();
    fontsPage_->setFonts(fonts);
    applyEnableRules_();
    loading_ = false;
}

TScatterplotOptions TScatterplotOptionsForm::ShownOptions() const {
    // Starting from the stored record lets options without a control in this dialog pass through
    // unchanged; a blank record would reset them on Apply.
    TScatterplotOptions o = state_.scatterplotOptions;
    fields_.store(o);
    return o;
}

void TScatterplotOptionsForm::PageDefaults(int page) {
    // Defaults are only shown; Apply or OK puts them in force. The other
    // pages keep what their controls hold.
    TScatterplotOptions shown = ShownOptions();
    const TScatterplotOptions& d = recordDefaults<TScatterplotOptions>();
    // Taken from the page and not from state_, so font edits not yet applied survive when another
    // page is reset.
    FontsOf<TScatterplotOptions> fonts = fontsPage_->fonts<kFontCount<TScatterplotOptions>>();
    if (page == 0) {
        // Walks the same tables that built the boxes, so a box added there is reset here too. The
        // chosen grouping variable is not part of the record and stays as it is.
        for (const BoolItem& b : kGroups)
            shown.*(b.field) = d.*(b.field);
        for (const BoolItem& b : kOthers)
            shown.*(b.field) = d.*(b.field);
        shown.LabelPointsRow = d.LabelPointsRow;
        shown.PlotPointsRow = d.PlotPointsRow;
        shown.GraphColor = d.GraphColor;
        shown.LabelsFrom = d.LabelsFrom;
    } else if (page == 1) {
        shown.FrameType = d.FrameType;
        shown.TickType = d.TickType;
        shown.SymbolsRow = d.SymbolsRow;
        shown.GroupCentroidsSymbol = d.GroupCentroidsSymbol;
        shown.ColorSymbolsRow = d.ColorSymbolsRow;
        for (const ShortField f : kWeightFields)
            shown.*f = d.*f;
        shown.XJitteringPercent = d.XJitteringPercent;
        shown.YJitteringPercent = d.YJitteringPercent;
    } else {
        fonts = fontDefaults<TScatterplotOptions>();
    }
    // Equal jittering is switched off for the load, as the bars would otherwise follow each other:
    // of defaults such as 5 and 10, setting one bar would overwrite the other.
    const bool equal = equalJittering_->isChecked();
    equalJittering_->setChecked(false);
    GetOptions(shown, fonts);
    // With signals blocked the tick comes back without its usual effect of raising the lower bar
    // to the higher, so the defaults just loaded stay as shown.
    equalJittering_->blockSignals(true);
    equalJittering_->setChecked(equal);
    equalJittering_->blockSignals(false);
}

// Returns true once the shown values are stored. On false this method has stored neither options
// nor fonts, and the caller must not treat the settings as applied.
bool TScatterplotOptionsForm::SetOptions() {
    const auto on = [this](const char* key) { return checks_[key]->isChecked(); };
    const bool groups = !ctx_.groupVariables.isEmpty() && !ctx_.dominanceMode;
    // One-colour shading of the categories: offer once per showing to make
    // as many shades as there are categories.
    if (ctx_.shadesAsked && !*ctx_.shadesAsked && groups && on("Gray Scale") && on("Color Code") &&
        ctx_.categoryCount > 0 && state_.graphOptionExtras.Shades != ctx_.categoryCount) {
        *ctx_.shadesAsked = true;
        // With 4 categories and 10 shades the question comes up; with 4 shades it does not. The
        // flag belongs to the caller and is set before asking, so a "no" also ends the asking.
        // After a "yes" the result is false however the shading dialog is closed, and the next
        // attempt passes straight by.
        if (tavrel::app::AskGrayScaleShades(ctx_.categoryCount)) {
            PreferencesPageControl->setCurrentIndex(0);
            TGrayScaleForm shading(state_, this);
            shading.exec();
            return false;
        }
    }
    // Centroids, their labels or hulls are enough to plot without any points, but they count only
    // when there are groups. Without groups a centroid box may still be ticked though disabled, so
    // its tick alone must not pass this test.
    if (!on("Plot Points Row") && !on("Label Points Row") &&
        (!groups || (!on("Group Centroids") && !on("Group Centroid Labels") && !ctx_.hullsOn))) {
        PreferencesPageControl->setCurrentIndex(0);
        platform::ui().messageBox(
            platform::MsgKind::Error,
            QStringLiteral("Nothing to plot. Please check Plot Points and/or Label Points."));
        return false;
    }
    // Stored before the group variable is selected, so the callback below already finds the new
    // options and fonts in state_.
    state_.scatterplotOptions = ShownOptions();
    state_.scatterplotFonts = fontsPage_->fonts<kFontCount<TScatterplotOptions>>();
    if (groups && groupVariable_->currentIndex() != ctx_.groupVariableIndex && ctx_.selectGroupVariable) {
        // Moving the index on keeps a second Apply from selecting the same variable again, and
        // tells RestoreBackup that there is a selection to undo.
        ctx_.groupVariableIndex = groupVariable_->currentIndex();
        ctx_.selectGroupVariable(ctx_.groupVariableIndex);
    }
    ApplyButton->setEnabled(false);
    return true;
}

void TScatterplotOptionsForm::RestoreBackup() {
    // True only if SetOptions has applied another variable; one merely picked in the combo box
    // needs no undoing.
    const bool groupChanged = ctx_.groupVariableIndex != backupGroup_;
    state_.scatterplotOptions = backup_;
    state_.scatterplotFonts = backupFonts_;
    state_.colorTables = backupTables_;
    state_.graphOptions = backupGraph_;
    state_.graphOptionExtras = backupExtras_;
    // Comes after the state has been put back, so the callback works with the restored options and
    // not with the rejected ones.
    if (groupChanged && ctx_.selectGroupVariable)
        ctx_.selectGroupVariable(backupGroup_);
}

} // namespace graphs
