#include "graphs/dendrogram/TDendrogramOptionsForm.h"

#include "graphs/common/GdiCanvas.h"
#include "graphs/common/TAllFontsForm.h"
#include "graphs/common/TGrayScaleForm.h"
#include "graphs/common/core/TGraphOptions.h"
#include "matrix/SlotRefusals.h"
#include "graphs/common/TLegendSymbolOrderForm.h"
#include "platform/Ui.h"
#include "help/HelpService.h"

#include <QButtonGroup>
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

namespace {

TGraphFont fromQFont(const QFont& f, int size) {
    TGraphFont g;
    g.name = f.family().toLatin1().toStdString();
    g.size = size;
    g.style = static_cast<std::uint8_t>((f.bold() ? 1 : 0) | (f.italic() ? 2 : 0) | (f.underline() ? 4 : 0) |
                                        (f.strikeOut() ? 8 : 0));
    return g;
}

QFont toPointFont(const TGraphFont& g) {
    QFont f(QString::fromLatin1(g.name.c_str()));
    f.setPointSize(std::max(1, static_cast<int>(g.size)));
    f.setBold(g.style & 1);
    f.setItalic(g.style & 2);
    f.setUnderline(g.style & 4);
    f.setStrikeOut(g.style & 8);
    return f;
}

} // namespace

TDendrogramOptionsForm::TDendrogramOptionsForm(QWidget* parent, int tab) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Preferences"));
    backup_ = DendrogramOptions();
    fontsBackup_ = DendrogramFonts();
    working_ = fontsBackup_;
    auto* outer = new QVBoxLayout(this);
    Tabs = new QTabWidget(this);
    outer->addWidget(Tabs);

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
    for (QCheckBox* c : {ColorCodeCheckBox, SymbolCodeCheckBox, GrayScaleCheckBox, ShowLegendCheckBox, LegendFrameCheckBox})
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
    Tabs->addTab(format, QStringLiteral("Format"));

    // Styles
    auto* styles = new QWidget;
    auto* sg = new QGridLayout(styles);
    auto spin = [&](const char* text, int row, int low, int high) {
        sg->addWidget(new QLabel(QString::fromLatin1(text), styles), row, 0);
        auto* s = new QSpinBox(styles);
        s->setRange(low, high);
        sg->addWidget(s, row, 1);
        return s;
    };
    sg->addWidget(new QLabel(QStringLiteral("Line Weights"), styles), 0, 0);
    ScaleLineSpin = spin("Scale Lines", 1, 1, 9);
    TicksSpin = spin("Ticks", 2, 1, 9);
    TreeLinesSpin = spin("Tree Lines", 3, 1, 9);
    LegendFrameSpin = spin("Legend Frame", 4, 1, 9);
    LineSpacingSpin = spin("Line Spacing", 5, 1, 200);
    LineSpacingSpin->setSuffix(QStringLiteral(" pixels"));
    SymbolSizeSpin = spin("Size", 6, 0, 17);
    FontSizeCheckBox = new QCheckBox(QStringLiteral("Same as font size"), styles);
    sg->addWidget(FontSizeCheckBox, 7, 1);
    Tabs->addTab(styles, QStringLiteral("Styles"));

    // Fonts
    auto* fontsTab = new QWidget;
    auto* ftg = new QGridLayout(fontsTab);
    const char* const fontCaptions[kDendrogramFontCount + 1] = {"Graph Title", "Axis Titles", "Row Labels", "Tick Labels",
                                                               "Legend Labels", "Text Labels", "All Fonts"};
    for (int i = 0; i <= kDendrogramFontCount; ++i) {
        FontButtons[i] = new QPushButton(QString::fromLatin1(fontCaptions[i]), fontsTab);
        ftg->addWidget(FontButtons[i], i, 0);
        if (i < kDendrogramFontCount) {
            FontLabels[i] = new QLabel(fontsTab);
            ftg->addWidget(FontLabels[i], i, 1);
        }
        connect(FontButtons[i], &QPushButton::clicked, this, [this, i] { chooseFont(i); });
    }
    Tabs->addTab(fontsTab, QStringLiteral("Fonts"));

    auto* buttons = new QHBoxLayout;
    OkButton = new QPushButton(QStringLiteral("OK"), this);
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    ApplyButton = new QPushButton(QStringLiteral("Apply"), this);
    PageDefaultsButton = new QPushButton(QStringLiteral("&Page Defaults"), this);
    PageDefaultsButton->setToolTip(QStringLiteral("Set graph defaults on this tab"));
    AllDefaultsButton = new QPushButton(QStringLiteral("&All Defaults"), this);
    AllDefaultsButton->setToolTip(QStringLiteral("Set graph defaults on all tabs in this dialog box"));
    auto* help = new QPushButton(QStringLiteral("&Help"), this);
    for (QPushButton* b : {OkButton, CancelButton, ApplyButton, PageDefaultsButton, AllDefaultsButton, help})
        buttons->addWidget(b);
    OkButton->setDefault(true);
    outer->addLayout(buttons);
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    help::connectHelp(*this, help, help::DendrogramPreferences);
    connect(ApplyButton, &QPushButton::clicked, this, [this] {
        if (!SetOptions())
            return;
        if (ApplySettings)
            ApplySettings();
    });
    connect(PageDefaultsButton, &QPushButton::clicked, this, [this] {
        // Only the controls of the tab in view take their factory values.
        const int page = Tabs->currentIndex();
        TDendrogramOptions o = DendrogramOptions();
        storeControls();
        TDendrogramOptions mixed = DendrogramOptions();
        DendrogramOptions() = o;
        const TDendrogramOptions& d = DendrogramOptionDefaults();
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
        load(mixed, page == 2 ? DendrogramFontDefaults() : working_, page);
        markChanged();
    });
    connect(AllDefaultsButton, &QPushButton::clicked, this, [this] {
        load(DendrogramOptionDefaults(), DendrogramFontDefaults(), Tabs->currentIndex());
        markChanged();
    });
    connect(SymbolsButton, &QPushButton::clicked, this, [this] {
        TLegendSymbolOrderForm form(this);
        if ((RunDialog ? RunDialog(form) : form.exec()) == QDialog::Accepted)
            markChanged();
    });
    connect(ShadingButton, &QPushButton::clicked, this, [this] {
        TGrayScaleForm form(this);
        if ((RunDialog ? RunDialog(form) : form.exec()) == QDialog::Accepted)
            markChanged();
    });
    for (QCheckBox* c : findChildren<QCheckBox*>())
        connect(c, &QCheckBox::toggled, this, [this] {
            enable();
            markChanged();
        });
    for (QRadioButton* r : findChildren<QRadioButton*>())
        connect(r, &QRadioButton::toggled, this, [this] { markChanged(); });
    for (QSpinBox* s : findChildren<QSpinBox*>())
        connect(s, &QSpinBox::valueChanged, this, [this] { markChanged(); });
    connect(LineSpacingSpin, &QSpinBox::valueChanged, this, [this](int value) {
        // The line spacing shows in the window at once.
        if (loading_)
            return;
        DendrogramOptions().LineSpacing = value;
        if (ApplySettings)
            ApplySettings();
    });
    load(backup_, working_, tab);
    changed_ = false;
    ApplyButton->setEnabled(false);
}

void TDendrogramOptionsForm::load(const TDendrogramOptions& o, const DendrogramFontArray& fonts, int tab) {
    loading_ = true;
    working_ = fonts;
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
    ScaleLineSpin->setValue(o.ScaleLine);
    TicksSpin->setValue(o.WeightTicks);
    TreeLinesSpin->setValue(o.TreeLines);
    LegendFrameSpin->setValue(o.WeightLegendFrame);
    LineSpacingSpin->setValue(o.LineSpacing);
    SymbolSizeSpin->setValue(o.SymbolSize);
    FontSizeCheckBox->setChecked(o.FontSizeControlled);
    Tabs->setCurrentIndex(std::clamp(tab, 0, 2));
    loading_ = false;
    enable();
    showFontLabels();
    if (DendrogramOptions().LineSpacing != o.LineSpacing) {
        DendrogramOptions().LineSpacing = o.LineSpacing;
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
    SymbolSizeSpin->setEnabled(!FontSizeCheckBox->isChecked());
}

void TDendrogramOptionsForm::markChanged() {
    if (loading_)
        return;
    changed_ = true;
    ApplyButton->setEnabled(true);
}

void TDendrogramOptionsForm::showFontLabels() {
    for (int i = 0; i < kDendrogramFontCount; ++i) {
        const TGraphFont& g = working_[static_cast<std::size_t>(i)];
        FontLabels[i]->setFont(toPointFont(g));
        FontLabels[i]->setText(QString::fromLatin1(g.name.c_str()) + QStringLiteral(" Size: ") + QString::number(g.size));
    }
}

void TDendrogramOptionsForm::chooseFont(int index) {
    const int preset = index < kDendrogramFontCount ? index : 0;
    // "All Fonts" asks first which parts of the chosen font to set.
    TAllFontsForm parts(this);
    if (index >= kDendrogramFontCount && (RunDialog ? RunDialog(parts) : parts.exec()) != QDialog::Accepted)
        return;
    QFont font = toPointFont(working_[static_cast<std::size_t>(preset)]);
    if (!platform::ui().chooseFont(font))
        return;
    const int size = font.pointSize() > 0 ? font.pointSize() : working_[static_cast<std::size_t>(preset)].size;
    if (index < kDendrogramFontCount) {
        working_[static_cast<std::size_t>(index)] = fromQFont(font, size);
    } else {
        font.setPointSize(size);
        for (TGraphFont& g : working_)
            parts.Apply(font, g);
    }
    showFontLabels();
    markChanged();
}

bool TDendrogramOptionsForm::SetOptions() {
    // One-colour shading reads best with one shade per category: ask once
    // per showing of the window whether to change the number of shades.
    if (AskedAboutShades && !*AskedAboutShades && GrayScaleCheckBox->isChecked() && ColorCodeCheckBox->isChecked() &&
        LegendCategories >= 1 && GraphOptionExtras().Shades != LegendCategories) {
        *AskedAboutShades = true;
        if (tavrel::app::AskGrayScaleShades(LegendCategories)) {
            Tabs->setCurrentIndex(0);
            ShadingButton->click();
            return false;
        }
    }
    storeControls();
    return true;
}

void TDendrogramOptionsForm::storeControls() {
    TDendrogramOptions& o = DendrogramOptions();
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
    o.ScaleLine = static_cast<std::int16_t>(ScaleLineSpin->value());
    o.WeightTicks = static_cast<std::int16_t>(TicksSpin->value());
    o.TreeLines = static_cast<std::int16_t>(TreeLinesSpin->value());
    o.WeightLegendFrame = static_cast<std::int16_t>(LegendFrameSpin->value());
    o.LineSpacing = LineSpacingSpin->value();
    o.SymbolSize = SymbolSizeSpin->value();
    o.FontSizeControlled = FontSizeCheckBox->isChecked();
    DendrogramFonts() = working_;
    ApplyButton->setEnabled(false);
}

void TDendrogramOptionsForm::done(int result) {
    if (!changed_)
        return QDialog::done(Rejected);
    if (result == Accepted) {
        // OK stores what Apply has not; after Apply there is nothing left.
        if (ApplyButton->isEnabled()) {
            if (!SetOptions())
                return; // the shades come first; the dialog stays open
            return QDialog::done(Accepted);
        }
        return QDialog::done(Rejected);
    }
    DendrogramOptions() = backup_;
    DendrogramFonts() = fontsBackup_;
    if (ApplySettings)
        ApplySettings();
    QDialog::done(Rejected);
}

} // namespace graphs
