// The NMS stress file (.str; TEMP.STR as the scaling library leaves it,
// STRESS.STR as the main window keeps it): "Stress", "Both" or "Real", a
// title, the number N of dimensionalities in characters 1-12, then one line
// per dimensionality of 9-character fields: the real data's final stress in
// characters 1-9 and, with "Both", the randomized runs' minimum, mean and
// maximum in 28-36, 37-45 and 46-54. A run without scree data writes one
// line holding "No scree plot is possible ...".
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace graphs {

struct TStressRecord {
    float RealStress = 0;
    float RandomMinimum = 0, RandomMean = 0, RandomMaximum = 0; // with "Both" only
};

struct StressData {
    std::string Title; // Windows-1252, trimmed
    bool Both = false;
    std::int32_t DimensionCount = 0; // N
    std::vector<TStressRecord> Records;
    float MaxRandomStress = -3.4e38f; // with "Real": the largest real stress
    float MaxRealStress = -3.4e38f;
};

enum class StressReadStatus { Ok, CannotOpen, NoScreeData, Invalid, Aborted };

struct StressReadResult {
    StressReadStatus status = StressReadStatus::Ok;
    std::int32_t errorLine = 0; // file line (from 1) of a bad data line; 0 otherwise
    std::string firstLine;      // line 1 itself, for NoScreeData
    bool ok() const { return status == StressReadStatus::Ok; }
};

// The largest N a file may name. The scaling library writes at most nine
// dimensionalities; a larger count is taken as it stands, up to this bound,
// beyond which the file is refused rather than laid out with thousands of
// ticks.
inline constexpr std::int32_t MaxStressDimensions = 99;

// Reads the file's bytes (LF or CR LF lines, each cut to 255 bytes).
// aborted() is asked before data lines 0, 50, 100, ... and stops the
// reading when it returns true. On failure `data` holds no records.
StressReadResult readStress(std::string_view bytes, StressData& data,
                            const std::function<bool()>& aborted = {});
StressReadResult readStressFile(const std::string& path, StressData& data,
                                const std::function<bool()>& aborted = {});

// The message of a failed read ("" for Ok and Aborted).
std::string stressReadMessage(const std::string& path, const StressReadResult& result);

} // namespace graphs
