/*
 * Makes, places and removes the labels over the scatterplot, and answers the mouse with hints,
 * toggled labels and menus. The label lists own the labels, while the drag controller is given
 * plain pointers to them, so a label is registered when it is made and must be removed there
 * before it is destroyed. Clicks and the label dialog only change the flags in the model's
 * LabelToggled. PlaceLabels then turns flags, options and a layout into visible labels, and its
 * callers here ask for the repaint.
 */
#include "graphs/plots/ScatterplotLabels.h"

#include "graphs/common/GdiCanvas.h"
#include "graphs/common/LabelDragController.h"
#include "graphs/common/TPtLabelForm.h"
#include "graphs/common/TooManyLabelsMsg.h"
#include "graphs/common/core/ColorTables.h"
#include "graphs/common/core/GraphState.h"
#include "graphs/common/core/GroupCoding.h"
#include "graphs/common/core/TScatterplotOptions.h"
#include "graphs/data/FreeTextLabels.h"
#include "graphs/plots/ScatterplotPainter.h"
#include "matrix/core/SlotTable.h"
#include "matrix/core/TChildParams.h"
#include "platform/TextCodec.h"

#include <QFontMetrics>
#include <QLabel>
#include <QStringList>
#include <QToolTip>

namespace app = tavrel::app;

namespace graphs {

namespace {

// Labels are hidden and not freed, so they keep their dragged offset until they are shown again.
// Empty entries belong to points or categories that were never shown.
void hideAll(std::vector<std::unique_ptr<TMyLabel>>& labels) {
    for (auto& label : labels)
        if (label)
            label->Visible = false;
}

// The label in `slot` when it is shown (made, named and handed to the drag
// controller the first time); null, and the label hidden, when it is not.
TMyLabel* readyLabel(std::unique_ptr<TMyLabel>& slot, bool shown, QWidget* surface, const QString& name) {
    if (!shown) {
        // The label stays in its slot, so a later showing brings it back with its offset and any
        // edited text.
        if (slot)
            slot->Visible = false;
        return nullptr;
    }
    // Built on first need, so points outside the range or in hidden categories cost no label.
    if (!slot) {
        slot = std::make_unique<TMyLabel>();
        if (!name.isEmpty())
            slot->Name = name;
        LabelDragController::instance().addLabel(surface, slot.get());
    }
    return slot.get();
}

// Places a shown label by its anchor, keeping where the user dragged it.
void placeLabel(TMyLabel& label, QPoint anchor, int lift, int shift) {
    // The drag is kept as an offset from the computed place and not as a position, so a dragged
    // label follows its point when the layout changes. Width and height are read here, so font and
    // text must be set before.
    const QPoint drag = label.Offsets(1);
    const ScatterPlace p =
        scatterLabelPlace(anchor.x(), anchor.y(), lift, shift, label.Width, label.Height, drag.x(), drag.y());
    label.Left = p.left;
    label.Top = p.top;
    label.Visible = true;
}

} // namespace

// Names what is drawn at a position, and returns an empty text when the layout is not valid or
// nothing is near. Hits are measured in pixels, but the numbers shown are the plotted values, with
// up to five significant digits.
QString ScatterplotLabels::PointsHint(QPoint at) const {
    const ScatterplotWindowLayout l = w_.ComputeLayout(w_.GraphSize());
    if (!l.valid)
        return {};
    // Every drawn point under the mouse, so that points on top of each
    // other are all named.
    const int reach = w_.State().scatterplotOptions.SymbolsRow % 32 + 1;
    const auto xs = static_cast<std::size_t>(w_.Model().AxisSlot[0]),
               ys = static_cast<std::size_t>(w_.Model().AxisSlot[1]);
    // Codes count only when there is one for each point; otherwise GroupCodes[i] could lie outside
    // the list.
    const bool grouped =
        w_.Model().GroupCodes.size() == w_.Model().Points.size() && !w_.Model().Categories.empty();
    QStringList parts;
    // Points of hidden categories are not drawn, so they must not be named either.
    const auto hidden = [&](std::size_t i) {
        return grouped && IsCategoryHidden(w_.State().coding, w_.Model().GroupCodes[i]);
    };
    for (const std::size_t i : scatterPointsNear(l.core, w_.Model().AxisSlot[0], w_.Model().AxisSlot[1],
                                                 at.x(), at.y(), reach, hidden))
        parts << platform::fromFileText(w_.Model().Points.names[i]) + QLatin1Char('\n') +
                     QStringLiteral("X: ") +
                     QString::number(static_cast<double>(l.core.plotted[xs][i]), 'g', 5) +
                     QStringLiteral(", Y: ") +
                     QString::number(static_cast<double>(l.core.plotted[ys][i]), 'g', 5);
    // Centroids under the mouse add their category and size.
    const TScatterplotOptions& o = w_.State().scatterplotOptions;
    // Centroids exist only for groups, and k below is used both as the centroid's and as the
    // category's index.
    if (grouped && o.GroupCentroids) {
        const int size = o.GroupCentroidsSymbol % 32;
        for (const std::size_t k : scatterCentroidsNear(l.core, at.x(), at.y(), size)) {
            const ScatterCentroid& c = l.core.centroids[k];
            parts << QStringLiteral("Centroid: ") + platform::fromFileText(w_.Model().Categories[k]) +
                         QLatin1Char('\n') + QStringLiteral("X: ") +
                         QString::number(static_cast<double>(c.x), 'g', 5) + QStringLiteral(", Y: ") +
                         QString::number(static_cast<double>(c.y), 'g', 5) + QLatin1Char('\n') +
                         QStringLiteral("Points: ") + QString::number(c.count);
        }
    }
    // A blank line separates the entries. Without entries the result is empty, and ShowPointsHint
    // then shows nothing.
    return parts.join(QStringLiteral("\n\n"));
}

void ScatterplotLabels::ShowPointsHint(QPoint at) {
    if (!w_.State().scatterplotOptions.PlotPointsRow)
        return;
    // LastHint is replaced even by an empty text, so it tells about the last position asked for.
    LastHint = PointsHint(at);
    // The tool tip wants screen coordinates. The empty rectangle ties it to no area, and it stays
    // for 2500 milliseconds.
    if (!LastHint.isEmpty())
        QToolTip::showText(w_.PaintBox()->mapToGlobal(at), LastHint, w_.PaintBox(), QRect(), 2500);
}

// The first match wins: a text label under the mouse opens its menu, then points have their labels
// toggled, and a spot with neither opens the dialog for choosing labels.
void ScatterplotLabels::ToggleLabelsAt(QPoint at) {
    if (TMyLabel* label = TextLabelAt(at)) {
        textLabelMenu(label, w_.PaintBox()->mapToGlobal(at));
        return;
    }
    // Labels one by one, only while labelling every point is off.
    const TScatterplotOptions& o = w_.State().scatterplotOptions;
    if (!o.PlotPointsRow || o.LabelPointsRow)
        return;
    const ScatterplotWindowLayout l = w_.ComputeLayout(w_.GraphSize());
    if (!l.valid)
        return;
    // One pixel more than the symbol size, which is the remainder by 32. A SymbolsRow of 37 gives
    // 37 % 32 + 1 = 6.
    const int reach = o.SymbolsRow % 32 + 1;
    const std::vector<std::size_t> hit =
        scatterPointsNear(l.core, w_.Model().AxisSlot[0], w_.Model().AxisSlot[1], at.x(), at.y(), reach);
    // Each point under the mouse flips by itself, so of two overlapping points with one label
    // shown, the other label is shown afterwards. LabelToggled has one flag for each point since
    // LoadScatterPoints.
    for (const std::size_t i : hit)
        w_.Model().LabelToggled[i] = w_.Model().LabelToggled[i] ? 0 : 1;
    // The dialog places the labels and repaints by itself, so the rest is skipped.
    if (hit.empty()) {
        LabelPointsDialog();
        return;
    }
    PlaceLabels(l);
    w_.PaintBox()->update();
}

// The form is handed no list: the rows go into the shared pick list, and the marks are read from
// the same list when the form closes.
void ScatterplotLabels::LabelPointsDialog() {
    // The rows with their labels shown now, for the user to mark.
    LabelPickList& rows = RowLabelPicks();
    rows.clear();
    // The column list is shared too and is emptied, since only rows are picked here.
    ColumnLabelPicks().clear();
    for (std::size_t i = 0; i < w_.Model().Points.size(); ++i)
        rows.emplace_back(platform::fromFileText(w_.Model().Points.names[i]),
                          i < w_.Model().LabelToggled.size() && w_.Model().LabelToggled[i] ? 1 : 0);
    if (rows.empty())
        return;
    TPtLabelForm form(&w_);
    const app::TChildParams& main = w_.Slots().record(app::MainSlot);
    form.setRowCaption(
        platform::fromFileText(w_.Model().DominanceMode ? w_.Model().Dominance.rowEntity : main.rowEntity));
    form.setColumnCaption(platform::fromFileText(w_.Model().DominanceMode ? w_.Model().Dominance.columnEntity
                                                                          : main.columnEntity));
    // Cancel leaves LabelToggled alone, although the marks in the shared list may have changed.
    if (w_.runDialog(form) != QDialog::Accepted)
        return;
    // Counted before anything is stored, so a refused selection keeps the labels shown so far.
    // Exactly kMaxLabelledPoints marks are accepted.
    std::size_t marked = 0;
    for (const auto& [name, mark] : rows)
        marked += mark ? 1 : 0;
    if (marked > static_cast<std::size_t>(kMaxLabelledPoints)) {
        const std::string& kind = w_.Model().DominanceMode ? main.columnEntity
                                  : !main.fileName.empty() ? main.rowEntity
                                                           : w_.Slots().record(app::SecondSlot).rowEntity;
        TooManyLabelsMsg(platform::fromFileText(kind), static_cast<int>(marked), false);
        return;
    }
    // Row i of the list is point i. The flags start at zero, so unmarked rows lose their label.
    w_.Model().LabelToggled.assign(w_.Model().Points.size(), 0);
    for (std::size_t i = 0; i < rows.size() && i < w_.Model().LabelToggled.size(); ++i)
        w_.Model().LabelToggled[i] = rows[i].second ? 1 : 0;
    PlaceLabels(w_.ComputeLayout(w_.GraphSize()));
    w_.PaintBox()->update();
}

// The controller must let go of each label before clear() destroys it. The loop passes over points
// that never had one.
void ScatterplotLabels::freePointLabels() {
    for (auto& l : PointLabels)
        if (l)
            LabelDragController::instance().removeLabel(w_.PaintBox(), l.get());
    PointLabels.clear();
}

// Needed before the categories change, because label k belongs to category k and an edited text
// would stay with the wrong one.
void ScatterplotLabels::freeCentroidLabels() {
    for (auto& l : CentroidLabels)
        if (l)
            LabelDragController::instance().removeLabel(w_.PaintBox(), l.get());
    CentroidLabels.clear();
}

// Sends point and centroid labels back to their computed places and marks the axis titles as not
// edited. The graph title keeps its mark. Nothing moves on the screen until the next PlaceLabels.
void ScatterplotLabels::ZeroLabelMoved() {
    // New variables bring their own axis titles.
    XAxisLabel->Tag = 0;
    YAxisLabel->Tag = 0;
    for (auto& l : CentroidLabels)
        if (l) {
            // Offset and flag are cleared together, since placeLabel reads the offset whatever the
            // flag says.
            l->Offsets(1) = QPoint();
            l->Moved = false;
        }
    for (auto& l : PointLabels)
        if (l) {
            l->Offsets(1) = QPoint();
            l->Moved = false;
        }
}

// Brings each title, the legend and the point and centroid labels in line with one layout; a
// layout that is not valid hides them. It can be repeated freely, as a label already made is
// reused. Text labels added by the user are not touched.
void ScatterplotLabels::PlaceLabels(const ScatterplotWindowLayout& l) {
    const TScatterplotOptions& o = w_.State().scatterplotOptions;
    // Titles and legend: where the layout puts them, unless the user moved
    // them and they are still inside the window.
    const QRect client(QPoint(0, 0), w_.GraphSize());
    const QColor ink = toQColor(foregroundColor(w_.State().colorTables, checkedBackground(o.GraphColor)));
    // Font and text are set before the bounds are tested, so the test sees the label at its
    // present size.
    const auto placeTitle = [&](TMyLabel& label, int which, int font, const ScatterPlace& laid, bool shown) {
        label.setFont(ScatterplotPainter(w_.State()).font(font));
        label.FontColor = ink;
        label.setText(w_.TitleText(which));
        if (which == 2) {
            // The title is turned, so its box comes from the layout, while TextLength keeps the
            // length of the text as it runs unturned.
            auto& vertical = static_cast<TMyVerticalLabel&>(label);
            vertical.TextLength = QFontMetrics(label.Font).horizontalAdvance(label.text());
            vertical.Width = laid.width;
            vertical.Height = laid.height;
        }
        // The whole label must lie inside. A title dragged to 700 in a window that shrinks to 500
        // pixels wide loses its mark and returns to the laid-out place, and it stays there when
        // the window grows again.
        if (label.Moved && !client.contains(label.bounds()))
            label.Moved = false;
        if (!label.Moved) {
            label.Left = laid.left;
            label.Top = laid.top;
        }
        label.Visible = shown && l.valid;
    };
    if (l.valid) {
        placeTitle(*TitleLabel, 0, ScatterFontGraphTitle, l.core.title, o.GraphTitle);
        placeTitle(*XAxisLabel, 1, ScatterFontAxisTitles, l.core.xTitle, o.AxisTitles);
        placeTitle(*YAxisLabel, 2, ScatterFontAxisTitles, l.core.yTitle, o.AxisTitles);
        // The size comes first, because the bounds tested below depend on it.
        LegendBox->Width = l.core.legend.width;
        LegendBox->Height = l.core.legend.height;
        if (LegendBox->Moved && !client.contains(LegendBox->bounds()))
            LegendBox->Moved = false;
        if (!LegendBox->Moved) {
            LegendBox->Left = l.core.legend.left;
            LegendBox->Top = l.core.legend.top;
        }
        LegendBox->Visible = l.core.legendShown;
    } else {
        TitleLabel->Visible = XAxisLabel->Visible = YAxisLabel->Visible = LegendBox->Visible = false;
    }
    // Called before the return below, because centroid labels may be shown while no point label
    // is.
    placeCentroidLabels(l);
    // Either every point is labelled or only the toggled ones are; with neither, the loop over the
    // points is not needed.
    const bool all = w_.LabelsShown();
    const bool any = all || std::any_of(w_.Model().LabelToggled.begin(), w_.Model().LabelToggled.end(),
                                        [](std::uint8_t t) { return t; });
    if (!l.valid || !any || w_.Model().Points.size() > static_cast<std::size_t>(kMaxLabelledPoints)) {
        hideAll(PointLabels);
        return;
    }
    // Shrinking here would destroy labels still registered with the drag controller.
    // LoadScatterPoints therefore has them freed before the number of points changes.
    PointLabels.resize(w_.Model().Points.size());
    const QFont font = ScatterplotPainter(w_.State()).font(ScatterFontRowLabels);
    const QColor colour = toQColor(foregroundColor(w_.State().colorTables, checkedBackground(o.GraphColor)));
    // The variable shown across decides about quadrant labelling, whichever list it comes from.
    const auto xs = static_cast<std::size_t>(w_.Model().AxisSlot[0]);
    const bool grouped =
        w_.Model().GroupCodes.size() == w_.Model().Points.size() && !w_.Model().Categories.empty();
    const int symbolSize = o.SymbolsRow % 32;
    for (std::size_t i = 0; i < w_.Model().Points.size(); ++i) {
        // A label needs a point inside the axis range, a category that is not hidden, and
        // labelling for all points or a flag of its own.
        const bool shown = l.inRange[i] &&
                           !(grouped && IsCategoryHidden(w_.State().coding, w_.Model().GroupCodes[i])) &&
                           (all || (i < w_.Model().LabelToggled.size() && w_.Model().LabelToggled[i]));
        TMyLabel* label = readyLabel(PointLabels[i], shown, w_.PaintBox(), QString());
        if (!label)
            continue;
        // Font and text come first, because the shift below depends on the label's width.
        label->setFont(font);
        label->FontColor = colour;
        label->setText(platform::fromFileText(i < w_.Model().LabelTexts.size() ? w_.Model().LabelTexts[i]
                                                                               : w_.Model().Points.names[i]));
        // Bottom at the anchor above the symbol; left of the point in the
        // left half with quadrant labelling.
        // With every point labelled the layout has chosen the shifts.
        const QPoint at = w_.PointPixel(l, i);
        // The layout's shifts are read only when all points are labelled. For toggled labels the
        // shift is worked out here from the point's value, the mean and the label's own width.
        const int shift = all ? l.core.labelShift[i]
                              : scatterLabelShift(o.QuadrantLabeling, w_.Model().Points.values[xs][i],
                                                  w_.Model().Points.mean[xs], label->Width);
        // With symbols drawn, a size of 5 lifts the label by 7 pixels. Without them it sits right
        // at the point.
        placeLabel(*label, at, o.PlotPointsRow ? symbolSize + 2 : 0, shift);
    }
}

// Label k belongs to category k. Ungrouped points, a layout that is not valid or the option
// switched off hide them all, but keep their offsets and edited texts.
void ScatterplotLabels::placeCentroidLabels(const ScatterplotWindowLayout& l) {
    const TScatterplotOptions& o = w_.State().scatterplotOptions;
    const bool grouped =
        w_.Model().GroupCodes.size() == w_.Model().Points.size() && !w_.Model().Categories.empty();
    if (!l.valid || !grouped || !o.GroupCentroidLabels) {
        hideAll(CentroidLabels);
        return;
    }
    CentroidLabels.resize(w_.Model().Categories.size());
    const QFont font = ScatterplotPainter(w_.State()).font(ScatterFontGroupCentroids);
    const QColor colour = toQColor(foregroundColor(w_.State().colorTables, checkedBackground(o.GraphColor)));
    // The same remainder as for point symbols: a GroupCentroidsSymbol of 40 gives size 8, and so a
    // lift of 10 pixels.
    const int size = o.GroupCentroidsSymbol % 32;
    const auto xs = static_cast<std::size_t>(w_.Model().AxisSlot[0]);
    for (std::size_t k = 0; k < w_.Model().Categories.size(); ++k) {
        // The length is tested first, which keeps the reads of centroids[k] inside the list. The
        // centroid of a single point is that point, so its label is left out when points or their
        // labels are shown.
        const bool shown = k < l.core.centroids.size() && l.core.centroids[k].inRange &&
                           !IsCategoryHidden(w_.State().coding, static_cast<int>(k)) &&
                           !(l.core.centroids[k].count == 1 && (o.LabelPointsRow || o.PlotPointsRow));
        TMyLabel* label =
            readyLabel(CentroidLabels[k], shown, w_.PaintBox(), QStringLiteral("CentroidLabel"));
        if (!label)
            continue;
        label->setFont(font);
        label->FontColor = colour;
        // A label edited in place keeps its text.
        if (!label->Tag)
            label->setText(platform::fromFileText(w_.Model().Categories[k]));
        // Its bottom size + 2 pixels above the centroid, left of it in the
        // left half with quadrant labelling, plus where it was dragged.
        const ScatterCentroid& ct = l.core.centroids[k];
        // px and py count from the corner of the graph area, so left and top are added to get a
        // place in the window.
        const QPoint at(l.core.left + l.core.px(ct.x), l.core.top + l.core.py(ct.y));
        placeLabel(*label, at, size + 2,
                   scatterLabelShift(o.QuadrantLabeling, ct.x, w_.Model().Points.mean[xs], label->Width));
    }
}

// Adds a label in the top left corner and opens it for editing at once.
void ScatterplotLabels::TextSpeedButtonClick() {
    auto l = std::make_unique<TMyLabel>();
    l->Left = 3;
    l->Top = 3;
    l->setFont(ScatterplotPainter(w_.State()).font(ScatterFontTextLabels));
    l->FontColor = toQColor(
        foregroundColor(w_.State().colorTables, checkedBackground(w_.State().scatterplotOptions.GraphColor)));
    l->setText(QStringLiteral("Enter text and then drag to position"));
    l->Visible = true;
    // The controller may be given the pointer now: moving the owner into the list does not move
    // the label itself.
    LabelDragController::instance().addLabel(w_.PaintBox(), l.get());
    // Taken before the move, which leaves l empty.
    TMyLabel* added = l.get();
    TextLabels.push_back(std::move(l));
    w_.PaintBox()->setToolTip(
        QStringLiteral("Right click added text labels to edit, change font/color, or delete"));
    w_.PaintBox()->update();
    // Started last, when the label is already in the list and registered.
    FreeTextLabels::StartEditOn(w_.PaintBox(), added);
}

// Searched from the newest to the oldest, so of two overlapping labels the one added later gets
// the click. Null means that no visible text label is there.
TMyLabel* ScatterplotLabels::TextLabelAt(QPoint at) const {
    for (auto it = TextLabels.rbegin(); it != TextLabels.rend(); ++it)
        if ((*it)->Visible && (*it)->bounds().contains(at))
            return it->get();
    return nullptr;
}

void ScatterplotLabels::TextDeleteClick(TMyLabel* label) {
    for (auto it = TextLabels.begin(); it != TextLabels.end(); ++it)
        if (it->get() == label) {
            // Removed from the controller first, because erase destroys the label and the pointer
            // is dead after it.
            LabelDragController::instance().removeLabel(w_.PaintBox(), label);
            TextLabels.erase(it);
            // The erase has made the iterator unusable, so the loop must end here.
            break;
        }
    // Comes after the removal, so the hint is set for the list as it now stands.
    w_.SetHint();
    w_.PaintBox()->update();
}

// After a delete the label no longer exists, so the function returns without using it again.
// TextDeleteClick has asked for the repaint by then; any other result asks for it below.
void ScatterplotLabels::textLabelMenu(TMyLabel* label, QPoint global) {
    if (FreeTextLabels::RunLabelMenu(w_.PaintBox(), label, global) == FreeTextLabels::MenuResult::Delete) {
        TextDeleteClick(label);
        return;
    }
    w_.PaintBox()->update();
}

} // namespace graphs
