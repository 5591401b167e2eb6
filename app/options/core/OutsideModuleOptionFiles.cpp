// Traitenvlink.opt and Setgradient.opt.
#include "options/core/OutsideModuleOptionFiles.h"

#include "base/core/EntryChecks.h"
#include "tavrel/TextLines.h"

#include <charconv>
#include <fstream>
#include <iterator>
#include <vector>

namespace tavrel::app {

namespace {

// The whole trimmed text as an integer.
bool readInteger(std::string_view text, long long& value) {
    // The end test refuses trailing text: "12x" fails, yet leaves 12 in `value`, so callers must
    // check the result before using it. from_chars takes no leading plus, hence the skip that lets
    // "+5" read as 5.
    const std::string t = Trim(text);
    if (t.empty())
        return false;
    const char* b = t.data();
    if (*b == '+')
        ++b;
    const auto [end, ec] = std::from_chars(b, t.data() + t.size(), value);
    return ec == std::errc() && end == t.data() + t.size();
}

// Line n (1-based), or nullptr when the file ends before it.
const std::string* optionLine(const std::vector<std::string>& lines, std::size_t n) {
    // n must be at least 1; 0 would pass this test and index before the list.
    return n <= lines.size() ? &lines[n - 1] : nullptr;
}

// The module files use CR LF whatever the platform, and the streams below are binary so that
// nothing converts it again.
void addLine(std::string& out, std::string_view text) {
    out += text;
    out += "\r\n";
}

} // namespace

// The parser finds values by line number alone, so the order and number of these calls is the
// format: each label sits on an odd line and its value on the even line after it. A line added or
// dropped here shifts what ParseTraitEnvLinkFile reads.
std::string FormatTraitEnvLinkFile(const TraitEnvLinkSettings& s, std::string_view traitsPath) {
    std::string out;
    addLine(out, traitsPath);
    addLine(out, "WORK3.CSV");
    addLine(out, "ForthCornerRandomSource 1 = time, 2 = seed; 1");
    // Held 0 is written as 1 and held 1 as 2; the parser takes the 1 off again.
    addLine(out, std::to_string(s.RandomSource + 1));
    addLine(out, "ForthCornerRandomSeeds 1, 9999");
    addLine(out, s.Seed);
    addLine(out, "ForthCornerRandomizationRuns 11, 15999; 999");
    addLine(out, s.Runs);
    addLine(out, "ForthCornerRandomModel 1, 2, 3, 4, 5, 6; 3");
    addLine(out, std::to_string(s.Model + 1));
    addLine(out, "PAdjustmentTypeofProblem 1, 2, 3; 3");
    addLine(out, std::to_string(s.Adjustment + 1));
    return out;
}

std::string FormatSetGradientFile(const SetGradientSettings& s) {
    std::string out;
    addLine(out, "SetgradientDistanceMeasure");
    addLine(out, s.Distance);
    addLine(out, "SetgradientRandomSource 1 = time, 2 = seed; 1");
    addLine(out, std::to_string(s.RandomSource + 1));
    addLine(out, "SetgradientRandomSeeds 1, 9999");
    addLine(out, s.Seed);
    addLine(out, "SetgradientRandomizationRuns 11, 15999; 99");
    addLine(out, s.Runs);
    addLine(out, "Randomization Test 0 = no, 1 = yes; 0");
    addLine(out, std::to_string(s.RandomizationTest));
    return out;
}

void ParseTraitEnvLinkFile(std::string_view text, TraitEnvLinkSettings& s) {
    const std::vector<std::string> lines = SplitLines(text);
    long long v = 0;
    if (const std::string* l = optionLine(lines, 4))
        s.RandomSource = readInteger(*l, v) && v >= 1 && v <= 2 ? static_cast<std::uint16_t>(v - 1) : 0;
    // A blank seed is accepted as blank. A valid one is stored as its trimmed text, not as a
    // number, so "0042" keeps its zeros.
    if (const std::string* l = optionLine(lines, 6)) {
        const std::string seed = Trim(*l);
        s.Seed = seed.empty() || (readInteger(seed, v) && v >= 1 && v <= 9999) ? seed : std::string();
    }
    if (const std::string* l = optionLine(lines, 8)) {
        const std::string runs = Trim(*l);
        s.Runs = readInteger(runs, v) && v >= 1 && v <= 15999 ? runs : std::string("999");
    }
    // Values below the first choice would index before the list: they take
    // the same fallback as values above the last.
    if (const std::string* l = optionLine(lines, 10))
        s.Model = readInteger(*l, v) && v >= 1 && v <= 6 ? static_cast<std::uint16_t>(v - 1) : 5;
    // For example "3" is held as 2, and "4" or "abc" also ends as 2, the last choice.
    if (const std::string* l = optionLine(lines, 12))
        s.Adjustment = readInteger(*l, v) && v >= 1 && v <= 3 ? static_cast<std::uint16_t>(v - 1) : 2;
}

void ParseSetGradientFile(std::string_view text, SetGradientSettings& s) {
    const std::vector<std::string> lines = SplitLines(text);
    long long v = 0;
    // The text is taken untrimmed and unchecked, unlike the values of the trait file.
    if (const std::string* l = optionLine(lines, 2))
        s.Distance = *l;
    if (const std::string* l = optionLine(lines, 4); l && readInteger(*l, v))
        s.RandomSource = static_cast<std::uint16_t>(v - 1);
    if (const std::string* l = optionLine(lines, 6))
        s.Seed = *l;
    if (const std::string* l = optionLine(lines, 8))
        s.Runs = *l;
    if (const std::string* l = optionLine(lines, 10); l && readInteger(*l, v))
        s.RandomizationTest = static_cast<std::uint16_t>(v);
}

bool ReadTextFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    // Replaces the old content of `text`; when the open fails above, `text` is left as it was.
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

bool WriteTextFile(const std::string& path, std::string_view text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Closing flushes the buffer, so a write that fails only then, as on a full disk, still shows
    // in the state returned below.
    out.close();
    return static_cast<bool>(out);
}

} // namespace tavrel::app
