/*
 * Fills a point list from distributions files and averages it. The reading functions open a file
 * and check its header through one shared helper, then append columns to the caller's list under
 * series numbers that start at 0. Those that read several series also clear the absent flag of
 * each series they find, so the caller should pass the flags set.
 */
#include "graphs/plots/core/DistributionsPoints.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace graphs {

namespace {

// Opens the file and reads its header; Ok only when both succeed.
DistributionsReadStatus openDistributions(const std::string& path, std::ifstream& in, std::uint64_t& size,
                                          DistributionsHeader& header) {
    in.open(path, std::ios::binary);
    std::error_code ec;
    // The error_code overload reports a failure through ec instead of throwing.
    size = std::filesystem::file_size(path, ec);
    if (!in || ec)
        return DistributionsReadStatus::CannotOpen;
    return readDistributionsHeader(in, size, header);
}

} // namespace

bool readDistributionsColumnOfFile(const std::string& path, int column,
                                   std::vector<TDistributionPoint>& points) {
    std::ifstream in;
    std::uint64_t size = 0;
    DistributionsHeader h;
    if (openDistributions(path, in, size, h) != DistributionsReadStatus::Ok)
        return false;
    // A negative column still opens the file and checks its header, so the result tells whether it
    // is readable even when nothing is appended.
    if (column >= 0)
        readDistributionColumn(in, size, h, column, 0, points);
    return true;
}

bool readDistributionsItemsOfFile(const std::string& path, const std::vector<int>& itemIndexes,
                                  std::vector<TDistributionPoint>& points, DistributionSeriesFlags& absent) {
    std::ifstream in;
    std::uint64_t size = 0;
    DistributionsHeader h;
    if (openDistributions(path, in, size, h) != DistributionsReadStatus::Ok)
        return false;
    std::int32_t series = 0;
    for (int index : itemIndexes) {
        // A skipped index uses up no series number: with 10 items, the indexes 2, 99, 5 make item
        // 2 series 0 and item 5 series 1.
        if (index < 0 || index >= static_cast<int>(h.Items.size()) || series >= MaxDistributionSeries)
            continue;
        readDistributionColumn(in, size, h, h.Items[static_cast<std::size_t>(index)].second, series, points);
        absent[static_cast<std::size_t>(series)] = false;
        ++series;
    }
    return true;
}

bool readDistributionAcrossFiles(const std::vector<std::string>& paths, const std::string& name,
                                 std::vector<TDistributionPoint>& points, DistributionSeriesFlags& absent) {
    std::int32_t series = 0;
    for (const std::string& path : paths) {
        if (series >= MaxDistributionSeries)
            break;
        std::ifstream in;
        std::uint64_t size = 0;
        DistributionsHeader h;
        const DistributionsReadStatus st = openDistributions(path, in, size, h);
        // One unsupported file voids the whole result, points of earlier files included; any other
        // failure only passes over its own file.
        if (st == DistributionsReadStatus::Unsupported) {
            points.clear();
            return false;
        }
        if (st != DistributionsReadStatus::Ok)
            continue;
        for (const auto& item : h.Items)
            if (item.first == name) {
                readDistributionColumn(in, size, h, item.second, series, points);
                absent[static_cast<std::size_t>(series)] = false;
                // Only the first item of that name is read, so a file gives at most one column.
                break;
            }
        ++series;
    }
    return true;
}

bool meanOfDistributionPoints(const std::vector<TDistributionPoint>& points, float mean[2]) {
    // Summed in double, so that many float values lose little precision before the cast back.
    double sum[2] = {0, 0};
    std::size_t n = 0;
    for (const TDistributionPoint& p : points) {
        if (p.Missing)
            continue;
        sum[0] += p.Value[0];
        sum[1] += p.Value[1];
        ++n;
    }
    if (n == 0)
        return false;
    mean[0] = static_cast<float>(sum[0] / static_cast<double>(n));
    mean[1] = static_cast<float>(sum[1] / static_cast<double>(n));
    return true;
}

} // namespace graphs
