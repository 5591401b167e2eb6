// The advisor answers file, Advisor7.opt in the work folder: the user's
// answers to the advisor and the data profile's settings, kept from one
// run of the program to the next and read by the data-profile library.
// The layout is that of the analysis options file: the version line, then
// 53 pairs of a label line and a value line, CR LF line ends (107 lines).
// Answers are held counted from 0 and written plus 1.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tavrel::app {

// The data profile's settings.
struct TProfileOptions {
    std::uint16_t MainAbundance = 0;   // pair 1: main matrix holds abundance or presence-absence data
    std::uint16_t SecondAbundance = 0; // pair 3
    std::uint16_t MainDistance = 0;    // pair 52, held as the options file's distance index
    std::uint16_t SecondDistance = 0;  // pair 53

    bool operator==(const TProfileOptions&) const = default;
};

// The advisor's answers.
struct TAdvisorAnswers {
    std::uint16_t Goal = 0;                         // pair 9
    std::uint16_t Groups = 1;                       // pair 10
    std::string GroupingVariable;                   // pair 11, at most 12 bytes
    std::uint16_t Gradients = 0;                    // pair 12
    std::uint16_t Relationships = 0;                // pair 13
    std::array<std::uint16_t, 13> MainTreatments;   // pairs 14..26
    std::array<std::uint16_t, 13> SecondTreatments; // pairs 27..39
    std::array<std::uint16_t, 12> Analyses;         // pairs 40..51

    TAdvisorAnswers() {
        MainTreatments.fill(2);
        SecondTreatments.fill(2);
        Analyses.fill(2);
    }
    bool operator==(const TAdvisorAnswers&) const = default;
};

struct AdvisorOptions {
    TProfileOptions Profile;
    TAdvisorAnswers Answers;

    bool operator==(const AdvisorOptions&) const = default;
};

// The file's text. `mainFile` and `secondFile` are the file names (without
// folder) of the main and second matrices, empty when no window shows one.
std::string FormatAdvisorOptions(const AdvisorOptions& values, std::string_view mainFile,
                                 std::string_view secondFile);

// Reads the pairs by position into `values`. A value line that is missing
// or holds no answer (not a whole number from 1 to 65535) leaves the value
// as it was, so that no answer is ever turned into one the writer cannot
// give back. The grouping variable is the first 12 bytes of its line.
void ParseAdvisorOptions(std::string_view text, AdvisorOptions& values);

// The file in `workFolder`: written from the given store (nothing is
// written when the file cannot be created, and no message is shown), and
// read into it (a missing file changes nothing).
bool WriteAdvisorOptions(const AdvisorOptions& values, const std::string& workFolder,
                         std::string_view mainFile, std::string_view secondFile);
void ReadAdvisorOptions(AdvisorOptions& values, const std::string& workFolder);

} // namespace tavrel::app
