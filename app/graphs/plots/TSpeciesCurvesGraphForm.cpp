/*
 * Shows the species and distance curves of a loaded species-area file, with their axes, titles and
 * a legend, and hands the same drawing routine to the printer and picture outputs. layOut works
 * out the plot geometry from data, options, range, fonts and size; both the placing of the labels
 * and the painting call it, so they agree when given the same size. Each paint must therefore run
 * SpeciesCurvesPaintBoxResize first and PaintAndDraw second, which reads the places the first one
 * set. Options, fonts and colour tables are shared through GraphState, while the data and the
 * plotted range belong to the window.
 */
#include "graphs/plots/TSpeciesCurvesGraphForm.h"

#include "graphs/common/GraphToolBar.h"
#include "graphs/common/core/GraphState.h"
#include "graphs/common/GdiCanvas.h"
#include "graphs/common/GraphOutput.h"
#include "graphs/common/GraphOutputOptions.h"
#include "graphs/common/LabelDragController.h"
#include "graphs/common/PlotDrawing.h"
#include "graphs/common/PreferencesFileCommands.h"
#include "graphs/common/TLegendPlot.h"
#include "graphs/common/TMyLabel.h"
#include "graphs/common/TMyVerticalLabel.h"
#include "graphs/common/TextLabelSet.h"
#include "graphs/common/core/ColorTables.h"
#include "graphs/common/core/TickIntervals.h"
#include "graphs/plots/TSpeciesCurvesOptionsForm.h"
#include "graphs/plots/TZoomSpeciesAreaForm.h"
#include "help/HelpService.h"
#include "base/Locale.h"
#include "base/core/FileUtils.h"
#include "platform/SystemSeams.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QFontMetrics>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <vector>

namespace graphs {

namespace {

// The values are positional and must keep the order of DataFileKind's members. The last two
// entries are functions built for this graph's options and fonts in GraphState.
DataFileKind speciesAreaFileKind() {
    return {QStringLiteral("Species-Area Curves - "),
            QStringLiteral("Save Species-Area Curves As"),
            QStringLiteral("Species-Area Curves file (*.spa);;All files (*.*)"),
            QStringLiteral("spa"),
            QStringLiteral("Species-Area Curves option file (*.op5)"),
            QStringLiteral("op5"),
            readStatePreferences<&GraphState::speciesCurvesOptions, &GraphState::speciesCurvesFonts>,
            writeStatePreferences<&GraphState::speciesCurvesOptions, &GraphState::speciesCurvesFonts>};
}

// The paint box below the tool bar: it paints the graph at its own size.
class SpeciesCurvesPaintBox : public DataFileGraphWindow::GraphBox {
  public:
    // The paint callback keeps a reference to the form, so the box must not be painted after the
    // form is gone.
    SpeciesCurvesPaintBox(TSpeciesCurvesGraphForm& form, QWidget* parent)
        : GraphBox(
              "SpeciesCurvesPaintBox",
              [&form](QPainter& p, const QSize& size) {
                  // The placing comes first because PaintAndDraw is const: it uses the legend's
                  // bounds and visibility as it finds them. Without this call a changed font or
                  // option would be painted with the old places.
                  form.SpeciesCurvesPaintBoxResize();
                  form.PaintAndDraw(p, size, false);
              },
              parent),
          form_(form) {}

  protected: // Double clicks belong to the labels (editing in place).
    // QWidget passes a double click on as a press by default, which here would take the focus; the
    // empty body prevents that.
    void mouseDoubleClickEvent(QMouseEvent*) override {}
    void mousePressEvent(QMouseEvent*) override {
        // A click on the graph ends any label editing.
        setFocus();
    }
    // A right click away from the text labels finds none and does nothing. The hit test takes box
    // coordinates, the pop-up menu screen coordinates.
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() == Qt::RightButton)
            if (TMyLabel* label = form_.TextLabels().At(e->position().toPoint()))
                form_.TextLabels().Popup(label, e->globalPosition().toPoint());
    }

  private:
    TSpeciesCurvesGraphForm& form_;
};

// Where the graph's parts go for one size and font set: the plot rectangle,
// the tick lengths and the pixel scales of the three axes.
struct Layout {
    SpeciesCurvesScales scales;
    // Coordinates grow downwards from the top left corner, so the top of the plot is plotBottom -
    // plotHeight.
    int plotLeft = 0, plotBottom = 0, plotWidth = 0, plotHeight = 0;
    // Tick lengths are 0 or 4 pixels and stay 0 on a side whose axis is not shown.
    int tickOutLeft = 0, tickInLeft = 0, tickOutRight = 0, tickInRight = 0, tickOutBottom = 0,
        tickInBottom = 0;
    // Pixels per data unit, indexed by axis slot.
    double scale[3] = {1, 1, 1};
    QRect title, subplotsTitle, speciesTitle, distanceTitle, legend;
    bool titleShown = false, subplotsTitleShown = false, speciesTitleShown = false,
         distanceTitleShown = false;
    bool legendShown = false;
    int legendFrame = 0;

    // Values start 6 pixels inside the inner ends of the left ticks. With plotLeft 50, tickInLeft
    // 4, minimum 0 and scale 10, k = 3 gives 50 + 4 + 6 + 30 = 90.
    int x(float k) const {
        const AxisScale& a = scales.axis[SubplotsAxis];
        return plotLeft + tickInLeft + 6 +
               static_cast<int>(std::lround((k - a.minimum) * scale[SubplotsAxis]));
    }
    // Subtracts, since larger values lie higher. With plotBottom 400, tickInBottom 0, minimum 0
    // and scale 2.5, v = 40 gives 400 - 0 - 6 - 100 = 294.
    int y(int slot, float v) const {
        const AxisScale& a = scales.axis[slot];
        return plotBottom - tickInBottom - 6 - static_cast<int>(std::lround((v - a.minimum) * scale[slot]));
    }
};

QString tickText(const AxisScale& a, float value) {
    return QString::fromStdString(
        TickLabelText(a.fixedLabels, a.decimals, value, tavrel::app::LocaleDecimalSeparator()));
}

// The labelled tick values of an axis: the minimum always; with fixed
// labels every `step`-th tick; otherwise only the maximum besides.
std::vector<std::pair<int, QString>> tickLabels(const AxisScale& a, int step) {
    // The number in each pair is the tick's index, not a pixel; the painter multiplies it by the
    // tick spacing.
    std::vector<std::pair<int, QString>> out;
    out.emplace_back(0, tickText(a, a.minimum));
    if (a.fixedLabels) {
        // A step of 0 would keep the loop below from ending.
        step = std::max(1, step);
        // The maximum gets a label only when the step divides the count: with 10 intervals and
        // step 3 the labels stand at ticks 0, 3, 6 and 9.
        for (int j = step; j <= a.count; j += step)
            out.emplace_back(j, tickText(a, a.minimum + static_cast<float>(j) * a.interval));
    } else {
        out.emplace_back(a.count, tickText(a, a.maximum));
    }
    return out;
}

// The step between labelled ticks `spacing` pixels apart: every other one
// with "Label Every Other Tick" and 5 or more intervals, more where
// neighbouring texts would touch (by their widths `across`, else by their
// heights).
int labelStep(const AxisScale& a, const QFontMetrics& fm, bool across, double spacing, bool everyOther) {
    // Without fixed labels tickLabels ignores the step, so there is nothing to work out.
    if (!a.fixedLabels)
        return 1;
    std::vector<int> extents;
    // Measures the labels of all ticks, before any are dropped, so the step is chosen from the
    // full set of texts.
    for (const auto& l : tickLabels(a, 1))
        extents.push_back(across ? fm.horizontalAdvance(l.second) : fm.height());
    return TickLabelStep(extents, spacing, everyOther);
}

int widest(const QFontMetrics& fm, const std::vector<std::pair<int, QString>>& labels) {
    int w = 0;
    for (const auto& l : labels)
        w = std::max(w, fm.horizontalAdvance(l.second));
    return w;
}

// Starts with the whole size and takes strips off it. A strip on the left narrows the plot and
// moves plotLeft, one on the right only narrows it; a strip below lowers the height and raises
// plotBottom, one above only lowers the height. With 640 x 480, frame weight 1 and nothing else
// shown, the plot is 626 x 466 with plotLeft 7 and plotBottom 473, so its top is 473 - 466 = 7.
Layout layOut(const SpeciesAreaData& data, const TSpeciesCurvesOptions& o, const SpeciesAreaRange& range,
              const FontsOf<TSpeciesCurvesOptions>& fonts, QSize size) {
    Layout l;
    l.scales = computeScales(data, o, range);
    const int f = o.WeightFrame;
    l.plotHeight = size.height() - 2 * f - 12;
    l.plotWidth = size.width() - 2 * f - 12;
    l.plotLeft = f + 6;
    l.plotBottom = size.height() - f - 6;
    const bool left = l.scales.SpeciesAxisShown, right = l.scales.DistanceAxisShown;
    if (o.TickMarks) {
        // TickType 0 draws ticks inwards, 1 outwards and 2 both ways.
        const bool in = o.TickType == 0 || o.TickType == 2, out = o.TickType == 1 || o.TickType == 2;
        if (left) {
            l.tickInLeft = in ? 4 : 0;
            l.tickOutLeft = out ? 4 : 0;
        }
        if (right) {
            l.tickInRight = in ? 4 : 0;
            l.tickOutRight = out ? 4 : 0;
        }
        l.tickInBottom = in ? 4 : 0;
        l.tickOutBottom = out ? 4 : 0;
        // Only outward ticks take room from the plot. Inward ticks lie inside it and are allowed
        // for in the scales at the end.
        l.plotWidth -= l.tickOutLeft + l.tickOutRight;
        l.plotHeight -= l.tickOutBottom;
        l.plotLeft += l.tickOutLeft;
        l.plotBottom -= l.tickOutBottom;
    }
    if (o.TickMarks && o.TickLabels) {
        const QFontMetrics fm(makeGraphFont(fonts[2]));
        if (left) {
            // Measured at step 1 although fewer labels may be drawn. The real step depends on the
            // tick spacing, which depends on this layout, so using it here would be circular.
            const int b = widest(fm, tickLabels(l.scales.axis[SpeciesAxisSlot], 1)) + 6;
            l.plotLeft += b;
            l.plotWidth -= b;
        }
        if (right)
            l.plotWidth -= widest(fm, tickLabels(l.scales.axis[DistanceAxisSlot], 1)) + 6;
        l.plotBottom -= fm.height() + 6;
        l.plotHeight -= fm.height() + 6;
    }
    const QFontMetrics titleFm(makeGraphFont(fonts[0]));
    const QFontMetrics axisFm(makeGraphFont(fonts[1]));
    // An empty title takes no room even when the option is on.
    l.titleShown = o.SpeciesTitle && !data.Title.empty();
    if (l.titleShown) {
        const int h = titleFm.height();
        l.plotHeight -= h + 6;
        l.title = QRect(0, 6, titleFm.horizontalAdvance(platform::fromFileText(data.Title)), h);
    }
    l.subplotsTitleShown = o.NumSubplotsAxisTitle;
    if (l.subplotsTitleShown) {
        const int h = axisFm.height();
        l.plotHeight -= h + 6;
        l.plotBottom -= h + 6;
        // The left edge stays 0 for now: the title is centred on the plot further down, when the
        // plot's width is final.
        l.subplotsTitle = QRect(0, size.height() - h - 6,
                                axisFm.horizontalAdvance(QStringLiteral("Number of Subplots")), h);
    }
    l.speciesTitleShown = o.SpeciesAxisTitle && left;
    if (l.speciesTitleShown) {
        // The text runs vertically, so the font's height becomes the width. The 3 extra pixels
        // match the height placeVertical gives the label.
        const int w = axisFm.height();
        const int h = axisFm.horizontalAdvance(QStringLiteral("Average Number of Species")) + 3;
        l.plotWidth -= w + 6;
        l.plotLeft += w + 6;
        l.speciesTitle = QRect(6, 0, w, h);
    }
    l.distanceTitleShown = o.DistanceAxisTitle && right;
    if (l.distanceTitleShown) {
        const int w = axisFm.height();
        const int h = axisFm.horizontalAdvance(QStringLiteral("Average Distance")) + 3;
        l.plotWidth -= w + 6;
        l.distanceTitle = QRect(size.width() - w - 6, 0, w, h);
    }
    // From here on the plot rectangle is final. Centring any title earlier would miss the strips
    // taken off after it.
    const int plotTop = l.plotBottom - l.plotHeight;
    const int centreY = plotTop + l.plotHeight / 2;
    const int centreX = l.plotLeft + l.plotWidth / 2;
    if (l.speciesTitleShown)
        l.speciesTitle.moveTop(centreY - l.speciesTitle.height() / 2);
    if (l.distanceTitleShown)
        l.distanceTitle.moveTop(centreY - l.distanceTitle.height() / 2);
    if (l.titleShown)
        l.title.moveLeft(centreX - l.title.width() / 2);
    if (l.subplotsTitleShown)
        l.subplotsTitle.moveLeft(centreX - l.subplotsTitle.width() / 2);
    // The legend has one entry for each vertical axis shown, so without either there is nothing to
    // list.
    l.legendShown = o.ShowLegend && (left || right);
    if (l.legendShown) {
        const QFontMetrics fm(makeGraphFont(fonts[3]));
        l.legendFrame = o.ShowLegendFrame ? o.WeightLegendFrame : 0;
        int w = 0, h = 0;
        if (left) {
            w = std::max(w, fm.horizontalAdvance(QStringLiteral("Species")));
            h += fm.height() + 6;
        }
        if (right) {
            w = std::max(w, fm.horizontalAdvance(QStringLiteral("Distance")));
            h += fm.height() + 6;
        }
        // The 66 pixels are 6 before the line sample, 48 for the sample, 6 up to the text and 6
        // after it; PaintAndDraw uses the same offsets. With two entries, font height 13, widest
        // text 45 and frame 1, the box is 45 + 2 + 66 = 113 wide and 38 + 2 + 6 = 46 high.
        const int lw = w + 2 * l.legendFrame + 66, lh = h + 2 * l.legendFrame + 6;
        l.legend = QRect(l.plotLeft + l.plotWidth - lw - 12, centreY - lh / 2, lw, lh);
    }
    for (int slot = 0; slot < 3; ++slot) {
        // A range of 0, as when all values are equal, would divide by zero; 1 stands in for it.
        const float r = l.scales.axis[slot].range > 0 ? l.scales.axis[slot].range : 1.0f;
        // The 12 pixels are the 6 pixel inset at both ends, which x() and y() add at the start.
        // With plotWidth 500, inward ticks of 4 on both sides and range 48, the extent is 480 and
        // the scale 10, so the maximum lands 10 pixels short of the right edge: the tick and the
        // inset.
        const int extent = slot == SubplotsAxis ? l.plotWidth - l.tickInLeft - l.tickInRight - 12
                                                : l.plotHeight - l.tickInBottom - 12;
        l.scale[slot] = static_cast<double>(extent) / r;
    }
    return l;
}

} // namespace

TSpeciesCurvesGraphForm::TSpeciesCurvesGraphForm(GraphState& state, tavrel::app::AppFolders& folders,
                                                 tavrel::app::WindowPlace& previewPlace, QWidget* parent)
    : DataFileGraphWindow(state, speciesAreaFileKind(), folders, previewPlace, parent) {
    setObjectName(QStringLiteral("TSpeciesCurvesGraphForm"));
    setWindowTitle(QStringLiteral("Species-Area Curve"));
    help::connectHelp(*this, nullptr, help::SpeciesAreaCurves); // F1: the window's page
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    resize(640, 480);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    menuBar_ = new QMenuBar(this);
    layout->setMenuBar(menuBar_);
    toolBar_ = MakeToolBarPanel(this);
    layout->addWidget(toolBar_);
    // The paint box must exist before buildLabels, which registers the labels with it.
    setPaintBox(new SpeciesCurvesPaintBox(*this, this));
    PaintBox()->setFocusPolicy(Qt::ClickFocus);
    layout->addWidget(PaintBox(), 1);
    buildLabels();
    buildOutput();
    buildCommands();
    // The size is asked for through a function, so it is the one at the time of resizing and not
    // the one at construction.
    ShowSizeWhileResizing(
        State().outputSettings, [this] { return Output().Source().size(); },
        [this] { PaintBox()->update(); });
}

// Runs while the box and the labels still exist. The drag controller is not owned by the window
// and holds plain pointers to both, so they must be unregistered before the members and child
// widgets go.
TSpeciesCurvesGraphForm::~TSpeciesCurvesGraphForm() {
    textLabels_->Clear();
    LabelDragController::instance().unregisterHost(PaintBox());
}

void TSpeciesCurvesGraphForm::buildLabels() {
    // The title has no text yet; fileRead sets it from the file. The other three captions are
    // fixed here.
    titleLabel_ = std::make_unique<TMyLabel>();
    titleLabel_->Name = QStringLiteral("TitleLabel");
    subplotsTitleLabel_ = std::make_unique<TMyLabel>();
    subplotsTitleLabel_->Name = QStringLiteral("SubplotsTitleLabel");
    subplotsTitleLabel_->setText(QStringLiteral("Number of Subplots"));
    speciesTitleLabel_ = std::make_unique<TMyVerticalLabel>();
    speciesTitleLabel_->Name = QStringLiteral("SpeciesTitleLabel");
    speciesTitleLabel_->setText(QStringLiteral("Average Number of Species"));
    distanceTitleLabel_ = std::make_unique<TMyVerticalLabel>();
    distanceTitleLabel_->Name = QStringLiteral("DistanceTitleLabel");
    distanceTitleLabel_->setText(QStringLiteral("Average Distance"));
    legend_ = std::make_unique<TLegendPlot>();
    LabelDragController::HostOptions host;
    host.drawState = &State().graphDrawState;
    host.labelEdited = [this](TMyLabel*) { PaintBox()->update(); };
    LabelDragController& c = LabelDragController::instance();
    c.registerHost(PaintBox(), host);
    // The casts give the list one element type, since the vertical labels are held by pointers to
    // another class.
    for (TMyLabel* l :
         {titleLabel_.get(), subplotsTitleLabel_.get(), static_cast<TMyLabel*>(speciesTitleLabel_.get()),
          static_cast<TMyLabel*>(distanceTitleLabel_.get())})
        c.addLabel(PaintBox(), l);
    LabelDragController::LegendRegistration reg;
    reg.legend = legend_.get();
    // Asked anew through a function, because the legend is registered before a file has been
    // loaded.
    reg.active = [this] { return Loaded(); };
    c.addLegend(PaintBox(), reg);
    textLabels_ = std::make_unique<TextLabelSet>(PaintBox());
}

void TSpeciesCurvesGraphForm::buildOutput() {
    GraphOutputSource src;
    // Places the labels again before drawing, as the paint box does, so output does not rely on an
    // earlier repaint. The printer target asks for thicker frames and ticks; all targets pass
    // output as true, which draws the titles and text labels into the picture.
    src.draw = [this](QPainter& p, bool bw, OutputTarget target) {
        SpeciesCurvesPaintBoxResize();
        PaintAndDraw(p, GraphSize(), bw, target == OutputTarget::Printer, true);
    };
    // An invalid size stands for having nothing to output.
    src.size = [this] { return Loaded() && !data_.Rows.empty() ? GraphSize() : QSize(); };
    bindOutputOptions(src, State().colorTables, State().speciesCurvesOptions);
    src.saveType = pictureSaveTypeSlot();
    // The source is moved away here, so everything in it must be set before this line.
    SetOutput(State().outputSettings, std::move(src));
}

void TSpeciesCurvesGraphForm::buildCommands() {
    addDataFileMenus(menuBar_, [this] { TextSpeedButtonClick(); });
    QMenu* axes = AddMenu(menuBar_, QStringLiteral("&Axes"), "AxesMenu");
    AddCommand(axes, "DefineGraphRange", QStringLiteral("&Define Graph Range"),
               [this] { RangeButtonClick(); });
    QMenu* options = AddMenu(menuBar_, QStringLiteral("&Options"), "OptionsMenu");
    AddCommand(options, "Preferences", QStringLiteral("&Preferences"),
               [this] { PreferencesSpeedButtonClick(); });
    AddHelpMenu(menuBar_);
    // The tool bar offers some commands too.
    AddToolButton(toolBar_, QStringLiteral("Print"), QStringLiteral("Print"), QStringLiteral("Print"));
    AddToolButton(toolBar_, QStringLiteral("AddTextLabel"), QStringLiteral("Text label"),
                  QStringLiteral("Text label"));
    AddToolButton(toolBar_, QStringLiteral("DefineGraphRange"), QStringLiteral("Define graph range"),
                  QStringLiteral("Define graph range"));
    AddToolButton(toolBar_, QStringLiteral("Preferences"), QStringLiteral("Preferences"),
                  QStringLiteral("Preferences"));
}

void TSpeciesCurvesGraphForm::startShowing() {
    // The legend returns to its place at every showing.
    legend_->Moved = false;
    // Repeated in UpdatePreferences, so the option takes effect both at a showing and after a
    // change in the dialog.
    toolBar_->setVisible(!State().speciesCurvesOptions.HideToolBar);
}

void TSpeciesCurvesGraphForm::showAgain() {
    // The range is the window's own and starts from the data at every show.
    TurnOffSubRange();
}

// The message is built from the result whether the read succeeded or not.
DataFileRead TSpeciesCurvesGraphForm::readFile(const std::string& path,
                                               const std::function<bool()>& aborted) {
    const SpeciesAreaReadResult r = readSpeciesAreaFile(path, data_, aborted);
    return {r.ok(), speciesAreaReadMessage(path, r)};
}

// Clearing Moved is enough to send the titles back: the next paint puts unmoved labels in their
// computed places. The legend is not reset here but in startShowing.
void TSpeciesCurvesGraphForm::fileRead() {
    TurnOffSubRange();
    // A new file's titles start from their places.
    titleLabel_->setText(platform::fromFileText(data_.Title));
    for (TMyLabel* l :
         {titleLabel_.get(), subplotsTitleLabel_.get(), static_cast<TMyLabel*>(speciesTitleLabel_.get()),
          static_cast<TMyLabel*>(distanceTitleLabel_.get())})
        l->Moved = false;
}

// Besides dropping the user's range, fills the limits of all three axes from the data, so that
// range_ never keeps those of an earlier file.
void TSpeciesCurvesGraphForm::TurnOffSubRange() {
    range_.UserRange = false;
    for (int slot = 0; slot < 3; ++slot)
        dataRange(data_, State().speciesCurvesOptions, slot, range_.PlotMinimum[slot],
                  range_.PlotMaximum[slot]);
}

// Runs before each paint, not just on resizing, so changes of font, option or range also reach the
// labels.
void TSpeciesCurvesGraphForm::SpeciesCurvesPaintBoxResize() {
    const TSpeciesCurvesOptions& o = State().speciesCurvesOptions;
    const FontsOf<TSpeciesCurvesOptions>& fonts = State().speciesCurvesFonts;
    const QColor fore = toQColor(foregroundColor(State().colorTables, checkedBackground(o.GraphColor)));
    const QSize size = GraphSize();
    const bool ready = Loaded() && !data_.Rows.empty();
    Layout l;
    // Without data the layout keeps its defaults, and ready hides every label and the legend
    // whatever the options say.
    if (ready)
        l = layOut(data_, o, range_, fonts, size);
    const QRect window(QPoint(0, 0), size);
    const auto place = [&](TMyLabel& label, bool shown, const QRect& at, const QFont& font) {
        label.setFont(font);
        label.FontColor = fore;
        label.Visible = ready && shown;
        // A dragged title that no longer fits wholly in the window, for example after shrinking
        // it, loses its place. The test below is separate and not an else, so the title goes back
        // to its computed place in the same pass.
        if (label.Moved && !window.contains(label.bounds()))
            label.Moved = false;
        if (!label.Moved) {
            // Centres the label on its strip, even when its text is longer than the one measured.
            // A strip at 200 of width 100 and a label 140 wide give 200 - 20 = 180.
            label.Left = at.left() + (at.width() - label.Width) / 2;
            label.Top = at.top();
        }
    };
    const auto placeVertical = [&](TMyVerticalLabel& label, bool shown, const QRect& at, const QFont& font) {
        label.Font = font;
        // Measured from the label's present text, which may have been edited and differ from the
        // caption layOut measured. The sizes must be set before bounds() is tested.
        label.TextLength = QFontMetrics(font).horizontalAdvance(label.text());
        label.Width = QFontMetrics(font).height();
        label.Height = label.TextLength + 3;
        label.FontColor = fore;
        label.Visible = ready && shown;
        if (label.Moved && !window.contains(label.bounds()))
            label.Moved = false;
        if (!label.Moved) {
            label.Left = at.left();
            label.Top = at.top() + (at.height() - label.Height) / 2;
        }
    };
    place(*titleLabel_, l.titleShown, l.title, makeGraphFont(fonts[0]));
    place(*subplotsTitleLabel_, l.subplotsTitleShown, l.subplotsTitle, makeGraphFont(fonts[1]));
    placeVertical(*speciesTitleLabel_, l.speciesTitleShown, l.speciesTitle, makeGraphFont(fonts[1]));
    placeVertical(*distanceTitleLabel_, l.distanceTitleShown, l.distanceTitle, makeGraphFont(fonts[1]));
    // The legend keeps a place the user dragged it to inside the plot area.
    const QRect plot(l.plotLeft, l.plotBottom - l.plotHeight, l.plotWidth, l.plotHeight);
    legend_->Visible = ready && l.legendShown;
    // The size follows fonts and options, so it is set even for a dragged legend, and before its
    // bounds are tested against the plot.
    legend_->Width = l.legend.width();
    legend_->Height = l.legend.height();
    if (legend_->Moved && !plot.contains(legend_->bounds()))
        legend_->Moved = false;
    if (!legend_->Moved) {
        legend_->Left = l.legend.left();
        legend_->Top = l.legend.top();
    }
}

void TSpeciesCurvesGraphForm::TextSpeedButtonClick() {
    if (!Loaded())
        return;
    const int background = checkedBackground(State().speciesCurvesOptions.GraphColor);
    textLabels_->Add(makeGraphFont(State().speciesCurvesFonts[4]),
                     toQColor(foregroundColor(State().colorTables, background)), QPoint(3, 3));
}

// Draws from back to front: background, curves, frame, ticks, titles, legend, text labels. The
// flag printing makes frames and ticks one pixel thicker; output also draws the titles and text
// labels, which on the screen are shown separately.
void TSpeciesCurvesGraphForm::PaintAndDraw(QPainter& painter, const QSize& size, bool bw, bool printing,
                                           bool output) const {
    const TSpeciesCurvesOptions& o = State().speciesCurvesOptions;
    const FontsOf<TSpeciesCurvesOptions>& fonts = State().speciesCurvesFonts;
    const int background = checkedBackground(o.GraphColor);
    const TColor fore = foregroundColor(State().colorTables, background);
    GdiCanvas c(painter);
    // Filled before the data is tested, so an empty window still gets its background.
    c.fillRect(0, 0, size.width(), size.height(), backgroundColor(State().colorTables, background, bw));
    if (!Loaded() || data_.Rows.empty())
        return;
    const Layout l = layOut(data_, o, range_, fonts, size);
    // In a window too small for its titles and labels the plot size drops to zero or below, and
    // the scales would turn negative.
    if (l.plotWidth <= 0 || l.plotHeight <= 0)
        return;
    const auto colorCode = [&](int index) { return CurveColor(index, background, bw, o.GrayScale); };

    // Curves.
    struct CurveDraw {
        bool on;
        SpeciesCurve curve;
        int color, weight, style, slot;
    };
    // A file without distance data turns off all three distance curves, whatever the options say.
    const bool dist = !data_.NoDistanceCurve;
    // The table's order is the drawing order: the confidence limits come after the means and cover
    // them where they cross. Upper and lower limits share one option, colour, weight and style.
    const CurveDraw curves[] = {
        {o.SpeciesPlot, SpeciesCurve::SpeciesMean, o.SpeciesColor, o.WeightSpeciesLine, o.SpeciesStyle,
         SpeciesAxisSlot},
        {dist && o.DistancePlot, SpeciesCurve::DistanceMean, o.DistanceColor, o.WeightDistanceLine,
         o.DistanceStyle, DistanceAxisSlot},
        {o.SpeciesConfidencePlot, SpeciesCurve::SpeciesUpper, o.SpeciesConfidenceColor,
         o.WeightSpeciesConfidenceLine, o.SpeciesConfidenceStyle, SpeciesAxisSlot},
        {o.SpeciesConfidencePlot, SpeciesCurve::SpeciesLower, o.SpeciesConfidenceColor,
         o.WeightSpeciesConfidenceLine, o.SpeciesConfidenceStyle, SpeciesAxisSlot},
        {dist && o.DistanceConfidencePlot, SpeciesCurve::DistanceUpper, o.DistanceConfidenceColor,
         o.WeightDistanceConfidenceLine, o.DistanceConfidenceStyle, DistanceAxisSlot},
        {dist && o.DistanceConfidencePlot, SpeciesCurve::DistanceLower, o.DistanceConfidenceColor,
         o.WeightDistanceConfidenceLine, o.DistanceConfidenceStyle, DistanceAxisSlot},
    };
    for (const CurveDraw& cd : curves) {
        if (!cd.on)
            continue;
        c.setPen(colorCode(cd.color), std::max<int>(1, cd.weight));
        // Reset once for each curve and not for each segment, so the dash pattern can run on
        // through the data points instead of starting again at every one.
        dashState().reset();
        bool first = true;
        for (const CurvePoint& pt : curvePoints(data_, l.scales, cd.curve)) {
            const int x = l.x(pt.k), y = l.y(cd.slot, pt.value);
            if (first) {
                c.moveTo(x, y);
                first = false;
            } else {
                // Both branches leave the pen at the point just handled, so its position is the
                // start of the next segment.
                const QPoint from = c.penPos();
                DrawDashedLine(c, from.x(), from.y(), x, y, std::clamp<int>(cd.style, 0, 4));
                c.moveTo(x, y);
            }
        }
    }

    // Frame: four bars just outside the plot rectangle.
    const int f = o.WeightFrame + (printing ? 1 : 0);
    const int top = l.plotBottom - l.plotHeight, right = l.plotLeft + l.plotWidth;
    // The top and bottom bars include the corners and the side bars only fill the gap between
    // them. With plotLeft 50, right 450 and f = 2 the top bar runs from 48 to 452. A thicker
    // printed frame grows outwards and covers none of the plot.
    c.fillRect(l.plotLeft - f, top - f, right + f, top, fore);
    c.fillRect(l.plotLeft - f, l.plotBottom, right + f, l.plotBottom + f, fore);
    c.fillRect(l.plotLeft - f, top, l.plotLeft, l.plotBottom, fore);
    c.fillRect(right, top, right + f, l.plotBottom, fore);

    // Ticks and tick labels.
    const QFont tickFont = makeGraphFont(fonts[2]);
    const QFontMetrics fm(tickFont);
    c.setFont(tickFont);
    c.setTextColor(fore);
    c.setTextBackground(false);
    const int tw = o.WeightTicks + (printing ? 1 : 0);
    // Pixels between neighbouring ticks: range 50, scale 8 and 5 intervals give 80. With no
    // intervals the result is 0 and the division is avoided.
    const auto spacing = [&](int slot) {
        const AxisScale& a = l.scales.axis[slot];
        return a.count > 0 ? a.range * l.scale[slot] / a.count : 0.0;
    };
    if (o.TickMarks) {
        const auto vertical = [&](int slot, bool leftSide) {
            const double sp = spacing(slot);
            const AxisScale& a = l.scales.axis[slot];
            const int out = leftSide ? l.tickOutLeft : l.tickOutRight;
            const int in = leftSide ? l.tickInLeft : l.tickInRight;
            // The outer side of the frame. Outward ticks start here, so their visible length does
            // not depend on the frame's weight.
            const int edge = leftSide ? l.plotLeft - o.WeightFrame : right + o.WeightFrame;
            for (int j = 0; j <= a.count; ++j) {
                // Uses the same 6 pixel inset as Layout::y, so ticks line up with the curves. Each
                // position is rounded from j * sp, which keeps errors from adding up: a spacing of
                // 33.4 gives 33, 67 and 100, where adding a rounded 33 would end at 99.
                const int y = l.plotBottom - l.tickInBottom - 6 - static_cast<int>(std::lround(j * sp));
                if (leftSide)
                    c.fillRect(edge - out, y - tw / 2, l.plotLeft + in, y - tw / 2 + tw, fore);
                else
                    c.fillRect(right - in, y - tw / 2, edge + out, y - tw / 2 + tw, fore);
            }
            if (!o.TickLabels)
                return;
            for (const auto& [j, text] : tickLabels(a, labelStep(a, fm, false, sp, o.LabelEveryOtherTick))) {
                const int y = l.plotBottom - l.tickInBottom - 6 - static_cast<int>(std::lround(j * sp));
                const int w = fm.horizontalAdvance(text);
                // Labels on the left end 6 pixels before the tick, so they are aligned to the
                // right; those on the right side start 6 pixels after it.
                const int x = leftSide ? edge - out - 6 - w : edge + out + 6;
                c.textOut(x, y - fm.height() / 2, text);
            }
        };
        if (l.scales.SpeciesAxisShown)
            vertical(SpeciesAxisSlot, true);
        if (l.scales.DistanceAxisShown)
            vertical(DistanceAxisSlot, false);
        const AxisScale& a = l.scales.axis[SubplotsAxis];
        const double sp = spacing(SubplotsAxis);
        const int edge = l.plotBottom + o.WeightFrame;
        for (int j = 0; j <= a.count; ++j) {
            const int x = l.plotLeft + l.tickInLeft + 6 + static_cast<int>(std::lround(j * sp));
            // Subtracting half the weight and adding it whole keeps odd weights exact: weight 3
            // covers x - 1 up to, but not including, x + 2.
            c.fillRect(x - tw / 2, l.plotBottom - l.tickInBottom, x - tw / 2 + tw, edge + l.tickOutBottom,
                       fore);
        }
        if (o.TickLabels)
            for (const auto& [j, text] : tickLabels(a, labelStep(a, fm, true, sp, o.LabelEveryOtherTick))) {
                const int x = l.plotLeft + l.tickInLeft + 6 + static_cast<int>(std::lround(j * sp));
                // The frame weight inside edge is taken off again, leaving plotBottom +
                // tickOutBottom + 6. With plotBottom 400, frame 2 and outward ticks of 4 the text
                // starts at 402 + 4 + 6 - 2 = 410.
                c.textOut(x - fm.horizontalAdvance(text) / 2, edge + l.tickOutBottom + 6 - o.WeightFrame,
                          text);
            }
    }

    // Titles: on the screen they are labels of their own; on output they
    // are drawn where the labels lie.
    if (output) {
        for (const TMyLabel* t : {titleLabel_.get(), subplotsTitleLabel_.get()})
            if (t->Visible) {
                c.setFont(t->Font);
                c.setTextColor(fore);
                c.textOut(t->Left, t->Top, t->text());
            }
        for (const TMyVerticalLabel* t : {speciesTitleLabel_.get(), distanceTitleLabel_.get()})
            if (t->Visible)
                t->PaintRotated(painter);
    }

    // legend_.
    if (l.legendShown && legend_->Visible) {
        // Uses the legend's own bounds and not those of the layout, because the user may have
        // dragged it.
        const QRect box = legend_->bounds();
        // Printing thickens an existing frame but does not create one. The text offsets below use
        // the layout's weight, so the entries stay where they are on the screen.
        const int lf = l.legendFrame + (printing && l.legendFrame > 0 ? 1 : 0);
        // Drawn after the curves, so an opaque legend hides the parts of them that lie beneath it.
        if (!o.TransparentLegends)
            c.fillRect(box.left(), box.top(), box.left() + box.width(), box.top() + box.height(),
                       backgroundColor(State().colorTables, background, bw));
        if (o.ShowLegendFrame && lf > 0) {
            c.fillRect(box.left(), box.top(), box.left() + box.width(), box.top() + lf, fore);
            c.fillRect(box.left(), box.top() + box.height() - lf, box.left() + box.width(),
                       box.top() + box.height(), fore);
            c.fillRect(box.left(), box.top(), box.left() + lf, box.top() + box.height(), fore);
            c.fillRect(box.left() + box.width() - lf, box.top(), box.left() + box.width(),
                       box.top() + box.height(), fore);
        }
        const QFont legendFont = makeGraphFont(fonts[3]);
        const QFontMetrics lfm(legendFont);
        c.setFont(legendFont);
        int y = box.top() + l.legendFrame + 6;
        // Captures y by reference and moves it down after each entry, so the order of the calls is
        // the order in the legend. The sample line runs from 6 to 54 pixels inside the frame and
        // the text starts at 60.
        const auto entry = [&](const QString& text, int color, int weight, int style) {
            const int mid = y + lfm.height() / 2;
            c.setPen(colorCode(color), std::max(1, weight));
            dashState().reset();
            c.moveTo(box.left() + l.legendFrame + 6, mid);
            DrawDashedLine(c, box.left() + l.legendFrame + 6, mid, box.left() + l.legendFrame + 54, mid,
                           std::clamp(style, 0, 4));
            c.textOut(box.left() + l.legendFrame + 60, y, text);
            y += lfm.height() + 6;
        };
        if (l.scales.SpeciesAxisShown)
            entry(QStringLiteral("Species"), o.SpeciesColor, o.WeightSpeciesLine, o.SpeciesStyle);
        if (l.scales.DistanceAxisShown)
            entry(QStringLiteral("Distance"), o.DistanceColor, o.WeightDistanceLine, o.DistanceStyle);
    }
    if (output)
        textLabels_->DrawOnOutput(painter, bw, toQColor(fore), QPoint());
}

// Range and options are stored only after the dialog was accepted; on Cancel neither Store nor the
// repaint is reached.
void TSpeciesCurvesGraphForm::RangeButtonClick() {
    if (!Loaded())
        return;
    TZoomSpeciesAreaForm form(data_, State().speciesCurvesOptions, range_, this);
    if (runDialog(form) != QDialog::Accepted)
        return;
    form.Store(range_, State().speciesCurvesOptions);
    PaintBox()->update();
}

void TSpeciesCurvesGraphForm::PreferencesSpeedButtonClick() {
    TSpeciesCurvesOptionsForm form(
        State(), data_.NoDistanceCurve, preferencesPage(), [this] { UpdatePreferences(); }, this);
    const int result = runDialog(form);
    // Read back whatever the result, so the dialog opens on the same page next time even after
    // Cancel.
    preferencesPage() = form.Page();
    if (result == QDialog::Accepted)
        UpdatePreferences();
}

// Also handed to the dialog as its callback while it is open. The repaint places the labels anew,
// so no separate call for that is needed.
void TSpeciesCurvesGraphForm::UpdatePreferences() {
    toolBar_->setVisible(!State().speciesCurvesOptions.HideToolBar);
    PaintBox()->update();
}

} // namespace graphs
