/*
 * Draws lines between associated column points and works out which pairs are weakly or strongly
 * associated. The button handlers only change an option and ask for a new layout; the classes are
 * calculated when the layer is drawn and kept until the matrix or the settings behind them change.
 */
#include "graphs/ordination/PlexusCommands.h"

#include "graphs/common/core/GraphState.h"
#include "graphs/common/GdiCanvas.h"
#include "graphs/common/GraphMessages.h"
#include "graphs/common/core/ColorTables.h"
#include "base/core/GraphFileReader.h"
#include "graphs/common/core/GroupCoding.h"
#include "graphs/ordination/GraphSessionParts.h"
#include "graphs/ordination/OrdinationView.h"
#include "graphs/ordination/TScatterPlot.h"
#include "graphs/ordination/core/OrdinationModel.h"
#include "graphs/ordination/core/PlexusAssociation.h"
#include "matrix/core/MatrixSingles.h"
#include "matrix/core/TChildParams.h"
#include "platform/Ui.h"

#include <cstdlib>

namespace graphs {

void PlexusCommands::InstallLayer() {
    if (!view_.surface())
        return;
    // The closure holds this object, so the object must outlive the surface's use of the hook. The
    // hook is stored in the surface, so another surface needs its own call.
    view_.surface()->Hooks.plexusLines = [this](GdiCanvas& canvas, const ScatterLayoutResult& L, bool bw,
                                                int shift) { draw(canvas, L, bw, shift); };
}

void PlexusCommands::PlexusWeakSpeedButtonClick() {
    if (model_.BusyFlag)
        return;
    state_.graphOptions.ShowWeakPlexus = view_.buttonDown(TbPlexusWeak);
    view_.relayout();
}

void PlexusCommands::PlexusStrongSpeedButtonClick() {
    if (model_.BusyFlag)
        return;
    state_.graphOptions.ShowStrongPlexus = view_.buttonDown(TbPlexusStrong);
    view_.relayout();
}

bool PlexusCommands::CalcPlexusLines() {
    const TGraphOptions& o = state_.graphOptions;
    const auto& main = parts_.table.record(tavrel::app::MainSlot);
    // Holds what the classes are calculated from. Colors, line weights and the two show options
    // are left out, because changing them needs no new calculation.
    const std::string key = main.path + "|" + main.fileName + "|" + std::to_string(o.PlexusFilter) + "|" +
                            o.WeakAssociation + "|" + o.StrongAssociation;
    if (key == key_)
        return true;
    if (key == failed_)
        return false;
    // Set before the work, so that each early return below leaves it behind and the next redraw
    // fails quietly. The classes and key of the last success stay, so going back to those settings
    // finds them ready.
    failed_ = key; // a failure is reported once
    if (!CheckGraphRowCount(state_.points, QStringLiteral("Main"), main.dataRows) ||
        !graphs::LoadSlotMatrix(parts_.singles, parts_.table, tavrel::app::MainSlot))
        return false;
    const auto& m = parts_.singles;
    const auto rows = static_cast<std::size_t>(m.dataRows()),
               cols = static_cast<std::size_t>(m.dataColumns());
    for (std::size_t r = 0; r < rows; ++r)
        for (std::size_t c = 0; c < cols; ++c)
            if (!(m.row(static_cast<std::int64_t>(r))[c] >= 0.0f)) {
                platform::ui().messageBox(
                    platform::MsgKind::Information,
                    QStringLiteral("Can't calculate Plexus values when there is negative\r"
                                   "value present in the Main Matrix."));
                return false;
            }
    const PlexusPresence presence(rows, cols,
                                  [&m](std::size_t r) { return m.row(static_cast<std::int64_t>(r)); });
    // The two association limits are kept as text; atof gives 0 for text that does not start with
    // a number.
    classes_ = plexusClasses(presence, o.PlexusFilter, std::atof(o.WeakAssociation.c_str()),
                             std::atof(o.StrongAssociation.c_str()));
    key_ = key;
    failed_.clear();
    return true;
}

void PlexusCommands::draw(GdiCanvas& canvas, const ScatterLayoutResult& L, bool bw, int shift) {
    const TGraphOptions& o = state_.graphOptions;
    TScatterPlot* s = view_.surface();
    // The calculation comes last in the condition, so the matrix is loaded, and a message possibly
    // shown, only when there are lines to draw.
    if (!s || !state_.points.hasColumns || (!o.ShowWeakPlexus && !o.ShowStrongPlexus) || !CalcPlexusLines())
        return;
    const auto& cols = state_.points.sets[1].points;
    const std::size_t n = cols.size();
    // The lookup below goes up to n * n entries, so a smaller table would be read past its end; 3
    // points need 9.
    if (classes_.size() < n * n)
        return;
    const auto ax = static_cast<std::size_t>(s->AxisX), ay = static_cast<std::size_t>(s->AxisY);
    const TColor foreground = foregroundColor(state_.colorTables, checkedBackground(o.GraphColor));
    // The pass number is also the class looked for: 1 weak, 2 strong. Strong lines are drawn
    // second and so lie over the weak ones.
    for (int pass = 1; pass <= 2; ++pass) {
        if ((pass == 1 && !o.ShowWeakPlexus) || (pass == 2 && !o.ShowStrongPlexus))
            continue;
        // In black and white both kinds share the foreground color, and only the pen weight can
        // tell them apart.
        const TColor colour =
            bw ? foreground : GetCategoryColor(state_, pass == 1 ? o.WeakColor : o.StrongColor, false);
        canvas.setPen(colour, pass == 1 ? o.WeightWeak : o.WeightStrong);
        // Each pair is looked at once and no point is paired with itself: 4 points give 6 pairs.
        for (std::size_t i = 0; i < n; ++i)
            for (std::size_t j = i + 1; j < n; ++j)
                if (classes_[i * n + j] == pass) {
                    canvas.moveTo(L.px(cols[i].Coordinates[ax]) + shift, L.py(cols[i].Coordinates[ay]));
                    canvas.lineTo(L.px(cols[j].Coordinates[ax]) + shift, L.py(cols[j].Coordinates[ay]));
                }
    }
}

} // namespace graphs
