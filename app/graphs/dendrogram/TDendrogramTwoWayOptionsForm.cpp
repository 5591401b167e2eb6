#include "graphs/dendrogram/TDendrogramTwoWayOptionsForm.h"

#include "help/HelpService.h"
#include "graphs/common/core/GraphState.h"
#include "graphs/common/GdiCanvas.h"
#include "graphs/common/GraphFontsPage.h"
#include "graphs/common/PreferencePickers.h"
#include "graphs/common/TGrayScaleForm.h"
#include "graphs/common/TLegendSymbolOrderForm.h"
#include "graphs/common/core/TGraphOptions.h"
#include "matrix/SlotRefusals.h"
#include "platform/Ui.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFontMetrics>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace graphs {

namespace {
template <std::size_t N>
QGroupBox* radioBox(const QString& title, QRadioButton* (&radios)[N], const char* const (&captions)[N]) {
    auto* box = new QGroupBox(title);
    auto* lay = new QVBoxLayout(box);
    auto* group = new QButtonGroup(box);
    for (std::size_t i = 0; i < N; ++i) {
        radios[i] = new QRadioButton(QString::fromLatin1(captions[i]));
        group->addButton(radios[i]);
        lay->addWidget(radios[i]);
    }
    return box;
}
template <std::size_t N> int checkedOf(QRadioButton* const (&radios)[N]) {
    for (std::size_t i = 0; i < N; ++i)
        if (radios[i]->isChecked())
            return static_cast<int>(i);
    return 0;
}
template <std::size_t N> void check(QRadioButton* (&radios)[N], int i) {
    radios[std::clamp<std::size_t>(static_cast<std::size_t>(std::max(0, i)), 0, N - 1)]->setChecked(true);
}
} // namespace

TDendrogramTwoWayOptionsForm::TDendrogramTwoWayOptionsForm(GraphState& state, QWidget* parent, int tab,
                                                           Owner owner, bool negative)
    : GraphPreferencesDialog(
          [this] {
              if (ApplySettings)
                  ApplySettings();
          },
          parent),
      state_(state), backup_(state_.dendrogramOptions), fontsBackup_(state_.dendrogramFonts) {
    const auto checkBox = [](QLayout* l, const char* caption) {
        auto* c = new QCheckBox(QString::fromLatin1(caption));
        l->addWidget(c);
        return c;
    };
    // Format.
    auto* format = new QWidget;
    auto* formatColumns = new QHBoxLayout(format);
    auto* fl = new QVBoxLayout;
    formatColumns->addLayout(fl);
    TitleCheckBox = checkBox(fl, "Graph title");
    AxisTitlesCheckBox = checkBox(fl, "Axis Titles");
    DistanceCheckBox = checkBox(fl, "Distance scale");
    InformationCheckBox = checkBox(fl, "Information scale");
    RowLabelsCheckBox = checkBox(fl, "Row/Column labels");
    PrintBWCheckBox = checkBox(fl, "Print in black and white");
    SaveBWCheckBox = checkBox(fl, "Save in black and white");
    CopyBWCheckBox = checkBox(fl, "Copy in black and white");
    CodingLegendCheckBox = checkBox(fl, "Show matrix coding legend");
    LegendFrameCheckBox = checkBox(fl, "Show legend frame");
    TransparentLegendsCheckBox = checkBox(fl, "Transparent legends");
    HintsCheckBox = checkBox(fl, "Show graph hints");
    TransparentGifCheckBox = checkBox(fl, "Save GIF transparent");
    static const char* const backgrounds[4] = {"White", "Gray", "Black", "Navy"};
    fl->addWidget(radioBox(QStringLiteral("Background Color"), BackgroundRadio, backgrounds));
    GroupsBox = new QGroupBox(QStringLiteral("Groups"));
    auto* gl = new QVBoxLayout(GroupsBox);
    SymbolCodeCheckBox = checkBox(gl, "Symbol code categories");
    ColorCodeCheckBox = checkBox(gl, "Color code categories");
    ShowLegendCheckBox = checkBox(gl, "Show legend");
    GrayScaleCheckBox = checkBox(gl, "One color shading");
    static const char* const orientations[2] = {"Vertical", "Horizontal"};
    gl->addWidget(radioBox(QStringLiteral("Legend Orientation"), OrientationRadio, orientations));
    SymbolsButton = new QPushButton(QStringLiteral("Symbols and Colors"));
    ShadingButton = new QPushButton(QStringLiteral("Color Shading"));
    gl->addWidget(SymbolsButton);
    gl->addWidget(ShadingButton);
    formatColumns->addWidget(GroupsBox, 0, Qt::AlignTop);
    PreferencesPageControl->addTab(format, QStringLiteral("Format"));
    // Styles.
    auto* styles = new QWidget;
    auto* sl = new QGridLayout(styles);
    Pickers = new PreferencePickers(state_.colorTables, this);
    auto* weights = new QGroupBox(QStringLiteral("Line Weights"));
    auto* wl = new QGridLayout(weights);
    static const char* const weightCaptions[5] = {"Scale Lines", "Ticks", "Tree Lines", "Legend Frame",
                                                  "Matrix Element"};
    for (int i = 0; i < 5; ++i)
        Pickers->add(PreferencePickers::Kind::Weight, QString::fromLatin1(weightCaptions[i]), wl, i);
    sl->addWidget(weights, 0, 0);
    auto* sizes = new QGroupBox(QStringLiteral("Dendrogram Length"));
    auto* form = new QFormLayout(sizes);
    const auto spin = [](QFormLayout* into, const char* caption, int lo, int hi) {
        auto* s = new QSpinBox;
        s->setRange(lo, hi);
        s->setSuffix(QStringLiteral(" pixels"));
        into->addRow(QString::fromLatin1(caption), s);
        return s;
    };
    RowsLengthSpin = spin(form, "Rows", 1, 999);
    ColumnsLengthSpin = spin(form, "Columns", 1, 999);
    EqualLengthCheckBox = new QCheckBox(QStringLiteral("Equal Length"));
    form->addRow(EqualLengthCheckBox);
    auto* spacing = new QGroupBox(QStringLiteral("Line Spacing"));
    auto* spacingForm = new QFormLayout(spacing);
    LineSpacingSpin = spin(spacingForm, "", 1, 200);
    auto* sizesColumn = new QVBoxLayout;
    sizesColumn->addWidget(spacing);
    sizesColumn->addWidget(sizes);
    sl->addLayout(sizesColumn, 1, 0);
    // Outlines, presence and symbol: pickers and colour buttons with samples.
    auto* outlines = new QGroupBox(QStringLiteral("Outlines"));
    auto* ol = new QGridLayout(outlines);
    OutlineColorButton = new QPushButton(QStringLiteral("Color"));
    OutlineSample = new QLabel;
    OutlineSample->setFixedSize(30, 30);
    ol->addWidget(OutlineColorButton, 0, 0);
    ol->addWidget(OutlineSample, 0, 1);
    Pickers->add(PreferencePickers::Kind::Weight, QStringLiteral("Weight"), ol, 1);
    auto* presence = new QGroupBox(QStringLiteral("Presence"));
    auto* pl = new QGridLayout(presence);
    PresenceColorButton = new QPushButton(QStringLiteral("Color"));
    PresenceSample = new QLabel;
    PresenceSample->setFixedSize(30, 30);
    pl->addWidget(PresenceColorButton, 0, 0);
    pl->addWidget(PresenceSample, 0, 1);
    auto* symbol = new QGroupBox(QStringLiteral("Symbol"));
    auto* syl = new QGridLayout(symbol);
    Pickers->add(PreferencePickers::Kind::Size, QStringLiteral("Size"), syl, 0);
    FontSizeCheckBox = new QCheckBox(QStringLiteral("Same as font size"));
    syl->addWidget(FontSizeCheckBox, 1, 0, 1, 2);
    auto* pickerColumn = new QVBoxLayout;
    for (QGroupBox* b : {outlines, presence, symbol})
        pickerColumn->addWidget(b);
    pickerColumn->addStretch(1);
    sl->addLayout(pickerColumn, 0, 3, 3, 1);
    const auto pick = [this](std::int32_t& pending) {
        QColor c = toQColor(static_cast<TColor>(pending));
        if (!platform::ui().chooseColor(c))
            return;
        pending = static_cast<std::int32_t>(fromQColor(c));
        drawColourSamples();
        markChanged();
    };
    connect(OutlineColorButton, &QPushButton::clicked, this, [this, pick] { pick(boxColour_); });
    connect(PresenceColorButton, &QPushButton::clicked, this, [this, pick] { pick(presenceColour_); });
    static const char* const elements[2] = {"Square", "Circle"};
    static const char* const codings[5] = {"Presence-absence", "Percentiles by columns",
                                           "Percentiles by matrix", "Relative values by columns",
                                           "Relative values by matrix"};
    static const char* const gradients[4] = {"Black", "Red", "Green", "Blue"};
    static const char* const values[3] = {"Color", "Numeric", "Both"};
    static const char* const numerics[2] = {"1-9", "1-99"};
    sl->addWidget(radioBox(QStringLiteral("Matrix Element"), ElementRadio, elements), 2, 0);
    sl->addWidget(radioBox(QStringLiteral("Matrix Coding"), CodingRadio, codings), 1, 1);
    sl->addWidget(radioBox(QStringLiteral("Gradient Color"), GradientRadio, gradients), 0, 2);
    sl->addWidget(radioBox(QStringLiteral("Matrix Coding Value"), ValueRadio, values), 1, 2);
    sl->addWidget(radioBox(QStringLiteral("Matrix Coding Numeric"), NumericRadio, numerics), 2, 2);
    PreferencesPageControl->addTab(styles, QStringLiteral("Styles"));
    Pickers->background = [this] { return background(); };
    // With "Same as font size" the sample follows the row/column labels' font.
    Pickers->entry(SymbolSizePicker).shownSize = [this] {
        if (!FontSizeCheckBox->isChecked())
            return -1;
        const int height = QFontMetrics(makeGraphFont(FontsPage->font(2))).height();
        return std::max(0, (height - 2) / 3 - 2);
    };
    Pickers->changed = [this] { markChanged(); };
    connect(PreferencesPageControl, &QTabWidget::currentChanged, this, [this] {
        Pickers->redraw();
        drawColourSamples();
    });
    // Fonts.
    FontsPage = new GraphFontsPage({QStringLiteral("Graph Title"), QStringLiteral("Axis Titles"),
                                    QStringLiteral("Row/Column Labels"), QStringLiteral("Tick Labels"),
                                    QStringLiteral("Legend Labels"), QStringLiteral("Text Labels")});
    FontsPage->runDialog = [this](QDialog& d) { return runDialog(d); };
    FontsPage->changed = [this] {
        Pickers->redraw();
        markChanged();
    };
    PreferencesPageControl->addTab(FontsPage, QStringLiteral("Fonts"));
    connect(SymbolsButton, &QPushButton::clicked, this, [this] {
        TLegendSymbolOrderForm order(state_, this);
        order.BackgroundSetting = background();
        order.ShadeMode = GrayScaleCheckBox->isChecked();
        if (runDialog(order) == QDialog::Accepted)
            markChanged();
    });
    connect(ShadingButton, &QPushButton::clicked, this, [this] {
        TGrayScaleForm shading(state_, this);
        if (runDialog(shading) == QDialog::Accepted)
            markChanged();
    });
    AddButtonRow(owner == Owner::TwoWay ? help::TwoWayDendrogram : help::OrderedMatrix, true, true);

    load(state_.dendrogramOptions, fontsBackup_, -1);
    PreferencesPageControl->setCurrentIndex(std::clamp(tab, 0, PreferencesPageControl->count() - 1));
    if (negative)
        CodingRadio[0]->setEnabled(false);
    if (owner == Owner::OrderedMatrix)
        for (QWidget* w : std::initializer_list<QWidget*>{
                 DistanceCheckBox, InformationCheckBox, RowsLengthSpin, ColumnsLengthSpin,
                 EqualLengthCheckBox, OrientationRadio[0], OrientationRadio[1]})
            w->setEnabled(false);
    ownerIsOrderedMatrix_ = owner == Owner::OrderedMatrix;

    // Every control marks the dialog changed and keeps the enabling rules.
    for (QCheckBox* c : findChildren<QCheckBox*>())
        connect(c, &QCheckBox::toggled, this, [this] { markChanged(); });
    for (QRadioButton* r : findChildren<QRadioButton*>())
        connect(r, &QRadioButton::toggled, this, [this] { markChanged(); });
    for (QRadioButton* r : BackgroundRadio)
        connect(r, &QRadioButton::toggled, this, [this] {
            Pickers->redraw();
            drawColourSamples();
        });
    // The line spacing is live: stored and laid out at once, Apply untouched.
    connect(LineSpacingSpin, &QSpinBox::valueChanged, this, [this](int v) {
        if (loading_)
            return;
        state_.dendrogramOptions.LineSpacing = v;
        Changed = true;
        if (ApplySettings)
            ApplySettings();
    });
    const auto lengthChanged = [this](QSpinBox* self, QSpinBox* other, std::int32_t& setting) {
        if (loading_)
            return;
        setting = self->value();
        Changed = true;
        if (EqualLengthCheckBox->isChecked() && other->value() != self->value()) {
            other->setValue(self->value());
            return;
        }
        if (ApplySettings)
            ApplySettings();
    };
    connect(RowsLengthSpin, &QSpinBox::valueChanged, this, [this, lengthChanged] {
        lengthChanged(RowsLengthSpin, ColumnsLengthSpin, state_.dendrogramOptions.DendrogramLengthRows);
    });
    connect(ColumnsLengthSpin, &QSpinBox::valueChanged, this, [this, lengthChanged] {
        lengthChanged(ColumnsLengthSpin, RowsLengthSpin, state_.dendrogramOptions.DendrogramLengthCols);
    });
    connect(EqualLengthCheckBox, &QCheckBox::toggled, this, [this] {
        const int larger = std::max(RowsLengthSpin->value(), ColumnsLengthSpin->value());
        RowsLengthSpin->setValue(larger);
        ColumnsLengthSpin->setValue(larger);
    });
    ApplyButton->setEnabled(false);
    enable();
}

int TDendrogramTwoWayOptionsForm::CurrentTab() const {
    return PreferencesPageControl->currentIndex();
}

void TDendrogramTwoWayOptionsForm::markChanged() {
    if (loading_)
        return;
    MarkChanged();
    enable();
}

void TDendrogramTwoWayOptionsForm::PageDefaults(int page) {
    load(recordDefaults<TDendrogramOptions>(), fontDefaults<TDendrogramOptions>(), page);
}

void TDendrogramTwoWayOptionsForm::RestoreBackup() {
    state_.dendrogramOptions = backup_;
    state_.dendrogramFonts = fontsBackup_;
    groupBackup_.Restore();
}

void TDendrogramTwoWayOptionsForm::SetGroupCoding(bool available, int legendCategories,
                                                  bool* askedAboutShades) {
    groupsAvailable_ = available;
    legendCategories_ = legendCategories;
    askedAboutShades_ = askedAboutShades;
    enable();
}

int TDendrogramTwoWayOptionsForm::runDialog(QDialog& d) {
    return RunDialog ? RunDialog(d) : d.exec();
}

int TDendrogramTwoWayOptionsForm::background() const {
    return checkedBackground(checkedOf(BackgroundRadio));
}

void TDendrogramTwoWayOptionsForm::drawColourSamples() {
    const int bg = background();
    const TColor ground = backgroundColor(state_.colorTables, bg, false),
                 fore = foregroundColor(state_.colorTables, bg);
    // The outline sample: a square with a 2-pixel border in the outline
    // colour around the coding colour.
    static const TColor gradients[4] = {0x000000, 0x0000FF, 0x00FF00, 0xFF0000};
    const TColor fill = checkedOf(CodingRadio) == 0 ? static_cast<TColor>(presenceColour_)
                                                    : gradients[std::clamp(checkedOf(GradientRadio), 0, 3)];
    const auto square = [&](QLabel* label, TColor border, TColor inside) {
        QPixmap pixmap(label->size());
        pixmap.fill(toQColor(ground));
        QPainter p(&pixmap);
        const QRect r(3, 3, pixmap.width() - 6, pixmap.height() - 6);
        p.fillRect(r, toQColor(border));
        p.fillRect(r.adjusted(2, 2, -2, -2), toQColor(inside));
        p.end();
        label->setPixmap(pixmap);
    };
    square(OutlineSample, static_cast<TColor>(boxColour_), fill);
    square(PresenceSample, fore, static_cast<TColor>(presenceColour_));
}

void TDendrogramTwoWayOptionsForm::enable() {
    const int coding = checkedOf(CodingRadio), value = checkedOf(ValueRadio);
    for (QRadioButton* r : GradientRadio)
        r->setEnabled(coding != 0 && value != 1);
    for (QRadioButton* r : NumericRadio)
        r->setEnabled(coding != 0 && value != 0);
    PresenceColorButton->setEnabled(coding == 0 && value != 1);
    // The group legend needs grouping variables of the second matrix.
    GroupsBox->setEnabled(groupsAvailable_);
    const bool legend =
        groupsAvailable_ && (ColorCodeCheckBox->isChecked() || SymbolCodeCheckBox->isChecked());
    ShowLegendCheckBox->setEnabled(legend);
    SymbolsButton->setEnabled(legend);
    GrayScaleCheckBox->setEnabled(legend);
    ShadingButton->setEnabled(legend && GrayScaleCheckBox->isChecked());
    const bool groupLegend = legend && ShowLegendCheckBox->isChecked();
    LegendFrameCheckBox->setEnabled(groupLegend || CodingLegendCheckBox->isChecked());
    TransparentLegendsCheckBox->setEnabled(LegendFrameCheckBox->isEnabled());
    for (QRadioButton* r : OrientationRadio)
        r->setEnabled(groupLegend && !ownerIsOrderedMatrix_);
    Pickers->entry(SymbolSizePicker).button->setEnabled(!FontSizeCheckBox->isChecked());
    Pickers->redraw();
    drawColourSamples();
}

void TDendrogramTwoWayOptionsForm::load(const TDendrogramOptions& o, const FontsOf<TDendrogramOptions>& fonts,
                                        int page) {
    loading_ = true;
    if (page < 0 || page == 0) {
        TitleCheckBox->setChecked(o.ClusterTitle);
        AxisTitlesCheckBox->setChecked(o.AxisTitles);
        DistanceCheckBox->setChecked(o.DistanceScaleTwoWay);
        InformationCheckBox->setChecked(o.InformationScaleTwoWay);
        RowLabelsCheckBox->setChecked(o.RowLabels);
        PrintBWCheckBox->setChecked(o.PrintBW);
        SaveBWCheckBox->setChecked(o.SaveBW);
        CopyBWCheckBox->setChecked(o.CopyBW);
        CodingLegendCheckBox->setChecked(o.ShowMatrixCodingLegend);
        LegendFrameCheckBox->setChecked(o.ShowLegendFrame);
        TransparentLegendsCheckBox->setChecked(o.TransparentLegends);
        HintsCheckBox->setChecked(o.ShowHints);
        TransparentGifCheckBox->setChecked(o.TransparentGif);
        check(BackgroundRadio, o.GraphColor);
        SymbolCodeCheckBox->setChecked(o.SymbolCode);
        ColorCodeCheckBox->setChecked(o.ColorCode);
        ShowLegendCheckBox->setChecked(o.ShowLegend);
        GrayScaleCheckBox->setChecked(o.GrayScale);
        check(OrientationRadio, o.LegendOrientation);
    }
    if (page < 0 || page == 1) {
        LineSpacingSpin->setValue(o.LineSpacing);
        RowsLengthSpin->setValue(o.DendrogramLengthRows);
        ColumnsLengthSpin->setValue(o.DendrogramLengthCols);
        Pickers->setValue(ScaleLinePicker, o.ScaleLine);
        Pickers->setValue(TicksPicker, o.WeightTicks);
        Pickers->setValue(TreeLinesPicker, o.TreeLines);
        Pickers->setValue(LegendFramePicker, o.WeightLegendFrame);
        Pickers->setValue(MatrixElementPicker, o.WeightMatrixElement);
        Pickers->setValue(OutlineWeightPicker, o.WeightBoxes);
        Pickers->setValue(SymbolSizePicker, o.SymbolSize);
        FontSizeCheckBox->setChecked(o.FontSizeControlled);
        boxColour_ = o.BoxDrawColor;
        presenceColour_ = o.PresenceColor;
        check(ElementRadio, o.MatrixElementSymbol);
        check(CodingRadio, o.MatrixCoding);
        check(GradientRadio, o.MatrixCodingColor);
        check(ValueRadio, o.MatrixCodingValue);
        check(NumericRadio, o.MatrixCodingNumeric);
    }
    if (page < 0 || page == 2)
        FontsPage->setFonts(fonts);
    loading_ = false;
    enable();
}

bool TDendrogramTwoWayOptionsForm::SetOptions() {
    // One-colour shading reads best with one shade per category: ask once
    // per showing of the owner whether to change the number of shades.
    if (askedAboutShades_ && !*askedAboutShades_ && GrayScaleCheckBox->isChecked() &&
        ColorCodeCheckBox->isChecked() && legendCategories_ >= 1 &&
        state_.graphOptionExtras.Shades != legendCategories_) {
        *askedAboutShades_ = true;
        if (tavrel::app::AskGrayScaleShades(legendCategories_)) {
            PreferencesPageControl->setCurrentIndex(0);
            ShadingButton->click();
            return false;
        }
    }
    TDendrogramOptions& o = state_.dendrogramOptions;
    o.ClusterTitle = TitleCheckBox->isChecked();
    o.AxisTitles = AxisTitlesCheckBox->isChecked();
    o.DistanceScaleTwoWay = DistanceCheckBox->isChecked();
    o.InformationScaleTwoWay = InformationCheckBox->isChecked();
    o.RowLabels = RowLabelsCheckBox->isChecked();
    o.PrintBW = PrintBWCheckBox->isChecked();
    o.SaveBW = SaveBWCheckBox->isChecked();
    o.CopyBW = CopyBWCheckBox->isChecked();
    o.ShowMatrixCodingLegend = CodingLegendCheckBox->isChecked();
    o.ShowLegendFrame = LegendFrameCheckBox->isChecked();
    o.TransparentLegends = TransparentLegendsCheckBox->isChecked();
    o.ShowHints = HintsCheckBox->isChecked();
    o.TransparentGif = TransparentGifCheckBox->isChecked();
    o.GraphColor = static_cast<std::int16_t>(checkedOf(BackgroundRadio));
    o.SymbolCode = SymbolCodeCheckBox->isChecked();
    o.ColorCode = ColorCodeCheckBox->isChecked();
    o.ShowLegend = ShowLegendCheckBox->isChecked();
    o.GrayScale = GrayScaleCheckBox->isChecked();
    o.LegendOrientation = static_cast<std::int16_t>(checkedOf(OrientationRadio));
    o.LineSpacing = LineSpacingSpin->value();
    o.DendrogramLengthRows = RowsLengthSpin->value();
    o.DendrogramLengthCols = ColumnsLengthSpin->value();
    o.ScaleLine = static_cast<std::int16_t>(Pickers->value(ScaleLinePicker));
    o.WeightTicks = static_cast<std::int16_t>(Pickers->value(TicksPicker));
    o.TreeLines = static_cast<std::int16_t>(Pickers->value(TreeLinesPicker));
    o.WeightLegendFrame = static_cast<std::int16_t>(Pickers->value(LegendFramePicker));
    o.WeightMatrixElement = static_cast<std::int16_t>(Pickers->value(MatrixElementPicker));
    o.WeightBoxes = static_cast<std::int16_t>(Pickers->value(OutlineWeightPicker));
    o.SymbolSize = Pickers->value(SymbolSizePicker);
    o.FontSizeControlled = FontSizeCheckBox->isChecked();
    o.BoxDrawColor = boxColour_;
    o.PresenceColor = presenceColour_;
    o.MatrixElementSymbol = static_cast<std::int16_t>(checkedOf(ElementRadio));
    o.MatrixCoding = checkedOf(CodingRadio);
    o.MatrixCodingColor = static_cast<std::int16_t>(checkedOf(GradientRadio));
    o.MatrixCodingValue = checkedOf(ValueRadio);
    o.MatrixCodingNumeric = checkedOf(NumericRadio);
    state_.dendrogramFonts = FontsPage->fonts<kFontCount<TDendrogramOptions>>();
    ApplyButton->setEnabled(false);
    return true;
}

} // namespace graphs
