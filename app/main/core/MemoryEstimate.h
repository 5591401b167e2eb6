// The memory each calculation needs for matrices of a given size, and
// whether it will run with the memory available: fixed formulas in the rows
// and columns of the main (n x p) and second (m x q) matrices plus the file
// size of the module that performs the operation.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace tavrel::app {

// The modules whose file sizes enter the formulas, in this order.
inline constexpr std::array<const char*, 26> MemoryModules = {
    "progressgauge7", "datamodify7",  "matmultiply7", "permutedata7", "marginsum7",  "accumcurves7",
    "taxalists7",     "endpointord7", "detrendord7",  "rankscaling7", "placerows7",  "princaxes7",
    "princoords7",    "constrord7",   "hierjoin7",    "groupperm7",   "blockperm7",  "divisplit7",
    "fidelval7",      "matcorrtest7", "freqcurves7",  "distwriter7",  "rankcurves7", "distvariance7",
    "datasketch7",    "advisorcore7"};

// The largest matrix (rows x columns) and the most rows MRPP and MRBP take.
inline constexpr double MaxMatrixElements = 536848900.0;
inline constexpr double MaxMrppRows = 16383.0;

struct MemoryInputs {
    double n = 0, p = 0, m = 0, q = 0;
    double availableMb = 0;
    // File sizes in bytes, in the order of MemoryModules (0 when missing).
    std::array<double, 26> moduleSizes{};
    // The runs of each randomization test that is on; empty when it is off.
    std::optional<double> nmsRuns, pcaRuns, pcoaRuns, rdaRuns, ccaRuns, permanovaRuns;
    double curveSteps = 0;
};

enum class RunVerdict { Yes, Maybe, No };

struct MemoryRow {
    std::string operation;
    double megabytes = 0;
    RunVerdict verdict = RunVerdict::Yes;
};

// One row per operation, in the dialog's order.
std::vector<MemoryRow> EstimateMemory(const MemoryInputs& in);

// "< 0.05 mb", or the value with one decimal and thousands separators
// followed by " mb".
std::string MegabytesText(double mb, char thousands = ',', char decimal = '.');

} // namespace tavrel::app
