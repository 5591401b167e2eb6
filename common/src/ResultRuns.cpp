/*
 * Splits a text of appended results into runs and tells which analysis each came from. splitRuns
 * opens a run at a line that begins with "Tavrel, " and takes the line above it as the title;
 * runAnalysis looks for known phrases in that title, and holdsRunOf combines the two. The lines of
 * a run are views into the text passed in, which must therefore outlive the runs.
 */
#include "tavrel/ResultRuns.h"
#include "tavrel/TextLines.h"

#include <algorithm>
#include <cctype>

namespace tavrel::resultruns {

namespace {

std::string lower(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return r;
}

bool startsWith(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && s.compare(0, prefix.size(), prefix) == 0;
}

bool contains(std::string_view s, std::string_view part) {
    return s.find(part) != std::string_view::npos;
}

// A batch command's path as its name: folder and extension dropped.
std::string commandName(std::string_view path) {
    path = tavrel::Trimmed(path);
    const std::size_t slash = path.find_last_of("/\\");
    if (slash != std::string_view::npos)
        path.remove_prefix(slash + 1);
    // A file named just ".7bch" keeps its name, since dropping the extension would leave nothing.
    // "sets/Run1.7BCH" gives "Run1".
    if (path.size() > 5 && lower(path.substr(path.size() - 5)) == ".7bch")
        path.remove_suffix(5);
    return std::string(path);
}

} // namespace

std::optional<Analysis> analysisFromText(std::string_view text) {
    static const std::pair<const char*, Analysis> names[] = {
        {"cca", Analysis::Cca},       {"dca", Analysis::Dca},        {"nms", Analysis::Nms},
        {"pca", Analysis::Pca},       {"pcoa", Analysis::Pcoa},      {"ra", Analysis::Ra},
        {"mrpp", Analysis::Mrpp},     {"indi", Analysis::Indicator}, {"mant", Analysis::Mantel},
        {"perm", Analysis::PerManova}};
    // Only the first four characters count, leading blanks included, so "PerManova" matches as
    // "perm". A shorter name must end there or be followed by a blank: "PCA 2" is cut to "PCA "
    // and matches, "pcax" does not.
    const std::string t = lower(tavrel::Trimmed(text.substr(0, std::min<std::size_t>(text.size(), 4))));
    for (const auto& [n, a] : names)
        if (t == n)
            return a;
    return std::nullopt;
}

const char* analysisName(Analysis a) {
    switch (a) {
    case Analysis::Cca:
        return "CCA";
    case Analysis::Dca:
        return "DCA";
    case Analysis::Nms:
        return "NMS";
    case Analysis::Pca:
        return "PCA";
    case Analysis::Pcoa:
        return "PCoA";
    case Analysis::Ra:
        return "RA";
    case Analysis::Mrpp:
        return "MRPP";
    case Analysis::Indicator:
        return "Indicator Species Analysis";
    case Analysis::Mantel:
        return "Mantel Test";
    case Analysis::PerManova:
        return "perMANOVA";
    }
    // Reached only by a value that is none of the enumerators, such as one made by a cast.
    return "";
}

// The first loop cuts the text into lines without copying them; the second goes over these and
// adds each to the latest run while inRun holds. Lines before the first banner belong to no run,
// except a title just above it.
std::vector<RunText> splitRuns(std::string_view text) {
    std::vector<std::string_view> all;
    std::size_t b = 0;
    while (b < text.size()) {
        std::size_t e = text.find('\n', b);
        if (e == std::string_view::npos)
            e = text.size();
        std::string_view l = text.substr(b, e - b);
        if (!l.empty() && l.back() == '\r')
            l.remove_suffix(1);
        all.push_back(l);
        b = e + 1;
    }
    std::vector<RunText> runs;
    std::string command;
    bool inRun = false;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const std::string_view line = all[i];
        // This line ends the current run. The line below it holds the command's path and is
        // skipped, so that it enters no run; the name applies to each run up to the next "Batch
        // Set:".
        if (tavrel::Trimmed(line) == "Batch Set:") {
            inRun = false;
            command = i + 1 < all.size() ? commandName(all[i + 1]) : std::string();
            ++i;
            continue;
        }
        const bool banner = startsWith(line, "Tavrel, ");
        if (banner) {
            RunText run;
            run.number = static_cast<int>(runs.size()) + 1;
            run.command = command;
            // The title line stands just above the banner; it was taken
            // into the run before, if any.
            if (inRun && !runs.back().lines.empty() && !tavrel::Trimmed(runs.back().lines.back()).empty()) {
                // The title was already added to the run before as an ordinary line, so it is
                // moved over rather than copied and stays in one run only.
                run.title = std::string(tavrel::Trimmed(runs.back().lines.back()));
                run.lines.push_back(runs.back().lines.back());
                runs.back().lines.pop_back();
            } else if (i > 0 && !tavrel::Trimmed(all[i - 1]).empty() &&
                       (i < 2 || tavrel::Trimmed(all[i - 2]) != "Batch Set:")) {
                // Outside a run the title comes from the line list itself. The path below "Batch
                // Set:" is no title: with "Batch Set:", "x.7bch" and the banner in a row, the run
                // has command "x" and an empty title.
                run.title = std::string(tavrel::Trimmed(all[i - 1]));
                run.lines.push_back(all[i - 1]);
            }
            runs.push_back(std::move(run));
            inRun = true;
        }
        // The banner line gets here too, so a run holds its title if any, then the banner, then
        // the body.
        if (inRun)
            runs.back().lines.push_back(line);
    }
    return runs;
}

// The first phrase found decides, and the phrases must be in lower case because the title is
// lowered. Redundancy analysis counts as Cca. An empty title gives no analysis.
std::optional<Analysis> runAnalysis(const RunText& run) {
    const std::string t = lower(run.title);
    if (contains(t, "principal components analysis"))
        return Analysis::Pca;
    if (contains(t, "principal coordinates analysis"))
        return Analysis::Pcoa;
    if (contains(t, "nonmetric multidimensional scaling"))
        return Analysis::Nms;
    if (contains(t, "canonical correspondence analysis") || contains(t, "redundancy analysis"))
        return Analysis::Cca;
    if (contains(t, "detrended correspondence analysis"))
        return Analysis::Dca;
    if (contains(t, "reciprocal averaging"))
        return Analysis::Ra;
    if (contains(t, "(mrpp)"))
        return Analysis::Mrpp;
    // The title is trimmed, so with these blanks the phrase matches only between other words, not
    // at either end.
    if (contains(t, " indicator values "))
        return Analysis::Indicator;
    if (contains(t, "mantel test for"))
        return Analysis::Mantel;
    if (contains(t, "(permanova)"))
        return Analysis::PerManova;
    return std::nullopt;
}

bool holdsRunOf(Analysis a, std::string_view text) {
    const std::vector<RunText> runs = splitRuns(text);
    // A run of no known analysis gives an empty optional, which equals no value of `a`.
    return std::any_of(runs.begin(), runs.end(), [a](const RunText& run) { return runAnalysis(run) == a; });
}

} // namespace tavrel::resultruns
