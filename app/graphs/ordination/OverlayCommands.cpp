/*
 * Shows one variable as an overlay on the 2D ordination graph, by symbol size and in two side
 * strips, and writes envelope curves of quantitative variables to a text file. The overlaid values
 * come from a column of the main or second matrix, or from the scores on the axis the graph leaves
 * out; axisNotShown_ tells which. Either command frees the old graph and builds a surface, and
 * UpdateSymbolSizes then fills the values, the sizes and, through fillStrips, the strips.
 * LayoutStrips later decides whether the strips show. The matrix commands share parts_.singles,
 * which holds one matrix at a time, so they load the slot they need before reading it.
 */
#include "graphs/ordination/OverlayCommands.h"

#include "graphs/common/core/GraphState.h"
#include "graphs/common/GdiCanvas.h"
#include "graphs/common/GraphMessages.h"
#include "graphs/common/core/ColorTables.h"
#include "base/core/GraphFileReader.h"
#include "graphs/ordination/GraphStatistics.h"
#include "graphs/ordination/TEnvelopeForm.h"
#include "graphs/ordination/TFlexQueryForm.h"
#include "graphs/ordination/GraphSessionParts.h"
#include "graphs/ordination/JointPlotCommands.h"
#include "graphs/ordination/LabelCommands.h"
#include "graphs/ordination/OrdinationView.h"
#include "graphs/ordination/OverlayListCommands.h"
#include "graphs/ordination/TScatterPlot.h"
#include "graphs/ordination/core/OrdinationModel.h"
#include "graphs/ordination/core/EnvelopeCurveWriter.h"
#include "graphs/ordination/core/GraphCorrelations.h"
#include "graphs/ordination/core/OverlaySymbolScale.h"
#include "options/core/TEnvelopeCurvesOptions.h"
#include "base/Locale.h"
#include "base/Messages.h"
#include "matrix/SlotGuards.h"
#include "base/core/FileUtils.h"
#include "matrix/core/MatrixSingles.h"
#include "matrix/core/TChildParams.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QRadioButton>
#include <QSaveFile>
#include <cmath>
#include <cstdlib>

namespace graphs {
namespace app = tavrel::app;

OverlayCommands::OverlayCommands(const OrdinationCommandParts& p, JointPlotCommands& jointPlot,
                                 LabelCommands& labels, OverlayListCommands& overlayList)
    : OrdinationCommandBase(p), jointPlot_(jointPlot), labels_(labels), overlayList_(overlayList),
      strips_(p.state) {}

// Starts an overlay from the main or second matrix. The button's state is read as the click left
// it, so a raised button means that it was down before. The old graph is freed before the matrix
// is checked, so a failed check leaves no graph.
void OverlayCommands::OverlaySpeedButtonClick(int slot) {
    if (model_.BusyFlag)
        return;
    const int item = slot == app::MainSlot ? TbOverlayMain : TbOverlaySecond;
    const bool down = view_.buttonDown(item);
    if (down && GraphStatistics::RefuseDistanceMatrix(parts_.table.record(slot), slot)) {
        view_.freeGraphs();
        view_.allButtonsUp();
        view_.updateButtons();
        return;
    }
    // A second click on the shown overlay keeps it.
    if (!down && view_.surface() && view_.surface()->Visible && model_.OverlaySlot == slot &&
        view_.surface()->OverlayMode) {
        view_.setButtonDown(item, true);
        return;
    }
    view_.setButtonDown(item, true);
    // While this is set, the commands here that test it return at once, so a second click cannot
    // start over a half-built graph. Each way out below has to lower it again.
    model_.BusyFlag = true;
    view_.freeGraphs();
    axisNotShown_ = false;
    const auto& record = parts_.table.record(slot);
    // The tests run from cheap to costly and stop at the first failure: a file must be named, its
    // rows must fit the graph's points, and then the matrix is loaded.
    if (record.fileName.empty() ||
        !CheckGraphRowCount(state_.points,
                            slot == app::MainSlot ? QStringLiteral("Main") : QStringLiteral("Second"),
                            record.dataRows) ||
        !graphs::LoadSlotMatrix(parts_.singles, parts_.table, slot)) {
        view_.setButtonDown(item, false);
        model_.BusyFlag = false;
        view_.updateButtons();
        return;
    }
    QueryFlexibility(state_.graphOptions.Flexibility, view_.dialogParent());
    view_.createSurface(slot == app::MainSlot ? 1 : 2);
    view_.surface()->OverlayMode = true;
    model_.OverlaySlot = slot;
    // A joint plot that was on is rebuilt for the new surface; if its list cannot be made, its
    // button is released so that the bar does not show it as on.
    if (view_.buttonDown(TbJointPlot) && !jointPlot_.CreateJointPlotList())
        view_.setButtonDown(TbJointPlot, false);
    // The joint plot reads the second matrix; the overlay needs its own.
    app::LoadMatrixSingles(parts_.singles, parts_.table, slot);
    labels_.SetFonts();
    QStringList entries;
    for (const std::string& name : record.columnNames)
        entries << platform::fromFileText(name);
    // The entries stand in column order, so an index in the list is also a column number of the
    // matrix. The first is chosen, or -1 when the matrix has no columns.
    view_.setOverlayEntries(entries, entries.isEmpty() ? -1 : 0);
    view_.surface()->Visible = true;
    model_.BusyFlag = false;
    // Called directly once the list is filled, the surface visible and the busy flag down, so that
    // it works on the finished state.
    overlayList_.OverlayVarComboBoxChange();
    view_.updateButtons();
}

// Refills the overlaid values, one for each plotted row, and derives the symbol sizes and strips
// from them. It needs a surface in quantitative mode; otherwise it stops with both lists empty.
void OverlayCommands::UpdateSymbolSizes() {
    TScatterPlot* s = view_.surface();
    if (!s)
        return;
    // Both lists are emptied before any test, so an early return leaves no values of an earlier
    // variable, and LayoutStrips hides the strips when it finds none.
    s->OverlaySymbolSizes.clear();
    strips_.Values.clear();
    const auto& rows = state_.points.sets[0].points;
    const std::size_t n = rows.size();
    std::vector<float>& values = strips_.Values;
    float minimum = 3.4e38f, maximum = -3.4e38f;
    QString name;
    if (axisNotShown_) {
        const int hidden = model_.Axes.hiddenAxis();
        if (!s->QuantitativeOverlayMode || hidden < 1 || hidden > state_.points.axisCount)
            return;
        values.resize(n);
        // Axes are counted from 1 and coordinates from 0: with axis 3 hidden, the values are read
        // from Coordinates[2].
        for (std::size_t i = 0; i < n; ++i)
            values[i] = rows[i].Coordinates[static_cast<std::size_t>(hidden - 1)];
        name = platform::fromFileText(model_.Axes.title(hidden));
    } else {
        const int column = model_.OverlayIndex;
        // The slot is loaded again here because another command may have left the other matrix in
        // parts_.singles.
        if (!s->QuantitativeOverlayMode || column < 0 ||
            !graphs::LoadSlotMatrix(parts_.singles, parts_.table, model_.OverlaySlot))
            return;
        const auto& m = parts_.singles;
        if (column >= m.dataColumns())
            return;
        values.resize(n);
        // Points beyond the last row of the matrix count as 0, so the values stay as long as the
        // point list.
        for (std::size_t i = 0; i < n; ++i)
            values[i] = static_cast<std::int64_t>(i) < m.dataRows()
                            ? m.value(static_cast<std::int64_t>(i), column)
                            : 0.0f;
        name = view_.overlayText(column);
    }
    for (float v : values) {
        minimum = std::min(minimum, v);
        maximum = std::max(maximum, v);
    }
    // Without rows the loop above leaves the starting limits in place; 0 for both keeps the range
    // at 0 instead of a huge negative number.
    if (values.empty())
        minimum = maximum = 0;
    strips_.Minimum = minimum;
    strips_.Maximum = maximum;
    strips_.Range = maximum - minimum;
    const TGraphOptions& o = state_.graphOptions;
    const OverlaySymbolScale scale{minimum, maximum, maximum - minimum, o.QuantitativeMinSymbolSize,
                                   o.QuantitativeMaxSymbolSize};
    s->OverlaySymbolSizes.resize(n);
    for (std::size_t i = 0; i < n; ++i)
        s->OverlaySymbolSizes[i] = scale.size(values[i]);
    // Comes last because the strips use the values and the minimum set above.
    fillStrips(name);
}

// Overlays the scores of the axis that the graph leaves out. It does nothing while that overlay is
// already on show.
void OverlayCommands::OverlayAxisNotShown() {
    if (model_.BusyFlag || (axisNotShown_ && view_.surface() && view_.surface()->Visible &&
                            view_.surface()->QuantitativeOverlayMode))
        return;
    if (GraphStatistics::RefuseDistanceMatrix(parts_.table.record(app::MainSlot), app::MainSlot)) {
        view_.freeGraphs();
        view_.allButtonsUp();
        view_.updateButtons();
        return;
    }
    model_.BusyFlag = true;
    view_.freeGraphs();
    const auto& main = parts_.table.record(app::MainSlot);
    // The values come from the scores, not from a matrix, so a main matrix without a file is no
    // obstacle; one with a file must still match the points.
    if (!main.fileName.empty() && !CheckGraphRowCount(state_.points, QStringLiteral("Main"), main.dataRows)) {
        model_.BusyFlag = false;
        view_.setButtonDown(TbOverlayMain, false);
        view_.updateButtons();
        return;
    }
    // Set before UpdateSymbolSizes runs, which takes the hidden axis instead of a matrix column
    // because of it.
    axisNotShown_ = true;
    view_.createSurface(0);
    TScatterPlot& s = *view_.surface();
    s.OverlayMode = true;
    s.QuantitativeOverlayMode = true;
    s.ShowQuantitative = state_.graphOptions.ShowQuantitative;
    s.Visible = true;
    view_.setButtonDown(TbScatterplot, true);
    labels_.SetFonts();
    model_.BusyFlag = false;
    // Needs the surface and its quantitative mode from above, or it would return without values;
    // the layout that follows then finds the strips filled.
    UpdateSymbolSizes();
    s.invalidateLayer();
    view_.updateButtons();
    view_.relayout();
}

// Fits the variable against the horizontal and then the vertical axis, and writes the results into
// the strips and their labels. Values, Minimum and Maximum must already be set, with one value per
// row.
void OverlayCommands::fillStrips(const QString& name) {
    const auto& rows = state_.points.sets[0].points;
    const std::size_t n = rows.size();
    TOverlayAxisPlot& t = strips_;
    t.Rows = &rows;
    t.Name = name;
    // Axis numbers start at 1, while AxisX and AxisY index the coordinates from 0.
    t.AxisX = model_.Axes.horizontalAxis() - 1;
    t.AxisY = model_.Axes.verticalAxis() - 1;
    for (int which = 0; which < 2; ++which) {
        const std::size_t axis = static_cast<std::size_t>(which == 0 ? t.AxisX : t.AxisY);
        std::vector<float> x(n);
        for (std::size_t i = 0; i < n; ++i)
            x[i] = rows[i].Coordinates[axis];
        float intercept = 0, slope = 0, r = 0, tau = 0;
        std::string error;
        // No variance: r, tau and the slope stay 0.
        if (!AxisCorrelation(x.data(), t.Values.data(), static_cast<int>(n), intercept, slope, r, error))
            intercept = t.Minimum, slope = 0, r = 0;
        // Kendall's tau gets copies, so the strips' values stay in row order whatever the
        // calculation does to its arrays.
        std::vector<float> a = t.Values, b = x;
        if (!KendallTau(a, b, tau, error))
            tau = 0;
        t.R[static_cast<std::size_t>(which)] = r;
        t.Tau[static_cast<std::size_t>(which)] = tau;
        t.Slope[static_cast<std::size_t>(which)] = slope;
        t.Intercept[static_cast<std::size_t>(which)] = intercept;
    }
    // The r and tau block: one movable label per line part.
    auto format = [](float v) { return QString::number(static_cast<double>(v), 'f', 3).rightJustified(7); };
    // The order is the layout of the block: the name, an empty line, then title, r and tau for the
    // horizontal and for the vertical axis. Numbers fill seven places, so 0.5 becomes two spaces
    // and 0.500. There must be a text for each entry of Labels.
    const QString texts[8] = {name,
                              QString(),
                              platform::fromFileText(model_.Axes.horizontalTitle()),
                              QStringLiteral("r =") + format(t.R[0]),
                              QStringLiteral("tau =") + format(t.Tau[0]),
                              platform::fromFileText(model_.Axes.verticalTitle()),
                              QStringLiteral("r =") + format(t.R[1]),
                              QStringLiteral("tau =") + format(t.Tau[1])};
    const TColor fg = state_.colorTables.foregroundBW[checkedBackground(state_.graphOptions.GraphColor)];
    for (std::size_t k = 0; k < t.Labels.size(); ++k) {
        auto& l = t.Labels[k];
        // A label is made and registered the first time and reused later; its font, colour and
        // text are renewed on each call.
        if (!l) {
            l = std::make_unique<TMyLabel>();
            l->Name = QStringLiteral("CorrelationLabel") + QString::number(k);
            view_.registerLabel(l.get());
        }
        l->setFont(makeGraphFont(state_.graphFonts[FontCorrelationsLabels]));
        l->FontColor = toQColor(fg);
        l->setText(texts[k]);
    }
    // The boxes join the surface's screen items once per surface.
    TScatterPlot* s = view_.surface();
    if (s && !registered()) {
        for (int which = 0; which < 2; ++which) {
            ScreenItem item;
            item.box = &t.Strips[static_cast<std::size_t>(which)];
            // The surface keeps a pointer to the box and a callback into this object, so strips_
            // must stay where it is for as long as the surface holds these items.
            item.paint = [this, which](QPainter& p, bool bw, QPoint corner) {
                strips_.paint(which, p, bw, corner);
            };
            view_.addScreenItem(std::move(item));
        }
    }
}

// Tells whether the current surface already has the strips, by the address of the first box. Both
// are added together, so finding one is enough, and a surface without them gets them at the next
// fillStrips.
bool OverlayCommands::registered() const {
    if (!view_.surface())
        return false;
    for (const ScreenItem& item : view_.surface()->ScreenItems)
        if (item.box == &strips_.Strips[0])
            return true;
    return false;
}

// Shows or hides the strips for the coming layout and returns them, or null when they take no
// part. They need a visible surface, the quantitative option, values, registration and a graph of
// two axes.
TOverlayAxisPlot* OverlayCommands::LayoutStrips() {
    TScatterPlot* s = view_.surface();
    const bool shown = s && s->Visible && s->ShowQuantitative && !strips_.Values.empty() && registered() &&
                       model_.Axes.mode() == TwoAxes;
    for (TLegendPlot& box : strips_.Strips)
        box.Visible = shown;
    if (!shown) {
        strips_.HideLabels();
        return nullptr;
    }
    // Taken afresh, since the axes may have changed after the strips were filled.
    strips_.AxisX = model_.Axes.horizontalAxis() - 1;
    strips_.AxisY = model_.Axes.verticalAxis() - 1;
    return &strips_;
}

} // namespace graphs

namespace graphs {

namespace {

// Looks for a column of type "Q" and, if there is none, warns the user itself, so the caller just
// skips the matrix.
bool hasQuantitativeColumn(const app::TChildParams& r, int slot) {
    for (const std::string& t : r.columnTypes)
        if (t == "Q")
            return true;
    platform::ui().messageBox(platform::MsgKind::Warning,
                              (slot == app::MainSlot ? QStringLiteral("Main") : QStringLiteral("Second")) +
                                  QStringLiteral(" matrix has no 'Q' variables."));
    return false;
}

// Reads the number at the start of a setting: "2.5" gives 2.5, while an empty text or "abc" gives
// the fallback because nothing was converted.
float settingNumber(const std::string& text, float fallback) {
    char* end = nullptr;
    const float v = std::strtof(text.c_str(), &end);
    return end && end != text.c_str() ? v : fallback;
}

} // namespace

// Asks for matrices, axes, format and file name, computes one envelope curve per quantitative
// column and chosen axis, and writes them all to one file.
void OverlayCommands::SaveEnvelopeCurvesClick() {
    if (model_.BusyFlag)
        return;
    std::array<bool, 2> enabled{};
    for (int slot : {int(app::MainSlot), int(app::SecondSlot)}) {
        const auto& r = parts_.table.record(slot);
        // The slot number is the index here, so the two slots must be 0 and 1. A matrix without a
        // file drops out silently, before the tests that can give a message.
        enabled[static_cast<std::size_t>(slot)] =
            !r.fileName.empty() &&
            CheckGraphRowCount(state_.points,
                               slot == app::MainSlot ? QStringLiteral("Main") : QStringLiteral("Second"),
                               r.dataRows) &&
            hasQuantitativeColumn(r, slot);
    }
    if (!enabled[0] && !enabled[1])
        return;
    const int axes = state_.points.axisCount;
    TEnvelopeCurvesOptions& e = state_.envelopeCurvesOptions;
    TEnvelopeForm form(enabled, {axes >= 2, axes >= 3}, view_.dialogParent());
    form.load(e);
    if (form.exec() != QDialog::Accepted)
        return;
    QueryFlexibility(state_.graphOptions.Flexibility, view_.dialogParent());
    // The choices are kept from here on, even if the file dialog that follows is cancelled.
    form.store(e);
    const bool csv = e.FileFormat == 1;
    // A reference into the options: each format remembers its own last file, and the assignment
    // below updates it.
    std::string& last = csv ? e.CSVFileName : e.FixFileName;
    QString path = app::AskUnreservedFileName([&] {
        return platform::ui().saveFileName(
            QStringLiteral("Save Envelope Curves As"),
            last.empty() ? QString::fromStdString(app::GetDefaultFolder(parts_.folders))
                         : QString::fromStdString(last),
            csv ? QStringLiteral("Comma-delimited (*.csv)|*.csv|All files (*.*)|*.*")
                : QStringLiteral("Text file (*.txt)|*.txt|All files (*.*)|*.*"));
    });
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().isEmpty())
        path += csv ? QStringLiteral(".csv") : QStringLiteral(".txt");
    last = path.toStdString();
    app::SetLastFolder(parts_.folders, last);

    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The loop may load the other matrix; this slot is put back at the end, because the graph on
    // show may depend on it. A negative number means that none was loaded.
    const int loaded = parts_.singles.loadedSlot();
    const TGraphOptions& o = state_.graphOptions;
    const auto& rows = state_.points.sets[0].points;
    const std::size_t n = rows.size();
    const float flexibility = settingNumber(o.Flexibility, 8.2f);
    const double k = settingNumber(o.EnvelopeStdDev, 2.0f);
    // With the sparse-data type at 0 the limit follows the number of rows: 100 rows give 10 / 2 =
    // 5. Otherwise the user's setting applies, or 3 if it holds no number.
    const double w0 = o.EnvelopeSparseDataType != 0 ? settingNumber(o.EnvelopeMinToPlot, 3.0f)
                                                    : std::sqrt(static_cast<double>(n)) / 2.0;
    const char sep = app::LocaleDecimalSeparator();
    std::string text;
    bool ok = true;
    for (int slot : {int(app::MainSlot), int(app::SecondSlot)}) {
        const bool wanted = slot == app::MainSlot ? e.MM : e.SM;
        if (!wanted || !enabled[static_cast<std::size_t>(slot)] ||
            !graphs::LoadSlotMatrix(parts_.singles, parts_.table, slot)) {
            // A matrix that was not wanted or not enabled is passed over; one that was both and
            // failed to load clears ok, and nothing is written.
            ok = ok && !(wanted && enabled[static_cast<std::size_t>(slot)]);
            continue;
        }
        const auto& m = parts_.singles;
        const auto& record = parts_.table.record(slot);
        const auto& flags = slot == app::MainSlot ? e.MA : e.SA;
        for (int a = 1; a <= std::min(axes, 3); ++a) {
            if (!flags[static_cast<std::size_t>(a - 1)])
                continue;
            std::vector<float> x(n), v(n);
            // The limits start beyond ordinary scores, so the first row replaces both; hi - lo is
            // then the length of the axis.
            float lo = 3.4e38f, hi = -3.4e38f;
            for (std::size_t j = 0; j < n; ++j) {
                x[j] = rows[j].Coordinates[static_cast<std::size_t>(a - 1)];
                lo = std::min(lo, x[j]);
                hi = std::max(hi, x[j]);
            }
            std::vector<std::string> names;
            std::vector<EnvelopeCurve> curves;
            // Stops at the shorter of the two lists, as a column needs both a type and a name.
            for (std::size_t c = 0; c < record.columnTypes.size() && c < record.columnNames.size(); ++c) {
                if (record.columnTypes[c] != "Q" || static_cast<std::int64_t>(c) >= m.dataColumns())
                    continue;
                for (std::size_t j = 0; j < n; ++j)
                    v[j] = static_cast<std::int64_t>(j) < m.dataRows()
                               ? m.value(static_cast<std::int64_t>(j), static_cast<std::int64_t>(c))
                               : 0.0f;
                names.push_back(record.columnNames[c]);
                curves.push_back(ComputeEnvelopeCurve(x.data(), v.data(), n, lo, hi - lo,
                                                      KernelWidth(flexibility, hi - lo), w0, k));
            }
            for (const std::string& line : EnvelopeCurveWriter::lines(a, names, curves, csv, sep))
                text += line + "\r\n";
        }
    }
    // The text is complete before the file is opened, and QSaveFile replaces an existing file at
    // commit, so a failed write leaves the old one as it was.
    QSaveFile file(path);
    if (!ok || !file.open(QIODevice::WriteOnly) ||
        file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size()) ||
        !file.commit()) {
        // The wait cursor is taken off before the message opens; both branches restore it once,
        // matching the single override above.
        QApplication::restoreOverrideCursor();
        app::FileAccessError(path);
    } else {
        QApplication::restoreOverrideCursor();
    }
    if (loaded >= 0 && parts_.singles.loadedSlot() != loaded)
        app::LoadMatrixSingles(parts_.singles, parts_.table, loaded);
}

} // namespace graphs
