// The plot types of the three-dimensional graph window: the joint plot
// with its cutoff, successional vectors (row pattern or manual), the grid
// and the columns drawn as points, lines or both.
#include "graphs/threed/PlotType3DCommands.h"

#include "graphs/common/core/GraphState.h"
#include "graphs/threed/TOrdination3DForm.h"

#include "base/Locale.h"
#include "base/Messages.h"
#include "base/core/FileUtils.h"
#include "base/core/GraphFileReader.h"
#include "graphs/common/GraphMessages.h"
#include "graphs/common/core/GroupCoding.h"
#include "graphs/common/core/SuccessionalVectorFile.h"
#include "graphs/common/core/TGraphOptions.h"
#include "graphs/common/core/TOrdination3DOptions.h"
#include "graphs/common/core/VectorSeriesState.h"
#include "graphs/ordination/TGridForm.h"
#include "graphs/ordination/TSuccessionalVectorsForm.h"
#include "graphs/ordination/TTickIntervalForm.h"
#include "graphs/ordination/TVariableCutoffForm.h"
#include "graphs/ordination/TVectorLinesForm.h"
#include "graphs/ordination/TVectorsForm.h"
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

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>

#include <fstream>

namespace graphs {

namespace app = tavrel::app;

namespace {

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

int rowPointCount(const GraphState& state) {
    return static_cast<int>(state.points.sets[0].points.size());
}

} // namespace

void PlotType3DCommands::BuildPlotTypeCommands(QMenu* graph) {
    auto add = [this, graph](const char* name, const char* caption, std::function<void()> handler,
                             std::function<bool()> checked, std::function<bool()> enabled = {}) {
        Command c;
        c.name = name;
        c.text = caption;
        c.handler = std::move(handler);
        c.enabled = std::move(enabled);
        if (checked) {
            c.checkable = true;
            c.checked = std::move(checked);
        }
        w.CommandTable().add(graph, std::move(c), &w);
    };
    const auto activated = [this] { return w.Activated; };
    add(
        "JointPlot", "&Joint Plot (Biplot)", [this] { w.JointPlotSpeedButtonClick(); },
        [this] { return w.JointPlotDown; }, activated);
    add(
        "VectorsPlot", "Successional &Vectors", [this] { w.VectorsSpeedButtonClick(); },
        [this] { return w.VectorsDown; }, activated);
    add(
        "Grid", "&Grid", [this] { w.GridSpeedButtonClick(); }, [this] { return w.GridDown; }, activated);
    graph->addSeparator();
    // The column items: translated vectors leave no room for column points.
    const auto columns = [this] {
        return w.Activated && w.State().points.hasColumns &&
               (!(w.State().vectorSeries.rowPatternShown || w.State().vectorSeries.manualShown) ||
                w.State().graphSharedSettings.VectorTranslation == TranslationNone);
    };
    add(
        "SpeciesAsPoints", "Columns As Poin&ts", [this] { w.SpeciesAsClick(0); },
        [this] { return w.SpeciesAs == 0; }, columns);
    add(
        "SpeciesAsLines", "Columns As &Lines", [this] { w.SpeciesAsClick(1); },
        [this] { return w.SpeciesAs == 1; }, columns);
    add(
        "SpeciesAsBoth", "Columns As &Both", [this] { w.SpeciesAsClick(2); },
        [this] { return w.SpeciesAs == 2; }, columns);
    graph->addSeparator();
    add(
        "CutoffMenuItem", "Joint Plot Cuto&ff...", [this] { w.VariableCutoffButtonClick(); }, {}, activated);
    w.BuildScalingCommands(graph);
    graph->addSeparator();
    add(
        "TickMarks", "Tick Marks Every X Units...", [this] { w.TickMarksSpeedButtonClick(); },
        [this] { return w.CustomTicks; }, activated);
    QObject::connect(graph, &QMenu::aboutToShow, &w, [this, graph] {
        const QString entity = QString::fromStdString(w.Slots().record(app::MainSlot).columnEntity);
        if (!entity.isEmpty()) {
            w.action(QStringLiteral("SpeciesAsPoints"))->setText(entity + QStringLiteral(" As Poin&ts"));
            w.action(QStringLiteral("SpeciesAsLines"))->setText(entity + QStringLiteral(" As &Lines"));
            w.action(QStringLiteral("SpeciesAsBoth"))->setText(entity + QStringLiteral(" As &Both"));
        }
    });
}

void PlotType3DCommands::RecomputeGraphScores() {
    GraphPoints& gp = w.State().points;
    for (auto& set : gp.sets)
        for (TGraphRec& p : set.points) {
            p.Coordinates = p.Scores;
            p.VectorEnd = false;
        }
    std::vector<JointPlotRecord>* tips =
        w.JointPlot && w.JointPlot->List.biplot ? &w.JointPlot->List.records : nullptr;
    if (tips)
        for (JointPlotRecord& r : *tips)
            r.plottedTip = r.storedTip;
    w.PointsTranslated = false;
    const VectorSeriesState& v = w.State().vectorSeries;
    const int translation = w.State().graphSharedSettings.VectorTranslation;
    if (translation != TranslationNone && (v.manualShown || (v.rowPatternShown && !w.GridMode))) {
        // Every plotted axis takes part: the graph shows all three.
        const std::array<bool, 3> chosen{true, true, true};
        const bool unit = translation == TranslationToUnitLength;
        auto& rows = gp.sets[0].points;
        if (v.manualShown)
            VectorTranslation::translateSeries(rows, v.series, chosen, unit);
        else
            VectorTranslation::translateRowPattern(rows, w.RowPatternLines, chosen, unit);
        w.PointsTranslated = true;
    }
    if (w.ScoreScaling == ScaleMinToMax)
        Ordination3DScoreScaling::MinToMax(gp.sets[0].points, gp.hasColumns ? &gp.sets[1].points : nullptr,
                                           tips);
}

void PlotType3DCommands::BuildScalingCommands(QMenu* graph) {
    graph->addSeparator();
    // Translated vectors keep their own lengths: the stretching scalings
    // are not offered while they are shown.
    const auto stretchable = [this] {
        const VectorSeriesState& v = w.State().vectorSeries;
        return w.Activated && !(((v.rowPatternShown && !w.GridMode) || v.manualShown) &&
                                w.State().graphSharedSettings.VectorTranslation != TranslationNone);
    };
    const char* names[3] = {"RawScores", "ProportionOfMax", "MinToMax"};
    const char* captions[3] = {"&Raw scores", "&Proportion of max", "&Min to max"};
    for (int tag = 0; tag < 3; ++tag) {
        Command c;
        c.name = names[tag];
        c.text = captions[tag];
        c.handler = [this, tag] { w.ScalingClick(tag); };
        if (tag == 0)
            c.enabled = [this] { return w.Activated; };
        else
            c.enabled = stretchable;
        c.checkable = true;
        c.checked = [this, tag] { return w.ScoreScaling == tag; };
        w.CommandTable().add(graph, std::move(c), &w);
    }
}

void PlotType3DCommands::TickMarksSpeedButtonClick() {
    if (w.busy_ || !w.Activated)
        return;
    TTickIntervalForm form(true, &w);
    TOrdination3DOptions& o = w.State().ordination3DOptions;
    form.MethodRadioGroup->setIndex(w.CustomTicks ? 1 : 0);
    form.SpacingRadioGroup->setIndex(w.SnapRangeToTicks);
    form.XIncrementEdit->setText(QString::fromStdString(w.CustomTickTexts[0]));
    form.YIncrementEdit->setText(QString::fromStdString(w.CustomTickTexts[1]));
    form.ZIncrementEdit->setText(QString::fromStdString(w.CustomTickTexts[2]));
    form.TickMarksCheckBox->setChecked(o.TickMarks);
    form.TickLabelsCheckBox->setChecked(o.TickLabels);
    // Every tick of the box is labelled or none: the choice has no use here.
    form.LabelEveryOtherCheckBox->hide();
    form.UpdateEnabling();
    if (form.exec() == QDialog::Accepted) {
        w.CustomTicks = form.MethodRadioGroup->index() == 1;
        w.SnapRangeToTicks = form.SpacingRadioGroup->index();
        w.CustomTickTexts = {form.XIncrementEdit->text().trimmed().toStdString(),
                             form.YIncrementEdit->text().trimmed().toStdString(),
                             form.ZIncrementEdit->text().trimmed().toStdString()};
        o.TickMarks = form.TickMarksCheckBox->isChecked();
        o.TickLabels = form.TickLabelsCheckBox->isChecked();
        if (w.GraphShown)
            w.Ordination3DPaintBoxResize();
        w.update();
    }
    w.CommandTable().refresh();
}

void PlotType3DCommands::ScalingClick(int tag) {
    if (tag < ScaleRawScores || tag > ScaleMinToMax)
        return;
    QApplication::processEvents();
    if (w.busy_ || !w.Activated)
        return;
    w.ScoreScaling = tag;
    w.RecomputeGraphScores();
    if (w.GraphShown)
        w.Ordination3DPaintBoxResize();
    w.CommandTable().refresh();
}

void PlotType3DCommands::FreeJointPlotList() {
    w.JointPlot.reset();
}

bool PlotType3DCommands::Create3DJointPlotList() {
    w.FreeJointPlotList();
    const auto& second = w.Slots().record(app::SecondSlot);
    auto list = std::make_unique<Ordination3DJointPlot>();
    const GraphPoints& gp = w.State().points;
    if (gp.columnFileHasBiplot) {
        if (!app::LoadMatrixSingles(w.Parts().singles, w.Parts().table, app::SecondSlot))
            return false;
        std::vector<std::string> lines;
        if (w.ColumnGraphFileName.empty() || !readLines(w.ColumnGraphFileName, lines)) {
            app::FileAccessError(QString::fromStdString(w.ColumnGraphFileName));
            return false;
        }
        BiplotTipMismatch mismatch;
        if (!list->List.readBiplotTips(lines, static_cast<int>(gp.sets[1].points.size()), second.columnNames,
                                       second.columnTypes, mismatch)) {
            platform::ui().messageBox(
                platform::MsgKind::Error,
                QStringLiteral("Column names in ") + platform::fromFileText(second.fileName) +
                    QStringLiteral(" do not match names at end of ") +
                    QString::fromStdString(w.ColumnGraphFileName) + QStringLiteral("\n\"") +
                    platform::fromFileText(mismatch.expected) + QStringLiteral("\"\n\"") +
                    platform::fromFileText(mismatch.found) + QStringLiteral("\""));
            return false;
        }
    }
    if (list->List.records.empty()) {
        if (second.fileName.empty() ||
            !app::LoadMatrixSingles(w.Parts().singles, w.Parts().table, app::SecondSlot))
            return false;
        list->List.fromColumns(second.columnNames, second.columnTypes);
        if (list->List.records.empty()) {
            platform::ui().messageBox(platform::MsgKind::Warning,
                                      QStringLiteral("Second matrix has no \"Q\" quantitative variables"));
            return false;
        }
    }
    // Correlations of each variable with the three axes over the row points.
    const auto& matrix = w.Singles();
    const auto& rows = gp.sets[0].points;
    const int n =
        static_cast<int>(std::min<std::int64_t>(static_cast<std::int64_t>(rows.size()), matrix.dataRows()));
    std::vector<float> x(static_cast<std::size_t>(n)), y(static_cast<std::size_t>(n));
    for (JointPlotRecord& r : list->List.records) {
        r.r = {};
        if (matrix.loadedSlot() != app::SecondSlot || r.column >= matrix.dataColumns())
            continue;
        for (int i = 0; i < n; ++i)
            y[static_cast<std::size_t>(i)] = matrix.value(i, r.column);
        for (std::size_t a = 0; a < 3; ++a) {
            for (int i = 0; i < n; ++i)
                x[static_cast<std::size_t>(i)] = rows[static_cast<std::size_t>(i)].Scores[a];
            float intercept = 0, slope = 0, value = 0;
            std::string error;
            if (AxisCorrelation(x.data(), y.data(), n, intercept, slope, value, error))
                r.r[a] = value; // no variance: r stays 0
        }
    }
    w.JointPlot = std::move(list);
    w.RecomputeGraphScores(); // the biplot tips take the score scaling
    w.Find3DCutoffs(true);
    return true;
}

void PlotType3DCommands::Find3DCutoffs(bool ask) {
    if (!w.JointPlot)
        return;
    const std::string& text = w.State().graphOptionExtras.VariableCutoff;
    float cutoff = 0;
    if (!ParseJointPlotCutoff(text, app::LocaleDecimalSeparator(), cutoff) &&
        !ParseJointPlotCutoff(text, '.', cutoff))
        cutoff = 0.2f;
    if (w.JointPlot->Find3DCutoffs(cutoff) || !ask)
        return;
    const auto answer = platform::ui().messageBox(
        platform::MsgKind::Information,
        QStringLiteral("No variables made the ") + QString::fromStdString(text) +
            QStringLiteral(" r2 cutoff for joint plot.\n\nDo you wish to change the r2 value now?"),
        QString(), platform::Yes | platform::No);
    if (answer == platform::Yes) {
        w.busy_ = false;
        w.VariableCutoffButtonClick();
    }
}

void PlotType3DCommands::VariableCutoffButtonClick() {
    if (w.busy_)
        return;
    const bool biplot = w.JointPlot ? w.JointPlot->List.biplot : w.State().points.columnFileHasBiplot;
    const std::string before = w.State().graphOptionExtras.VariableCutoff;
    TVariableCutoffForm form(w.State(), biplot, &w);
    if (form.exec() != QDialog::Accepted)
        return;
    if (w.JointPlot && w.State().graphOptionExtras.VariableCutoff != before)
        w.Find3DCutoffs(false);
    w.SetCutoffCaption();
    w.CommandTable().refresh();
    if (w.GraphShown)
        w.Ordination3DPaintBoxResize();
}

void PlotType3DCommands::JointPlotSpeedButtonClick() {
    if (w.busy_ || !w.Activated)
        return;
    if (w.JointPlotDown) {
        w.JointPlotDown = false;
        w.FreeJointPlotList();
        w.CommandTable().refresh();
        w.Ordination3DPaintBoxResize();
        return;
    }
    const auto& second = w.Slots().record(app::SecondSlot);
    if (!second.fileName.empty() &&
        !CheckGraphRowCount(w.State().points, platform::fromFileText(second.fileName),
                            static_cast<int>(second.dataRows))) {
        w.CommandTable().refresh();
        return;
    }
    w.busy_ = true;
    const bool built = w.Create3DJointPlotList();
    w.busy_ = false;
    if (!built) {
        w.JointPlotDown = false;
        w.GraphShown = false;
        w.LegendVisible = false;
        w.CommandTable().refresh();
        w.Ordination3DPaintBox->update();
        return;
    }
    w.JointPlotDown = true;
    w.VectorsDown = w.GridDown = false;
    if (w.State().vectorSeries.rowPatternShown) {
        w.State().vectorSeries.rowPatternShown = false;
        w.RowPatternLines.clear();
        w.RecomputeGraphScores();
    }
    w.ScatterPlotClick();
}

bool PlotType3DCommands::SelectObservations() {
    const int minimum = w.GridMode ? 4 : 2;
    const int rows = rowPointCount(w.State());
    if (rows < minimum) {
        platform::ui().messageBox(
            platform::MsgKind::Warning,
            QStringLiteral("Minimum number of entites is %1.\nThe graph file has only %2 entities.")
                .arg(minimum)
                .arg(rows));
        return false;
    }
    const std::vector<int> choices = RowPattern::groupSizeChoices(rows);
    if (choices.empty()) {
        platform::ui().messageBox(
            platform::MsgKind::Information,
            QStringLiteral(
                "Number of rows in the graph file is not evenly divisible.\nYou must have a balanced "
                "sampling design for this option.\n\nSelect manual method to define vectors."));
        return false;
    }
    if (w.GridMode) {
        TGridForm form(w.State(), choices, &w);
        return form.exec() == QDialog::Accepted;
    }
    TVectorsForm form(w.State(), choices, rows, &w);
    return form.exec() == QDialog::Accepted;
}

void PlotType3DCommands::LeaveVectors() {
    VectorSeriesState& v = w.State().vectorSeries;
    v.manualShown = false;
    v.rowPatternShown = false;
    w.VectorsDown = w.GridDown = false;
    w.RowPatternLines.clear();
    w.RecomputeGraphScores();
    w.CommandTable().refresh();
    if (w.GraphShown)
        w.Ordination3DPaintBoxResize();
}

void PlotType3DCommands::VectorsSpeedButtonClick() {
    if (w.busy_ || !w.Activated)
        return;
    VectorSeriesState& v = w.State().vectorSeries;
    if (w.VectorsDown) {
        w.VectorsDown = false;
        v.manualShown = false;
        v.rowPatternShown = false;
        w.RowPatternLines.clear();
        if (w.PointsTranslated &&
            platform::ui().messageBox(platform::MsgKind::Confirmation,
                                      QStringLiteral("Leave the points translated?"), QString(),
                                      platform::Yes | platform::No) == platform::No)
            w.State().graphSharedSettings.VectorTranslation = TranslationNone;
        if (w.State().graphSharedSettings.VectorTranslation == TranslationNone)
            w.RecomputeGraphScores();
        w.CommandTable().refresh();
        if (w.GraphShown)
            w.Ordination3DPaintBoxResize();
        return;
    }
    w.VectorsDown = true;
    w.FreeJointPlotList();
    w.JointPlotDown = w.GridDown = false;
    TSuccessionalVectorsForm method(w.State(), &w);
    if (method.exec() != QDialog::Accepted) {
        w.LeaveVectors();
        return;
    }
    if (w.State().coding.vectors.vectorMethod == 1) {
        QStringList names;
        for (const TGraphRec& p : w.State().points.sets[0].points)
            names << platform::fromFileText(p.Name);
        TVectorLinesForm manual(
            w.State(), names, [this] { w.OpenSuccessionalVectors(); },
            [this] { w.SaveSuccessionalVectorsAs(); }, &w, VectorDialogOwner::Graph3D);
        if (manual.exec() != QDialog::Accepted || !v.hasVectorSeries()) {
            w.LeaveVectors();
            return;
        }
        w.GridMode = false;
        v.manualShown = true;
        v.rowPatternShown = false;
        w.RowPatternLines.clear();
    } else {
        w.GridMode = false;
        w.State().coding.vectors.gridShown = false;
        if (!w.SelectObservations()) {
            w.LeaveVectors();
            return;
        }
        v.rowPatternShown = true;
        v.manualShown = false;
        w.RowPatternLines = RowPattern::series(rowPointCount(w.State()), v.rowGroupSize,
                                               (v.rowGrouping & GroupedByTime) != 0);
    }
    w.RecomputeGraphScores();
    w.ScatterPlotClick();
}

void PlotType3DCommands::GridSpeedButtonClick() {
    if (w.busy_ || !w.Activated)
        return;
    VectorSeriesState& v = w.State().vectorSeries;
    if (w.GridDown) {
        w.GridDown = false;
        v.rowPatternShown = false;
        w.RowPatternLines.clear();
        w.CommandTable().refresh();
        if (w.GraphShown)
            w.Ordination3DPaintBoxResize();
        return;
    }
    w.GridDown = true;
    w.FreeJointPlotList();
    w.JointPlotDown = w.VectorsDown = false;
    w.GridMode = true;
    w.State().coding.vectors.gridShown = true;
    if (!w.SelectObservations()) {
        w.State().coding.vectors.gridShown = false;
        w.LeaveVectors();
        return;
    }
    v.rowGrouping = GroupedBySampleUnit | GroupedByTime;
    v.rowPatternShown = true;
    v.manualShown = false;
    w.RowPatternLines = RowPattern::gridLines(rowPointCount(w.State()), v.rowGroupSize);
    w.RecomputeGraphScores();
    w.ScatterPlotClick();
}

void PlotType3DCommands::SpeciesAsClick(int tag) {
    TOrdination3DOptions& o = w.State().ordination3DOptions;
    if (!o.PlotPointsCol) {
        const QString entity = QString::fromStdString(w.Slots().record(app::MainSlot).columnEntity);
        if (platform::ui().messageBox(
                platform::MsgKind::Information,
                QStringLiteral("Nothing to plot. Plotting ") + entity +
                    QStringLiteral(" requires column points options to be enabled.\n"
                                   "Do you wish that setting made for you now and continue?"),
                QString(), platform::Yes | platform::No) != platform::Yes)
            return;
        o.PlotPointsCol = true;
    }
    w.SpeciesAs = tag;
    w.CommandTable().refresh();
    if (w.GraphShown)
        w.Ordination3DPaintBoxResize();
}

void PlotType3DCommands::SaveSuccessionalVectorsAs() {
    for (;;) {
        const QString path =
            platform::ui().saveFileName(QStringLiteral("Save Successional Vectors File As"),
                                        QString::fromStdString(app::GetDefaultFolder(w.Parts().folders)),
                                        QStringLiteral("Successional vectors (*.vec)"));
        if (path.isEmpty())
            return;
        const int answer = app::CheckReservedFileName(path);
        if (answer == 6)
            continue;
        if (answer == 2)
            return;
        QString file = path;
        if (!file.contains(QLatin1Char('.')))
            file += QStringLiteral(".vec");
        app::SetLastFolder(w.Parts().folders, file.toStdString());
        if (!SuccessionalVectorFile::write(file.toStdString(), rowPointCount(w.State()),
                                           w.State().vectorSeries.series)
                 .ok()) {
            app::FileAccessError(file);
            return;
        }
        w.State().vectorSeries.modified = false;
        return;
    }
}

void PlotType3DCommands::OpenSuccessionalVectors() {
    VectorSeriesState& v = w.State().vectorSeries;
    if (v.hasVectorSeries() && v.modified) {
        const auto answer = platform::ui().messageBox(
            platform::MsgKind::Confirmation, QStringLiteral("Do you wish to save current vectors?"),
            QString(), platform::Yes | platform::No | platform::Cancel);
        if (answer == platform::Cancel)
            return;
        if (answer == platform::Yes) {
            w.SaveSuccessionalVectorsAs();
            if (v.modified)
                return;
        }
    }
    const QString path =
        platform::ui().openFileName(QStringLiteral("Open Successional Vectors File"),
                                    QString::fromStdString(app::GetDefaultFolder(w.Parts().folders)),
                                    QStringLiteral("Successional vectors (*.vec)"));
    if (path.isEmpty())
        return;
    app::SetLastFolder(w.Parts().folders, path.toStdString());
    std::vector<std::vector<std::int32_t>> series;
    const VectorFileResult r =
        SuccessionalVectorFile::read(path.toStdString(), rowPointCount(w.State()), series);
    if (!r.ok()) {
        platform::ui().messageBox(platform::MsgKind::Error,
                                  QString::fromStdString(SuccessionalVectorFile::message(
                                      r, path.toStdString(), rowPointCount(w.State()))));
        return;
    }
    v.clearVectorSeries();
    v.series = std::move(series);
}

} // namespace graphs
