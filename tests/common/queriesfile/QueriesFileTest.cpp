// The advisor's question tree: node blocks, conclusions, help and page
// lines, answers and run lines, and the syntax errors that stop a reading.
#include "tavrel/QueriesFile.h"
#include "tavrel/TextLines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using tavrel::QueriesNode;
using tavrel::ReadQueriesNode;

namespace {

std::vector<std::string> lines(const std::string& text) {
    return tavrel::SplitLines(text);
}

const std::string Tree = "Comment before the first header\r\n"
                         "#1\r\n"
                         "What is your aim?\r\n"
                         "Second line of the question\r\n"
                         "?1503\r\n"
                         "~ 112\r\n"
                         "2\r\n"
                         "2,Describe the data\r\n"
                         "7,Ordinate\r\n"
                         "More text\r\n"
                         "and more\r\n"
                         "##7\r\n"
                         "Run NMS and DCA   \r\n"
                         "?\r\n"
                         "3\r\n"
                         "@63 comment after a blank\r\n"
                         "just a note\r\n"
                         "@62\r\n"
                         "The steps\r\n"
                         "#2  \r\n"
                         "Single\r\n"
                         "?\r\n"
                         "1\r\n"
                         "7,Yes\r\n";

} // namespace

TEST(QueriesFile, ReadsAQuestionNodeWithHelpPageAnswersAndMoreInformation) {
    const QueriesNode n = ReadQueriesNode(lines(Tree), 1);
    ASSERT_TRUE(n.found);
    EXPECT_EQ(n.errorLine, 0);
    EXPECT_FALSE(n.conclusion);
    EXPECT_EQ(n.question, (std::vector<std::string>{"What is your aim?", "Second line of the question"}));
    EXPECT_TRUE(n.hasHelp);
    EXPECT_EQ(n.helpTopic, 1503);
    EXPECT_TRUE(n.hasPage);
    EXPECT_EQ(n.page, "112");
    ASSERT_EQ(n.answers.size(), 2u);
    EXPECT_EQ(n.answers[0].node, 2);
    EXPECT_EQ(n.answers[0].text, "Describe the data");
    EXPECT_EQ(n.answers[1].node, 7);
    EXPECT_TRUE(n.runCodes.empty());
    // The more-information text ends at the next line holding '#'.
    EXPECT_EQ(n.moreInfo, (std::vector<std::string>{"More text", "and more"}));
}

TEST(QueriesFile, AConclusionCollectsItsRunCodesInFileOrder) {
    const QueriesNode n = ReadQueriesNode(lines(Tree), 7);
    ASSERT_TRUE(n.found);
    EXPECT_TRUE(n.conclusion);
    EXPECT_FALSE(n.hasHelp);
    EXPECT_FALSE(n.hasPage);
    EXPECT_TRUE(n.answers.empty());
    // "@63 comment" gives 63; a line neither answer nor run line is skipped.
    EXPECT_EQ(n.runCodes, (std::vector<std::string>{"63", "62"}));
    EXPECT_EQ(n.moreInfo, (std::vector<std::string>{"The steps"}));
}

TEST(QueriesFile, TrailingBlanksOfAHeaderAndLfLineEndsAreAccepted) {
    std::string lf = Tree;
    for (std::size_t at; (at = lf.find("\r\n")) != std::string::npos;)
        lf.replace(at, 2, "\n");
    const QueriesNode n = ReadQueriesNode(lines(lf), 2);
    ASSERT_TRUE(n.found);
    ASSERT_EQ(n.answers.size(), 1u);
    EXPECT_EQ(n.answers[0].text, "Yes");
    EXPECT_TRUE(ReadQueriesNode(lines(lf), 99).errorLine == 0 && !ReadQueriesNode(lines(lf), 99).found);
}

TEST(QueriesFile, SyntaxErrorsNameTheirLineAndKeepWhatWasRead) {
    struct Case {
        const char* text;
        int node;
        int errorLine;
        bool found;
        std::size_t answersRead;
    };
    const Case cases[] = {
        // A header that is not a whole number before the wanted node.
        {"#1\nQ\n?\n0\n#7a\nX\n?\n0\n#9\nY\n?\n0\n", 9, 5, false, 0},
        // ... and after it: never reached.
        {"#9\nY\n?\n0\n#7a\n", 9, 0, true, 0},
        // A help topic, a count and an answer node that are not whole numbers.
        {"#1\nQ\n?x\n1\n2,A\n", 1, 3, true, 0},
        {"#1\nQ\n?\ntwo\n2,A\n", 1, 4, true, 0},
        {"#1\nQ\n?\n2\n2,A\nb,B\n", 1, 6, true, 1},
    };
    for (const Case& c : cases) {
        const QueriesNode n = ReadQueriesNode(lines(c.text), c.node);
        EXPECT_EQ(n.errorLine, c.errorLine) << c.text;
        EXPECT_EQ(n.found, c.found) << c.text;
        EXPECT_EQ(n.answers.size(), c.answersRead) << c.text;
    }
    EXPECT_EQ(tavrel::QueriesSyntaxError(5, 9, "/opt/tavrel/Queries7.txt"),
              "Error in line 5, node 9\r of /opt/tavrel/Queries7.txt");
}

TEST(QueriesFile, ShortFilesEndTheBlockWithoutFault) {
    // Count larger than the lines left; a run line with only "@"; a header
    // at the very end.
    const QueriesNode a = ReadQueriesNode(lines("#1\nQ\n?\n5\n2,A\n@\n@ 12\n"), 1);
    EXPECT_EQ(a.errorLine, 0);
    EXPECT_EQ(a.answers.size(), 1u);
    EXPECT_TRUE(a.runCodes.empty());
    const QueriesNode b = ReadQueriesNode(lines("#1"), 1);
    EXPECT_TRUE(b.found);
    EXPECT_TRUE(b.question.empty());
    const QueriesNode c = ReadQueriesNode(lines("##4\nWhy\n~\n"), 4);
    EXPECT_TRUE(c.conclusion);
    EXPECT_FALSE(c.hasPage);
}
