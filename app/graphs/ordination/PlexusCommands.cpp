#include "graphs/ordination/PlexusCommands.h"

#include "graphs/common/core/GraphState.h"
#include "graphs/common/GdiCanvas.h"
#include "graphs/common/GraphMessages.h"
#include "graphs/common/core/ColorTables.h"
#include "base/core/GraphFileReader.h"
#include "graphs/common/core/GroupCoding.h"
#include "graphs/ordination/TGraphMainForm.h"
#include "graphs/ordination/TScatterPlot.h"
#include "graphs/ordination/core/PlexusAssociation.h"
#include "matrix/core/MatrixSingles.h"
#include "matrix/core/TChildParams.h"
#include "platform/Ui.h"

#include <cstdlib>

namespace graphs {

void PlexusCommands::InstallLayer() {
    if (!w_.ScatterPlot)
        return;
    w_.ScatterPlot->Hooks.plexusLines = [this](GdiCanvas& canvas, const ScatterLayoutResult& L, bool bw,
                                               int shift) { draw(canvas, L, bw, shift); };
}

void PlexusCommands::PlexusWeakSpeedButtonClick() {
    if (w_.Model().BusyFlag)
        return;
    w_.State().graphOptions.ShowWeakPlexus = w_.ButtonDown(TbPlexusWeak);
    w_.FormResize();
}

void PlexusCommands::PlexusStrongSpeedButtonClick() {
    if (w_.Model().BusyFlag)
        return;
    w_.State().graphOptions.ShowStrongPlexus = w_.ButtonDown(TbPlexusStrong);
    w_.FormResize();
}

bool PlexusCommands::CalcPlexusLines() {
    const TGraphOptions& o = w_.State().graphOptions;
    const auto& main = w_.Parts().table.record(tavrel::app::MainSlot);
    const std::string key = main.path + "|" + main.fileName + "|" + std::to_string(o.PlexusFilter) + "|" +
                            o.WeakAssociation + "|" + o.StrongAssociation;
    if (key == key_)
        return true;
    if (key == failed_)
        return false;
    failed_ = key; // a failure is reported once
    if (!CheckGraphRowCount(w_.State().points, QStringLiteral("Main"), main.dataRows) ||
        !tavrel::app::LoadMatrixSingles(w_.Parts().singles, w_.Parts().table, tavrel::app::MainSlot))
        return false;
    const auto& m = w_.Parts().singles;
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
    classes_ = plexusClasses(presence, o.PlexusFilter, std::atof(o.WeakAssociation.c_str()),
                             std::atof(o.StrongAssociation.c_str()));
    key_ = key;
    failed_.clear();
    return true;
}

void PlexusCommands::draw(GdiCanvas& canvas, const ScatterLayoutResult& L, bool bw, int shift) {
    const TGraphOptions& o = w_.State().graphOptions;
    TScatterPlot* s = w_.ScatterPlot.get();
    if (!s || !w_.State().points.hasColumns || (!o.ShowWeakPlexus && !o.ShowStrongPlexus) ||
        !CalcPlexusLines())
        return;
    const auto& cols = w_.State().points.sets[1].points;
    const std::size_t n = cols.size();
    if (classes_.size() < n * n)
        return;
    const auto ax = static_cast<std::size_t>(s->AxisX), ay = static_cast<std::size_t>(s->AxisY);
    const TColor foreground = foregroundColor(w_.State().colorTables, checkedBackground(o.GraphColor));
    for (int pass = 1; pass <= 2; ++pass) {
        if ((pass == 1 && !o.ShowWeakPlexus) || (pass == 2 && !o.ShowStrongPlexus))
            continue;
        const TColor colour =
            bw ? foreground : GetCategoryColor(w_.State(), pass == 1 ? o.WeakColor : o.StrongColor, false);
        canvas.setPen(colour, pass == 1 ? o.WeightWeak : o.WeightStrong);
        for (std::size_t i = 0; i < n; ++i)
            for (std::size_t j = i + 1; j < n; ++j)
                if (classes_[i * n + j] == pass) {
                    canvas.moveTo(L.px(cols[i].Coordinates[ax]) + shift, L.py(cols[i].Coordinates[ay]));
                    canvas.lineTo(L.px(cols[j].Coordinates[ax]) + shift, L.py(cols[j].Coordinates[ay]));
                }
    }
}

} // namespace graphs
