// The four pages of the 2D graph preferences: their controls, each bound
// to its setting (load and store), and the rules that enable them.
#include "graphs/ordination/TGraphOptionsForm.h"

#include "base/DecimalEntry.h"
#include "base/DialogControls.h"

#include "graphs/common/core/GraphState.h"
#include "graphs/common/GdiCanvas.h"
#include "graphs/common/PlotDrawing.h"
#include "graphs/common/TAllFontsForm.h"
#include "graphs/common/TGrayScaleForm.h"
#include "graphs/common/TLegendSymbolOrderForm.h"
#include "graphs/common/core/ColorTables.h"
#include "base/core/GraphFileReader.h"
#include "graphs/common/core/GroupCoding.h"
#include "graphs/common/core/PreferencePickerGrid.h"
#include "graphs/ordination/TFlexQueryForm.h"
#include "graphs/ordination/PreferenceCommands.h"
#include "matrix/core/SlotTable.h"
#include "graphs/ordination/core/OrdinationModel.h"
#include "graphs/ordination/core/ContourLines.h"
#include "base/Locale.h"
#include "base/core/EntryChecks.h"
#include "matrix/SlotRefusals.h"
#include "matrix/core/TChildParams.h"

#include "platform/TextCodec.h"
#include "platform/Ui.h"
#include "help/HelpService.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>
#include <utility>

namespace graphs {
namespace {

namespace app = tavrel::app;

// The returned function keeps a reference to the record and reads the field when called. That lets
// the pickers load the values withControls puts there for a moment; the record is assigned to and
// not replaced, so the reference stays good as long as the graph state lives.
template <class T> std::function<int()> getter(const TGraphOptions& o, T TGraphOptions::*m) {
    return [&o, m] { return static_cast<int>(o.*m); };
}
// The counterpart of getter: the picker's int is cast to the field's own type without a range
// check, so the picker must offer values that fit.
template <class T> std::function<void(int)> setter(TGraphOptions& o, T TGraphOptions::*m) {
    return [&o, m](int v) { o.*m = static_cast<T>(v); };
}

// An entity without a name falls back to a plain word, so that captions and box titles are not
// left blank.
QString entityOr(const std::string& entity, const char* fallback) {
    return entity.empty() ? QString::fromLatin1(fallback) : platform::fromFileText(entity);
}

// What the main matrix calls its rows and columns, as the page captions use.
struct EntityCaptions {
    QString row, column;
};
// Read while a page is being built, so the captions keep the names the matrix had when the dialog
// opened.
EntityCaptions mainEntityCaptions(app::SlotTable& table) {
    const app::TChildParams& main = table.record(app::MainSlot);
    return {entityOr(main.rowEntity, "Rows"), entityOr(main.columnEntity, "Columns")};
}

// A titled group at (row, column) of a page's grid, holding `layout`.
QGroupBox* addGroupBox(QWidget* tab, QGridLayout* grid, const QString& title, int row, int column,
                       QLayout* layout) {
    // setLayout hands the layout to the box, and the box belongs to the tab, so nothing here needs
    // deleting. The add functions rely on a layout being present.
    auto* b = new QGroupBox(title, tab);
    b->setLayout(layout);
    grid->addWidget(b, row, column);
    return b;
}

} // namespace

// Creates the box, lists it for lookup by caption and ties it to a bool setting. The parent must
// already have a layout. toggled also fires when a load changes the tick, not just on a click, so
// GetOptions clears the changed mark at its end.
QCheckBox* TGraphOptionsForm::addCheck(QGroupBox* parent, const QString& caption, bool TGraphOptions::*m) {
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(caption);
    parent->layout()->addWidget(c);
    checks_.push_back(c);
    // The pair captures the widget and the member pointer, not a value, so it can run any number
    // of times: for opening, for storing and for the defaults.
    bindings_.push_back({[this, c, m] { c->setChecked(state_.graphOptions.*m); },
                         [this, c, m] { state_.graphOptions.*m = c->isChecked(); }});
    connect(c, &QCheckBox::toggled, this, [this] { MarkChanged(); });
    return c;
}

// The position in the list is both the button's id and the stored number: in White, Gray, Black,
// Navy the last is stored as 3. Reordering the items would change the meaning of settings already
// saved.
QButtonGroup* TGraphOptionsForm::addRadios(QGroupBox* parent, const QStringList& items,
                                           std::int16_t TGraphOptions::*m) {
    auto* group = new QButtonGroup(parent);
    for (int i = 0; i < items.size(); ++i) {
        auto* r = new QRadioButton(items[i], parent);
        group->addButton(r, i);
        // In a grid the buttons take the first column, one a row.
        if (auto* grid = qobject_cast<QGridLayout*>(parent->layout()))
            grid->addWidget(r, i, 0);
        else
            parent->layout()->addWidget(r);
    }
    // A stored number without a button leaves the group as it is. If nothing was checked,
    // checkedId() is -1 and the store writes 0, so a stored 7 in a group of four opens with no
    // choice and becomes 0 on OK.
    bindings_.push_back({[this, group, m] {
                             if (QAbstractButton* b = group->button(state_.graphOptions.*m))
                                 b->setChecked(true);
                         },
                         [this, group, m] {
                             state_.graphOptions.*m =
                                 static_cast<std::int16_t>(std::max(0, group->checkedId()));
                         }});
    // idClicked comes from the user's clicks and not from setChecked, so loading does not mark the
    // dialog. For the same reason a rule that depends on a radio group also needs a binding to
    // follow a load.
    connect(group, &QButtonGroup::idClicked, this, [this] { MarkChanged(); });
    return group;
}

// The caption becomes the object name by which SetOptions and the contour rule find the field. The
// parent's layout has to be a QVBoxLayout, since the cast below is not checked.
QLineEdit* TGraphOptionsForm::addEdit(QGroupBox* parent, const QString& caption,
                                      std::string TGraphOptions::*m, int maxLength) {
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(caption, parent));
    auto* e = new QLineEdit(parent);
    e->setObjectName(caption);
    e->setMaxLength(maxLength);
    app::SetDecimalEntry(e);
    row->addWidget(e);
    static_cast<QVBoxLayout*>(parent->layout())->addLayout(row);
    bindings_.push_back({[this, e, m] { e->setText(platform::fromFileText(state_.graphOptions.*m)); },
                         [this, e, m] { state_.graphOptions.*m = platform::toFileText(e->text()); }});
    // textEdited reports typing but not setText, so neither a load nor the computed minimum N in
    // GetOptions counts as a change.
    connect(e, &QLineEdit::textEdited, this, [this] { MarkChanged(); });
    return e;
}

// Builds the controls in the order they appear, which is also the order in which their bindings
// load. Each rule is added after the controls it reads; placed earlier, it would enable fields
// according to the values from before the load.
void TGraphOptionsForm::buildFormat(QWidget* tab) {
    const EntityCaptions entities = mainEntityCaptions(table_);
    const QString &rowEntity = entities.row, &columnEntity = entities.column;
    auto* grid = new QGridLayout(tab);
    auto box = [&](const QString& title, int row, int column) {
        auto* l = new QVBoxLayout;
        l->setContentsMargins(6, 4, 6, 4);
        return addGroupBox(tab, grid, title, row, column, l);
    };

    QGroupBox* label = box(QStringLiteral("Label Points"), 0, 0);
    addCheck(label, rowEntity, &TGraphOptions::LabelPointsRow);
    // Listed here, the box is enabled by GetOptions only when the graph has column scores and is
    // not in overlay mode.
    columnControls_.push_back(addCheck(label, columnEntity, &TGraphOptions::LabelPointsCol));
    QGroupBox* plot = box(QStringLiteral("Plot Points"), 1, 0);
    addCheck(plot, rowEntity, &TGraphOptions::PlotPointsRow);
    columnControls_.push_back(addCheck(plot, columnEntity, &TGraphOptions::PlotPointsCol));
    QGroupBox* general = box(QString(), 2, 0);
    addCheck(general, QStringLiteral("Graph title"), &TGraphOptions::GraphTitle);
    addCheck(general, QStringLiteral("Axis titles"), &TGraphOptions::AxisTitles);
    QCheckBox* ticks = addCheck(general, QStringLiteral("Tick marks"), &TGraphOptions::TickMarks);
    QCheckBox* tickLabels = addCheck(general, QStringLiteral("Tick labels"), &TGraphOptions::TickLabels);
    QCheckBox* everyOther =
        addCheck(general, QStringLiteral("Label every other tick"), &TGraphOptions::LabelEveryOtherTick);
    addCheck(general, QStringLiteral("Overlay tick marks"), &TGraphOptions::OverlayTickMarks);
    addCheck(general, QStringLiteral("Print in black and white"), &TGraphOptions::PrintBW);
    addCheck(general, QStringLiteral("Save in black and white"), &TGraphOptions::SaveBW);
    addCheck(general, QStringLiteral("Copy in black and white"), &TGraphOptions::CopyBW);
    addCheck(general, QStringLiteral("Hide toolbar"), &TGraphOptions::HideToolBar);
    addCheck(general, QStringLiteral("Show graph hints"), &TGraphOptions::ShowHints);
    addCheck(general, QStringLiteral("Save GIF transparent"), &TGraphOptions::TransparentGif);
    addCheck(general, QStringLiteral("Transparent legends"), &TGraphOptions::TransparentLegends);
    addCheck(general, QStringLiteral("Quadrant labeling"), &TGraphOptions::QuadrantLabeling);
    // Labels and their thinning depend on tick marks being drawn. The boxes are only disabled and
    // keep their ticks, so switching tick marks on again brings the old choice back.
    auto tickRule = [ticks, tickLabels, everyOther] {
        tickLabels->setEnabled(ticks->isChecked());
        everyOther->setEnabled(ticks->isChecked());
    };
    connect(ticks, &QCheckBox::toggled, this, tickRule);
    // Loading a value equal to the one shown emits no toggled signal, so the rule is also run as
    // the load half of a binding. The store half is empty but must exist, because the store loop
    // calls it for each binding.
    bindings_.push_back({tickRule, [] {}});

    QGroupBox* background = box(QStringLiteral("Background Color"), 0, 1);
    background_ = addRadios(
        background,
        {QStringLiteral("White"), QStringLiteral("Gray"), QStringLiteral("Black"), QStringLiteral("Navy")},
        &TGraphOptions::GraphColor);
    background_->setObjectName(QStringLiteral("BackgroundGroup"));
    // The picker samples ask for the background through a hook, so a new choice has to redraw
    // them.
    connect(background_, &QButtonGroup::idClicked, this, [this] { drawSamples(); });
    QGroupBox* labelsFrom = box(rowEntity + QStringLiteral(" Labels From"), 1, 1);
    labelsFrom_ = addRadios(
        labelsFrom,
        {QStringLiteral("Graph Row File"), QStringLiteral("Second Matrix"), QStringLiteral("Group Variable")},
        &TGraphOptions::LabelsFrom);
    labelsFrom_->setObjectName(QStringLiteral("LabelsFromGroup"));

    QGroupBox* groups = box(QStringLiteral("Groups"), 2, 1);
    auto* variableLabel = new QLabel(QStringLiteral("Grouping Variable"), groups);
    groupingVariable_ = NewControl<QComboBox>(groups, "GroupingVariableComboBox");
    groups->layout()->addWidget(variableLabel);
    groups->layout()->addWidget(groupingVariable_);
    const GroupCodingState& g = state_.coding;
    // Without a list of grouping variables, which needs a second matrix, the category controls are
    // shown but disabled and tool tips tell why.
    const bool grouping = g.groupVariableList.has_value();
    if (grouping) {
        for (const GroupVariable& v : *g.groupVariableList)
            groupingVariable_->addItem(platform::fromFileText(v.name));
        // The selection is set once, here, and has no binding. GetOptions and the page defaults
        // leave it alone, and SetOptions reads it directly.
        groupingVariable_->setCurrentIndex(g.groupVariableIndex);
    } else {
        groups->setToolTip(QStringLiteral("Overlay of categorical variable\nrequires second matrix"));
        labelsFrom->setToolTip(QStringLiteral("Labeling with categorical variables\nrequires second matrix"));
    }
    variableLabel->setEnabled(grouping);
    groupingVariable_->setEnabled(grouping);
    // activated is sent for a choice made by the user and not for the setCurrentIndex above.
    connect(groupingVariable_, &QComboBox::activated, this, [this] { MarkChanged(); });
    // A braced list is evaluated from left to right, so the boxes enter the layout in the order
    // written. The two legend boxes between this list and the next stay enabled without a grouping
    // variable.
    for (QCheckBox* c :
         {addCheck(groups, QStringLiteral("Symbol code categories"), &TGraphOptions::SymbolCode),
          addCheck(groups, QStringLiteral("Color code categories"), &TGraphOptions::ColorCode)})
        c->setEnabled(grouping);
    addCheck(groups, QStringLiteral("Show legend"), &TGraphOptions::ShowLegend);
    addCheck(groups, QStringLiteral("Show legend frame"), &TGraphOptions::ShowLegendFrame);
    for (QCheckBox* c :
         {addCheck(groups, QStringLiteral("Show centroids"), &TGraphOptions::GroupCentroids),
          addCheck(groups, QStringLiteral("Show centroid labels"), &TGraphOptions::GroupCentroidLabels),
          addCheck(groups, QStringLiteral("Color code vectors"), &TGraphOptions::ColorCodeVectors)})
        c->setEnabled(grouping);
    QCheckBox* oneColour = addCheck(groups, QStringLiteral("One color shading"), &TGraphOptions::GrayScale);
    // The order and shading dialogs change the live settings; Cancel here
    // puts them back with the rest.
    auto* orders = new QPushButton(QStringLiteral("Symbols and Colors"), groups);
    auto* shading = new QPushButton(QStringLiteral("Color Shading"), groups);
    // SetOptions finds the button by this name to open the shading dialog when the number of
    // shades does not fit the categories.
    shading->setObjectName(QStringLiteral("Color Shading"));
    groups->layout()->addWidget(orders);
    groups->layout()->addWidget(shading);
    orders->setEnabled(grouping);
    // The dialog is given the background and shading now chosen in the controls, because the
    // record may still hold older ones. Category names come from the window's model and are left
    // out when there is no window.
    connect(orders, &QPushButton::clicked, this, [this, oneColour] {
        pickers_->close();
        TLegendSymbolOrderForm form(state_, this);
        form.setColoring(std::max(0, background_->checkedId()), oneColour->isChecked());
        if (window_)
            form.setCategoryNames(&window_->Model().Categories.names());
        if (form.exec() == QDialog::Accepted)
            MarkChanged();
    });
    connect(shading, &QPushButton::clicked, this, [this] {
        pickers_->close();
        TGrayScaleForm form(state_, this);
        // An accepted change of shades marks the dialog and redraws the samples; cancelling does
        // neither.
        if (form.exec() == QDialog::Accepted) {
            MarkChanged();
            drawSamples();
        }
    });
    // Shades matter only with a grouping variable and one-colour shading together. The first is
    // fixed while the dialog is open, so the check box is the one signal to follow.
    auto shadingRule = [grouping, oneColour, shading] {
        shading->setEnabled(grouping && oneColour->isChecked());
    };
    connect(oneColour, &QCheckBox::toggled, this, shadingRule);
    bindings_.push_back({shadingRule, [] {}});

    QGroupBox* joint = box(QStringLiteral("Joint Plot"), 0, 2);
    addCheck(joint, QStringLiteral("Center point"), &TGraphOptions::JointPlotCenterCross);
    addCheck(joint, QStringLiteral("Labels"), &TGraphOptions::JointPlotLabels);
    QGroupBox* quantitative = box(QStringLiteral("Quantitative Overlays"), 1, 2);
    QCheckBox* side =
        addCheck(quantitative, QStringLiteral("Show side scatterplots"), &TGraphOptions::ShowQuantitative);
    QCheckBox* regression =
        addCheck(quantitative, QStringLiteral("Show regression line"), &TGraphOptions::Regression);
    QCheckBox* envelope =
        addCheck(quantitative, QStringLiteral("Show envelope line"), &TGraphOptions::Envelope);
    QGroupBox* envelopeBox = box(QStringLiteral("Envelope Line"), 2, 2);
    addEdit(envelopeBox, QStringLiteral("Flexibility ="), &TGraphOptions::Flexibility, 6);
    addEdit(envelopeBox, QStringLiteral("Standard deviation ="), &TGraphOptions::EnvelopeStdDev, 4);
    QButtonGroup* missingValues = addRadios(envelopeBox, {QStringLiteral("Auto"), QStringLiteral("Specify")},
                                            &TGraphOptions::EnvelopeSparseDataType);
    missingValues->setObjectName(QStringLiteral("MissingValuesGroup"));
    QLineEdit* minimumN =
        addEdit(envelopeBox, QStringLiteral("Minimum N to plot ="), &TGraphOptions::EnvelopeMinToPlot, 8);
    // Replaces the name that addEdit took from the caption; GetOptions and SetOptions look the
    // field up under this one.
    minimumN->setObjectName(QStringLiteral("MinimumNEdit"));
    // The dependencies form a chain: side scatterplots open the regression and envelope boxes, the
    // envelope opens its group, and "Specify" opens the minimum N. With side scatterplots off, the
    // group stays closed even if the envelope box is still ticked.
    auto quantitativeRule = [side, regression, envelope, envelopeBox, missingValues, minimumN] {
        regression->setEnabled(side->isChecked());
        envelope->setEnabled(side->isChecked());
        envelopeBox->setEnabled(side->isChecked() && envelope->isChecked());
        // Must come after the group has been set, because it asks for the group's new state.
        // SetOptions checks the minimum N only while this field is enabled, so the rule also
        // decides whether a wrong entry there can hold up OK.
        minimumN->setEnabled(envelopeBox->isEnabled() && missingValues->checkedId() == 1);
    };
    // Three signals lead to the same rule, since each of the three controls can open or close the
    // minimum N field.
    connect(missingValues, &QButtonGroup::idClicked, this, quantitativeRule);
    connect(side, &QCheckBox::toggled, this, quantitativeRule);
    connect(envelope, &QCheckBox::toggled, this, quantitativeRule);
    bindings_.push_back({quantitativeRule, [] {}});

    QGroupBox* plexus = box(QStringLiteral("Plexus For ") + columnEntity + QStringLiteral(" Scores"), 3, 0);
    // The whole group goes into the list, so one switch covers its boxes, fields and radio buttons
    // when there are no column scores.
    columnControls_.push_back(plexus);
    QCheckBox* weak =
        addCheck(plexus, QStringLiteral("Weak association lines"), &TGraphOptions::ShowWeakPlexus);
    QCheckBox* strong =
        addCheck(plexus, QStringLiteral("Strong association lines"), &TGraphOptions::ShowStrongPlexus);
    // The two spaces before the equals sign are part of the object name that SetOptions uses for
    // its range check from 0 to 1.
    QLineEdit* weakEdit =
        addEdit(plexus, QStringLiteral("Weak association  ="), &TGraphOptions::WeakAssociation, 5);
    QLineEdit* strongEdit =
        addEdit(plexus, QStringLiteral("Strong association ="), &TGraphOptions::StrongAssociation, 5);
    // A limit can be edited only while its kind of line is shown. This works inside the group, so
    // both the group and the field must be enabled for typing.
    auto plexusRule = [weak, strong, weakEdit, strongEdit] {
        weakEdit->setEnabled(weak->isChecked());
        strongEdit->setEnabled(strong->isChecked());
    };
    connect(weak, &QCheckBox::toggled, this, plexusRule);
    connect(strong, &QCheckBox::toggled, this, plexusRule);
    bindings_.push_back({plexusRule, [] {}});
    addRadios(plexus,
              {QStringLiteral("Exclude associations with a expected frequencies less than 5"),
               QStringLiteral("Apply Yates' correction to expected frequencies less than 5"),
               QStringLiteral("Always apply Yates' correction")},
              &TGraphOptions::PlexusFilter);
}

// Most controls here are picker buttons. They load and store through getter and setter functions
// held by the pickers object, which is why GetOptions, SetOptions and withControls call it
// separately from the bindings. Radio groups, arrowhead boxes and the jitter slider use ordinary
// bindings.
void TGraphOptionsForm::buildStyles(QWidget* tab) {
    const EntityCaptions entities = mainEntityCaptions(table_);
    const QString &rowEntity = entities.row, &columnEntity = entities.column;
    auto* grid = new QGridLayout(tab);
    auto box = [&](const QString& title, int row, int column) {
        // The boxes get a grid instead of a vertical layout; addRadios notices this and puts its
        // buttons in the first column.
        return addGroupBox(tab, grid, title, row, column, new QGridLayout);
    };
    using K = OrdinationPreferencePickers;
    addRadios(box(QStringLiteral("Frame Type"), 0, 0),
              {QStringLiteral("Box"), QStringLiteral("Standard XY"), QStringLiteral("Centered XY")},
              &TGraphOptions::FrameType);
    addRadios(box(QStringLiteral("Tick Type"), 1, 0),
              {QStringLiteral("In"), QStringLiteral("Out"), QStringLiteral("Crossed")},
              &TGraphOptions::TickType);
    QGroupBox* symbols = box(QStringLiteral("Symbols"), 2, 0);
    pickers_->add(symbols, rowEntity, QStringLiteral("Symbols Row"), K::SymbolPicker,
                  getter(state_.graphOptions, &TGraphOptions::SymbolsRow),
                  setter(state_.graphOptions, &TGraphOptions::SymbolsRow));
    // The setting name is the key for finding the button later: GetOptions uses "Symbols Col" to
    // disable it when there are no column scores.
    pickers_->add(symbols, columnEntity, QStringLiteral("Symbols Col"), K::SymbolPicker,
                  getter(state_.graphOptions, &TGraphOptions::SymbolsCol),
                  setter(state_.graphOptions, &TGraphOptions::SymbolsCol));
    pickers_->add(symbols, QStringLiteral("Group Centroids"), QStringLiteral("Group Centroids Symbol"),
                  K::SymbolPicker, getter(state_.graphOptions, &TGraphOptions::GroupCentroidsSymbol),
                  setter(state_.graphOptions, &TGraphOptions::GroupCentroidsSymbol));
    QGroupBox* sizes = box(QStringLiteral("Overlay Symbol Sizes"), 3, 0);
    pickers_->add(sizes, QStringLiteral("Side Scatterplots"), QStringLiteral("Overlay Symbol Size"),
                  K::SizePicker, getter(state_.graphOptions, &TGraphOptions::OverlaySymbolSize),
                  setter(state_.graphOptions, &TGraphOptions::OverlaySymbolSize));
    // SetOptions reads the minimum and maximum by these two names and puts the focus on the
    // minimum when they do not fit together.
    pickers_->add(sizes, QStringLiteral("Quantitative Min"), QStringLiteral("Quantitative Min Symbol Size"),
                  K::SizePicker, getter(state_.graphOptions, &TGraphOptions::QuantitativeMinSymbolSize),
                  setter(state_.graphOptions, &TGraphOptions::QuantitativeMinSymbolSize));
    pickers_->add(sizes, QStringLiteral("Quantitative Max"), QStringLiteral("Quantitative Max Symbol Size"),
                  K::SizePicker, getter(state_.graphOptions, &TGraphOptions::QuantitativeMaxSymbolSize),
                  setter(state_.graphOptions, &TGraphOptions::QuantitativeMaxSymbolSize));

    QGroupBox* weights = box(QStringLiteral("Line Weights"), 0, 1);
    // One table for settings of the same 16-bit type, so a plain member pointer is enough and the
    // loop makes the getter and setter. The caption is what the user sees; the setting name is the
    // lookup key and may differ from it.
    const struct {
        QString caption;
        const char* setting;
        std::int16_t TGraphOptions::*m;
    } weightItems[] = {
        {QStringLiteral("Frame"), "Weight Frame", &TGraphOptions::WeightFrame},
        {QStringLiteral("Ticks"), "Weight Ticks", &TGraphOptions::WeightTicks},
        {QStringLiteral("Legend Frame"), "Weight Legend Frame", &TGraphOptions::WeightLegendFrame},
        {QStringLiteral("Regresson"), "Weight Regression Lines", &TGraphOptions::WeightRegressionLines},
        {QStringLiteral("Envelopes"), "Weight Envelope Lines", &TGraphOptions::WeightEnvelopeLines},
        {QStringLiteral("Successional"), "Weight Vectors", &TGraphOptions::WeightVectors},
        {QStringLiteral("Grids"), "Weight Grids", &TGraphOptions::WeightGrids},
        {QStringLiteral("Joint Plots"), "Weight Joint Plots", &TGraphOptions::WeightJointPlots},
        {columnEntity, "Weight Column Lines", &TGraphOptions::WeightColumnLines},
        {QStringLiteral("Weak Plexus"), "Weight Weak", &TGraphOptions::WeightWeak},
        {QStringLiteral("Strong Plexus"), "Weight Strong", &TGraphOptions::WeightStrong},
        {QStringLiteral("Contour"), "Weight Contour Lines", &TGraphOptions::WeightContourLines},
    };
    for (const auto& w : weightItems)
        pickers_->add(weights, w.caption, QString::fromLatin1(w.setting), K::WeightPicker,
                      getter(state_.graphOptions, w.m), setter(state_.graphOptions, w.m));

    QGroupBox* colours = box(QStringLiteral("Line Colors"), 1, 1);
    // Here the table holds finished functions instead of member pointers, which lets colour fields
    // of different integer types stand in one list.
    const struct {
        QString caption;
        const char* setting;
        std::function<int()> get;
        std::function<void(int)> set;
    } colourItems[] = {
        {QStringLiteral("Regression"), "Color Regression Lines",
         getter(state_.graphOptions, &TGraphOptions::ColorRegressionLines),
         setter(state_.graphOptions, &TGraphOptions::ColorRegressionLines)},
        {QStringLiteral("Envelopes"), "Color Envelope Lines",
         getter(state_.graphOptions, &TGraphOptions::ColorEnvelopeLines),
         setter(state_.graphOptions, &TGraphOptions::ColorEnvelopeLines)},
        {QStringLiteral("Successional"), "Color Vectors",
         getter(state_.graphOptions, &TGraphOptions::ColorVectors),
         setter(state_.graphOptions, &TGraphOptions::ColorVectors)},
        {QStringLiteral("Grids"), "Color Grids", getter(state_.graphOptions, &TGraphOptions::ColorGrids),
         setter(state_.graphOptions, &TGraphOptions::ColorGrids)},
        {QStringLiteral("Joint Plots"), "Color Joint Plots",
         getter(state_.graphOptions, &TGraphOptions::ColorJointPlots),
         setter(state_.graphOptions, &TGraphOptions::ColorJointPlots)},
        {columnEntity, "Color Column Lines", getter(state_.graphOptions, &TGraphOptions::ColorColumnLines),
         setter(state_.graphOptions, &TGraphOptions::ColorColumnLines)},
        {QStringLiteral("Weak Plexus"), "Weak Color", getter(state_.graphOptions, &TGraphOptions::WeakColor),
         setter(state_.graphOptions, &TGraphOptions::WeakColor)},
        {QStringLiteral("Strong Plexus"), "Strong Color",
         getter(state_.graphOptions, &TGraphOptions::StrongColor),
         setter(state_.graphOptions, &TGraphOptions::StrongColor)},
    };
    for (const auto& c : colourItems)
        pickers_->add(colours, c.caption, QString::fromLatin1(c.setting), K::ColorPicker, c.get, c.set);
    QGroupBox* symbolColours = box(QStringLiteral("Symbol Colors"), 2, 1);
    pickers_->add(symbolColours, rowEntity, QStringLiteral("Color Symbols Row"), K::ColorPicker,
                  getter(state_.graphOptions, &TGraphOptions::ColorSymbolsRow),
                  setter(state_.graphOptions, &TGraphOptions::ColorSymbolsRow));
    pickers_->add(symbolColours, columnEntity, QStringLiteral("Color Symbols Col"), K::ColorPicker,
                  getter(state_.graphOptions, &TGraphOptions::ColorSymbolsCol),
                  setter(state_.graphOptions, &TGraphOptions::ColorSymbolsCol));

    QGroupBox* arrows = box(QStringLiteral("Arrowheads"), 3, 1);
    // Each entry joins two settings: a bool that shows the arrowheads, bound to a check box, and a
    // 16-bit size, handled by a picker.
    const struct {
        QString caption;
        const char* setting;
        bool TGraphOptions::*show;
        std::int16_t TGraphOptions::*size;
    } arrowItems[] = {
        {QStringLiteral("Successional"), "Successional Weight Arrowheads",
         &TGraphOptions::SuccessionalArrowheads, &TGraphOptions::SuccessionalWeightArrowheads},
        {QStringLiteral("Joint Plot"), "Joint Plot Weight Arrowheads", &TGraphOptions::JointPlotArrowheads,
         &TGraphOptions::JointPlotWeightArrowheads},
        {columnEntity, "Column Lines Weight Arrowheads", &TGraphOptions::ColumnLinesArrowheads,
         &TGraphOptions::ColumnLinesWeightArrowheads},
    };
    for (const auto& a : arrowItems) {
        auto* c = new QCheckBox(a.caption + QStringLiteral(": Show arrowheads"), arrows);
        // The number of items already in the grid serves as the row. The first box lands in row 0,
        // and each later one in a higher row than the box before it, because that box and its
        // picker have been counted by then.
        static_cast<QGridLayout*>(arrows->layout())->addWidget(c, arrows->layout()->count(), 0, 1, 2);
        // The box is added to the caption lookup by hand, since it does not come from addCheck. It
        // has no object name, so it can be found through checkBox but not through findChild.
        checks_.push_back(c);
        // Copied because the table is local to this function, while the lambdas run long after it
        // has returned.
        const auto show = a.show;
        bindings_.push_back({[this, c, show] { c->setChecked(state_.graphOptions.*show); },
                             [this, c, show] { state_.graphOptions.*show = c->isChecked(); }});
        connect(c, &QCheckBox::toggled, this, [this] { MarkChanged(); });
        pickers_->add(arrows, QStringLiteral("Size"), QString::fromLatin1(a.setting), K::ArrowheadPicker,
                      getter(state_.graphOptions, a.size), setter(state_.graphOptions, a.size));
    }
    QGroupBox* jitter = box(QStringLiteral("One-axis Jittering"), 4, 0);
    auto* slider = new QSlider(Qt::Horizontal, jitter);
    // The slider limits what it is given: a stored 0 shows as 1% and is stored as 1.
    slider->setRange(1, 20);
    auto* jitterLabel = new QLabel(jitter);
    static_cast<QGridLayout*>(jitter->layout())->addWidget(slider, 0, 0);
    static_cast<QGridLayout*>(jitter->layout())->addWidget(jitterLabel, 0, 1);
    connect(slider, &QSlider::valueChanged, this, [this, jitterLabel](int v) {
        jitterLabel->setText(QString::number(v) + QStringLiteral("%"));
        MarkChanged();
    });
    bindings_.push_back({[this, slider, jitterLabel] {
                             slider->setValue(state_.graphOptions.JitteringPercent);
                             // The label is written here as well because valueChanged stays silent
                             // when the value does not move. The slider already stands at 1 after
                             // setRange, so loading a stored 1 would leave the label empty.
                             jitterLabel->setText(QString::number(slider->value()) + QStringLiteral("%"));
                         },
                         [this, slider] { state_.graphOptions.JitteringPercent = slider->value(); }});
}

void TGraphOptionsForm::buildFonts(QWidget* tab) {
    auto* grid = new QGridLayout(tab);
    // The position of a caption is the index of its font in the working array, used for the button
    // and for the label beside it. The order must follow the font array, from the graph title at 0
    // to the group centroids at 12.
    const QStringList captions = {"Graph Title",       "Row Labels",   "Column Labels",      "Axis Titles",
                                  "Joint Plot Labels", "Tick Labels",  "Correlation Labels", "Legend Labels",
                                  "Contour Title",     "Scale Labels", "Contour Labels",     "Text Labels",
                                  "Group Centroids"};
    for (int i = 0; i < captions.size(); ++i) {
        auto* b = new QPushButton(captions[i], tab);
        b->setObjectName(captions[i]);
        auto* label = new QLabel(tab);
        grid->addWidget(b, i, 0);
        grid->addWidget(label, i, 1);
        fontLabels_.push_back(label);
        // The index is captured by value, so each button keeps its own number after the loop has
        // moved on.
        connect(b, &QPushButton::clicked, this, [this, i] { FontButtonClick(i); });
    }
    auto* all = new QPushButton(QStringLiteral("All Fonts"), tab);
    all->setObjectName(QStringLiteral("All Fonts"));
    grid->addWidget(all, static_cast<int>(captions.size()), 0);
    connect(all, &QPushButton::clicked, this, [this] { AllFontsButtonClick(); });
}

// Two dialogs follow each other: the first asks which parts of a font to carry over, the second
// picks the font, starting from that of the graph title. Cancelling either one leaves the working
// fonts as they were. The result stays in the dialog until Apply or OK.
void TGraphOptionsForm::AllFontsButtonClick() {
    pickers_->close();
    TAllFontsForm parts(this);
    if (parts.exec() != QDialog::Accepted)
        return;
    QFont font = makeGraphFont(fonts_[FontGraphTitle]);
    if (!platform::ui().chooseFont(font))
        return;
    for (TGraphFont& f : fonts_)
        parts.Apply(font, f);
    updateFonts();
    MarkChanged();
}

// Many controls here are found again by caption or object name instead of being kept in variables.
// A lookup during building therefore has to stand after the code that creates its control;
// otherwise it gives null and the connection is skipped.
void TGraphOptionsForm::buildContour(QWidget* tab) {
    auto* grid = new QGridLayout(tab);
    auto box = [&](const QString& title, int row, int column) {
        return addGroupBox(tab, grid, title, row, column, new QVBoxLayout);
    };
    // Makes a captioned spin box bound to a 32-bit setting. It returns nothing, so rules find the
    // box by its caption; the label has a name of its own, ending in " label", to keep the two
    // apart. A stored value outside lo to hi is shown, and later stored, as the nearest limit.
    auto spin = [this](QGroupBox* parent, const QString& caption, std::int32_t TGraphOptions::*m, int lo,
                       int hi, int step = 1) {
        auto* row = new QHBoxLayout;
        auto* label = new QLabel(caption, parent);
        label->setObjectName(caption + QStringLiteral(" label"));
        row->addWidget(label);
        auto* s = new QSpinBox(parent);
        s->setObjectName(caption);
        s->setRange(lo, hi);
        s->setSingleStep(step);
        row->addWidget(s);
        static_cast<QVBoxLayout*>(parent->layout())->addLayout(row);
        bindings_.push_back({[this, s, m] { s->setValue(state_.graphOptions.*m); },
                             [this, s, m] { state_.graphOptions.*m = s->value(); }});
        // valueChanged is sent for loads too, which marks the dialog in passing until
        // ShownUnchanged clears it.
        connect(s, &QSpinBox::valueChanged, this, [this] { MarkChanged(); });
    };
    QGroupBox* legend = box(QString(), 0, 0);
    addCheck(legend, QStringLiteral("Show Contour Legend"), &TGraphOptions::ShowContourLegend);
    addCheck(legend, QStringLiteral("Show Contour Frame"), &TGraphOptions::ShowContourFrame);
    addRadios(box(QStringLiteral("Contour Legend"), 1, 0),
              {QStringLiteral("Title"), QStringLiteral("Scale"), QStringLiteral("Both")},
              &TGraphOptions::ContourLegend);
    addRadios(box(QStringLiteral("Contour Method"), 2, 0),
              {QStringLiteral("Colors|Shades"), QStringLiteral("Lines"), QStringLiteral("Both")},
              &TGraphOptions::ContourMethod);
    QGroupBox* lines = box(QStringLiteral("Contour Lines"), 0, 1);
    addCheck(lines, QStringLiteral("Label lines"), &TGraphOptions::ContourLabels);
    spin(lines, QStringLiteral("Label interval"), &TGraphOptions::ContourLinesInterval, 1, 40);
    spin(lines, QStringLiteral("Decimal digits"), &TGraphOptions::ContourDigits, 0, 18);
    addCheck(lines, QStringLiteral("Same line and font color"), &TGraphOptions::ContourLineFontSame);
    // The two colours live in the dialog until they are stored, each shown
    // as a sample beside its button.
    for (const char* caption : {"Line Color", "Font Color"}) {
        auto* row = new QHBoxLayout;
        auto* b = new QPushButton(QString::fromLatin1(caption), lines);
        b->setObjectName(QString::fromLatin1(caption));
        auto* sample = new QLabel(lines);
        sample->setFixedSize(16, 16);
        // The first letter tells the two passes apart, "Line Color" from "Font Color", and decides
        // which sample and which colour the button serves.
        const bool line = caption[0] == 'L';
        sample->setObjectName(line ? QStringLiteral("ContourColorImage")
                                   : QStringLiteral("ContourFontColorImage"));
        (line ? contourLineSample_ : contourLabelSample_) = sample;
        row->addWidget(b);
        row->addWidget(sample);
        static_cast<QVBoxLayout*>(lines->layout())->addLayout(row);
        connect(b, &QPushButton::clicked, this, [this, line] {
            pickers_->close();
            // The reference leads to the dialog's own member, so the choice is held there and not
            // yet in the record.
            TColor& own = line ? contourLineColour_ : contourLabelColour_;
            QColor c = toQColor(own);
            if (platform::ui().chooseColor(c)) {
                // TColor keeps red in the lowest byte, then green, then blue. Red 255, green 128
                // and blue 0 give 255 + 128 * 256 = 33023.
                const TColor chosen = static_cast<TColor>(c.red() | (c.green() << 8) | (c.blue() << 16));
                own = chosen;
                const QCheckBox* same = checkBox(QStringLiteral("Same line and font color"));
                // With the box ticked, either button sets both colours. Ticking it later does not
                // make them equal by itself; that happens at the next choice of a colour.
                if (same && same->isChecked())
                    (line ? contourLabelColour_ : contourLineColour_) = chosen;
                MarkChanged();
            }
            drawContourSamples();
        });
    }
    // No widget holds these colours, so their binding is written by hand. Through it they take
    // part in loading, storing and the page defaults like the other settings.
    bindings_.push_back({[this] {
                             contourLineColour_ = static_cast<TColor>(state_.graphOptions.ContourColor);
                             contourLabelColour_ = static_cast<TColor>(state_.graphOptions.ContourLabelColor);
                         },
                         [this] {
                             state_.graphOptions.ContourColor = static_cast<std::int32_t>(contourLineColour_);
                             state_.graphOptions.ContourLabelColor =
                                 static_cast<std::int32_t>(contourLabelColour_);
                         }});
    QGroupBox* interval = box(QStringLiteral("Contour Interval"), 1, 1);
    QButtonGroup* frequency = addRadios(interval, {QStringLiteral("Auto"), QStringLiteral("Specify")},
                                        &TGraphOptions::ContourIntervalType);
    frequency->setObjectName(QStringLiteral("ContourFrequencyGroup"));
    addEdit(interval, QStringLiteral("Starting Point"), &TGraphOptions::ContourStartingPoint);
    addEdit(interval, QStringLiteral("Interval"), &TGraphOptions::ContourInterval);
    spin(interval, QStringLiteral("Intervals"), &TGraphOptions::ContourIntervals, 1, 40);
    // Two separate choices are handled together: "Label lines" opens the label interval and
    // digits, and the interval type opens either the starting point and interval for "Specify" or
    // the number of intervals for "Auto". The names must match exactly, as "Interval" and
    // "Intervals" are different fields.
    auto contourRule = [this, frequency] {
        const QCheckBox* labels = checkBox(QStringLiteral("Label lines"));
        const bool labelled = labels && labels->isChecked();
        for (const char* name : {"Label interval", "Decimal digits"})
            if (auto* w = findChild<QWidget*>(QString::fromLatin1(name)))
                w->setEnabled(labelled);
        const bool specify = frequency->checkedId() == 1;
        for (const char* name : {"Starting Point", "Interval"})
            if (auto* w = findChild<QWidget*>(QString::fromLatin1(name)))
                w->setEnabled(specify);
        if (auto* w = findChild<QWidget*>(QStringLiteral("Intervals")))
            w->setEnabled(!specify);
    };
    if (QCheckBox* labels = checkBox(QStringLiteral("Label lines")))
        connect(labels, &QCheckBox::toggled, this, contourRule);
    // The radio group reports clicks only, so the binding that follows repeats the rule after each
    // load.
    connect(frequency, &QButtonGroup::idClicked, this, contourRule);
    bindings_.push_back({contourRule, [] {}});
    addRadios(box(QStringLiteral("Contour Label Orientation"), 2, 1),
              {QStringLiteral("Slope"), QStringLiteral("Horizontal")},
              &TGraphOptions::ContourLabelOrientation);
    addRadios(box(QStringLiteral("Contour Label Location"), 3, 1),
              {QStringLiteral("On Contour Line"), QStringLiteral("Aside Contour Line")},
              &TGraphOptions::ContourLabelLocation);
    QGroupBox* recurrent = box(QStringLiteral("Recurrent Contour Labels"), 3, 0);
    addCheck(recurrent, QStringLiteral("Use recurrent labels"), &TGraphOptions::ContourRecurrentLabels);
    // The arrows move by 10 pixels, but any whole number in the range can be typed.
    spin(recurrent, QStringLiteral("Spacing in pixels"), &TGraphOptions::ContourRecurrentSpacing, 0, 100000,
         10);
    QGroupBox* ramps = box(QStringLiteral("Contour Colors"), 0, 2);
    addCheck(ramps, QStringLiteral("Contour Gray Scale"), &TGraphOptions::ContourGrayScale);
    addCheck(ramps, QStringLiteral("Reverse Scale"), &TGraphOptions::ContourReverse);
    // Each starting and ending entry has a box of its own, so that
    // "Reverse Scale" can swap their places and captions.
    auto endBoxes = [&](QGroupBox* parent, const QString& first, const QString& second, int ramp) {
        auto* row = new QHBoxLayout;
        static_cast<QVBoxLayout*>(parent->layout())->addLayout(row);
        for (const QString& caption : {first, second}) {
            auto* end = new QGroupBox(caption, parent);
            end->setObjectName(caption + QStringLiteral(" box"));
            end->setLayout(new QVBoxLayout);
            row->addWidget(end);
            auto* s = new QSpinBox(end);
            s->setObjectName(caption);
            s->setRange(0, 100);
            end->layout()->addWidget(s);
            // The caption selects the setting, and anything other than the first three falls to
            // the ending shade. A further caption would need a case of its own here.
            std::int32_t TGraphOptions::*m =
                caption == QStringLiteral("Starting Color")   ? &TGraphOptions::ContourStartingColor
                : caption == QStringLiteral("Ending Color")   ? &TGraphOptions::ContourEndingColor
                : caption == QStringLiteral("Starting Shade") ? &TGraphOptions::ContourStartingShade
                                                              : &TGraphOptions::ContourEndingShade;
            bindings_.push_back({[this, s, m] { s->setValue(state_.graphOptions.*m); },
                                 [this, s, m] { state_.graphOptions.*m = s->value(); }});
            // Unlike the boxes made by spin, these redraw the ramps at each change, since both
            // ends shape the scale.
            connect(s, &QSpinBox::valueChanged, this, [this] {
                MarkChanged();
                drawContourSamples();
            });
        }
        // Kept so that reverseRule can take the two boxes out of this row and put them back in the
        // other order; 0 is the colour ramp and 1 the shade ramp.
        rampRows_[static_cast<std::size_t>(ramp)] = row;
    };
    endBoxes(ramps, QStringLiteral("Starting Color"), QStringLiteral("Ending Color"), 0);
    spin(ramps, QStringLiteral("Luminosity"), &TGraphOptions::ContourLuminance, 0, 100);
    QGroupBox* shades = box(QStringLiteral("Contour Shades"), 1, 2);
    endBoxes(shades, QStringLiteral("Starting Shade"), QStringLiteral("Ending Shade"), 1);
    for (int ramp = 0; ramp < 2; ++ramp) {
        auto* image = new QLabel(ramp == 0 ? ramps : shades);
        image->setObjectName(ramp == 0 ? QStringLiteral("ContourColorsPaintBox")
                                       : QStringLiteral("ContourShadesPaintBox"));
        // The width follows from the drawing: 101 steps of two pixels make 202, plus one column of
        // frame on each side gives 204. Another width would leave a gap or cover the frame.
        image->setFixedSize(204, 20);
        (ramp == 0 ? ramps : shades)->layout()->addWidget(image);
        rampImages_[static_cast<std::size_t>(ramp)] = image;
    }
    // The box came from spin, which only marks the dialog, so the redraw is connected separately.
    if (auto* luminosity = findChild<QSpinBox*>(QStringLiteral("Luminosity")))
        connect(luminosity, &QSpinBox::valueChanged, this, [this] { drawContourSamples(); });
    // "Reverse Scale" swaps the places and captions of the starting and
    // ending boxes (their values stay): the ramp then runs from the ending
    // value.
    auto reverseRule = [this] {
        const QCheckBox* reverse = checkBox(QStringLiteral("Reverse Scale"));
        const bool swapped = reverse && reverse->isChecked();
        int ramp = 0;
        for (const auto& [first, second] :
             {std::pair{"Starting Color", "Ending Color"}, std::pair{"Starting Shade", "Ending Shade"}}) {
            const QString a = QString::fromLatin1(first), b = QString::fromLatin1(second);
            auto* boxA = findChild<QGroupBox*>(a + QStringLiteral(" box"));
            auto* boxB = findChild<QGroupBox*>(b + QStringLiteral(" box"));
            // The counter advances before the test below, so skipping the first pair would not
            // give the second pair the wrong row.
            QHBoxLayout* row = rampRows_[static_cast<std::size_t>(ramp++)];
            if (!boxA || !boxB || !row)
                continue;
            boxA->setTitle(swapped ? b : a);
            boxB->setTitle(swapped ? a : b);
            // Both boxes are taken out before either is added, because addWidget appends at the
            // end and so fixes the order. removeWidget leaves the boxes with their parent, and
            // running the rule again without a change gives the same row.
            row->removeWidget(boxA);
            row->removeWidget(boxB);
            row->addWidget(swapped ? boxB : boxA);
            row->addWidget(swapped ? boxA : boxB);
        }
        drawContourSamples();
    };
    if (QCheckBox* reverse = checkBox(QStringLiteral("Reverse Scale")))
        connect(reverse, &QCheckBox::toggled, this, reverseRule);
    if (QCheckBox* same = checkBox(QStringLiteral("Same line and font color")))
        connect(same, &QCheckBox::toggled, this, [this] { drawContourSamples(); });
    // Added after the bindings of the reverse box and the ramp spin boxes, so at each load the
    // titles and ramps are set from values that are already in place.
    bindings_.push_back({reverseRule, [] {}});
    // A start can never pass its end.
    for (const auto& [first, second] :
         {std::pair{"Starting Color", "Ending Color"}, std::pair{"Starting Shade", "Ending Shade"}}) {
        // These lookups use object names, so the limits hold between the settings and not between
        // the titles shown, even while the scale is reversed.
        auto* start = findChild<QSpinBox*>(QString::fromLatin1(first));
        auto* end = findChild<QSpinBox*>(QString::fromLatin1(second));
        if (!start || !end)
            continue;
        // Only what the user enters is held back; loading sets both values.
        connect(start, &QSpinBox::valueChanged, this, [this, start, end](int v) {
            if (!loading_ && end->value() < v)
                start->setValue(end->value());
        });
        // The mirror case: an end lowered to 20 with the start at 30 goes back up to 30. The box
        // being edited gives way and the other one keeps its value.
        connect(end, &QSpinBox::valueChanged, this, [this, start, end](int v) {
            if (!loading_ && v < start->value())
                end->setValue(start->value());
        });
    }
}

} // namespace graphs
