/*
 * Builds the joint plot's records with one label each, and keeps their tips, correlations and
 * visibility in step with the axes. CreateJointPlotList takes the records from biplot lines or
 * from the second matrix's columns; Update recalculates them without building the list again. A
 * null overlay_ means the joint plot is off. The view holds plain pointers to the labels, so they
 * are unregistered before the overlay goes. Correlations need the second matrix in the shared
 * singles, after which the main matrix is loaded again if its overlay is on.
 */
#include "graphs/ordination/JointPlotCommands.h"
#include "base/StdText.h"

#include "graphs/common/core/GraphState.h"
#include "graphs/common/GraphMessages.h"
#include "graphs/common/LabelDragController.h"
#include "graphs/common/core/GraphDrawState.h"
#include "base/core/GraphFileReader.h"
#include "graphs/ordination/GraphSessionParts.h"
#include "graphs/ordination/OrdinationView.h"
#include "graphs/ordination/TScatterPlot.h"
#include "graphs/ordination/core/OrdinationModel.h"
#include "graphs/ordination/LabelCommands.h"
#include "graphs/ordination/TVariableCutoffForm.h"
#include "graphs/ordination/core/GraphCorrelations.h"
#include "base/Locale.h"
#include "base/Messages.h"
#include "matrix/core/MatrixSingles.h"
#include "matrix/core/TChildParams.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"

#include <QApplication>
#include <QPushButton>
#include <QTextEdit>
#include <fstream>
#include <iterator>

namespace graphs {
namespace app = tavrel::app;

namespace {

// Opened as binary with a trailing carriage return removed, so files with either kind of line end
// give the same text. A last line without a line end is kept. False means only that the file could
// not be opened.
bool readLines(const std::string& path, std::vector<std::string>& lines) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return true;
}

} // namespace

// Letting the pointer free the overlay would not be enough: the view and the surface's hook have
// to let go first, so the view must still exist here.
JointPlotCommands::~JointPlotCommands() {
    FreeJointPlotList();
}

// Labels are unregistered while they still exist, and the overlay is freed last. Without an
// overlay nothing happens, so repeated calls do no harm.
void JointPlotCommands::FreeJointPlotList() {
    if (!overlay_)
        return;
    for (auto& l : overlay_->Labels)
        view_.unregisterLabel(l.get());
    if (view_.surface())
        view_.surface()->Hooks.jointPlot = nullptr;
    overlay_.reset();
}

// Lasts only until the next drawing on screen, which sets the visibility of each label again.
void JointPlotCommands::HideLabels() {
    if (overlay_)
        for (auto& l : overlay_->Labels)
            l->Visible = false;
}

// Works on a local list that becomes overlay_ only when complete. As the earlier overlay is freed
// first, a false return leaves the joint plot off.
bool JointPlotCommands::CreateJointPlotList() {
    FreeJointPlotList();
    const auto& second = parts_.table.record(app::SecondSlot);
    auto list = std::make_unique<JointPlotOverlay>(state_);
    const GraphPoints& gp = state_.points;
    if (gp.columnFileHasBiplot) {
        if (!graphs::LoadSlotMatrix(parts_.singles, parts_.table, app::SecondSlot))
            return false;
        const std::string colPath = parts_.table.record(app::ColumnSlot).path;
        std::vector<std::string> lines;
        if (!readLines(colPath, lines)) {
            app::FileAccessError(QString::fromStdString(colPath));
            return false;
        }
        QApplication::setOverrideCursor(Qt::WaitCursor);
        BiplotTipMismatch mismatch;
        const bool matched = list->List.readBiplotTips(lines, static_cast<int>(gp.sets[1].points.size()),
                                                       second.columnNames, second.columnTypes, mismatch);
        // Restored before the result is tested, so the message box does not come up under the wait
        // cursor.
        QApplication::restoreOverrideCursor();
        if (!matched) {
            platform::ui().messageBox(
                platform::MsgKind::Error,
                QStringLiteral("Column names in ") + stdtext::q(second.fileName) +
                    QStringLiteral(" do not match names at end of CCA ") +
                    platform::fromFileText(parts_.table.record(app::ColumnSlot).fileName) +
                    QStringLiteral("\n\"") + platform::fromFileText(mismatch.expected) +
                    QStringLiteral("\"\n\"") + platform::fromFileText(mismatch.found) + QStringLiteral("\""));
            return false;
        }
    }
    // Also reached when the biplot lines matched but gave no record; the quantitative columns then
    // serve instead.
    if (list->List.records.empty()) {
        if (second.fileName.empty() || !graphs::LoadSlotMatrix(parts_.singles, parts_.table, app::SecondSlot))
            return false;
        list->List.fromColumns(second.columnNames, second.columnTypes);
        if (list->List.records.empty()) {
            platform::ui().messageBox(platform::MsgKind::Warning,
                                      QStringLiteral("Second matrix has no \"Q\" quantitative variables"));
            return false;
        }
    }
    const QFont font = makeGraphFont(state_.graphFonts[FontJointPlot]);
    // Labels are made in the order of the records because the overlay pairs the two by index.
    for (const JointPlotRecord& r : list->List.records) {
        auto label = std::make_unique<TMyLabel>();
        label->setFont(font);
        label->setText(platform::fromFileText(r.name));
        view_.registerLabel(label.get());
        list->Labels.push_back(std::move(label));
    }
    overlay_ = std::move(list);
    if (view_.surface()) {
        TScatterPlot* s = view_.surface();
        s->Hooks.jointPlot = [this, s](GdiCanvas& canvas, const ScatterLayoutResult& L, bool bw, int shift) {
            if (overlay_)
                overlay_->draw(canvas, L, bw, shift, state_.graphDrawState.drawingToOutput,
                               QPoint(L.left, L.top));
            (void)s;
        };
    }
    // The cutoff comes last, since it judges the records by the r2 that the correlations supply.
    // Passing true lets it offer the dialog if nothing passes.
    plotTips();
    calcCorrelations();
    applyCutoff(true);
    return true;
}

// Starts from the stored tip each time, so repeated calls do not add up rotations. Without a
// biplot there are no tips to place.
void JointPlotCommands::plotTips() {
    if (!overlay_ || !overlay_->List.biplot)
        return;
    const AxisModel& axes = model_.Axes;
    const int n = std::min(state_.points.axisCount, 3);
    for (JointPlotRecord& r : overlay_->List.records) {
        std::array<float, 3> t = r.storedTip;
        // The rotations of every pair and the reflections of the plotted
        // axes, about the origin where a biplot is centred.
        for (int pair = 1; pair <= 3; ++pair) {
            const int degrees = axes.rotation(pair);
            const int a1 = AxisModel::pairFirstAxis(pair), a2 = AxisModel::pairSecondAxis(pair);
            // With two axes, a pair whose second axis is 3 is skipped.
            if (degrees == 0 || a2 > n)
                continue;
            // Degrees become radians, and the angle is taken off: a tip at 30 degrees with a
            // rotation of 90 ends at -60, its distance from the origin unchanged. Axis numbers
            // start at 1 and array places at 0, hence the subtractions.
            const float angle = static_cast<float>(degrees / 57.2957795131);
            float radius = 0, theta = 0;
            ToPolar(radius, theta, t[static_cast<std::size_t>(a1 - 1)], t[static_cast<std::size_t>(a2 - 1)]);
            FromPolar(t[static_cast<std::size_t>(a1 - 1)], t[static_cast<std::size_t>(a2 - 1)], radius,
                      theta - angle);
        }
        // Reflection has to follow rotation, as the other order would give a different point. Only
        // the two axes on show are flipped.
        for (int axis : {axes.horizontalAxis(), axes.verticalAxis()})
            if (axes.reflected(axis))
                t[static_cast<std::size_t>(axis - 1)] = -t[static_cast<std::size_t>(axis - 1)];
        // Under "Min to max" the tips take the points' scale.
        for (int axis = 1; axis <= n; ++axis)
            t[static_cast<std::size_t>(axis - 1)] =
                axes.scaledAsPoints(axis, t[static_cast<std::size_t>(axis - 1)]);
        r.plottedTip = t;
    }
}

// Reads the values from the shared singles, so the second matrix must be the one loaded when this
// is called. At most three axes are correlated.
void JointPlotCommands::calcCorrelations() {
    if (!overlay_)
        return;
    CorrelateJointPlotRecords(overlay_->List.records, parts_.singles, state_.points.sets[0].points,
                              &TGraphRec::Coordinates, std::min(state_.points.axisCount, 3));
}

// Also hands the overlay the current axes, as array places, and the axis pair by which it looks up
// dragged label offsets. It must therefore run after a change of axes even if the cutoff is the
// same.
void JointPlotCommands::applyCutoff(bool ask) {
    if (!overlay_)
        return;
    JointPlotOverlay& o = *overlay_;
    o.AxisX = model_.Axes.horizontalAxis() - 1;
    o.AxisY = model_.Axes.verticalAxis() - 1;
    o.AxisPair = model_.Axes.currentPair();
    const std::string& text = state_.graphOptionExtras.VariableCutoff;
    float cutoff = 0;
    // The text is tried with the locale's decimal separator, then with a point, so "0.3" can still
    // be read where a comma is usual. If both fail, 0.2 applies.
    if (!ParseJointPlotCutoff(text, app::LocaleDecimalSeparator(), cutoff) &&
        !ParseJointPlotCutoff(text, '.', cutoff))
        cutoff = 0.2f;
    const float longest = o.List.applyCutoff(cutoff, o.AxisX, o.AxisY);
    if (!ask || o.List.anyShown())
        return;
    const QString m = QString::number(static_cast<double>(longest), 'f', 3);
    const platform::MsgButton answer =
        platform::ui().messageBox(platform::MsgKind::Information,
                                  QStringLiteral("No variables made the ") + QString::fromStdString(text) +
                                      QStringLiteral(" r2 cutoff for joint plot.\nThe maximum r2 value is ") +
                                      m + QStringLiteral("\n\nDo you wish to change the r2 value now?"),
                                  QString(), platform::Yes | platform::No);
    if (answer == platform::Yes) {
        TVariableCutoffForm form(state_, o.List.biplot, view_.dialogParent());
        if (form.exec() == QDialog::Accepted) {
            view_.setCutoffText(QString::fromStdString(state_.graphOptionExtras.VariableCutoff));
            // Called with false so that the question comes up once, even if the new cutoff again
            // leaves no variable.
            applyCutoff(false);
        }
    }
}

// If the second matrix cannot be loaded, the earlier correlations stay, while tips and cutoff
// still follow the new axes.
void JointPlotCommands::Update() {
    if (!overlay_)
        return;
    const bool mainOverlay = view_.buttonDown(TbOverlayMain);
    if (app::LoadMatrixSingles(parts_.singles, parts_.table, app::SecondSlot))
        calcCorrelations();
    // Loaded again because the main overlay relies on the shared singles that the step above has
    // just used for the second matrix.
    if (mainOverlay)
        app::LoadMatrixSingles(parts_.singles, parts_.table, app::MainSlot);
    plotTips();
    applyCutoff(false);
}

void JointPlotCommands::JointPlotSpeedButtonClick() {
    if (model_.BusyFlag)
        return;
    const bool down = view_.buttonDown(TbJointPlot);
    const auto& second = parts_.table.record(app::SecondSlot);
    // The empty name is tested first, so the row count is checked only when there is a second
    // matrix.
    if (second.fileName.empty() ||
        !CheckGraphRowCount(state_.points, QStringLiteral("Second"), second.dataRows)) {
        view_.setButtonDown(TbJointPlot, false);
        view_.updateButtons();
        return;
    }
    // Building the list can open message boxes and a dialog; the flag makes further clicks on
    // these commands return at once meanwhile. It is cleared before the new layout.
    model_.BusyFlag = true;
    // A statistics text gives way to the graph.
    const bool statistics = view_.statisticsShown();
    if (statistics)
        view_.freeGraphs();
    // The surface must exist before the list is built, because the drawing hook is set on it
    // there.
    if (down && (!view_.surface() || !view_.surface()->Visible)) {
        view_.setButtonDown(TbScatterplot, true);
        view_.createSurface(0);
        view_.surface()->Visible = true;
    }
    // A failed build raises the button, so that it agrees with the missing overlay.
    if (down) {
        if (!CreateJointPlotList())
            view_.setButtonDown(TbJointPlot, false);
        else if (view_.buttonDown(TbOverlayMain))
            app::LoadMatrixSingles(parts_.singles, parts_.table, app::MainSlot);
    } else {
        FreeJointPlotList();
    }
    model_.BusyFlag = false;
    labels_.SetFonts();
    view_.updateButtons();
    view_.relayout();
}

void JointPlotCommands::VariableCutoffButtonClick() {
    if (model_.BusyFlag)
        return;
    const std::string before = state_.graphOptionExtras.VariableCutoff;
    TVariableCutoffForm form(state_, state_.points.columnFileHasBiplot, view_.dialogParent());
    if (form.exec() != QDialog::Accepted)
        return;
    view_.updateButtons();
    // Without an overlay only the setting changes and is used at the next build. The texts are
    // compared, so going from "0.2" to "0.20" applies the cutoff again too.
    if (overlay_ && before != state_.graphOptionExtras.VariableCutoff)
        applyCutoff(true);
    view_.relayout();
}

} // namespace graphs
