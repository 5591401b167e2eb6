#include "graphs/ordination/TGraphOptionsForm.h"

#include "graphs/common/GdiCanvas.h"
#include "graphs/common/PlotDrawing.h"
#include "graphs/common/TAllFontsForm.h"
#include "graphs/common/TGrayScaleForm.h"
#include "graphs/common/TLegendSymbolOrderForm.h"
#include "graphs/common/core/ColorTables.h"
#include "graphs/common/core/GraphFileReader.h"
#include "graphs/common/core/GroupCoding.h"
#include "graphs/common/core/PreferencePickerGrid.h"
#include "graphs/ordination/TFlexQueryForm.h"
#include "graphs/ordination/TGraphMainForm.h"
#include "graphs/ordination/core/ContourLines.h"
#include "main/Utils.h"
#include "main/core/EntryChecks.h"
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
#include <QRegularExpression>
#include <QRegularExpressionValidator>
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

template <class T> std::function<int()> getter(T TGraphOptions::*m) {
    return [m] { return static_cast<int>(GraphOptions().*m); };
}
template <class T> std::function<void(int)> setter(T TGraphOptions::*m) {
    return [m](int v) { GraphOptions().*m = static_cast<T>(v); };
}

QString entityOr(const std::string& entity, const char* fallback) {
    return entity.empty() ? QString::fromLatin1(fallback) : platform::fromFileText(entity);
}

// Only digits, signs, the exponent letters and the decimal separator can be
// typed into a number entry.
QValidator* realKeys(QObject* parent) {
    const QString decimal =
        QRegularExpression::escape(QString(QChar::fromLatin1(app::LocaleDecimalSeparator())));
    return new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9+\\-Ee") + decimal + QStringLiteral("]*")), parent);
}

// Colour number `index` as the samples show it: a shade of the one-colour
// ramp when lines take shades and one-colour shading is on.
TColor sampleColor(int index, int background, bool oneColour) {
    if (oneColour && GraphOptionExtras().ShadesForLines && index >= 0 && index < kCategoryCount)
        return colorTables().shade[static_cast<std::size_t>(index)];
    return colorOfIndex(index, background);
}

QPixmap symbolIcon(int symbol, int size, TColor colour, TColor background, int side = 24) {
    QPixmap pixmap(side, side);
    pixmap.fill(toQColor(background));
    QPainter p(&pixmap);
    GdiCanvas canvas(p);
    DrawPlotSymbol(canvas, QPoint(side / 2 - 1, side / 2 - 1), symbol, size, colour);
    return pixmap;
}

QPixmap barIcon(int weight, QColor colour, int width = 40, int height = 16) {
    QPixmap pixmap(width, height);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    const int y = height / 2 - weight / 2 - 1;
    p.fillRect(QRect(QPoint(2, y), QPoint(width - 3, y + weight - 1)), colour);
    return pixmap;
}

QPixmap arrowIcon(int size, int weight, QColor colour) {
    // The arrow of the samples: a shaft and a head of 8f by 3f, f = size / 3 + 1.
    QPixmap pixmap(26, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing, false);
    const int cy = 8, tip = 21;
    const double f = size / 3.0 + 1.0;
    const int base = tip - static_cast<int>(std::nearbyint(8 * f));
    p.fillRect(QRect(QPoint(1, cy - weight / 2), QPoint(tip - 7, cy - weight / 2 + weight - 1)), colour);
    p.setPen(colour);
    p.setBrush(colour);
    const int half = static_cast<int>(std::nearbyint(3 * f));
    const QPoint head[4] = {{base, cy}, {base, cy - half}, {tip, cy}, {base, cy + half}};
    p.drawPolygon(head, 4);
    return pixmap;
}

} // namespace

int& LabelsFromAtOpen() {
    static int value = -1;
    return value;
}

TGraphOptionsForm::TGraphOptionsForm(TGraphMainForm* window, int tab, QWidget* parent)
    : GraphPreferencesDialog(
          [window] {
              if (window)
                  window->UpdatePreferences();
          },
          parent ? parent : window),
      window_(window) {
    backup_ = GraphPreferenceSnapshot::Take();
    fonts_ = GraphFonts();
    for (const char* caption : {"Format", "Styles", "Fonts", "Contour Overlay"}) {
        auto* page = new QWidget(PreferencesPageControl);
        PreferencesPageControl->addTab(page, QString::fromLatin1(caption));
    }
    buildFormat(PreferencesPageControl->widget(0));
    buildStyles(PreferencesPageControl->widget(1));
    buildFonts(PreferencesPageControl->widget(2));
    buildContour(PreferencesPageControl->widget(3));
    PreferencesPageControl->setCurrentIndex(std::clamp(tab, 0, 3));
    connect(PreferencesPageControl, &QTabWidget::currentChanged, this, [this] { drawSamples(); });

    AddButtonRow(help::OrdinationGraphPreferences, false, true);
    OkButton->setAutoDefault(false);
    GetOptions();
}

void TGraphOptionsForm::buildFormat(QWidget* tab) {
    const app::TChildParams& main = app::SlotRecord(app::MainSlot);
    const QString rowEntity = entityOr(main.rowEntity, "Rows");
    const QString columnEntity = entityOr(main.columnEntity, "Columns");
    auto* grid = new QGridLayout(tab);
    auto box = [&](const QString& title, int row, int column) {
        auto* b = new QGroupBox(title, tab);
        auto* l = new QVBoxLayout(b);
        l->setContentsMargins(6, 4, 6, 4);
        grid->addWidget(b, row, column);
        return b;
    };
    auto check = [this](QGroupBox* parent, const QString& caption, bool TGraphOptions::*m) {
        auto* c = new QCheckBox(caption, parent);
        c->setObjectName(caption);
        parent->layout()->addWidget(c);
        checks_.push_back(c);
        bindings_.push_back(
            {[c, m] { c->setChecked(GraphOptions().*m); }, [c, m] { GraphOptions().*m = c->isChecked(); }});
        connect(c, &QCheckBox::toggled, this, [this] { MarkChanged(); });
        return c;
    };
    auto radios = [this](QGroupBox* parent, const QStringList& items, std::int16_t TGraphOptions::*m) {
        auto* group = new QButtonGroup(parent);
        for (int i = 0; i < items.size(); ++i) {
            auto* r = new QRadioButton(items[i], parent);
            group->addButton(r, i);
            parent->layout()->addWidget(r);
        }
        bindings_.push_back(
            {[group, m] {
                 if (QAbstractButton* b = group->button(GraphOptions().*m))
                     b->setChecked(true);
             },
             [group, m] { GraphOptions().*m = static_cast<std::int16_t>(std::max(0, group->checkedId())); }});
        connect(group, &QButtonGroup::idClicked, this, [this] { MarkChanged(); });
        return group;
    };
    auto edit = [this](QGroupBox* parent, const QString& caption, std::string TGraphOptions::*m,
                       int maxLength) {
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel(caption, parent));
        auto* e = new QLineEdit(parent);
        e->setObjectName(caption);
        e->setMaxLength(maxLength);
        e->setValidator(realKeys(e));
        row->addWidget(e);
        static_cast<QVBoxLayout*>(parent->layout())->addLayout(row);
        bindings_.push_back({[e, m] { e->setText(platform::fromFileText(GraphOptions().*m)); },
                             [e, m] { GraphOptions().*m = platform::toFileText(e->text()); }});
        connect(e, &QLineEdit::textEdited, this, [this] { MarkChanged(); });
        return e;
    };

    QGroupBox* label = box(QStringLiteral("Label Points"), 0, 0);
    check(label, rowEntity, &TGraphOptions::LabelPointsRow);
    columnControls_.push_back(check(label, columnEntity, &TGraphOptions::LabelPointsCol));
    QGroupBox* plot = box(QStringLiteral("Plot Points"), 1, 0);
    check(plot, rowEntity, &TGraphOptions::PlotPointsRow);
    columnControls_.push_back(check(plot, columnEntity, &TGraphOptions::PlotPointsCol));
    QGroupBox* general = box(QString(), 2, 0);
    check(general, QStringLiteral("Graph title"), &TGraphOptions::GraphTitle);
    check(general, QStringLiteral("Axis titles"), &TGraphOptions::AxisTitles);
    QCheckBox* ticks = check(general, QStringLiteral("Tick marks"), &TGraphOptions::TickMarks);
    QCheckBox* tickLabels = check(general, QStringLiteral("Tick labels"), &TGraphOptions::TickLabels);
    QCheckBox* everyOther =
        check(general, QStringLiteral("Label every other tick"), &TGraphOptions::LabelEveryOtherTick);
    check(general, QStringLiteral("Overlay tick marks"), &TGraphOptions::OverlayTickMarks);
    check(general, QStringLiteral("Print in black and white"), &TGraphOptions::PrintBW);
    check(general, QStringLiteral("Save in black and white"), &TGraphOptions::SaveBW);
    check(general, QStringLiteral("Copy in black and white"), &TGraphOptions::CopyBW);
    check(general, QStringLiteral("Hide toolbar"), &TGraphOptions::HideToolBar);
    check(general, QStringLiteral("Show graph hints"), &TGraphOptions::ShowHints);
    check(general, QStringLiteral("Save GIF transparent"), &TGraphOptions::TransparentGif);
    check(general, QStringLiteral("Transparent legends"), &TGraphOptions::TransparentLegends);
    check(general, QStringLiteral("Quadrant labeling"), &TGraphOptions::QuadrantLabeling);
    auto tickRule = [ticks, tickLabels, everyOther] {
        tickLabels->setEnabled(ticks->isChecked());
        everyOther->setEnabled(ticks->isChecked());
    };
    connect(ticks, &QCheckBox::toggled, this, tickRule);
    bindings_.push_back({tickRule, [] {}});

    QGroupBox* background = box(QStringLiteral("Background Color"), 0, 1);
    BackgroundGroup = radios(
        background,
        {QStringLiteral("White"), QStringLiteral("Gray"), QStringLiteral("Black"), QStringLiteral("Navy")},
        &TGraphOptions::GraphColor);
    connect(BackgroundGroup, &QButtonGroup::idClicked, this, [this] { drawSamples(); });
    QGroupBox* labelsFrom = box(rowEntity + QStringLiteral(" Labels From"), 1, 1);
    LabelsFromGroup = radios(
        labelsFrom,
        {QStringLiteral("Graph Row File"), QStringLiteral("Second Matrix"), QStringLiteral("Group Variable")},
        &TGraphOptions::LabelsFrom);

    QGroupBox* groups = box(QStringLiteral("Groups"), 2, 1);
    auto* variableLabel = new QLabel(QStringLiteral("Grouping Variable"), groups);
    GroupingVariableComboBox = new QComboBox(groups);
    groups->layout()->addWidget(variableLabel);
    groups->layout()->addWidget(GroupingVariableComboBox);
    const GroupCodingState& g = groupCoding();
    const bool grouping = g.groupVariableList.has_value();
    if (grouping) {
        for (const GroupVariable& v : *g.groupVariableList)
            GroupingVariableComboBox->addItem(platform::fromFileText(v.name));
        GroupingVariableComboBox->setCurrentIndex(g.groupVariableIndex);
    } else {
        groups->setToolTip(QStringLiteral("Overlay of categorical variable\nrequires second matrix"));
        labelsFrom->setToolTip(QStringLiteral("Labeling with categorical variables\nrequires second matrix"));
    }
    variableLabel->setEnabled(grouping);
    GroupingVariableComboBox->setEnabled(grouping);
    connect(GroupingVariableComboBox, &QComboBox::activated, this, [this] { MarkChanged(); });
    for (QCheckBox* c : {check(groups, QStringLiteral("Symbol code categories"), &TGraphOptions::SymbolCode),
                         check(groups, QStringLiteral("Color code categories"), &TGraphOptions::ColorCode)})
        c->setEnabled(grouping);
    check(groups, QStringLiteral("Show legend"), &TGraphOptions::ShowLegend);
    check(groups, QStringLiteral("Show legend frame"), &TGraphOptions::ShowLegendFrame);
    for (QCheckBox* c :
         {check(groups, QStringLiteral("Show centroids"), &TGraphOptions::GroupCentroids),
          check(groups, QStringLiteral("Show centroid labels"), &TGraphOptions::GroupCentroidLabels),
          check(groups, QStringLiteral("Color code vectors"), &TGraphOptions::ColorCodeVectors)})
        c->setEnabled(grouping);
    QCheckBox* oneColour = check(groups, QStringLiteral("One color shading"), &TGraphOptions::GrayScale);
    // The order and shading dialogs change the live settings; Cancel here
    // puts them back with the rest.
    auto* orders = new QPushButton(QStringLiteral("Symbols and Colors"), groups);
    auto* shading = new QPushButton(QStringLiteral("Color Shading"), groups);
    shading->setObjectName(QStringLiteral("Color Shading"));
    groups->layout()->addWidget(orders);
    groups->layout()->addWidget(shading);
    orders->setEnabled(grouping);
    connect(orders, &QPushButton::clicked, this, [this, oneColour] {
        if (Picker)
            PickerExit();
        TLegendSymbolOrderForm form(this);
        form.BackgroundSetting = std::max(0, BackgroundGroup->checkedId());
        form.ShadeMode = oneColour->isChecked();
        if (window_)
            form.CategoryNames = &window_->Categories.names();
        if (form.exec() == QDialog::Accepted)
            MarkChanged();
    });
    connect(shading, &QPushButton::clicked, this, [this] {
        if (Picker)
            PickerExit();
        TGrayScaleForm form(this);
        if (form.exec() == QDialog::Accepted) {
            MarkChanged();
            drawSamples();
        }
    });
    auto shadingRule = [grouping, oneColour, shading] {
        shading->setEnabled(grouping && oneColour->isChecked());
    };
    connect(oneColour, &QCheckBox::toggled, this, shadingRule);
    bindings_.push_back({shadingRule, [] {}});

    QGroupBox* joint = box(QStringLiteral("Joint Plot"), 0, 2);
    check(joint, QStringLiteral("Center point"), &TGraphOptions::JointPlotCenterCross);
    check(joint, QStringLiteral("Labels"), &TGraphOptions::JointPlotLabels);
    QGroupBox* quantitative = box(QStringLiteral("Quantitative Overlays"), 1, 2);
    QCheckBox* side =
        check(quantitative, QStringLiteral("Show side scatterplots"), &TGraphOptions::ShowQuantitative);
    QCheckBox* regression =
        check(quantitative, QStringLiteral("Show regression line"), &TGraphOptions::Regression);
    QCheckBox* envelope = check(quantitative, QStringLiteral("Show envelope line"), &TGraphOptions::Envelope);
    QGroupBox* envelopeBox = box(QStringLiteral("Envelope Line"), 2, 2);
    FlexibilityEdit = edit(envelopeBox, QStringLiteral("Flexibility ="), &TGraphOptions::Flexibility, 6);
    edit(envelopeBox, QStringLiteral("Standard deviation ="), &TGraphOptions::EnvelopeStdDev, 4);
    MissingValuesGroup = radios(envelopeBox, {QStringLiteral("Auto"), QStringLiteral("Specify")},
                                &TGraphOptions::EnvelopeSparseDataType);
    MinimumNEdit =
        edit(envelopeBox, QStringLiteral("Minimum N to plot ="), &TGraphOptions::EnvelopeMinToPlot, 8);
    auto quantitativeRule = [this, side, regression, envelope, envelopeBox] {
        regression->setEnabled(side->isChecked());
        envelope->setEnabled(side->isChecked());
        envelopeBox->setEnabled(side->isChecked() && envelope->isChecked());
        MinimumNEdit->setEnabled(envelopeBox->isEnabled() && MissingValuesGroup->checkedId() == 1);
    };
    connect(MissingValuesGroup, &QButtonGroup::idClicked, this, quantitativeRule);
    connect(side, &QCheckBox::toggled, this, quantitativeRule);
    connect(envelope, &QCheckBox::toggled, this, quantitativeRule);
    bindings_.push_back({quantitativeRule, [] {}});

    QGroupBox* plexus = box(QStringLiteral("Plexus For ") + columnEntity + QStringLiteral(" Scores"), 3, 0);
    columnControls_.push_back(plexus);
    QCheckBox* weak = check(plexus, QStringLiteral("Weak association lines"), &TGraphOptions::ShowWeakPlexus);
    QCheckBox* strong =
        check(plexus, QStringLiteral("Strong association lines"), &TGraphOptions::ShowStrongPlexus);
    QLineEdit* weakEdit =
        edit(plexus, QStringLiteral("Weak association  ="), &TGraphOptions::WeakAssociation, 5);
    QLineEdit* strongEdit =
        edit(plexus, QStringLiteral("Strong association ="), &TGraphOptions::StrongAssociation, 5);
    auto plexusRule = [weak, strong, weakEdit, strongEdit] {
        weakEdit->setEnabled(weak->isChecked());
        strongEdit->setEnabled(strong->isChecked());
    };
    connect(weak, &QCheckBox::toggled, this, plexusRule);
    connect(strong, &QCheckBox::toggled, this, plexusRule);
    bindings_.push_back({plexusRule, [] {}});
    radios(plexus,
           {QStringLiteral("Exclude associations with a expected frequencies less than 5"),
            QStringLiteral("Apply Yates' correction to expected frequencies less than 5"),
            QStringLiteral("Always apply Yates' correction")},
           &TGraphOptions::PlexusFilter);
}

void TGraphOptionsForm::buildStyles(QWidget* tab) {
    const app::TChildParams& main = app::SlotRecord(app::MainSlot);
    const QString rowEntity = entityOr(main.rowEntity, "Rows");
    const QString columnEntity = entityOr(main.columnEntity, "Columns");
    auto* grid = new QGridLayout(tab);
    auto box = [&](const QString& title, int row, int column) {
        auto* b = new QGroupBox(title, tab);
        b->setLayout(new QGridLayout);
        grid->addWidget(b, row, column);
        return b;
    };
    auto radios = [this](QGroupBox* parent, const QStringList& items, std::int16_t TGraphOptions::*m) {
        auto* group = new QButtonGroup(parent);
        auto* l = static_cast<QGridLayout*>(parent->layout());
        for (int i = 0; i < items.size(); ++i) {
            auto* r = new QRadioButton(items[i], parent);
            group->addButton(r, i);
            l->addWidget(r, i, 0);
        }
        bindings_.push_back(
            {[group, m] {
                 if (QAbstractButton* b = group->button(GraphOptions().*m))
                     b->setChecked(true);
             },
             [group, m] { GraphOptions().*m = static_cast<std::int16_t>(std::max(0, group->checkedId())); }});
        connect(group, &QButtonGroup::idClicked, this, [this] { MarkChanged(); });
    };
    auto picker = [this](QGroupBox* parent, const QString& caption, const QString& setting, PickerKind kind,
                         std::function<int()> get, std::function<void(int)> set) {
        auto* l = static_cast<QGridLayout*>(parent->layout());
        const int row = l->rowCount();
        auto* b = new QPushButton(caption, parent);
        b->setObjectName(setting);
        auto* sample = new QLabel(parent);
        sample->setFixedSize(kind == WeightPicker ? 44 : 30, kind == WeightPicker ? 18 : 26);
        l->addWidget(b, row, 0);
        l->addWidget(sample, row, 1);
        picks_.push_back({setting, kind, b, sample, 0, std::move(get), std::move(set)});
        connect(b, &QPushButton::clicked, this, [this, setting] { OpenPicker(setting); });
    };
    radios(box(QStringLiteral("Frame Type"), 0, 0),
           {QStringLiteral("Box"), QStringLiteral("Standard XY"), QStringLiteral("Centered XY")},
           &TGraphOptions::FrameType);
    radios(box(QStringLiteral("Tick Type"), 1, 0),
           {QStringLiteral("In"), QStringLiteral("Out"), QStringLiteral("Crossed")},
           &TGraphOptions::TickType);
    QGroupBox* symbols = box(QStringLiteral("Symbols"), 2, 0);
    picker(symbols, rowEntity, QStringLiteral("Symbols Row"), SymbolPicker,
           getter(&TGraphOptions::SymbolsRow), setter(&TGraphOptions::SymbolsRow));
    picker(symbols, columnEntity, QStringLiteral("Symbols Col"), SymbolPicker,
           getter(&TGraphOptions::SymbolsCol), setter(&TGraphOptions::SymbolsCol));
    picker(symbols, QStringLiteral("Group Centroids"), QStringLiteral("Group Centroids Symbol"), SymbolPicker,
           getter(&TGraphOptions::GroupCentroidsSymbol), setter(&TGraphOptions::GroupCentroidsSymbol));
    QGroupBox* sizes = box(QStringLiteral("Overlay Symbol Sizes"), 3, 0);
    picker(sizes, QStringLiteral("Side Scatterplots"), QStringLiteral("Overlay Symbol Size"), SizePicker,
           getter(&TGraphOptions::OverlaySymbolSize), setter(&TGraphOptions::OverlaySymbolSize));
    picker(sizes, QStringLiteral("Quantitative Min"), QStringLiteral("Quantitative Min Symbol Size"),
           SizePicker, getter(&TGraphOptions::QuantitativeMinSymbolSize),
           setter(&TGraphOptions::QuantitativeMinSymbolSize));
    picker(sizes, QStringLiteral("Quantitative Max"), QStringLiteral("Quantitative Max Symbol Size"),
           SizePicker, getter(&TGraphOptions::QuantitativeMaxSymbolSize),
           setter(&TGraphOptions::QuantitativeMaxSymbolSize));

    QGroupBox* weights = box(QStringLiteral("Line Weights"), 0, 1);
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
        picker(weights, w.caption, QString::fromLatin1(w.setting), WeightPicker, getter(w.m), setter(w.m));

    QGroupBox* colours = box(QStringLiteral("Line Colors"), 1, 1);
    const struct {
        QString caption;
        const char* setting;
        std::function<int()> get;
        std::function<void(int)> set;
    } colourItems[] = {
        {QStringLiteral("Regression"), "Color Regression Lines", getter(&TGraphOptions::ColorRegressionLines),
         setter(&TGraphOptions::ColorRegressionLines)},
        {QStringLiteral("Envelopes"), "Color Envelope Lines", getter(&TGraphOptions::ColorEnvelopeLines),
         setter(&TGraphOptions::ColorEnvelopeLines)},
        {QStringLiteral("Successional"), "Color Vectors", getter(&TGraphOptions::ColorVectors),
         setter(&TGraphOptions::ColorVectors)},
        {QStringLiteral("Grids"), "Color Grids", getter(&TGraphOptions::ColorGrids),
         setter(&TGraphOptions::ColorGrids)},
        {QStringLiteral("Joint Plots"), "Color Joint Plots", getter(&TGraphOptions::ColorJointPlots),
         setter(&TGraphOptions::ColorJointPlots)},
        {columnEntity, "Color Column Lines", getter(&TGraphOptions::ColorColumnLines),
         setter(&TGraphOptions::ColorColumnLines)},
        {QStringLiteral("Weak Plexus"), "Weak Color", getter(&TGraphOptions::WeakColor),
         setter(&TGraphOptions::WeakColor)},
        {QStringLiteral("Strong Plexus"), "Strong Color", getter(&TGraphOptions::StrongColor),
         setter(&TGraphOptions::StrongColor)},
    };
    for (const auto& c : colourItems)
        picker(colours, c.caption, QString::fromLatin1(c.setting), ColorPicker, c.get, c.set);
    QGroupBox* symbolColours = box(QStringLiteral("Symbol Colors"), 2, 1);
    picker(symbolColours, rowEntity, QStringLiteral("Color Symbols Row"), ColorPicker,
           getter(&TGraphOptions::ColorSymbolsRow), setter(&TGraphOptions::ColorSymbolsRow));
    picker(symbolColours, columnEntity, QStringLiteral("Color Symbols Col"), ColorPicker,
           getter(&TGraphOptions::ColorSymbolsCol), setter(&TGraphOptions::ColorSymbolsCol));

    QGroupBox* arrows = box(QStringLiteral("Arrowheads"), 3, 1);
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
        static_cast<QGridLayout*>(arrows->layout())->addWidget(c, arrows->layout()->count(), 0, 1, 2);
        checks_.push_back(c);
        const auto show = a.show;
        bindings_.push_back({[c, show] { c->setChecked(GraphOptions().*show); },
                             [c, show] { GraphOptions().*show = c->isChecked(); }});
        connect(c, &QCheckBox::toggled, this, [this] { MarkChanged(); });
        picker(arrows, QStringLiteral("Size"), QString::fromLatin1(a.setting), ArrowheadPicker,
               getter(a.size), setter(a.size));
    }
    QGroupBox* jitter = box(QStringLiteral("One-axis Jittering"), 4, 0);
    auto* slider = new QSlider(Qt::Horizontal, jitter);
    slider->setRange(1, 20);
    auto* jitterLabel = new QLabel(jitter);
    static_cast<QGridLayout*>(jitter->layout())->addWidget(slider, 0, 0);
    static_cast<QGridLayout*>(jitter->layout())->addWidget(jitterLabel, 0, 1);
    connect(slider, &QSlider::valueChanged, this, [this, jitterLabel](int v) {
        jitterLabel->setText(QString::number(v) + QStringLiteral("%"));
        MarkChanged();
    });
    bindings_.push_back({[slider, jitterLabel] {
                             slider->setValue(GraphOptions().JitteringPercent);
                             jitterLabel->setText(QString::number(slider->value()) + QStringLiteral("%"));
                         },
                         [slider] { GraphOptions().JitteringPercent = slider->value(); }});
}

void TGraphOptionsForm::buildFonts(QWidget* tab) {
    auto* grid = new QGridLayout(tab);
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
        connect(b, &QPushButton::clicked, this, [this, i] { FontButtonClick(i); });
    }
    auto* all = new QPushButton(QStringLiteral("All Fonts"), tab);
    all->setObjectName(QStringLiteral("All Fonts"));
    grid->addWidget(all, static_cast<int>(captions.size()), 0);
    connect(all, &QPushButton::clicked, this, [this] { AllFontsButtonClick(); });
}

void TGraphOptionsForm::AllFontsButtonClick() {
    if (Picker)
        PickerExit();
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

void TGraphOptionsForm::buildContour(QWidget* tab) {
    auto* grid = new QGridLayout(tab);
    auto box = [&](const QString& title, int row, int column) {
        auto* b = new QGroupBox(title, tab);
        b->setLayout(new QVBoxLayout);
        grid->addWidget(b, row, column);
        return b;
    };
    auto check = [this](QGroupBox* parent, const QString& caption, bool TGraphOptions::*m) {
        auto* c = new QCheckBox(caption, parent);
        c->setObjectName(caption);
        parent->layout()->addWidget(c);
        checks_.push_back(c);
        bindings_.push_back(
            {[c, m] { c->setChecked(GraphOptions().*m); }, [c, m] { GraphOptions().*m = c->isChecked(); }});
        connect(c, &QCheckBox::toggled, this, [this] { MarkChanged(); });
    };
    auto radios = [this](QGroupBox* parent, const QStringList& items, std::int16_t TGraphOptions::*m) {
        auto* group = new QButtonGroup(parent);
        for (int i = 0; i < items.size(); ++i) {
            auto* r = new QRadioButton(items[i], parent);
            group->addButton(r, i);
            parent->layout()->addWidget(r);
        }
        bindings_.push_back(
            {[group, m] {
                 if (QAbstractButton* b = group->button(GraphOptions().*m))
                     b->setChecked(true);
             },
             [group, m] { GraphOptions().*m = static_cast<std::int16_t>(std::max(0, group->checkedId())); }});
        connect(group, &QButtonGroup::idClicked, this, [this] { MarkChanged(); });
        return group;
    };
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
        bindings_.push_back(
            {[s, m] { s->setValue(GraphOptions().*m); }, [s, m] { GraphOptions().*m = s->value(); }});
        connect(s, &QSpinBox::valueChanged, this, [this] { MarkChanged(); });
    };
    auto edit = [this](QGroupBox* parent, const QString& caption, std::string TGraphOptions::*m) {
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel(caption, parent));
        auto* e = new QLineEdit(parent);
        e->setObjectName(caption);
        e->setValidator(realKeys(e));
        row->addWidget(e);
        static_cast<QVBoxLayout*>(parent->layout())->addLayout(row);
        bindings_.push_back({[e, m] { e->setText(platform::fromFileText(GraphOptions().*m)); },
                             [e, m] { GraphOptions().*m = platform::toFileText(e->text()); }});
        connect(e, &QLineEdit::textEdited, this, [this] { MarkChanged(); });
    };
    QGroupBox* legend = box(QString(), 0, 0);
    check(legend, QStringLiteral("Show Contour Legend"), &TGraphOptions::ShowContourLegend);
    check(legend, QStringLiteral("Show Contour Frame"), &TGraphOptions::ShowContourFrame);
    radios(box(QStringLiteral("Contour Legend"), 1, 0),
           {QStringLiteral("Title"), QStringLiteral("Scale"), QStringLiteral("Both")},
           &TGraphOptions::ContourLegend);
    radios(box(QStringLiteral("Contour Method"), 2, 0),
           {QStringLiteral("Colors|Shades"), QStringLiteral("Lines"), QStringLiteral("Both")},
           &TGraphOptions::ContourMethod);
    QGroupBox* lines = box(QStringLiteral("Contour Lines"), 0, 1);
    check(lines, QStringLiteral("Label lines"), &TGraphOptions::ContourLabels);
    spin(lines, QStringLiteral("Label interval"), &TGraphOptions::ContourLinesInterval, 1, 40);
    spin(lines, QStringLiteral("Decimal digits"), &TGraphOptions::ContourDigits, 0, 18);
    check(lines, QStringLiteral("Same line and font color"), &TGraphOptions::ContourLineFontSame);
    // The two colours live in the dialog until they are stored, each shown
    // as a sample beside its button.
    for (const char* caption : {"Line Color", "Font Color"}) {
        auto* row = new QHBoxLayout;
        auto* b = new QPushButton(QString::fromLatin1(caption), lines);
        b->setObjectName(QString::fromLatin1(caption));
        auto* sample = new QLabel(lines);
        sample->setFixedSize(16, 16);
        const bool line = caption[0] == 'L';
        sample->setObjectName(line ? QStringLiteral("ContourColorImage")
                                   : QStringLiteral("ContourFontColorImage"));
        (line ? contourLineSample_ : contourLabelSample_) = sample;
        row->addWidget(b);
        row->addWidget(sample);
        static_cast<QVBoxLayout*>(lines->layout())->addLayout(row);
        connect(b, &QPushButton::clicked, this, [this, line] {
            if (Picker)
                PickerExit();
            TColor& own = line ? contourLineColour_ : contourLabelColour_;
            QColor c = toQColor(own);
            if (platform::ui().chooseColor(c)) {
                const TColor chosen = static_cast<TColor>(c.red() | (c.green() << 8) | (c.blue() << 16));
                own = chosen;
                const QCheckBox* same = checkBox(QStringLiteral("Same line and font color"));
                if (same && same->isChecked())
                    (line ? contourLabelColour_ : contourLineColour_) = chosen;
                MarkChanged();
            }
            drawContourSamples();
        });
    }
    bindings_.push_back({[this] {
                             contourLineColour_ = static_cast<TColor>(GraphOptions().ContourColor);
                             contourLabelColour_ = static_cast<TColor>(GraphOptions().ContourLabelColor);
                         },
                         [this] {
                             GraphOptions().ContourColor = static_cast<std::int32_t>(contourLineColour_);
                             GraphOptions().ContourLabelColor =
                                 static_cast<std::int32_t>(contourLabelColour_);
                         }});
    QGroupBox* interval = box(QStringLiteral("Contour Interval"), 1, 1);
    ContourFrequencyGroup = radios(interval, {QStringLiteral("Auto"), QStringLiteral("Specify")},
                                   &TGraphOptions::ContourIntervalType);
    edit(interval, QStringLiteral("Starting Point"), &TGraphOptions::ContourStartingPoint);
    edit(interval, QStringLiteral("Interval"), &TGraphOptions::ContourInterval);
    spin(interval, QStringLiteral("Intervals"), &TGraphOptions::ContourIntervals, 1, 40);
    auto contourRule = [this] {
        const QCheckBox* labels = checkBox(QStringLiteral("Label lines"));
        const bool labelled = labels && labels->isChecked();
        for (const char* name : {"Label interval", "Decimal digits"})
            if (auto* w = findChild<QWidget*>(QString::fromLatin1(name)))
                w->setEnabled(labelled);
        const bool specify = ContourFrequencyGroup && ContourFrequencyGroup->checkedId() == 1;
        for (const char* name : {"Starting Point", "Interval"})
            if (auto* w = findChild<QWidget*>(QString::fromLatin1(name)))
                w->setEnabled(specify);
        if (auto* w = findChild<QWidget*>(QStringLiteral("Intervals")))
            w->setEnabled(!specify);
    };
    if (QCheckBox* labels = checkBox(QStringLiteral("Label lines")))
        connect(labels, &QCheckBox::toggled, this, contourRule);
    connect(ContourFrequencyGroup, &QButtonGroup::idClicked, this, contourRule);
    bindings_.push_back({contourRule, [] {}});
    radios(box(QStringLiteral("Contour Label Orientation"), 2, 1),
           {QStringLiteral("Slope"), QStringLiteral("Horizontal")}, &TGraphOptions::ContourLabelOrientation);
    radios(box(QStringLiteral("Contour Label Location"), 3, 1),
           {QStringLiteral("On Contour Line"), QStringLiteral("Aside Contour Line")},
           &TGraphOptions::ContourLabelLocation);
    QGroupBox* recurrent = box(QStringLiteral("Recurrent Contour Labels"), 3, 0);
    check(recurrent, QStringLiteral("Use recurrent labels"), &TGraphOptions::ContourRecurrentLabels);
    spin(recurrent, QStringLiteral("Spacing in pixels"), &TGraphOptions::ContourRecurrentSpacing, 0, 100000,
         10);
    QGroupBox* ramps = box(QStringLiteral("Contour Colors"), 0, 2);
    check(ramps, QStringLiteral("Contour Gray Scale"), &TGraphOptions::ContourGrayScale);
    check(ramps, QStringLiteral("Reverse Scale"), &TGraphOptions::ContourReverse);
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
            std::int32_t TGraphOptions::*m =
                caption == QStringLiteral("Starting Color")   ? &TGraphOptions::ContourStartingColor
                : caption == QStringLiteral("Ending Color")   ? &TGraphOptions::ContourEndingColor
                : caption == QStringLiteral("Starting Shade") ? &TGraphOptions::ContourStartingShade
                                                              : &TGraphOptions::ContourEndingShade;
            bindings_.push_back(
                {[s, m] { s->setValue(GraphOptions().*m); }, [s, m] { GraphOptions().*m = s->value(); }});
            connect(s, &QSpinBox::valueChanged, this, [this] {
                MarkChanged();
                drawContourSamples();
            });
        }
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
        image->setFixedSize(204, 20);
        (ramp == 0 ? ramps : shades)->layout()->addWidget(image);
        rampImages_[static_cast<std::size_t>(ramp)] = image;
    }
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
            QHBoxLayout* row = rampRows_[static_cast<std::size_t>(ramp++)];
            if (!boxA || !boxB || !row)
                continue;
            boxA->setTitle(swapped ? b : a);
            boxB->setTitle(swapped ? a : b);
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
    bindings_.push_back({reverseRule, [] {}});
    // A start can never pass its end.
    for (const auto& [first, second] :
         {std::pair{"Starting Color", "Ending Color"}, std::pair{"Starting Shade", "Ending Shade"}}) {
        auto* start = findChild<QSpinBox*>(QString::fromLatin1(first));
        auto* end = findChild<QSpinBox*>(QString::fromLatin1(second));
        if (!start || !end)
            continue;
        // Only what the user enters is held back; loading sets both values.
        connect(start, &QSpinBox::valueChanged, this, [this, start, end](int v) {
            if (!loading_ && end->value() < v)
                start->setValue(end->value());
        });
        connect(end, &QSpinBox::valueChanged, this, [this, start, end](int v) {
            if (!loading_ && v < start->value())
                end->setValue(start->value());
        });
    }
}

TGraphOptionsForm::Pick* TGraphOptionsForm::pick(const QString& setting) {
    for (Pick& p : picks_)
        if (p.setting == setting)
            return &p;
    return nullptr;
}
const TGraphOptionsForm::Pick* TGraphOptionsForm::pick(const QString& setting) const {
    return const_cast<TGraphOptionsForm*>(this)->pick(setting);
}

QPushButton* TGraphOptionsForm::pickerButton(const QString& setting) const {
    const Pick* p = pick(setting);
    return p ? p->button : nullptr;
}

int TGraphOptionsForm::sampleValue(const QString& setting) const {
    const Pick* p = pick(setting);
    return p ? p->value : -1;
}

QCheckBox* TGraphOptionsForm::checkBox(const QString& caption) const {
    for (QCheckBox* c : checks_)
        if (c->text() == caption)
            return c;
    return nullptr;
}

void TGraphOptionsForm::GetOptions() {
    loading_ = true;
    for (const Binding& b : bindings_)
        b.load();
    // Column controls need the column scores, and the plexus no overlay strips.
    const bool columns =
        graphPoints().hasColumns && !(window_ && window_->ScatterPlot && window_->ScatterPlot->OverlayMode);
    for (QWidget* w : columnControls_)
        w->setEnabled(columns);
    if (QPushButton* b = pickerButton(QStringLiteral("Symbols Col")))
        b->setEnabled(columns);
    // A stored minimum that does not fit the rows gives way to sqrt(N) / 2.
    const TGraphOptions& o = GraphOptions();
    const double n = static_cast<double>(graphPoints().sets[0].points.size());
    double stored = 0;
    const bool fits = app::ParseWholeReal(o.EnvelopeMinToPlot, stored) && stored <= n * 0.5;
    if (!(o.ShowQuantitative && o.Envelope && o.EnvelopeSparseDataType == 1 && fits))
        MinimumNEdit->setText(
            QString::number(std::sqrt(n) / 2, 'f', 2)
                .replace(QLatin1Char('.'), QChar::fromLatin1(app::LocaleDecimalSeparator())));
    for (Pick& p : picks_)
        p.value = p.get();
    drawSamples();
    updateFonts();
    loading_ = false;
    Changed = false;
    ApplyButton->setEnabled(false);
}

void TGraphOptionsForm::PageDefaults(int page) {
    switch (page) {
    case 0:
        FormatTabDefaults();
        break;
    case 1:
        StylesTabDefaults();
        break;
    case 2:
        FontsTabDefaults();
        break;
    default:
        ContourTabDefaults();
        break;
    }
}

void TGraphOptionsForm::RestoreBackup() {
    // A changed grouping variable or "Labels From" makes the window load
    // its row labels again.
    if (backup_.Restore())
        LabelsFromAtOpen() = -1;
}

void TGraphOptionsForm::drawSamples() {
    const int bg = checkedBackground(
        static_cast<std::int16_t>(std::max(0, BackgroundGroup ? BackgroundGroup->checkedId() : 0)));
    const TColor back = colorTables().background[static_cast<std::size_t>(bg)];
    const int rowColour = sampleValue(QStringLiteral("Color Symbols Row"));
    const QCheckBox* shading = checkBox(QStringLiteral("One color shading"));
    const bool oneColour = shading && shading->isEnabled() && shading->isChecked();
    const int rowSymbol = sampleValue(QStringLiteral("Symbols Row"));
    for (Pick& p : picks_) {
        switch (p.kind) {
        case SymbolPicker: {
            const int colour = p.setting == QStringLiteral("Symbols Col")
                                   ? sampleValue(QStringLiteral("Color Symbols Col"))
                                   : rowColour;
            p.sample->setPixmap(
                symbolIcon(p.value / 32, p.value % 32, sampleColor(colour, bg, oneColour), back, 26));
            break;
        }
        case SizePicker:
            p.sample->setPixmap(
                symbolIcon(rowSymbol / 32, p.value, sampleColor(rowColour, bg, oneColour), back, 26));
            break;
        case WeightPicker:
            p.sample->setPixmap(barIcon(p.value, Qt::black, 44, 18));
            break;
        case ArrowheadPicker:
            p.sample->setPixmap(arrowIcon(p.value, 2, Qt::black));
            break;
        case ColorPicker: {
            QPixmap pixmap(30, 26);
            pixmap.fill(toQColor(sampleColor(p.value, bg, oneColour)));
            p.sample->setPixmap(pixmap);
            break;
        }
        }
    }
    drawContourSamples();
}

QColor TGraphOptionsForm::rampPixel(int ramp, int x) const {
    const QLabel* image = rampImages_[static_cast<std::size_t>(ramp)];
    if (!image)
        return {};
    return image->pixmap().toImage().pixelColor(x, image->height() / 2);
}

void TGraphOptionsForm::drawContourSamples() {
    const QColor face = palette().color(QPalette::Button);
    if (contourLineSample_) {
        QPixmap p(contourLineSample_->size());
        p.fill(face);
        QPainter painter(&p);
        GdiCanvas canvas(painter);
        const int h = p.height(), w = p.width();
        // A bar two pixels high in the line colour, in a black frame.
        canvas.fillRect(2, h / 2 - 2, w - 2, h / 2, contourLineColour_);
        painter.setPen(Qt::black);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(0, 0, w - 1, h - 1);
        painter.end();
        contourLineSample_->setPixmap(p);
    }
    if (contourLabelSample_) {
        QPixmap p(contourLabelSample_->size());
        p.fill(toQColor(contourLabelColour_));
        contourLabelSample_->setPixmap(p);
    }
    auto value = [this](const char* name) {
        const auto* s = findChild<QSpinBox*>(QString::fromLatin1(name));
        return s ? s->value() : 0;
    };
    const QCheckBox* reverse = checkBox(QStringLiteral("Reverse Scale"));
    ContourScaleRule rule;
    rule.startColor = value("Starting Color");
    rule.endColor = value("Ending Color");
    rule.luminance = value("Luminosity");
    rule.startShade = value("Starting Shade");
    rule.endShade = value("Ending Shade");
    for (int ramp = 0; ramp < 2; ++ramp) {
        QLabel* image = rampImages_[static_cast<std::size_t>(ramp)];
        if (!image)
            continue;
        rule.grayScale = ramp == 1;
        QPixmap p(image->size());
        p.fill(face);
        QPainter painter(&p);
        GdiCanvas canvas(painter);
        painter.setPen(Qt::black);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(0, 0, p.width() - 1, p.height() - 1);
        // 101 steps of two pixels, from the start at the left unless the
        // scale is reversed.
        for (int i = 0; i <= 100; ++i) {
            const int t = reverse && reverse->isChecked() ? 100 - i : i;
            canvas.fillRect(2 * i + 1, 1, 2 * i + 3, p.height() - 1, contourScaleColor(t / 100.0, rule));
        }
        painter.end();
        image->setPixmap(p);
    }
}

void TGraphOptionsForm::updateFonts() {
    for (std::size_t i = 0; i < fontLabels_.size(); ++i) {
        const TGraphFont& f = fonts_[i];
        fontLabels_[i]->setFont(makeGraphFont(f));
        fontLabels_[i]->setText(platform::fromFileText(f.name) + QStringLiteral(" Size: ") +
                                QString::number(f.size));
    }
}

void TGraphOptionsForm::OpenPicker(const QString& setting) {
    if (Picker && Picker->isVisible())
        PickerExit();
    Pick* p = pick(setting);
    if (!p)
        return;
    shownPick_ = p;
    PickerCancelled = false;
    delete Picker;
    Picker = new QTableWidget(this);
    Picker->setObjectName(QStringLiteral("Picker"));
    Picker->horizontalHeader()->hide();
    Picker->verticalHeader()->hide();
    Picker->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Picker->setSelectionMode(QAbstractItemView::SingleSelection);
    Picker->setIconSize(QSize(22, 22));
    const int bg = checkedBackground(static_cast<std::int16_t>(std::max(0, BackgroundGroup->checkedId())));
    const TColor back = colorTables().background[static_cast<std::size_t>(bg)];
    PickerCell cell;
    auto iconItem = [](const QPixmap& pixmap) {
        auto* item = new QTableWidgetItem;
        item->setIcon(QIcon(pixmap));
        return item;
    };
    switch (p->kind) {
    case SymbolPicker:
        Picker->setColumnCount(PreferencePickerGrid::SymbolColumns);
        Picker->setRowCount(PreferencePickerGrid::SymbolRows);
        for (int c = 0; c < PreferencePickerGrid::SymbolColumns; ++c)
            for (int r = 0; r < PreferencePickerGrid::SymbolRows; ++r)
                Picker->setItem(r, c, iconItem(symbolIcon(c, r, 0, 0xFFFFFF)));
        cell = PreferencePickerGrid::Symbol(p->value);
        break;
    case SizePicker: {
        Picker->setColumnCount(1);
        Picker->setRowCount(PreferencePickerGrid::SizeRows);
        const int shape = sampleValue(QStringLiteral("Symbols Row")) / 32;
        for (int r = 0; r < PreferencePickerGrid::SizeRows; ++r)
            Picker->setItem(r, 0, iconItem(symbolIcon(shape, r, 0, 0xFFFFFF)));
        cell = PreferencePickerGrid::Size(p->value);
        break;
    }
    case WeightPicker:
        Picker->setColumnCount(1);
        Picker->setRowCount(9);
        for (int r = 0; r < 9; ++r)
            Picker->setItem(r, 0, iconItem(barIcon(r + 1, Qt::black)));
        cell.row = std::clamp(p->value - 1, 0, 8);
        break;
    case ArrowheadPicker:
        Picker->setColumnCount(1);
        Picker->setRowCount(4);
        for (int r = 0; r < 4; ++r)
            Picker->setItem(r, 0, iconItem(arrowIcon(r, 2, Qt::black)));
        cell.row = std::clamp(p->value, 0, 3);
        break;
    case ColorPicker:
        Picker->setColumnCount(PreferencePickerGrid::ColorColumns);
        Picker->setRowCount(PreferencePickerGrid::ColorRows);
        for (int r = 0; r < PreferencePickerGrid::ColorRows; ++r)
            for (int c = 0; c < PreferencePickerGrid::ColorColumns; ++c) {
                QPixmap pixmap(18, 18);
                const QCheckBox* shading = checkBox(QStringLiteral("One color shading"));
                pixmap.fill(toQColor(sampleColor(PreferencePickerGrid::ColorNumber(c, r), bg,
                                                 shading && shading->isEnabled() && shading->isChecked())));
                Picker->setItem(r, c, iconItem(pixmap));
            }
        cell = PreferencePickerGrid::Color(p->value);
        break;
    }
    (void)back;
    // Eight columns and six rows in view; the scroll bars page through the rest.
    constexpr int cellSide = 28;
    Picker->horizontalHeader()->setDefaultSectionSize(
        p->kind == WeightPicker || p->kind == ArrowheadPicker ? 48 : cellSide);
    Picker->verticalHeader()->setDefaultSectionSize(cellSide);
    Picker->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    Picker->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    Picker->setHorizontalScrollBarPolicy(Picker->columnCount() > 8 ? Qt::ScrollBarAlwaysOn
                                                                   : Qt::ScrollBarAlwaysOff);
    Picker->setVerticalScrollBarPolicy(Picker->rowCount() > 9 ? Qt::ScrollBarAlwaysOn
                                                              : Qt::ScrollBarAlwaysOff);
    const int frame = 2 * Picker->frameWidth();
    const int columnsShown = std::min(Picker->columnCount(), 8);
    const int rowsShown = Picker->rowCount() > 9 ? 6 : Picker->rowCount();
    Picker->resize(columnsShown * Picker->horizontalHeader()->defaultSectionSize() + frame +
                       (Picker->rowCount() > 9 ? Picker->verticalScrollBar()->sizeHint().width() : 0),
                   rowsShown * cellSide + frame +
                       (Picker->columnCount() > 8 ? Picker->horizontalScrollBar()->sizeHint().height() : 0));
    const QPoint at = p->button->mapTo(this, QPoint(p->button->width() + 5, 0));
    Picker->move(at);
    Picker->installEventFilter(this);
    connect(Picker, &QTableWidget::cellClicked, this, [this] { PickerExit(); });
    Picker->show();
    Picker->raise();
    Picker->setCurrentCell(cell.row, cell.column);
    Picker->horizontalScrollBar()->setValue(cell.firstColumn);
    Picker->verticalScrollBar()->setValue(cell.firstRow);
    Picker->setFocus();
}

void TGraphOptionsForm::PickerExit() {
    if (!Picker || !shownPick_ || !Picker->isVisible())
        return;
    Pick* p = shownPick_;
    if (!PickerCancelled) {
        const int r = Picker->currentRow(), c = Picker->currentColumn();
        int value = p->value;
        switch (p->kind) {
        case SymbolPicker:
            value = PreferencePickerGrid::SymbolCode(c, r);
            break;
        case SizePicker:
            value = r;
            break;
        case WeightPicker:
            value = r + 1;
            break;
        case ArrowheadPicker:
            value = r;
            break;
        case ColorPicker:
            value = PreferencePickerGrid::ColorNumber(c, r);
            break;
        }
        if (value != p->value) {
            p->value = value;
            MarkChanged();
        }
        if (p->kind == SymbolPicker && p->setting != QStringLiteral("Group Centroids Symbol") &&
            pickerButton(QStringLiteral("Symbols Row"))->isEnabled() &&
            pickerButton(QStringLiteral("Symbols Col"))->isEnabled() &&
            sampleValue(QStringLiteral("Symbols Row")) == sampleValue(QStringLiteral("Symbols Col")))
            platform::ui().messageBox(platform::MsgKind::Information,
                                      QStringLiteral("Row and column symbols are the same"));
    }
    shownPick_ = nullptr;
    Picker->removeEventFilter(this);
    Picker->hide();
    Picker->deleteLater();
    Picker = nullptr;
    PickerCancelled = false;
    drawSamples();
}

bool TGraphOptionsForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Picker && Picker) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Escape) {
                PickerCancelled = true;
                PickerExit();
                return true;
            }
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                PickerExit();
                accept(); // Enter anywhere in the dialog means OK
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            PickerExit();
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TGraphOptionsForm::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TGraphOptionsForm::FontButtonClick(int index) {
    if (Picker)
        PickerExit();
    QFont font = makeGraphFont(fonts_[static_cast<std::size_t>(index)]);
    if (!platform::ui().chooseFont(font))
        return;
    takeGraphFont(fonts_[static_cast<std::size_t>(index)], font);
    updateFonts();
    MarkChanged();
}

bool TGraphOptionsForm::SetOptions() {
    const auto failAt = [this](int tab, QWidget* focus) {
        PreferencesPageControl->setCurrentIndex(tab);
        if (focus)
            focus->setFocus();
        return false;
    };
    // Contour lines or labels in the background's colour would not show.
    const int bg = checkedBackground(static_cast<std::int16_t>(std::max(0, BackgroundGroup->checkedId())));
    const TColor background = colorTables().background[static_cast<std::size_t>(bg)];
    const QCheckBox* labelLines = checkBox(QStringLiteral("Label lines"));
    if ((contourLineColour_ == background ||
         (labelLines && labelLines->isChecked() && contourLabelColour_ == background)) &&
        platform::ui().messageBox(
            platform::MsgKind::Warning,
            QStringLiteral("Background and contour lines and/or font labels are the same color "
                           "and thus will be invisible.\rDo you want to change colors?"),
            QString(), platform::Yes | platform::No) == platform::Yes)
        return failAt(3, nullptr);
    const struct {
        const char* caption;
        float lo, hi;
    } reals[] = {{"Flexibility =", 0.5f, 10.0f},
                 {"Standard deviation =", 0.0f, 3.0f},
                 {"Weak association  =", 0.0f, 1.0f},
                 {"Strong association =", 0.0f, 1.0f}};
    for (const auto& r : reals) {
        auto* e = findChild<QLineEdit*>(QString::fromLatin1(r.caption));
        if (e && !tavrel::app::CheckRealEdit(e->text(), false, r.lo, r.hi))
            return failAt(0, e);
    }
    if (MinimumNEdit->isEnabled() && MissingValuesGroup->checkedId() == 1 &&
        !tavrel::app::CheckRealEdit(MinimumNEdit->text(), false, 0.0f,
                                    static_cast<float>(graphPoints().sets[0].points.size()) * 0.5f))
        return failAt(0, MinimumNEdit);
    const int qMin = sampleValue(QStringLiteral("Quantitative Min Symbol Size"));
    const int qMax = sampleValue(QStringLiteral("Quantitative Max Symbol Size"));
    if (qMax < qMin) {
        platform::ui().messageBox(
            platform::MsgKind::Error,
            QStringLiteral("Quantitative minimum symbol size can not be larger than the maximum."));
        return failAt(1, pickerButton(QStringLiteral("Quantitative Min Symbol Size")));
    }
    if (qMax == qMin &&
        platform::ui().messageBox(
            platform::MsgKind::Warning,
            QStringLiteral("Quantitative minimum and maximum symbol sizes are the same and thus "
                           "there will be no gradation.\rDo you want to change the sizes?"),
            QString(), platform::Yes | platform::No) == platform::Yes)
        return failAt(1, pickerButton(QStringLiteral("Quantitative Min Symbol Size")));
    // One-colour shading of more or fewer categories than there are shades:
    // asked once per showing of the graph.
    const QCheckBox* oneColour = checkBox(QStringLiteral("One color shading"));
    const QCheckBox* colourCode = checkBox(QStringLiteral("Color code categories"));
    if (window_ && window_->ScatterPlot && !window_->ShadesQuestionAsked && oneColour &&
        oneColour->isChecked() && colourCode && colourCode->isChecked()) {
        const int count = static_cast<int>(window_->ScatterPlot->LegendEntries.size());
        if (count > 0 && count != GraphOptionExtras().Shades) {
            window_->ShadesQuestionAsked = true;
            if (app::AskGrayScaleShades(count)) {
                PreferencesPageControl->setCurrentIndex(0);
                if (QPushButton* shading = findChild<QPushButton*>(QStringLiteral("Color Shading")))
                    shading->click();
                return false;
            }
        }
    }
    // A new grouping variable or label source: the row labels are loaded again.
    GroupCodingState& g = groupCoding();
    if ((g.groupVariableList && GroupingVariableComboBox->currentIndex() != g.groupVariableIndex) ||
        LabelsFromGroup->checkedId() != backup_.options.LabelsFrom) {
        if (g.groupVariableList && GroupingVariableComboBox->currentIndex() >= 0)
            g.groupVariableIndex = GroupingVariableComboBox->currentIndex();
        LabelsFromAtOpen() = -1;
    }
    for (const Binding& b : bindings_)
        b.store();
    for (const Pick& p : picks_)
        p.set(p.value);
    GraphFonts() = fonts_;
    if (GraphOptions().Flexibility == "3")
        QueryFlexibility(GraphOptions().Flexibility, this);
    ApplyButton->setEnabled(false);
    return true;
}

void TGraphOptionsForm::done(int result) {
    if (Picker)
        PickerExit();
    if (window_)
        window_->PreferencesTabIndex = PreferencesPageControl->currentIndex();
    GraphPreferencesDialog::done(result);
}

void TGraphOptionsForm::withControls(const std::function<void(TGraphOptions&)>& change) {
    // The controls' values go through the record, which is then put back:
    // nothing is stored before Apply or OK.
    const TGraphOptions stored = GraphOptions();
    for (const Binding& b : bindings_)
        b.store();
    for (const Pick& p : picks_)
        p.set(p.value);
    change(GraphOptions());
    loading_ = true;
    for (const Binding& b : bindings_)
        b.load();
    for (Pick& p : picks_)
        p.value = p.get();
    loading_ = false;
    GraphOptions() = stored;
    drawSamples();
    MarkChanged();
}

void TGraphOptionsForm::FormatTabDefaults() {
    withControls([](TGraphOptions& o) {
        const TGraphOptions& d = GraphOptionDefaults();
        for (auto m :
             {&TGraphOptions::Flexibility, &TGraphOptions::EnvelopeStdDev, &TGraphOptions::WeakAssociation,
              &TGraphOptions::StrongAssociation, &TGraphOptions::EnvelopeMinToPlot})
            o.*m = d.*m;
        for (auto m : {&TGraphOptions::Regression,
                       &TGraphOptions::Envelope,
                       &TGraphOptions::GroupCentroids,
                       &TGraphOptions::GroupCentroidLabels,
                       &TGraphOptions::LabelPointsRow,
                       &TGraphOptions::LabelPointsCol,
                       &TGraphOptions::PlotPointsRow,
                       &TGraphOptions::PlotPointsCol,
                       &TGraphOptions::GraphTitle,
                       &TGraphOptions::AxisTitles,
                       &TGraphOptions::TickLabels,
                       &TGraphOptions::TickMarks,
                       &TGraphOptions::LabelEveryOtherTick,
                       &TGraphOptions::OverlayTickMarks,
                       &TGraphOptions::ShowQuantitative,
                       &TGraphOptions::PrintBW,
                       &TGraphOptions::SaveBW,
                       &TGraphOptions::CopyBW,
                       &TGraphOptions::GrayScale,
                       &TGraphOptions::HideToolBar,
                       &TGraphOptions::ColorCode,
                       &TGraphOptions::SymbolCode,
                       &TGraphOptions::ShowLegend,
                       &TGraphOptions::ShowLegendFrame,
                       &TGraphOptions::TransparentLegends,
                       &TGraphOptions::ShowHints,
                       &TGraphOptions::TransparentGif,
                       &TGraphOptions::QuadrantLabeling,
                       &TGraphOptions::ColorCodeVectors,
                       &TGraphOptions::ShowWeakPlexus,
                       &TGraphOptions::ShowStrongPlexus})
            o.*m = d.*m;
        for (auto m : {&TGraphOptions::EnvelopeSparseDataType, &TGraphOptions::GraphColor,
                       &TGraphOptions::LabelsFrom, &TGraphOptions::PlexusFilter})
            o.*m = d.*m;
    });
}

void TGraphOptionsForm::StylesTabDefaults() {
    withControls([](TGraphOptions& o) {
        const TGraphOptions& d = GraphOptionDefaults();
        for (auto m : {&TGraphOptions::FrameType,
                       &TGraphOptions::TickType,
                       &TGraphOptions::SymbolsRow,
                       &TGraphOptions::SymbolsCol,
                       &TGraphOptions::SuccessionalWeightArrowheads,
                       &TGraphOptions::JointPlotWeightArrowheads,
                       &TGraphOptions::ColumnLinesWeightArrowheads,
                       &TGraphOptions::WeightFrame,
                       &TGraphOptions::WeightTicks,
                       &TGraphOptions::WeightLegendFrame,
                       &TGraphOptions::WeightRegressionLines,
                       &TGraphOptions::WeightEnvelopeLines,
                       &TGraphOptions::WeightVectors,
                       &TGraphOptions::WeightGrids,
                       &TGraphOptions::WeightJointPlots,
                       &TGraphOptions::WeightColumnLines,
                       &TGraphOptions::WeightWeak,
                       &TGraphOptions::WeightStrong,
                       &TGraphOptions::WeightContourLines,
                       &TGraphOptions::WeakColor,
                       &TGraphOptions::StrongColor})
            o.*m = d.*m;
        for (auto m :
             {&TGraphOptions::ColorSymbolsRow, &TGraphOptions::ColorSymbolsCol,
              &TGraphOptions::QuantitativeMinSymbolSize, &TGraphOptions::QuantitativeMaxSymbolSize,
              &TGraphOptions::OverlaySymbolSize, &TGraphOptions::GroupCentroidsSymbol,
              &TGraphOptions::JitteringPercent, &TGraphOptions::ColorRegressionLines,
              &TGraphOptions::ColorEnvelopeLines, &TGraphOptions::ColorVectors, &TGraphOptions::ColorGrids,
              &TGraphOptions::ColorJointPlots, &TGraphOptions::ColorColumnLines})
            o.*m = d.*m;
        for (auto m : {&TGraphOptions::SuccessionalArrowheads, &TGraphOptions::JointPlotArrowheads,
                       &TGraphOptions::ColumnLinesArrowheads, &TGraphOptions::JointPlotCenterCross,
                       &TGraphOptions::JointPlotLabels})
            o.*m = d.*m;
    });
}

void TGraphOptionsForm::FontsTabDefaults() {
    fonts_ = GraphFontDefaults();
    updateFonts();
    MarkChanged();
}

void TGraphOptionsForm::ContourTabDefaults() {
    withControls([](TGraphOptions& o) {
        const TGraphOptions& d = GraphOptionDefaults();
        for (auto m : {&TGraphOptions::ShowContourLegend, &TGraphOptions::ShowContourFrame,
                       &TGraphOptions::ContourLabels, &TGraphOptions::ContourLineFontSame,
                       &TGraphOptions::ContourRecurrentLabels, &TGraphOptions::ContourGrayScale,
                       &TGraphOptions::ContourReverse})
            o.*m = d.*m;
        for (auto m : {&TGraphOptions::ContourLegend, &TGraphOptions::ContourMethod,
                       &TGraphOptions::ContourIntervalType, &TGraphOptions::ContourLabelOrientation,
                       &TGraphOptions::ContourLabelLocation})
            o.*m = d.*m;
        for (auto m : {&TGraphOptions::ContourIntervals, &TGraphOptions::ContourDigits,
                       &TGraphOptions::ContourLinesInterval, &TGraphOptions::ContourRecurrentSpacing,
                       &TGraphOptions::ContourStartingColor, &TGraphOptions::ContourEndingColor,
                       &TGraphOptions::ContourLuminance, &TGraphOptions::ContourStartingShade,
                       &TGraphOptions::ContourEndingShade, &TGraphOptions::ContourColor,
                       &TGraphOptions::ContourLabelColor})
            o.*m = d.*m;
    });
}

} // namespace graphs
