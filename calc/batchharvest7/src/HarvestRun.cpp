// The gleaning run: reads the analysis (item 228) and the results file
// (item 229) from the options, gleans the runs of that analysis and writes
// their table into RESULT.TXT.
#include "batchharvest7/HarvestRun.h"

#include "batchharvest7/BatchGlean.h"

#include "calc/ErrorReport.h"
#include "calc/FieldFormat.h"
#include "calc/OptValues.h"
#include "calc/OptionsReader.h"
#include "calc/ResultFileRun.h"
#include "calc/TextFile.h"

#include <fstream>
#include <iterator>
#include <string>

using tavrel::options::Item;

namespace batchharvest {

namespace {

// One code covers every way the run can fail here: analysis not recognised, no file name, file not
// readable, or no run found in it.
constexpr int NotGleanable = 327;

std::string trimmed(const std::string& s) {
    return std::string(calc::fmt::trimLeft(calc::fmt::trimRight(s)));
}

// Binary mode keeps the bytes as they are, line ends included. An empty file still counts as read:
// the result is true with empty text, and glean then stops because no rows come of it.
bool readWhole(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// The file name and the analysis are written before anything is checked, so that a failed run
// still shows in the result file what was asked for.
std::int32_t glean(calc::TextFile& out) {
    const calc::OptValues& o = calc::OPTVALS();
    const std::string from = trimmed(o.text(Item::GleanStatisticsFrom));
    const std::optional<Analysis> analysis = analysisFromText(o.text(Item::GleanAnalysis));
    out.writeLine("");
    out.writeLine("Statistics gleaned from: " + from);
    // An analysis that is not recognised is shown as the option text itself, trimmed.
    out.writeLine("Analysis: " +
                  std::string(analysis ? analysisName(*analysis) : trimmed(o.text(Item::GleanAnalysis))));
    std::string text;
    // The tests run from left to right: the file is opened only when the analysis is known and a
    // name is given. The dereference of analysis below depends on this return.
    if (!analysis || from.empty() || !readWhole(from, text))
        return calc::ERRREPORT(NotGleanable, 0, 0);
    const std::vector<GleanedRow> rows = gleanText(*analysis, text);
    if (rows.empty())
        return calc::ERRREPORT(NotGleanable, 0, 0);
    out.writeLine(calc::fmt::I(static_cast<long long>(rows.size()), 8) + " runs gleaned, one row a run.");
    out.writeLine("");
    for (const std::string& line : tableLines(rows))
        out.writeLine(line);
    out.writeLine("Run = number of the run among all runs in the results file;");
    out.writeLine("Batch command = the command named by the last \"Batch Set:\" line before the run; a");
    out.writeLine("playback names there the first of its commands that appends to the file.");
    out.writeLine("");
    out.writeLine(std::string(28, '*') + " Gleaning finished " + std::string(28, '*'));
    return 0;
}

} // namespace

void runHarvest() {
    calc::runWithResultFile(std::string(26, '*') + " Glean Batch Results " + std::string(26, '*'),
                            [](calc::TextFile& out) { return glean(out); });
}

} // namespace batchharvest
