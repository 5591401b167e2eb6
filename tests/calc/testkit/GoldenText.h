// Golden-text comparison for result files: lines are compared exactly
// except date lines (" 5 Sep 2016,  9:07:03") and elapsed-time lines, which
// change from run to run and are masked on both sides.
#pragma once

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace testsupport {

// Lines of a text, split at LF with a trailing CR removed.
inline std::vector<std::string> textLines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        out.push_back(line);
        start = end + 1;
    }
    return out;
}

inline std::string maskDateAndTime(const std::string& line) {
    static const std::regex date(R"(^[ 1-3][0-9] [A-Z][a-z]{2} [0-9]{4}, [ 12][0-9]:[0-5][0-9]:[0-5][0-9]$)");
    static const std::regex elapsed(R"(^ *-?[0-9]+\.[0-9]{2} minutes elapsed time\.$)");
    if (std::regex_match(line, date))
        return "<date and time>";
    if (std::regex_match(line, elapsed))
        return "<elapsed time>";
    return line;
}

// Compares two texts line by line with date and time lines masked; the
// failure names the first differing line.
inline ::testing::AssertionResult sameTextMaskingDates(const std::string& actual,
                                                       const std::string& expected) {
    const std::vector<std::string> a = textLines(actual), e = textLines(expected);
    const std::size_t n = std::max(a.size(), e.size());
    for (std::size_t i = 0; i < n; ++i) {
        const std::string la = i < a.size() ? maskDateAndTime(a[i]) : "<missing>";
        const std::string le = i < e.size() ? maskDateAndTime(e[i]) : "<missing>";
        if (la != le)
            return ::testing::AssertionFailure() << "line " << (i + 1) << " differs:\n  actual:   |" << la
                                                 << "|\n  expected: |" << le << "|";
    }
    return ::testing::AssertionSuccess();
}

} // namespace testsupport
