/*
 * Builds the preferences dialog of the box plot and moves its values between the controls and the
 * options in the model. The constructor ties controls to members of a TBoxplotOptions record
 * through fields_, so GetOptions loads a record into the controls and storeControls writes them
 * back into one. Choices stay in the dialog until SetOptions stores them and Apply has the view
 * take them over, except the box width and spacings, which spinChanged writes and redraws
 * immediately. Fonts travel separately in dialogFonts_. Copies of the state taken at construction
 * let RestoreBackup undo everything, including what nested dialogs changed.
 */
#include "graphs/data/TBoxplotOptionsForm.h"

#include "base/DialogControls.h"
#include "graphs/common/GdiCanvas.h"
#include "graphs/common/GraphFontsPage.h"
#include "graphs/common/JitterBars.h"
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

#include <array>

namespace graphs {

namespace {

// One check box of the dialog. The name is the key into checks_ as well as the stem of the object
// name, so "Whiskers" yields "WhiskersCheckBox"; the member pointer lets loading, storing and
// PageDefaults treat all entries alike.
struct CheckEntry {
    const char* name;
    const char* text;
    int tab;
    bool TBoxplotOptions::*field;
};

// The order of the tab 0 entries is their order on the Format page, filled three to a row. Entries
// of tab 1 are put into their group boxes by hand in the constructor. The names are looked up as
// strings in updateEnabling, SetOptions and the constructor, so renaming one here means changing
// it there too.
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

// The range is set before any signal is connected, so raising the initial 0 to a minimum of 2
// triggers nothing. QSpinBox keeps its value within the range, so a box width of 1 can't be
// entered.
QSpinBox* boxSpin(QWidget* parent, const char* name, int lo, int hi) {
    auto* s = NewControl<QSpinBox>(parent, name);
    s->setRange(lo, hi);
    return s;
}

// A row of radio buttons named `name[i]`, the i-th for the value i.
template <std::size_t N>
std::array<QRadioButton*, N> radioButtons(QGroupBox* box, QBoxLayout* layout, const char* name,
                                          const char* const (&captions)[N]) {
    // The buttons are children of the group box, and Qt makes radio buttons with the same parent
    // exclude each other, so each set needs a box of its own. The object names carry the index:
    // the second frame type is "FrameTypeButtons[1]".
    std::array<QRadioButton*, N> buttons{};
    for (std::size_t i = 0; i < N; ++i) {
        buttons[i] = new QRadioButton(QString::fromLatin1(captions[i]), box);
        buttons[i]->setObjectName(QStringLiteral("%1[%2]").arg(QLatin1String(name)).arg(i));
        layout->addWidget(buttons[i]);
    }
    return buttons;
}

// A field holding the index of the checked button (clamped when shown; left
// alone when none is checked).
template <std::size_t N>
void bindButtons(FieldBindings<TBoxplotOptions>& fields, const std::array<QRadioButton*, N>& buttons,
                 std::int16_t TBoxplotOptions::*field) {
    // Both lambdas capture by value because they outlive this call, and the button array belongs
    // to the caller's scope.
    fields.add(
        [=](const TBoxplotOptions& o) {
            // With three buttons a stored 7 checks the last one and a stored -1 the first. The
            // next store then writes the clamped index back, not the odd value.
            buttons[static_cast<std::size_t>(std::clamp<int>(o.*field, 0, int(N) - 1))]->setChecked(true);
        },
        [=](TBoxplotOptions& o) {
            for (std::size_t i = 0; i < N; ++i)
                if (buttons[i]->isChecked())
                    o.*field = static_cast<std::int16_t>(i);
        });
}

// A picker's value held in a field.
template <class Field, class Part>
void bindBoxPicker(FieldBindings<TBoxplotOptions>& fields, PreferencePickers* pickers, int picker,
                   Field Part::*field) {
    // Part is deduced apart from the record type because the address of an inherited member has
    // the type of the class that declares it. The cast back to Field suits the binding to members
    // of different widths.
    fields.add([=](const TBoxplotOptions& o) { pickers->setValue(picker, o.*field); },
               [=](TBoxplotOptions& o) { o.*field = static_cast<Field>(pickers->value(picker)); });
}

} // namespace

// The callback captures the parameter rather than view_, because the base class is constructed
// before the members. The model and the view are held by reference and must outlive the dialog.
TBoxplotOptionsForm::TBoxplotOptionsForm(BoxplotModel& model, BoxplotView& view, QWidget* parent)
    : GraphPreferencesDialog([&view] { view.UpdatePreferences(); }, parent), model_(model), view_(view) {
    setObjectName(QStringLiteral("BoxplotOptionsForm"));
    // The copies must be taken before any control or nested dialog can touch the state, since
    // RestoreBackup depends on them holding the values from the opening.
    saved_ = model_.State().boxplotOptions;
    savedFonts_ = model_.State().boxplotFonts;
    savedGroupCoding_ = model_.State().graphOptions;
    savedTables_ = model_.State().colorTables;
    savedExtras_ = model_.State().graphOptionExtras;
    // The working copy of the fonts: the fonts page edits this one, and SetOptions carries it to
    // the model.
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
        checks_[QString::fromLatin1(e.name)] = c;
        fields_.flag(c, e.field);
        // This also fires when a record is loaded, not just on a click. updateEnabling uses
        // pickers_, which is created further down, so no check box may be toggled before that
        // point in the constructor.
        connect(c, &QCheckBox::toggled, this, [this] {
            MarkChanged();
            updateEnabling();
        });
        if (e.tab == 0) {
            fgrid->addWidget(c, row, col);
            // Three boxes fill a row: the fifth Format entry lands in row 1, column 1. The 23
            // entries end in row 7, column 1.
            if (++col == 3) {
                col = 0;
                ++row;
            }
        }
    }
    // Steps past the last, partly filled row, from 7 to 8 here, so that the background group
    // doesn't overlap the check boxes.
    ++row;
    auto* background = new QGroupBox(QStringLiteral("Background Color"), tabs[0]);
    // The position of a caption is the value stored in GraphColor, White being 0 and Navy 3.
    // Reordering the captions would change the meaning of options already stored; the same holds
    // for the frame and tick types.
    const char* const backgrounds[4] = {"White", "Gray", "Black", "Navy"};
    const auto backgroundButtons =
        radioButtons(background, new QHBoxLayout(background), "BackgroundButtons", backgrounds);
    for (QRadioButton* b : backgroundButtons)
        connect(b, &QRadioButton::toggled, this, [this] { MarkChanged(); });
    bindButtons(fields_, backgroundButtons, &TBoxplotOptions::GraphColor);
    fgrid->addWidget(background, row++, 0, 1, 3);
    const char* const spinTitles[3] = {"Box Width", "Box Spacing", "Group Spacing"};
    QSpinBox* spins[3] = {boxSpin(tabs[0], "BoxWidthSpinEdit", 2, 999),
                          boxSpin(tabs[0], "BoxSpacingSpinEdit", 0, 999),
                          boxSpin(tabs[0], "GroupSpacingSpinEdit", 0, 999)};
    fields_.number(spins[0], &TBoxplotOptions::BoxWidth);
    fields_.number(spins[1], &TBoxplotOptions::BoxSpacing);
    fields_.number(spins[2], &TBoxplotOptions::GroupSpacing);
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
    // The nested dialog is given the model's state itself, not a working copy. That is why
    // RestoreBackup has to put back the legend orders and the shades as well as this dialog's own
    // options.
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
    const char* const frames[3] = {"Box", "Standard XY", "Centered XY"};
    const auto frameButtons = radioButtons(frame, new QVBoxLayout(frame), "FrameTypeButtons", frames);
    sgrid->addWidget(frame, 0, 0);
    auto* tick = new QGroupBox(QStringLiteral("Tick Type"), tabs[1]);
    const char* const ticks[3] = {"In", "Out", "Crossed"};
    const auto tickButtons = radioButtons(tick, new QVBoxLayout(tick), "TickTypeButtons", ticks);
    for (const auto* buttons : {&frameButtons, &tickButtons})
        for (QRadioButton* b : *buttons)
            connect(b, &QRadioButton::toggled, this, [this] { MarkChanged(); });
    bindButtons(fields_, frameButtons, &TBoxplotOptions::FrameType);
    bindButtons(fields_, tickButtons, &TBoxplotOptions::TickType);
    sgrid->addWidget(tick, 0, 1);
    // add takes no index, so the constants used below, from OutlierSymbolPicker to BoxFramePicker,
    // rely on the order of the add calls: symbol, outlier colour, box colour, then the four
    // weights. A new picker in between would shift the later ones.
    pickers_ = new PreferencePickers(model_.State().colorTables, this);
    pickers_->setObjectName(QStringLiteral("Pickers"));
    auto* symbol = new QGroupBox(QStringLiteral("Outlier Symbol"), tabs[1]);
    auto* syl = new QGridLayout(symbol);
    pickers_->add(PreferencePickers::Kind::Symbol, QStringLiteral("Outlier"), syl, 0);
    sgrid->addWidget(symbol, 1, 0);
    auto* colours = new QGroupBox(QStringLiteral("Outlier Symbol Color"), tabs[1]);
    auto* col2 = new QGridLayout(colours);
    pickers_->add(PreferencePickers::Kind::Color, QStringLiteral("Color"), col2, 0);
    // The check box was created on the tab itself; adding it to this layout moves it into the
    // group box.
    col2->addWidget(checks_[QStringLiteral("OutlierColorSameAsGroup")], 1, 0, 1, 2);
    sgrid->addWidget(colours, 1, 1);
    auto* boxColour = new QGroupBox(QStringLiteral("Box Color"), tabs[1]);
    auto* bcl = new QGridLayout(boxColour);
    pickers_->add(PreferencePickers::Kind::Color, QStringLiteral("Color"), bcl, 0);
    bcl->addWidget(checks_[QStringLiteral("BoxClear")], 1, 0, 1, 2);
    sgrid->addWidget(boxColour, 2, 1);
    auto* weights = new QGroupBox(QStringLiteral("Line Weights"), tabs[1]);
    auto* wl = new QGridLayout(weights);
    const char* const weightNames[4] = {"Frame", "Ticks", "Legend Frame", "Box Frame"};
    for (int i = 0; i < 4; ++i)
        pickers_->add(PreferencePickers::Kind::Weight, QString::fromLatin1(weightNames[i]), wl, i);
    sgrid->addWidget(weights, 2, 0);
    bindBoxPicker(fields_, pickers_, OutlierSymbolPicker, &TBoxplotOptions::SymbolsRow);
    bindBoxPicker(fields_, pickers_, OutlierColorPicker, &TBoxplotOptions::OutlierColor);
    bindBoxPicker(fields_, pickers_, BoxColorPicker, &TBoxplotOptions::BoxColor);
    bindBoxPicker(fields_, pickers_, FramePicker, &TBoxplotOptions::WeightFrame);
    bindBoxPicker(fields_, pickers_, TicksPicker, &TBoxplotOptions::WeightTicks);
    bindBoxPicker(fields_, pickers_, LegendFramePicker, &TBoxplotOptions::WeightLegendFrame);
    bindBoxPicker(fields_, pickers_, BoxFramePicker, &TBoxplotOptions::WeightBoxFrame);
    // The main matrix's row entity names the outliers and boxes.
    const std::string entity = view_.RowEntity();
    // With no entity name the buttons keep the captions given to add.
    if (!entity.empty())
        for (int i : {OutlierSymbolPicker, OutlierColorPicker, BoxColorPicker})
            pickers_->entry(i).button->setText(platform::fromFileText(entity));
    // These callbacks read the controls instead of the stored options, so the pickers follow
    // choices that haven't been applied yet, such as an outlier colour just picked.
    pickers_->entry(OutlierSymbolPicker).colorIndex = [this] { return pickers_->value(OutlierColorPicker); };
    pickers_->entry(BoxColorPicker).showGround = [this] {
        return checks_[QStringLiteral("BoxClear")]->isChecked();
    };
    // Returns the index of the checked background, or 0 when none is checked. The button array is
    // captured by value because it is local to the constructor.
    pickers_->background = [backgroundButtons] {
        for (int i = 0; i < 4; ++i)
            if (backgroundButtons[static_cast<std::size_t>(i)]->isChecked())
                return i;
        return 0;
    };
    pickers_->oneColour = [this] { return checks_[QStringLiteral("GrayScale")]->isChecked(); };
    pickers_->changed = [this] { MarkChanged(); };
    connect(PreferencesPageControl, &QTabWidget::currentChanged, this, [this] { pickers_->redraw(); });
    // The pickers ask for the background while drawing, so a new background has to redraw them;
    // the earlier connection on these buttons only marks the change.
    for (QRadioButton* b : backgroundButtons)
        connect(b, &QRadioButton::toggled, this, [this] { pickers_->redraw(); });
    auto* jitter = new QGroupBox(QStringLiteral("Jittering of Outliers"), tabs[1]);
    auto* jl = new QGridLayout(jitter);
    const JitterBars bars(jitter, "XLabel", "YLabel", QStringLiteral("Equal Jittering"));
    jl->addWidget(bars.xLabel, 0, 0);
    jl->addWidget(bars.x, 0, 1);
    jl->addWidget(bars.yLabel, 1, 0);
    jl->addWidget(bars.y, 1, 1);
    jl->addWidget(bars.equal, 2, 0, 1, 2);
    sgrid->addWidget(jitter, 3, 0, 1, 2);
    bars.bind(fields_);
    // The lambda keeps its own copy of bars, since the local object is gone once the constructor
    // returns while the widgets live on.
    bars.followEqually(this, [this, bars] {
        bars.showPercents();
        MarkChanged();
    });
    bars.raiseLowerWhenTicked(this);

    // Fonts.
    QStringList fontCaptions;
    for (const char* c : kFontTitles)
        fontCaptions << QString::fromLatin1(c);
    fontsPage_ = new GraphFontsPage(fontCaptions);
    (new QVBoxLayout(tabs[2]))->addWidget(fontsPage_);
    fontsPage_->setFonts(dialogFonts_);
    // Takes over the whole set of fonts after each change on the page. The model's fonts stay as
    // they are until SetOptions.
    fontsPage_->changed = [this] {
        dialogFonts_ = fontsPage_->fonts<kFontCount<TBoxplotOptions>>();
        MarkChanged();
    };

    AddButtonRow(help::BoxplotPreferences, true, true);

    // Loading has to wait until every binding is added and the pickers and the fonts page exist,
    // because GetOptions uses them all.
    GetOptions(model_.State().boxplotOptions);
    bars.equal->setChecked(true);
    // Comes last because loading the controls fires their change handlers, which call MarkChanged
    // although the user has changed nothing.
    ShownUnchanged();
}

// Nested dialogs go through the view, so they are run the same way as the other dialogs of the box
// plot window.
int TBoxplotOptionsForm::runDialog(QDialog& dialog) {
    return view_.RunDialog(dialog);
}

// An index outside the three tabs is pulled to the nearest one: 5 opens Fonts, -1 opens Format.
void TBoxplotOptionsForm::PageControl(int page) {
    PreferencesPageControl->setCurrentIndex(std::clamp(page, 0, 2));
}

// Shows a record in the controls without storing it, so PageDefaults can pass a mixture that isn't
// in the model. The fonts shown come from dialogFonts_, not from the record.
void TBoxplotOptionsForm::GetOptions(const TBoxplotOptions& o) {
    // Keeps spinChanged quiet while the boxes are filled one after another. Otherwise the first
    // new value would be written to the model and drawn together with spacings not yet loaded.
    loading_ = true;
    fields_.load(o);
    pickers_->redraw();
    loading_ = false;
    updateFontButtons();
    // Called explicitly because toggled only fires for a box whose state changes; loading a record
    // equal to what is shown would otherwise leave the enabling untouched.
    updateEnabling();
}

// Returns true once the controls are stored, and false when the shades dialog was opened instead;
// in that case nothing has been stored and the caller must not go on as if it had.
bool TBoxplotOptionsForm::SetOptions() {
    // Once per showing: one-colour shading of a legend whose number of
    // categories differs from the number of shades offers to set the shades.
    const int legendEntries = model_.LegendEntryCount();
    // With 5 legend entries and 3 shades the question comes up; with 5 and 5, or with no legend
    // entries, it doesn't. The flag is set before asking, so the next attempt goes straight to
    // storing whatever the answer was.
    if (!model_.ShadesAsked && checks_[QStringLiteral("GrayScale")]->isChecked() &&
        checks_[QStringLiteral("ColorCode")]->isChecked() && legendEntries > 0 &&
        legendEntries != model_.State().graphOptionExtras.Shades) {
        model_.ShadesAsked = true;
        if (tavrel::app::AskGrayScaleShades(legendEntries)) {
            PreferencesPageControl->setCurrentIndex(0);
            TGrayScaleForm form(model_.State(), this);
            if (runDialog(form) == QDialog::Accepted)
                MarkChanged();
            // Returns even if the shading dialog was cancelled. The Apply button is left alone, so
            // the user can apply again. Declining the question, by contrast, falls through and
            // stores at once.
            return false;
        }
    }
    storeControls(model_.State().boxplotOptions);
    model_.State().boxplotFonts = dialogFonts_;
    // The button's enabled state doubles as the sign of unstored changes, which Apply tests first.
    ApplyButton->setEnabled(false);
    return true;
}

// Writes into whichever record is passed, so spinChanged and PageDefaults can read the controls
// into a copy and leave the model alone.
void TBoxplotOptionsForm::storeControls(TBoxplotOptions& o) const {
    fields_.store(o);
}

// Does nothing without unstored changes, and leaves the graph as it is when SetOptions turned to
// the shades dialog instead of storing.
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
    // All controls are read into a copy, but only the three distances are taken from it. Other
    // pending choices, such as an unticked Whiskers box, still wait for Apply.
    TBoxplotOptions shown = o;
    storeControls(shown);
    const int w = shown.BoxWidth, s = shown.BoxSpacing, g = shown.GroupSpacing;
    // A redraw gives the outliers new jitter, so it is skipped when the distances are already
    // those in the model, as can happen when PageDefaults calls this directly.
    if (o.BoxWidth == w && o.BoxSpacing == s && o.GroupSpacing == g)
        return;
    o.BoxWidth = w;
    o.BoxSpacing = s;
    o.GroupSpacing = g;
    view_.Redraw();
}

// Brings the enabling in line with what is ticked now. A disabled box keeps its tick and is still
// stored, so a choice comes back when the option it depends on is ticked again.
void TBoxplotOptionsForm::updateEnabling() {
    auto c = [this](const char* n) { return checks_[QString::fromLatin1(n)]; };
    c("TickLabels")->setEnabled(c("TickMarks")->isChecked());
    c("LabelEveryOtherTick")->setEnabled(c("TickMarks")->isChecked());
    c("WhiskerCaps")->setEnabled(c("Whiskers")->isChecked());
    c("ExtendedWhiskerCaps")->setEnabled(c("Whiskers")->isChecked());
    c("ExtendedMedianLine")->setEnabled(c("MedianLine")->isChecked());
    const bool grouped = model_.Grouped();
    for (const char* n : {"SymbolCode", "ColorCode"})
        c(n)->setEnabled(grouped);
    // A legend needs groups as well as a colour or symbol code to explain. Without grouping, the
    // shading and all the legend boxes go grey, even if ShowLegend is ticked.
    const bool legend = grouped && (c("ColorCode")->isChecked() || c("SymbolCode")->isChecked());
    c("ShowLegend")->setEnabled(legend);
    c("GrayScale")->setEnabled(legend);
    c("ShowLegendFrame")->setEnabled(legend && c("ShowLegend")->isChecked());
    c("TransparentLegends")->setEnabled(legend && c("ShowLegend")->isChecked());
    pickers_->entry(BoxColorPicker).button->setEnabled(!c("BoxClear")->isChecked());
    c("OutlierColorSameAsGroup")->setEnabled(c("ColorCode")->isChecked());
    // The outliers' own colour is locked only while both boxes are ticked: with colour coding off
    // there is no group colour to follow, so the picker stays usable.
    pickers_->entry(OutlierColorPicker)
        .button->setEnabled(!(c("OutlierColorSameAsGroup")->isChecked() && c("ColorCode")->isChecked()));
    pickers_->redraw();
}

void TBoxplotOptionsForm::AllFontsButtonClick() {
    fontsPage_->AllFontsButtonClick();
}

void TBoxplotOptionsForm::updateFontButtons() {
    fontsPage_->setFonts(dialogFonts_);
}

// Resets one tab in the dialog. Apart from the distances on the Format tab, the defaults reach the
// model only through SetOptions.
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
    // Reading the controls over the stored options keeps unapplied choices on the other tab:
    // resetting Styles leaves a Whiskers box the user has just unticked as it is.
    storeControls(mixed);
    for (const CheckEntry& e : kChecks)
        if (e.tab == tab)
            mixed.*(e.field) = d.*(e.field);
    // The loop above covers the check boxes only. Every other control of a tab is listed here by
    // hand, so a new one must be added or it won't be reset.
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
    // Holds the chosen fonts across GetOptions, which passes them to the fonts page again, so that
    // resetting another tab can't alter them.
    const FontsOf<TBoxplotOptions> fonts = dialogFonts_;
    GetOptions(mixed);
    dialogFonts_ = fonts;
    MarkChanged();
    // GetOptions suppressed the spin handler while loading, so it is called here to show default
    // distances at once, just as if the user had entered them.
    if (tab == 0)
        spinChanged();
}

// Each call starts from the current controls, so the defaults loaded for one tab survive the reset
// of the next.
void TBoxplotOptionsForm::AllDefaults() {
    for (int t = 0; t < 3; ++t)
        PageDefaults(t);
}

// Writes only to the model; the controls aren't reloaded and the graph isn't redrawn here.
void TBoxplotOptionsForm::RestoreBackup() {
    // Everything since the dialog opened goes back, also what Apply and the
    // width boxes showed.
    model_.State().boxplotOptions = saved_;
    model_.State().boxplotFonts = savedFonts_;
    // Only the three legend orders and, below, the shade table go back. Other members of
    // graphOptions and colorTables keep their present values, although whole copies were saved.
    TGraphOptions& g = model_.State().graphOptions;
    g.LegendSymbolOrder = savedGroupCoding_.LegendSymbolOrder;
    g.LegendColorOrder = savedGroupCoding_.LegendColorOrder;
    g.LegendOneColorOrder = savedGroupCoding_.LegendOneColorOrder;
    model_.State().graphOptionExtras = savedExtras_;
    model_.State().colorTables.shade = savedTables_.shade;
}

} // namespace graphs
