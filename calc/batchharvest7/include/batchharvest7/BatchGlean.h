// Reading an appended batch results file and gleaning the key figures of
// each run of one analysis. A results file is a sequence of run reports,
// each opening with its title line followed by the program's banner line
// ("Tavrel, " and the version), with "Batch Set:" blocks (that line, then
// the path of the batch command) where a batch playback started appending.
// Figures are found by the stable labels of the reports and copied as
// written; a run whose labels are missing yields nothing.
#pragma once

#include "tavrel/ResultRuns.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace batchharvest {

using tavrel::resultruns::Analysis;
using tavrel::resultruns::analysisFromText;
using tavrel::resultruns::analysisName;

// The eigenvalue-based tables give at most this many axes.
constexpr int GleanedAxes = 3;

using tavrel::resultruns::runAnalysis;
using tavrel::resultruns::RunText;
using tavrel::resultruns::splitRuns;

struct Figure {
    std::string name;
    std::string value; // as written in the report
};

struct GleanedRow {
    int run = 0;
    std::string command;
    std::vector<Figure> figures;
};

// The figures of one run for the analysis (empty when the run is of
// another kind or none of its labels is found).
std::vector<Figure> gleanRun(Analysis a, const RunText& run);

// Every run of the analysis that gave figures, in file order.
std::vector<GleanedRow> gleanText(Analysis a, std::string_view text);

// The table: a column for every figure name met, in order of first
// appearance; "-" where a run lacks one. Each line without its line end.
std::vector<std::string> tableLines(const std::vector<GleanedRow>& rows);

} // namespace batchharvest
