/*
 * Runs the dialog side of the graph preferences: it moves values between the settings record and
 * the controls, checks what was entered, resets pages to their defaults and draws the samples.
 * Most settings travel through a list of load/store pairs that the page builders fill, while the
 * pickers, the fonts and the grouping variable have their own paths. Nothing entered in a control
 * reaches the record until the checks in SetOptions have passed. The defaults borrow the record
 * for a moment, and Cancel goes back to a snapshot taken before the controls were built. Tab
 * order, captions and object names act as keys between the page builders and the code here, so
 * they must change together.
 */
#include "graphs/ordination/TGraphOptionsForm.h"

#include "base/DialogControls.h"

#include "graphs/common/core/GraphState.h"
#include "graphs/common/GdiCanvas.h"
#include "graphs/common/TAllFontsForm.h"
#include "graphs/common/TGrayScaleForm.h"
#include "graphs/common/TLegendSymbolOrderForm.h"
#include "graphs/common/core/ColorTables.h"
#include "base/core/GraphFileReader.h"
#include "graphs/common/core/GroupCoding.h"
#include "graphs/ordination/TFlexQueryForm.h"
#include "graphs/ordination/PreferenceCommands.h"
#include "graphs/ordination/TScatterPlot.h"
#include "graphs/ordination/core/OrdinationModel.h"
#include "graphs/ordination/core/ContourLines.h"
#include "base/Locale.h"
#include "base/EntryEdits.h"
#include "base/core/EntryChecks.h"
#include "matrix/SlotRefusals.h"
#include "matrix/core/SlotTable.h"
#include "matrix/core/TChildParams.h"

#include "platform/TextCodec.h"
#include "platform/Ui.h"
#include "help/HelpService.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>
#include <utility>

namespace graphs {
namespace {

namespace app = tavrel::app;

} // namespace

// A function-local static, so there is one value for the whole program and not one per window.
// Callers write through the returned reference, and it starts at -1, the value that asks for the
// row labels to be loaded.
int& LabelsFromAtOpen() {
    static int value = -1;
    return value;
}

// The order here matters: the snapshot comes before anything can change the settings, the pickers
// exist before the pages that add buttons to them, and GetOptions runs last because it needs the
// controls and bindings of the four pages.
TGraphOptionsForm::TGraphOptionsForm(GraphState& state, app::SlotTable& table, PreferenceCommands* window,
                                     int tab, QWidget* parent)
    : GraphPreferencesDialog(
          [window] {
              if (window)
                  window->UpdatePreferences();
          },
          parent),
      state_(state), window_(window), table_(table) {
    backup_ = GraphPreferenceSnapshot::Take(state_);
    // A working copy that the font buttons change; SetOptions writes it back, so font choices stay
    // out of the graph until Apply or OK.
    fonts_ = state_.graphFonts;
    pickers_ = new OrdinationPreferencePickers(state_, this);
    pickers_->setObjectName(QStringLiteral("Pickers"));
    OrdinationPreferencePickers::Hooks hooks;
    // The hooks read the controls when called, so the picker samples follow choices that are not
    // stored yet. background_ is null until buildFormat has run, and checkedId() is -1 while no
    // button is checked; both cases come out as 0, the first background.
    hooks.background = [this] {
        return checkedBackground(
            static_cast<std::int16_t>(std::max(0, background_ ? background_->checkedId() : 0)));
    };
    // A ticked box counts only while it is enabled, and the lookup gives null before the Format
    // page has been built.
    hooks.oneColour = [this] {
        const QCheckBox* shading = checkBox(QStringLiteral("One color shading"));
        return shading && shading->isEnabled() && shading->isChecked();
    };
    hooks.changed = [this] { MarkChanged(); };
    hooks.enter = [this] { accept(); };
    pickers_->setHooks(std::move(hooks));
    // The page positions are used as numbers elsewhere: the build calls below, PageDefaults and
    // the tab argument of failAt rely on Format 0, Styles 1, Fonts 2 and Contour Overlay 3.
    for (const char* caption : {"Format", "Styles", "Fonts", "Contour Overlay"}) {
        auto* page = new QWidget(PreferencesPageControl);
        PreferencesPageControl->addTab(page, QString::fromLatin1(caption));
    }
    buildFormat(PreferencesPageControl->widget(0));
    buildStyles(PreferencesPageControl->widget(1));
    buildFonts(PreferencesPageControl->widget(2));
    buildContour(PreferencesPageControl->widget(3));
    // An index out of range opens the nearest page: -1 gives Format and 7 gives Contour Overlay.
    // The signal is connected afterwards, so this first switch does not draw samples before
    // GetOptions has loaded their values.
    PreferencesPageControl->setCurrentIndex(std::clamp(tab, 0, 3));
    connect(PreferencesPageControl, &QTabWidget::currentChanged, this, [this] { drawSamples(); });

    AddButtonRow(help::OrdinationGraphPreferences, false, true);
    // Enter is handled by keyPressEvent and by the pickers' enter hook, so the button need not
    // claim the key as an automatic default.
    OkButton->setAutoDefault(false);
    GetOptions();
}

// Finds a box by its exact text, in the order the boxes were added. Captions can repeat: the row
// entity names a box in both "Label Points" and "Plot Points", and the first of them is returned.
// An unknown caption gives null, which callers have to test.
QCheckBox* TGraphOptionsForm::checkBox(const QString& caption) const {
    for (QCheckBox* c : checks_)
        if (c->text() == caption)
            return c;
    return nullptr;
}

// Fills the controls from the record. The bindings run in the order they were added, so a rule
// that enables controls sees the values loaded before it. Setting check boxes and spin boxes emits
// their change signals, which call MarkChanged; that is why ShownUnchanged comes last.
void TGraphOptionsForm::GetOptions() {
    loading_ = true;
    for (const Binding& b : bindings_)
        b.load();
    // Column controls need the column scores, and the plexus no overlay strips.
    const bool columns =
        state_.points.hasColumns && !(window_ && window_->Surface() && window_->Surface()->OverlayMode);
    // This comes after the bindings so that it has the last word on the column controls. Disabling
    // the plexus group also disables what is inside it, while enabling it again leaves fields that
    // its own rule disabled as they are.
    for (QWidget* w : columnControls_)
        w->setEnabled(columns);
    if (QPushButton* b = pickers_->button(QStringLiteral("Symbols Col")))
        b->setEnabled(columns);
    // A stored minimum that does not fit the rows gives way to sqrt(N) / 2.
    const TGraphOptions& o = state_.graphOptions;
    // The minimum may be at most half the number of rows: with 40 rows a stored 20 fits and 21
    // does not.
    const double n = static_cast<double>(state_.points.sets[0].points.size());
    double stored = 0;
    const bool fits = app::ParseWholeReal(o.EnvelopeMinToPlot, stored) && stored <= n * 0.5;
    // The stored text stays only if side scatterplots, the envelope and "Specify" are all on and
    // the number fits. Otherwise the field shows the computed value: 40 rows give sqrt(40) / 2 =
    // 3.16. QString::number writes a point, which is then exchanged for the locale's decimal
    // separator. Only the field changes here; the record follows at the next store.
    if (!(o.ShowQuantitative && o.Envelope && o.EnvelopeSparseDataType == 1 && fits))
        ControlOf<QLineEdit>(*this, "MinimumNEdit")
            ->setText(QString::number(std::sqrt(n) / 2, 'f', 2)
                          .replace(QLatin1Char('.'), QChar::fromLatin1(app::LocaleDecimalSeparator())));
    // The pickers load after the bindings because their samples ask for the background and shading
    // shown by the controls.
    pickers_->load();
    drawSamples();
    updateFonts();
    loading_ = false;
    ShownUnchanged();
}

void TGraphOptionsForm::PageDefaults(int page) {
    switch (page) {
    case 0:
        FormatTabDefaults();
        break;
    case 1:
        StylesTabDefaults();
        break;
    case 2:
        FontsTabDefaults();
        break;
    default:
        ContourTabDefaults();
        break;
    }
}

void TGraphOptionsForm::RestoreBackup() {
    // A changed grouping variable or "Labels From" makes the window load
    // its row labels again.
    if (backup_.Restore(state_))
        LabelsFromAtOpen() = -1;
}

void TGraphOptionsForm::drawSamples() {
    pickers_->drawSamples();
    drawContourSamples();
}

// Reads the pixmap halfway down, clear of the frame's top and bottom lines. Step i of the ramp
// covers columns 2i + 1 and 2i + 2, so x = 101 shows step 50, the middle of the scale. An image
// not yet created gives an invalid colour; ramp itself must be 0 or 1.
QColor TGraphOptionsForm::rampPixel(int ramp, int x) const {
    const QLabel* image = rampImages_[static_cast<std::size_t>(ramp)];
    if (!image)
        return {};
    return image->pixmap().toImage().pixelColor(x, image->height() / 2);
}

// Draws from the dialog's own values, not from the record, so the samples show choices before they
// are stored. The null tests let it run before the Contour page has made its labels.
void TGraphOptionsForm::drawContourSamples() {
    const QColor face = palette().color(QPalette::Button);
    if (contourLineSample_) {
        QPixmap p(contourLineSample_->size());
        p.fill(face);
        QPainter painter(&p);
        GdiCanvas canvas(painter);
        const int h = p.height(), w = p.width();
        // A bar two pixels high in the line colour, in a black frame.
        canvas.fillRect(2, h / 2 - 2, w - 2, h / 2, contourLineColour_);
        painter.setPen(Qt::black);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(0, 0, w - 1, h - 1);
        painter.end();
        contourLineSample_->setPixmap(p);
    }
    if (contourLabelSample_) {
        QPixmap p(contourLabelSample_->size());
        p.fill(toQColor(contourLabelColour_));
        contourLabelSample_->setPixmap(p);
    }
    // The spin boxes are found by the object names that buildContour gives them. A name that no
    // longer matches would count as 0 without any message.
    auto value = [this](const char* name) {
        const auto* s = findChild<QSpinBox*>(QString::fromLatin1(name));
        return s ? s->value() : 0;
    };
    const QCheckBox* reverse = checkBox(QStringLiteral("Reverse Scale"));
    ContourScaleRule rule;
    rule.startColor = value("Starting Color");
    rule.endColor = value("Ending Color");
    rule.luminance = value("Luminosity");
    rule.startShade = value("Starting Shade");
    rule.endShade = value("Ending Shade");
    for (int ramp = 0; ramp < 2; ++ramp) {
        QLabel* image = rampImages_[static_cast<std::size_t>(ramp)];
        if (!image)
            continue;
        // Both ramps are drawn whatever "Contour Gray Scale" says: the first in colours, the
        // second in shades.
        rule.grayScale = ramp == 1;
        QPixmap p(image->size());
        p.fill(face);
        QPainter painter(&p);
        GdiCanvas canvas(painter);
        painter.setPen(Qt::black);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(0, 0, p.width() - 1, p.height() - 1);
        // 101 steps of two pixels, from the start at the left unless the
        // scale is reversed.
        for (int i = 0; i <= 100; ++i) {
            // Reversing turns the position and leaves the rule alone: at i = 25 the plain scale
            // takes t = 0.25 and the reversed one 0.75. The last step ends at column 202, which
            // leaves column 203 of the 204 pixel image to the frame.
            const int t = reverse && reverse->isChecked() ? 100 - i : i;
            canvas.fillRect(2 * i + 1, 1, 2 * i + 3, p.height() - 1, contourScaleColor(t / 100.0, rule));
        }
        painter.end();
        image->setPixmap(p);
    }
}

// Label i describes fonts_[i], so the captions in buildFonts must keep the order of the font
// array.
void TGraphOptionsForm::updateFonts() {
    for (std::size_t i = 0; i < fontLabels_.size(); ++i) {
        const TGraphFont& f = fonts_[i];
        fontLabels_[i]->setFont(makeGraphFont(f));
        fontLabels_[i]->setText(platform::fromFileText(f.name) + QStringLiteral(" Size: ") +
                                QString::number(f.size));
    }
}

// Both Enter keys act as OK wherever the focus lets them through. Other keys go straight to
// QDialog, where Escape rejects the dialog.
void TGraphOptionsForm::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

// The chooser works on a copy, so cancelling it leaves the working font and the changed mark
// untouched. The index is the button's row in buildFonts and is not checked here.
void TGraphOptionsForm::FontButtonClick(int index) {
    pickers_->close();
    QFont font = makeGraphFont(fonts_[static_cast<std::size_t>(index)]);
    if (!platform::ui().chooseFont(font))
        return;
    takeGraphFont(fonts_[static_cast<std::size_t>(index)], font);
    updateFonts();
    MarkChanged();
}

// Checks first and stores afterwards. A false result brings the page concerned into view and
// leaves the controls' values unstored; true means that record, pickers and fonts have been
// written. The questions let the user keep an unusual choice by answering No, while range errors
// and a minimum above the maximum have to be corrected.
bool TGraphOptionsForm::SetOptions() {
    // The focus may be null, as for the contour colours, where showing the page is enough.
    const auto failAt = [this](int tab, QWidget* focus) {
        PreferencesPageControl->setCurrentIndex(tab);
        if (focus)
            focus->setFocus();
        return false;
    };
    // Contour lines or labels in the background's colour would not show.
    const int bg = checkedBackground(static_cast<std::int16_t>(std::max(0, background_->checkedId())));
    // The comparison uses the background chosen in the dialog, which may differ from the stored
    // one. The label colour matters only while "Label lines" is ticked.
    const TColor background = state_.colorTables.background[static_cast<std::size_t>(bg)];
    const QCheckBox* labelLines = checkBox(QStringLiteral("Label lines"));
    if ((contourLineColour_ == background ||
         (labelLines && labelLines->isChecked() && contourLabelColour_ == background)) &&
        platform::ui().messageBox(
            platform::MsgKind::Warning,
            QStringLiteral("Background and contour lines and/or font labels are the same color "
                           "and thus will be invisible.\rDo you want to change colors?"),
            QString(), platform::Yes | platform::No) == platform::Yes)
        return failAt(3, nullptr);
    // The captions double as the object names set by addEdit and must match to the character,
    // including the two spaces in "Weak association  =". A field that is not found is passed over
    // without a check.
    const struct {
        const char* caption;
        float lo, hi;
    } reals[] = {{"Flexibility =", 0.5f, 10.0f},
                 {"Standard deviation =", 0.0f, 3.0f},
                 {"Weak association  =", 0.0f, 1.0f},
                 {"Strong association =", 0.0f, 1.0f}};
    for (const auto& r : reals) {
        auto* e = findChild<QLineEdit*>(QString::fromLatin1(r.caption));
        if (e && !tavrel::app::CheckRealEdit(e->text(), false, r.lo, r.hi))
            return failAt(0, e);
    }
    // The minimum N is open only while "Specify" is chosen for the missing values.
    auto* minimumN = ControlOf<QLineEdit>(*this, "MinimumNEdit");
    if (minimumN->isEnabled() &&
        !tavrel::app::CheckRealEdit(minimumN->text(), false, 0.0f,
                                    static_cast<float>(state_.points.sets[0].points.size()) * 0.5f))
        return failAt(0, minimumN);
    // The sizes come from the picker samples because the record still holds the old ones. Minimum
    // 8 with maximum 6 is refused; 6 with 6 is allowed after a question.
    const int qMin = sampleValue(QStringLiteral("Quantitative Min Symbol Size"));
    const int qMax = sampleValue(QStringLiteral("Quantitative Max Symbol Size"));
    if (qMax < qMin) {
        platform::ui().messageBox(
            platform::MsgKind::Error,
            QStringLiteral("Quantitative minimum symbol size can not be larger than the maximum."));
        return failAt(1, pickerButton(QStringLiteral("Quantitative Min Symbol Size")));
    }
    if (qMax == qMin &&
        platform::ui().messageBox(
            platform::MsgKind::Warning,
            QStringLiteral("Quantitative minimum and maximum symbol sizes are the same and thus "
                           "there will be no gradation.\rDo you want to change the sizes?"),
            QString(), platform::Yes | platform::No) == platform::Yes)
        return failAt(1, pickerButton(QStringLiteral("Quantitative Min Symbol Size")));
    // One-colour shading of more or fewer categories than there are shades:
    // asked once per showing of the graph.
    const QCheckBox* oneColour = checkBox(QStringLiteral("One color shading"));
    const QCheckBox* colourCode = checkBox(QStringLiteral("Color code categories"));
    if (window_ && window_->Surface() && !window_->Model().ShadesQuestionAsked && oneColour &&
        oneColour->isChecked() && colourCode && colourCode->isChecked()) {
        // With 5 legend entries and 4 shades the question appears; with equal numbers, or an empty
        // legend, it does not.
        const int count = static_cast<int>(window_->Surface()->LegendEntries.size());
        if (count > 0 && count != state_.graphOptionExtras.Shades) {
            // Set before asking, so that answering No lets this and later attempts go through
            // without the question.
            window_->Model().ShadesQuestionAsked = true;
            if (app::AskGrayScaleShades(count)) {
                PreferencesPageControl->setCurrentIndex(0);
                if (QPushButton* shading = findChild<QPushButton*>(QStringLiteral("Color Shading")))
                    shading->click();
                return false;
            }
        }
    }
    // A new grouping variable or label source: the row labels are loaded again.
    GroupCodingState& g = state_.coding;
    // This must come before the index is overwritten. The grouping variable is compared with its
    // current index, but "Labels From" with the snapshot from opening, so a source that differs
    // from the opening one asks for the labels again at each Apply.
    if ((g.groupVariableList && groupingVariable_->currentIndex() != g.groupVariableIndex) ||
        labelsFrom_->checkedId() != backup_.options.LabelsFrom) {
        // The box gives -1 when nothing is selected, which must not become an index into the
        // variable list.
        if (g.groupVariableList && groupingVariable_->currentIndex() >= 0)
            g.groupVariableIndex = groupingVariable_->currentIndex();
        LabelsFromAtOpen() = -1;
    }
    for (const Binding& b : bindings_)
        b.store();
    pickers_->store();
    state_.graphFonts = fonts_;
    // Runs after the store because it works on the setting and not on the field. The comparison is
    // by text, so "3" asks and "3.0" does not.
    if (state_.graphOptions.Flexibility == "3")
        QueryFlexibility(state_.graphOptions.Flexibility, this);
    ApplyButton->setEnabled(false);
    return true;
}

// QDialog passes both accept and reject through here, so the tab is remembered after OK and Cancel
// alike. The pickers close first, while the dialog is still open.
void TGraphOptionsForm::done(int result) {
    pickers_->close();
    if (window_)
        window_->Model().PreferencesTabIndex = PreferencesPageControl->currentIndex();
    GraphPreferencesDialog::done(result);
}

// Lets a page reset its own settings without losing unsaved entries on the others: a line weight
// just picked under Styles is stored, left alone by the Format defaults and loaded back. Fonts and
// the grouping variable are not part of this round trip.
void TGraphOptionsForm::withControls(const std::function<void(TGraphOptions&)>& change) {
    // The controls' values go through the record, which is then put back:
    // nothing is stored before Apply or OK.
    const TGraphOptions stored = state_.graphOptions;
    for (const Binding& b : bindings_)
        b.store();
    pickers_->store();
    change(state_.graphOptions);
    // While this is set the start and end boxes do not correct each other. Loading 80 to 100 over
    // 0 to 50 would otherwise pull the start back to 50 before the end had been raised.
    loading_ = true;
    for (const Binding& b : bindings_)
        b.load();
    pickers_->load();
    loading_ = false;
    // Only after both loads, since the bindings and the pickers' getters read this same record.
    state_.graphOptions = stored;
    drawSamples();
    MarkChanged();
}

// Resets what is listed, so a new setting on this page needs an entry here. The lists are split by
// type because one braced list can hold member pointers of a single type: text, then bool, then
// 16-bit choices. The selected grouping variable is not an option in the record and stays.
void TGraphOptionsForm::FormatTabDefaults() {
    withControls([](TGraphOptions& o) {
        const TGraphOptions& d = GraphOptionDefaults();
        for (auto m :
             {&TGraphOptions::Flexibility, &TGraphOptions::EnvelopeStdDev, &TGraphOptions::WeakAssociation,
              &TGraphOptions::StrongAssociation, &TGraphOptions::EnvelopeMinToPlot})
            o.*m = d.*m;
        for (auto m : {&TGraphOptions::Regression,
                       &TGraphOptions::Envelope,
                       &TGraphOptions::GroupCentroids,
                       &TGraphOptions::GroupCentroidLabels,
                       &TGraphOptions::LabelPointsRow,
                       &TGraphOptions::LabelPointsCol,
                       &TGraphOptions::PlotPointsRow,
                       &TGraphOptions::PlotPointsCol,
                       &TGraphOptions::GraphTitle,
                       &TGraphOptions::AxisTitles,
                       &TGraphOptions::TickLabels,
                       &TGraphOptions::TickMarks,
                       &TGraphOptions::LabelEveryOtherTick,
                       &TGraphOptions::OverlayTickMarks,
                       &TGraphOptions::ShowQuantitative,
                       &TGraphOptions::PrintBW,
                       &TGraphOptions::SaveBW,
                       &TGraphOptions::CopyBW,
                       &TGraphOptions::GrayScale,
                       &TGraphOptions::HideToolBar,
                       &TGraphOptions::ColorCode,
                       &TGraphOptions::SymbolCode,
                       &TGraphOptions::ShowLegend,
                       &TGraphOptions::ShowLegendFrame,
                       &TGraphOptions::TransparentLegends,
                       &TGraphOptions::ShowHints,
                       &TGraphOptions::TransparentGif,
                       &TGraphOptions::QuadrantLabeling,
                       &TGraphOptions::ColorCodeVectors,
                       &TGraphOptions::ShowWeakPlexus,
                       &TGraphOptions::ShowStrongPlexus})
            o.*m = d.*m;
        for (auto m : {&TGraphOptions::EnvelopeSparseDataType, &TGraphOptions::GraphColor,
                       &TGraphOptions::LabelsFrom, &TGraphOptions::PlexusFilter})
            o.*m = d.*m;
    });
}

void TGraphOptionsForm::StylesTabDefaults() {
    withControls([](TGraphOptions& o) {
        const TGraphOptions& d = GraphOptionDefaults();
        // The grouping goes by type and not by meaning, so WeakColor and StrongColor stand among
        // the 16-bit weights and the other line colours in the next list.
        for (auto m : {&TGraphOptions::FrameType,
                       &TGraphOptions::TickType,
                       &TGraphOptions::SymbolsRow,
                       &TGraphOptions::SymbolsCol,
                       &TGraphOptions::SuccessionalWeightArrowheads,
                       &TGraphOptions::JointPlotWeightArrowheads,
                       &TGraphOptions::ColumnLinesWeightArrowheads,
                       &TGraphOptions::WeightFrame,
                       &TGraphOptions::WeightTicks,
                       &TGraphOptions::WeightLegendFrame,
                       &TGraphOptions::WeightRegressionLines,
                       &TGraphOptions::WeightEnvelopeLines,
                       &TGraphOptions::WeightVectors,
                       &TGraphOptions::WeightGrids,
                       &TGraphOptions::WeightJointPlots,
                       &TGraphOptions::WeightColumnLines,
                       &TGraphOptions::WeightWeak,
                       &TGraphOptions::WeightStrong,
                       &TGraphOptions::WeightContourLines,
                       &TGraphOptions::WeakColor,
                       &TGraphOptions::StrongColor})
            o.*m = d.*m;
        for (auto m :
             {&TGraphOptions::ColorSymbolsRow, &TGraphOptions::ColorSymbolsCol,
              &TGraphOptions::QuantitativeMinSymbolSize, &TGraphOptions::QuantitativeMaxSymbolSize,
              &TGraphOptions::OverlaySymbolSize, &TGraphOptions::GroupCentroidsSymbol,
              &TGraphOptions::JitteringPercent, &TGraphOptions::ColorRegressionLines,
              &TGraphOptions::ColorEnvelopeLines, &TGraphOptions::ColorVectors, &TGraphOptions::ColorGrids,
              &TGraphOptions::ColorJointPlots, &TGraphOptions::ColorColumnLines})
            o.*m = d.*m;
        for (auto m : {&TGraphOptions::SuccessionalArrowheads, &TGraphOptions::JointPlotArrowheads,
                       &TGraphOptions::ColumnLinesArrowheads, &TGraphOptions::JointPlotCenterCross,
                       &TGraphOptions::JointPlotLabels})
            o.*m = d.*m;
    });
}

// The fonts are kept in the dialog's own array, so this needs no trip through the record;
// SetOptions stores them.
void TGraphOptionsForm::FontsTabDefaults() {
    fonts_ = GraphFontDefaults();
    updateFonts();
    MarkChanged();
}

// Goes through withControls like the other option pages, so the ramps and colour samples are
// redrawn from the defaults at once.
void TGraphOptionsForm::ContourTabDefaults() {
    withControls([](TGraphOptions& o) {
        const TGraphOptions& d = GraphOptionDefaults();
        for (auto m : {&TGraphOptions::ShowContourLegend, &TGraphOptions::ShowContourFrame,
                       &TGraphOptions::ContourLabels, &TGraphOptions::ContourLineFontSame,
                       &TGraphOptions::ContourRecurrentLabels, &TGraphOptions::ContourGrayScale,
                       &TGraphOptions::ContourReverse})
            o.*m = d.*m;
        for (auto m : {&TGraphOptions::ContourLegend, &TGraphOptions::ContourMethod,
                       &TGraphOptions::ContourIntervalType, &TGraphOptions::ContourLabelOrientation,
                       &TGraphOptions::ContourLabelLocation})
            o.*m = d.*m;
        for (auto m : {&TGraphOptions::ContourIntervals, &TGraphOptions::ContourDigits,
                       &TGraphOptions::ContourLinesInterval, &TGraphOptions::ContourRecurrentSpacing,
                       &TGraphOptions::ContourStartingColor, &TGraphOptions::ContourEndingColor,
                       &TGraphOptions::ContourLuminance, &TGraphOptions::ContourStartingShade,
                       &TGraphOptions::ContourEndingShade, &TGraphOptions::ContourColor,
                       &TGraphOptions::ContourLabelColor})
            o.*m = d.*m;
    });
}

} // namespace graphs
