// The run reports of an appended results file, as the batch gleaning module
// reads them and as the program checks a file before gleaning it: a
// sequence of reports, each opening with its title line followed by the
// program's banner line ("Tavrel, " and the version), with "Batch Set:"
// blocks (that line, then the path of the batch command) where a batch
// playback started appending. Which analysis a run reports is told by its
// title.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavrel::resultruns {

enum class Analysis { Cca, Dca, Nms, Pca, Pcoa, Ra, Mrpp, Indicator, Mantel, PerManova };

// The analysis named by the options text (the first four characters of the
// dialog's name: "CCA", "DCA", "NMS", "PCA", "PCoA", "RA", "MRPP",
// "Indi", "Mant", "perM"), compared without case and trailing blanks.
std::optional<Analysis> analysisFromText(std::string_view text);

// The name written in the report heading.
const char* analysisName(Analysis a);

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

// True when `text` holds at least one run of `a`.
bool holdsRunOf(Analysis a, std::string_view text);

} // namespace tavrel::resultruns
