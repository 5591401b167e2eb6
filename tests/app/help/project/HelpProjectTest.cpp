// The help pages as a help project: the contents follow the contents page's
// sections and each page's sections, the index holds titles and headings,
// a page the contents page does not list still gets an entry, and the text
// is well-formed XML whatever entities the pages use.
#include "help/core/HelpProject.h"

#include <gtest/gtest.h>

namespace {

const char* IndexPage = R"(<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8"><title>Tavrel Help: Contents</title></head>
<body><main><h1>Contents</h1>
<h2 id="start">Start &amp; data</h2>
<ul class="contents">
<li><a href="main-window.html">The Main Window</a></li>
</ul>
<h2 id="ordination">Ordination</h2>
<ul class="contents">
<li><a href="pca.html">Principal Components Analysis</a></li>
<li><a href="https://example.org/">A web page</a></li>
</ul></main></body></html>
)";

const char* PcaPage = R"(<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8"><title>Principal Components Analysis</title></head>
<body><h1>Principal Components Analysis</h1>
<h2 id="purpose">Purpose</h2><p>Text.</p>
<h2 id="options">Options <i>and</i> choices</h2><p>S&oslash;rensen.</p>
</body></html>
)";

const char* MainPage = R"(<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8"><title>The Main Window</title></head><body></body></html>
)";

const char* FaqPage = R"(<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8"><title>Frequently Asked Questions</title></head>
<body><h2 id="q1">Why &ndash; and how?</h2></body></html>
)";

std::string project() {
    return help::HelpProjectXml({{"pca.html", PcaPage},
                                 {"index.html", IndexPage},
                                 {"main-window.html", MainPage},
                                 {"faq.html", FaqPage}},
                                {"tavrel.css"});
}

std::size_t at(const std::string& text, const std::string& what) {
    const std::size_t p = text.find(what);
    EXPECT_NE(p, std::string::npos) << what;
    return p;
}

TEST(HelpProject, ContentsFollowTheContentsPage) {
    const std::string xml = project();
    at(xml, "<namespace>org.tavrel.help</namespace>");
    at(xml, "<virtualFolder>doc</virtualFolder>");
    // The top entry, its sections in page order, each with its pages.
    const std::size_t top = at(xml, R"(<section title="Tavrel Help: Contents" ref="index.html">)");
    const std::size_t start = at(xml, R"(<section title="Start &amp; data" ref="index.html#start">)");
    const std::size_t main = at(xml, R"(<section title="The Main Window" ref="main-window.html"/>)");
    const std::size_t ordination = at(xml, R"(<section title="Ordination" ref="index.html#ordination">)");
    const std::size_t pca = at(xml, R"(<section title="Principal Components Analysis" ref="pca.html">)");
    const std::size_t options = at(xml, R"(<section title="Options and choices" ref="pca.html#options"/>)");
    EXPECT_LT(top, start);
    EXPECT_LT(start, main);
    EXPECT_LT(main, ordination);
    EXPECT_LT(ordination, pca);
    EXPECT_LT(pca, options);
    // Web links are not pages of the help.
    EXPECT_EQ(xml.find("example.org"), std::string::npos);
    // A page the contents page does not list is still reachable.
    const std::size_t faq = at(xml, R"(<section title="Frequently Asked Questions" ref="faq.html">)");
    EXPECT_LT(options, faq);
    at(xml, "<section title=\"Why \xE2\x80\x93 and how?\" ref=\"faq.html#q1\"/>");
}

TEST(HelpProject, IndexAndFiles) {
    const std::string xml = project();
    at(xml, R"(<keyword name="Principal Components Analysis" ref="pca.html"/>)");
    at(xml, R"x(<keyword name="Purpose (Principal Components Analysis)" ref="pca.html#purpose"/>)x");
    for (const char* file : {"faq.html", "index.html", "main-window.html", "pca.html", "tavrel.css"})
        at(xml, std::string("<file>") + file + "</file>");
    // No entity of HTML's own is left for the XML reader to refuse.
    EXPECT_EQ(xml.find("&oslash;"), std::string::npos);
    EXPECT_EQ(xml.find("&ndash;"), std::string::npos);
}

TEST(HelpProject, PlainTextOfHeadings) {
    EXPECT_EQ(help::PlainText("  S&oslash;rensen <b>and</b>\n Jaccard&nbsp;&#x3B2; "),
              "S\xC3\xB8rensen and Jaccard \xCE\xB2");
    EXPECT_EQ(help::PlainText("a &unknown; b"), "a &unknown; b");
    EXPECT_EQ(help::PlainText("x &lt; y"), "x < y");
}

TEST(HelpProject, CollectionProjectGeneratesAndRegisters) {
    const std::string xml = help::HelpCollectionProjectXml("tavrel.qhp", "tavrel.qch");
    at(xml, "<input>tavrel.qhp</input>");
    at(xml, "<output>tavrel.qch</output>");
    at(xml, "<register>\n      <file>tavrel.qch</file>");
}

// Every page shares its head and header; the body's own <h1> gives the
// document its title, entities as written.
TEST(HelpProject, WholePageAroundItsBody) {
    const std::string body = "<h1>Bray &amp; Curtis</h1>\n<p>Text.</p>";
    EXPECT_EQ(help::HelpPageHtml(body),
              "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
              "<title>Bray &amp; Curtis</title>\n"
              "<link rel=\"stylesheet\" href=\"tavrel.css\">\n</head>\n<body>\n"
              "<header><a href=\"index.html\">Contents</a></header>\n<main>\n"
              "<h1>Bray &amp; Curtis</h1>\n<p>Text.</p>\n</main>\n</body>\n</html>\n");
    for (const char* untitled : {"", "<p>No title.</p>\n", "<h1>Not closed\n"})
        EXPECT_EQ(help::HelpPageHtml(untitled), "") << untitled;
}

} // namespace
