/*
 * Builds a three-page settings dialog for a cluster drawing and moves values between its controls
 * and the dendrogram options in the shared graph state. Controls are tied to option fields by
 * pairs of load and store functions held per page; loading fills the controls with loading_ set so
 * that the change handlers stay quiet, and SetOptions collects the fields back into a copy of the
 * settings. User changes go through markChanged, which flags the dialog and runs enable_, the one
 * place that decides which coding and legend controls are usable and repaints the samples. Line
 * spacing and the two tree lengths bypass this and are written to the state at once. The
 * constructor's order matters: the widgets and both stored functions must exist before the first
 * load, and the change signals are connected after it.
 */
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
#include <array>
#include <map>
#include <string>

namespace graphs {

namespace {
using Fields = FieldBindings<TDendrogramOptions>;

// A titled box of radio buttons named `name[i]`, one a caption.
template <std::size_t N>
QGroupBox* radioBox(const QString& title, std::array<QRadioButton*, N>& radios, const char* name,
                    const char* const (&captions)[N]) {
    // The box is returned without a parent, so the caller must put it into a layout, which then
    // makes it owned by the page. The button group belongs to the box and goes with it.
    auto* box = new QGroupBox(title);
    auto* lay = new QVBoxLayout(box);
    auto* group = new QButtonGroup(box);
    for (std::size_t i = 0; i < N; ++i) {
        // The index in the array, the caption and the stored option value are one and the same
        // number, so reordering captions changes the meaning of saved settings.
        radios[i] = new QRadioButton(QString::fromLatin1(captions[i]));
        // The index becomes part of the object name, for example "CodingRadio[0]" for the first
        // coding.
        radios[i]->setObjectName(QStringLiteral("%1[%2]").arg(QLatin1String(name)).arg(i));
        group->addButton(radios[i]);
        lay->addWidget(radios[i]);
    }
    return box;
}
// Gives the index of the first checked button; when none is checked the result is 0, the same as
// for the first button.
template <std::size_t N> int checkedOf(const std::array<QRadioButton*, N>& radios) {
    for (std::size_t i = 0; i < N; ++i)
        if (radios[i]->isChecked())
            return static_cast<int>(i);
    return 0;
}
// Out-of-range indexes are pulled to the nearest button instead of reading past the array: with
// four buttons, -1 checks number 0 and 7 checks number 3.
template <std::size_t N> void checkRadio(const std::array<QRadioButton*, N>& radios, int i) {
    radios[std::clamp<std::size_t>(static_cast<std::size_t>(std::max(0, i)), 0, N - 1)]->setChecked(true);
}
// A field holding the index of the checked radio button.
template <std::size_t N, class Field>
void bindRadios(Fields& fields, const std::array<QRadioButton*, N>& radios,
                Field TDendrogramOptions::*field) {
    // Both functions keep a copy of the array of pointers, because the constructor's arrays are
    // gone by the time they run. The array must therefore be filled by radioBox before it is
    // bound; binding first would copy null pointers.
    fields.add([=](const TDendrogramOptions& o) { checkRadio(radios, static_cast<int>(o.*field)); },
               [=](TDendrogramOptions& o) { o.*field = static_cast<Field>(checkedOf(radios)); });
}
} // namespace

// Builds the pages, then the rules in enable_, then loads the settings, and connects the change
// signals last. The tab argument is clamped to the existing pages, and negative takes the
// presence-absence coding away from the user.
TDendrogramTwoWayOptionsForm::TDendrogramTwoWayOptionsForm(GraphState& state, QWidget* parent, int tab,
                                                           Owner owner, bool negative)
    : ClusterPreferencesDialog(state, parent) {
    // The index in pageFields_ is also the tab index: 0 for Format, 1 for Styles. The Fonts tab is
    // 2 and has no entry here, since its page holds the fonts itself. load relies on this
    // numbering, so the order of the addTab calls must match it.
    Fields& formatFields = pageFields_[0];
    Fields& styleFields = pageFields_[1];
    const auto checkBox = [](QLayout* l, const char* name, const char* caption) {
        auto* c = new QCheckBox(QString::fromLatin1(caption));
        c->setObjectName(QString::fromLatin1(name));
        l->addWidget(c);
        return c;
    };
    // Format.
    auto* format = new QWidget;
    auto* formatColumns = new QHBoxLayout(format);
    // The column is added to the page's layout before it receives widgets, so each widget added to
    // it is parented to the page straight away.
    auto* fl = new QVBoxLayout;
    formatColumns->addLayout(fl);
    struct FormatCheck {
        const char* name;
        const char* caption;
        bool TDendrogramOptions::*field;
    };
    // One row makes the check box and binds it to its field, so a plain on/off option needs only a
    // new line here. The object names are also the keys of formatBoxes.
    static const FormatCheck formatChecks[] = {
        {"TitleCheckBox", "Graph title", &TDendrogramOptions::ClusterTitle},
        {"AxisTitlesCheckBox", "Axis Titles", &TDendrogramOptions::AxisTitles},
        {"DistanceCheckBox", "Distance scale", &TDendrogramOptions::DistanceScaleTwoWay},
        {"InformationCheckBox", "Information scale", &TDendrogramOptions::InformationScaleTwoWay},
        {"RowLabelsCheckBox", "Row/Column labels", &TDendrogramOptions::RowLabels},
        {"PrintBWCheckBox", "Print in black and white", &TDendrogramOptions::PrintBW},
        {"SaveBWCheckBox", "Save in black and white", &TDendrogramOptions::SaveBW},
        {"CopyBWCheckBox", "Copy in black and white", &TDendrogramOptions::CopyBW},
        {"CodingLegendCheckBox", "Show matrix coding legend", &TDendrogramOptions::ShowMatrixCodingLegend},
        {"LegendFrameCheckBox", "Show legend frame", &TDendrogramOptions::ShowLegendFrame},
        {"TransparentLegendsCheckBox", "Transparent legends", &TDendrogramOptions::TransparentLegends},
        {"HintsCheckBox", "Show graph hints", &TDendrogramOptions::ShowHints},
        {"TransparentGifCheckBox", "Save GIF transparent", &TDendrogramOptions::TransparentGif},
    };
    // Kept by name because a few of these boxes are needed again further down, by the enabling
    // rules and by the ordered matrix case. Those look-ups use at(), which throws if a name there
    // no longer matches the table.
    std::map<std::string, QCheckBox*> formatBoxes;
    for (const FormatCheck& c : formatChecks) {
        formatBoxes[c.name] = checkBox(fl, c.name, c.caption);
        formatFields.flag(formatBoxes[c.name], c.field);
    }
    static const char* const backgrounds[4] = {"White", "Gray", "Black", "Navy"};
    std::array<QRadioButton*, 4> backgroundRadio{};
    fl->addWidget(
        radioBox(QStringLiteral("Background Color"), backgroundRadio, "BackgroundRadio", backgrounds));
    bindRadios(formatFields, backgroundRadio, &TDendrogramOptions::GraphColor);
    // Disabling this box disables what is inside it too. The symbol and colour code boxes have no
    // rule of their own in enable_ and depend on this alone.
    auto* groupsBox = new QGroupBox(QStringLiteral("Groups"));
    groupsBox->setObjectName(QStringLiteral("GroupsBox"));
    auto* gl = new QVBoxLayout(groupsBox);
    auto* symbolCode = checkBox(gl, "SymbolCodeCheckBox", "Symbol code categories");
    auto* colorCode = checkBox(gl, "ColorCodeCheckBox", "Color code categories");
    auto* showLegend = checkBox(gl, "ShowLegendCheckBox", "Show legend");
    auto* grayScale = checkBox(gl, "GrayScaleCheckBox", "One color shading");
    formatFields.flag(symbolCode, &TDendrogramOptions::SymbolCode);
    formatFields.flag(colorCode, &TDendrogramOptions::ColorCode);
    formatFields.flag(showLegend, &TDendrogramOptions::ShowLegend);
    formatFields.flag(grayScale, &TDendrogramOptions::GrayScale);
    static const char* const orientations[2] = {"Vertical", "Horizontal"};
    std::array<QRadioButton*, 2> orientationRadio{};
    gl->addWidget(
        radioBox(QStringLiteral("Legend Orientation"), orientationRadio, "OrientationRadio", orientations));
    bindRadios(formatFields, orientationRadio, &TDendrogramOptions::LegendOrientation);
    auto* symbolsButton = new QPushButton(QStringLiteral("Symbols and Colors"));
    symbolsButton->setObjectName(QStringLiteral("SymbolsButton"));
    shading_ = new QPushButton(QStringLiteral("Color Shading"));
    shading_->setObjectName(QStringLiteral("ShadingButton"));
    gl->addWidget(symbolsButton);
    gl->addWidget(shading_);
    formatColumns->addWidget(groupsBox, 0, Qt::AlignTop);
    PreferencesPageControl->addTab(format, QStringLiteral("Format"));
    // Styles.
    auto* styles = new QWidget;
    auto* sl = new QGridLayout(styles);
    pickers_ = new PreferencePickers(state_.colorTables, this);
    pickers_->setObjectName(QStringLiteral("Pickers"));
    auto* weights = new QGroupBox(QStringLiteral("Line Weights"));
    auto* wl = new QGridLayout(weights);
    static const char* const weightCaptions[5] = {"Scale Lines", "Ticks", "Tree Lines", "Legend Frame",
                                                  "Matrix Element"};
    // Pickers are added without a key and addressed later by the header's picker enum, so they
    // must be added in the enum's order: these five weights first, then the outline weight, then
    // the symbol size.
    for (int i = 0; i < 5; ++i)
        pickers_->add(PreferencePickers::Kind::Weight, QString::fromLatin1(weightCaptions[i]), wl, i);
    sl->addWidget(weights, 0, 0);
    auto* sizes = new QGroupBox(QStringLiteral("Dendrogram Length"));
    auto* form = new QFormLayout(sizes);
    const auto spin = [](QFormLayout* into, const char* name, const char* caption, int lo, int hi) {
        auto* s = new QSpinBox;
        s->setObjectName(QString::fromLatin1(name));
        // The range has to be set before a value is loaded. A QSpinBox starts with 0 to 99, which
        // would cut a length of 300 down to 99; with the range in place only values outside it are
        // clamped, for example a line spacing of 500 to 200.
        s->setRange(lo, hi);
        s->setSuffix(QStringLiteral(" pixels"));
        into->addRow(QString::fromLatin1(caption), s);
        return s;
    };
    auto* rowsLength = spin(form, "RowsLengthSpin", "Rows", 1, 999);
    auto* columnsLength = spin(form, "ColumnsLengthSpin", "Columns", 1, 999);
    // This box is bound to no option field: it only links the two length boxes while the dialog is
    // open.
    auto* equalLength = new QCheckBox(QStringLiteral("Equal Length"));
    equalLength->setObjectName(QStringLiteral("EqualLengthCheckBox"));
    form->addRow(equalLength);
    auto* spacing = new QGroupBox(QStringLiteral("Line Spacing"));
    auto* spacingForm = new QFormLayout(spacing);
    auto* lineSpacing = spin(spacingForm, "LineSpacingSpin", "", 1, 200);
    styleFields.number(lineSpacing, &TDendrogramOptions::LineSpacing);
    styleFields.number(rowsLength, &TDendrogramOptions::DendrogramLengthRows);
    styleFields.number(columnsLength, &TDendrogramOptions::DendrogramLengthCols);
    bindPicker(styleFields, pickers_, ScaleLinePicker, &TDendrogramOptions::ScaleLine);
    bindPicker(styleFields, pickers_, TicksPicker, &TDendrogramOptions::WeightTicks);
    bindPicker(styleFields, pickers_, TreeLinesPicker, &TDendrogramOptions::TreeLines);
    bindPicker(styleFields, pickers_, LegendFramePicker, &TDendrogramOptions::WeightLegendFrame);
    bindPicker(styleFields, pickers_, MatrixElementPicker, &TDendrogramOptions::WeightMatrixElement);
    auto* sizesColumn = new QVBoxLayout;
    sizesColumn->addWidget(spacing);
    sizesColumn->addWidget(sizes);
    sl->addLayout(sizesColumn, 1, 0);
    // Outlines, presence and symbol: pickers and colour buttons with samples.
    auto* outlines = new QGroupBox(QStringLiteral("Outlines"));
    auto* ol = new QGridLayout(outlines);
    auto* outlineColor = new QPushButton(QStringLiteral("Color"));
    outlineColor->setObjectName(QStringLiteral("OutlineColorButton"));
    auto* outlineSample = new QLabel;
    outlineSample->setObjectName(QStringLiteral("OutlineSample"));
    outlineSample->setFixedSize(30, 30);
    ol->addWidget(outlineColor, 0, 0);
    ol->addWidget(outlineSample, 0, 1);
    // The sixth picker added, matching OutlineWeightPicker.
    pickers_->add(PreferencePickers::Kind::Weight, QStringLiteral("Weight"), ol, 1);
    bindPicker(styleFields, pickers_, OutlineWeightPicker, &TDendrogramOptions::WeightBoxes);
    auto* presence = new QGroupBox(QStringLiteral("Presence"));
    auto* pl = new QGridLayout(presence);
    auto* presenceColor = new QPushButton(QStringLiteral("Color"));
    presenceColor->setObjectName(QStringLiteral("PresenceColorButton"));
    auto* presenceSample = new QLabel;
    presenceSample->setObjectName(QStringLiteral("PresenceSample"));
    presenceSample->setFixedSize(30, 30);
    pl->addWidget(presenceColor, 0, 0);
    pl->addWidget(presenceSample, 0, 1);
    auto* symbol = new QGroupBox(QStringLiteral("Symbol"));
    auto* syl = new QGridLayout(symbol);
    // The seventh and last picker added, matching SymbolSizePicker.
    pickers_->add(PreferencePickers::Kind::Size, QStringLiteral("Size"), syl, 0);
    bindPicker(styleFields, pickers_, SymbolSizePicker, &TDendrogramOptions::SymbolSize);
    auto* fontSize = new QCheckBox(QStringLiteral("Same as font size"));
    fontSize->setObjectName(QStringLiteral("FontSizeCheckBox"));
    styleFields.flag(fontSize, &TDendrogramOptions::FontSizeControlled);
    // The two colours have no control that could hold a value, only a button and a sample, so they
    // wait in members between load and store.
    styleFields.add(
        [this](const TDendrogramOptions& o) {
            boxColour_ = o.BoxDrawColor;
            presenceColour_ = o.PresenceColor;
        },
        [this](TDendrogramOptions& o) {
            o.BoxDrawColor = boxColour_;
            o.PresenceColor = presenceColour_;
        });
    syl->addWidget(fontSize, 1, 0, 1, 2);
    auto* pickerColumn = new QVBoxLayout;
    for (QGroupBox* b : {outlines, presence, symbol})
        pickerColumn->addWidget(b);
    pickerColumn->addStretch(1);
    sl->addLayout(pickerColumn, 0, 3, 3, 1);
    // Takes the pending colour by reference, so one function serves both buttons. When the colour
    // dialog is cancelled the pending colour and the changed mark stay as they were. The settings
    // themselves are not touched here; SetOptions copies the colour into them.
    const auto pick = [this](std::int32_t& pending) {
        QColor c = toQColor(static_cast<TColor>(pending));
        if (!platform::ui().chooseColor(c))
            return;
        pending = static_cast<std::int32_t>(fromQColor(c));
        drawColourSamples_();
        markChanged();
    };
    connect(outlineColor, &QPushButton::clicked, this, [this, pick] { pick(boxColour_); });
    connect(presenceColor, &QPushButton::clicked, this, [this, pick] { pick(presenceColour_); });
    static const char* const elements[2] = {"Square", "Circle"};
    static const char* const codings[5] = {"Presence-absence", "Percentiles by columns",
                                           "Percentiles by matrix", "Relative values by columns",
                                           "Relative values by matrix"};
    static const char* const gradients[4] = {"Black", "Red", "Green", "Blue"};
    static const char* const values[3] = {"Color", "Numeric", "Both"};
    static const char* const numerics[2] = {"1-9", "1-99"};
    std::array<QRadioButton*, 2> elementRadio{};
    std::array<QRadioButton*, 5> codingRadio{};
    std::array<QRadioButton*, 4> gradientRadio{};
    std::array<QRadioButton*, 3> valueRadio{};
    std::array<QRadioButton*, 2> numericRadio{};
    sl->addWidget(radioBox(QStringLiteral("Matrix Element"), elementRadio, "ElementRadio", elements), 2, 0);
    sl->addWidget(radioBox(QStringLiteral("Matrix Coding"), codingRadio, "CodingRadio", codings), 1, 1);
    sl->addWidget(radioBox(QStringLiteral("Gradient Color"), gradientRadio, "GradientRadio", gradients), 0,
                  2);
    sl->addWidget(radioBox(QStringLiteral("Matrix Coding Value"), valueRadio, "ValueRadio", values), 1, 2);
    sl->addWidget(radioBox(QStringLiteral("Matrix Coding Numeric"), numericRadio, "NumericRadio", numerics),
                  2, 2);
    // The arrays were filled by the radioBox calls just above, which is why the bindings come
    // after them.
    bindRadios(styleFields, elementRadio, &TDendrogramOptions::MatrixElementSymbol);
    bindRadios(styleFields, codingRadio, &TDendrogramOptions::MatrixCoding);
    bindRadios(styleFields, gradientRadio, &TDendrogramOptions::MatrixCodingColor);
    bindRadios(styleFields, valueRadio, &TDendrogramOptions::MatrixCodingValue);
    bindRadios(styleFields, numericRadio, &TDendrogramOptions::MatrixCodingNumeric);
    PreferencesPageControl->addTab(styles, QStringLiteral("Styles"));
    // Reads the background radio buttons at the moment of the call, so samples show the choice on
    // screen and not the one last stored.
    const auto background = [backgroundRadio] { return checkedBackground(checkedOf(backgroundRadio)); };
    pickers_->background = background;
    // With "Same as font size" the sample follows the row/column labels' font.
    pickers_->entry(SymbolSizePicker).shownSize = [this, fontSize] {
        // Returning -1 while the box is unticked leaves the sample on the picker's own size. When
        // ticked, the size comes from the pixel height of the label font: a height of 20 gives (20
        // - 2) / 3 - 2 = 4, and a height of 5 would give -1, which is raised to 0 so that it
        // cannot be taken for the unticked case.
        if (!fontSize->isChecked())
            return -1;
        // Font 2 is the third caption given to the fonts page, the row and column labels, so
        // reordering those captions would tie the sample to another font. The page is created
        // further down, which works because fontsPage_ is read only when this function is called.
        const int height = QFontMetrics(makeGraphFont(fontsPage_->font(2))).height();
        return std::max(0, (height - 2) / 3 - 2);
    };
    pickers_->changed = [this] { markChanged(); };
    // Repaints both colour samples from the controls and the pending colours, not from the stored
    // settings. The widget pointers are copied into the function, as it outlives the constructor's
    // local variables.
    drawColourSamples_ = [=, this] {
        const int bg = background();
        const TColor ground = backgroundColor(state_.colorTables, bg, false),
                     fore = foregroundColor(state_.colorTables, bg);
        // The outline sample: a square with a 2-pixel border in the outline
        // colour around the coding colour.
        static const TColor gradientColours[4] = {0x000000, 0x0000FF, 0x00FF00, 0xFF0000};
        // Presence-absence coding fills with the presence colour, the other codings with the
        // gradient colour. A TColor keeps red in its lowest byte, so 0x0000FF is red and 0xFF0000
        // is blue, in the order of the gradient captions.
        const TColor fill = checkedOf(codingRadio) == 0
                                ? static_cast<TColor>(presenceColour_)
                                : gradientColours[std::clamp(checkedOf(gradientRadio), 0, 3)];
        const auto square = [&](QLabel* label, TColor border, TColor inside) {
            QPixmap pixmap(label->size());
            pixmap.fill(toQColor(ground));
            QPainter p(&pixmap);
            // On a 30 by 30 label this leaves a 3-pixel margin of background around a 24 by 24
            // square; taking 2 pixels off each side then leaves 20 by 20 for the inside colour.
            const QRect r(3, 3, pixmap.width() - 6, pixmap.height() - 6);
            p.fillRect(r, toQColor(border));
            p.fillRect(r.adjusted(2, 2, -2, -2), toQColor(inside));
            // The painter must be finished before the pixmap is handed to the label, since a
            // pixmap should not be copied while it is being painted on.
            p.end();
            label->setPixmap(pixmap);
        };
        square(outlineSample, static_cast<TColor>(boxColour_), fill);
        square(presenceSample, fore, static_cast<TColor>(presenceColour_));
    };
    connect(PreferencesPageControl, &QTabWidget::currentChanged, this, [this] {
        pickers_->redraw();
        drawColourSamples_();
    });
    // Fonts.
    fontsPage_ = new GraphFontsPage({QStringLiteral("Graph Title"), QStringLiteral("Axis Titles"),
                                     QStringLiteral("Row/Column Labels"), QStringLiteral("Tick Labels"),
                                     QStringLiteral("Legend Labels"), QStringLiteral("Text Labels")});
    fontsPage_->setObjectName(QStringLiteral("FontsPage"));
    fontsPage_->runDialog = [this](QDialog& d) { return runDialog(d); };
    // The pickers are redrawn because the symbol size sample may be measured from the label font
    // that has just changed.
    fontsPage_->changed = [this] {
        pickers_->redraw();
        markChanged();
    };
    PreferencesPageControl->addTab(fontsPage_, QStringLiteral("Fonts"));
    // The symbol dialog gets the background and shading as ticked now, even if they are not stored
    // yet. Only accepting it marks this dialog as changed.
    connect(symbolsButton, &QPushButton::clicked, this, [this, background, grayScale] {
        TLegendSymbolOrderForm order(state_, this);
        order.setColoring(background(), grayScale->isChecked());
        if (runDialog(order) == QDialog::Accepted)
            markChanged();
    });
    connect(shading_, &QPushButton::clicked, this, [this] {
        TGrayScaleForm shading(state_, this);
        if (runDialog(shading) == QDialog::Accepted)
            markChanged();
    });
    QCheckBox* const codingLegend = formatBoxes.at("CodingLegendCheckBox");
    QCheckBox* const legendFrame = formatBoxes.at("LegendFrameCheckBox");
    QCheckBox* const transparentLegends = formatBoxes.at("TransparentLegendsCheckBox");
    // Works out every state afresh from the controls, so it can be run at any time and repeatedly.
    // It must be set before the first load, which calls it: calling an empty std::function throws.
    enable_ = [=, this] {
        const int coding = checkedOf(codingRadio), value = checkedOf(valueRadio);
        // Gradient colours apply to shaded cells, so they need a coding other than
        // presence-absence and a value other than Numeric. With "Percentiles by columns" and
        // "Both" the gradient and the numeric buttons are enabled together; with "Color" only the
        // gradient ones are, with "Numeric" only the numeric ones.
        for (QRadioButton* r : gradientRadio)
            r->setEnabled(coding != 0 && value != 1);
        for (QRadioButton* r : numericRadio)
            r->setEnabled(coding != 0 && value != 0);
        // The counterpart of the gradient rule: under presence-absence this colour takes the
        // gradient's place, and with Numeric neither can be chosen.
        presenceColor->setEnabled(coding == 0 && value != 1);
        // The group legend needs grouping variables of the second matrix.
        groupsBox->setEnabled(groupsAvailable_);
        // Group legend controls need both grouping variables and at least one of the two codings
        // ticked; the legend conditions below build on this one.
        const bool legend = groupsAvailable_ && (colorCode->isChecked() || symbolCode->isChecked());
        showLegend->setEnabled(legend);
        symbolsButton->setEnabled(legend);
        grayScale->setEnabled(legend);
        shading_->setEnabled(legend && grayScale->isChecked());
        const bool groupLegend = legend && showLegend->isChecked();
        // The frame serves the group legend and the matrix coding legend, so either one keeps it
        // available.
        legendFrame->setEnabled(groupLegend || codingLegend->isChecked());
        // Reads the state set on the line before, so the two lines must stay in this order.
        transparentLegends->setEnabled(legendFrame->isEnabled());
        // The orientation concerns the group legend only, and for the ordered matrix it stays off
        // whatever else is ticked.
        for (QRadioButton* r : orientationRadio)
            r->setEnabled(groupLegend && !ownerIsOrderedMatrix_);
        // With "Same as font size" ticked the size comes from the font, so the picker has nothing
        // to choose.
        pickers_->entry(SymbolSizePicker).button->setEnabled(!fontSize->isChecked());
        pickers_->redraw();
        drawColourSamples_();
    };
    AddButtonRow(owner == Owner::TwoWay ? help::TwoWayDendrogram : help::OrderedMatrix, true, true);

    // Page -1 loads all the pages. This also runs enable_, at a point where groupsAvailable_ is
    // still false, so the group controls stay disabled until SetGroupCoding reports grouping
    // variables.
    load(state_.dendrogramOptions, fontsBackup_, -1);
    PreferencesPageControl->setCurrentIndex(std::clamp(tab, 0, PreferencesPageControl->count() - 1));
    // Disabling it once is enough, because enable_ does not change the coding buttons.
    if (negative)
        codingRadio[0]->setEnabled(false);
    // The ordered matrix does not offer the scales, the tree lengths or the legend orientation.
    // enable_ leaves these controls alone except for the orientation buttons, which is why it also
    // checks ownerIsOrderedMatrix_.
    if (owner == Owner::OrderedMatrix)
        for (QWidget* w : std::initializer_list<QWidget*>{
                 formatBoxes.at("DistanceCheckBox"), formatBoxes.at("InformationCheckBox"), rowsLength,
                 columnsLength, equalLength, orientationRadio[0], orientationRadio[1]})
            w->setEnabled(false);
    ownerIsOrderedMatrix_ = owner == Owner::OrderedMatrix;

    // Every control marks the dialog changed and keeps the enabling rules.
    for (QCheckBox* c : findChildren<QCheckBox*>())
        connect(c, &QCheckBox::toggled, this, [this] { markChanged(); });
    // One click fires this twice, for the button switched off and for the one switched on;
    // markChanged reads the whole state each time, so the repeat changes nothing.
    for (QRadioButton* r : findChildren<QRadioButton*>())
        connect(r, &QRadioButton::toggled, this, [this] { markChanged(); });
    // Unlike markChanged, this handler does not look at loading_, so the samples follow the
    // background while values are being loaded as well.
    for (QRadioButton* r : backgroundRadio)
        connect(r, &QRadioButton::toggled, this, [this] {
            pickers_->redraw();
            drawColourSamples_();
        });
    // The line spacing is live: stored and laid out at once, Apply untouched.
    connect(lineSpacing, &QSpinBox::valueChanged, this, [this](int v) {
        // Without this check, loading the settings into the box would count as a user change and
        // lay the owner out again.
        if (loading_)
            return;
        state_.dendrogramOptions.LineSpacing = v;
        MarkStoredChange();
        applySettings();
    });
    // Stores one length in the setting passed by reference and, with Equal Length ticked, passes
    // it on to the other box. If both are 100 and the rows become 120, 120 is stored for the rows
    // and the columns box is set to 120; its own handler stores that, finds the values equal and
    // applies the settings.
    const auto lengthChanged = [this, equalLength](QSpinBox* self, QSpinBox* other, std::int32_t& setting) {
        if (loading_)
            return;
        setting = self->value();
        MarkStoredChange();
        if (equalLength->isChecked() && other->value() != self->value()) {
            other->setValue(self->value());
            // The other box's handler has already applied the settings with both lengths stored,
            // so going on would lay the drawing out a second time.
            return;
        }
        applySettings();
    };
    connect(rowsLength, &QSpinBox::valueChanged, this, [this, lengthChanged, rowsLength, columnsLength] {
        lengthChanged(rowsLength, columnsLength, state_.dendrogramOptions.DendrogramLengthRows);
    });
    connect(columnsLength, &QSpinBox::valueChanged, this, [this, lengthChanged, rowsLength, columnsLength] {
        lengthChanged(columnsLength, rowsLength, state_.dendrogramOptions.DendrogramLengthCols);
    });
    connect(equalLength, &QCheckBox::toggled, this, [rowsLength, columnsLength] {
        // The shorter tree grows to the longer one: with 80 and 120 both become 120. Only the box
        // whose value really changes emits valueChanged, so the drawing is laid out once, and not
        // at all when the lengths already match.
        const int larger = std::max(rowsLength->value(), columnsLength->value());
        rowsLength->setValue(larger);
        columnsLength->setValue(larger);
    });
    ApplyButton->setEnabled(false);
    // Needed again because ownerIsOrderedMatrix_ was set only after the load above had run the
    // rules.
    enable_();
}

int TDendrogramTwoWayOptionsForm::CurrentTab() const {
    return PreferencesPageControl->currentIndex();
}

// The common end of user changes that wait for Apply or OK. While values are being loaded it does
// nothing, since load runs enable_ itself once all the controls are filled.
void TDendrogramTwoWayOptionsForm::markChanged() {
    if (loading_)
        return;
    MarkChanged();
    enable_();
}

// Puts defaults into the controls of one page only and leaves the stored settings alone. As this
// goes through load, even the line spacing and length handlers stay quiet, and the defaults reach
// the settings through SetOptions.
void TDendrogramTwoWayOptionsForm::PageDefaults(int page) {
    load(recordDefaults<TDendrogramOptions>(), fontDefaults<TDendrogramOptions>(), page);
}

// Supplies what the constructor does not know and runs the rules again to open the group controls.
// The pointer is kept, not the value behind it, so the flag must outlive its use by the dialog.
void TDendrogramTwoWayOptionsForm::SetGroupCoding(bool available, int legendCategories,
                                                  bool* askedAboutShades) {
    groupsAvailable_ = available;
    legendCategories_ = legendCategories;
    askedAboutShades_ = askedAboutShades;
    enable_();
}

void TDendrogramTwoWayOptionsForm::load(const TDendrogramOptions& o, const FontsOf<TDendrogramOptions>& fonts,
                                        int page) {
    // Setting values makes the controls emit their change signals; the flag keeps those from
    // marking the dialog changed or writing to the state.
    loading_ = true;
    // The loop covers the two pages with bound fields; page 2, the fonts, is handled separately
    // below. For page 1 only the Styles controls are refilled, and unsaved choices on Format stay.
    for (int p = 0; p < 2; ++p)
        if (page < 0 || page == p)
            pageFields_[p].load(o);
    if (page < 0 || page == 2)
        fontsPage_->setFonts(fonts);
    loading_ = false;
    // Runs after the flag is cleared and once for the whole load, because the handlers skipped
    // their own call while the values were changing.
    enable_();
}

bool TDendrogramTwoWayOptionsForm::SetOptions() {
    // Starts from a copy of the current settings, so options that have no control in this dialog
    // keep their values. The state is not changed while the fields are being collected.
    TDendrogramOptions shown = state_.dendrogramOptions;
    for (const Fields& f : pageFields_)
        f.store(shown);
    return storeUnlessShadesWanted(shown);
}

} // namespace graphs
