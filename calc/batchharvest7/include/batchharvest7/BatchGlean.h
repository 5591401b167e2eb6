// Reading an appended batch results file and gleaning the key figures of
// each run of one analysis. A results file is a sequence of run reports,
// each opening with its title line followed by the program's banner line
// ("Tavrel, " and the version), with "Batch Set:" blocks (that line, then
// the path of the batch command) where a batch playback started appending.
// Figures are found by the stable labels of the reports and copied as
// written; a run whose labels are missing yields nothing.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace batchharvest {

enum class Analysis { Cca, Dca, Nms, Pca, Pcoa, Ra, Mrpp, Indicator, Mantel, PerManova };

// The analysis named by the options text (the first four characters of the
// dialog's name: "CCA", "DCA", "NMS", "PCA", "PCoA", "RA", "MRPP",
// "Indi", "Mant", "perM"), compared without case and trailing blanks.
std::optional<Analysis> analysisFromText(std::string_view text);

// The name written in the report heading.
const char* analysisName(Analysis a);

// The eigenvalue-based tables give at most this many axes.
constexpr int GleanedAxes = 3;

// One run report of a results file.
struct RunText {
    int number = 0;                      // 1-based, counting every run in the file
    std::string command;                 // batch command of the enclosing "Batch Set:" block, "" when none
    std::string title;                   // the title line, trimmed
    std::vector<std::string_view> lines; // title line to the end of the run, within the text split
};

// Splits the text of a results file into its runs. Line ends may be CR LF
// or LF; text before the first banner line belongs to no run. The runs'
// lines point into `text`, which must outlive them.
std::vector<RunText> splitRuns(std::string_view text);

// The analysis a run reports, from its title; empty for runs of other kinds.
std::optional<Analysis> runAnalysis(const RunText& run);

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
