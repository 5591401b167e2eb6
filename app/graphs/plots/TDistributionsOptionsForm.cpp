#include "graphs/plots/TDistributionsOptionsForm.h"

#include "graphs/common/GdiCanvas.h"
#include "graphs/common/TAllFontsForm.h"
#include "graphs/common/TGrayScaleForm.h"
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

struct BoolItem {
    const char* key;
    const char* text;
    bool TDistributionsPlotOptions::*field;
    int group; // 0 distributions, 1 groups, 2 other
};

const BoolItem kBools[] = {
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
const ShortField kWeightFields[4] = {
    &TDistributionsPlotOptions::WeightFrame, &TDistributionsPlotOptions::WeightTicks,
    &TDistributionsPlotOptions::WeightLines, &TDistributionsPlotOptions::WeightLegendFrame};
const char* const kWeightTitles[4] = {"Frame", "Ticks", "Distribution", "Legend Frame"};
const IntField kColorFields[2] = {&TDistributionsPlotOptions::ColorSymbols,
                                  &TDistributionsPlotOptions::ColorDistributionsLines};
const char* const kColorTitles[2] = {"Symbol", "Distribution"};
const char* const kFontButtons[kDistributionsPlotFontCount] = {"Graph Title", "Row Labels",    "Axis Titles",
                                                               "Tick Labels", "Legend Labels", "Text Labels"};

} // namespace

TDistributionsOptionsForm::TDistributionsOptionsForm(bool singleMode, int page,
                                                     std::function<void()> updatePreferences, QWidget* parent)
    : QDialog(parent), single_(singleMode), update_(std::move(updatePreferences)),
      backup_(DistributionsPlotOptions()), backupFonts_(DistributionsPlotFonts()),
      backupTables_(colorTables()), fonts_(DistributionsPlotFonts()) {
    setWindowTitle(QStringLiteral("Preferences"));
    PreferencesPageControl = new QTabWidget(this);

    // Format.
    auto* format = new QWidget;
    auto* formatLayout = new QGridLayout(format);
    QGroupBox* boxes[3] = {new QGroupBox(QStringLiteral("Distributions"), format),
                           new QGroupBox(QStringLiteral("Groups"), format), nullptr};
    QVBoxLayout* layouts[3] = {new QVBoxLayout(boxes[0]), new QVBoxLayout(boxes[1]), new QVBoxLayout};
    for (const BoolItem& b : kBools) {
        QWidget* owner = b.group < 2 ? static_cast<QWidget*>(boxes[b.group]) : format;
        auto* box = new QCheckBox(QString::fromLatin1(b.text), owner);
        layouts[b.group]->addWidget(box);
        CheckBoxes[b.key] = box;
    }
    auto* shadingButton = new QPushButton(QStringLiteral("Color Shading"), boxes[1]);
    shadingButton->setObjectName(QStringLiteral("GrayScaleButton"));
    layouts[1]->addWidget(shadingButton);
    connect(shadingButton, &QPushButton::clicked, this, [this] {
        TGrayScaleForm shading(this);
        if (shading.exec() == QDialog::Accepted)
            MarkChanged();
    });
    formatLayout->addWidget(boxes[0], 0, 0);
    formatLayout->addWidget(boxes[1], 1, 0);
    formatLayout->addLayout(layouts[2], 0, 1, 3, 1);
    background_ = new RadioGroup(
        QStringLiteral("Background Color"),
        {QStringLiteral("White"), QStringLiteral("Gray"), QStringLiteral("Black"), QStringLiteral("Navy")},
        format);
    formatLayout->addWidget(background_, 2, 0);
    PreferencesPageControl->addTab(format, QStringLiteral("Format"));

    // Styles.
    auto* styles = new QWidget;
    auto* stylesLayout = new QGridLayout(styles);
    frameType_ = new RadioGroup(
        QStringLiteral("Frame Type"),
        {QStringLiteral("Box"), QStringLiteral("Standard XY"), QStringLiteral("Centered XY")}, styles);
    stylesLayout->addWidget(frameType_, 0, 0);
    tickType_ =
        new RadioGroup(QStringLiteral("Tick Type"),
                       {QStringLiteral("In"), QStringLiteral("Out"), QStringLiteral("Crossed")}, styles);
    stylesLayout->addWidget(tickType_, 0, 1);
    auto* symbolBox = new QGroupBox(QStringLiteral("Symbol"), styles);
    auto* symbolLayout = new QGridLayout(symbolBox);
    symbolShape_ = new QSpinBox(symbolBox);
    symbolShape_->setRange(0, 31);
    symbolSize_ = new QSpinBox(symbolBox);
    symbolSize_->setRange(0, 17);
    symbolLayout->addWidget(new QLabel(QStringLiteral("Shape"), symbolBox), 0, 0);
    symbolLayout->addWidget(symbolShape_, 0, 1);
    symbolLayout->addWidget(new QLabel(QStringLiteral("Size"), symbolBox), 1, 0);
    symbolLayout->addWidget(symbolSize_, 1, 1);
    stylesLayout->addWidget(symbolBox, 1, 0);
    auto* weights = new QGroupBox(QStringLiteral("Line Weights"), styles);
    auto* weightsLayout = new QGridLayout(weights);
    for (int i = 0; i < 4; ++i) {
        auto* spin = new QSpinBox(weights);
        spin->setRange(1, 9);
        weightsLayout->addWidget(new QLabel(QString::fromLatin1(kWeightTitles[i]), weights), i, 0);
        weightsLayout->addWidget(spin, i, 1);
        weights_[static_cast<std::size_t>(i)] = spin;
    }
    stylesLayout->addWidget(weights, 1, 1);
    auto* colors = new QGroupBox(QStringLiteral("Colors"), styles);
    auto* colorsLayout = new QGridLayout(colors);
    for (int i = 0; i < 2; ++i) {
        auto* combo = new QComboBox(colors);
        colorsLayout->addWidget(new QLabel(QString::fromLatin1(kColorTitles[i]), colors), i, 0);
        colorsLayout->addWidget(combo, i, 1);
        colors_[static_cast<std::size_t>(i)] = combo;
    }
    stylesLayout->addWidget(colors, 2, 0, 1, 2);
    PreferencesPageControl->addTab(styles, QStringLiteral("Styles"));

    // Fonts.
    auto* fontsPage = new QWidget;
    auto* fontsLayout = new QGridLayout(fontsPage);
    for (int i = 0; i < kDistributionsPlotFontCount; ++i) {
        auto* button = new QPushButton(QString::fromLatin1(kFontButtons[i]), fontsPage);
        fontSamples_[static_cast<std::size_t>(i)] = new QLabel(fontsPage);
        fontsLayout->addWidget(button, i, 0);
        fontsLayout->addWidget(fontSamples_[static_cast<std::size_t>(i)], i, 1);
        connect(button, &QPushButton::clicked, this, [this, i] {
            QFont font = makeGraphFont(fonts_[static_cast<std::size_t>(i)]);
            if (!platform::ui().chooseFont(font))
                return;
            takeGraphFont(fonts_[static_cast<std::size_t>(i)], font);
            UpdateFontSamples();
            MarkChanged();
        });
    }
    AllFontsButton = new QPushButton(QStringLiteral("All Fonts"), fontsPage);
    fontsLayout->addWidget(AllFontsButton, kDistributionsPlotFontCount, 0);
    connect(AllFontsButton, &QPushButton::clicked, this, [this] { AllFontsButtonClick(); });
    PreferencesPageControl->addTab(fontsPage, QStringLiteral("Fonts"));
    PreferencesPageControl->setCurrentIndex(std::clamp(page, 0, 2));

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    ApplyButton = new QPushButton(QStringLiteral("Apply"), this);
    auto* pageDefaults = new QPushButton(QStringLiteral("&Page Defaults"), this);
    auto* allDefaults = new QPushButton(QStringLiteral("&All Defaults"), this);
    auto* help = new QPushButton(QStringLiteral("&Help"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ApplyButton, &QPushButton::clicked, this, [this] {
        if (SetOptions() && update_)
            update_();
    });
    connect(pageDefaults, &QPushButton::clicked, this, [this] {
        PageDefaults(PreferencesPageControl->currentIndex());
        MarkChanged();
    });
    connect(allDefaults, &QPushButton::clicked, this, [this] {
        for (int p = 0; p < 3; ++p)
            PageDefaults(p);
        MarkChanged();
    });
    help::connectHelp(*this, help, help::DistributionsPreferences);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {ok, cancel, ApplyButton, pageDefaults, allDefaults, help})
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PreferencesPageControl);
    layout->addLayout(buttons);

    GetOptions(DistributionsPlotOptions(), fonts_);
    for (auto& [key, box] : CheckBoxes)
        connect(box, &QCheckBox::toggled, this, [this] {
            ApplyEnableRules();
            MarkChanged();
        });
    for (RadioGroup* g : {background_, frameType_, tickType_})
        connect(g, &RadioGroup::indexChanged, this, [this] { MarkChanged(); });
    for (QSpinBox* s : {weights_[0], weights_[1], weights_[2], weights_[3], symbolShape_, symbolSize_})
        connect(s, &QSpinBox::valueChanged, this, [this] { MarkChanged(); });
    for (QComboBox* c : colors_)
        connect(c, &QComboBox::currentIndexChanged, this, [this] { MarkChanged(); });
    Changed = false;
    ApplyButton->setEnabled(false);
}

int TDistributionsOptionsForm::Page() const {
    return PreferencesPageControl->currentIndex();
}

void TDistributionsOptionsForm::MarkChanged() {
    if (loading_)
        return;
    Changed = true;
    ApplyButton->setEnabled(true);
}

void TDistributionsOptionsForm::GetOptions(const TDistributionsPlotOptions& o,
                                           const DistributionsPlotFontArray& fonts) {
    loading_ = true;
    for (const BoolItem& b : kBools)
        CheckBoxes[b.key]->setChecked(o.*(b.field));
    background_->setIndex(checkedBackground(o.GraphColor));
    frameType_->setIndex(std::clamp<int>(o.FrameType, 0, 2));
    tickType_->setIndex(std::clamp<int>(o.TickType, 0, 2));
    symbolShape_->setValue(o.Symbols / 32);
    symbolSize_->setValue(o.Symbols % 32);
    for (int i = 0; i < 4; ++i)
        weights_[static_cast<std::size_t>(i)]->setValue(std::clamp<int>(o.*kWeightFields[i], 1, 9));
    const int bg = checkedBackground(o.GraphColor);
    for (int i = 0; i < 2; ++i) {
        QComboBox* c = colors_[static_cast<std::size_t>(i)];
        c->clear();
        for (int k = 0; k < kCategoryCount; ++k) {
            const TColor colour =
                o.GrayScale ? colorTables().shade[static_cast<std::size_t>(k)] : colorOfIndex(k, bg);
            QPixmap swatch(24, 12);
            swatch.fill(toQColor(colour));
            c->addItem(QIcon(swatch), QString::number(k));
        }
        c->setCurrentIndex(std::clamp<int>(o.*kColorFields[i], 0, kCategoryCount - 1));
    }
    fonts_ = fonts;
    UpdateFontSamples();
    ApplyEnableRules();
    loading_ = false;
}

void TDistributionsOptionsForm::ApplyEnableRules() {
    const auto on = [this](const char* key) { return CheckBoxes[key]->isChecked(); };
    CheckBoxes["Tick Labels"]->setEnabled(on("Tick Marks"));
    CheckBoxes["Label Every Other Tick"]->setEnabled(on("Tick Marks"));
    const bool legendOn = !single_ && (on("Color Code") || on("Symbol Code"));
    CheckBoxes["Color Code"]->setEnabled(!single_);
    CheckBoxes["Symbol Code"]->setEnabled(!single_);
    CheckBoxes["Show Legend"]->setEnabled(legendOn);
    CheckBoxes["Gray Scale"]->setEnabled(legendOn);
    CheckBoxes["Show Legend Frame"]->setEnabled(legendOn && on("Show Legend"));
    CheckBoxes["Transparent Legends"]->setEnabled(legendOn && on("Show Legend"));
    if (auto* b = findChild<QPushButton*>(QStringLiteral("GrayScaleButton")))
        b->setEnabled(legendOn && on("Gray Scale"));
}

void TDistributionsOptionsForm::AllFontsButtonClick() {
    // Which parts to set first, then the font, preset with the title's.
    TAllFontsForm parts(this);
    if (parts.exec() != QDialog::Accepted)
        return;
    QFont font = makeGraphFont(fonts_[0]);
    font.setPointSize(std::max(1, fonts_[0].size));
    if (!platform::ui().chooseFont(font))
        return;
    for (TGraphFont& f : fonts_)
        parts.Apply(font, f);
    UpdateFontSamples();
    MarkChanged();
}

void TDistributionsOptionsForm::UpdateFontSamples() {
    for (int i = 0; i < kDistributionsPlotFontCount; ++i) {
        const TGraphFont& f = fonts_[static_cast<std::size_t>(i)];
        QLabel* l = fontSamples_[static_cast<std::size_t>(i)];
        l->setFont(makeGraphFont(f));
        l->setText(QString::fromStdString(f.name) + QStringLiteral(" Size: ") + QString::number(f.size));
    }
}

void TDistributionsOptionsForm::store(TDistributionsPlotOptions& o) const {
    for (const BoolItem& b : kBools)
        o.*(b.field) = CheckBoxes.at(b.key)->isChecked();
    o.GraphColor = static_cast<std::int16_t>(background_->index());
    o.FrameType = static_cast<std::int16_t>(frameType_->index());
    o.TickType = static_cast<std::int16_t>(tickType_->index());
    o.Symbols = static_cast<std::int16_t>(symbolShape_->value() * 32 + symbolSize_->value());
    for (int i = 0; i < 4; ++i)
        o.*kWeightFields[i] = static_cast<std::int16_t>(weights_[static_cast<std::size_t>(i)]->value());
    for (int i = 0; i < 2; ++i)
        o.*kColorFields[i] = colors_[static_cast<std::size_t>(i)]->currentIndex();
}

void TDistributionsOptionsForm::PageDefaults(int page) {
    TDistributionsPlotOptions shown = DistributionsPlotOptions();
    store(shown);
    const TDistributionsPlotOptions& d = DistributionsPlotOptionDefaults();
    DistributionsPlotFontArray fonts = fonts_;
    if (page == 0) {
        for (const BoolItem& b : kBools)
            shown.*(b.field) = d.*(b.field);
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
        fonts = DistributionsPlotFontDefaults();
    }
    GetOptions(shown, fonts);
}

bool TDistributionsOptionsForm::SetOptions() {
    const auto on = [this](const char* key) { return CheckBoxes[key]->isChecked(); };
    if (!on("Distributions Points") && !on("Distributions Labels") && !on("Distributions Lines")) {
        PreferencesPageControl->setCurrentIndex(0);
        platform::ui().messageBox(
            platform::MsgKind::Error,
            QStringLiteral(
                "Nothing to plot. Please check Plot Points and/or Label Points and/or Plot Lines."));
        return false;
    }
    store(DistributionsPlotOptions());
    DistributionsPlotFonts() = fonts_;
    ApplyButton->setEnabled(false);
    return true;
}

void TDistributionsOptionsForm::done(int result) {
    if (Changed && result != QDialog::Accepted) {
        DistributionsPlotOptions() = backup_;
        DistributionsPlotFonts() = backupFonts_;
        colorTables() = backupTables_;
        if (update_)
            update_();
        QDialog::done(QDialog::Rejected);
        return;
    }
    if (Changed && result == QDialog::Accepted && ApplyButton->isEnabled()) {
        if (!SetOptions())
            return;
        QDialog::done(QDialog::Accepted);
        return;
    }
    QDialog::done(QDialog::Rejected);
}

} // namespace graphs
