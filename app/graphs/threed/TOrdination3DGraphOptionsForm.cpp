/*
 * Builds the preferences dialog of the 3D graph from a list of bindings, each joining an option's
 * key to its page, its widget and two functions that load the widget from an option record and
 * store it back. Loading covers one page or the whole dialog; storing runs through the whole list
 * and writes the live state. Fonts are edited in a copy and the grouping variable is handled
 * apart, as neither is a bound option. The colour-order and shading dialogs opened from here are
 * handed the live state itself, and a snapshot taken at construction allows going back.
 */
#include "graphs/threed/TOrdination3DGraphOptionsForm.h"

#include "base/DialogControls.h"
#include "graphs/common/core/GraphState.h"
#include "graphs/common/GdiCanvas.h"
#include "graphs/common/TColorOrderForm.h"
#include "graphs/common/TGrayScaleForm.h"
#include "graphs/common/core/GroupCoding.h"
#include "graphs/common/core/TGraphOptions.h"
#include "graphs/threed/core/Ordination3DColors.h"
#include "matrix/SlotRefusals.h"
#include "platform/Ui.h"
#include "help/HelpService.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace graphs {

namespace {

// These numbers are the tab positions, so they must follow the order of the addTab calls in the
// constructor. No binding carries the fonts page.
constexpr int kFormatPage = 0, kStylesPage = 1, kFontsPage = 2;

QIcon colorIcon(TColor c) {
    QPixmap pixmap(16, 12);
    pixmap.fill(toQColor(c));
    return QIcon(pixmap);
}

QString fontSampleText(const TGraphFont& f) {
    return QString::fromStdString(f.name) + QStringLiteral(" Size: ") + QString::number(f.size);
}

} // namespace

// The snapshot and the font copy are taken before the pages exist. The pages are built next, since
// that fills the bindings which GetOptions runs through, and the samples can be set once
// BuildFonts has made their labels.
TOrdination3DGraphOptionsForm::TOrdination3DGraphOptionsForm(GraphState& state, QWidget* parent,
                                                             std::function<void()> apply)
    : GraphPreferencesDialog(std::move(apply), parent), state_(state) {
    setObjectName(QStringLiteral("Ordination3DGraphOptionsForm"));
    backup_ = Ordination3DPreferenceSnapshot::Take(state_);
    dialogFonts_ = state_.ordination3DFonts;
    auto* format = new QWidget;
    auto* styles = new QWidget;
    auto* fonts = new QWidget;
    PreferencesPageControl->addTab(format, QStringLiteral("Format"));
    PreferencesPageControl->addTab(styles, QStringLiteral("Styles"));
    PreferencesPageControl->addTab(fonts, QStringLiteral("Fonts"));
    BuildFormat(format);
    BuildStyles(styles);
    BuildFonts(fonts);

    AddButtonRow(help::Graph3DPreferences, false, true);
    GetOptions(state_.ordination3DOptions);
    UpdateFonts();
    ApplyButton->setEnabled(false);
}

// Searches the bindings in order and returns the first match, or null if the key is not there. For
// a radio choice the widget is the group box around the buttons, so callers that cast to QCheckBox
// must pass the key of a check box.
QWidget* TOrdination3DGraphOptionsForm::control(const QString& key) const {
    for (const Binding& b : bindings_)
        if (b.key == key)
            return b.widget;
    return nullptr;
}

// Puts the default values into the controls of one page; the option record in the state stays as
// it is until SetOptions. The fonts have no bindings, so for their page the first call loads no
// control and the font copy is replaced instead.
void TOrdination3DGraphOptionsForm::PageDefaults(int page) {
    GetOptions(recordDefaults<TOrdination3DOptions>(), page);
    if (page == kFontsPage) {
        dialogFonts_ = fontDefaults<TOrdination3DOptions>();
        UpdateFonts();
    }
}

// Puts back what the snapshot from the constructor holds, also over values written by SetOptions
// since then.
void TOrdination3DGraphOptionsForm::RestoreBackup() {
    backup_.Restore(state_);
}

void TOrdination3DGraphOptionsForm::BuildFormat(QWidget* page) {
    auto* grid = new QGridLayout(page);
    auto box = [&](const char* title, int row, int column, int rowSpan = 1) {
        auto* g = new QGroupBox(QString::fromLatin1(title));
        g->setLayout(new QVBoxLayout);
        grid->addWidget(g, row, column, rowSpan, 1);
        return g;
    };
    // One check box tied to one bool option by a pointer to member. The load and store functions
    // copy the widget pointer and the field, because they run after this function has returned.
    auto check = [&](QGroupBox* g, const char* key, const char* caption, bool TOrdination3DOptions::*field) {
        auto* c = new QCheckBox(QString::fromLatin1(caption));
        g->layout()->addWidget(c);
        connect(c, &QCheckBox::toggled, this, [this] { MarkChanged(); });
        bindings_.push_back({QString::fromLatin1(key), kFormatPage, c,
                             [c, field](const TOrdination3DOptions& o) { c->setChecked(o.*field); },
                             [c, field](TOrdination3DOptions& o) { o.*field = c->isChecked(); }});
    };
    QGroupBox* label = box("Label Points", 0, 0);
    check(label, "Label Points Row", "Graphrow", &TOrdination3DOptions::LabelPointsRow);
    check(label, "Label Points Col", "Graphcol", &TOrdination3DOptions::LabelPointsCol);
    QGroupBox* plot = box("Plot Points", 1, 0);
    check(plot, "Plot Points Row", "Graphrow", &TOrdination3DOptions::PlotPointsRow);
    check(plot, "Plot Points Col", "Graphcol", &TOrdination3DOptions::PlotPointsCol);
    QGroupBox* sticks = box("Point Sticks", 2, 0);
    check(sticks, "Plot Sticks Row", "Graphrow", &TOrdination3DOptions::PlotSticksRow);
    check(sticks, "Plot Sticks Col", "Graphcol", &TOrdination3DOptions::PlotSticksCol);

    QGroupBox* show = box("Show", 0, 1, 2);
    check(show, "Graph Title", "Graph title", &TOrdination3DOptions::GraphTitle);
    check(show, "Axis Titles", "Axis titles", &TOrdination3DOptions::AxisTitles);
    check(show, "Tick Marks", "Tick marks", &TOrdination3DOptions::TickMarks);
    check(show, "Tick Labels", "Tick labels", &TOrdination3DOptions::TickLabels);
    check(show, "Label Every Other Tick", "Label every other tick",
          &TOrdination3DOptions::LabelEveryOtherTick);
    check(show, "Base Line", "Baseline", &TOrdination3DOptions::BaseLine);
    check(show, "Z Axis", "Z axis", &TOrdination3DOptions::ZAxis);
    check(show, "Cube Frame", "Cube frame", &TOrdination3DOptions::CubeFrame);
    check(show, "Backdrop", "Backdrop", &TOrdination3DOptions::Backdrop);
    check(show, "Show Hints", "Show graph hints", &TOrdination3DOptions::ShowHints);
    check(show, "3D Dials", "Show rotation dials", &TOrdination3DOptions::ThreeDDials);
    // Tick labels and every other tick need tick marks.
    auto* marks = static_cast<QCheckBox*>(control(QStringLiteral("Tick Marks")));
    // The signal is sent when the tick-mark box changes, not when it is loaded with the value it
    // already has; GetOptions therefore sets the same two controls itself.
    for (const char* key : {"Tick Labels", "Label Every Other Tick"}) {
        QWidget* dependent = control(QString::fromLatin1(key));
        connect(marks, &QCheckBox::toggled, dependent, &QWidget::setEnabled);
    }

    QGroupBox* output = box("Output", 2, 1);
    check(output, "Print BW", "Print in black and white", &TOrdination3DOptions::PrintBW);
    check(output, "Save BW", "Save in black and white", &TOrdination3DOptions::SaveBW);
    check(output, "Copy BW", "Copy in black and white", &TOrdination3DOptions::CopyBW);
    check(output, "Transparent Gif", "Save GIF transparent", &TOrdination3DOptions::TransparentGif);

    QGroupBox* groups = box("Groups", 0, 2, 2);
    // Not bound, because the index belongs to the group coding and not to the option record.
    // PageDefaults therefore leaves it alone, and SetOptions stores it separately.
    groupVariable_ = NewControl<QComboBox>(nullptr, "GroupVariableComboBox");
    groups->layout()->addWidget(new QLabel(QStringLiteral("Grouping Variable")));
    groups->layout()->addWidget(groupVariable_);
    check(groups, "Gray Scale", "One color shading", &TOrdination3DOptions::GrayScale);
    check(groups, "Color Code", "Color code categories", &TOrdination3DOptions::ColorCode);
    check(groups, "Show Legend", "Show legend", &TOrdination3DOptions::ShowLegend);
    check(groups, "Show Legend Frame", "Show legend frame", &TOrdination3DOptions::ShowLegendFrame);
    check(groups, "Color Code Vectors", "Color code vectors", &TOrdination3DOptions::ColorCodeVectors);
    check(groups, "Transparent Legends", "Transparent legends", &TOrdination3DOptions::TransparentLegends);
    const GroupCodingState& g = state_.coding;
    if (g.groupVariableList) {
        for (const GroupVariable& v : *g.groupVariableList)
            groupVariable_->addItem(QString::fromStdString(v.name));
        groupVariable_->setCurrentIndex(g.groupVariableIndex);
    } else {
        // Group coding needs categorical variables in the second matrix.
        groups->setToolTip(QStringLiteral("Overlay of categorical variable\nrequires second matrix"));
        groupVariable_->setEnabled(false);
        // The boxes are disabled but stay bound, so their loaded values are still stored.
        // ColorCodeCheckBoxClick does not enable these two again.
        for (const char* key : {"Color Code", "Color Code Vectors"})
            control(QString::fromLatin1(key))->setEnabled(false);
    }
    connect(groupVariable_, &QComboBox::currentIndexChanged, this, [this] { MarkChanged(); });
    groupColors_ = NewControl<QPushButton>(nullptr, "GroupsSymbolOrderButton", QStringLiteral("Colors"));
    shading_ = NewControl<QPushButton>(nullptr, "GrayScaleButton", QStringLiteral("Color Shading"));
    groups->layout()->addWidget(groupColors_);
    groups->layout()->addWidget(shading_);
    // What this form edits lies outside the bindings, so no bound control signals a change and
    // MarkChanged is called by hand once the form is accepted.
    connect(groupColors_, &QPushButton::clicked, this, [this] {
        TColorOrderForm form(state_, this);
        if (form.exec() == QDialog::Accepted)
            MarkChanged();
    });
    connect(shading_, &QPushButton::clicked, this, [this] {
        TGrayScaleForm form(state_, this);
        form.shadesForLinesCheckBox()->setVisible(true);
        if (form.exec() == QDialog::Accepted)
            MarkChanged();
    });
    for (const char* key : {"Color Code", "Gray Scale"})
        connect(static_cast<QCheckBox*>(control(QString::fromLatin1(key))), &QCheckBox::toggled, this,
                [this] { ColorCodeCheckBoxClick(); });

    auto radios = [&](const char* key, const char* title, std::initializer_list<const char*> items,
                      std::int16_t TOrdination3DOptions::*field, int row, int column) {
        // A button's id is its place in the list and is the number stored in the option: for the
        // background colours White is 0 and Navy 3. Reordering the items would change the meaning
        // of stored values.
        QGroupBox* g = box(title, row, column);
        auto* group = new QButtonGroup(g);
        int id = 0;
        for (const char* item : items) {
            auto* r = new QRadioButton(QString::fromLatin1(item));
            group->addButton(r, id++);
            g->layout()->addWidget(r);
        }
        connect(group, &QButtonGroup::idToggled, this, [this] { MarkChanged(); });
        bindings_.push_back({QString::fromLatin1(key), kFormatPage, g,
                             [group, field](const TOrdination3DOptions& o) {
                                 // A stored number without a button leaves the selection as it
                                 // was.
                                 if (QAbstractButton* b = group->button(o.*field))
                                     b->setChecked(true);
                             },
                             [group, field](TOrdination3DOptions& o) {
                                 // With no button checked the id is -1, and the option keeps the
                                 // value it has.
                                 if (group->checkedId() >= 0)
                                     o.*field = static_cast<std::int16_t>(group->checkedId());
                             }});
    };
    radios("ThreeD Color", "Background Color", {"White", "Gray", "Black", "Navy"},
           &TOrdination3DOptions::ThreeDColor, 2, 2);
    radios("Labels From", "Row Labels From", {"Graph Row File", "Second Matrix", "Group Number"},
           &TOrdination3DOptions::LabelsFrom, 3, 2);

    QGroupBox* rotation = box("Continuous Rotation Delay", 3, 0);
    auto* delay = new QSlider(Qt::Horizontal);
    // The slider counts steps of 20 milliseconds, so its range covers 20 to 500 and a value of 5
    // reads 100 milliseconds.
    delay->setRange(1, 25);
    auto* delayLabel = new QLabel;
    rotation->layout()->addWidget(delay);
    rotation->layout()->addWidget(delayLabel);
    connect(delay, &QSlider::valueChanged, this, [this, delayLabel](int v) {
        delayLabel->setText(QString::number(v * 20) + QStringLiteral(" milliseconds"));
        MarkChanged();
    });
    bindings_.push_back({QStringLiteral("Rotation Delay"), kFormatPage, delay,
                         [delay, delayLabel](const TOrdination3DOptions& o) {
                             delay->setValue(o.RotationDelay);
                             // Set by hand because valueChanged is not sent when the slider
                             // already stands at the loaded value. The text is taken from the
                             // slider, not the option, as the slider confines the number to its
                             // range: 40 would show as 500 milliseconds.
                             delayLabel->setText(QString::number(delay->value() * 20) +
                                                 QStringLiteral(" milliseconds"));
                         },
                         [delay](TOrdination3DOptions& o) { o.RotationDelay = delay->value(); }});
    QGroupBox* labels = box("Labels", 3, 1);
    check(labels, "Continuous Labeling", "Continuous rotation labeling",
          &TOrdination3DOptions::ContinuousLabeling);
    check(labels, "Label One Axis Side", "Label one axis side", &TOrdination3DOptions::LabelOneAxisSide);
    check(labels, "Adjustable Labels", "Adjustable labels", &TOrdination3DOptions::AdjustableLabels);
    check(labels, "ThreeD Labels", "Hide labels that are behind graph", &TOrdination3DOptions::ThreeDLabels);
}

// Lays captions beside controls, one grid per group, and registers the bindings under the styles
// page. The helper lambdas are used during this call alone, whereas the functions they put in the
// bindings live on with the dialog, so those capture by value.
void TOrdination3DGraphOptionsForm::BuildStyles(QWidget* page) {
    auto* grid = new QGridLayout(page);
    auto box = [&](const char* title, int row, int column) {
        auto* g = new QGroupBox(QString::fromLatin1(title));
        g->setLayout(new QGridLayout);
        grid->addWidget(g, row, column);
        return g;
    };
    auto addRow = [](QGroupBox* g, const char* caption, QWidget* w) {
        auto* l = static_cast<QGridLayout*>(g->layout());
        // Read once, since adding the caption makes the grid longer and a second reading would put
        // the control one row lower.
        const int row = l->rowCount();
        l->addWidget(new QLabel(QString::fromLatin1(caption)), row, 0);
        l->addWidget(w, row, 1);
    };
    // A widget showing a whole-number field: `show` puts the value in it,
    // `value` reads it back.
    auto bindNumber = [&](const char* key, QWidget* w, auto TOrdination3DOptions::*field, auto show,
                          auto value) {
        bindings_.push_back(
            {QString::fromLatin1(key), kStylesPage, w,
             [field, show](const TOrdination3DOptions& o) { show(static_cast<int>(o.*field)); },
             [field, value](TOrdination3DOptions& o) {
                 // The widget works in int, so the value is cast back to the field's own type. The
                 // reference is stripped first because decltype of `o.*field` is a reference type.
                 o.*field = static_cast<std::remove_reference_t<decltype(o.*field)>>(value());
             }});
    };
    // Taken from the stored options while the page is built, so the icons show the colours for
    // that background.
    const int background = checkedBackground(state_.ordination3DOptions.ThreeDColor);
    // A colour index 0..31 shown as its colour on the graph's background.
    auto colour = [&](QGroupBox* g, const char* key, const char* caption, auto TOrdination3DOptions::*field) {
        auto* c = new QComboBox;
        // The item's position is the colour index itself, so the current index can be loaded and
        // stored without translation.
        for (int i = 0; i < kCategoryCount; ++i)
            c->addItem(colorIcon(colorOfIndex(state_.colorTables, i, background)), QString::number(i));
        addRow(g, caption, c);
        // Connected after the items are in, because adding the first one already changes the
        // current index.
        connect(c, &QComboBox::currentIndexChanged, this, [this] { MarkChanged(); });
        bindNumber(
            key, c, field, [c](int v) { c->setCurrentIndex(v); }, [c] { return c->currentIndex(); });
    };
    auto spin = [&](QGroupBox* g, const char* key, const char* caption, auto TOrdination3DOptions::*field,
                    int lo, int hi) {
        auto* s = new QSpinBox;
        // The spin box confines a loaded value to its range, and SetOptions then stores the
        // confined one: a weight of 12 under a limit of 9 comes back as 9.
        s->setRange(lo, hi);
        addRow(g, caption, s);
        connect(s, &QSpinBox::valueChanged, this, [this] { MarkChanged(); });
        bindNumber(
            key, s, field, [s](int v) { s->setValue(v); }, [s] { return s->value(); });
    };
    auto check = [&](QGroupBox* g, const char* key, const char* caption, bool TOrdination3DOptions::*field) {
        auto* c = new QCheckBox(QString::fromLatin1(caption));
        auto* l = static_cast<QGridLayout*>(g->layout());
        l->addWidget(c, l->rowCount(), 0, 1, 2);
        connect(c, &QCheckBox::toggled, this, [this] { MarkChanged(); });
        bindings_.push_back({QString::fromLatin1(key), kStylesPage, c,
                             [c, field](const TOrdination3DOptions& o) { c->setChecked(o.*field); },
                             [c, field](TOrdination3DOptions& o) { o.*field = c->isChecked(); }});
    };
    auto choice = [&](QGroupBox* g, const char* key, const char* caption,
                      std::initializer_list<const char*> items, std::int16_t TOrdination3DOptions::*field) {
        auto* c = new QComboBox;
        for (const char* item : items)
            c->addItem(QString::fromLatin1(item));
        addRow(g, caption, c);
        connect(c, &QComboBox::currentIndexChanged, this, [this] { MarkChanged(); });
        bindings_.push_back({QString::fromLatin1(key), kStylesPage, c,
                             [c, field](const TOrdination3DOptions& o) {
                                 // A number outside the list shows the first item, and SetOptions
                                 // then writes 0. A symbol of 7 with five shapes becomes 0, the
                                 // line cube.
                                 c->setCurrentIndex(o.*field >= 0 && o.*field < c->count() ? o.*field : 0);
                             },
                             [c, field](TOrdination3DOptions& o) {
                                 o.*field = static_cast<std::int16_t>(c->currentIndex());
                             }});
    };
    QGroupBox* colours = box("Symbol Colors", 0, 0);
    colour(colours, "Color Symbols Row", "Graphrow Color", &TOrdination3DOptions::ColorSymbolsRow);
    colour(colours, "Color Symbols Col", "GraphCol Color", &TOrdination3DOptions::ColorSymbolsCol);
    QGroupBox* lines = box("Line Colors", 1, 0);
    colour(lines, "Color Vectors", "Successional", &TOrdination3DOptions::ColorVectors);
    colour(lines, "Color Grids", "Grids", &TOrdination3DOptions::ColorGrids);
    colour(lines, "Color Joint Plots", "Joint Plots", &TOrdination3DOptions::ColorJointPlots);
    colour(lines, "Color Column Lines", "Columns", &TOrdination3DOptions::ColorColumnLines);
    colour(lines, "Color Frame", "Frame lines", &TOrdination3DOptions::ColorFrame);
    QGroupBox* weights = box("Line Weights", 0, 1);
    spin(weights, "Weight Symbols", "Symbols", &TOrdination3DOptions::WeightSymbols, 1, 9);
    spin(weights, "Weight Frame", "Frame", &TOrdination3DOptions::WeightFrame, 1, 9);
    spin(weights, "Weight Legend Frame", "Legend Frame", &TOrdination3DOptions::WeightLegendFrame, 1, 9);
    spin(weights, "Weight Vectors", "Successional", &TOrdination3DOptions::WeightVectors, 1, 9);
    spin(weights, "Weight Grids", "Grids", &TOrdination3DOptions::WeightGrids, 1, 9);
    spin(weights, "Weight Joint Plots", "Joint Plots", &TOrdination3DOptions::WeightJointPlots, 1, 9);
    spin(weights, "Weight Column Lines", "Columns", &TOrdination3DOptions::WeightColumnLines, 1, 9);
    spin(weights, "Weight Stick Lines", "Sticks", &TOrdination3DOptions::WeightStickLines, 1, 9);
    QGroupBox* symbols = box("Symbols", 1, 1);
    // The order fixes the stored numbers. The legend paints shapes 1 and 3 as filled squares, so
    // the solid ones must keep those places.
    const auto shapes = {"Cube lines", "Cube solid", "Pyramid lines", "Pyramid solid", "Asterisk"};
    choice(symbols, "Symbol Row", "Row", shapes, &TOrdination3DOptions::SymbolRow);
    choice(symbols, "Symbol Col", "Col", shapes, &TOrdination3DOptions::SymbolCol);
    spin(symbols, "Symbol Row Size", "Row size as % of range", &TOrdination3DOptions::SymbolRowSize, 1, 10);
    spin(symbols, "Symbol Col Size", "Col size as % of range", &TOrdination3DOptions::SymbolColSize, 1, 10);
    choice(symbols, "Tick Type", "Tick Type", {"In", "Out", "Crossed"}, &TOrdination3DOptions::TickType);
    QGroupBox* arrows = box("Arrowheads", 0, 2);
    check(arrows, "Successional Arrowheads", "Successional: show arrowheads",
          &TOrdination3DOptions::SuccessionalArrowheads);
    spin(arrows, "Successional Arrow Size", "Size", &TOrdination3DOptions::SuccessionalArrowSize, 1, 10);
    choice(arrows, "Successional Arrow Symbol", "Symbol", {"Lines", "Solid"},
           &TOrdination3DOptions::SuccessionalArrowSymbol);
    check(arrows, "Joint Plot Arrowheads", "Joint plot: show arrowheads",
          &TOrdination3DOptions::JointPlotArrowheads);
    spin(arrows, "Joint Plot Arrow Size", "Size", &TOrdination3DOptions::JointPlotArrowSize, 1, 10);
    choice(arrows, "Joint Plot Arrow Symbol", "Symbol", {"Lines", "Solid"},
           &TOrdination3DOptions::JointPlotArrowSymbol);
    check(arrows, "Column Lines Arrowheads", "Column lines: show arrowheads",
          &TOrdination3DOptions::ColumnLinesArrowheads);
    spin(arrows, "Column Lines Arrow Size", "Size", &TOrdination3DOptions::ColumnLinesArrowSize, 1, 10);
    choice(arrows, "Column Lines Arrow Symbol", "Symbol", {"Lines", "Solid"},
           &TOrdination3DOptions::ColumnLinesArrowSymbol);
    QGroupBox* joint = box("Joint Plot Style", 1, 2);
    check(joint, "Joint Plot Center Cross", "Centroid cross", &TOrdination3DOptions::JointPlotCenterCross);
    check(joint, "Joint Plot Labels", "Labels", &TOrdination3DOptions::JointPlotLabels);
}

// Makes one button and one sample label per font, at the index that dialogFonts_ and fontSamples_
// share. The painting code uses the same index once SetOptions has copied the fonts into the
// state, so the name list and the drawing must agree on it.
void TOrdination3DGraphOptionsForm::BuildFonts(QWidget* page) {
    auto* grid = new QGridLayout(page);
    const auto& names = GraphRecord<TOrdination3DOptions>::fontNames;
    for (int i = 0; i < kFontCount<TOrdination3DOptions>; ++i) {
        auto* button = new QPushButton(QString::fromLatin1(names[static_cast<size_t>(i)]));
        button->setObjectName(QString::fromLatin1(names[static_cast<size_t>(i)]).remove(QLatin1Char(' ')) +
                              QStringLiteral("Button"));
        fontSamples_[static_cast<size_t>(i)] = new QLabel;
        grid->addWidget(button, i, 0);
        grid->addWidget(fontSamples_[static_cast<size_t>(i)], i, 1);
        connect(button, &QPushButton::clicked, this, [this, i] {
            // A reference into the dialog's copy: the chosen font reaches the state with
            // SetOptions.
            TGraphFont& f = dialogFonts_[static_cast<size_t>(i)];
            QFont font(QString::fromStdString(f.name), f.size);
            // The style is a set of bits: 1 bold, 2 italic, 4 underlined, 8 struck out, so 5 is
            // bold and underlined.
            font.setBold(f.style & 1);
            font.setItalic(f.style & 2);
            font.setUnderline(f.style & 4);
            font.setStrikeOut(f.style & 8);
            // A cancelled choice returns before the font copy, its sample or the changed mark is
            // touched.
            if (!platform::ui().chooseFont(font, QStringLiteral("Font")))
                return;
            takeGraphFont(f, font);
            UpdateFonts();
            MarkChanged();
        });
    }
}

void TOrdination3DGraphOptionsForm::UpdateFonts() {
    for (int i = 0; i < kFontCount<TOrdination3DOptions>; ++i) {
        QLabel* sample = fontSamples_[static_cast<size_t>(i)];
        sample->setText(fontSampleText(dialogFonts_[static_cast<size_t>(i)]));
        sample->setFont(makeGraphFont(dialogFonts_[static_cast<size_t>(i)]));
    }
}

// Sets which group controls can be used; the check marks themselves stay, so a disabled box still
// stores its value. It runs when either box is toggled and at the end of each load.
void TOrdination3DGraphOptionsForm::ColorCodeCheckBoxClick() {
    auto* colorCode = static_cast<QCheckBox*>(control(QStringLiteral("Color Code")));
    auto* grayScale = static_cast<QCheckBox*>(control(QStringLiteral("Gray Scale")));
    if (!colorCode || !grayScale || !shading_)
        return;
    // Legend, shading and the colour order need colour-coded groups.
    const bool coded = state_.coding.groupVariableList.has_value() && colorCode->isChecked();
    for (const char* key : {"Show Legend", "Show Legend Frame"})
        control(QString::fromLatin1(key))->setEnabled(coded);
    grayScale->setEnabled(coded);
    groupColors_->setEnabled(coded);
    // Shading needs coded groups and the one-colour box checked. With Color Code off the button is
    // off even if Gray Scale is still checked.
    shading_->setEnabled(coded && grayScale->isChecked());
}

// Loads the controls from an option record, the live one or the defaults, without changing the
// record. A negative `page` takes the whole dialog, otherwise the bindings of that page.
// `loading_` is set throughout, which tells the signals raised by loading from those of a user's
// edit.
void TOrdination3DGraphOptionsForm::GetOptions(const TOrdination3DOptions& from, int page) {
    loading_ = true;
    for (const Binding& b : bindings_)
        if (page < 0 || b.page == page)
            b.load(from);
    if (auto* marks = static_cast<QCheckBox*>(control(QStringLiteral("Tick Marks"))))
        for (const char* key : {"Tick Labels", "Label Every Other Tick"})
            control(QString::fromLatin1(key))->setEnabled(marks->isChecked());
    ColorCodeCheckBoxClick();
    loading_ = false;
}

// Writes the controls of every page back, whichever page is open, then the fonts and the grouping
// variable, and turns Apply off. It makes no checks that could refuse the values, so the result is
// true.
bool TOrdination3DGraphOptionsForm::SetOptions() {
    TOrdination3DOptions& o = state_.ordination3DOptions;
    for (const Binding& b : bindings_)
        b.store(o);
    state_.ordination3DFonts = dialogFonts_;
    // The index is -1 when the box holds no item, and there may be no variable list at all; in
    // both cases the old index stays.
    if (state_.coding.groupVariableList && groupVariable_->currentIndex() >= 0)
        state_.coding.groupVariableIndex = groupVariable_->currentIndex();
    ApplyButton->setEnabled(false);
    return true;
}

// Hands over the number of groups and the flag that `done` uses. The dialog keeps the pointer and
// writes through it, so the flag must live until the dialog has closed. A null pointer turns the
// question off.
void TOrdination3DGraphOptionsForm::askShadeCount(int categoryCount, bool* asked) {
    categoryCount_ = categoryCount;
    shadeCountAsked_ = asked;
}

// Steps in before an accepted dialog closes; a rejected one goes straight to the base class. With
// both boxes checked, five groups and eight shades bring up the question, while five and five, or
// a count of 0, do not.
void TOrdination3DGraphOptionsForm::done(int result) {
    if (result == QDialog::Accepted && shadeCountAsked_ && !*shadeCountAsked_) {
        // Once a showing: shading whose number of shades differs from the
        // number of groups is offered for change before the dialog closes.
        const auto* colorCode = static_cast<QCheckBox*>(control(QStringLiteral("Color Code")));
        const auto* grayScale = static_cast<QCheckBox*>(control(QStringLiteral("Gray Scale")));
        if (colorCode->isChecked() && grayScale->isChecked() && categoryCount_ > 0 &&
            categoryCount_ != state_.graphOptionExtras.Shades) {
            *shadeCountAsked_ = true;
            // The flag is set before asking, so whatever the answer, the next acceptance closes
            // without a second question.
            if (tavrel::app::AskGrayScaleShades(categoryCount_)) {
                // The shading button is on the first page. Its click runs the shading dialog to
                // its end, and the return then keeps this dialog open.
                PreferencesPageControl->setCurrentIndex(0);
                shading_->click();
                return;
            }
        }
    }
    GraphPreferencesDialog::done(result);
}

} // namespace graphs
