// The plot types of the three-dimensional graph window: the joint plot
// with its cutoff, successional vectors (row pattern or manual), the grid
// and the columns drawn as points, lines or both.
#include "graphs/threed/PlotType3DCommands.h"
#include "base/StdText.h"

#include "graphs/common/core/GraphState.h"
#include "graphs/threed/Ordination3DView.h"
#include "graphs/threed/core/Ordination3DModel.h"

#include "base/Locale.h"
#include "base/Messages.h"
#include "base/core/FileUtils.h"
#include "base/core/GraphFileReader.h"
#include "graphs/common/GraphMessages.h"
#include "graphs/common/SuccessionalVectorFiles.h"
#include "graphs/common/core/GroupCoding.h"
#include "graphs/common/core/SuccessionalVectorFile.h"
#include "graphs/common/core/TGraphOptions.h"
#include "graphs/common/core/TOrdination3DOptions.h"
#include "graphs/common/core/VectorSeriesState.h"
#include "graphs/ordination/RowPatternDialog.h"
#include "graphs/ordination/TSuccessionalVectorsForm.h"
#include "graphs/ordination/TTickIntervalForm.h"
#include "graphs/ordination/TVariableCutoffForm.h"
#include "graphs/ordination/TVectorLinesForm.h"
#include "graphs/ordination/core/GraphCorrelations.h"
#include "graphs/ordination/core/RowPattern.h"
#include "graphs/ordination/core/VectorTranslation.h"
#include "graphs/threed/core/Ordination3DScoreScaling.h"
#include "matrix/SlotGuards.h"
#include "matrix/core/MatrixSingles.h"
#include "matrix/core/SlotTable.h"
#include "matrix/core/TChildParams.h"
#include "options/RadioGroup.h"
#include "options/core/TGraphSharedSettings.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>

namespace graphs {

namespace app = tavrel::app;

namespace {

// Set 0 holds the row points and set 1 the column points. Row patterns and vector files are
// measured against this count of rows.
int rowPointCount(const GraphState& state) {
    return static_cast<int>(state.points.sets[0].points.size());
}

} // namespace

// Also the last step of the joint plot, vectors and grid commands. They set their mode flag first,
// which skips the early return below, so the graph is marked as shown and the scene is rebuilt.
void PlotType3DCommands::ScatterPlotClick() {
    if (!m.Activated || !v.CanRender())
        return;
    if (m.GraphShown && !m.JointPlotDown && !m.VectorsDown && !m.GridDown) {
        // The scatterplot cannot be switched off: a second click keeps it
        // and puts translated points back in place.
        if (m.PointsTranslated) {
            // Cleared before the recompute, which reads this setting: the coordinates then return
            // to the scores with no translation.
            m.State().graphSharedSettings.VectorTranslation = TranslationNone;
            RecomputeGraphScores();
            v.RebuildScene();
        }
        v.RefreshCommands();
        return;
    }
    // A row pattern is drawn for the vectors or the grid. With neither mode on, its lines are
    // dropped and the coordinates recomputed without them.
    if (m.State().vectorSeries.rowPatternShown && !m.VectorsDown && !m.GridDown) {
        m.State().vectorSeries.rowPatternShown = false;
        m.RowPatternLines.clear();
        RecomputeGraphScores();
    }
    m.GraphShown = true;
    v.RebuildScene();
    v.RefreshCommands();
}

// Starts from Scores on each call, not from the last Coordinates, so repeated calls do not add up.
// The order is fixed: reset, translate, then scale, so the scaling works on the translated points.
// Callers update the shown flags, row-pattern lines and translation setting first, because these
// are read here.
void PlotType3DCommands::RecomputeGraphScores() {
    GraphPoints& gp = m.State().points;
    for (auto& set : gp.sets)
        for (TGraphRec& p : set.points) {
            p.Coordinates = p.Scores;
            p.VectorEnd = false;
        }
    // Null unless a joint plot exists and is a biplot. Biplot tips share the points' scaling, so
    // they too are reset from their stored values first.
    std::vector<JointPlotRecord>* tips =
        m.JointPlot && m.JointPlot->List.biplot ? &m.JointPlot->List.records : nullptr;
    if (tips)
        for (JointPlotRecord& r : *tips)
            r.plottedTip = r.storedTip;
    m.PointsTranslated = false;
    const VectorSeriesState& vs = m.State().vectorSeries;
    const int translation = m.State().graphSharedSettings.VectorTranslation;
    // Manual vectors are translated whatever GridMode says, but a row pattern is left in place in
    // grid mode. With unit-length translation set and a grid shown, for example, the points keep
    // their own positions and PointsTranslated stays false.
    if (translation != TranslationNone && (vs.manualShown || (vs.rowPatternShown && !m.GridMode))) {
        // Every plotted axis takes part: the graph shows all three.
        const std::array<bool, 3> chosen{true, true, true};
        const bool unit = translation == TranslationToUnitLength;
        auto& rows = gp.sets[0].points;
        if (vs.manualShown)
            VectorTranslation::translateSeries(rows, vs.series, chosen, unit);
        else
            VectorTranslation::translateRowPattern(rows, m.RowPatternLines, chosen, unit);
        m.PointsTranslated = true;
    }
    // Comes last, so the range is taken from the final coordinates. Column points and biplot tips
    // go in when present, which keeps them on the same scale as the rows.
    if (m.ScoreScaling == ScaleMinToMax)
        Ordination3DScoreScaling::MinToMax(gp.sets[0].points, gp.hasColumns ? &gp.sets[1].points : nullptr,
                                           tips);
}

void PlotType3DCommands::TickMarksSpeedButtonClick() {
    if (m.Busy || !m.Activated)
        return;
    TTickIntervalForm form(true, v.DialogParent());
    TOrdination3DOptions& o = m.State().ordination3DOptions;
    // The form numbers its methods, so the flag CustomTicks becomes 1 or 0 here and is turned back
    // by the test for 1 after OK.
    form.load({m.CustomTicks ? 1 : 0,
               m.SnapRangeToTicks,
               {QString::fromStdString(m.CustomTickTexts[0]), QString::fromStdString(m.CustomTickTexts[1]),
                QString::fromStdString(m.CustomTickTexts[2])},
               o.TickMarks,
               o.TickLabels,
               false});
    if (form.exec() == QDialog::Accepted) {
        const TickChoices c = form.chosen();
        m.CustomTicks = c.method == 1;
        m.SnapRangeToTicks = c.spacing;
        m.CustomTickTexts = {c.increments[0].toStdString(), c.increments[1].toStdString(),
                             c.increments[2].toStdString()};
        o.TickMarks = c.marks;
        o.TickLabels = c.labels;
        if (m.GraphShown)
            v.RebuildScene();
        v.Redraw();
    }
    // Runs after Cancel too, so that the command's tick matches the model again.
    v.RefreshCommands();
}

void PlotType3DCommands::ScalingClick(int tag) {
    if (tag < ScaleRawScores || tag > ScaleMinToMax)
        return;
    // Lets pending events run first. Busy and Activated are tested afterwards, since those events
    // may change them.
    QApplication::processEvents();
    if (m.Busy || !m.Activated)
        return;
    m.ScoreScaling = tag;
    RecomputeGraphScores();
    if (m.GraphShown)
        v.RebuildScene();
    v.RefreshCommands();
}

// Drops the list but leaves JointPlotDown alone; commands that leave the joint plot clear that
// flag themselves.
void PlotType3DCommands::FreeJointPlotList() {
    m.JointPlot.reset();
}

// The old list goes first and the new one stays local until it is complete, so a false result
// leaves no joint plot instead of a half-built one. Biplot tips from the column graph file take
// precedence over the second matrix's variables.
bool PlotType3DCommands::Create3DJointPlotList() {
    FreeJointPlotList();
    const auto& second = m.Slots().record(app::SecondSlot);
    auto list = std::make_unique<Ordination3DJointPlot>();
    const GraphPoints& gp = m.State().points;
    if (gp.columnFileHasBiplot) {
        // The singles are loaded even though the tips come from a file, because the correlations
        // further down are computed from them.
        if (!graphs::LoadSlotMatrix(m.Parts().singles, m.Parts().table, app::SecondSlot))
            return false;
        std::vector<std::string> lines;
        if (m.ColumnGraphFileName.empty() || !readFileLines(m.ColumnGraphFileName, lines)) {
            app::FileAccessError(QString::fromStdString(m.ColumnGraphFileName));
            return false;
        }
        BiplotTipMismatch mismatch;
        if (!list->List.readBiplotTips(lines, static_cast<int>(gp.sets[1].points.size()), second.columnNames,
                                       second.columnTypes, mismatch)) {
            platform::ui().messageBox(platform::MsgKind::Error,
                                      QStringLiteral("Column names in ") + stdtext::q(second.fileName) +
                                          QStringLiteral(" do not match names at end of ") +
                                          QString::fromStdString(m.ColumnGraphFileName) +
                                          QStringLiteral("\n\"") + platform::fromFileText(mismatch.expected) +
                                          QStringLiteral("\"\n\"") + platform::fromFileText(mismatch.found) +
                                          QStringLiteral("\""));
            return false;
        }
    }
    // Reached without a biplot, and also when the file gave no tips. An unnamed second matrix ends
    // the attempt without a message here.
    if (list->List.records.empty()) {
        if (second.fileName.empty() ||
            !graphs::LoadSlotMatrix(m.Parts().singles, m.Parts().table, app::SecondSlot))
            return false;
        list->List.fromColumns(second.columnNames, second.columnTypes);
        if (list->List.records.empty()) {
            platform::ui().messageBox(platform::MsgKind::Warning,
                                      QStringLiteral("Second matrix has no \"Q\" quantitative variables"));
            return false;
        }
    }
    // Correlations of each variable with the three axes over the row points.
    CorrelateJointPlotRecords(list->List.records, m.Singles(), gp.sets[0].points, &TGraphRec::Scores, 3);
    // The list has to be in the model before the next two calls, since both work on m.JointPlot.
    // Its correlations were taken from Scores, so neither translation nor scaling of the plotted
    // points affects them.
    m.JointPlot = std::move(list);
    RecomputeGraphScores(); // the biplot tips take the score scaling
    Find3DCutoffs(true);
    return true;
}

// The true passed by the list builder lets the user lower a cutoff that leaves nothing to draw.
// The cutoff dialog passes false, so it does not lead straight into a second dialog.
void PlotType3DCommands::Find3DCutoffs(bool ask) {
    if (!m.JointPlot)
        return;
    const std::string& text = m.State().graphOptionExtras.VariableCutoff;
    float cutoff = 0;
    // The locale's decimal separator is tried first and a point second, so with a decimal comma
    // the text 0.35 still gets its second try. If both fail, 0.2 is used.
    if (!ParseJointPlotCutoff(text, app::LocaleDecimalSeparator(), cutoff) &&
        !ParseJointPlotCutoff(text, '.', cutoff))
        cutoff = 0.2f;
    if (m.JointPlot->Find3DCutoffs(cutoff) || !ask)
        return;
    const auto answer = platform::ui().messageBox(
        platform::MsgKind::Information,
        QStringLiteral("No variables made the ") + QString::fromStdString(text) +
            QStringLiteral(" r2 cutoff for joint plot.\n\nDo you wish to change the r2 value now?"),
        QString(), platform::Yes | platform::No);
    if (answer == platform::Yes) {
        // The joint plot command holds Busy while it builds the list, and the cutoff dialog
        // returns at once while Busy is set. Without this line, answering Yes would do nothing.
        m.Busy = false;
        VariableCutoffButtonClick();
    }
}

void PlotType3DCommands::VariableCutoffButtonClick() {
    if (m.Busy)
        return;
    // Before a list exists, the graph file tells whether a biplot would be drawn.
    const bool biplot = m.JointPlot ? m.JointPlot->List.biplot : m.State().points.columnFileHasBiplot;
    // A copy, not a reference: the form works on the same state, and a reference would always
    // equal the new text.
    const std::string before = m.State().graphOptionExtras.VariableCutoff;
    TVariableCutoffForm form(m.State(), biplot, v.DialogParent());
    if (form.exec() != QDialog::Accepted)
        return;
    if (m.JointPlot && m.State().graphOptionExtras.VariableCutoff != before)
        Find3DCutoffs(false);
    v.ShowCutoffCaption();
    v.RefreshCommands();
    if (m.GraphShown)
        v.RebuildScene();
}

// Switches the joint plot on or off. Turning it on checks the row count, builds the list, clears
// the other modes and leaves the drawing to ScatterPlotClick.
void PlotType3DCommands::JointPlotSpeedButtonClick() {
    if (m.Busy || !m.Activated)
        return;
    if (m.JointPlotDown) {
        m.JointPlotDown = false;
        FreeJointPlotList();
        v.RefreshCommands();
        v.RebuildScene();
        return;
    }
    const auto& second = m.Slots().record(app::SecondSlot);
    // Without a second matrix there is nothing to compare, and the list builder decides what can
    // be done. On a mismatch the refresh brings the button's tick back in line with the unchanged
    // flag.
    if (!second.fileName.empty() && !CheckGraphRowCount(m.State().points, stdtext::q(second.fileName),
                                                        static_cast<int>(second.dataRows))) {
        v.RefreshCommands();
        return;
    }
    // Keeps other commands out while the list is built, since its message boxes let events
    // through.
    m.Busy = true;
    const bool built = Create3DJointPlotList();
    m.Busy = false;
    if (!built) {
        // The earlier list is already gone, so the graph is marked as not shown and the redraw
        // replaces the rebuild.
        m.JointPlotDown = false;
        m.GraphShown = false;
        m.LegendVisible = false;
        v.RefreshCommands();
        v.Redraw();
        return;
    }
    m.JointPlotDown = true;
    // Joint plot, vectors and grid exclude one another, so whichever is switched on clears the
    // other two flags.
    m.VectorsDown = m.GridDown = false;
    if (m.State().vectorSeries.rowPatternShown) {
        m.State().vectorSeries.rowPatternShown = false;
        m.RowPatternLines.clear();
        RecomputeGraphScores();
    }
    ScatterPlotClick();
}

// GridMode is handed to the dialog, so the vectors and grid commands set it before calling.
bool PlotType3DCommands::SelectObservations() {
    return AskRowPattern(m.State(), m.GridMode, true, v.DialogParent());
}

// The way back to a plain scatterplot after a cancelled vectors or grid dialog. The shown flags
// are cleared before the recompute, so no translation is applied, though the setting itself is
// kept. A joint plot that was on does not return, because both callers free it before their
// dialogs open.
void PlotType3DCommands::LeaveVectors() {
    VectorSeriesState& vs = m.State().vectorSeries;
    vs.manualShown = false;
    vs.rowPatternShown = false;
    m.VectorsDown = m.GridDown = false;
    m.RowPatternLines.clear();
    RecomputeGraphScores();
    v.RefreshCommands();
    if (m.GraphShown)
        v.RebuildScene();
}

void PlotType3DCommands::VectorsSpeedButtonClick() {
    if (m.Busy || !m.Activated)
        return;
    VectorSeriesState& vs = m.State().vectorSeries;
    if (m.VectorsDown) {
        m.VectorsDown = false;
        vs.manualShown = false;
        vs.rowPatternShown = false;
        m.RowPatternLines.clear();
        // The question comes up only for translated points. After Yes the setting is kept, the
        // recompute below is skipped and the points stay where they are with PointsTranslated
        // still true; a later click on the scatterplot puts them back.
        if (m.PointsTranslated &&
            platform::ui().messageBox(platform::MsgKind::Confirmation,
                                      QStringLiteral("Leave the points translated?"), QString(),
                                      platform::Yes | platform::No) == platform::No)
            m.State().graphSharedSettings.VectorTranslation = TranslationNone;
        if (m.State().graphSharedSettings.VectorTranslation == TranslationNone)
            RecomputeGraphScores();
        v.RefreshCommands();
        if (m.GraphShown)
            v.RebuildScene();
        return;
    }
    m.VectorsDown = true;
    // Done before the dialogs open, so a cancel must go through LeaveVectors to undo the mode.
    FreeJointPlotList();
    m.JointPlotDown = m.GridDown = false;
    TSuccessionalVectorsForm method(m.State(), v.DialogParent());
    if (method.exec() != QDialog::Accepted) {
        LeaveVectors();
        return;
    }
    // Method 1 takes the vectors entered by hand; any other value takes the row pattern.
    if (m.State().coding.vectors.vectorMethod == 1) {
        QStringList names;
        for (const TGraphRec& p : m.State().points.sets[0].points)
            names << platform::fromFileText(p.Name);
        TVectorLinesForm manual(
            m.State(), names, [this] { OpenSuccessionalVectors(); }, [this] { SaveSuccessionalVectorsAs(); },
            v.DialogParent(), VectorDialogOwner::Graph3D);
        // OK without a single vector series is treated like Cancel.
        if (manual.exec() != QDialog::Accepted || !vs.hasVectorSeries()) {
            LeaveVectors();
            return;
        }
        m.GridMode = false;
        vs.manualShown = true;
        vs.rowPatternShown = false;
        m.RowPatternLines.clear();
    } else {
        m.GridMode = false;
        m.State().coding.vectors.gridShown = false;
        if (!SelectObservations()) {
            LeaveVectors();
            return;
        }
        vs.rowPatternShown = true;
        vs.manualShown = false;
        // Read after the dialog is accepted, so the lines follow the group size and grouping now
        // in the state. The mask tests one bit, so the time order is also recognised when the
        // sample-unit bit is set with it.
        m.RowPatternLines = RowPattern::series(rowPointCount(m.State()), vs.rowGroupSize,
                                               (vs.rowGrouping & GroupedByTime) != 0);
    }
    // Follows the flags and lines set above, because the translation depends on them.
    // ScatterPlotClick then finds VectorsDown set and rebuilds the scene.
    RecomputeGraphScores();
    ScatterPlotClick();
}

void PlotType3DCommands::GridSpeedButtonClick() {
    if (m.Busy || !m.Activated)
        return;
    VectorSeriesState& vs = m.State().vectorSeries;
    if (m.GridDown) {
        m.GridDown = false;
        // No recompute is needed here: a row pattern is not translated in grid mode, so removing
        // the lines leaves the points where they belong.
        vs.rowPatternShown = false;
        m.RowPatternLines.clear();
        v.RefreshCommands();
        if (m.GraphShown)
            v.RebuildScene();
        return;
    }
    m.GridDown = true;
    FreeJointPlotList();
    m.JointPlotDown = m.VectorsDown = false;
    // Set ahead of the dialog, which receives it, and of the recompute, which uses it to leave the
    // points untranslated.
    m.GridMode = true;
    m.State().coding.vectors.gridShown = true;
    if (!SelectObservations()) {
        // LeaveVectors does not touch this flag, so it is reset here.
        m.State().coding.vectors.gridShown = false;
        LeaveVectors();
        return;
    }
    // A grid joins the points both ways, within sample units and across time, so both bits are set
    // together.
    vs.rowGrouping = GroupedBySampleUnit | GroupedByTime;
    vs.rowPatternShown = true;
    vs.manualShown = false;
    m.RowPatternLines = RowPattern::gridLines(rowPointCount(m.State()), vs.rowGroupSize);
    // Also undoes a translation the user chose to keep when the vectors were switched off.
    RecomputeGraphScores();
    ScatterPlotClick();
}

void PlotType3DCommands::SpeciesAsClick(int tag) {
    TOrdination3DOptions& o = m.State().ordination3DOptions;
    // Column points must be enabled before they can be drawn in any style. Any answer but Yes
    // returns with SpeciesAs unchanged; Yes turns the option on and carries on with the requested
    // style.
    if (!o.PlotPointsCol) {
        const QString entity = QString::fromStdString(m.Slots().record(app::MainSlot).columnEntity);
        if (platform::ui().messageBox(
                platform::MsgKind::Information,
                QStringLiteral("Nothing to plot. Plotting ") + entity +
                    QStringLiteral(" requires column points options to be enabled.\n"
                                   "Do you wish that setting made for you now and continue?"),
                QString(), platform::Yes | platform::No) != platform::Yes)
            return;
        o.PlotPointsCol = true;
    }
    m.SpeciesAs = tag;
    v.RefreshCommands();
    if (m.GraphShown)
        v.RebuildScene();
}

void PlotType3DCommands::SaveSuccessionalVectorsAs() {
    // The qualifier picks the free function. The bare name would find this member, which takes no
    // arguments, and would not compile.
    graphs::SaveSuccessionalVectorsAs(m.State().vectorSeries, rowPointCount(m.State()), m.Parts().folders);
}

void PlotType3DCommands::OpenSuccessionalVectors() {
    // Qualified for the same reason as in the save command. The row count goes along so the series
    // can be matched to the plotted rows.
    graphs::OpenSuccessionalVectors(m.State().vectorSeries, rowPointCount(m.State()), m.Parts().folders);
}

} // namespace graphs
