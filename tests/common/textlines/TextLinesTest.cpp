/*
 * Runs a table of texts through SplitLines: LF ends a line, one CR just before it goes too, and
 * other CRs stay.
 */
#include "tavrel/TextLines.h"

#include <gtest/gtest.h>

namespace {

struct SplitCase {
    const char* name;
    std::string_view text;
    std::vector<std::string> lines;
};

TEST(TextLines, SplitsOnLfAndCrlfAlike) {
    // The four LFs of "\n\r\nx\n\n" give four lines, the last one empty.
    const SplitCase cases[] = {
        {"empty text", "", {}},
        {"one line without end", "abc", {"abc"}},
        {"final LF adds no empty line", "a\nb\n", {"a", "b"}},
        {"CRLF stripped", "a\r\nb\r\n", {"a", "b"}},
        {"mixed ends", "a\r\nb\nc", {"a", "b", "c"}},
        {"blank lines kept", "\n\r\nx\n\n", {"", "", "x", ""}},
        {"lone CR inside a line kept", "a\rb\n", {"a\rb"}},
        {"only the last CR is stripped", "a\r\r\n", {"a\r"}},
    };
    for (const SplitCase& c : cases)
        EXPECT_EQ(tavrel::SplitLines(c.text), c.lines) << c.name;
}

} // namespace
