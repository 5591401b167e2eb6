// The topic table against the help folder of the sources: every topic
// leads to a page that exists and, where it names one, to a section of that
// page; every page can be reached from some topic, directly or through the
// links of the pages the topics reach (the contents page among them).
#include "HelpPagesFolder.h"

#include "help/core/HelpTopics.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include "BuildPaths.h"

namespace {

namespace fs = std::filesystem;

const fs::path Pages{TAVREL_HELP_PAGES_DIR};

TEST(HelpTopicsTest, TableHoldsOneRowPerTopicInOrder) {
    const auto table = help::topicTable();
    ASSERT_EQ(table.size(), static_cast<std::size_t>(help::TopicCount));
    for (std::size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(static_cast<std::size_t>(table[i].topic), i) << "row " << i;
        EXPECT_FALSE(table[i].page.empty()) << "row " << i;
    }
}

TEST(HelpTopicsTest, EveryTopicOpensAnExistingPageAndSection) {
    std::map<std::string, std::set<std::string>> ids;
    for (const help::TopicPage& row : help::topicTable()) {
        const std::string page(row.page);
        const fs::path file = Pages / page;
        ASSERT_TRUE(fs::is_regular_file(file))
            << "topic " << row.topic << " (context " << row.number << "): no page " << page;
        if (row.anchor.empty())
            continue;
        if (!ids.count(page))
            ids[page] = helptest::pageIds(helptest::readText(file));
        EXPECT_TRUE(ids[page].count(std::string(row.anchor)))
            << "topic " << row.topic << ": " << page << " has no id " << row.anchor;
    }
}

TEST(HelpTopicsTest, EveryPageOfTheFolderIsReachable) {
    std::set<std::string> reached;
    std::deque<std::string> queue;
    for (const help::TopicPage& row : help::topicTable())
        if (reached.insert(std::string(row.page)).second)
            queue.emplace_back(row.page);
    while (!queue.empty()) {
        const std::string page = queue.front();
        queue.pop_front();
        for (const helptest::PageLink& link : helptest::internalLinks(helptest::readText(Pages / page)))
            if (!link.file.empty() && fs::is_regular_file(Pages / link.file) &&
                reached.insert(link.file).second)
                queue.push_back(link.file);
    }
    const std::vector<std::string> pages = helptest::pageFiles(Pages);
    ASSERT_FALSE(pages.empty());
    for (const std::string& page : pages)
        EXPECT_TRUE(reached.count(page)) << page << " is reached by no help topic";
}

TEST(HelpTopicsTest, ContentsTopicIsTheContentsPage) {
    EXPECT_EQ(help::pageReference(help::Contents), "index.html");
    EXPECT_EQ(help::pageReference(help::Pca), "pca.html");
    // A section is named after the page.
    EXPECT_EQ(help::pageReference(help::PageSetup), "graph-output.html#page-setup");
}

TEST(HelpTopicsTest, ContextNumbersFromFilesFindTheirTopics) {
    struct Case {
        int number;
        std::optional<help::Topic> topic;
    };
    const Case cases[] = {
        {4037, help::Pca},
        {1, help::Contents},
        {5014, help::Mrpp},
        // Numbers that name no topic, and the empty ones.
        {0, std::nullopt},
        {-4037, std::nullopt},
        {999999, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(help::topicForNumber(c.number), c.topic) << c.number;
}

TEST(HelpTopicsTest, DialogsThatSharedAContextNumberKeepTheirOwnPages) {
    // Fuzzy set ordination and SumF, the technical help and the box plot
    // preferences had one context number each pair.
    EXPECT_EQ(help::topicPage(help::FuzzySetOrdination).number, help::topicPage(help::SumF).number);
    EXPECT_NE(help::topicPage(help::FuzzySetOrdination).page, help::topicPage(help::SumF).page);
    EXPECT_NE(help::topicPage(help::TechnicalHelp).page, help::topicPage(help::BoxplotPreferences).page);
}

TEST(HelpTopicsTest, OutOfRangeTopicFallsBackToTheContents) {
    EXPECT_EQ(help::topicPage(static_cast<help::Topic>(help::TopicCount)).page, "index.html");
    EXPECT_EQ(help::topicPage(static_cast<help::Topic>(-1)).page, "index.html");
}

} // namespace
