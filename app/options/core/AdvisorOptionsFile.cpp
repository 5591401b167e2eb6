// Advisor answers file.
#include "options/core/AdvisorOptionsFile.h"

#include "options/core/OutsideModuleOptionFiles.h"
#include "tavrel/OptionItems.h"
#include "tavrel/TextLines.h"
#include "tavrel/WorkFiles.h"

#include <charconv>
#include <filesystem>
#include <vector>

namespace tavrel::app {

namespace {

// Applied both when writing and when reading, and counted in bytes. A longer name is cut in the
// file while the store being written keeps its full text.
constexpr std::size_t GroupingVariableBytes = 12;

// The position is the index into MainTreatments and SecondTreatments, and layout puts the matrix
// name in front: entry 1 gives "MainLog" and "SecondLog". Reordering entries here changes only the
// labels, not which answer sits in which pair, so labels and answers would no longer agree.
const char* const TreatmentLabels[13] = {"DeleteColumns",  "Log",
                                         "SquareRoot",     "PresenceAbsence",
                                         "Arcsine",        "BealsSmoothing",
                                         "RemoveOutliers", "RelColumnTotals",
                                         "RelColumnSum",   "RelColumnMax",
                                         "RelRowTotals",   "RelRowSum",
                                         "RelRowMax"};
// Used without a prefix, in the index order of Analyses.
const char* const AnalysisLabels[12] = {"BrayCurtis", "CCA",  "DCA",      "NMS",
                                        "PCA",        "RA",   "Cluster",  "Indicator",
                                        "Mantel",     "MRPP", "TWINSPAN", "UnderlyingModels"};

// What each pair holds: an answer, the grouping variable, a matrix file
// name, or an empty line.
enum class Kind { Answer, Grouping, MainFile, SecondFile, Empty };

// One row of the file's table, which lets the writer and the reader share a single description of
// the order.
struct Pair {
    std::string label;
    Kind kind;
    // Set only for Kind::Answer, and then points into the AdvisorOptions given to layout. The
    // other kinds leave it null, so the kind must be checked before it is followed.
    std::uint16_t* value = nullptr;
};

// Builds the 53 pairs in file order: 13 fixed ones, 13 main and 13 second treatments, 12 analyses
// and 2 distances. The result points into `v`, which must outlive it. Inserting a pair shifts all
// later ones, and files already written would then be read into the wrong answers.
std::vector<Pair> layout(AdvisorOptions& v) {
    TProfileOptions& p = v.Profile;
    TAdvisorAnswers& a = v.Answers;
    std::vector<Pair> pairs = {
        {"MainAbundancePresenceData", Kind::Answer, &p.MainAbundance},
        {"MainCountData", Kind::Empty},
        {"SecondAbundancePresenceData", Kind::Answer, &p.SecondAbundance},
        {"SecondCountData", Kind::Empty},
        {"MainRootName", Kind::Empty},
        {"SecondRootName", Kind::Empty},
        {"MainMatrix", Kind::MainFile},
        {"SecondMatrix", Kind::SecondFile},
        {"Goal", Kind::Answer, &a.Goal},
        {"Groups", Kind::Answer, &a.Groups},
        {"GroupingVariable", Kind::Grouping},
        {"Gradients", Kind::Answer, &a.Gradients},
        {"Relationships", Kind::Answer, &a.Relationships},
    };
    for (std::size_t k = 0; k < a.MainTreatments.size(); ++k)
        pairs.push_back({std::string("Main") + TreatmentLabels[k], Kind::Answer, &a.MainTreatments[k]});
    for (std::size_t k = 0; k < a.SecondTreatments.size(); ++k)
        pairs.push_back({std::string("Second") + TreatmentLabels[k], Kind::Answer, &a.SecondTreatments[k]});
    for (std::size_t k = 0; k < a.Analyses.size(); ++k)
        pairs.push_back({AnalysisLabels[k], Kind::Answer, &a.Analyses[k]});
    // Both distance pairs carry the same label line.
    pairs.push_back({"Profiler Main Distance", Kind::Answer, &p.MainDistance});
    // Reading goes by position, so the repeated label cannot mix the two distances up.
    pairs.push_back({"Profiler Main Distance", Kind::Answer, &p.SecondDistance});
    return pairs;
}

// A whole number from 1 to 65535 at the start of the line, blanks around
// it allowed; anything else is no answer.
bool readAnswer(std::string_view line, std::uint16_t& held) {
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
        line.remove_prefix(1);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r'))
        line.remove_suffix(1);
    unsigned long value = 0;
    const auto [end, ec] = std::from_chars(line.data(), line.data() + line.size(), value);
    // The end check refuses "3x", and the lower bound refuses "0", which would wrap around when 1
    // is taken off. On refusal `held` is untouched; "3" stores 2.
    if (ec != std::errc() || end != line.data() + line.size() || value < 1 || value > 65535)
        return false;
    held = static_cast<std::uint16_t>(value - 1);
    return true;
}

} // namespace

std::string FormatAdvisorOptions(const AdvisorOptions& values, std::string_view mainFile,
                                 std::string_view secondFile) {
    // layout needs a store it can point into for writing, so the constant input is copied first.
    AdvisorOptions copy = values;
    std::string out;
    out.reserve(2048);
    const auto line = [&out](std::string_view text) {
        out.append(text);
        out.append("\r\n");
    };
    line(tavrel::options::VersionText);
    for (const Pair& pair : layout(copy)) {
        line(pair.label);
        switch (pair.kind) {
        case Kind::Answer:
            // A held 0 is written as "1"; readAnswer takes the 1 off again.
            line(std::to_string(static_cast<unsigned>(*pair.value) + 1));
            break;
        case Kind::Grouping:
            line(std::string_view(copy.Answers.GroupingVariable).substr(0, GroupingVariableBytes));
            break;
        case Kind::MainFile:
            line(mainFile);
            break;
        case Kind::SecondFile:
            line(secondFile);
            break;
        case Kind::Empty:
            line("");
            break;
        }
    }
    return out;
}

void ParseAdvisorOptions(std::string_view text, AdvisorOptions& values) {
    const std::vector<std::string> lines = tavrel::SplitLines(text);
    // The pairs point into the caller's store, so readAnswer changes it directly. Label lines are
    // not compared, and matrix names and empty pairs are passed over.
    const std::vector<Pair> pairs = layout(values);
    for (std::size_t k = 0; k < pairs.size(); ++k) {
        // The version line, then label and value of each pair.
        const std::size_t valueLine = 2 + 2 * k;
        if (valueLine >= lines.size())
            return;
        const std::string& line = lines[valueLine];
        if (pairs[k].kind == Kind::Answer)
            readAnswer(line, *pairs[k].value);
        else if (pairs[k].kind == Kind::Grouping)
            values.Answers.GroupingVariable = line.substr(0, GroupingVariableBytes);
    }
}

bool WriteAdvisorOptions(const AdvisorOptions& values, const std::string& workFolder,
                         std::string_view mainFile, std::string_view secondFile) {
    const std::filesystem::path file = std::filesystem::path(workFolder) / tavrel::workfiles::AdvisorAnswers;
    return WriteTextFile(file.string(), FormatAdvisorOptions(values, mainFile, secondFile));
}

void ReadAdvisorOptions(AdvisorOptions& values, const std::string& workFolder) {
    const std::filesystem::path file = std::filesystem::path(workFolder) / tavrel::workfiles::AdvisorAnswers;
    std::string text;
    if (ReadTextFile(file.string(), text))
        ParseAdvisorOptions(text, values);
}

} // namespace tavrel::app
