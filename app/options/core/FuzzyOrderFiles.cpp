/*
 * Turns the fuzzy set ordination predictors into the texts of the two work files and reads the
 * order file back. Both writers take the same list, whose order matters: the first N entries are
 * the ones in the model. The reader checks names against the current columns, so an order saved
 * for another matrix is kept only up to its first unknown name. No file is opened here; the
 * functions work on text alone.
 */
#include "options/core/FuzzyOrderFiles.h"

#include "tavrel/TextLines.h"

#include <algorithm>
#include <charconv>

namespace tavrel::app {

namespace {

// Accepts a number only when it fills the whole text between the blanks. For "3x" it returns false
// although `value` has already become 3, so callers must not use the value after a failure.
bool wholeNumber(std::string_view text, int& value) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    if (text.empty())
        return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

} // namespace

std::string FormatFuzzyOrder(int predictors, const std::vector<FuzzyPredictor>& list) {
    std::string text = std::to_string(predictors) + "\r\n";
    for (const FuzzyPredictor& p : list)
        text += std::to_string(p.column) + "\t" + p.name + "\r\n";
    return text;
}

std::string FormatFuzzyKeep(int predictors, const std::vector<FuzzyPredictor>& list,
                            const std::vector<std::string>& columnNames) {
    // A count below 0 or beyond the list would run the search outside it: 5 predictors with 3
    // listed keep 3.
    const std::size_t kept =
        static_cast<std::size_t>(std::clamp(predictors, 0, static_cast<int>(list.size())));
    std::string text;
    for (const std::string& name : columnNames) {
        // Matching is by name and not by index, so two columns with the same name are both marked.
        const bool in = std::any_of(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(kept),
                                    [&name](const FuzzyPredictor& p) { return p.name == name; });
        text += (in ? "1\t" : "0\t") + name + "\r\n";
    }
    return text;
}

FuzzyOrderRead ParseFuzzyOrder(std::string_view text, const std::vector<std::string>& columnNames) {
    FuzzyOrderRead read;
    const std::vector<std::string> lines = tavrel::SplitLines(text);
    if (lines.empty() || !wholeNumber(lines[0], read.predictors)) {
        // Puts back -1, since a failed parse may have left a number behind.
        read.predictors = -1;
        return read;
    }
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const std::size_t tab = line.find('\t');
        if (tab == std::string::npos)
            break;
        FuzzyPredictor p;
        if (!wholeNumber(std::string_view(line).substr(0, tab), p.column))
            break;
        p.name = line.substr(tab + 1);
        if (std::find(columnNames.begin(), columnNames.end(), p.name) == columnNames.end())
            break;
        read.list.push_back(std::move(p));
    }
    return read;
}

std::vector<FuzzyPredictor> QuantitativePredictors(const std::vector<std::string>& columnNames,
                                                   const std::vector<std::string>& columnTypes) {
    std::vector<FuzzyPredictor> list;
    for (std::size_t c = 0; c < columnNames.size() && c < columnTypes.size(); ++c)
        if (columnTypes[c] == "Q")
            list.push_back({static_cast<int>(c), columnNames[c]});
    return list;
}

const std::vector<std::string>& FuzzyDistanceNames() {
    static const std::vector<std::string> names = {"Sorensen (Bray-Curtis)", "Relative Sorensen", "Jaccard",
                                                   "Correlation"};
    return names;
}

int FuzzyDistanceMeasure(int index) {
    // Correlation is the sixth of the eleven measures; the first three keep
    // their places.
    return index == 3 ? 5 : index;
}

} // namespace tavrel::app
