// The box values file: a table of the box statistics with the outliers of
// each box, as fixed-width text or, for a ".csv" name, comma-separated with
// '.' decimals and names quoted where they need it. Lines end in CR LF.
#pragma once

#include "tavrel/ProgramVersion.h"
#include "graphs/data/core/BoxplotStatistics.h"

#include <string>
#include <vector>

namespace graphs {

struct BoxValuesFileInput {
    bool Csv = false;
    std::string Description;
    std::string VariableName;
    int GroupingCount = 0; // 0, 1 or 2
    std::string GroupVariableName, LegendVariableName;
    int Measure = 0;
    float AxisMaximum = 0;
    const std::vector<TBoxPlotValuesRec>* Boxes = nullptr;
    const std::vector<std::vector<std::string>>* MissingBoxes = nullptr; // in order of discovery
    std::string DateLine;                                                // "d mmm yyyy, h:mm:ss"
    char DecimalSeparator = '.'; // of the text form; CSV always uses '.'
    std::string ProgramVersion = tavrel::ProgramVersion;
};

class BoxValuesFileWriter {
  public:
    // True for a name ending in ".csv", in any case.
    static bool IsCsvName(const std::string& path);
    // The whole file.
    static std::string Text(const BoxValuesFileInput& in);
    // One CSV field, quoted when it holds a comma, a quote or a line break.
    static std::string CsvField(const std::string& text);
};

} // namespace graphs
