#include "graphs/data/TBoxplotOptionsForm.h"

#include "graphs/common/GdiCanvas.h"
#include "graphs/common/GraphFontsPage.h"
#include "graphs/common/PreferencePickers.h"
#include "graphs/common/TGrayScaleForm.h"
#include "graphs/common/TLegendSymbolOrderForm.h"
#include "graphs/common/core/GraphState.h"
#include "graphs/data/BoxplotView.h"
#include "graphs/data/core/BoxplotModel.h"
#include "help/HelpService.h"
#include "matrix/SlotRefusals.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace graphs {

namespace {

struct CheckEntry {
    const char* name;
    const char* text;
    int tab;
    bool TBoxplotOptions::*field;
};

const CheckEntry kChecks[] = {
    {"SymbolCode", "Symbol code categories", 0, &TBoxplotOptions::SymbolCode},
    {"ShowLegend", "Show legend", 0, &TBoxplotOptions::ShowLegend},
    {"ColorCode", "Color code categories", 0, &TBoxplotOptions::ColorCode},
    {"ShowLegendFrame", "Show legend frame", 0, &TBoxplotOptions::ShowLegendFrame},
    {"GrayScale", "One color shading", 0, &TBoxplotOptions::GrayScale},
    {"SaveBW", "Save in black and white", 0, &TBoxplotOptions::SaveBW},
    {"GraphTitle", "Graph title", 0, &TBoxplotOptions::GraphTitle},
    {"AxisTitles", "Axis titles", 0, &TBoxplotOptions::AxisTitles},
    {"TickMarks", "Tick marks", 0, &TBoxplotOptions::TickMarks},
    {"TickLabels", "Tick labels", 0, &TBoxplotOptions::TickLabels},
    {"PrintBW", "Print in black and white", 0, &TBoxplotOptions::PrintBW},
    {"HideToolBar", "Hide toolbar", 0, &TBoxplotOptions::HideToolBar},
    {"LabelEveryOtherTick", "Label every other tick", 0, &TBoxplotOptions::LabelEveryOtherTick},
    {"TransparentLegends", "Transparent legends", 0, &TBoxplotOptions::TransparentLegends},
    {"ShowHints", "Show graph hints", 0, &TBoxplotOptions::ShowHints},
    {"CopyBW", "Copy in black and white", 0, &TBoxplotOptions::CopyBW},
    {"Whiskers", "Whiskers", 0, &TBoxplotOptions::Whiskers},
    {"WhiskerCaps", "Whisker caps", 0, &TBoxplotOptions::WhiskerCaps},
    {"ExtendedWhiskerCaps", "Extended whisker caps", 0, &TBoxplotOptions::ExtendedWhiskerCaps},
    {"WhiskerThroughBox", "Whisker through box", 0, &TBoxplotOptions::WhiskerThroughBox},
    {"MedianLine", "Mid-line", 0, &TBoxplotOptions::MedianLine},
    {"ExtendedMedianLine", "Extended mid-line", 0, &TBoxplotOptions::ExtendedMedianLine},
    {"TransparentGif", "Save GIF transparent", 0, &TBoxplotOptions::TransparentGif},
    {"OutlierColorSameAsGroup", "Same as group color", 1, &TBoxplotOptions::OutlierColorSameAsGroup},
    {"BoxClear", "No color", 1, &TBoxplotOptions::BoxClear},
};

const char* const kFontTitles[5] = {"Graph Title", "Axis Titles", "Tick Labels", "Legend Labels",
                                    "Text Labels"};

QSpinBox* spin(QWidget* parent, int lo, int hi) {
    auto* s = new QSpinBox(parent);
    s->setRange(lo, hi);
    return s;
}

} // namespace

TBoxplotOptionsForm::TBoxplotOptionsForm(BoxplotModel& model, BoxplotView& view, QWidget* parent)
    : GraphPreferencesDialog([&view] { view.UpdatePreferences(); }, parent), model_(model), view_(view) {
    setObjectName(QStringLiteral("BoxplotOptionsForm"));
    saved_ = model_.State().boxplotOptions;
    savedFonts_ = model_.State().boxplotFonts;
    savedGroupCoding_ = model_.State().graphOptions;
    savedTables_ = model_.State().colorTables;
    savedExtras_ = model_.State().graphOptionExtras;
    dialogFonts_ = savedFonts_;
    QWidget* tabs[3] = {new QWidget, new QWidget, new QWidget};
    PreferencesPageControl->addTab(tabs[0], QStringLiteral("Format"));
    PreferencesPageControl->addTab(tabs[1], QStringLiteral("Styles"));
    PreferencesPageControl->addTab(tabs[2], QStringLiteral("Fonts"));

    // Format.
    auto* fgrid = new QGridLayout(tabs[0]);
    int row = 0, col = 0;
    for (const CheckEntry& e : kChecks) {
        auto* c = new QCheckBox(QString::fromLatin1(e.text), tabs[e.tab]);
        c->setObjectName(QString::fromLatin1(e.name) + QStringLiteral("CheckBox"));
        CheckBoxes[QString::fromLatin1(e.name)] = c;
        connect(c, &QCheckBox::toggled, this, [this] {
            MarkChanged();
            updateEnabling();
        });
        if (e.tab == 0) {
            fgrid->addWidget(c, row, col);
            if (++col == 3) {
                col = 0;
                ++row;
            }
        }
    }
    ++row;
    auto* background = new QGroupBox(QStringLiteral("Background Color"), tabs[0]);
    auto* bl = new QHBoxLayout(background);
    const char* const backgrounds[4] = {"White", "Gray", "Black", "Navy"};
    for (int i = 0; i < 4; ++i) {
        BackgroundButtons[static_cast<std::size_t>(i)] =
            new QRadioButton(QString::fromLatin1(backgrounds[i]), background);
        bl->addWidget(BackgroundButtons[static_cast<std::size_t>(i)]);
        connect(BackgroundButtons[static_cast<std::size_t>(i)], &QRadioButton::toggled, this,
                [this] { MarkChanged(); });
    }
    fgrid->addWidget(background, row++, 0, 1, 3);
    BoxWidthSpinEdit = spin(tabs[0], 2, 999);
    BoxWidthSpinEdit->setObjectName(QStringLiteral("BoxWidthSpinEdit"));
    BoxSpacingSpinEdit = spin(tabs[0], 0, 999);
    BoxSpacingSpinEdit->setObjectName(QStringLiteral("BoxSpacingSpinEdit"));
    GroupSpacingSpinEdit = spin(tabs[0], 0, 999);
    GroupSpacingSpinEdit->setObjectName(QStringLiteral("GroupSpacingSpinEdit"));
    const char* const spinTitles[3] = {"Box Width", "Box Spacing", "Group Spacing"};
    QSpinBox* spins[3] = {BoxWidthSpinEdit, BoxSpacingSpinEdit, GroupSpacingSpinEdit};
    for (int i = 0; i < 3; ++i) {
        auto* box = new QGroupBox(QString::fromLatin1(spinTitles[i]), tabs[0]);
        auto* h = new QHBoxLayout(box);
        h->addWidget(spins[i]);
        h->addWidget(new QLabel(QStringLiteral("pixels"), box));
        fgrid->addWidget(box, row, i);
        connect(spins[i], &QSpinBox::valueChanged, this, [this] { spinChanged(); });
    }
    ++row;
    auto* symbols = new QPushButton(QStringLiteral("Symbols and Colors"), tabs[0]);
    symbols->setObjectName(QStringLiteral("GroupsSymbolOrderButton"));
    fgrid->addWidget(symbols, row, 1);
    connect(symbols, &QPushButton::clicked, this, [this] {
        TLegendSymbolOrderForm form(model_.State(), this);
        if (runDialog(form) == QDialog::Accepted)
            MarkChanged();
    });
    auto* shading = new QPushButton(QStringLiteral("Color Shading"), tabs[0]);
    shading->setObjectName(QStringLiteral("GrayScaleButton"));
    fgrid->addWidget(shading, row, 0);
    connect(shading, &QPushButton::clicked, this, [this] {
        TGrayScaleForm form(model_.State(), this);
        if (runDialog(form) == QDialog::Accepted)
            MarkChanged();
    });

    // Styles.
    auto* sgrid = new QGridLayout(tabs[1]);
    auto* frame = new QGroupBox(QStringLiteral("Frame Type"), tabs[1]);
    auto* frl = new QVBoxLayout(frame);
    const char* const frames[3] = {"Box", "Standard XY", "Centered XY"};
    for (int i = 0; i < 3; ++i) {
        FrameTypeButtons[static_cast<std::size_t>(i)] =
            new QRadioButton(QString::fromLatin1(frames[i]), frame);
        frl->addWidget(FrameTypeButtons[static_cast<std::size_t>(i)]);
        connect(FrameTypeButtons[static_cast<std::size_t>(i)], &QRadioButton::toggled, this,
                [this] { MarkChanged(); });
    }
    sgrid->addWidget(frame, 0, 0);
    auto* tick = new QGroupBox(QStringLiteral("Tick Type"), tabs[1]);
    auto* tl = new QVBoxLayout(tick);
    const char* const ticks[3] = {"In", "Out", "Crossed"};
    for (int i = 0; i < 3; ++i) {
        TickTypeButtons[static_cast<std::size_t>(i)] = new QRadioButton(QString::fromLatin1(ticks[i]), tick);
        tl->addWidget(TickTypeButtons[static_cast<std::size_t>(i)]);
        connect(TickTypeButtons[static_cast<std::size_t>(i)], &QRadioButton::toggled, this,
                [this] { MarkChanged(); });
    }
    sgrid->addWidget(tick, 0, 1);
    Pickers = new PreferencePickers(model_.State().colorTables, this);
    auto* symbol = new QGroupBox(QStringLiteral("Outlier Symbol"), tabs[1]);
    auto* syl = new QGridLayout(symbol);
    Pickers->add(PreferencePickers::Kind::Symbol, QStringLiteral("Outlier"), syl, 0);
    sgrid->addWidget(symbol, 1, 0);
    auto* colours = new QGroupBox(QStringLiteral("Outlier Symbol Color"), tabs[1]);
    auto* col2 = new QGridLayout(colours);
    Pickers->add(PreferencePickers::Kind::Color, QStringLiteral("Color"), col2, 0);
    col2->addWidget(CheckBoxes[QStringLiteral("OutlierColorSameAsGroup")], 1, 0, 1, 2);
    sgrid->addWidget(colours, 1, 1);
    auto* boxColour = new QGroupBox(QStringLiteral("Box Color"), tabs[1]);
    auto* bcl = new QGridLayout(boxColour);
    Pickers->add(PreferencePickers::Kind::Color, QStringLiteral("Color"), bcl, 0);
    bcl->addWidget(CheckBoxes[QStringLiteral("BoxClear")], 1, 0, 1, 2);
    sgrid->addWidget(boxColour, 2, 1);
    auto* weights = new QGroupBox(QStringLiteral("Line Weights"), tabs[1]);
    auto* wl = new QGridLayout(weights);
    const char* const weightNames[4] = {"Frame", "Ticks", "Legend Frame", "Box Frame"};
    for (int i = 0; i < 4; ++i)
        Pickers->add(PreferencePickers::Kind::Weight, QString::fromLatin1(weightNames[i]), wl, i);
    sgrid->addWidget(weights, 2, 0);
    // The main matrix's row entity names the outliers and boxes.
    const std::string entity = view_.RowEntity();
    if (!entity.empty())
        for (int i : {OutlierSymbolPicker, OutlierColorPicker, BoxColorPicker})
            Pickers->entry(i).button->setText(platform::fromFileText(entity));
    Pickers->entry(OutlierSymbolPicker).colorIndex = [this] { return Pickers->value(OutlierColorPicker); };
    Pickers->entry(BoxColorPicker).showGround = [this] {
        return CheckBoxes[QStringLiteral("BoxClear")]->isChecked();
    };
    Pickers->background = [this] {
        for (int i = 0; i < 4; ++i)
            if (BackgroundButtons[static_cast<std::size_t>(i)]->isChecked())
                return i;
        return 0;
    };
    Pickers->oneColour = [this] { return CheckBoxes[QStringLiteral("GrayScale")]->isChecked(); };
    Pickers->changed = [this] { MarkChanged(); };
    connect(PreferencesPageControl, &QTabWidget::currentChanged, this, [this] { Pickers->redraw(); });
    for (QRadioButton* b : BackgroundButtons)
        connect(b, &QRadioButton::toggled, this, [this] { Pickers->redraw(); });
    auto* jitter = new QGroupBox(QStringLiteral("Jittering of Outliers"), tabs[1]);
    auto* jl = new QGridLayout(jitter);
    XTrackBar = new QSlider(Qt::Horizontal, jitter);
    YTrackBar = new QSlider(Qt::Horizontal, jitter);
    for (QSlider* s : {XTrackBar, YTrackBar})
        s->setRange(1, 20);
    XLabel = new QLabel(jitter);
    YLabel = new QLabel(jitter);
    EqualJitteringCheckBox = new QCheckBox(QStringLiteral("Equal Jittering"), jitter);
    jl->addWidget(XLabel, 0, 0);
    jl->addWidget(XTrackBar, 0, 1);
    jl->addWidget(YLabel, 1, 0);
    jl->addWidget(YTrackBar, 1, 1);
    jl->addWidget(EqualJitteringCheckBox, 2, 0, 1, 2);
    sgrid->addWidget(jitter, 3, 0, 1, 2);
    connect(XTrackBar, &QSlider::valueChanged, this, [this](int v) {
        if (EqualJitteringCheckBox->isChecked() && YTrackBar->value() != v)
            YTrackBar->setValue(v);
        updateJitterLabels();
        MarkChanged();
    });
    connect(YTrackBar, &QSlider::valueChanged, this, [this](int v) {
        if (EqualJitteringCheckBox->isChecked() && XTrackBar->value() != v)
            XTrackBar->setValue(v);
        updateJitterLabels();
        MarkChanged();
    });
    connect(EqualJitteringCheckBox, &QCheckBox::toggled, this, [this](bool on) {
        if (on) {
            const int high = std::max(XTrackBar->value(), YTrackBar->value());
            XTrackBar->setValue(high);
            YTrackBar->setValue(high);
        }
    });

    // Fonts.
    QStringList fontCaptions;
    for (const char* c : kFontTitles)
        fontCaptions << QString::fromLatin1(c);
    FontsPage = new GraphFontsPage(fontCaptions);
    (new QVBoxLayout(tabs[2]))->addWidget(FontsPage);
    for (int i = 0; i < 5; ++i)
        FontButtons[static_cast<std::size_t>(i)] = FontsPage->FontButton(i);
    AllFontsButton = FontsPage->AllFontsButton;
    FontsPage->setFonts(dialogFonts_);
    FontsPage->changed = [this] {
        dialogFonts_ = FontsPage->fonts<kFontCount<TBoxplotOptions>>();
        MarkChanged();
    };

    AddButtonRow(help::BoxplotPreferences, true, true);

    GetOptions(model_.State().boxplotOptions);
    EqualJitteringCheckBox->setChecked(true);
    Changed = false;
    ApplyButton->setEnabled(false);
}

int TBoxplotOptionsForm::runDialog(QDialog& dialog) {
    return view_.RunDialog(dialog);
}

void TBoxplotOptionsForm::PageControl(int page) {
    PreferencesPageControl->setCurrentIndex(std::clamp(page, 0, 2));
}

void TBoxplotOptionsForm::GetOptions(const TBoxplotOptions& o) {
    loading_ = true;
    for (const CheckEntry& e : kChecks)
        CheckBoxes[QString::fromLatin1(e.name)]->setChecked(o.*(e.field));
    BackgroundButtons[static_cast<std::size_t>(std::clamp<int>(o.GraphColor, 0, 3))]->setChecked(true);
    BoxWidthSpinEdit->setValue(o.BoxWidth);
    BoxSpacingSpinEdit->setValue(o.BoxSpacing);
    GroupSpacingSpinEdit->setValue(o.GroupSpacing);
    FrameTypeButtons[static_cast<std::size_t>(std::clamp<int>(o.FrameType, 0, 2))]->setChecked(true);
    TickTypeButtons[static_cast<std::size_t>(std::clamp<int>(o.TickType, 0, 2))]->setChecked(true);
    Pickers->setValue(OutlierSymbolPicker, o.SymbolsRow);
    Pickers->setValue(OutlierColorPicker, o.OutlierColor);
    Pickers->setValue(BoxColorPicker, o.BoxColor);
    Pickers->setValue(FramePicker, o.WeightFrame);
    Pickers->setValue(TicksPicker, o.WeightTicks);
    Pickers->setValue(LegendFramePicker, o.WeightLegendFrame);
    Pickers->setValue(BoxFramePicker, o.WeightBoxFrame);
    Pickers->redraw();
    XTrackBar->setValue(o.XJitteringPercent);
    YTrackBar->setValue(o.YJitteringPercent);
    loading_ = false;
    updateJitterLabels();
    updateFontButtons();
    updateEnabling();
}

bool TBoxplotOptionsForm::SetOptions() {
    // Once per showing: one-colour shading of a legend whose number of
    // categories differs from the number of shades offers to set the shades.
    const int legendEntries = model_.LegendEntryCount();
    if (!model_.ShadesAsked && CheckBoxes[QStringLiteral("GrayScale")]->isChecked() &&
        CheckBoxes[QStringLiteral("ColorCode")]->isChecked() && legendEntries > 0 &&
        legendEntries != model_.State().graphOptionExtras.Shades) {
        model_.ShadesAsked = true;
        if (tavrel::app::AskGrayScaleShades(legendEntries)) {
            PreferencesPageControl->setCurrentIndex(0);
            TGrayScaleForm form(model_.State(), this);
            if (runDialog(form) == QDialog::Accepted)
                MarkChanged();
            return false;
        }
    }
    storeControls(model_.State().boxplotOptions);
    model_.State().boxplotFonts = dialogFonts_;
    ApplyButton->setEnabled(false);
    return true;
}

void TBoxplotOptionsForm::storeControls(TBoxplotOptions& o) const {
    for (const CheckEntry& e : kChecks)
        o.*(e.field) = CheckBoxes.at(QString::fromLatin1(e.name))->isChecked();
    for (int i = 0; i < 4; ++i)
        if (BackgroundButtons[static_cast<std::size_t>(i)]->isChecked())
            o.GraphColor = static_cast<std::int16_t>(i);
    o.BoxWidth = BoxWidthSpinEdit->value();
    o.BoxSpacing = BoxSpacingSpinEdit->value();
    o.GroupSpacing = GroupSpacingSpinEdit->value();
    for (int i = 0; i < 3; ++i) {
        if (FrameTypeButtons[static_cast<std::size_t>(i)]->isChecked())
            o.FrameType = static_cast<std::int16_t>(i);
        if (TickTypeButtons[static_cast<std::size_t>(i)]->isChecked())
            o.TickType = static_cast<std::int16_t>(i);
    }
    o.SymbolsRow = static_cast<std::int16_t>(Pickers->value(OutlierSymbolPicker));
    o.OutlierColor = Pickers->value(OutlierColorPicker);
    o.BoxColor = Pickers->value(BoxColorPicker);
    o.WeightFrame = static_cast<std::int16_t>(Pickers->value(FramePicker));
    o.WeightTicks = static_cast<std::int16_t>(Pickers->value(TicksPicker));
    o.WeightLegendFrame = static_cast<std::int16_t>(Pickers->value(LegendFramePicker));
    o.WeightBoxFrame = static_cast<std::int16_t>(Pickers->value(BoxFramePicker));
    o.XJitteringPercent = XTrackBar->value();
    o.YJitteringPercent = YTrackBar->value();
}

void TBoxplotOptionsForm::Apply() {
    if (!ApplyButton->isEnabled())
        return;
    if (SetOptions())
        view_.UpdatePreferences();
}

void TBoxplotOptionsForm::spinChanged() {
    if (loading_)
        return;
    MarkChanged();
    // The widths and spacings take effect at once, so the user sees what
    // fits while choosing; Cancel puts them back.
    TBoxplotOptions& o = model_.State().boxplotOptions;
    const int w = BoxWidthSpinEdit->value(), s = BoxSpacingSpinEdit->value(),
              g = GroupSpacingSpinEdit->value();
    if (o.BoxWidth == w && o.BoxSpacing == s && o.GroupSpacing == g)
        return;
    o.BoxWidth = w;
    o.BoxSpacing = s;
    o.GroupSpacing = g;
    view_.Redraw();
}

void TBoxplotOptionsForm::updateEnabling() {
    auto c = [this](const char* n) { return CheckBoxes[QString::fromLatin1(n)]; };
    c("TickLabels")->setEnabled(c("TickMarks")->isChecked());
    c("LabelEveryOtherTick")->setEnabled(c("TickMarks")->isChecked());
    c("WhiskerCaps")->setEnabled(c("Whiskers")->isChecked());
    c("ExtendedWhiskerCaps")->setEnabled(c("Whiskers")->isChecked());
    c("ExtendedMedianLine")->setEnabled(c("MedianLine")->isChecked());
    const bool grouped = model_.Grouped();
    for (const char* n : {"SymbolCode", "ColorCode"})
        c(n)->setEnabled(grouped);
    const bool legend = grouped && (c("ColorCode")->isChecked() || c("SymbolCode")->isChecked());
    c("ShowLegend")->setEnabled(legend);
    c("GrayScale")->setEnabled(legend);
    c("ShowLegendFrame")->setEnabled(legend && c("ShowLegend")->isChecked());
    c("TransparentLegends")->setEnabled(legend && c("ShowLegend")->isChecked());
    Pickers->entry(BoxColorPicker).button->setEnabled(!c("BoxClear")->isChecked());
    c("OutlierColorSameAsGroup")->setEnabled(c("ColorCode")->isChecked());
    Pickers->entry(OutlierColorPicker)
        .button->setEnabled(!(c("OutlierColorSameAsGroup")->isChecked() && c("ColorCode")->isChecked()));
    Pickers->redraw();
}

void TBoxplotOptionsForm::updateJitterLabels() {
    XLabel->setText(QStringLiteral("X: %1%").arg(XTrackBar->value()));
    YLabel->setText(QStringLiteral("Y: %1%").arg(YTrackBar->value()));
}

void TBoxplotOptionsForm::AllFontsButtonClick() {
    FontsPage->AllFontsButtonClick();
}

void TBoxplotOptionsForm::updateFontButtons() {
    FontsPage->setFonts(dialogFonts_);
}

void TBoxplotOptionsForm::PageDefaults(int tab) {
    const TBoxplotOptions& d = recordDefaults<TBoxplotOptions>();
    if (tab == 2) {
        dialogFonts_ = fontDefaults<TBoxplotOptions>();
        updateFontButtons();
        MarkChanged();
        return;
    }
    // Load the defaults of this tab's controls only: the others keep what
    // the user set.
    // The controls' values, without storing them or asking anything.
    TBoxplotOptions mixed = model_.State().boxplotOptions;
    storeControls(mixed);
    for (const CheckEntry& e : kChecks)
        if (e.tab == tab)
            mixed.*(e.field) = d.*(e.field);
    if (tab == 0) {
        mixed.GraphColor = d.GraphColor;
        mixed.BoxWidth = d.BoxWidth;
        mixed.BoxSpacing = d.BoxSpacing;
        mixed.GroupSpacing = d.GroupSpacing;
    } else {
        mixed.FrameType = d.FrameType;
        mixed.TickType = d.TickType;
        mixed.SymbolsRow = d.SymbolsRow;
        mixed.OutlierColor = d.OutlierColor;
        mixed.BoxColor = d.BoxColor;
        mixed.WeightFrame = d.WeightFrame;
        mixed.WeightTicks = d.WeightTicks;
        mixed.WeightLegendFrame = d.WeightLegendFrame;
        mixed.WeightBoxFrame = d.WeightBoxFrame;
        mixed.XJitteringPercent = d.XJitteringPercent;
        mixed.YJitteringPercent = d.YJitteringPercent;
    }
    const FontsOf<TBoxplotOptions> fonts = dialogFonts_;
    GetOptions(mixed);
    dialogFonts_ = fonts;
    MarkChanged();
    if (tab == 0)
        spinChanged();
}

void TBoxplotOptionsForm::AllDefaults() {
    for (int t = 0; t < 3; ++t)
        PageDefaults(t);
}

void TBoxplotOptionsForm::RestoreBackup() {
    // Everything since the dialog opened goes back, also what Apply and the
    // width boxes showed.
    model_.State().boxplotOptions = saved_;
    model_.State().boxplotFonts = savedFonts_;
    TGraphOptions& g = model_.State().graphOptions;
    g.LegendSymbolOrder = savedGroupCoding_.LegendSymbolOrder;
    g.LegendColorOrder = savedGroupCoding_.LegendColorOrder;
    g.LegendOneColorOrder = savedGroupCoding_.LegendOneColorOrder;
    model_.State().graphOptionExtras = savedExtras_;
    model_.State().colorTables.shade = savedTables_.shade;
}

} // namespace graphs
