#include "graphs/data/TScatterMatrixOptionsForm.h"

#include "graphs/common/GdiCanvas.h"
#include "graphs/common/core/GraphState.h"
#include "graphs/common/GraphFontsPage.h"
#include "graphs/common/PreferencePickers.h"
#include "graphs/common/TGrayScaleForm.h"
#include "graphs/data/TScatterMatrixForm.h"
#include "platform/Ui.h"
#include "help/HelpService.h"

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
    bool TScatterMatrixOptions::*field;
};

const CheckEntry kChecks[] = {
    {"GraphTitle", "Graph title", &TScatterMatrixOptions::GraphTitle},
    {"TransparentGif", "Save GIF transparent", &TScatterMatrixOptions::TransparentGif},
    {"PrintBW", "Print in black and white", &TScatterMatrixOptions::PrintBW},
    {"SaveBW", "Save in black and white", &TScatterMatrixOptions::SaveBW},
    {"CopyBW", "Copy in black and white", &TScatterMatrixOptions::CopyBW},
    {"GrayScale", "One color shading", &TScatterMatrixOptions::GrayScale},
    {"HideToolBar", "Hide toolbar", &TScatterMatrixOptions::HideToolBar},
};

const char* const kFontTitles[3] = {"Graph Title", "Scatter Matrix Titles", "Text Labels"};

} // namespace

TScatterMatrixOptionsForm::TScatterMatrixOptionsForm(TScatterMatrixForm& window, QWidget* parent)
    : GraphPreferencesDialog([&window] { window.UpdatePreferences(); }, parent), window_(window),
      groupBackup_(window.State()) {
    setObjectName(QStringLiteral("ScatterMatrixOptionsForm"));
    saved_ = window_.State().scatterMatrixOptions;
    savedFonts_ = window_.State().scatterMatrixFonts;
    dialogFonts_ = savedFonts_;
    auto* format = new QWidget;
    auto* styles = new QWidget;
    auto* fonts = new QWidget;
    PreferencesPageControl->addTab(format, QStringLiteral("Format"));
    PreferencesPageControl->addTab(styles, QStringLiteral("Styles"));
    PreferencesPageControl->addTab(fonts, QStringLiteral("Fonts"));

    auto* fl = new QVBoxLayout(format);
    for (const CheckEntry& e : kChecks) {
        auto* c = new QCheckBox(QString::fromLatin1(e.text), format);
        CheckBoxes[QString::fromLatin1(e.name)] = c;
        fl->addWidget(c);
        connect(c, &QCheckBox::toggled, this, [this] { MarkChanged(); });
    }
    GrayScaleButton = new QPushButton(QStringLiteral("Color Shading"), format);
    fl->addWidget(GrayScaleButton);
    connect(GrayScaleButton, &QPushButton::clicked, this, [this] {
        TGrayScaleForm form(window_.State(), this);
        if (form.exec() == QDialog::Accepted) {
            Pickers->redraw();
            MarkChanged();
        }
    });
    auto* background = new QGroupBox(QStringLiteral("Background Color"), format);
    auto* bl = new QHBoxLayout(background);
    const char* const backgrounds[4] = {"White", "Gray", "Black", "Navy"};
    for (std::size_t i = 0; i < 4; ++i) {
        BackgroundButtons[i] = new QRadioButton(QString::fromLatin1(backgrounds[i]), background);
        bl->addWidget(BackgroundButtons[i]);
        connect(BackgroundButtons[i], &QRadioButton::toggled, this, [this] { MarkChanged(); });
    }
    fl->addWidget(background);

    auto* sl = new QFormLayout(styles);
    Pickers = new PreferencePickers(window_.State().colorTables, this);
    auto* pickerRow = new QHBoxLayout;
    const char* const boxTitles[3] = {"Symbols", "Symbol Colors", "Line Weights"};
    const PreferencePickers::Kind kinds[3] = {PreferencePickers::Kind::Symbol, PreferencePickers::Kind::Color,
                                              PreferencePickers::Kind::Weight};
    for (int i = 0; i < 3; ++i) {
        auto* box = new QGroupBox(QString::fromLatin1(boxTitles[i]), styles);
        auto* grid = new QGridLayout(box);
        Pickers->add(kinds[i], i == 2 ? QStringLiteral("Frame") : QStringLiteral("Scatter Matrix"), grid, 0);
        pickerRow->addWidget(box);
    }
    sl->addRow(pickerRow);
    Pickers->entry(SymbolPicker).colorIndex = [this] { return Pickers->value(ColorPicker); };
    Pickers->background = [this] {
        for (std::size_t i = 0; i < 4; ++i)
            if (BackgroundButtons[i]->isChecked())
                return static_cast<int>(i);
        return 0;
    };
    Pickers->oneColour = [this] { return CheckBoxes.at(QStringLiteral("GrayScale"))->isChecked(); };
    Pickers->changed = [this] { MarkChanged(); };
    connect(PreferencesPageControl, &QTabWidget::currentChanged, this, [this] { Pickers->redraw(); });
    connect(CheckBoxes[QStringLiteral("GrayScale")], &QCheckBox::toggled, this, [this](bool on) {
        GrayScaleButton->setEnabled(on);
        Pickers->redraw();
    });
    for (QRadioButton* b : BackgroundButtons)
        connect(b, &QRadioButton::toggled, this, [this] { Pickers->redraw(); });
    XTrackBar = new QSlider(Qt::Horizontal, styles);
    YTrackBar = new QSlider(Qt::Horizontal, styles);
    XTrackBar->setRange(1, 20);
    YTrackBar->setRange(1, 20);
    XLabel = new QLabel(styles);
    YLabel = new QLabel(styles);
    EqualJitteringCheckBox = new QCheckBox(QStringLiteral("Equal jittering"), styles);
    sl->addRow(XLabel, XTrackBar);
    sl->addRow(YLabel, YTrackBar);
    sl->addRow(EqualJitteringCheckBox);
    auto jitterMoved = [this](QSlider* other, int v) {
        if (EqualJitteringCheckBox->isChecked() && other->value() != v)
            other->setValue(v);
        updateSamples();
        MarkChanged();
    };
    connect(XTrackBar, &QSlider::valueChanged, this,
            [this, jitterMoved](int v) { jitterMoved(YTrackBar, v); });
    connect(YTrackBar, &QSlider::valueChanged, this,
            [this, jitterMoved](int v) { jitterMoved(XTrackBar, v); });

    FontsPage = new GraphFontsPage({QString::fromLatin1(kFontTitles[0]), QString::fromLatin1(kFontTitles[1]),
                                    QString::fromLatin1(kFontTitles[2])});
    (new QVBoxLayout(fonts))->addWidget(FontsPage);
    AllFontsButton = FontsPage->AllFontsButton;
    FontsPage->setFonts(dialogFonts_);
    FontsPage->changed = [this] {
        dialogFonts_ = FontsPage->fonts<kFontCount<TScatterMatrixOptions>>();
        MarkChanged();
    };

    AddButtonRow(help::ScatterMatrixPreferences, true, true);

    GetOptions(window_.State().scatterMatrixOptions);
    EqualJitteringCheckBox->setChecked(true);
    Changed = false;
    ApplyButton->setEnabled(false);
}

void TScatterMatrixOptionsForm::PageControl(int page) {
    PreferencesPageControl->setCurrentIndex(std::clamp(page, 0, 2));
}

void TScatterMatrixOptionsForm::GetOptions(const TScatterMatrixOptions& o) {
    loading_ = true;
    for (const CheckEntry& e : kChecks)
        CheckBoxes[QString::fromLatin1(e.name)]->setChecked(o.*(e.field));
    BackgroundButtons[static_cast<std::size_t>(std::clamp<int>(o.GraphColor, 0, 3))]->setChecked(true);
    Pickers->setValue(SymbolPicker, o.SymbolsScatterMatrix);
    Pickers->setValue(ColorPicker, o.ColorSymbols);
    Pickers->setValue(FramePicker, o.WeightFrame);
    GrayScaleButton->setEnabled(o.GrayScale);
    XTrackBar->setValue(o.XJitteringPercent);
    YTrackBar->setValue(o.YJitteringPercent);
    loading_ = false;
    updateSamples();
}

bool TScatterMatrixOptionsForm::SetOptions() {
    TScatterMatrixOptions& o = window_.State().scatterMatrixOptions;
    for (const CheckEntry& e : kChecks)
        o.*(e.field) = CheckBoxes[QString::fromLatin1(e.name)]->isChecked();
    for (std::size_t i = 0; i < 4; ++i)
        if (BackgroundButtons[i]->isChecked())
            o.GraphColor = static_cast<std::int16_t>(i);
    o.SymbolsScatterMatrix = static_cast<std::int16_t>(Pickers->value(SymbolPicker));
    o.ColorSymbols = Pickers->value(ColorPicker);
    o.WeightFrame = static_cast<std::int16_t>(Pickers->value(FramePicker));
    o.XJitteringPercent = XTrackBar->value();
    o.YJitteringPercent = YTrackBar->value();
    window_.State().scatterMatrixFonts = dialogFonts_;
    ApplyButton->setEnabled(false);
    return true;
}

void TScatterMatrixOptionsForm::updateSamples() {
    XLabel->setText(QStringLiteral("X: %1%").arg(XTrackBar->value()));
    YLabel->setText(QStringLiteral("Y: %1%").arg(YTrackBar->value()));
    FontsPage->setFonts(dialogFonts_);
    Pickers->redraw();
}

void TScatterMatrixOptionsForm::PageDefaults(int tab) {
    const TScatterMatrixOptions& d = recordDefaults<TScatterMatrixOptions>();
    if (tab == 2) {
        dialogFonts_ = fontDefaults<TScatterMatrixOptions>();
        updateSamples();
        MarkChanged();
        return;
    }
    loading_ = true;
    if (tab == 0) {
        for (const CheckEntry& e : kChecks)
            CheckBoxes[QString::fromLatin1(e.name)]->setChecked(d.*(e.field));
        BackgroundButtons[static_cast<std::size_t>(d.GraphColor)]->setChecked(true);
    } else {
        Pickers->setValue(SymbolPicker, d.SymbolsScatterMatrix);
        Pickers->setValue(ColorPicker, d.ColorSymbols);
        Pickers->setValue(FramePicker, d.WeightFrame);
        XTrackBar->setValue(d.XJitteringPercent);
        YTrackBar->setValue(d.YJitteringPercent);
    }
    loading_ = false;
    updateSamples();
    MarkChanged();
}

void TScatterMatrixOptionsForm::RestoreBackup() {
    // Also what Apply showed goes back.
    window_.State().scatterMatrixOptions = saved_;
    window_.State().scatterMatrixFonts = savedFonts_;
    groupBackup_.Restore();
}

} // namespace graphs
