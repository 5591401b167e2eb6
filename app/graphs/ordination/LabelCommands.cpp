/*
 * Creates, places, edits and removes the labels of the 2D ordination graph. Point labels are made
 * on demand by SetupLabel, reached from the preference pass, a click on the plot or the pick
 * dialog, and are stored in the point records; the user's text labels belong to the surface. The
 * view is told of a new label by bare pointer, so it must be unregistered before its owner lets it
 * go. Edited titles go back into the model before a relayout. Label positions are window
 * coordinates, while point positions are surface pixels, so placing a label adds the layout's
 * corner.
 */
#include "graphs/ordination/LabelCommands.h"

#include "graphs/common/TextLabelSet.h"

#include "graphs/common/core/GraphState.h"
#include "graphs/common/AnalysisDescription.h"
#include "graphs/common/GraphMessages.h"
#include "graphs/common/GraphSizePanel.h"
#include "graphs/common/LabelDragController.h"
#include "graphs/common/PlotDrawing.h"
#include "graphs/common/TColorGroupForm.h"
#include "graphs/common/THideCategoriesForm.h"
#include "graphs/common/TLegendSymbolOrderForm.h"
#include "graphs/common/TPtLabelForm.h"
#include "graphs/common/TReorderCategoriesForm.h"
#include "graphs/common/TooManyLabelsMsg.h"
#include "graphs/common/core/GraphDrawState.h"
#include "base/core/GraphFileReader.h"
#include "graphs/common/core/GroupCoding.h"
#include "options/core/TGraphSharedSettings.h"
#include "graphs/ordination/GraphStatistics.h"
#include "graphs/ordination/OrdinationMenus.h"
#include "graphs/ordination/TCustomizeToolBarForm.h"
#include "graphs/ordination/EntityNames.h"
#include "graphs/ordination/GraphSessionParts.h"
#include "graphs/ordination/OrdinationView.h"
#include "graphs/ordination/TScatterPlot.h"
#include "graphs/ordination/core/OrdinationModel.h"
#include "graphs/ordination/ContourCommands.h"
#include "graphs/ordination/GroupingCommands.h"
#include "graphs/ordination/TGraphOptionsForm.h"
#include "graphs/ordination/TRepeatRotateForm.h"
#include "graphs/ordination/TRotateAForm.h"
#include "graphs/ordination/TRotateByForm.h"
#include "graphs/ordination/TRotateByVarForm.h"
#include "graphs/ordination/TSpeciesFrequencyCutoffForm.h"
#include "graphs/ordination/TTickIntervalForm.h"
#include "graphs/ordination/core/GraphCorrelations.h"
#include "graphs/ordination/core/GraphOptionsFile.h"
#include "help/HelpService.h"
#include "matrix/core/MatrixSingles.h"
#include "matrix/core/TChildParams.h"
#include "options/RadioGroup.h"
#include "platform/SystemSeams.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QFileInfo>
#include <QFrame>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <cmath>

namespace graphs {

// Returns the label of a point, creating it on first use; later calls reuse it and refresh its
// font and colour. List 0 is the rows and list 1 the columns. Neither argument is range checked,
// so the caller must pass an existing point.
TMyLabel* LabelCommands::SetupLabel(int list, int index) {
    TGraphRec& p = state_.points.sets[static_cast<size_t>(list)].points[static_cast<size_t>(index)];
    if (!p.Label) {
        // The point record keeps the label alive while the view gets a bare pointer, so code that
        // resets Label has to unregister it first.
        p.Label = std::make_shared<TMyLabel>();
        view_.registerLabel(p.Label.get());
    }
    // Only an empty label takes the point's name, so text the user has edited survives later
    // calls.
    if (p.Label->text().isEmpty())
        p.Label->setText(platform::fromFileText(p.Name));
    p.Label->setFont(view_.graphFont(list == 0 ? FontRowLabels : FontColumnLabels));
    // The colour is looked up by the graph's background setting, so a changed background reaches
    // an existing point label when SetupLabel next runs for it.
    p.Label->FontColor =
        toQColor(state_.colorTables.foregroundBW[checkedBackground(state_.graphOptions.GraphColor)]);
    return p.Label.get();
}

// Gives a label to the points that lack one, in each list whose labelling preference is on. It can
// be interrupted, and an interrupted list loses just the labels made in this pass.
void LabelCommands::CheckLabelsAssigned() {
    if (!view_.surface())
        return;
    TGraphOptions& o = state_.graphOptions;
    // Reset before the loops poll UserAborted on this same state, so that a value left by an
    // earlier run does not carry over.
    state_.graphDrawState.gaugeAbortState = 0;
    GraphPoints& gp = state_.points;
    for (int list = 0; list < 2; ++list) {
        bool& pref = list == 0 ? o.LabelPointsRow : o.LabelPointsCol;
        // With the preference on, the list is walked again on each call, so points added since the
        // last pass get labels too. Points that already have one are skipped in the loop.
        if (pref)
            view_.surface()->LabelsExist[list] = false;
        if (list == 1 && !gp.hasColumns)
            continue;
        auto& pts = gp.sets[static_cast<size_t>(list)].points;
        if (pts.empty() || view_.surface()->LabelsExist[list] || !pref)
            continue;
        const int n = static_cast<int>(pts.size());
        if (n > kMaxLabelledPoints) {
            // `pref` refers to the graph option itself, so the answer is stored as the new
            // preference. Whatever the answer, this pass makes no labels for the list.
            pref = TooManyLabelsMsg(list == 0 ? RowEntityName(parts_) : ColumnEntityName(parts_), n, true);
            continue;
        }
        bool aborted = false;
        std::vector<int> made;
        for (int i = 0; i < n; ++i) {
            // Polled at every 50th point to keep the loop quick: with 120 points, at i = 0, 50 and
            // 100.
            if (i % 50 == 0 && UserAborted(state_.graphDrawState)) {
                aborted = true;
                break;
            }
            if (!pts[static_cast<size_t>(i)].Label) {
                SetupLabel(list, i);
                // Remembers the labels created here, so that an abort leaves older ones in place.
                made.push_back(i);
            }
        }
        if (aborted) {
            for (int i : made) {
                // Unregistering comes first because the reset may destroy the label the view still
                // points to.
                view_.unregisterLabel(pts[static_cast<size_t>(i)].Label.get());
                pts[static_cast<size_t>(i)].Label.reset();
            }
            // The abort ends the whole pass: after an abort in the rows the columns are not tried,
            // and LabelsExist stays false for the interrupted list.
            return;
        }
        view_.surface()->LabelsExist[list] = true;
    }
}

// Hands the current fonts to the labels that exist. A point without a label gets its font from
// SetupLabel later. The labels are not laid out again here.
void LabelCommands::SetFonts() {
    if (!view_.surface())
        return;
    for (int list = 0; list < 2; ++list)
        for (TGraphRec& p : state_.points.sets[static_cast<size_t>(list)].points)
            if (p.Label)
                p.Label->setFont(view_.graphFont(list == 0 ? FontRowLabels : FontColumnLabels));
    view_.surface()->TitleLabel->setFont(view_.graphFont(FontGraphTitle));
    view_.surface()->AxisTitleX->setFont(view_.graphFont(FontAxisTitles));
    view_.surface()->AxisTitleY->setFont(view_.graphFont(FontAxisTitles));
    // The user's text labels all take the one shared font, also those that had a different one.
    for (auto& l : view_.surface()->TextLabels)
        l->setFont(view_.graphFont(FontTextLabels));
}

// Adds a text label with a prompt as its text and opens it for editing at once.
void LabelCommands::TextSpeedButtonClick() {
    if (model_.BusyFlag || !view_.surface())
        return;
    auto l = std::make_unique<TMyLabel>();
    l->Left = 3;
    // Labels live in window coordinates, so the start position has to clear the toolbar.
    l->Top = view_.toolBarHeight() + 3;
    l->setFont(view_.graphFont(FontTextLabels));
    l->FontColor =
        toQColor(state_.colorTables.foregroundBW[checkedBackground(state_.graphOptions.GraphColor)]);
    l->setText(QStringLiteral("Enter text and then drag to position"));
    l->Visible = true;
    view_.registerLabel(l.get());
    // Taken before the move below, which leaves `l` null.
    TMyLabel* added = l.get();
    view_.surface()->TextLabels.push_back(std::move(l));
    view_.updateHint();
    view_.repaintGraph();
    // Editing starts last, when the surface owns the label and the view knows it.
    startLabelEdit(added);
}

// Removes one of the user's text labels. A pointer that is not in the list deletes nothing, though
// the graph is still repainted.
void LabelCommands::TextDeleteClick(TMyLabel* label) {
    if (!view_.surface())
        return;
    auto& v = view_.surface()->TextLabels;
    for (auto it = v.begin(); it != v.end(); ++it)
        if (it->get() == label) {
            // The erase destroys the label, so it is unregistered first, and `label` and `it` must
            // not be used afterwards; hence the break.
            view_.unregisterLabel(label);
            v.erase(it);
            break;
        }
    view_.updateHint();
    view_.repaintGraph();
}

void LabelCommands::labelEdited(TMyLabel* label) {
    // The edited text becomes the stored text the label is laid out from.
    if (view_.surface()) {
        // The titles are stored in file text form, while the contour legend and the category
        // labels take the label's own text. A point or text label matches no branch and simply
        // keeps its edited text.
        const std::string text = platform::toFileText(label->text(), 80);
        if (label == view_.surface()->TitleLabel.get())
            model_.GraphTitle = text;
        else if (label == view_.surface()->AxisTitleX.get())
            model_.Axes.setHorizontalTitle(text);
        else if (label == view_.surface()->AxisTitleY.get())
            model_.Axes.setVerticalTitle(text);
        else if (label == contours_.LegendLabel(0))
            contours_.Work.title = label->text();
        // A legend entry renames its category's centroid label too.
        for (size_t c = 0; c < view_.surface()->LegendEntries.size(); ++c)
            if (label == view_.surface()->LegendEntries[c].get() &&
                c < view_.surface()->CategoryLabels.size())
                view_.surface()->CategoryLabels[c]->setText(label->text());
    }
    // Runs after the text is stored, because the layout works from the stored titles.
    view_.relayout();
}

// Handles a mouse press or release on the plot, in surface pixels, with y before x. A right press
// toggles the labels of the points hit, and a left press collects their names and coordinates for
// the hint. All points under the cursor respond, not just the first. A surface must exist.
void LabelCommands::PaintBoxLabelToggle(Qt::MouseButton button, bool press, int y, int x) {
    TScatterPlot& s = *view_.surface();
    const TGraphOptions& o = state_.graphOptions;
    GraphPoints& gp = state_.points;
    QString hint;
    for (int list = 0; list < 2; ++list) {
        if (list == 1 && !gp.hasColumns)
            continue;
        const bool plotted = list == 0 ? o.PlotPointsRow : o.PlotPointsCol;
        const bool labelledByPreference = list == 0 ? o.LabelPointsRow : o.LabelPointsCol;
        // A list labelled by preference ignores right clicks, so single labels cannot be switched
        // off there.
        if (!plotted || (button == Qt::RightButton && labelledByPreference))
            continue;
        auto& pts = gp.sets[static_cast<size_t>(list)].points;
        for (size_t i = 0; i < pts.size(); ++i) {
            // Hit where and as large as the point is drawn.
            const PointStyle& style = s.styleOf(list, static_cast<int>(i));
            if (style.hidden)
                continue;
            const int d = style.hitRadius;
            const QPoint p = s.pixelOf(list, static_cast<int>(i));
            // The hit area is a square with one pixel to spare: with a radius of 4, a click 5
            // pixels off on either axis still counts and 6 does not.
            if (std::abs(x - p.x()) > d + 1 || std::abs(y - p.y()) > d + 1)
                continue;
            s.PointHit = true;
            TMyLabel* label = SetupLabel(list, static_cast<int>(i));
            label->Left = s.Layout.left + p.x();
            // Leaves a gap of two pixels above the symbol. With p.y() = 100, height 12 and d = 4,
            // the top is 82 and the bottom 94 on the surface, before the layout's corner is added.
            label->Top = s.Layout.top + p.y() - label->Height - d - 2;
            if (!press) {
                view_.updateHint();
            } else if (button == Qt::RightButton) {
                label->Visible = !label->Visible;
                // LabelPointsDialog sets the same flag, so both ways of choosing labels by hand
                // leave the list marked.
                s.LabelsKept[static_cast<size_t>(list)] = true;
            } else if (button == Qt::LeftButton) {
                if (!hint.isEmpty())
                    hint += QStringLiteral("\n\n");
                const TGraphRec& r = pts[i];
                hint += platform::fromFileText(r.Name) +
                        "\nX: " + QString::number(r.Coordinates[s.AxisX], 'g', 5) +
                        ", Y: " + QString::number(r.Coordinates[s.AxisY], 'g', 5);
            }
        }
    }
    // Centroids answer a left press alone, and their text joins that of any points already hit.
    if (button == Qt::LeftButton && press && o.GroupCentroids && state_.coding.groupCodeList) {
        // The remainder of the symbol option serves as the hit radius: 70 % 32 gives 6.
        const int d = o.GroupCentroidsSymbol % 32;
        for (int c = 0; c < s.Layout.centroidCount; ++c) {
            const GroupCentroidPlace& g = s.Layout.centroids[c];
            if (g.count == 0)
                continue;
            const int px = s.Layout.px(g.x), py = s.Layout.py(g.y);
            if (std::abs(x - px) > d + 1 || std::abs(y - py) > d + 1)
                continue;
            // Set before the hidden test, so a click on a hidden category's centroid still counts
            // as a hit but adds no text.
            s.PointHit = true;
            if (IsCategoryHidden(state_.coding, c))
                continue;
            if (!hint.isEmpty())
                hint += QStringLiteral("\n\n");
            // A category index beyond the known names is shown with an empty name.
            hint += "Centroid: " + (c < model_.Categories.count() ? grouping_.categoryText(c) : QString()) +
                    "\nX: " + QString::number(g.x, 'g', 5) + ", Y: " + QString::number(g.y, 'g', 5) +
                    "\nPoints: " + QString::number(g.count);
            // The first visible centroid ends the search, unlike the points above.
            break;
        }
    }
    view_.showPointHint(hint);
    view_.repaintGraph();
}

// Lets the user pick which points carry labels. Cancelling leaves the labels as they are.
void LabelCommands::LabelPointsDialog() {
    const TGraphOptions& o = state_.graphOptions;
    GraphPoints& gp = state_.points;
    // The picks are filled here and read back after the form closes, so entries from an earlier
    // run must go first.
    RowLabelPicks().clear();
    ColumnLabelPicks().clear();
    // A list that is not plotted, or is labelled by preference already, offers nothing to pick.
    const bool offerRows = o.PlotPointsRow && !o.LabelPointsRow;
    const bool offerCols =
        gp.hasColumns && o.PlotPointsCol && !o.LabelPointsCol && !view_.surface()->QuantitativeOverlayMode;
    // Keeps the order of the points, so pick i and point i belong together when the answers are
    // applied. A 1 marks a label that is visible now.
    auto fill = [](LabelPickList& picks, const std::vector<TGraphRec>& pts) {
        for (const TGraphRec& p : pts)
            picks.emplace_back(platform::fromFileText(p.Name), p.Label && p.Label->Visible ? 1 : 0);
    };
    if (offerRows)
        fill(RowLabelPicks(), gp.sets[0].points);
    if (offerCols)
        fill(ColumnLabelPicks(), gp.sets[1].points);
    if (RowLabelPicks().empty() && ColumnLabelPicks().empty())
        return;
    TPtLabelForm form(view_.dialogParent());
    form.setRowCaption(RowEntityName(parts_));
    form.setColumnCaption(ColumnEntityName(parts_));
    if (form.exec() != QDialog::Accepted)
        return;
    for (int list = 0; list < 2; ++list) {
        const LabelPickList& picks = list == 0 ? RowLabelPicks() : ColumnLabelPicks();
        // A list that was not offered has no picks, and its labels stay untouched.
        if (picks.empty())
            continue;
        int marked = 0;
        for (const auto& pick : picks)
            marked += pick.second != 0;
        // Too many marks leave this list unchanged, but the other list is still applied.
        if (marked > kMaxLabelledPoints) {
            TooManyLabelsMsg(list == 0 ? RowEntityName(parts_) : ColumnEntityName(parts_), marked, false);
            continue;
        }
        const int d = (list == 0 ? o.SymbolsRow : o.SymbolsCol) % 32;
        auto& pts = gp.sets[static_cast<size_t>(list)].points;
        for (size_t i = 0; i < picks.size() && i < pts.size(); ++i) {
            if (picks[i].second) {
                TMyLabel* label = SetupLabel(list, static_cast<int>(i));
                const QPoint p = view_.surface()->pixelOf(list, static_cast<int>(i));
                label->Left = view_.surface()->Layout.left + p.x();
                label->Top = view_.surface()->Layout.top + p.y() - label->Height - d - 2;
                label->Visible = true;
            } else if (pts[i].Label) {
                // The label is hidden rather than deleted, so its text is there when it is picked
                // again.
                pts[i].Label->Visible = false;
            }
        }
        view_.surface()->LabelsKept[static_cast<size_t>(list)] = true;
    }
    view_.repaintGraph();
}

// Searches from the last added label to the first, so the newest wins where labels overlap. Hidden
// labels are ignored, and null means none was hit.
TMyLabel* LabelCommands::TextLabelAt(QPoint clientPos) const {
    if (!view_.surface())
        return nullptr;
    for (auto it = view_.surface()->TextLabels.rbegin(); it != view_.surface()->TextLabels.rend(); ++it)
        if ((*it)->Visible && (*it)->bounds().contains(clientPos))
            return it->get();
    return nullptr;
}

void LabelCommands::startLabelEdit(TMyLabel* label) {
    OpenTextLabelEditor(view_.graphArea(), label);
}

// The menu entries hold the bare label pointer, so the label must live until one has run; after
// Delete it is gone.
void LabelCommands::TextLabelMouseUp(TMyLabel* label, QPoint globalPos) {
    ShowTextLabelMenu(view_.dialogParent(), globalPos,
                      {[this, label] { TextEditClick(label); }, [this, label] { TextFontClick(label); },
                       [this, label] { TextColorClick(label); }, [this, label] { TextDeleteClick(label); }});
}

void LabelCommands::TextEditClick(TMyLabel* label) {
    startLabelEdit(label);
}

void LabelCommands::TextFontClick(TMyLabel* label) {
    if (!ChooseTextLabelFont(label))
        return;
    // A new font changes the room the label needs, so a repaint alone would not do; a colour
    // change needs just the repaint.
    view_.relayout();
    view_.repaintGraph();
}

void LabelCommands::TextColorClick(TMyLabel* label) {
    if (ChooseTextLabelColor(label))
        view_.repaintGraph();
}

} // namespace graphs
