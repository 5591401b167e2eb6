#include "graphs/ordination/LabelCommands.h"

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
#include "graphs/ordination/TGraphMainForm.h"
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

TMyLabel* LabelCommands::SetupLabel(int list, int index) {
    TGraphMainForm* const win = &form_;
    TGraphRec& p = form_.State().points.sets[static_cast<size_t>(list)].points[static_cast<size_t>(index)];
    if (!p.Label) {
        p.Label = std::make_shared<TMyLabel>();
        win->registerLabel(p.Label.get());
    }
    if (p.Label->text().isEmpty())
        p.Label->setText(platform::fromFileText(p.Name));
    p.Label->setFont(win->fontOf(list == 0 ? FontRowLabels : FontColumnLabels));
    p.Label->FontColor = toQColor(
        form_.State().colorTables.foregroundBW[checkedBackground(form_.State().graphOptions.GraphColor)]);
    return p.Label.get();
}

void LabelCommands::CheckLabelsAssigned() {
    TGraphMainForm* const win = &form_;
    if (!win->ScatterPlot)
        return;
    TGraphOptions& o = form_.State().graphOptions;
    form_.State().graphDrawState.gaugeAbortState = 0;
    GraphPoints& gp = form_.State().points;
    for (int list = 0; list < 2; ++list) {
        bool& pref = list == 0 ? o.LabelPointsRow : o.LabelPointsCol;
        if (pref)
            win->ScatterPlot->LabelsExist[list] = false;
        if (list == 1 && !gp.hasColumns)
            continue;
        auto& pts = gp.sets[static_cast<size_t>(list)].points;
        if (pts.empty() || win->ScatterPlot->LabelsExist[list] || !pref)
            continue;
        const int n = static_cast<int>(pts.size());
        if (n > kMaxLabelledPoints) {
            pref = TooManyLabelsMsg(list == 0 ? RowEntityName(win->Parts()) : ColumnEntityName(win->Parts()),
                                    n, true);
            continue;
        }
        bool aborted = false;
        std::vector<int> made;
        for (int i = 0; i < n; ++i) {
            if (i % 50 == 0 && UserAborted(form_.State().graphDrawState)) {
                aborted = true;
                break;
            }
            if (!pts[static_cast<size_t>(i)].Label) {
                win->SetupLabel(list, i);
                made.push_back(i);
            }
        }
        if (aborted) {
            for (int i : made) {
                win->unregisterLabel(pts[static_cast<size_t>(i)].Label.get());
                pts[static_cast<size_t>(i)].Label.reset();
            }
            return;
        }
        win->ScatterPlot->LabelsExist[list] = true;
    }
}

void LabelCommands::SetFonts() {
    TGraphMainForm* const win = &form_;
    if (!win->ScatterPlot)
        return;
    for (int list = 0; list < 2; ++list)
        for (TGraphRec& p : form_.State().points.sets[static_cast<size_t>(list)].points)
            if (p.Label)
                p.Label->setFont(win->fontOf(list == 0 ? FontRowLabels : FontColumnLabels));
    win->ScatterPlot->TitleLabel->setFont(win->fontOf(FontGraphTitle));
    win->ScatterPlot->AxisTitleX->setFont(win->fontOf(FontAxisTitles));
    win->ScatterPlot->AxisTitleY->setFont(win->fontOf(FontAxisTitles));
    for (auto& l : win->ScatterPlot->TextLabels)
        l->setFont(win->fontOf(FontTextLabels));
}

void LabelCommands::TextSpeedButtonClick() {
    TGraphMainForm* const win = &form_;
    if (win->Model().BusyFlag || !win->ScatterPlot)
        return;
    auto l = std::make_unique<TMyLabel>();
    l->Left = 3;
    l->Top = win->ToolBarHeight() + 3;
    l->setFont(win->fontOf(FontTextLabels));
    l->FontColor = toQColor(
        form_.State().colorTables.foregroundBW[checkedBackground(form_.State().graphOptions.GraphColor)]);
    l->setText(QStringLiteral("Enter text and then drag to position"));
    l->Visible = true;
    win->registerLabel(l.get());
    TMyLabel* added = l.get();
    win->ScatterPlot->TextLabels.push_back(std::move(l));
    win->SetHint();
    win->ClientArea->update();
    win->startLabelEdit(added);
}

void LabelCommands::TextDeleteClick(TMyLabel* label) {
    TGraphMainForm* const win = &form_;
    if (!win->ScatterPlot)
        return;
    auto& v = win->ScatterPlot->TextLabels;
    for (auto it = v.begin(); it != v.end(); ++it)
        if (it->get() == label) {
            win->unregisterLabel(label);
            v.erase(it);
            break;
        }
    win->SetHint();
    win->ClientArea->update();
}

void LabelCommands::labelEdited(TMyLabel* label) {
    TGraphMainForm* const win = &form_;
    // The edited text becomes the stored text the label is laid out from.
    if (win->ScatterPlot) {
        const std::string text = platform::toFileText(label->text(), 80);
        if (label == win->ScatterPlot->TitleLabel.get())
            win->Model().GraphTitle = text;
        else if (label == win->ScatterPlot->AxisTitleX.get())
            win->Model().Axes.setHorizontalTitle(text);
        else if (label == win->ScatterPlot->AxisTitleY.get())
            win->Model().Axes.setVerticalTitle(text);
        else if (label == win->Contours.LegendLabel(0))
            win->Contours.Work.title = label->text();
        // A legend entry renames its category's centroid label too.
        for (size_t c = 0; c < win->ScatterPlot->LegendEntries.size(); ++c)
            if (label == win->ScatterPlot->LegendEntries[c].get() &&
                c < win->ScatterPlot->CategoryLabels.size())
                win->ScatterPlot->CategoryLabels[c]->setText(label->text());
    }
    win->FormResize();
}

void LabelCommands::PaintBoxLabelToggle(Qt::MouseButton button, bool press, int y, int x) {
    TGraphMainForm* const win = &form_;
    TScatterPlot& s = *win->ScatterPlot;
    const TGraphOptions& o = form_.State().graphOptions;
    GraphPoints& gp = form_.State().points;
    QString hint;
    for (int list = 0; list < 2; ++list) {
        if (list == 1 && !gp.hasColumns)
            continue;
        const bool plotted = list == 0 ? o.PlotPointsRow : o.PlotPointsCol;
        const bool labelledByPreference = list == 0 ? o.LabelPointsRow : o.LabelPointsCol;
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
            if (std::abs(x - p.x()) > d + 1 || std::abs(y - p.y()) > d + 1)
                continue;
            s.PointHit = true;
            TMyLabel* label = win->SetupLabel(list, static_cast<int>(i));
            label->Left = s.Layout.left + p.x();
            label->Top = s.Layout.top + p.y() - label->Height - d - 2;
            if (!press) {
                win->SetHint();
            } else if (button == Qt::RightButton) {
                label->Visible = !label->Visible;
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
    if (button == Qt::LeftButton && press && o.GroupCentroids && form_.State().coding.groupCodeList) {
        const int d = o.GroupCentroidsSymbol % 32;
        for (int c = 0; c < s.Layout.centroidCount; ++c) {
            const GroupCentroidPlace& g = s.Layout.centroids[c];
            if (g.count == 0)
                continue;
            const int px = s.Layout.px(g.x), py = s.Layout.py(g.y);
            if (std::abs(x - px) > d + 1 || std::abs(y - py) > d + 1)
                continue;
            s.PointHit = true;
            if (IsCategoryHidden(form_.State().coding, c))
                continue;
            if (!hint.isEmpty())
                hint += QStringLiteral("\n\n");
            hint += "Centroid: " + (c < win->Model().Categories.count() ? win->categoryText(c) : QString()) +
                    "\nX: " + QString::number(g.x, 'g', 5) + ", Y: " + QString::number(g.y, 'g', 5) +
                    "\nPoints: " + QString::number(g.count);
            break;
        }
    }
    win->PointHint = hint;
    if (!hint.isEmpty()) {
        win->ClientArea->setToolTip(hint);
        QToolTip::showText(QCursor::pos(), hint, win->ClientArea, QRect(), 2500);
    }
    win->ClientArea->update();
}

void LabelCommands::LabelPointsDialog() {
    TGraphMainForm* const win = &form_;
    const TGraphOptions& o = form_.State().graphOptions;
    GraphPoints& gp = form_.State().points;
    RowLabelPicks().clear();
    ColumnLabelPicks().clear();
    const bool offerRows = o.PlotPointsRow && !o.LabelPointsRow;
    const bool offerCols =
        gp.hasColumns && o.PlotPointsCol && !o.LabelPointsCol && !win->ScatterPlot->QuantitativeOverlayMode;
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
    TPtLabelForm form(win);
    form.StandsLabel->setText(RowEntityName(win->Parts()));
    form.SpeciesLabel->setText(ColumnEntityName(win->Parts()));
    if (form.exec() != QDialog::Accepted)
        return;
    for (int list = 0; list < 2; ++list) {
        const LabelPickList& picks = list == 0 ? RowLabelPicks() : ColumnLabelPicks();
        if (picks.empty())
            continue;
        int marked = 0;
        for (const auto& pick : picks)
            marked += pick.second != 0;
        if (marked > kMaxLabelledPoints) {
            TooManyLabelsMsg(list == 0 ? RowEntityName(win->Parts()) : ColumnEntityName(win->Parts()), marked,
                             false);
            continue;
        }
        const int d = (list == 0 ? o.SymbolsRow : o.SymbolsCol) % 32;
        auto& pts = gp.sets[static_cast<size_t>(list)].points;
        for (size_t i = 0; i < picks.size() && i < pts.size(); ++i) {
            if (picks[i].second) {
                TMyLabel* label = win->SetupLabel(list, static_cast<int>(i));
                const QPoint p = win->ScatterPlot->pixelOf(list, static_cast<int>(i));
                label->Left = win->ScatterPlot->Layout.left + p.x();
                label->Top = win->ScatterPlot->Layout.top + p.y() - label->Height - d - 2;
                label->Visible = true;
            } else if (pts[i].Label) {
                pts[i].Label->Visible = false;
            }
        }
        win->ScatterPlot->LabelsKept[static_cast<size_t>(list)] = true;
    }
    win->ClientArea->update();
}

TMyLabel* LabelCommands::TextLabelAt(QPoint clientPos) const {
    TGraphMainForm* const win = &form_;
    if (!win->ScatterPlot)
        return nullptr;
    for (auto it = win->ScatterPlot->TextLabels.rbegin(); it != win->ScatterPlot->TextLabels.rend(); ++it)
        if ((*it)->Visible && (*it)->bounds().contains(clientPos))
            return it->get();
    return nullptr;
}

void LabelCommands::startLabelEdit(TMyLabel* label) {
    TGraphMainForm* const win = &form_;
    // In-place editing opens the way a double click on the label opens it.
    const QPointF at = QPointF(label->bounds().center());
    QMouseEvent dbl(QEvent::MouseButtonDblClick, at, win->ClientArea->mapToGlobal(at), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(win->ClientArea, &dbl);
}

void LabelCommands::TextLabelMouseUp(TMyLabel* label, QPoint globalPos) {
    TGraphMainForm* const win = &form_;
    QMenu menu(win);
    QAction* edit = menu.addAction(QStringLiteral("Edit"));
    QAction* font = menu.addAction(QStringLiteral("Font"));
    QAction* color = menu.addAction(QStringLiteral("Color"));
    QAction* del = menu.addAction(QStringLiteral("Delete"));
    QAction* chosen = menu.exec(globalPos);
    if (chosen == edit)
        win->TextEditClick(label);
    else if (chosen == font)
        win->TextFontClick(label);
    else if (chosen == color)
        win->TextColorClick(label);
    else if (chosen == del)
        win->TextDeleteClick(label);
}

void LabelCommands::TextEditClick(TMyLabel* label) {
    TGraphMainForm* const win = &form_;
    win->startLabelEdit(label);
}

void LabelCommands::TextFontClick(TMyLabel* label) {
    TGraphMainForm* const win = &form_;
    QFont f = label->Font;
    if (!platform::ui().chooseFont(f))
        return;
    label->setFont(f);
    win->FormResize();
    win->ClientArea->update();
}

void LabelCommands::TextColorClick(TMyLabel* label) {
    TGraphMainForm* const win = &form_;
    QColor c = label->FontColor;
    if (!platform::ui().chooseColor(c))
        return;
    label->FontColor = c;
    win->ClientArea->update();
}

} // namespace graphs
