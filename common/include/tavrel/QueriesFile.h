// The advisor's question tree, Queries7.txt: node blocks that begin with a
// header line ("#n", or "##n" for a conclusion), then the question, an
// optional help line ("?" topic), an optional page line ("~" page), the
// count of item lines, the items (answers "node,text" and run lines
// "@code comment") and the more-information text. Both the program and the
// advisor's own library read it, so the reader lives here.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tavrel {

struct QueriesAnswer {
    int node = 0;
    std::string text;
};

// One node as far as it could be read.
struct QueriesNode {
    bool found = false;      // a header carried the number
    bool conclusion = false; // "##"
    std::vector<std::string> question;
    bool hasHelp = false;
    int helpTopic = 0;
    bool hasPage = false;
    std::string page;
    std::vector<QueriesAnswer> answers;
    std::vector<std::string> runCodes; // non-empty codes of the run lines, in file order
    std::vector<std::string> moreInfo;
    // 1-based number of the line that broke the syntax; 0 when none did.
    // The fields above then hold what was read before it.
    int errorLine = 0;
};

// Reads a header line: true with `number` and `conclusion` when `line`
// starts with '#' and the rest (after an optional second '#', blanks around
// it ignored) is a whole number.
bool ParseQueriesHeader(std::string_view line, int& number, bool& conclusion);

// Looks for the block of `node`, scanning every line that starts with '#'
// from the first; a header that is not a whole number stops the scan with
// errorLine set.
QueriesNode ReadQueriesNode(const std::vector<std::string>& lines, int node);

// The box text of a syntax error in `file` (the full path of Queries7.txt).
std::string QueriesSyntaxError(int line, int node, std::string_view file);

} // namespace tavrel
