// The points a distributions plot draws, read from its files for each way
// of plotting: one column of the open file, several columns of it, or one
// named distribution across several files; and the mean of the points.
#pragma once

#include "graphs/plots/core/DistributionsFileReader.h"

#include <array>
#include <string>
#include <vector>

namespace graphs {

using DistributionSeriesFlags = std::array<bool, MaxDistributionSeries>;

// Appends column `column` (none when negative) of the file as series 0;
// false when the file cannot be read as a distributions file.
bool readDistributionsColumnOfFile(const std::string& path, int column,
                                   std::vector<TDistributionPoint>& points);

// Appends the header's items `itemIndexes` (those out of range skipped) as
// series 0, 1, ..., at most MaxDistributionSeries, clearing their `absent`
// flags; false when the file cannot be read as a distributions file.
bool readDistributionsItemsOfFile(const std::string& path, const std::vector<int>& itemIndexes,
                                  std::vector<TDistributionPoint>& points, DistributionSeriesFlags& absent);

// Appends the distribution named `name` from each file as one series per
// file, counted whether or not the file holds it so that later files keep
// their colours; files that cannot be read are passed over without a
// series. False (points cleared) when a file is not a supported graph file.
bool readDistributionAcrossFiles(const std::vector<std::string>& paths, const std::string& name,
                                 std::vector<TDistributionPoint>& points, DistributionSeriesFlags& absent);

// The mean x and y of the points not missing; false (mean untouched) when
// every point is missing.
bool meanOfDistributionPoints(const std::vector<TDistributionPoint>& points, float mean[2]);

} // namespace graphs
