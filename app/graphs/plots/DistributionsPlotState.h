// What the distributions plot shows and the user chose, apart from its
// widgets: the open file and its points, the mode (one distribution,
// several of the file, one across files), the axes and their range, the
// legend's order and the points labelled. The window owns one; its commands
// change it and lay the graph out again.
#pragma once

#include "graphs/plots/DistributionsPainter.h"
#include "graphs/plots/core/DistributionsFileReader.h"

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace graphs {

struct DistributionsPlotState {
    QString FileName; // full path of the open file
    DistributionsHeader Header;
    std::vector<TDistributionPoint> Points;
    bool Loaded = false; // the file's points are read
    int PlotMode = 0;    // 0 single distribution, 1 several of the file, 2 one of several files
    std::vector<int> SelectedDistributions; // item indexes drawn in mode 1
    QStringList DistributionFileList;       // files drawn in mode 2; the open file first
    std::array<bool, MaxDistributionSeries> SeriesAbsent{};
    int XAxisSlot = 0, YAxisSlot = 1;
    QString AxisTitleTexts[2];
    QString VerticalAxisTitle;
    float MeanValue[2] = {0, 0};
    // The user's plot range and tick intervals (the range dialog).
    bool UserRange = false;
    float PlotMinimum[2] = {0, 0}, PlotMaximum[2] = {0, 0};
    float UserTickInterval[2] = {0, 0};
    int TickDecimals[2] = {0, 0};
    int PreferencesPage = 0;
    // The legend's order: series numbers from top to bottom (identity by default).
    std::array<int, MaxDistributionSeries> LegendOrder{};
    void ResetLegendOrder() {
        for (int i = 0; i < MaxDistributionSeries; ++i)
            LegendOrder[static_cast<std::size_t>(i)] = i;
    }
    // Points whose label the user switched on (parallel to Points).
    std::vector<char> LabelShown;
    // Asked about the number of one-colour shades since shown.
    bool ShadesAsked = false;
};

} // namespace graphs
