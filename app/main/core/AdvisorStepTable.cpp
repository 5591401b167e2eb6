/*
 * Turns an advisor code into the command to start and the matrix it works on. AdvisorStepFor takes
 * the band from the hundreds, strips them with StripHundreds and looks for the remaining base
 * first among the relativizations, then in Entries. The band picks the command's suffix and the
 * matrix option. A row can refuse a band, so a code without a matching row gives an empty result.
 * The tables are constant, so calls share no changing state.
 */
#include "main/core/AdvisorStepTable.h"

#include <array>
#include <utility>

namespace tavrel::app {

namespace {

// Bands a code may use, as a bit set: 1 main, 2 second, 4 main and second.
enum Bands : unsigned { M = 1, S = 2, B = 4 };

struct Entry {
    int base; // code within its band (0-99)
    unsigned bands;
    const char* command; // without the matrix suffix where `suffixed`
    bool suffixed;
};

// The relativizations of codes 8-14 in order of their tag StripHundreds(code + 2).
constexpr std::array<const char*, 7> RelativizationNames = {
    "AdjustToMean",   "AdjustToStandardDeviate", "BinaryToMean",          "RankAdjustment",
    "BinaryToMedian", "VariatesByUbiquity",      "InfoFunctionOfUbiquity"};

// A base stands here once, since the lookup returns at the first row that matches. Bases 8-14 are
// missing because AdvisorStepFor answers them from RelativizationNames before it gets here. B is a
// bit of its own, so M | S alone refuses the codes from 300 up.
constexpr Entry Entries[] = {
    {0, M, "ShowCurrentProfile", false},
    {1, M | S, "PowerTransformation", true},
    {2, M | S, "LogTransformation", true},
    {3, M | S, "PresenceAbsence", true},
    {4, M | S, "ArcsineTransformation", true},
    {5, M | S, "ArcsineSquareroot", true},
    {6, M | S, "GeneralRelativization", true},
    {7, M | S, "RelativizationByMaximum", true},
    {15, M, "BealsSmoothing", false},
    {16, M, "MultiplyMatrices", false},
    {17, M, "AppendToMain", false},
    {18, M | S, "Transpose", true},
    {19, M | S | B, "DeleteRowsFewerThanN", true},
    {20, M | S | B, "DeleteRowsYouSpecify", true},
    {21, M | S | B, "FilteredByMain", false},
    {22, M | S | B, "FilteredBySecond", false},
    {23, M | S, "DeleteColumnsFewerThanN", true},
    {24, M | S, "DeleteColumnsYouSpecify", true},
    {25, M | S, "MultiplyOrAddConstant", true},
    {26, M | S | B, "RandomSample", true},
    {27, M | S, "ShuffleData", true},
    {50, M, "CompactFormatSummary", false},
    {51, M, "RowColumnSummary", false},
    {52, M, "OutlierAnalysis", false},
    {53, M, "SpeciesAreaSummary", false},
    {54, M, "SpeciesLists", false},
    {55, M, "WriteDistanceMain", false},
    {60, M, "BrayCurtis", false},
    {61, M, "CCA", false},
    {62, M, "DCA", false},
    {63, M, "NMS", false},
    {64, M, "NMSScores", false},
    {65, M, "PCA", false},
    {66, M, "RA", false},
    {67, M, "WeightedAveraging", false},
    {68, M, "PCoA", false},
    {69, M, "RDA", false},
    {70, M, "ClusterAnalysis", false},
    {71, M, "TwoWayCluster", false},
    {72, M | S, "MRPP", false},
    {73, M | S, "MRBP", false},
    {74, M, "TWINSPAN", false},
    {75, M | S, "IndicatorSpeciesAnalysis", false},
    {76, M, "MantelTest", false},
    {77, M, "PerMANOVA", false},
    {78, M, "BlockedIndicatorSpeciesAnalysis", false},
    {79, M, "SumF", false},
};

} // namespace

int StripHundreds(int n) {
    while (n >= 100)
        n -= 100;
    return n;
}

std::optional<AdvisorStep> AdvisorStepFor(int code) {
    if (code < 0)
        return std::nullopt;
    const unsigned band = code < 200 ? M : code < 300 ? S : B;
    // Codes 100-199 belong to the main band like 0-99, but no command has
    // such a number; only the listed codes start anything.
    if (code >= 100 && code < 200)
        return std::nullopt;
    // Without this limit 419 would strip to 19 and start the same command as 319.
    if (code >= 400)
        return std::nullopt;
    const int base = StripHundreds(code);
    AdvisorStep step;
    step.matrixOption = band == M ? 0 : band == S ? 1 : 3;
    step.needsOpenMatrix = band != M || code == 16;
    const char* suffix = band == M ? "Main" : band == S ? "Second" : "MainSecond";
    if (base >= 8 && base <= 14) {
        if (band == B)
            return std::nullopt;
        // Codes 8-14 turn into 10-16, hence the 10 taken off: for 209, StripHundreds(211) is 11,
        // the index is 1 and the command is AdjustToStandardDeviateSecond.
        step.command = std::string(RelativizationNames[StripHundreds(code + 2) - 10]) + suffix;
        return step;
    }
    for (const Entry& e : Entries) {
        // 250 has base 50, whose row allows M only, so the loop runs on and the result is empty.
        if (e.base != base || (e.bands & band) == 0)
            continue;
        step.command = e.command;
        if (e.suffixed)
            step.command += suffix;
        step.setsDeleteTarget = base == 21 || base == 22;
        return step;
    }
    return std::nullopt;
}

} // namespace tavrel::app
