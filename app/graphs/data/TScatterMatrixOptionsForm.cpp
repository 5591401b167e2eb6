/*
 * Builds the tabbed preferences of the scatterplot matrix and carries values between its controls
 * and the graph state. The Format and Styles controls are bound to record fields through
 * pageFields_: GetOptions loads the record into them, SetOptions stores them back, and
 * PageDefaults loads one page from the defaults. Fonts have no such bindings; they stay in
 * dialogFonts_ until SetOptions copies them to the state. Copies taken at construction let
 * RestoreBackup undo values that were already stored. GetOptions and PageDefaults both call
 * updateSamples, so the samples match the controls after values are set in code.
 */
#include "graphs/data/TScatterMatrixOptionsForm.h"

#include "base/DialogControls.h"
#include "graphs/common/GdiCanvas.h"
#include "graphs/common/core/GraphState.h"
#include "graphs/common/GraphFontsPage.h"
#include "graphs/common/JitterBars.h"
#include "graphs/common/PreferenceCheckBoxes.h"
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

#include <array>

namespace graphs {

namespace {

using MatrixCheck = PreferenceCheck<TScatterMatrixOptions>;

// Each row makes one check box on the Format page, named by its key plus "CheckBox", so "PrintBW"
// gives "PrintBWCheckBox". The GrayScale row has to stay: the constructor finds that box by its
// field and later uses the pointer without a null test.
const MatrixCheck kMatrixChecks[] = {
    {"GraphTitle", "Graph title", &TScatterMatrixOptions::GraphTitle},
    {"TransparentGif", "Save GIF transparent", &TScatterMatrixOptions::TransparentGif},
    {"PrintBW", "Print in black and white", &TScatterMatrixOptions::PrintBW},
    {"SaveBW", "Save in black and white", &TScatterMatrixOptions::SaveBW},
    {"CopyBW", "Copy in black and white", &TScatterMatrixOptions::CopyBW},
    {"GrayScale", "One color shading", &TScatterMatrixOptions::GrayScale},
    {"HideToolBar", "Hide toolbar", &TScatterMatrixOptions::HideToolBar},
};

const char* const kMatrixFontTitles[3] = {"Graph Title", "Scatter Matrix Titles", "Text Labels"};

} // namespace

TScatterMatrixOptionsForm::TScatterMatrixOptionsForm(TScatterMatrixForm& window, QWidget* parent)
    : GraphPreferencesDialog([&window] { window.UpdatePreferences(); }, parent), window_(window),
      groupBackup_(window.State()) {
    setObjectName(QStringLiteral("ScatterMatrixOptionsForm"));
    // These copies are taken once and not renewed when options are stored, so RestoreBackup
    // returns to the state at opening however often SetOptions ran in between.
    saved_ = window_.State().scatterMatrixOptions;
    savedFonts_ = window_.State().scatterMatrixFonts;
    dialogFonts_ = savedFonts_;
    auto* format = new QWidget;
    auto* styles = new QWidget;
    auto* fonts = new QWidget;
    PreferencesPageControl->addTab(format, QStringLiteral("Format"));
    PreferencesPageControl->addTab(styles, QStringLiteral("Styles"));
    PreferencesPageControl->addTab(fonts, QStringLiteral("Fonts"));
    FieldBindings<TScatterMatrixOptions>& formatFields = pageFields_[0];
    FieldBindings<TScatterMatrixOptions>& styleFields = pageFields_[1];

    auto* fl = new QVBoxLayout(format);
    QCheckBox* grayScale = nullptr;
    for (const MatrixCheck& e : kMatrixChecks) {
        auto* c = new QCheckBox(QString::fromLatin1(e.text), format);
        c->setObjectName(QString::fromLatin1(e.key) + QStringLiteral("CheckBox"));
        if (e.field == &TScatterMatrixOptions::GrayScale)
            grayScale = c;
        formatFields.flag(c, e.field);
        fl->addWidget(c);
        connect(c, &QCheckBox::toggled, this, [this] { MarkChanged(); });
    }
    auto* grayScaleButton =
        NewControl<QPushButton>(format, "GrayScaleButton", QStringLiteral("Color Shading"));
    fl->addWidget(grayScaleButton);
    connect(grayScaleButton, &QPushButton::clicked, this, [this] {
        TGrayScaleForm form(window_.State(), this);
        if (form.exec() == QDialog::Accepted) {
            pickers_->redraw();
            MarkChanged();
        }
    });
    auto* background = new QGroupBox(QStringLiteral("Background Color"), format);
    auto* bl = new QHBoxLayout(background);
    const char* const backgrounds[4] = {"White", "Gray", "Black", "Navy"};
    std::array<QRadioButton*, 4> backgroundButtons{};
    for (std::size_t i = 0; i < 4; ++i) {
        backgroundButtons[i] = new QRadioButton(QString::fromLatin1(backgrounds[i]), background);
        backgroundButtons[i]->setObjectName(QStringLiteral("BackgroundButtons[%1]").arg(i));
        bl->addWidget(backgroundButtons[i]);
        connect(backgroundButtons[i], &QRadioButton::toggled, this, [this] { MarkChanged(); });
    }
    fl->addWidget(background);
    // The four buttons stand for one number, so they are bound by a pair of functions instead of a
    // flag. Loading clamps the stored value to an existing button: 7 checks Navy, -1 checks White.
    // The shading button is set here as well, because a check box that already has the loaded
    // state emits no toggled signal, and the button would then keep its old state.
    formatFields.add(
        [=](const TScatterMatrixOptions& o) {
            backgroundButtons[static_cast<std::size_t>(std::clamp<int>(o.GraphColor, 0, 3))]->setChecked(
                true);
            grayScaleButton->setEnabled(o.GrayScale);
        },
        [=](TScatterMatrixOptions& o) {
            for (std::size_t i = 0; i < 4; ++i)
                if (backgroundButtons[i]->isChecked())
                    o.GraphColor = static_cast<std::int16_t>(i);
        });

    auto* sl = new QFormLayout(styles);
    pickers_ = new PreferencePickers(window_.State().colorTables, this);
    pickers_->setObjectName(QStringLiteral("Pickers"));
    auto* pickerRow = new QHBoxLayout;
    const char* const boxTitles[3] = {"Symbols", "Symbol Colors", "Line Weights"};
    const PreferencePickers::Kind kinds[3] = {PreferencePickers::Kind::Symbol, PreferencePickers::Kind::Color,
                                              PreferencePickers::Kind::Weight};
    // The pickers are added in the order of SymbolPicker, ColorPicker and FramePicker (0, 1, 2),
    // the numbers by which they are addressed below. Changing kinds or boxTitles means changing
    // that enum too.
    for (int i = 0; i < 3; ++i) {
        auto* box = new QGroupBox(QString::fromLatin1(boxTitles[i]), styles);
        auto* grid = new QGridLayout(box);
        pickers_->add(kinds[i], i == 2 ? QStringLiteral("Frame") : QStringLiteral("Scatter Matrix"), grid, 0);
        pickerRow->addWidget(box);
    }
    sl->addRow(pickerRow);
    PreferencePickers* pickers = pickers_;
    styleFields.add(
        [pickers](const TScatterMatrixOptions& o) {
            pickers->setValue(SymbolPicker, o.SymbolsScatterMatrix);
            pickers->setValue(ColorPicker, o.ColorSymbols);
            pickers->setValue(FramePicker, o.WeightFrame);
        },
        [pickers](TScatterMatrixOptions& o) {
            o.SymbolsScatterMatrix = static_cast<std::int16_t>(pickers->value(SymbolPicker));
            o.ColorSymbols = pickers->value(ColorPicker);
            o.WeightFrame = static_cast<std::int16_t>(pickers->value(FramePicker));
        });
    // The hooks from here on read the controls, not the stored options, so the symbol samples can
    // show a colour, background or shading that has not been applied yet.
    pickers_->entry(SymbolPicker).colorIndex = [this] { return pickers_->value(ColorPicker); };
    // Captures the array of button pointers by value, since the array itself is local to the
    // constructor. With no button checked it answers 0, the index of White.
    pickers_->background = [backgroundButtons] {
        for (std::size_t i = 0; i < 4; ++i)
            if (backgroundButtons[i]->isChecked())
                return static_cast<int>(i);
        return 0;
    };
    pickers_->oneColour = [grayScale] { return grayScale->isChecked(); };
    pickers_->changed = [this] { MarkChanged(); };
    connect(PreferencesPageControl, &QTabWidget::currentChanged, this, [this] { pickers_->redraw(); });
    connect(grayScale, &QCheckBox::toggled, this, [this, grayScaleButton](bool on) {
        grayScaleButton->setEnabled(on);
        pickers_->redraw();
    });
    for (QRadioButton* b : backgroundButtons)
        connect(b, &QRadioButton::toggled, this, [this] { pickers_->redraw(); });
    const JitterBars bars(styles, "XLabel", "YLabel", QStringLiteral("Equal jittering"));
    sl->addRow(bars.xLabel, bars.x);
    sl->addRow(bars.yLabel, bars.y);
    sl->addRow(bars.equal);
    bars.bind(styleFields);
    // The bars object is local, so the function keeps its own copy. It has to be set before
    // GetOptions runs below, because updateSamples calls it, and calling an empty std::function
    // throws.
    showJittering_ = [bars] { bars.showPercents(); };
    bars.followEqually(this, [this] {
        updateSamples();
        MarkChanged();
    });

    fontsPage_ = new GraphFontsPage({QString::fromLatin1(kMatrixFontTitles[0]),
                                     QString::fromLatin1(kMatrixFontTitles[1]),
                                     QString::fromLatin1(kMatrixFontTitles[2])});
    (new QVBoxLayout(fonts))->addWidget(fontsPage_);
    fontsPage_->setFonts(dialogFonts_);
    fontsPage_->changed = [this] {
        dialogFonts_ = fontsPage_->fonts<kFontCount<TScatterMatrixOptions>>();
        MarkChanged();
    };

    AddButtonRow(help::ScatterMatrixPreferences, true, true);

    // Loading comes after all pages are built, since it ends in updateSamples, which uses the
    // jitter function, the fonts page and the pickers. ShownUnchanged stays last, after the calls
    // that set controls in code.
    GetOptions(window_.State().scatterMatrixOptions);
    bars.equal->setChecked(true);
    ShownUnchanged();
}

// Out-of-range pages go to the nearest tab: -1 opens Format and 5 opens Fonts.
void TScatterMatrixOptionsForm::PageControl(int page) {
    PreferencesPageControl->setCurrentIndex(std::clamp(page, 0, 2));
}

// Setting the controls fires their change handlers, so loading_ is raised for the length of the
// load to tell this from edits by the user. The fonts shown come from dialogFonts_, not from the
// record passed in.
void TScatterMatrixOptionsForm::GetOptions(const TScatterMatrixOptions& o) {
    loading_ = true;
    for (const auto& fields : pageFields_)
        fields.load(o);
    loading_ = false;
    updateSamples();
}

// Stores into the window's live record in place, so fields without a control on these pages keep
// their values. It does not redraw the graph itself, and it has no failing path.
bool TScatterMatrixOptionsForm::SetOptions() {
    TScatterMatrixOptions& o = window_.State().scatterMatrixOptions;
    for (const auto& fields : pageFields_)
        fields.store(o);
    window_.State().scatterMatrixFonts = dialogFonts_;
    ApplyButton->setEnabled(false);
    return true;
}

void TScatterMatrixOptionsForm::updateSamples() {
    showJittering_();
    fontsPage_->setFonts(dialogFonts_);
    pickers_->redraw();
}

// Resets one page and leaves the others as they are; a tab other than 0 and 2 counts as Styles.
// The defaults reach only the controls or dialogFonts_, and the graph state changes when
// SetOptions runs. MarkChanged is called explicitly after loading_ is lowered, so the reset counts
// as an edit.
void TScatterMatrixOptionsForm::PageDefaults(int tab) {
    if (tab == 2) {
        dialogFonts_ = fontDefaults<TScatterMatrixOptions>();
        updateSamples();
        MarkChanged();
        return;
    }
    loading_ = true;
    pageFields_[tab == 0 ? 0 : 1].load(recordDefaults<TScatterMatrixOptions>());
    loading_ = false;
    updateSamples();
    MarkChanged();
}

// Writes to the state only: the controls and dialogFonts_ keep what the user last chose. The
// options, the fonts and the group backup are separate copies, so all three have to be put back.
void TScatterMatrixOptionsForm::RestoreBackup() {
    // Also what Apply showed goes back.
    window_.State().scatterMatrixOptions = saved_;
    window_.State().scatterMatrixFonts = savedFonts_;
    groupBackup_.Restore();
}

} // namespace graphs
