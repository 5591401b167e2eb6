#include "graphs/dendrogram/TDendrogramOptionsForm.h"

#include "graphs/common/core/GraphState.h"
#include "graphs/common/GdiCanvas.h"
#include "graphs/common/GraphFontsPage.h"
#include "graphs/common/PreferencePickers.h"
#include "graphs/common/TGrayScaleForm.h"
#include "graphs/common/core/TGraphOptions.h"
#include "matrix/SlotRefusals.h"
#include "graphs/common/TLegendSymbolOrderForm.h"
#include "platform/Ui.h"
#include "help/HelpService.h"

#include <QButtonGroup>
#include <QFontMetrics>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace graphs {

TDendrogramOptionsForm::TDendrogramOptionsForm(GraphState& state, QWidget* parent, int tab)
    : GraphPreferencesDialog(
          [this] {
              if (ApplySettings)
                  ApplySettings();
          },
          parent),
      state_(state) {
    backup_ = state_.dendrogramOptions;
    fontsBackup_ = state_.dendrogramFonts;
    QTabWidget* pages = PreferencesPageControl;

    // Format
    auto* format = new QWidget;
    auto* fg = new QGridLayout(format);
    auto check = [&](const char* text, int row, int column) {
        auto* c = new QCheckBox(QString::fromLatin1(text), format);
        fg->addWidget(c, row, column);
        return c;
    };
    TitleCheckBox = check("Graph title", 0, 0);
    DistanceCheckBox = check("Distance scale", 1, 0);
    InformationCheckBox = check("Information scale", 2, 0);
    RowLabelsCheckBox = check("Row labels", 3, 0);
    PrintBWCheckBox = check("Print in black and white", 0, 1);
    SaveBWCheckBox = check("Save in black and white", 1, 1);
    CopyBWCheckBox = check("Copy in black and white", 2, 1);
    TransparentGifCheckBox = check("Save GIF transparent", 3, 1);
    TransparentLegendsCheckBox = check("Transparent Legends", 4, 1);
    auto* background = new QGroupBox(QStringLiteral("Background Color"), format);
    auto* bl = new QVBoxLayout(background);
    const char* const colours[4] = {"White", "Gray", "Black", "Navy"};
    for (int i = 0; i < 4; ++i) {
        BackgroundRadio[i] = new QRadioButton(QString::fromLatin1(colours[i]), background);
        bl->addWidget(BackgroundRadio[i]);
    }
    fg->addWidget(background, 5, 0);
    auto* groups = new QGroupBox(QStringLiteral("Groups"), format);
    auto* gl = new QVBoxLayout(groups);
    ColorCodeCheckBox = new QCheckBox(QStringLiteral("Color code categories"), groups);
    SymbolCodeCheckBox = new QCheckBox(QStringLiteral("Symbol code categories"), groups);
    GrayScaleCheckBox = new QCheckBox(QStringLiteral("One color shading"), groups);
    ShowLegendCheckBox = new QCheckBox(QStringLiteral("Show legend"), groups);
    LegendFrameCheckBox = new QCheckBox(QStringLiteral("Show legend frame"), groups);
    for (QCheckBox* c :
         {ColorCodeCheckBox, SymbolCodeCheckBox, GrayScaleCheckBox, ShowLegendCheckBox, LegendFrameCheckBox})
        gl->addWidget(c);
    SymbolsButton = new QPushButton(QStringLiteral("Symbols and Colors"), groups);
    ShadingButton = new QPushButton(QStringLiteral("Color Shading"), groups);
    gl->addWidget(SymbolsButton);
    gl->addWidget(ShadingButton);
    fg->addWidget(groups, 5, 1);
    auto* orientation = new QGroupBox(QStringLiteral("Legend Orientation"), format);
    auto* ol = new QVBoxLayout(orientation);
    VerticalRadio = new QRadioButton(QStringLiteral("Vertical"), orientation);
    HorizontalRadio = new QRadioButton(QStringLiteral("Horizontal"), orientation);
    ol->addWidget(VerticalRadio);
    ol->addWidget(HorizontalRadio);
    fg->addWidget(orientation, 6, 1);
    pages->addTab(format, QStringLiteral("Format"));

    // Styles
    auto* styles = new QWidget;
    auto* sg = new QGridLayout(styles);
    Pickers = new PreferencePickers(state_.colorTables, this);
    auto* weights = new QGroupBox(QStringLiteral("Line Weights"), styles);
    auto* wg = new QGridLayout(weights);
    const char* const weightCaptions[4] = {"Scale Lines", "Ticks", "Tree Lines", "Legend Frame"};
    for (int i = 0; i < 4; ++i)
        Pickers->add(PreferencePickers::Kind::Weight, QString::fromLatin1(weightCaptions[i]), wg, i);
    sg->addWidget(weights, 0, 0, 2, 1);
    auto* spacing = new QGroupBox(QStringLiteral("Line Spacing"), styles);
    auto* spl = new QHBoxLayout(spacing);
    LineSpacingSpin = new QSpinBox(spacing);
    LineSpacingSpin->setRange(1, 200);
    spl->addWidget(LineSpacingSpin);
    spl->addWidget(new QLabel(QStringLiteral("pixels"), spacing));
    sg->addWidget(spacing, 0, 1);
    auto* symbol = new QGroupBox(QStringLiteral("Symbol"), styles);
    auto* syg = new QGridLayout(symbol);
    Pickers->add(PreferencePickers::Kind::Size, QStringLiteral("Size"), syg, 0);
    FontSizeCheckBox = new QCheckBox(QStringLiteral("Same as font size"), symbol);
    syg->addWidget(FontSizeCheckBox, 1, 0, 1, 2);
    sg->addWidget(symbol, 1, 1);
    sg->setRowStretch(2, 1);
    pages->addTab(styles, QStringLiteral("Styles"));
    Pickers->background = [this] {
        for (int i = 0; i < 4; ++i)
            if (BackgroundRadio[i]->isChecked())
                return i;
        return 0;
    };
    // With "Same as font size" the sample follows the row labels' font.
    Pickers->entry(SymbolSizePicker).shownSize = [this] {
        if (!FontSizeCheckBox->isChecked())
            return -1;
        const int height = QFontMetrics(makeGraphFont(FontsPage->font(2))).height();
        return std::max(0, (height - 2) / 3 - 2);
    };
    Pickers->changed = [this] { MarkChanged(); };
    connect(pages, &QTabWidget::currentChanged, this, [this] { Pickers->redraw(); });

    // Fonts
    FontsPage = new GraphFontsPage({QStringLiteral("Graph Title"), QStringLiteral("Axis Titles"),
                                    QStringLiteral("Row Labels"), QStringLiteral("Tick Labels"),
                                    QStringLiteral("Legend Labels"), QStringLiteral("Text Labels")});
    for (int i = 0; i < kFontCount<TDendrogramOptions>; ++i) {
        FontButtons[i] = FontsPage->FontButton(i);
        FontLabels[i] = FontsPage->Sample(i);
    }
    FontButtons[kFontCount<TDendrogramOptions>] = FontsPage->AllFontsButton;
    FontsPage->runDialog = [this](QDialog& d) { return RunDialog ? RunDialog(d) : d.exec(); };
    FontsPage->changed = [this] {
        Pickers->redraw();
        MarkChanged();
    };
    pages->addTab(FontsPage, QStringLiteral("Fonts"));

    AddButtonRow(help::DendrogramPreferences, true, true);
    connect(SymbolsButton, &QPushButton::clicked, this, [this] {
        TLegendSymbolOrderForm form(state_, this);
        if ((RunDialog ? RunDialog(form) : form.exec()) == QDialog::Accepted)
            MarkChanged();
    });
    connect(ShadingButton, &QPushButton::clicked, this, [this] {
        TGrayScaleForm form(state_, this);
        if ((RunDialog ? RunDialog(form) : form.exec()) == QDialog::Accepted)
            MarkChanged();
    });
    for (QCheckBox* c : findChildren<QCheckBox*>())
        connect(c, &QCheckBox::toggled, this, [this] {
            enable();
            MarkChanged();
        });
    for (QRadioButton* r : findChildren<QRadioButton*>())
        connect(r, &QRadioButton::toggled, this, [this] {
            MarkChanged();
            Pickers->redraw();
        });
    for (QSpinBox* s : findChildren<QSpinBox*>())
        connect(s, &QSpinBox::valueChanged, this, [this] { MarkChanged(); });
    connect(LineSpacingSpin, &QSpinBox::valueChanged, this, [this](int value) {
        // The line spacing shows in the window at once.
        if (loading_)
            return;
        state_.dendrogramOptions.LineSpacing = value;
        if (ApplySettings)
            ApplySettings();
    });
    load(backup_, fontsBackup_, tab);
    ApplyButton->setEnabled(false);
}

void TDendrogramOptionsForm::PageDefaults(int page) {
    // Only the controls of the given tab take their factory values.
    TDendrogramOptions mixed = state_.dendrogramOptions;
    readControls(mixed);
    const TDendrogramOptions& d = recordDefaults<TDendrogramOptions>();
    if (page == 0) {
        mixed.ClusterTitle = d.ClusterTitle;
        mixed.DistanceScale = d.DistanceScale;
        mixed.InformationScale = d.InformationScale;
        mixed.RowLabels = d.RowLabels;
        mixed.PrintBW = d.PrintBW;
        mixed.SaveBW = d.SaveBW;
        mixed.CopyBW = d.CopyBW;
        mixed.TransparentGif = d.TransparentGif;
        mixed.TransparentLegends = d.TransparentLegends;
        mixed.GraphColor = d.GraphColor;
        mixed.ColorCode = d.ColorCode;
        mixed.SymbolCode = d.SymbolCode;
        mixed.GrayScale = d.GrayScale;
        mixed.ShowLegend = d.ShowLegend;
        mixed.ShowLegendFrame = d.ShowLegendFrame;
        mixed.LegendOrientation = d.LegendOrientation;
    } else if (page == 1) {
        mixed.ScaleLine = d.ScaleLine;
        mixed.WeightTicks = d.WeightTicks;
        mixed.TreeLines = d.TreeLines;
        mixed.WeightLegendFrame = d.WeightLegendFrame;
        mixed.LineSpacing = d.LineSpacing;
        mixed.SymbolSize = d.SymbolSize;
        mixed.FontSizeControlled = d.FontSizeControlled;
    }
    load(mixed,
         page == 2 ? fontDefaults<TDendrogramOptions>() : FontsPage->fonts<kFontCount<TDendrogramOptions>>(),
         PreferencesPageControl->currentIndex());
}

void TDendrogramOptionsForm::RestoreBackup() {
    state_.dendrogramOptions = backup_;
    state_.dendrogramFonts = fontsBackup_;
    groupBackup_.Restore();
}

void TDendrogramOptionsForm::load(const TDendrogramOptions& o, const FontsOf<TDendrogramOptions>& fonts,
                                  int tab) {
    loading_ = true;
    FontsPage->setFonts(fonts);
    TitleCheckBox->setChecked(o.ClusterTitle);
    DistanceCheckBox->setChecked(o.DistanceScale);
    InformationCheckBox->setChecked(o.InformationScale);
    RowLabelsCheckBox->setChecked(o.RowLabels);
    PrintBWCheckBox->setChecked(o.PrintBW);
    SaveBWCheckBox->setChecked(o.SaveBW);
    CopyBWCheckBox->setChecked(o.CopyBW);
    TransparentGifCheckBox->setChecked(o.TransparentGif);
    TransparentLegendsCheckBox->setChecked(o.TransparentLegends);
    BackgroundRadio[checkedBackground(o.GraphColor)]->setChecked(true);
    ColorCodeCheckBox->setChecked(o.ColorCode);
    SymbolCodeCheckBox->setChecked(o.SymbolCode);
    GrayScaleCheckBox->setChecked(o.GrayScale);
    ShowLegendCheckBox->setChecked(o.ShowLegend);
    LegendFrameCheckBox->setChecked(o.ShowLegendFrame);
    (o.LegendOrientation == 0 ? VerticalRadio : HorizontalRadio)->setChecked(true);
    Pickers->setValue(ScaleLinePicker, o.ScaleLine);
    Pickers->setValue(TicksPicker, o.WeightTicks);
    Pickers->setValue(TreeLinesPicker, o.TreeLines);
    Pickers->setValue(LegendFramePicker, o.WeightLegendFrame);
    LineSpacingSpin->setValue(o.LineSpacing);
    Pickers->setValue(SymbolSizePicker, o.SymbolSize);
    FontSizeCheckBox->setChecked(o.FontSizeControlled);
    PreferencesPageControl->setCurrentIndex(std::clamp(tab, 0, 2));
    loading_ = false;
    enable();
    Pickers->redraw();
    if (state_.dendrogramOptions.LineSpacing != o.LineSpacing) {
        state_.dendrogramOptions.LineSpacing = o.LineSpacing;
        if (ApplySettings)
            ApplySettings();
    }
}

void TDendrogramOptionsForm::enable() {
    const bool legend = ColorCodeCheckBox->isChecked() || SymbolCodeCheckBox->isChecked();
    ShowLegendCheckBox->setEnabled(legend);
    SymbolsButton->setEnabled(legend);
    GrayScaleCheckBox->setEnabled(legend);
    ShadingButton->setEnabled(legend && GrayScaleCheckBox->isChecked());
    const bool frame = legend && ShowLegendCheckBox->isChecked();
    LegendFrameCheckBox->setEnabled(frame);
    TransparentLegendsCheckBox->setEnabled(frame);
    VerticalRadio->setEnabled(frame);
    HorizontalRadio->setEnabled(frame);
    Pickers->entry(SymbolSizePicker).button->setEnabled(!FontSizeCheckBox->isChecked());
    Pickers->redraw();
}

bool TDendrogramOptionsForm::SetOptions() {
    // One-colour shading reads best with one shade per category: ask once
    // per showing of the window whether to change the number of shades.
    if (AskedAboutShades && !*AskedAboutShades && GrayScaleCheckBox->isChecked() &&
        ColorCodeCheckBox->isChecked() && LegendCategories >= 1 &&
        state_.graphOptionExtras.Shades != LegendCategories) {
        *AskedAboutShades = true;
        if (tavrel::app::AskGrayScaleShades(LegendCategories)) {
            PreferencesPageControl->setCurrentIndex(0);
            ShadingButton->click();
            return false;
        }
    }
    readControls(state_.dendrogramOptions);
    state_.dendrogramFonts = FontsPage->fonts<kFontCount<TDendrogramOptions>>();
    ApplyButton->setEnabled(false);
    return true;
}

void TDendrogramOptionsForm::readControls(TDendrogramOptions& o) const {
    o.ClusterTitle = TitleCheckBox->isChecked();
    o.DistanceScale = DistanceCheckBox->isChecked();
    o.InformationScale = InformationCheckBox->isChecked();
    o.RowLabels = RowLabelsCheckBox->isChecked();
    o.PrintBW = PrintBWCheckBox->isChecked();
    o.SaveBW = SaveBWCheckBox->isChecked();
    o.CopyBW = CopyBWCheckBox->isChecked();
    o.TransparentGif = TransparentGifCheckBox->isChecked();
    o.TransparentLegends = TransparentLegendsCheckBox->isChecked();
    for (int i = 0; i < 4; ++i)
        if (BackgroundRadio[i]->isChecked())
            o.GraphColor = static_cast<std::int16_t>(i);
    o.ColorCode = ColorCodeCheckBox->isChecked();
    o.SymbolCode = SymbolCodeCheckBox->isChecked();
    o.GrayScale = GrayScaleCheckBox->isChecked();
    o.ShowLegend = ShowLegendCheckBox->isChecked();
    o.ShowLegendFrame = LegendFrameCheckBox->isChecked();
    o.LegendOrientation = VerticalRadio->isChecked() ? 0 : 1;
    o.ScaleLine = static_cast<std::int16_t>(Pickers->value(ScaleLinePicker));
    o.WeightTicks = static_cast<std::int16_t>(Pickers->value(TicksPicker));
    o.TreeLines = static_cast<std::int16_t>(Pickers->value(TreeLinesPicker));
    o.WeightLegendFrame = static_cast<std::int16_t>(Pickers->value(LegendFramePicker));
    o.LineSpacing = LineSpacingSpin->value();
    o.SymbolSize = Pickers->value(SymbolSizePicker);
    o.FontSizeControlled = FontSizeCheckBox->isChecked();
}

} // namespace graphs
