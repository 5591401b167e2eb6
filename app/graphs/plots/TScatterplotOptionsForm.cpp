#include "graphs/plots/TScatterplotOptionsForm.h"

#include "graphs/common/core/GraphState.h"
#include "graphs/common/GdiCanvas.h"
#include "graphs/common/GraphFontsPage.h"
#include "graphs/common/PreferencePickers.h"
#include "graphs/common/TGrayScaleForm.h"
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

struct BoolItem {
    const char* key;
    const char* text;
    bool TScatterplotOptions::*field;
};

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
const char* const kFontButtons[kFontCount<TScatterplotOptions>] = {
    "Graph Title",   "Row Labels",  "Axis Titles",    "Tick Labels",
    "Legend Labels", "Text Labels", "Group Centroids"};
using ShortField = std::int16_t TScatterplotOptions::*;
const ShortField kWeightFields[3] = {&TScatterplotOptions::WeightFrame, &TScatterplotOptions::WeightTicks,
                                     &TScatterplotOptions::WeightLegendFrame};
const char* const kWeightTitles[3] = {"Frame", "Ticks", "Legend Frame"};

} // namespace

TScatterplotOptionsForm::TScatterplotOptionsForm(GraphState& state, ScatterplotPreferencesContext context,
                                                 QWidget* parent)
    : GraphPreferencesDialog(context.updatePreferences, parent), state_(state), ctx_(std::move(context)),
      backup_(state_.scatterplotOptions), backupFonts_(state_.scatterplotFonts),
      backupTables_(state_.colorTables), backupGraph_(state_.graphOptions),
      backupExtras_(state_.graphOptionExtras) {
    backupGroup_ = ctx_.groupVariableIndex;
    setObjectName(QStringLiteral("ScatterplotOptionsForm"));
    const QString rows = ctx_.rowEntity.isEmpty() ? QStringLiteral("Points") : ctx_.rowEntity;

    // Format.
    auto* format = new QWidget;
    auto* formatLayout = new QGridLayout(format);
    auto* labelBox = new QGroupBox(QStringLiteral("Label Points"), format);
    auto* labelLayout = new QVBoxLayout(labelBox);
    CheckBoxes["Label Points Row"] = new QCheckBox(rows, labelBox);
    labelLayout->addWidget(CheckBoxes["Label Points Row"]);
    auto* plotBox = new QGroupBox(QStringLiteral("Plot Points"), format);
    auto* plotLayout = new QVBoxLayout(plotBox);
    CheckBoxes["Plot Points Row"] = new QCheckBox(rows, plotBox);
    plotLayout->addWidget(CheckBoxes["Plot Points Row"]);
    formatLayout->addWidget(labelBox, 0, 0);
    formatLayout->addWidget(plotBox, 1, 0);
    GroupsBox = new QGroupBox(QStringLiteral("Groups"), format);
    auto* groupsLayout = new QVBoxLayout(GroupsBox);
    groupsLayout->addWidget(new QLabel(QStringLiteral("Grouping Variable"), GroupsBox));
    GroupVariableComboBox = new QComboBox(GroupsBox);
    GroupVariableComboBox->addItems(ctx_.groupVariables);
    groupsLayout->addWidget(GroupVariableComboBox);
    for (const BoolItem& b : kGroups) {
        auto* box = new QCheckBox(QString::fromLatin1(b.text), GroupsBox);
        groupsLayout->addWidget(box);
        CheckBoxes[b.key] = box;
    }
    GrayScaleButton = new QPushButton(QStringLiteral("Color Shading"), GroupsBox);
    SymbolsAndColorsButton = new QPushButton(QStringLiteral("Symbols and Colors"), GroupsBox);
    groupsLayout->addWidget(GrayScaleButton);
    groupsLayout->addWidget(SymbolsAndColorsButton);
    formatLayout->addWidget(GroupsBox, 2, 0, 2, 1);
    auto* others = new QVBoxLayout;
    for (const BoolItem& b : kOthers) {
        auto* box = new QCheckBox(QString::fromLatin1(b.text), format);
        others->addWidget(box);
        CheckBoxes[b.key] = box;
    }
    formatLayout->addLayout(others, 0, 1, 3, 1);
    BackgroundColorGroupBox = new RadioGroup(
        QStringLiteral("Background Color"),
        {QStringLiteral("White"), QStringLiteral("Gray"), QStringLiteral("Black"), QStringLiteral("Navy")},
        format);
    formatLayout->addWidget(BackgroundColorGroupBox, 0, 2);
    LabelsFromRadioGroupBox =
        new RadioGroup(ctx_.rowEntity.isEmpty() ? QStringLiteral("Row Labels From")
                                                : ctx_.rowEntity + QStringLiteral(" Labels From"),
                       {QStringLiteral("Graph Row File"), QStringLiteral("Second Matrix"),
                        QStringLiteral("Grouping Variable")},
                       format);
    formatLayout->addWidget(LabelsFromRadioGroupBox, 1, 2);
    PreferencesPageControl->addTab(format, QStringLiteral("Format"));

    // Styles.
    auto* styles = new QWidget;
    auto* stylesLayout = new QGridLayout(styles);
    FrameTypeRadioGroup = new RadioGroup(
        QStringLiteral("Frame Type"),
        {QStringLiteral("Box"), QStringLiteral("Standard XY"), QStringLiteral("Centered XY")}, styles);
    TickTypeRadioGroup =
        new RadioGroup(QStringLiteral("Tick Type"),
                       {QStringLiteral("In"), QStringLiteral("Out"), QStringLiteral("Crossed")}, styles);
    stylesLayout->addWidget(FrameTypeRadioGroup, 0, 0);
    stylesLayout->addWidget(TickTypeRadioGroup, 1, 0);
    Pickers = new PreferencePickers(state_.colorTables, this);
    auto* weights = new QGroupBox(QStringLiteral("Line Weights"), styles);
    auto* weightsLayout = new QGridLayout(weights);
    for (int i = 0; i < 3; ++i) {
        Pickers->add(PreferencePickers::Kind::Weight, QString::fromLatin1(kWeightTitles[i]), weightsLayout,
                     i);
        WeightButtons[static_cast<std::size_t>(i)] = Pickers->entry(i).button;
        WeightSamples[static_cast<std::size_t>(i)] = Pickers->entry(i).sample;
    }
    stylesLayout->addWidget(weights, 2, 0);
    auto* symbols = new QGroupBox(QStringLiteral("Symbols"), styles);
    auto* symbolsLayout = new QGridLayout(symbols);
    Pickers->add(PreferencePickers::Kind::Symbol, rows, symbolsLayout, 0);
    Pickers->add(PreferencePickers::Kind::Symbol, QStringLiteral("Group Centroids"), symbolsLayout, 1);
    stylesLayout->addWidget(symbols, 0, 1);
    auto* colours = new QGroupBox(QStringLiteral("Symbol Colors"), styles);
    auto* coloursLayout = new QGridLayout(colours);
    Pickers->add(PreferencePickers::Kind::Color, rows, coloursLayout, 0);
    ColorSymbolsRowButton = Pickers->entry(RowColorPicker).button;
    ColorSymbolsRowSample = Pickers->entry(RowColorPicker).sample;
    CentroidSymbolButton = Pickers->entry(CentroidSymbolPicker).button;
    stylesLayout->addWidget(colours, 1, 1);
    WeightsListBox = Pickers->weights();
    ColorsDrawGrid = Pickers->colours();
    // Both symbol samples show the row symbols' colour.
    for (int i : {RowSymbolPicker, CentroidSymbolPicker})
        Pickers->entry(i).colorIndex = [this] { return Pickers->value(RowColorPicker); };
    Pickers->background = [this] { return BackgroundColorGroupBox->index(); };
    Pickers->oneColour = [this] { return CheckBoxes.at("Gray Scale")->isChecked(); };
    Pickers->changed = [this] { MarkChanged(); };
    connect(PreferencesPageControl, &QTabWidget::currentChanged, this, [this] { Pickers->redraw(); });
    auto* jitter = new QGroupBox(QStringLiteral("Jittering of Axes"), styles);
    auto* jitterLayout = new QGridLayout(jitter);
    XTrackBar = new QSlider(Qt::Horizontal, jitter);
    YTrackBar = new QSlider(Qt::Horizontal, jitter);
    for (QSlider* s : {XTrackBar, YTrackBar})
        s->setRange(1, 20);
    XJitterLabel = new QLabel(jitter);
    YJitterLabel = new QLabel(jitter);
    EqualJitteringCheckBox = new QCheckBox(QStringLiteral("Equal jittering"), jitter);
    EqualJitteringCheckBox->setChecked(true);
    jitterLayout->addWidget(XJitterLabel, 0, 0);
    jitterLayout->addWidget(XTrackBar, 0, 1);
    jitterLayout->addWidget(YJitterLabel, 1, 0);
    jitterLayout->addWidget(YTrackBar, 1, 1);
    jitterLayout->addWidget(EqualJitteringCheckBox, 2, 0, 1, 2);
    stylesLayout->addWidget(jitter, 2, 1);
    PreferencesPageControl->addTab(styles, QStringLiteral("Styles"));

    // Fonts.
    QStringList fontCaptions;
    for (const char* c : kFontButtons)
        fontCaptions << QString::fromLatin1(c);
    FontsPage = new GraphFontsPage(fontCaptions);
    for (int i = 0; i < kFontCount<TScatterplotOptions>; ++i)
        FontButtons[static_cast<std::size_t>(i)] = FontsPage->FontButton(i);
    AllFontsButton = FontsPage->AllFontsButton;
    FontsPage->changed = [this] { MarkChanged(); };
    PreferencesPageControl->addTab(FontsPage, QStringLiteral("Fonts"));

    // Dominance curves have no groups and label their points by name.
    if (ctx_.dominanceMode) {
        GroupsBox->hide();
        LabelsFromRadioGroupBox->hide();
        CentroidSymbolButton->hide();
        Pickers->entry(CentroidSymbolPicker).sample->hide();
        FontButtons[6]->hide();
        FontsPage->Sample(6)->hide();
    }
    PreferencesPageControl->setCurrentIndex(std::clamp(ctx_.page, 0, 2));

    AddButtonRow(help::ScatterplotPreferences, true);
    connect(GrayScaleButton, &QPushButton::clicked, this, [this] {
        TGrayScaleForm shading(state_, this);
        if (shading.exec() == QDialog::Accepted) {
            Pickers->redraw();
            MarkChanged();
        }
    });
    connect(SymbolsAndColorsButton, &QPushButton::clicked, this, [this] {
        TLegendSymbolOrderForm order(state_, this);
        order.BackgroundSetting = BackgroundColorGroupBox->index();
        order.ShadeMode = CheckBoxes["Gray Scale"]->isChecked();
        if (order.exec() == QDialog::Accepted)
            MarkChanged();
    });

    GroupVariableComboBox->setCurrentIndex(
        std::clamp(ctx_.groupVariableIndex, 0, std::max(0, int(ctx_.groupVariables.size()) - 1)));
    GetOptions(state_.scatterplotOptions, state_.scatterplotFonts);
    // Any entry counts as a change and enables Apply.
    for (auto& [key, box] : CheckBoxes)
        connect(box, &QCheckBox::toggled, this, [this] {
            ApplyEnableRules();
            MarkChanged();
        });
    connect(CheckBoxes["Gray Scale"], &QCheckBox::toggled, this, [this] { Pickers->redraw(); });
    connect(BackgroundColorGroupBox, &RadioGroup::indexChanged, this, [this] { Pickers->redraw(); });
    for (RadioGroup* g :
         {BackgroundColorGroupBox, LabelsFromRadioGroupBox, FrameTypeRadioGroup, TickTypeRadioGroup})
        connect(g, &RadioGroup::indexChanged, this, [this] { MarkChanged(); });
    connect(GroupVariableComboBox, &QComboBox::currentIndexChanged, this, [this] { MarkChanged(); });
    // With equal jittering the other bar follows; ticking it raises the
    // lower bar to the higher.
    connect(XTrackBar, &QSlider::valueChanged, this, [this](int v) {
        if (EqualJitteringCheckBox->isChecked() && YTrackBar->value() != v)
            YTrackBar->setValue(v);
        UpdateJittering();
        MarkChanged();
    });
    connect(YTrackBar, &QSlider::valueChanged, this, [this](int v) {
        if (EqualJitteringCheckBox->isChecked() && XTrackBar->value() != v)
            XTrackBar->setValue(v);
        UpdateJittering();
        MarkChanged();
    });
    connect(EqualJitteringCheckBox, &QCheckBox::toggled, this, [this](bool on) {
        if (!on)
            return;
        const int high = std::max(XTrackBar->value(), YTrackBar->value());
        XTrackBar->setValue(high);
        YTrackBar->setValue(high);
    });
    Changed = false;
    ApplyButton->setEnabled(false);
}

int TScatterplotOptionsForm::Weight(int i) const {
    return Pickers->value(i);
}

int TScatterplotOptionsForm::ColorIndex() const {
    return Pickers->value(RowColorPicker);
}

int TScatterplotOptionsForm::Page() const {
    return PreferencesPageControl->currentIndex();
}

void TScatterplotOptionsForm::AllFontsButtonClick() {
    FontsPage->AllFontsButtonClick();
}

void TScatterplotOptionsForm::GetOptions(const TScatterplotOptions& o,
                                         const FontsOf<TScatterplotOptions>& fonts) {
    loading_ = true;
    for (const BoolItem& b : kGroups)
        CheckBoxes[b.key]->setChecked(o.*(b.field));
    for (const BoolItem& b : kOthers)
        CheckBoxes[b.key]->setChecked(o.*(b.field));
    CheckBoxes["Label Points Row"]->setChecked(o.LabelPointsRow);
    CheckBoxes["Plot Points Row"]->setChecked(o.PlotPointsRow);
    BackgroundColorGroupBox->setIndex(checkedBackground(o.GraphColor));
    LabelsFromRadioGroupBox->setIndex(std::clamp<int>(o.LabelsFrom, 0, 2));
    FrameTypeRadioGroup->setIndex(std::clamp<int>(o.FrameType, 0, 2));
    TickTypeRadioGroup->setIndex(std::clamp<int>(o.TickType, 0, 2));
    Pickers->setValue(RowSymbolPicker, o.SymbolsRow);
    Pickers->setValue(CentroidSymbolPicker, o.GroupCentroidsSymbol);
    Pickers->setValue(RowColorPicker, o.ColorSymbolsRow);
    for (int i = 0; i < 3; ++i)
        Pickers->setValue(i, o.*kWeightFields[i]);
    Pickers->redraw();
    XTrackBar->setValue(std::clamp(o.XJitteringPercent, 1, 20));
    YTrackBar->setValue(std::clamp(o.YJitteringPercent, 1, 20));
    FontsPage->setFonts(fonts);
    UpdateJittering();
    ApplyEnableRules();
    loading_ = false;
}

TScatterplotOptions TScatterplotOptionsForm::ShownOptions() const {
    TScatterplotOptions o = state_.scatterplotOptions;
    const auto checked = [this](const char* key) { return CheckBoxes.at(key)->isChecked(); };
    for (const BoolItem& b : kGroups)
        o.*(b.field) = checked(b.key);
    for (const BoolItem& b : kOthers)
        o.*(b.field) = checked(b.key);
    o.LabelPointsRow = checked("Label Points Row");
    o.PlotPointsRow = checked("Plot Points Row");
    o.GraphColor = static_cast<std::int16_t>(BackgroundColorGroupBox->index());
    o.LabelsFrom = static_cast<std::int16_t>(LabelsFromRadioGroupBox->index());
    o.FrameType = static_cast<std::int16_t>(FrameTypeRadioGroup->index());
    o.TickType = static_cast<std::int16_t>(TickTypeRadioGroup->index());
    o.SymbolsRow = static_cast<std::int16_t>(Pickers->value(RowSymbolPicker));
    o.GroupCentroidsSymbol = Pickers->value(CentroidSymbolPicker);
    o.ColorSymbolsRow = Pickers->value(RowColorPicker);
    for (int i = 0; i < 3; ++i)
        o.*kWeightFields[i] = static_cast<std::int16_t>(Pickers->value(i));
    o.XJitteringPercent = XTrackBar->value();
    o.YJitteringPercent = YTrackBar->value();
    return o;
}

void TScatterplotOptionsForm::ApplyEnableRules() {
    const auto on = [this](const char* key) { return CheckBoxes[key]->isChecked(); };
    const bool groups = !ctx_.groupVariables.isEmpty() && !ctx_.dominanceMode;
    GroupsBox->setEnabled(groups);
    CheckBoxes["Tick Labels"]->setEnabled(on("Tick Marks"));
    CheckBoxes["Label Every Other Tick"]->setEnabled(on("Tick Marks"));
    const bool legend = groups && (on("Color Code") || on("Symbol Code"));
    CheckBoxes["Show Legend"]->setEnabled(legend);
    SymbolsAndColorsButton->setEnabled(legend);
    CheckBoxes["Gray Scale"]->setEnabled(legend);
    GrayScaleButton->setEnabled(legend && on("Gray Scale"));
    CheckBoxes["Show Legend Frame"]->setEnabled(legend && on("Show Legend"));
    CheckBoxes["Transparent Legends"]->setEnabled(legend && on("Show Legend"));
    LabelsFromRadioGroupBox->setEnabled(groups || !ctx_.dominanceMode);
}

void TScatterplotOptionsForm::UpdateJittering() {
    XJitterLabel->setText(QStringLiteral("X: %1%").arg(XTrackBar->value()));
    YJitterLabel->setText(QStringLiteral("Y: %1%").arg(YTrackBar->value()));
}

void TScatterplotOptionsForm::PageDefaults(int page) {
    // Defaults are only shown; Apply or OK puts them in force. The other
    // pages keep what their controls hold.
    TScatterplotOptions shown = ShownOptions();
    const TScatterplotOptions& d = recordDefaults<TScatterplotOptions>();
    FontsOf<TScatterplotOptions> fonts = FontsPage->fonts<kFontCount<TScatterplotOptions>>();
    if (page == 0) {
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
    const bool equal = EqualJitteringCheckBox->isChecked();
    EqualJitteringCheckBox->setChecked(false);
    GetOptions(shown, fonts);
    EqualJitteringCheckBox->blockSignals(true);
    EqualJitteringCheckBox->setChecked(equal);
    EqualJitteringCheckBox->blockSignals(false);
}

bool TScatterplotOptionsForm::SetOptions() {
    const auto on = [this](const char* key) { return CheckBoxes[key]->isChecked(); };
    const bool groups = !ctx_.groupVariables.isEmpty() && !ctx_.dominanceMode;
    // One-colour shading of the categories: offer once per showing to make
    // as many shades as there are categories.
    if (ctx_.shadesAsked && !*ctx_.shadesAsked && groups && on("Gray Scale") && on("Color Code") &&
        ctx_.categoryCount > 0 && state_.graphOptionExtras.Shades != ctx_.categoryCount) {
        *ctx_.shadesAsked = true;
        if (tavrel::app::AskGrayScaleShades(ctx_.categoryCount)) {
            PreferencesPageControl->setCurrentIndex(0);
            TGrayScaleForm shading(state_, this);
            shading.exec();
            return false;
        }
    }
    if (!on("Plot Points Row") && !on("Label Points Row") &&
        (!groups || (!on("Group Centroids") && !on("Group Centroid Labels") && !ctx_.hullsOn))) {
        PreferencesPageControl->setCurrentIndex(0);
        platform::ui().messageBox(
            platform::MsgKind::Error,
            QStringLiteral("Nothing to plot. Please check Plot Points and/or Label Points."));
        return false;
    }
    state_.scatterplotOptions = ShownOptions();
    state_.scatterplotFonts = FontsPage->fonts<kFontCount<TScatterplotOptions>>();
    if (groups && GroupVariableComboBox->currentIndex() != ctx_.groupVariableIndex &&
        ctx_.selectGroupVariable) {
        ctx_.groupVariableIndex = GroupVariableComboBox->currentIndex();
        ctx_.selectGroupVariable(ctx_.groupVariableIndex);
    }
    ApplyButton->setEnabled(false);
    return true;
}

void TScatterplotOptionsForm::RestoreBackup() {
    const bool groupChanged = ctx_.groupVariableIndex != backupGroup_;
    state_.scatterplotOptions = backup_;
    state_.scatterplotFonts = backupFonts_;
    state_.colorTables = backupTables_;
    state_.graphOptions = backupGraph_;
    state_.graphOptionExtras = backupExtras_;
    if (groupChanged && ctx_.selectGroupVariable)
        ctx_.selectGroupVariable(backupGroup_);
}

} // namespace graphs
