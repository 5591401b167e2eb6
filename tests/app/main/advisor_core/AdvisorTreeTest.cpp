// The program's own question tree (Queries7.txt): every node is reachable
// from the first question, every answer leads to a node the tree holds,
// every step it recommends is a step code the main window runs, and the
// conclusions reach the summaries, ordinations and group tests the program
// computes itself.
#include "main/core/AdvisorStepTable.h"
#include "tavrel/QueriesFile.h"
#include "tavrel/TextLines.h"

#include <gtest/gtest.h>

#include <charconv>
#include <deque>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>
#include "BuildPaths.h"

namespace app = tavrel::app;

namespace {

std::vector<std::string> treeLines() {
    std::ifstream in(TAVREL_QUERIES_FILE, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return tavrel::SplitLines(text.str());
}

// The run code of a run line's code text, or -1 when it is no whole number.
int codeOf(const std::string& text) {
    int code = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), code);
    return error == std::errc() && end == text.data() + text.size() ? code : -1;
}

// Every node reached from node 1 by following the answers, by number.
std::map<int, tavrel::QueriesNode> walkTree(const std::vector<std::string>& lines) {
    std::map<int, tavrel::QueriesNode> reached;
    std::deque<int> pending{1};
    std::set<int> seen{1};
    while (!pending.empty()) {
        const int node = pending.front();
        pending.pop_front();
        const tavrel::QueriesNode& read = reached[node] = tavrel::ReadQueriesNode(lines, node);
        for (const tavrel::QueriesAnswer& answer : read.answers)
            if (seen.insert(answer.node).second)
                pending.push_back(answer.node);
    }
    return reached;
}

} // namespace

TEST(AdvisorTree, EveryNodeIsReachableReadableAndEndsInStepsTheProgramRuns) {
    const std::vector<std::string> lines = treeLines();
    ASSERT_FALSE(lines.empty()) << TAVREL_QUERIES_FILE;
    std::set<int> headers;
    for (const std::string& line : lines) {
        int number = 0;
        bool conclusion = false;
        if (!line.empty() && line[0] == '#') {
            ASSERT_TRUE(tavrel::ParseQueriesHeader(line, number, conclusion)) << line;
            EXPECT_TRUE(headers.insert(number).second) << "node " << number << " twice";
        }
    }
    const std::map<int, tavrel::QueriesNode> walk = walkTree(lines);
    for (const auto& [number, node] : walk) {
        SCOPED_TRACE("node " + std::to_string(number));
        EXPECT_TRUE(node.found);
        EXPECT_EQ(node.errorLine, 0);
        EXPECT_FALSE(node.question.empty());
        EXPECT_FALSE(node.moreInfo.empty());
        // A question offers answers; a conclusion recommends steps.
        EXPECT_EQ(node.conclusion, node.answers.empty());
        EXPECT_EQ(node.conclusion, !node.runCodes.empty());
        for (const std::string& code : node.runCodes) {
            const int n = codeOf(code);
            EXPECT_GE(n, 0) << code;
            EXPECT_TRUE(app::AdvisorStepFor(n).has_value()) << code;
        }
    }
    std::set<int> reached;
    for (const auto& entry : walk)
        reached.insert(entry.first);
    EXPECT_EQ(reached, headers);
}

TEST(AdvisorTree, ConclusionsReachTheSummariesOrdinationsAndGroupTests) {
    struct Case {
        const char* command;      // the menu command the step runs
        std::vector<int> answers; // the answers chosen from the first question
    };
    const Case cases[] = {
        {"RowColumnSummary", {0, 0}},
        {"OutlierAnalysis", {0, 1}},
        {"SpeciesLists", {0, 4}},
        {"DCA", {1, 0, 2}},
        {"RA", {1, 0, 3}},
        {"PCoA", {1, 2}},
        {"MRPP", {3, 0}},
        {"MRBP", {3, 3}},
    };
    const std::vector<std::string> lines = treeLines();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        int node = 1;
        for (int answer : c.answers) {
            const tavrel::QueriesNode read = tavrel::ReadQueriesNode(lines, node);
            ASSERT_LT(static_cast<std::size_t>(answer), read.answers.size()) << "node " << node;
            node = read.answers[static_cast<std::size_t>(answer)].node;
        }
        const tavrel::QueriesNode conclusion = tavrel::ReadQueriesNode(lines, node);
        ASSERT_TRUE(conclusion.conclusion) << "node " << node;
        ASSERT_EQ(conclusion.runCodes.size(), 1u);
        const auto step = app::AdvisorStepFor(codeOf(conclusion.runCodes[0]));
        ASSERT_TRUE(step.has_value());
        EXPECT_EQ(step->command, c.command);
        EXPECT_EQ(step->matrixOption, 0);
    }
}
