// Feeds arbitrary text to the advisor's question-tree reader: every node
// number a header names is read, and each reading either stops at a line of
// the file or keeps its parts within the file.
#include "tavrel/QueriesFile.h"
#include "tavrel/TextLines.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> lines = tavrel::SplitLines(text);
    std::vector<int> nodes = {0, 1, -1};
    for (const std::string& line : lines) {
        int number = 0;
        bool conclusion = false;
        if (tavrel::ParseQueriesHeader(line, number, conclusion) && nodes.size() < 64)
            nodes.push_back(number);
    }
    for (int node : nodes) {
        const tavrel::QueriesNode n = tavrel::ReadQueriesNode(lines, node);
        if (n.errorLine < 0 || static_cast<std::size_t>(n.errorLine) > lines.size())
            std::abort();
        if (n.question.size() + n.answers.size() + n.moreInfo.size() > lines.size())
            std::abort();
        for (const std::string& code : n.runCodes)
            if (code.empty() || code.find(' ') != std::string::npos)
                std::abort();
    }
    return 0;
}
