// The hint texts after a run: the ordination hint speaks of one file or of
// the two files DCA, RA and CCA leave, and tells that the graph opens blank.
#include "main/core/HintMessages.h"

#include <gtest/gtest.h>

using namespace tavrel::app;

TEST(HintMessages, OrdinationHintFollowsTheGraphFiles) {
    const std::vector<std::string> one = OrdGraphMsgLines(false);
    ASSERT_GE(one.size(), 3u);
    EXPECT_EQ(one[0], "After inspecting this ordination graph");
    EXPECT_EQ(one[1], "file, select Graph in the menu above");
    EXPECT_EQ(one[2], "to graph the results.");
    const std::vector<std::string> two = OrdGraphMsgLines(true);
    ASSERT_GE(two.size(), 5u);
    EXPECT_EQ(two[0], "After inspecting these ordination graph");
    EXPECT_EQ(two[1], "files, select Graph in the menu above");
    EXPECT_EQ(two[2], "to graph the results.  DCA, RA, and CCA");
    EXPECT_EQ(two[3], "create two graph files.  You can graph");
    EXPECT_EQ(two[4], "each individually or both simultaneously.");
    // Both end by saying the graph window starts empty.
    for (const auto* lines : {&one, &two}) {
        std::string tail;
        for (std::size_t i = lines == &one ? 3 : 5; i < lines->size(); ++i)
            tail += (*lines)[i] + ' ';
        EXPECT_NE(tail.find("opens blank"), std::string::npos) << tail;
        EXPECT_NE(tail.find("Graph menu"), std::string::npos) << tail;
    }
}

TEST(HintMessages, RunHintsNameTheirGraph) {
    EXPECT_EQ(DendGraphMsgLines().back(), "above to graph the dendrogram.");
    EXPECT_EQ(SpecGraphMsgLines().front(), "After inspecting this species-area analysis");
    EXPECT_EQ(StressGraphMsgLines().back(), "above to graph the NMS Scree Plot.");
}
