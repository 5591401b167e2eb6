/*
 * Builds a three-tab preferences dialog (Format, Styles, Fonts) for the dendrogram options and
 * moves values between its controls and the option record. The constructor binds controls to
 * members of TDendrogramOptions through fields_, so one load fills the bound controls and one
 * store reads them back. Loading, restoring a tab's defaults and the initial fill all pass through
 * load(), which also refreshes the enabled states and the picker samples. Edits wait for
 * SetOptions(), except the line spacing, which goes into the shared GraphState at once and is
 * applied immediately.
 */
#include "graphs/dendrogram/TDendrogramOptionsForm.h"

#include "base/DialogControls.h"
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

#include <array>

namespace graphs {

// Order matters here: the controls and their bindings come first, then the signal connections that
// search for them, and load() last, because it needs fontsPage_, pickers_ and enable_ to be set.
// The tab argument picks the page shown first.
TDendrogramOptionsForm::TDendrogramOptionsForm(GraphState& state, QWidget* parent, int tab)
    : ClusterPreferencesDialog(state, parent) {
    QTabWidget* pages = PreferencesPageControl;

    // Format
    auto* format = new QWidget;
    auto* fg = new QGridLayout(format);
    // Creates a check box, places it in the grid and binds it to a bool member in one step. The
    // pointer is returned for callers that need the control later, as enable_ does with the
    // transparent legends box.
    auto check = [&](const char* name, const char* text, int row, int column,
                     bool TDendrogramOptions::*field) {
        auto* c = NewControl<QCheckBox>(format, name, QString::fromLatin1(text));
        fg->addWidget(c, row, column);
        fields_.flag(c, field);
        return c;
    };
    check("TitleCheckBox", "Graph title", 0, 0, &TDendrogramOptions::ClusterTitle);
    check("DistanceCheckBox", "Distance scale", 1, 0, &TDendrogramOptions::DistanceScale);
    check("InformationCheckBox", "Information scale", 2, 0, &TDendrogramOptions::InformationScale);
    check("RowLabelsCheckBox", "Row labels", 3, 0, &TDendrogramOptions::RowLabels);
    check("PrintBWCheckBox", "Print in black and white", 0, 1, &TDendrogramOptions::PrintBW);
    check("SaveBWCheckBox", "Save in black and white", 1, 1, &TDendrogramOptions::SaveBW);
    check("CopyBWCheckBox", "Copy in black and white", 2, 1, &TDendrogramOptions::CopyBW);
    check("TransparentGifCheckBox", "Save GIF transparent", 3, 1, &TDendrogramOptions::TransparentGif);
    auto* transparentLegends = check("TransparentLegendsCheckBox", "Transparent Legends", 4, 1,
                                     &TDendrogramOptions::TransparentLegends);
    auto* background = new QGroupBox(QStringLiteral("Background Color"), format);
    auto* bl = new QVBoxLayout(background);
    // The position in this array is the value stored in GraphColor: White is 0, Gray 1, Black 2
    // and Navy 3. Reordering the captions would change the meaning of stored settings.
    const char* const colours[4] = {"White", "Gray", "Black", "Navy"};
    std::array<QRadioButton*, 4> backgroundRadio{};
    for (int i = 0; i < 4; ++i) {
        // Radio buttons with the same parent exclude each other, so this group box keeps the
        // background choice independent of the legend orientation further down.
        backgroundRadio[i] = new QRadioButton(QString::fromLatin1(colours[i]), background);
        backgroundRadio[i]->setObjectName(QStringLiteral("BackgroundRadio[%1]").arg(i));
        bl->addWidget(backgroundRadio[i]);
    }
    // The first function shows a record in the controls, the second reads the controls back. If no
    // button is checked, the second leaves GraphColor as it was.
    fields_.add(
        [backgroundRadio](const TDendrogramOptions& o) {
            backgroundRadio[checkedBackground(o.GraphColor)]->setChecked(true);
        },
        [backgroundRadio](TDendrogramOptions& o) {
            for (int i = 0; i < 4; ++i)
                if (backgroundRadio[i]->isChecked())
                    o.GraphColor = static_cast<std::int16_t>(i);
        });
    fg->addWidget(background, 5, 0);
    auto* groups = new QGroupBox(QStringLiteral("Groups"), format);
    auto* gl = new QVBoxLayout(groups);
    auto* colorCode =
        NewControl<QCheckBox>(groups, "ColorCodeCheckBox", QStringLiteral("Color code categories"));
    auto* symbolCode =
        NewControl<QCheckBox>(groups, "SymbolCodeCheckBox", QStringLiteral("Symbol code categories"));
    auto* grayScale = NewControl<QCheckBox>(groups, "GrayScaleCheckBox", QStringLiteral("One color shading"));
    auto* showLegend = NewControl<QCheckBox>(groups, "ShowLegendCheckBox", QStringLiteral("Show legend"));
    auto* legendFrame =
        NewControl<QCheckBox>(groups, "LegendFrameCheckBox", QStringLiteral("Show legend frame"));
    for (QCheckBox* c : {colorCode, symbolCode, grayScale, showLegend, legendFrame})
        gl->addWidget(c);
    fields_.flag(colorCode, &TDendrogramOptions::ColorCode);
    fields_.flag(symbolCode, &TDendrogramOptions::SymbolCode);
    fields_.flag(grayScale, &TDendrogramOptions::GrayScale);
    fields_.flag(showLegend, &TDendrogramOptions::ShowLegend);
    fields_.flag(legendFrame, &TDendrogramOptions::ShowLegendFrame);
    auto* symbolsButton =
        NewControl<QPushButton>(groups, "SymbolsButton", QStringLiteral("Symbols and Colors"));
    shading_ = NewControl<QPushButton>(groups, "ShadingButton", QStringLiteral("Color Shading"));
    gl->addWidget(symbolsButton);
    gl->addWidget(shading_);
    fg->addWidget(groups, 5, 1);
    auto* orientation = new QGroupBox(QStringLiteral("Legend Orientation"), format);
    auto* ol = new QVBoxLayout(orientation);
    auto* vertical = NewControl<QRadioButton>(orientation, "VerticalRadio", QStringLiteral("Vertical"));
    auto* horizontal = NewControl<QRadioButton>(orientation, "HorizontalRadio", QStringLiteral("Horizontal"));
    ol->addWidget(vertical);
    ol->addWidget(horizontal);
    // Zero means vertical and any other value shows as horizontal. Storing writes 0 or 1, so a
    // loaded 2 would come back as 1.
    fields_.add(
        [=](const TDendrogramOptions& o) {
            (o.LegendOrientation == 0 ? vertical : horizontal)->setChecked(true);
        },
        [=](TDendrogramOptions& o) { o.LegendOrientation = vertical->isChecked() ? 0 : 1; });
    fg->addWidget(orientation, 6, 1);
    pages->addTab(format, QStringLiteral("Format"));

    // Styles
    auto* styles = new QWidget;
    auto* sg = new QGridLayout(styles);
    pickers_ = new PreferencePickers(state_.colorTables, this);
    pickers_->setObjectName(QStringLiteral("Pickers"));
    auto* weights = new QGroupBox(QStringLiteral("Line Weights"), styles);
    auto* wg = new QGridLayout(weights);
    const char* const weightCaptions[4] = {"Scale Lines", "Ticks", "Tree Lines", "Legend Frame"};
    // Pickers are bound by constant after they are added, so the order of these captions has to
    // agree with the picker constants used below. The symbol size picker is added after these
    // four.
    for (int i = 0; i < 4; ++i)
        pickers_->add(PreferencePickers::Kind::Weight, QString::fromLatin1(weightCaptions[i]), wg, i);
    bindPicker(fields_, pickers_, ScaleLinePicker, &TDendrogramOptions::ScaleLine);
    bindPicker(fields_, pickers_, TicksPicker, &TDendrogramOptions::WeightTicks);
    bindPicker(fields_, pickers_, TreeLinesPicker, &TDendrogramOptions::TreeLines);
    bindPicker(fields_, pickers_, LegendFramePicker, &TDendrogramOptions::WeightLegendFrame);
    sg->addWidget(weights, 0, 0, 2, 1);
    auto* spacing = new QGroupBox(QStringLiteral("Line Spacing"), styles);
    auto* spl = new QHBoxLayout(spacing);
    auto* lineSpacing = NewControl<QSpinBox>(spacing, "LineSpacingSpin");
    // The spin box holds its value within 1 to 200, so a spacing of 250 would show as 200.
    lineSpacing->setRange(1, 200);
    spl->addWidget(lineSpacing);
    spl->addWidget(new QLabel(QStringLiteral("pixels"), spacing));
    fields_.number(lineSpacing, &TDendrogramOptions::LineSpacing);
    sg->addWidget(spacing, 0, 1);
    auto* symbol = new QGroupBox(QStringLiteral("Symbol"), styles);
    auto* syg = new QGridLayout(symbol);
    pickers_->add(PreferencePickers::Kind::Size, QStringLiteral("Size"), syg, 0);
    bindPicker(fields_, pickers_, SymbolSizePicker, &TDendrogramOptions::SymbolSize);
    auto* fontSize = NewControl<QCheckBox>(symbol, "FontSizeCheckBox", QStringLiteral("Same as font size"));
    fields_.flag(fontSize, &TDendrogramOptions::FontSizeControlled);
    syg->addWidget(fontSize, 1, 0, 1, 2);
    sg->addWidget(symbol, 1, 1);
    sg->setRowStretch(2, 1);
    pages->addTab(styles, QStringLiteral("Styles"));
    // Gives the pickers the index of the chosen background, read from the radio buttons at the
    // moment of the call, so an unsaved choice counts too. With none checked it answers 0, White.
    pickers_->background = [backgroundRadio] {
        for (int i = 0; i < 4; ++i)
            if (backgroundRadio[i]->isChecked())
                return i;
        return 0;
    };
    // With "Same as font size" the sample follows the row labels' font.
    pickers_->entry(SymbolSizePicker).shownSize = [this, fontSize] {
        // Minus one means that no size is imposed by the font.
        if (!fontSize->isChecked())
            return -1;
        // Font 2 is "Row Labels", the third caption of the fonts page. A font height of 20 gives
        // (20 - 2) / 3 - 2 = 4; a height of 7 gives 1 - 2 = -1, which is raised to 0 so that it
        // can't be taken for the -1 above.
        const int height = QFontMetrics(makeGraphFont(fontsPage_->font(2))).height();
        return std::max(0, (height - 2) / 3 - 2);
    };
    pickers_->changed = [this] { MarkChanged(); };
    connect(pages, &QTabWidget::currentChanged, this, [this] { pickers_->redraw(); });

    // Fonts
    fontsPage_ = new GraphFontsPage({QStringLiteral("Graph Title"), QStringLiteral("Axis Titles"),
                                     QStringLiteral("Row Labels"), QStringLiteral("Tick Labels"),
                                     QStringLiteral("Legend Labels"), QStringLiteral("Text Labels")});
    for (int i = 0; i < kFontCount<TDendrogramOptions>; ++i)
        fontsPage_->FontButton(i)->setObjectName(QStringLiteral("FontButtons[%1]").arg(i));
    // The button for all fonts takes the number after the last single font, which keeps the object
    // names unique.
    fontsPage_->AllFontsButton()->setObjectName(
        QStringLiteral("FontButtons[%1]").arg(kFontCount<TDendrogramOptions>));
    fontsPage_->runDialog = [this](QDialog& d) { return runDialog(d); };
    fontsPage_->changed = [this] {
        // A new row label font can change the symbol size sample, so the pickers are redrawn as
        // well.
        pickers_->redraw();
        MarkChanged();
    };
    pages->addTab(fontsPage_, QStringLiteral("Fonts"));

    AddButtonRow(help::DendrogramPreferences, true, true);
    // The symbol and shading dialogs work on state_ directly; an accepted one marks this dialog as
    // changed, a cancelled one doesn't.
    connect(symbolsButton, &QPushButton::clicked, this, [this] {
        TLegendSymbolOrderForm form(state_, this);
        if (runDialog(form) == QDialog::Accepted)
            MarkChanged();
    });
    connect(shading_, &QPushButton::clicked, this, [this] {
        TGrayScaleForm form(state_, this);
        if (runDialog(form) == QDialog::Accepted)
            MarkChanged();
    });
    // Derives the enabled states from the check boxes. With symbol coding on, color coding off and
    // the legend hidden, the symbols button is live while the frame, transparency and orientation
    // controls are greyed. Disabling a control keeps its check mark, so its value is still stored.
    enable_ = [=, this] {
        const bool legend = colorCode->isChecked() || symbolCode->isChecked();
        showLegend->setEnabled(legend);
        symbolsButton->setEnabled(legend);
        grayScale->setEnabled(legend);
        shading_->setEnabled(legend && grayScale->isChecked());
        const bool frame = legend && showLegend->isChecked();
        legendFrame->setEnabled(frame);
        transparentLegends->setEnabled(frame);
        vertical->setEnabled(frame);
        horizontal->setEnabled(frame);
        pickers_->entry(SymbolSizePicker).button->setEnabled(!fontSize->isChecked());
        pickers_->redraw();
    };
    // The search finds controls that are already in this dialog's widget tree, so it has to follow
    // the addTab calls that give the pages their parent. A check box created later would get no
    // connection.
    for (QCheckBox* c : findChildren<QCheckBox*>())
        connect(c, &QCheckBox::toggled, this, [this] {
            enable_();
            MarkChanged();
        });
    // Switching a choice toggles two buttons, so this runs twice for one click. The redraw is
    // needed because the pickers ask for the background index.
    for (QRadioButton* r : findChildren<QRadioButton*>())
        connect(r, &QRadioButton::toggled, this, [this] {
            MarkChanged();
            pickers_->redraw();
        });
    for (QSpinBox* s : findChildren<QSpinBox*>())
        connect(s, &QSpinBox::valueChanged, this, [this] { MarkChanged(); });
    connect(lineSpacing, &QSpinBox::valueChanged, this, [this](int value) {
        // The line spacing shows in the window at once.
        if (loading_)
            return;
        // Just this member is written; other pending edits stay in the controls.
        state_.dendrogramOptions.LineSpacing = value;
        applySettings();
    });
    // Needs enable_ to be assigned, since load() calls it and calling an empty std::function
    // throws.
    load(backup_, fontsBackup_, tab);
    // Filling the controls can fire the change signals connected above, so Apply is switched off
    // after the load to let the dialog open with nothing to apply.
    ApplyButton->setEnabled(false);
}

void TDendrogramOptionsForm::PageDefaults(int page) {
    // Only the controls of the given tab take their factory values.
    TDendrogramOptions mixed = state_.dendrogramOptions;
    // Laying the controls over the copy keeps unsaved edits on the other tabs, while options
    // without a control keep their current value.
    fields_.store(mixed);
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
    // Page 2 takes the default fonts and leaves the options as shown; the other pages keep the
    // fonts now on the fonts page. Passing the current index keeps the user on the same tab.
    load(mixed,
         page == 2 ? fontDefaults<TDendrogramOptions>() : fontsPage_->fonts<kFontCount<TDendrogramOptions>>(),
         PreferencesPageControl->currentIndex());
}

// Shows the given options and fonts in the controls. Line spacing is the one option it also writes
// to state_.
void TDendrogramOptionsForm::load(const TDendrogramOptions& o, const FontsOf<TDendrogramOptions>& fonts,
                                  int tab) {
    // Holds back the line spacing handler, which would otherwise apply settings while the controls
    // are half filled.
    loading_ = true;
    fontsPage_->setFonts(fonts);
    fields_.load(o);
    // Out of range tabs are pulled in: -1 opens Format and 5 opens Fonts.
    PreferencesPageControl->setCurrentIndex(std::clamp(tab, 0, 2));
    loading_ = false;
    enable_();
    pickers_->redraw();
    // The handler was silent during the load, so a differing spacing is passed on here; an equal
    // one causes no extra apply.
    if (state_.dendrogramOptions.LineSpacing != o.LineSpacing) {
        state_.dendrogramOptions.LineSpacing = o.LineSpacing;
        applySettings();
    }
}

// Starts from the current options so that members without a control survive, then lays the
// controls over them. The decision to store, and the result, come from storeUnlessShadesWanted.
bool TDendrogramOptionsForm::SetOptions() {
    TDendrogramOptions shown = state_.dendrogramOptions;
    fields_.store(shown);
    return storeUnlessShadesWanted(shown);
}

} // namespace graphs
