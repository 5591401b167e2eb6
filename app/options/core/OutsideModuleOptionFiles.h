// The option files of the two outside modules the program prepares itself:
// Traitenvlink.opt for the fourth-corner analysis and Setgradient.opt for
// fuzzy set ordination. Plain text in the work folder, one value a line,
// CR LF, each value below a fixed label line the modules expect. The
// files carry the modules' settings from one run to the next.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tavrel::app {

// Fourth-corner settings, held 0-based where the file writes value + 1.
struct TraitEnvLinkSettings {
    std::uint16_t RandomSource = 0; // 0 time of day, 1 user seed
    std::string Seed;
    std::string Runs = "999";
    // Until the user chooses, the combined model (the one that tests the
    // link between traits and environment) and Benjamini & Hochberg.
    std::uint16_t Model = 5;      // permutation model, 0..5
    std::uint16_t Adjustment = 2; // p-value adjustment, 0..2

    bool operator==(const TraitEnvLinkSettings&) const = default;
};

// Fuzzy set ordination settings.
struct SetGradientSettings {
    std::string Distance;
    std::uint16_t RandomSource = 0;
    std::string Seed;
    std::string Runs = "99";
    std::uint16_t RandomizationTest = 0; // 0 no, 1 yes, as held

    bool operator==(const SetGradientSettings&) const = default;
};

// The file text. `traitsPath` is the full path of the traits matrix file.
std::string FormatTraitEnvLinkFile(const TraitEnvLinkSettings& s, std::string_view traitsPath);
std::string FormatSetGradientFile(const SetGradientSettings& s);

// Takes the values of a file's text into `s`: lines 4, 6, 8, 10 and 12.
// A source outside 1-2 reads as time of day; a seed that is no number from
// 1 to 9999 is emptied; runs that are no number from 1 to 15999 become
// "999"; a model outside 1-6 becomes 6 and an adjustment outside 1-3
// becomes 3 (held 5 and 2). Lines missing at the end keep their values.
void ParseTraitEnvLinkFile(std::string_view text, TraitEnvLinkSettings& s);

// Takes lines 2, 4, 6, 8 and, when present, 10 as they stand; only a
// source or test that is no number at all keeps its value.
void ParseSetGradientFile(std::string_view text, SetGradientSettings& s);

// Reads or writes a file; false when it cannot be opened (read) or fully
// written (write).
bool ReadTextFile(const std::string& path, std::string& text);
bool WriteTextFile(const std::string& path, std::string_view text);

} // namespace tavrel::app
