/*
 * Writes the ordination graph's three text reports into the statistics window: correlations of
 * matrix columns with the axes, percent of variance in the distance matrix, and plexus values.
 * Each command first asks its questions and loads its matrix, then sets BusyFlag, shows the text,
 * adds lines, and ends in leaveReport, which clears the flag. A finished report is saved through
 * saveResult and opened through the host. A user abort travels through gaugeAbortState, which the
 * commands reset before computing and Aborted turns into a line of text. The two reports on axes
 * switch the graph to two-axis mode while they read the scores, because these are recomputed in
 * place.
 */
#include "options/core/OptionValues.h"
#include "base/FileChecks.h"

#include "graphs/common/core/GraphState.h"
#include "graphs/ordination/GraphStatistics.h"

#include "graphs/common/GraphMessages.h"
#include "graphs/common/PlotDrawing.h"
#include "graphs/common/core/GraphDrawState.h"
#include "base/core/GraphFileReader.h"
#include "graphs/common/core/PlotPrimitives.h"
#include "graphs/ordination/GraphResultHost.h"
#include "graphs/ordination/GraphSessionParts.h"
#include "graphs/ordination/OrdinationView.h"
#include "graphs/ordination/PlexusCommands.h"
#include "graphs/ordination/core/OrdinationModel.h"
#include "graphs/ordination/TPercentOfVarianceNewForm.h"
#include "graphs/ordination/core/GraphCorrelations.h"
#include "graphs/ordination/core/PercentOfVariance.h"
#include "graphs/ordination/core/PlexusReport.h"
#include "base/Locale.h"
#include "base/core/ChildFonts.h"
#include "base/core/FileUtils.h"
#include "matrix/SlotRefusals.h"
#include "matrix/core/MatrixSingles.h"
#include "matrix/core/SlotTable.h"
#include "matrix/core/TChildParams.h"
#include "options/core/SettingsRecords.h"
#include "platform/SystemSeams.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"
#include "tavrel/ProgramVersion.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QLocale>
#include <QPushButton>
#include <QSaveFile>
#include <QTextEdit>
#include <QToolButton>

namespace graphs {

namespace {

QString statisticsSlotName(int slot) {
    return slot == tavrel::app::SecondSlot ? QStringLiteral("Second") : QStringLiteral("Main");
}

// Takes the time from the system seam when one is set, else from the system clock. The C locale
// keeps the month names English whatever the user's language.
std::string dateTimeText() {
    const auto now =
        platform::systemSeams().now ? platform::systemSeams().now() : std::chrono::system_clock::now();
    const QDateTime t = QDateTime::fromMSecsSinceEpoch(
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count());
    return QLocale::c().toString(t, QStringLiteral("d MMM yyyy, h:mm:ss")).toStdString();
}

// Puts the graph into two-axis mode for a computation on every axis and
// back to what it was afterwards.
struct AllAxesPlotted {
    // saved_ is copied before the pair is changed, and changed_ stays false when the graph already
    // is in two-axis mode or has no first pair; the destructor then leaves the axes alone.
    AllAxesPlotted(AxisModel& axes, GraphState& state) : axes_(axes), state_(state), saved_(axes) {
        if (axes_.mode() != TwoAxes && axes_.pairAvailable(1)) {
            axes_.choosePair(1);
            axes_.recompute(state_.points, state_.graphOptionExtras.AxisScaling);
            changed_ = true;
        }
    }
    // Recomputes after putting the axes back, since the scores in state_.points still belong to
    // the two-axis mode. Running in the destructor, this also covers an early way out of the
    // block.
    ~AllAxesPlotted() {
        if (changed_) {
            axes_ = saved_;
            axes_.recompute(state_.points, state_.graphOptionExtras.AxisScaling);
        }
    }
    AxisModel& axes_;
    GraphState& state_;
    AxisModel saved_;
    bool changed_ = false;
};

// Keeps the count within the three axes the reports have room for: 0 counts as 1, and 5 as 3.
int graphAxisCount(const GraphState& state) {
    return std::clamp(state.points.axisCount, 1, 3);
}

} // namespace

void GraphStatistics::add(const std::string& line) {
    view_.statisticsText()->append(platform::fromFileText(line));
}

// Adds its line at each call that finds the abort set, so a caller that has already stopped must
// not ask again.
bool GraphStatistics::Aborted() {
    if (state_.graphDrawState.gaugeAbortState != 1)
        return false;
    add("User aborted");
    return true;
}

// Writes the banner, version and time only while StatisticsWritten is false. completeReport and
// finish set that flag, so a report that follows under the same flag goes without a header.
void GraphStatistics::AddHeader() {
    if (model_.StatisticsWritten)
        return;
    add("");
    add(TitleBanner("Output from Graph"));
    add(std::string("Tavrel ") + tavrel::ProgramVersion);
    add(dateTimeText());
}

// Rotation i belongs to the i-th pair of axes, so i = 2 is reported as "1 vs 3". The closing blank
// line comes only when some pair is rotated.
void GraphStatistics::AddRotations() {
    static const char* pairs[3] = {"1 vs 2", "1 vs 3", "2 vs 3"};
    bool any = false;
    for (int i = 1; i <= std::min(graphAxisCount(state_), 3); ++i)
        if (model_.Axes.rotation(i) != 0) {
            add(std::string("Plot ") + pairs[i - 1] + " rotated " + std::to_string(model_.Axes.rotation(i)) +
                " degrees");
            any = true;
        }
    if (any)
        add("");
}

void GraphStatistics::AddFooter() {
    add("");
    add(TitleBanner("Operation completed"));
    add(dateTimeText());
}

// Returns true when the command must stop. The question is asked only for a square matrix whose
// row and column names agree one by one: rows A, B, C against columns A, C, B pass without it. Any
// answer but Yes counts as a refusal.
bool GraphStatistics::RefuseDistanceMatrix(const tavrel::app::TChildParams& r, int slot) {
    if (r.dataRows != r.dataColumns || r.rowNames.size() != r.columnNames.size() || r.rowNames.empty())
        return false;
    for (size_t i = 0; i < r.rowNames.size(); ++i)
        if (r.rowNames[i] != r.columnNames[i])
            return false;
    const QString text = QStringLiteral("If ") + QString::fromStdString(r.fileName) +
                         QStringLiteral(" is a distance matrix we do not recommend correlations with ") +
                         statisticsSlotName(slot) + QStringLiteral(" Matrix.\r\rDo you wish to continue?");
    return platform::ui().messageBox(platform::MsgKind::Confirmation, text, QString(),
                                     platform::Yes | platform::No) != platform::Yes;
}

void GraphStatistics::showText() {
    const auto& f = parts_.childFonts.screenText;
    QFont font(QString::fromStdString(f.name), f.size);
    // Bit 1 of the style is bold and bit 2 is italic, so a style of 3 gives both.
    font.setBold(f.style & 1);
    font.setItalic(f.style & 2);
    view_.statisticsText()->setFont(font);
    // The text fills the graph area below the toolbar; in a window shorter than the toolbar the
    // height stops at 0 instead of going negative.
    view_.statisticsText()->setGeometry(0, view_.toolBarHeight(), view_.graphArea()->width(),
                                        std::max(0, view_.graphArea()->height() - view_.toolBarHeight()));
    view_.statisticsText()->show();
}

// Writes the whole text on show, not just the newest report, and returns true only once the file
// is in place. Without a path function it returns false with no message.
bool GraphStatistics::saveResult() {
    if (!host_.ResultFilePath)
        return false;
    // QSaveFile writes beside the target and replaces it only at commit, so a failed save leaves
    // the earlier result file as it was.
    QSaveFile file(host_.ResultFilePath());
    if (!file.open(QIODevice::WriteOnly)) {
        platform::ui().messageBox(platform::MsgKind::Error,
                                  tavrel::app::CouldNotWriteText(file.fileName(), file.errorString()));
        return false;
    }
    const QStringList lines = view_.statisticsText()->toPlainText().split(QChar('\n'));
    std::string text;
    for (const QString& l : lines)
        text += platform::toFileText(l) + "\r\n";
    // The result of the write is not tested here because QSaveFile remembers a write error and
    // commit then fails.
    file.write(text.data(), static_cast<qint64>(text.size()));
    if (!file.commit()) {
        platform::ui().messageBox(platform::MsgKind::Error,
                                  tavrel::app::CouldNotWriteText(file.fileName(), file.errorString()));
        return false;
    }
    return true;
}

// The footer is added before the save so that the file contains it. If the save fails, the result
// file is not opened, but StatisticsWritten is still set because the window now holds a complete
// report.
void GraphStatistics::completeReport() {
    AddFooter();
    view_.statisticsText()->moveCursor(QTextCursor::Start);
    if (saveResult())
        finish();
    else
        model_.StatisticsWritten = true;
    if (parts_.settings.AnalysisEndBeep)
        platform::ui().beep();
}

// Common end of all three commands, stopped or complete. BusyFlag is cleared last, so no command
// can start while the window is still being set up.
void GraphStatistics::leaveReport() {
    view_.updateButtons();
    showText();
    view_.statisticsText()->setFocus();
    model_.BusyFlag = false;
}

void GraphStatistics::finish() {
    if (host_.OpenResultFile)
        host_.OpenResultFile();
    model_.StatisticsWritten = true;
}

void GraphStatistics::CorrelationsButtonClick(int slot) {
    if (model_.BusyFlag)
        return;
    const int button = slot == 0 ? TbCorrelationsMain : TbCorrelationsSecond;
    if (tavrel::app::RejectAllCategorical(parts_.table, slot))
        return;
    view_.setButtonDown(button, true);
    QApplication::processEvents();
    const QString name = statisticsSlotName(slot);
    const auto& record = parts_.table.record(slot);
    // After the questions: the report on show is cleared only now that the
    // run goes ahead (a cancelled question leaves it as it was), then the
    // matrix is checked and read. A matrix that cannot be used stops the
    // command before the answers take effect, so the unsaved report the
    // user let go for it stays.
    const auto ready = [&] {
        // Runs inside the question call, which is why capturing by reference is enough. The text
        // and graphs are cleared before the matrix is tested, so a matrix that fails leaves an
        // empty window but an untouched result file.
        view_.statisticsText()->clear();
        view_.allButtonsUp();
        view_.freeGraphs();
        return CheckGraphRowCount(state_.points, name, record.dataRows) &&
               graphs::LoadSlotMatrix(parts_.singles, parts_.table, slot);
    };
    // The order matters: the distance matrix warning, then the title, then the question on unsaved
    // text, with ready as the last step. The first one to refuse ends the command, and later ones
    // are not asked. Without a host question, ready runs directly.
    if (RefuseDistanceMatrix(record, slot) ||
        (host_.GetDescription &&
         !host_.GetDescription(QStringLiteral("Correlations With ") + name + QStringLiteral(" Matrix"))) ||
        !(host_.ResultQuestions ? host_.ResultQuestions(ready) : ready())) {
        view_.allButtonsUp();
        view_.updateButtons();
        return;
    }
    // Set before events are processed again: the loop below keeps the window alive, and a click on
    // another command then returns at its own BusyFlag test.
    model_.BusyFlag = true;
    // Pressed again because ready released all the buttons.
    view_.setButtonDown(button, true);
    view_.statisticsPanel()->setGeometry(0, view_.toolBarHeight(), view_.graphArea()->width(), 33);
    view_.statisticsPanel()->show();
    // An abort left over from an earlier run would otherwise stop this one at its first column.
    state_.graphDrawState.gaugeAbortState = 0;
    QApplication::processEvents();

    const char sep = tavrel::app::LocaleDecimalSeparator();
    const auto& matrix = parts_.singles;
    const auto& rows = state_.points.sets[0].points;
    // Pairs rows by position and stops at the shorter of the two lists, so neither the points nor
    // the matrix is read past its end.
    const int n =
        static_cast<int>(std::min<std::int64_t>(static_cast<std::int64_t>(rows.size()), matrix.dataRows()));
    std::vector<float> x(static_cast<size_t>(n)), y(static_cast<size_t>(n));
    bool headWritten = false, stopped = false;
    {
        // The block ends before the report is completed, so the user's own axis mode is back by
        // the time the window is refreshed.
        AllAxesPlotted allAxes(model_.Axes, state_);
        const int axes = graphAxisCount(state_);
        for (int j = 0; j < record.dataColumns && !stopped; ++j) {
            // Only columns typed "Q" are correlated; a column without a type entry is passed over
            // too.
            if (j >= static_cast<int>(record.columnTypes.size()) ||
                record.columnTypes[static_cast<size_t>(j)] != "Q")
                continue;
            // The heading waits for the first quantitative column, so a matrix without one gets
            // the plain message further down instead of an empty table.
            if (!headWritten) {
                showText();
                AddHeader();
                add("");
                add(parts_.options.Description);
                add("");
                add(CorrelationReportTitle(record.dataRows));
                add("");
                AddRotations();
                add(CorrelationAxisHeader());
                add(CorrelationColumnHeader());
                add("");
                headWritten = true;
            }
            std::string line = " ";
            for (int a = 1; a <= axes; ++a) {
                for (int i = 0; i < n; ++i) {
                    y[static_cast<size_t>(i)] = matrix.value(i, j);
                    x[static_cast<size_t>(i)] =
                        rows[static_cast<size_t>(i)].Coordinates[static_cast<size_t>(a - 1)];
                }
                // Aborted has already written its line here; the test after the axis loop looks at
                // stopped first and so does not write it twice.
                if (Aborted()) {
                    stopped = true;
                    break;
                }
                float intercept = 0, slope = 0, r = 0;
                std::string error;
                // An error replaces the whole line, including the fields of axes already done, and
                // ends this column only; the next column is still tried.
                if (!AxisCorrelation(x.data(), y.data(), n, intercept, slope, r, error)) {
                    line = error;
                    break;
                }
                // Kendall's tau gets copies, which leaves x and y in row order whatever the
                // routine does to its arguments.
                std::vector<float> a1 = y, b1 = x;
                float tau = 0;
                const bool ok =
                    KendallTau(a1, b1, tau, error, [this] { return UserAborted(state_.graphDrawState); });
                if (ok) {
                    line += CorrelationFields(r, tau, sep);
                    continue;
                }
                // A failure with a text is a problem of the data and goes into the report. A
                // failure without one is taken as the user's abort, which ends the run.
                if (!error.empty()) {
                    line = error;
                    break;
                }
                Aborted();
                stopped = true;
                break;
            }
            if (stopped || Aborted()) {
                stopped = true;
                break;
            }
            const std::string name12 = j < static_cast<int>(record.columnNames.size())
                                           ? record.columnNames[static_cast<size_t>(j)]
                                           : std::string();
            add(tavrel::app::PadName12(name12) + line);
            QApplication::processEvents();
        }
    }
    // A stopped run gets no footer and is not saved; the lines added so far stay on show. With no
    // quantitative column the report is still completed and saved.
    if (!stopped) {
        if (!headWritten) {
            showText();
            add(name.toStdString() + " matrix has no \"Q\" quantitative variables");
        }
        completeReport();
    }
    view_.statisticsPanel()->hide();
    leaveReport();
}

void GraphStatistics::PercentVarianceSpeedButtonClick() {
    if (model_.BusyFlag)
        return;
    view_.setButtonDown(TbPercentVariance, true);
    QApplication::processEvents();
    const auto& main = parts_.table.record(tavrel::app::MainSlot);
    TPercentOfVarianceNewForm setup(state_, parts_.table, state_.graphOptionExtras.VarianceDistance,
                                    main.dataRows == main.dataColumns, view_.dialogParent());
    if (setup.exec() != QDialog::Accepted) {
        view_.allButtonsUp();
        view_.updateButtons();
        return;
    }
    const bool alreadyDistance = setup.alreadyDistance();
    const int measure = state_.graphOptionExtras.VarianceDistance;
    // The clamp guards the table lookup alone: a measure of 12 would take name 10, while the
    // computation receives the number unchanged.
    const std::string measureName = varianceMeasureNames()[static_cast<size_t>(std::clamp(measure, 0, 10))];
    // After the questions: the matrix is checked and read and the gauge
    // loaded; any of them failing stops the command before the answers
    // take effect, so the unsaved report the user let go for it stays.
    const auto ready = [&] {
        // The gauge is loaded last, so a mismatched or unreadable matrix stops the command with no
        // gauge left open. A gauge that fails to load stops it as well.
        view_.statisticsText()->clear();
        view_.freeGraphs();
        view_.allButtonsUp();
        if (!CheckGraphRowCount(state_.points, QStringLiteral("Main"), main.dataRows) ||
            !graphs::LoadSlotMatrix(parts_.singles, parts_.table, tavrel::app::MainSlot))
            return false;
        view_.setButtonDown(TbPercentVariance, true);
        return !host_.LoadGauge || host_.LoadGauge();
    };
    if ((host_.GetDescription &&
         !host_.GetDescription(QStringLiteral("Percent Of Variance In Distance Matrix"))) ||
        !(host_.ResultQuestions ? host_.ResultQuestions(ready) : ready())) {
        view_.allButtonsUp();
        view_.updateButtons();
        return;
    }
    model_.BusyFlag = true;
    state_.graphDrawState.gaugeAbortState = 0;
    const char sep = tavrel::app::LocaleDecimalSeparator();
    const auto& matrix = parts_.singles;
    const auto& points = state_.points.sets[0].points;
    const long long n = std::min<long long>(static_cast<long long>(points.size()), matrix.dataRows());
    showText();
    PercentOfVarianceResult result;
    std::array<float, 3> axisR{};
    std::string axisError;
    {
        AllAxesPlotted allAxes(model_.Axes, state_);
        PercentOfVarianceInput in;
        in.rows.reserve(static_cast<size_t>(n));
        in.coordinates.reserve(static_cast<size_t>(n));
        // Scores and matrix rows are gathered while two-axis mode holds. The axis correlations
        // further down use these gathered scores too.
        for (long long i = 0; i < n; ++i) {
            in.rows.push_back(matrix.row(i));
            in.coordinates.push_back(points[static_cast<size_t>(i)].Coordinates);
        }
        in.columns = static_cast<int>(matrix.dataColumns());
        for (int j = 0; j < in.columns; ++j)
            in.categorical.push_back(j < static_cast<int>(main.columnTypes.size()) &&
                                     main.columnTypes[static_cast<size_t>(j)] == "C");
        in.measure = measure;
        in.alreadyDistance = alreadyDistance;
        in.axisCount = graphAxisCount(state_);
        // The gauge and the abort are served here, on the window's thread.
        long long shown = -1;
        // shown makes the gauge move once for each row even if the same number is reported again.
        // With n = 12 the accepted values run from 0 to 10, giving 0 to 1000 permille. The test
        // for n >= 3 avoids dividing by zero at n = 2. Returning false ends the computation.
        result = PercentOfVariance::run(in, [&](long long done) {
            if (done != shown && done < n - 1) {
                shown = done;
                if (host_.GaugeText)
                    host_.GaugeText(QStringLiteral("Processing row ") + QString::number(done + 1));
                if (n >= 3 && host_.GaugePosition &&
                    !host_.GaugePosition(static_cast<int>(done * 1000 / (n - 2))))
                    state_.graphDrawState.gaugeAbortState = 1;
            }
            // Processed on every call, not only when the gauge moves, so the window keeps
            // responding within a long row.
            QApplication::processEvents();
            return state_.graphDrawState.gaugeAbortState != 1;
        });
        // Correlations between the plotted axes.
        const int axes = graphAxisCount(state_);
        std::vector<float> c1(static_cast<size_t>(n)), c2(static_cast<size_t>(n)), c3(static_cast<size_t>(n));
        for (long long i = 0; i < n; ++i) {
            c1[static_cast<size_t>(i)] = in.coordinates[static_cast<size_t>(i)][0];
            c2[static_cast<size_t>(i)] = in.coordinates[static_cast<size_t>(i)][1];
            c3[static_cast<size_t>(i)] = in.coordinates[static_cast<size_t>(i)][2];
        }
        float a = 0, b = 0;
        const int m = static_cast<int>(n);
        // Fills axisR in the order 1-2, 1-3, 2-3. The chain stops at the first failure, whose
        // message is left in axisError, and with two axes it stops after the first pair; entries
        // not reached stay 0.
        if (!result.error && !result.aborted && !result.empty && axes >= 2 &&
            AxisCorrelation(c1.data(), c2.data(), m, a, b, axisR[0], axisError) && axes >= 3 &&
            AxisCorrelation(c1.data(), c3.data(), m, a, b, axisR[1], axisError))
            AxisCorrelation(c2.data(), c3.data(), m, a, b, axisR[2], axisError);
    }
    bool written = false;
    // One outcome is reported, tested in this order. The first four leave just their message in
    // the window; only the last writes a header and saves.
    if (result.aborted) {
        Aborted();
    } else if (result.error) {
        add(PercentOfVariance::errorText(result.error, result.number));
        add("Cannot calculate " + measureName + " distance.");
    } else if (result.empty) {
        add("Empty variables: Cannot calculate correlation");
    } else if (!axisError.empty()) {
        // Only the message: RESULT.TXT is not this command's result.
        add(axisError);
    } else {
        AddHeader();
        add("");
        add(parts_.options.Description);
        add("");
        std::vector<std::string> rotations;
        static const char* pairs[3] = {"1 vs 2", "1 vs 3", "2 vs 3"};
        for (int i = 1; i <= graphAxisCount(state_); ++i)
            if (model_.Axes.rotation(i) != 0)
                rotations.push_back(std::string("Plot ") + pairs[i - 1] + " rotated " +
                                    std::to_string(model_.Axes.rotation(i)) + " degrees");
        // The report receives the rotation lines as a block, so the blank line after them is added
        // only if there are any.
        if (!rotations.empty())
            rotations.push_back("");
        for (const std::string& l :
             PercentOfVarianceReport(result, n, rotations, axisR, alreadyDistance, measure,
                                     state_.graphOptionExtras.AxisScaling == 2, sep))
            add(l);
        AddFooter();
        view_.statisticsText()->moveCursor(QTextCursor::Start);
        written = saveResult();
        finish();
    }
    (void)written;
    // Reached by every outcome, since ready loaded the gauge before the run began.
    if (host_.UnloadGauge)
        host_.UnloadGauge();
    leaveReport();
    if (!result.aborted && !result.error && parts_.settings.AnalysisEndBeep)
        platform::ui().beep();
}

void GraphStatistics::PlexusValuesClick() {
    if (model_.BusyFlag)
        return;
    const auto& main = parts_.table.record(tavrel::app::MainSlot);
    // The plexus check reports a row-count mismatch or a negative value.
    if (tavrel::app::RejectCategoricalForMath(parts_.table, tavrel::app::MainSlot) ||
        !plexus_.CalcPlexusLines() ||
        !graphs::LoadSlotMatrix(parts_.singles, parts_.table, tavrel::app::MainSlot)) {
        view_.allButtonsUp();
        view_.updateButtons();
        return;
    }
    if (host_.GetDescription && !host_.GetDescription(QStringLiteral("Main matrix plexus values"))) {
        view_.allButtonsUp();
        view_.updateButtons();
        return;
    }
    // The matrix is already loaded, so there is no last step to hand over and the function passed
    // is empty.
    if (host_.ResultQuestions && !host_.ResultQuestions({})) {
        view_.allButtonsUp();
        view_.updateButtons();
        return;
    }
    view_.statisticsText()->clear();
    view_.freeGraphs();
    view_.allButtonsUp();
    view_.setButtonDown(TbPlexusValues, true);
    state_.graphDrawState.gaugeAbortState = 0;
    model_.BusyFlag = true;
    showText();
    AddHeader();
    add("");
    add(parts_.options.Description);
    add("");
    add("Standardized chi-square distances for species associations");
    add("     -1 is perfect negative association");
    add("     +1 is perfect positive association");
    add("");
    const auto& m = parts_.singles;
    const auto rows = static_cast<std::size_t>(m.dataRows()),
               cols = static_cast<std::size_t>(m.dataColumns());
    const PlexusPresence presence(rows, cols,
                                  [&m](std::size_t r) { return m.row(static_cast<std::int64_t>(r)); });
    std::vector<std::string> names(main.columnNames.begin(), main.columnNames.end());
    // Gives each matrix column a name entry, blank where the record has too few, and drops any
    // surplus.
    names.resize(cols);
    // The whole report is worked out before the first line is shown; the gauge then follows the
    // lines as they are added.
    const std::vector<std::string> lines =
        plexusReportLines(presence, names, state_.graphOptions.PlexusFilter);
    bool stopped = false;
    // The gauge is optional here: if it does not load, the report is written without it, and at
    // the end it is unloaded only if it was loaded.
    const bool gauge = host_.LoadGauge && host_.LoadGauge();
    for (std::size_t k = 0; k < lines.size(); ++k) {
        // Lines 3 onwards are the species, one each.
        if (k >= 3 && gauge) {
            const std::size_t column = k - 3;
            if (host_.GaugeText)
                host_.GaugeText(QStringLiteral("Processing column ") + QString::number(column + 1));
            // With 5 columns the values run from 0 to 4 * 1000 / 4 = 1000; a single column gives
            // 0, as the division would otherwise be by zero.
            if (host_.GaugePosition &&
                !host_.GaugePosition(cols > 1 ? static_cast<int>(column * 1000 / (cols - 1)) : 0))
                state_.graphDrawState.gaugeAbortState = 1;
        }
        if (Aborted()) {
            stopped = true;
            break;
        }
        add(lines[k]);
    }
    if (gauge && host_.UnloadGauge)
        host_.UnloadGauge();
    // After an abort the lines already shown stay, but without a footer and without saving them.
    if (!stopped)
        completeReport();
    leaveReport();
}

} // namespace graphs
