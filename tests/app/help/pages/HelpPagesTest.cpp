// The help pages as shipped: each is valid HTML to tidy (no errors, no
// warnings), keeps to the page rules (one stylesheet, no scripts, no inline
// styles, nothing fetched from elsewhere) and every internal link lands on
// an existing page and, with an anchor, on an existing id.
#include "HelpPagesFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <regex>
#include "BuildPaths.h"

namespace {

namespace fs = std::filesystem;

const fs::path Pages{TAVREL_HELP_PAGES_DIR};

struct TidyRun {
    int status = -1;
    std::string output;
};

TidyRun runTidy(const fs::path& page) {
    TidyRun run;
    const std::string command = "tidy -errors -quiet '" + page.string() + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return run;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe))
        run.output += buffer;
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

class HelpPagesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        pages = helptest::pageFiles(Pages);
        ASSERT_FALSE(pages.empty()) << Pages;
        for (const std::string& page : pages)
            text[page] = helptest::readText(Pages / page);
    }
    std::vector<std::string> pages;
    std::map<std::string, std::string> text;
};

TEST_F(HelpPagesTest, TidyFindsNoErrorsOrWarnings) {
    // tidy's exit status: 0 clean, 1 warnings, 2 errors; 127 from the shell
    // when tidy is not installed.
    ASSERT_NE(runTidy(Pages / pages.front()).status, 127) << "tidy is not installed";
    for (const std::string& page : pages) {
        const TidyRun run = runTidy(Pages / page);
        EXPECT_EQ(run.status, 0) << page << ":\n" << run.output;
    }
}

TEST_F(HelpPagesTest, EveryInternalLinkResolves) {
    std::map<std::string, std::set<std::string>> ids;
    for (const std::string& page : pages)
        ids[page] = helptest::pageIds(text[page]);
    for (const std::string& page : pages)
        for (const helptest::PageLink& link : helptest::internalLinks(text[page])) {
            const std::string target = link.file.empty() ? page : link.file;
            // The stylesheet is the one other file a page links to.
            if (!ids.count(target)) {
                EXPECT_TRUE(link.anchor.empty() && fs::is_regular_file(Pages / target))
                    << page << ": link " << link.href << " leads to no file of the help folder";
                continue;
            }
            if (!link.anchor.empty()) {
                EXPECT_TRUE(ids[target].count(link.anchor))
                    << page << ": link " << link.href << " names no id";
            }
        }
}

TEST_F(HelpPagesTest, PagesKeepToThePageRules) {
    struct Rule {
        const char* what;
        std::regex pattern;
        bool required;
    };
    const auto ci = std::regex::icase;
    const Rule rules[] = {
        {"starts with <!DOCTYPE html>", std::regex(R"(^<!DOCTYPE html>)", ci), true},
        {"declares lang=\"en\"", std::regex(R"(<html lang="en">)"), true},
        {"declares utf-8", std::regex(R"(<meta charset="utf-8">)", ci), true},
        {"links tavrel.css", std::regex(R"(<link rel="stylesheet" href="tavrel.css">)"), true},
        {"has a header link to the contents",
         std::regex(R"(<header><a href="index.html">Contents</a></header>)"), true},
        {"has a script", std::regex(R"(<script)", ci), false},
        {"has an inline style", std::regex(R"(\sstyle\s*=|<style)", ci), false},
        {"has an image", std::regex(R"(<img)", ci), false},
        {"loads something from elsewhere", std::regex(R"re(\ssrc\s*=|<link[^>]*href="(https?:)?//)re", ci),
         false},
    };
    for (const std::string& page : pages) {
        for (const Rule& rule : rules)
            EXPECT_EQ(std::regex_search(text[page], rule.pattern), rule.required)
                << page << (rule.required ? " does not meet: " : " ") << rule.what;
        static const std::regex title("<h1[ >]");
        const std::ptrdiff_t h1 = std::distance(
            std::sregex_iterator(text[page].begin(), text[page].end(), title), std::sregex_iterator());
        EXPECT_EQ(h1, 1) << page << " has " << h1 << " h1 titles";
    }
}

// The help says what a method computes where the figure depends on it:
// group average averages the squared distances the cluster analysis works
// on, and the nestedness add-in's discrepancy takes one order of species of
// equal frequency, which the help names.
TEST_F(HelpPagesTest, MethodsSayWhatTheirFiguresAre) {
    const auto item = [&](const std::string& page, const std::string& from, const std::string& to) {
        const std::string& t = text[page];
        const std::size_t at = t.find(from);
        EXPECT_NE(at, std::string::npos) << page << ": " << from;
        return at == std::string::npos ? std::string() : t.substr(at, t.find(to, at) - at);
    };
    const std::string groupAverage = item("cluster-analysis.html", "<li><b>Group Average</b>", "</li>");
    EXPECT_NE(groupAverage.find("<i>squared</i> distances between the members"), std::string::npos)
        << groupAverage;
    const std::string addIn = item("main-window.html", "Tavrel comes with one add-in", "</p>");
    EXPECT_NE(addIn.find("Species of equal frequency are packed in\none order, by the mean row number"),
              std::string::npos)
        << addIn;
}

TEST_F(HelpPagesTest, StylesheetIsInTheFolder) {
    EXPECT_TRUE(fs::is_regular_file(Pages / "tavrel.css"));
}

} // namespace
