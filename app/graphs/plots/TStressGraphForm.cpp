/*
 * Draws the NMS scree plot, on the screen and on output devices, from stress records read out of a
 * file. Reading fills data_ and fileRead takes the starting top of the stress axis from it; the
 * paint box and the output both go through PaintAndDraw, which calls LayOut first and draws from
 * the Layout it returns. LayOut is more than a calculation: it rounds scaleMaximum_, writes the
 * legend box and places the titles, so painting changes shared state. The preferences dialog works
 * on the same options and on scaleMaximum_ by reference, and a repaint is enough to show its
 * changes.
 */
#include "graphs/plots/TStressGraphForm.h"

#include "graphs/common/core/GraphState.h"
#include "graphs/common/GdiCanvas.h"
#include "graphs/common/GraphOutput.h"
#include "graphs/common/GraphOutputOptions.h"
#include "graphs/common/GraphSizePanel.h"
#include "graphs/common/LabelDragController.h"
#include "graphs/common/PlotDrawing.h"
#include "graphs/common/PreferencesFileCommands.h"
#include "graphs/common/TLegendPlot.h"
#include "graphs/common/TMyLabel.h"
#include "graphs/common/core/ColorTables.h"
#include "graphs/common/core/TStressOptions.h"
#include "graphs/plots/PlotTitleLabels.h"
#include "graphs/plots/TStressOptionsForm.h"
#include "graphs/plots/core/StressAxis.h"
#include "help/HelpService.h"
#include "platform/SystemSeams.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QFontMetrics>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace graphs {

namespace {

// The two function templates at the end are instantiated with the stress options and stress fonts
// members, so option files are read into and written from these two records of GraphState.
DataFileKind stressFileKind() {
    return {QStringLiteral("NMS Scree Plot - "),
            QStringLiteral("Save NMS Stress As"),
            QStringLiteral("NMS Stress file (*.str);;All files (*.*)"),
            QStringLiteral("str"),
            QStringLiteral("NMS Scree Plot option file (*.op6)"),
            QStringLiteral("op6"),
            readStatePreferences<&GraphState::stressOptions, &GraphState::stressFonts>,
            writeStatePreferences<&GraphState::stressOptions, &GraphState::stressFonts>};
}

using platform::MsgKind;

// nearbyint follows the current rounding mode, to nearest by default: 2.5 gives 2 and 3.5 gives 4,
// where std::lround would give 3 and 4.
int stressRound(double v) {
    return static_cast<int>(std::nearbyint(v)); // halves to the even neighbour
}

// A symbol code packs two numbers: the remainder by 32 is the size, and the callers pass code / 32
// to DrawPlotSymbol next to it. Code 70 gives 2 and size 6.
int symbolSize(int code) {
    return code % 32;
}

// The order matters, as LayOut and PaintAndDraw use bare indices: 0 heads the randomized block, 1
// to 3 are its rows from top to bottom, 4 heads the real data block.
const char* const kLegendTexts[5] = {"Randomized Data", "Maximum", "Mean", "Minimum", "Real Data"};

} // namespace

// k is the zero-based record index. The product is rounded before the whole-pixel offsets are
// added: k = 1, XStep 112.8, FrameLeft 30 and XOffset 20 give 113 + 30 + 20 = 163.
int TStressGraphForm::Layout::x(int k) const {
    return stressRound(k * XStep) + FrameLeft + XOffset;
}

// Pixel rows grow downwards, so stress is subtracted from the bottom edge. YOffset is negative and
// lifts zero stress off the frame: FrameBottom 400, YScale 7.28 and YOffset -20 put stress 25 at
// 400 - 182 - 20 = 198.
int TStressGraphForm::Layout::y(float stress) const {
    return FrameBottom - stressRound(stress * YScale) + YOffset;
}

// The order of creation counts: the paint box must exist before the titles are attached to it, and
// the legend box before its raw pointer is handed to them.
TStressGraphForm::TStressGraphForm(GraphState& state, tavrel::app::AppFolders& folders,
                                   tavrel::app::WindowPlace& previewPlace, QWidget* parent)
    : DataFileGraphWindow(state, stressFileKind(), folders, previewPlace, parent) {
    setWindowTitle(QStringLiteral("NMS Scree Plot"));
    help::connectHelp(*this, nullptr, help::NmsScreePlot); // F1: the window's page
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    menuBar_ = new QMenuBar(this);
    layout->setMenuBar(menuBar_);
    makeGraphBox("StressPaintBox", [this](QPainter& p, const QSize& size) { PaintAndDraw(p, size, false); });
    layout->addWidget(PaintBox(), 1);
    legendBox_ = std::make_unique<TLegendPlot>();
    titles_ = PlotTitleLabels::OnSurface(PaintBox(), State().graphDrawState, legendBox_.get(),
                                         [this] { return Loaded(); });
    buildOutput();
    buildCommands();
    // Pictures take the graph with a 12-pixel margin each way.
    ShowSizeWhileResizing(
        State().outputSettings, [this] { return Loaded() ? GraphSize() + QSize(12, 12) : QSize(); },
        [this] { update(); });
    resize(640, 480);
}

// The drag controller was given raw pointers to the labels in TextClick, so they are taken out of
// it while the labels still exist. The titles go before their host, the paint box, is
// unregistered.
TStressGraphForm::~TStressGraphForm() {
    for (auto& label : textLabels_)
        LabelDragController::instance().removeLabel(PaintBox(), label.get());
    LabelDragController::instance().removeLegend(PaintBox(), legendBox_.get());
    titles_.reset();
    LabelDragController::instance().unregisterHost(PaintBox());
}

void TStressGraphForm::buildOutput() {
    GraphOutputSource src;
    // The free text labels are painted here, after the drawing, because PaintAndDraw does not draw
    // them. Hidden ones are skipped.
    src.draw = [this](QPainter& p, bool bw, OutputTarget target) {
        PaintAndDraw(p, GraphSize(), bw, target == OutputTarget::Printer);
        for (const auto& label : textLabels_)
            if (label->Visible)
                label->paint(p);
    };
    src.size = [this] { return Loaded() ? GraphSize() : QSize(); };
    bindOutputOptions(src, State().colorTables, State().stressOptions);
    src.saveType = pictureSaveTypeSlot();
    // src is moved away here, so its fields must all be filled in before this call.
    SetOutput(State().outputSettings, std::move(src));
}

void TStressGraphForm::buildCommands() {
    addDataFileMenus(menuBar_, [this] { TextClick(); });
    QMenu* options = AddMenu(menuBar_, QStringLiteral("&Options"), "OptionsMenu");
    AddCommand(options, "Preferences", QStringLiteral("&Preferences"), [this] { Preferences1Click(); });
    AddHelpMenu(menuBar_);
}

// Clearing the flag is enough for the legend: the next LayOut then ignores the stored Left and Top
// and computes the corner position again.
void TStressGraphForm::startShowing() {
    legendBox_->Moved = false; // the legend starts in its corner at every showing
    titles_->ForgetMoves();
}

// The reader writes straight into data_; r carries the outcome, from which the success flag and
// the message are made.
DataFileRead TStressGraphForm::readFile(const std::string& path, const std::function<bool()>& aborted) {
    const StressReadResult r = readStressFile(path, data_, aborted);
    return {r.ok(), stressReadMessage(path, r)};
}

// Sets the axis top for a new file, 1 when there are no records. LayOut may still round it, and
// replaces a value of 0 or less.
void TStressGraphForm::fileRead() {
    scaleMaximum_ = data_.Records.empty() ? 1.0f : data_.MaxRandomStress;
}

// Works from the surface inwards: margins and frame weight first, then strips for ticks, tick
// labels and titles, then the legend, and the scales last because they need the final frame size.
// A strip at the left moves FrameLeft and shrinks the width; one at the bottom raises FrameBottom
// and shrinks the height. Both halves of each such pair must change together, or the opposite edge
// moves too.
TStressGraphForm::Layout TStressGraphForm::LayOut(const QSize& size) {
    const TStressOptions& o = State().stressOptions;
    const FontsOf<TStressOptions>& fonts = State().stressFonts;
    Layout l;
    const int W = o.WeightFrame, CW = size.width(), CH = size.height();
    // The frame bars lie outside this rectangle, with 6 pixels left beyond them. With W = 2 and a
    // width of 640, FrameLeft is 8 and FrameWidth 624, so the right edge is at 632 and 2 + 6
    // pixels remain.
    l.FrameHeight = CH - 2 * W - 12;
    l.FrameWidth = CW - 2 * W - 12;
    l.FrameLeft = W + 6;
    l.FrameBottom = CH - W - 6;
    const bool randomCurves = data_.Both && (o.RandomizedLinesPlot || o.RandomizedSymbolsPlot);
    const bool realCurves = o.RealDataLinesPlot || o.RealDataSymbolsPlot;
    // a becomes the largest symbol size in use plus one, or 0 without symbols. Sizes 6 and 9 give
    // 10, which the scales below keep free at both ends so that symbols on the outermost points
    // stay inside the frame.
    int a = 0;
    if (data_.Both && o.RandomizedSymbolsPlot)
        a = symbolSize(o.RandomizedSymbol);
    if (o.RealDataSymbolsPlot)
        a = std::max(a, symbolSize(o.RealDataSymbol));
    if (a > 0)
        ++a;
    const int n = std::max(data_.DimensionCount, 1);
    if (o.TickMarks) {
        // Tick type 0 draws inside the frame, 1 outside and 2 both ways. Outer ticks take their
        // length from the frame; inner ones are allowed for in the scales further down.
        if (o.TickType == 0 || o.TickType == 2)
            l.InnerTick = 4;
        if (o.TickType == 1 || o.TickType == 2)
            l.OuterTick = 4;
        l.FrameWidth -= l.OuterTick;
        l.FrameHeight -= l.OuterTick;
        l.FrameLeft += l.OuterTick;
        l.FrameBottom -= l.OuterTick;
        const StressAxis axis = roundStressAxis(scaleMaximum_);
        // The rounded top is kept in the member, so the next layout starts from it and the
        // preferences dialog shows it.
        scaleMaximum_ = axis.Maximum;
        l.TickInterval = axis.TickInterval;
        l.IntervalCount = axis.IntervalCount;
        if (o.TickLabels) {
            const QFontMetrics fm(makeGraphFont(fonts[2]));
            int widest = 0;
            // The end label at k = IntervalCount is measured too, since there is one more tick
            // than there are intervals.
            for (int k = 0; k <= l.IntervalCount; ++k)
                widest = std::max(widest, fm.horizontalAdvance(QString::number(k * l.TickInterval)));
            l.FrameLeft += widest + 6;
            l.FrameWidth -= widest + 6;
            // Every dimensionality's label is measured: as many as the file names.
            l.FrameBottom -= fm.height() + 6;
            l.FrameHeight -= fm.height() + 6;
        }
    }
    const QFontMetrics titleFm(makeGraphFont(fonts[0])), axisFm(makeGraphFont(fonts[1]));
    // The graph title stands above the frame, so only the height shrinks: FrameBottom stays and
    // the top edge moves down.
    if (o.StressTitle)
        l.FrameHeight -= titleFm.height() + 6;
    if (o.DimensionsAxisTitle) {
        l.FrameHeight -= axisFm.height() + 6;
        l.FrameBottom -= axisFm.height() + 6;
    }
    if (o.StressAxisTitle) {
        l.FrameWidth -= axisFm.height() + 6;
        l.FrameLeft += axisFm.height() + 6;
    }
    // The legend (top right inside the frame).
    if (o.ShowLegend) {
        const QFontMetrics fm(makeGraphFont(fonts[3]));
        const int L = o.ShowLegendFrame ? o.WeightLegendFrame : 0;
        // s is the room on each side of a legend symbol's centre, and later the cap on its size. A
        // font 20 pixels high gives 4; heights up to 13 give 0. PaintAndDraw repeats this and the
        // width formulas below, so both places must change together or the text no longer fits the
        // box.
        const int s = std::max(0, (fm.height() - 12) / 2);
        int H = 0, Wr = 0, G = 0, Wreal = 0;
        if (randomCurves) {
            // Four rows: the heading and the maximum, mean and minimum rows.
            H = 4 * (fm.height() + 6);
            int Wm = 0;
            for (int i = 1; i <= 3; ++i)
                Wm = std::max(Wm, fm.horizontalAdvance(QString::fromLatin1(kLegendTexts[i])));
            // The block is as wide as its widest row, which is symbol room, a gap of 6 and text,
            // or as its heading if that is wider.
            Wr = std::max(2 * s + Wm + 6, fm.horizontalAdvance(QString::fromLatin1(kLegendTexts[0])));
            G = realCurves ? 12 : 0;
        }
        if (realCurves) {
            // The two blocks stand side by side, so the taller one sets the height. H is above one
            // text line just when the randomized block has set it; at a font height of 16 that
            // block needs 88, the real data alone 2 * 16 + 12 = 44.
            if (fm.height() > H)
                H += 2 * fm.height() + 12;
            Wreal = std::max(4 * (s + 6), fm.horizontalAdvance(QString::fromLatin1(kLegendTexts[4])));
        }
        if (randomCurves || realCurves) {
            // With L = 1, Wreal = 60, G = 12 and Wr = 80 the box is 2 + 60 + 12 + 80 + 12 = 166
            // wide; the last 12 is the inner margin of 6 at each side.
            const int w = 2 * L + Wreal + G + Wr + 12, h = 2 * L + H + 6;
            int left = l.FrameLeft + l.FrameWidth - w - 12, top = l.FrameBottom - l.FrameHeight + 12;
            // A dragged legend keeps each coordinate while the box still fits along it.
            if (legendBox_->Moved) {
                // A coordinate that no longer fits falls back to the corner position, not to the
                // nearest edge. A box 166 wide on a surface of 640 keeps Left from 0 to 474.
                if (legendBox_->Left >= 0 && legendBox_->Left <= CW - w)
                    left = legendBox_->Left;
                if (legendBox_->Top >= 0 && legendBox_->Top <= CH - h)
                    top = legendBox_->Top;
            }
            l.Legend = QRect(left, top, w, h);
        }
    }
    // The box is written at every layout. With the legend off the rectangle is empty, so position
    // and size become 0 and the box is hidden.
    legendBox_->Left = l.Legend.left();
    legendBox_->Top = l.Legend.top();
    legendBox_->Width = l.Legend.width();
    legendBox_->Height = l.Legend.height();
    legendBox_->Visible = o.ShowLegend && !l.Legend.isEmpty();
    // Keeps the division below from meeting zero and the axis from turning upside down.
    if (scaleMaximum_ <= 0)
        scaleMaximum_ = 1;
    // Pixels per unit of stress, after taking off symbol room and 6 pixels at both ends and the
    // inner tick at one. Height 400, a = 10, InnerTick 4 and a top of 50 give 364 / 50 = 7.28; the
    // offset of -20 then leaves the top value 16 pixels below the frame's upper edge.
    l.YScale = (l.FrameHeight - 2 * a - l.InnerTick - 12) / static_cast<double>(scaleMaximum_);
    l.YOffset = -a - l.InnerTick - 6;
    // n points have n - 1 gaps: width 600 with the same a and tick and 6 dimensions gives 564 / 5
    // = 112.8. A single point divides by 1 and stands at XOffset.
    l.XStep = (l.FrameWidth - 2 * a - l.InnerTick - 12) / static_cast<double>(n >= 2 ? n - 1 : 1);
    l.XOffset = l.InnerTick + a + 6;
    // Pixels between two stress ticks, 364 / 5 = 72.8 in the example with five intervals. It stays
    // 0 while ticks are off, as IntervalCount is then 0.
    if (l.IntervalCount > 0)
        l.TickSpacing = scaleMaximum_ * l.YScale / l.IntervalCount;
    // The titles: the graph title and "Dimensions" centred over the frame
    // at the top and the bottom, "Stress" at the left centred on the frame.
    const QColor fore = toQColor(foregroundColor(State().colorTables, checkedBackground(o.GraphColor)));
    const QRect client(QPoint(0, 0), size);
    const int centreX = l.FrameLeft + l.FrameWidth / 2;
    const QFont titleFont = makeGraphFont(fonts[0]), axisFont = makeGraphFont(fonts[1]);
    const QString title = platform::fromFileText(data_.Title), dimensions = QStringLiteral("Dimensions"),
                  stress = QStringLiteral("Stress");
    titles_->Place(PlotTitleLabels::Title, title, titleFont, fore,
                   QPoint(centreX - titleFm.horizontalAdvance(title) / 2, 6), o.StressTitle, client);
    titles_->Place(PlotTitleLabels::Across, dimensions, axisFont, fore,
                   QPoint(centreX - axisFm.horizontalAdvance(dimensions) / 2, CH - axisFm.height() - 6),
                   o.DimensionsAxisTitle, client);
    // This title runs upwards, so its text length counts along the height. FrameBottom 400, height
    // 300 and length 40 give a top of 400 - 130 - 40 = 230; the text ends at 270, centred on the
    // frame's middle at 250.
    const int stressLength = axisFm.horizontalAdvance(stress) + 3;
    titles_->Place(PlotTitleLabels::Up, stress, axisFont, fore,
                   QPoint(6, l.FrameBottom - (l.FrameHeight - stressLength) / 2 - stressLength),
                   o.StressAxisTitle, client);
    lastLayout_ = l;
    return l;
}

// The order of drawing decides what covers what: curves, frame, ticks, titles, and the legend
// last, so that an opaque legend hides the curves behind it. The layout is made anew for the given
// size at each call with a file loaded.
void TStressGraphForm::PaintAndDraw(QPainter& painter, const QSize& size, bool bw, bool printing) {
    const TStressOptions& o = State().stressOptions;
    const FontsOf<TStressOptions>& fonts = State().stressFonts;
    const int background = checkedBackground(o.GraphColor);
    const TColor fore = foregroundColor(State().colorTables, background);
    GdiCanvas c(painter);
    // Filled before the check for a loaded file, so an empty window still gets its background.
    c.fillRect(0, 0, size.width(), size.height(), backgroundColor(State().colorTables, background, bw));
    if (!Loaded())
        return;
    const Layout l = LayOut(size);
    // On a small surface the strips can use up the whole frame; nothing but the background is
    // drawn then.
    if (l.FrameWidth <= 0 || l.FrameHeight <= 0)
        return;
    const auto colorCode = [&](int index) { return CurveColor(index, background, bw, o.GrayScale); };
    // The dash state is reset for each segment, so its pattern does not depend on what was drawn
    // before. Styles outside 0 to 4 are clamped.
    const auto line = [&](int x1, int y1, int x2, int y2, int style) {
        dashState().reset();
        c.moveTo(x1, y1);
        DrawDashedLine(c, x1, y1, x2, y2, std::clamp(style, 0, 4));
        c.moveTo(x2, y2);
    };
    const auto& recs = data_.Records;
    // 1-2: randomized lines and symbols.
    if (data_.Both && o.RandomizedLinesPlot) {
        c.setPen(colorCode(o.RandomizedLineColor), std::max<int>(1, o.WeightRandomizedLine));
        // The position comes from the record's index, not from a value in it: record 0 stands over
        // the tick labelled 1. The records must therefore be in order of dimensionality, without
        // gaps.
        for (std::size_t k = 0; k < recs.size(); ++k) {
            const int x = l.x(static_cast<int>(k));
            line(x, l.y(recs[k].RandomMinimum), x, l.y(recs[k].RandomMaximum), o.RandomizedStyle);
        }
    }
    if (data_.Both && o.RandomizedSymbolsPlot) {
        for (std::size_t k = 0; k < recs.size(); ++k) {
            const int x = l.x(static_cast<int>(k));
            for (float v : {recs[k].RandomMinimum, recs[k].RandomMean, recs[k].RandomMaximum})
                DrawPlotSymbol(c, QPoint(x, l.y(v)), o.RandomizedSymbol / 32, symbolSize(o.RandomizedSymbol),
                               colorCode(o.RandomizedSymbolColor));
        }
    }
    // 3-4: the real data.
    if (o.RealDataLinesPlot && recs.size() > 1) {
        c.setPen(colorCode(o.RealDataLineColor), std::max<int>(1, o.WeightRealDataLine));
        for (std::size_t k = 1; k < recs.size(); ++k)
            line(l.x(static_cast<int>(k - 1)), l.y(recs[k - 1].RealStress), l.x(static_cast<int>(k)),
                 l.y(recs[k].RealStress), o.RealDataStyle);
    }
    if (o.RealDataSymbolsPlot)
        for (std::size_t k = 0; k < recs.size(); ++k)
            DrawPlotSymbol(c, QPoint(l.x(static_cast<int>(k)), l.y(recs[k].RealStress)),
                           o.RealDataSymbol / 32, symbolSize(o.RealDataSymbol),
                           colorCode(o.RealDataSymbolColor));
    // 5: the frame, four bars outside the frame rectangle.
    const int F = o.WeightFrame + (printing ? 1 : 0);
    const int left = l.FrameLeft, right = l.FrameLeft + l.FrameWidth, top = l.FrameBottom - l.FrameHeight,
              bottom = l.FrameBottom;
    // fillRect takes two corners, not a width and a height. The side bars run F past the top and
    // bottom edges and so cover the corners; the horizontal bars overlap them by one pixel.
    c.fillRect(left - F, top - F, left, bottom + F, fore);
    c.fillRect(right, top - F, right + F, bottom + F, fore);
    c.fillRect(left - 1, top - F, right + 1, top, fore);
    c.fillRect(left - 1, bottom, right + 1, bottom + F, fore);
    // 6-7: ticks and tick labels.
    const int n = data_.DimensionCount;
    if (o.TickMarks) {
        const int T = o.WeightTicks + (printing ? 1 : 0);
        // Shifts by half the tick's thickness, so that the bar lies centred on its value: with T =
        // 2 and a value at row 380, y0 is 381 and the bar runs from 379 to 381.
        const double y0 = l.FrameBottom + l.YOffset + T / 2;
        for (int k = 0; k <= l.IntervalCount; ++k) {
            const int yk = stressRound(y0 - k * l.TickSpacing);
            // The tick crosses the frame bar, and reaches past it on a side only when the tick
            // type gave that side a length.
            c.fillRect(left - F - l.OuterTick, yk - T, left + l.InnerTick, yk, fore);
        }
        const double x0 = l.FrameLeft + l.XOffset - T / 2;
        for (int j = 0; j < n; ++j) {
            const int xj = stressRound(x0 + j * l.XStep);
            c.fillRect(xj, bottom - l.InnerTick, xj + T, bottom + F + l.OuterTick, fore);
        }
        if (o.TickLabels) {
            const QFont tickFont = makeGraphFont(fonts[2]);
            const QFontMetrics fm(tickFont);
            c.setFont(tickFont);
            c.setTextColor(fore);
            c.setTextBackground(false);
            for (int k = 0; k <= l.IntervalCount; ++k) {
                // Labels are thinned out only from five intervals up, and zero keeps its label: an
                // interval of 10 up to 50 shows 0, 20 and 40.
                if (o.LabelEveryOtherTick && l.IntervalCount >= 5 && k % 2 == 1)
                    continue;
                const QString text = QString::number(k * l.TickInterval);
                const int yc = stressRound(l.FrameBottom + l.YOffset - k * l.TickSpacing);
                c.textOut(left - F - l.OuterTick - 6 - fm.horizontalAdvance(text), yc - fm.height() / 2,
                          text);
            }
            for (int j = 0; j < n; ++j) {
                // Here the even dimension numbers are dropped, from five dimensions up, leaving 1,
                // 3, 5 and so on.
                if (o.LabelEveryOtherTick && n >= 5 && (j + 1) % 2 == 0)
                    continue;
                const QString text = QString::number(j + 1);
                const int xc = stressRound(l.FrameLeft + l.XOffset + j * l.XStep);
                c.textOut(xc - fm.horizontalAdvance(text) / 2, bottom + F + l.OuterTick + 6, text);
            }
        }
    }
    // 8: titles.
    c.setTextColor(fore);
    c.setTextBackground(false);
    // On the screen the labels paint themselves over the drawing.
    if (painter.device() != PaintBox())
        titles_->DrawOnOutput(painter, toQColor(fore));
    // The legend.
    if (o.ShowLegend && !l.Legend.isEmpty()) {
        const QRect& box = l.Legend;
        const QFont lf = makeGraphFont(fonts[3]);
        const QFontMetrics fm(lf);
        // A printed legend frame is one pixel thicker than LayOut measured. The box keeps its
        // size, and the contents move in by that pixel through x0 and y0.
        const int L = o.ShowLegendFrame ? o.WeightLegendFrame + (printing ? 1 : 0) : 0;
        const int s = std::max(0, (fm.height() - 12) / 2);
        if (!o.TransparentLegends)
            c.fillRect(box.left(), box.top(), box.left() + box.width(), box.top() + box.height(),
                       backgroundColor(State().colorTables, background, bw));
        if (L > 0) {
            // Unlike the plot's frame, these bars lie inside their rectangle, in the room that L
            // reserved.
            c.fillRect(box.left(), box.top(), box.left() + box.width(), box.top() + L, fore);
            c.fillRect(box.left(), box.top() + box.height() - L, box.left() + box.width(),
                       box.top() + box.height(), fore);
            c.fillRect(box.left(), box.top(), box.left() + L, box.top() + box.height(), fore);
            c.fillRect(box.left() + box.width() - L, box.top(), box.left() + box.width(),
                       box.top() + box.height(), fore);
        }
        c.setFont(lf);
        const bool randomCurves = data_.Both && (o.RandomizedLinesPlot || o.RandomizedSymbolsPlot);
        const bool realCurves = o.RealDataLinesPlot || o.RealDataSymbolsPlot;
        const int x0 = box.left() + L + 6, y0 = box.top() + L + 6;
        // Stays 0 without real data curves, so that the randomized block then starts at the left.
        int Wreal = 0;
        if (realCurves) {
            Wreal = std::max(4 * (s + 6), fm.horizontalAdvance(QString::fromLatin1(kLegendTexts[4])));
            const QString t = QString::fromLatin1(kLegendTexts[4]);
            c.textOut(x0 + (Wreal - fm.horizontalAdvance(t)) / 2, y0, t);
            // Leaves s + 6 pixels free at each end of the sample line. As Wreal is at least 4 * (s
            // + 6), the line is at least 2 * s + 12 long.
            const int lineLength = Wreal - 2 * s - 12;
            const int sy = y0 + fm.height() + fm.height() / 2 + 6;
            // With a line, sx is its left end, and a second symbol goes to the right end below.
            // Without one, sx is the middle of the block for a lone symbol.
            const int sx =
                box.left() + (o.RealDataLinesPlot ? L + 6 + (Wreal - lineLength) / 2 : L + 6 + Wreal / 2);
            if (o.RealDataLinesPlot) {
                c.setPen(colorCode(o.RealDataLineColor), std::max<int>(1, o.WeightRealDataLine));
                line(sx, sy, sx + lineLength, sy, o.RealDataStyle);
            }
            if (o.RealDataSymbolsPlot) {
                const int size = std::min(symbolSize(o.RealDataSymbol), s);
                DrawPlotSymbol(c, QPoint(sx, sy), o.RealDataSymbol / 32, size,
                               colorCode(o.RealDataSymbolColor));
                if (o.RealDataLinesPlot)
                    DrawPlotSymbol(c, QPoint(sx + lineLength, sy), o.RealDataSymbol / 32, size,
                                   colorCode(o.RealDataSymbolColor));
            }
        }
        if (randomCurves) {
            int Wm = 0;
            for (int i = 1; i <= 3; ++i)
                Wm = std::max(Wm, fm.horizontalAdvance(QString::fromLatin1(kLegendTexts[i])));
            const int Wr =
                std::max(2 * s + Wm + 6, fm.horizontalAdvance(QString::fromLatin1(kLegendTexts[0])));
            const int G = realCurves ? 12 : 0;
            const int bx = x0 + Wreal + G;
            const QString head = QString::fromLatin1(kLegendTexts[0]);
            c.setFont(lf);
            c.setTextColor(fore);
            c.textOut(bx + (Wr - fm.horizontalAdvance(head)) / 2, y0, head);
            // Distance from the block's left edge to the symbol centres, with the rows centred as
            // a group. Wr = 100, Wm = 60 and s = 4 give 13 + 4 = 17; the text then runs from 27 to
            // 87, leaving 13 at the right as at the left.
            const int t = (Wr - Wm - 6 - 2 * s) / 2 + s;
            const int sampleX = box.left() + t + L + 6 + Wreal + G;
            int centres[3];
            for (int i = 1; i <= 3; ++i) {
                const int ty = y0 + i * (fm.height() + 6);
                c.setTextColor(fore);
                c.textOut(bx + t + s + 6, ty, QString::fromLatin1(kLegendTexts[i]));
                // The row centres are kept so that the sample line can run from the maximum row to
                // the minimum row, with a symbol at each row as in the plot.
                centres[i - 1] = ty + fm.height() / 2;
            }
            if (o.RandomizedLinesPlot) {
                c.setPen(colorCode(o.RandomizedLineColor), std::max<int>(1, o.WeightRandomizedLine));
                line(sampleX, centres[0], sampleX, centres[2], o.RandomizedStyle);
            }
            if (o.RandomizedSymbolsPlot)
                for (int cy : centres)
                    DrawPlotSymbol(c, QPoint(sampleX, cy), o.RandomizedSymbol / 32,
                                   std::min(symbolSize(o.RandomizedSymbol), s),
                                   colorCode(o.RandomizedSymbolColor));
        }
    }
}

// The controller gets the label's raw pointer while textLabels_ owns it. Moving the unique_ptr, or
// growing the vector later, does not move the label itself, so the pointer holds until the
// destructor takes it out.
void TStressGraphForm::TextClick() {
    auto label = std::make_unique<TMyLabel>();
    label->Name = QStringLiteral("TextLabel");
    // Font and colour are taken from the preferences at this moment; UpdatePreferences does not
    // set them again on existing labels.
    label->setFont(makeGraphFont(State().stressFonts[4]));
    label->FontColor =
        toQColor(foregroundColor(State().colorTables, checkedBackground(State().stressOptions.GraphColor)));
    label->setText(QStringLiteral("Enter text and then drag to position"));
    label->Left = 3;
    label->Top = 3;
    label->Visible = true;
    LabelDragController::instance().addLabel(PaintBox(), label.get());
    textLabels_.push_back(std::move(label));
    PaintBox()->update();
}

void TStressGraphForm::Preferences1Click() {
    if (!Loaded())
        return;
    // The dialog gets scaleMaximum_ by reference and can change it while open; the callback
    // repaints the plot without closing the dialog.
    TStressOptionsForm form(
        State(), data_.Both, scaleMaximum_, data_.MaxRandomStress, data_.MaxRealStress, preferencesPage(),
        [this] { UpdatePreferences(); }, this);
    const int result = runDialog(form);
    // The page is remembered and the legend sent back to its corner whichever way the dialog was
    // closed.
    preferencesPage() = form.Page();
    legendBox_->Moved = false;
    if (result == QDialog::Accepted)
        UpdatePreferences();
}

// A repaint is enough, as PaintAndDraw reads the options and lays everything out again.
void TStressGraphForm::UpdatePreferences() {
    PaintBox()->update();
}

} // namespace graphs
