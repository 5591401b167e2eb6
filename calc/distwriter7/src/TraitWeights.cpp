/*
 * Reads a text file of "trait,weight" lines into one weight per trait, in the order of the trait
 * list. READTRAITWEIGHTS loads the whole file and reports errors, while parseTraitWeights does the
 * checking and returns a code with the line or trait name concerned. Every trait must be given
 * exactly once, in any order, and at least one weight must be above zero.
 */
#include "distwriter7/TraitWeights.h"

#include "calc/ErrorReport.h"
#include "tavrel/CsvFields.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>

namespace distwriter {

namespace {

constexpr std::int32_t WeightsFileCode = 62;

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// Ignores case. The casts are needed because toupper is undefined for negative char values.
bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool numberOf(std::string_view text, double& value) {
    text = trim(text);
    // from_chars does not accept a leading plus sign.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty())
        return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole field must be used up, so "2x" fails although value is already set to 2; "inf" and
    // "nan" parse but are refused as not finite.
    return error == std::errc() && end == text.data() + text.size() && std::isfinite(value);
}

} // namespace

std::int32_t parseTraitWeights(std::string_view text, const std::vector<std::string>& traits,
                               std::vector<double>& weights, std::int32_t& line, std::string& name) {
    std::vector<std::string_view> names;
    // The views point into traits, which must stay unchanged while they are used.
    names.reserve(traits.size());
    for (const std::string& t : traits)
        names.push_back(trim(t));
    weights.assign(traits.size(), 0.0);
    std::vector<bool> given(traits.size(), false);
    line = 0;
    name.clear();
    bool first = true;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view raw = text.substr(start, end - start);
        // For a last line without a newline this passes the end of the text, which ends the loop.
        start = end + 1;
        ++line;
        if (trim(raw).empty())
            continue;
        std::vector<std::string> fields = tavrel::SplitCsvFields(raw, ',');
        // Trailing empty fields are what spreadsheets leave after the data.
        while (fields.size() > 2 && trim(fields.back()).empty())
            fields.pop_back();
        // Blank lines do not use up the heading's place. The first line with text may have a
        // non-number in its second field and is then skipped, but it still needs two fields.
        const bool heading = first;
        first = false;
        if (fields.size() != 2 || trim(fields[0]).empty())
            return WeightsLineLayout;
        double w = 0.0;
        if (!numberOf(fields[1], w)) {
            if (heading)
                continue;
            return WeightsBadNumber;
        }
        // Zero is allowed and takes the trait out of the weighted average.
        if (w < 0.0)
            return WeightsBadNumber;
        const std::string_view trait = trim(fields[0]);
        std::size_t at = names.size();
        // The first match wins, so of two traits whose names differ only in case the second can
        // never be given and is returned as missing.
        for (std::size_t k = 0; k < names.size(); ++k)
            if (sameName(names[k], trait)) {
                at = k;
                break;
            }
        if (at == names.size())
            return WeightsUnknownTrait;
        if (given[at])
            return WeightsRepeatedTrait;
        given[at] = true;
        weights[at] = w;
    }
    // The remaining errors concern the file as a whole, so no line number goes with them.
    line = 0;
    double total = 0.0;
    for (std::size_t k = 0; k < names.size(); ++k) {
        if (!given[k]) {
            name = std::string(names[k]);
            return WeightsMissingTrait;
        }
        total += weights[k];
    }
    // Also reached when the trait list is empty, as the total is then 0.
    if (!(total > 0.0))
        return WeightsAllZero;
    return 0;
}

std::int32_t READTRAITWEIGHTS(const std::string& path, const std::vector<std::string>& traits,
                              std::vector<double>& weights) {
    // Binary mode may leave a carriage return at each line end; trim removes it.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return calc::ERRREPORT(1, WeightsFileCode, 0);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return calc::ERRREPORT(1, WeightsFileCode, 0);
    std::int32_t line = 0;
    std::string name;
    const std::int32_t code = parseTraitWeights(text, traits, weights, line, name);
    if (code != 0)
        return calc::ERRREPORT(code, WeightsFileCode, line, name);
    return 0;
}

} // namespace distwriter
