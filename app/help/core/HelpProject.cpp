/*
 * Builds, as text, the three inputs of the Qt help tools: the help project, the collection project
 * and the pages themselves. For the project, each page is first reduced by regular expressions to
 * an outline of its title and its h2 headings that carry an id, and the contents page is also read
 * for the pages it lists under each heading. The table of contents and the keywords are then
 * written from those outlines, not from the HTML. Text taken from a page goes through PlainText,
 * which decodes entities, and is escaped again on output, so skipping either step would double or
 * lose an escape. Nothing here reads or writes files.
 */
#include "help/core/HelpProject.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <regex>
#include <set>

namespace help {

namespace {

struct Entity {
    const char* name;
    char32_t code;
};

// The named entities the pages use beyond XML's own.
constexpr Entity Entities[] = {
    {"amp", U'&'},      {"lt", U'<'},      {"gt", U'>'},      {"quot", U'"'},    {"apos", U'\''},
    {"nbsp", 0xA0},     {"aacute", 0xE1},  {"eacute", 0xE9},  {"ecirc", 0xEA},   {"egrave", 0xE8},
    {"oacute", 0xF3},   {"oslash", 0xF8},  {"uuml", 0xFC},    {"yacute", 0xFD},  {"times", 0xD7},
    {"plusmn", 0xB1},   {"middot", 0xB7},  {"alpha", 0x3B1},  {"beta", 0x3B2},   {"gamma", 0x3B3},
    {"delta", 0x3B4},   {"xi", 0x3BE},     {"pi", 0x3C0},     {"ndash", 0x2013}, {"mdash", 0x2014},
    {"hellip", 0x2026}, {"prime", 0x2032}, {"minus", 0x2212}, {"radic", 0x221A}, {"infin", 0x221E},
    {"ne", 0x2260},     {"le", 0x2264},    {"ge", 0x2265},    {"lsquo", 0x2018}, {"rsquo", 0x2019},
    {"ldquo", 0x201C},  {"rdquo", 0x201D}, {"copy", 0xA9},    {"deg", 0xB0},     {"auml", 0xE4},
    {"ouml", 0xF6},     {"szlig", 0xDF},   {"sup2", 0xB2},    {"mu", 0x3BC},     {"sigma", 0x3C3},
    {"chi", 0x3C7},     {"lambda", 0x3BB}, {"rarr", 0x2192},  {"larr", 0x2190},  {"sum", 0x2211},
};

// Appends one code point as one to four bytes, the leading byte telling the length and each later
// byte carrying six bits. For 0xF8 the two-byte branch gives 0xC3 (0xC0 with 0xF8 >> 6 = 3) and
// 0xB8 (0x80 with the low bits 0x38).
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The character an entity body ("amp", "#248", "#xF8") stands for; 0 when
// unknown.
char32_t entityCode(std::string_view body) {
    if (body.size() > 1 && body[0] == '#') {
        const bool hex = body[1] == 'x' || body[1] == 'X';
        const std::string digits(body.substr(hex ? 2 : 1));
        char* end = nullptr;
        const unsigned long value = std::strtoul(digits.c_str(), &end, hex ? 16 : 10);
        // The end pointer must have reached the terminator, so a number with trailing characters
        // such as "#12a" counts as unknown instead of being read as 12. The upper bound is the end
        // of the Unicode range, and zero is refused because it is the result for "unknown".
        return end && *end == '\0' && !digits.empty() && value > 0 && value < 0x110000
                   ? static_cast<char32_t>(value)
                   : 0;
    }
    for (const Entity& e : Entities)
        if (body == e.name)
            return e.code;
    return 0;
}

// Works in a single pass, so the ampersands it writes are not escaped a second time. Apostrophes
// stay as they are, which is valid because attribute() puts its values in double quotes. UTF-8
// bytes pass through unchanged.
std::string xmlEscaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string attribute(std::string_view text) {
    return '"' + xmlEscaped(text) + '"';
}

struct Heading {
    std::string id;
    std::string text;
};

struct PageOutline {
    std::string title;
    std::vector<Heading> sections;
};

PageOutline outline(const std::string& html) {
    static const std::regex title(R"re(<title>([\s\S]*?)</title>)re", std::regex::icase);
    // The id is required because each heading becomes a link target of the form file#id; an h2
    // without one is left out of both the contents and the index. The lazy group stops at the
    // first closing tag, so two headings are not merged into one match.
    static const std::regex h2(R"re(<h2[^>]*\bid="([^"]+)"[^>]*>([\s\S]*?)</h2>)re", std::regex::icase);
    PageOutline o;
    std::smatch m;
    if (std::regex_search(html, m, title))
        o.title = PlainText(m[1].str());
    for (auto it = std::sregex_iterator(html.begin(), html.end(), h2); it != std::sregex_iterator(); ++it)
        o.sections.push_back({(*it)[1].str(), PlainText((*it)[2].str())});
    return o;
}

struct ListedPage {
    std::string file;
    std::string text;
};

struct ContentsSection {
    Heading heading;
    std::vector<ListedPage> pages;
};

// The sections of the contents page and the pages each lists.
std::vector<ContentsSection> contentsSections(const std::string& html) {
    static const std::regex h2(R"re(<h2[^>]*\bid="([^"]+)"[^>]*>([\s\S]*?)</h2>)re", std::regex::icase);
    // Only a link that opens a list item counts, with href as its first attribute. Excluding ':'
    // and '#' from the name leaves out web addresses and links to a section, so "pca.html" is
    // taken but "pca.html#options" is not.
    static const std::regex link(R"re(<li>\s*<a href="([^"#:]+\.html)"[^>]*>([\s\S]*?)</a>)re",
                                 std::regex::icase);
    std::vector<ContentsSection> sections;
    std::vector<std::size_t> starts;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), h2); it != std::sregex_iterator(); ++it) {
        sections.push_back({{(*it)[1].str(), PlainText((*it)[2].str())}, {}});
        // Kept in step with sections: starts[i] is the offset just past the closing tag of heading
        // i, where the search for its links begins.
        starts.push_back(static_cast<std::size_t>(it->position(0) + it->length(0)));
    }
    for (std::size_t i = 0; i < sections.size(); ++i) {
        const auto begin = html.begin() + static_cast<std::ptrdiff_t>(starts[i]);
        const auto end = i + 1 < sections.size()
                             ? html.begin() + static_cast<std::ptrdiff_t>(html.find("<h2", starts[i]))
                             : html.end();
        for (auto it = std::sregex_iterator(begin, end, link); it != std::sregex_iterator(); ++it)
            sections[i].pages.push_back({(*it)[1].str(), PlainText((*it)[2].str())});
    }
    return sections;
}

void appendPageEntry(std::string& out, const std::string& file, const std::string& title,
                     const PageOutline* page, const std::string& indent) {
    out += indent + "<section title=" + attribute(title) + " ref=" + attribute(file);
    // A page without sections becomes a self-closing element. Otherwise the element stays open for
    // one child per heading and is closed after the loop.
    if (!page || page->sections.empty()) {
        out += "/>\n";
        return;
    }
    out += ">\n";
    for (const Heading& h : page->sections)
        out += indent + "  <section title=" + attribute(h.text) + " ref=" + attribute(file + "#" + h.id) +
               "/>\n";
    out += indent + "</section>\n";
}

} // namespace

// Copies the text while skipping tags, and holds back white space until the next visible
// character. Leading and trailing blanks therefore never reach the result, and a run of them
// becomes one space, even across a tag: "  Box", a blank, then "plot" inside a bold tag gives "Box
// plot". A tag by itself adds no space, so words separated only by a tag are joined. A '<' without
// a closing '>' ends the text there.
std::string PlainText(std::string_view html) {
    std::string out;
    out.reserve(html.size());
    bool space = false;
    for (std::size_t i = 0; i < html.size(); ++i) {
        const char c = html[i];
        if (c == '<') {
            const std::size_t close = html.find('>', i);
            if (close == std::string_view::npos)
                break;
            i = close;
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            space = !out.empty();
            continue;
        }
        if (space) {
            out += ' ';
            space = false;
        }
        if (c == '&') {
            const std::size_t semi = html.find(';', i);
            // The limit allows an entity body of at most nine characters, so an ordinary ampersand
            // is not paired with a semicolon far along in the sentence. When the body is too long
            // or unknown, the ampersand is copied as it stands and the characters after it are
            // read as normal text.
            if (semi != std::string_view::npos && semi - i <= 10) {
                if (const char32_t code = entityCode(html.substr(i + 1, semi - i - 1))) {
                    // A no-break space is written as a plain space directly, outside the
                    // collapsing above, so several in a row stay several. A decoded '<' goes
                    // straight to the output and is not taken for the start of a tag.
                    appendUtf8(out, code == 0xA0 ? U' ' : code);
                    i = semi;
                    continue;
                }
            }
        }
        out += c;
    }
    return out;
}

std::string HelpProjectXml(const std::vector<HelpPageSource>& pages,
                           const std::vector<std::string>& extraFiles) {
    std::vector<const HelpPageSource*> sorted;
    for (const HelpPageSource& p : pages)
        sorted.push_back(&p);
    // Sorting by file name makes the result independent of the order in which the caller collected
    // the pages. The pointers refer into `pages`, which must stay unchanged during the call.
    std::sort(sorted.begin(), sorted.end(), [](const auto* a, const auto* b) { return a->file < b->file; });

    std::vector<PageOutline> outlines;
    const HelpPageSource* contents = nullptr;
    for (const HelpPageSource* p : sorted) {
        outlines.push_back(outline(p->html));
        if (p->file == HelpContentsPage)
            contents = p;
    }
    // Depends on outlines[i] belonging to sorted[i]. The pointer it returns leads into the vector,
    // so outlines must be complete before the first call and must not grow afterwards.
    const auto outlineOf = [&](const std::string& file) -> const PageOutline* {
        for (std::size_t i = 0; i < sorted.size(); ++i)
            if (sorted[i]->file == file)
                return &outlines[i];
        return nullptr;
    };

    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<QtHelpProject version=\"1.0\">\n";
    out += "  <namespace>" + xmlEscaped(HelpNamespace) + "</namespace>\n";
    out += "  <virtualFolder>" + xmlEscaped(HelpVirtualFolder) + "</virtualFolder>\n";
    out += "  <filterSection>\n    <toc>\n";
    const std::string top(HelpContentsPage);
    const PageOutline* topOutline = outlineOf(top);
    out += "      <section title=" +
           attribute(topOutline && !topOutline->title.empty() ? topOutline->title : "Contents") +
           " ref=" + attribute(top) + ">\n";
    // The contents page is the root entry, so it is marked as listed from the start; otherwise the
    // last loop would add it again beneath itself.
    std::set<std::string> listed{top};
    if (contents) {
        for (const ContentsSection& s : contentsSections(contents->html)) {
            out += "        <section title=" + attribute(s.heading.text) +
                   " ref=" + attribute(top + "#" + s.heading.id) + ">\n";
            for (const ListedPage& p : s.pages) {
                const PageOutline* page = outlineOf(p.file);
                // A link to a page that was not supplied gets no entry, as its ref would name a
                // file absent from the file list. Listed pages take the link's text as their
                // title, while the leftover pages below use their own title or, failing that, the
                // file name.
                if (!page)
                    continue;
                listed.insert(p.file);
                appendPageEntry(out, p.file, p.text, page, "          ");
            }
            out += "        </section>\n";
        }
    }
    for (std::size_t i = 0; i < sorted.size(); ++i)
        if (!listed.count(sorted[i]->file))
            appendPageEntry(out, sorted[i]->file,
                            outlines[i].title.empty() ? sorted[i]->file : outlines[i].title, &outlines[i],
                            "        ");
    out += "      </section>\n    </toc>\n    <keywords>\n";
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        const std::string& file = sorted[i]->file;
        const PageOutline& o = outlines[i];
        if (!o.title.empty())
            out += "      <keyword name=" + attribute(o.title) + " ref=" + attribute(file) + "/>\n";
        // The page title in brackets tells apart equal headings of different pages: "Options" on a
        // page titled "PCA" is indexed as "Options (PCA)".
        for (const Heading& h : o.sections)
            out +=
                "      <keyword name=" + attribute(h.text + " (" + (o.title.empty() ? file : o.title) + ")") +
                " ref=" + attribute(file + "#" + h.id) + "/>\n";
    }
    out += "    </keywords>\n    <files>\n";
    for (const HelpPageSource* p : sorted)
        out += "      <file>" + xmlEscaped(p->file) + "</file>\n";
    for (const std::string& f : extraFiles)
        out += "      <file>" + xmlEscaped(f) + "</file>\n";
    out += "    </files>\n  </filterSection>\n</QtHelpProject>\n";
    return out;
}

std::string HelpPageHtml(std::string_view body) {
    constexpr std::string_view open = "<h1>";
    constexpr std::string_view close = "</h1>";
    const std::size_t start = body.find(open);
    // A missing opening tag passes npos on to `end`, so the one test below covers both a missing
    // start and a missing end. The tag must be written without attributes to be found.
    const std::size_t end = start == std::string_view::npos ? start : body.find(close, start);
    if (end == std::string_view::npos)
        return {};
    std::string page = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>";
    // The heading is copied without escaping because it is already HTML. If the body begins with
    // the heading "PCA", start is 0 and end is 7, so three characters are taken from position 4.
    page += body.substr(start + open.size(), end - start - open.size());
    // The style sheet is not a page, so it enters the project's file list only if the caller
    // passes it in `extraFiles`. The link back spells out the name held in HelpContentsPage, and
    // the two must change together.
    page += "</title>\n<link rel=\"stylesheet\" href=\"tavrel.css\">\n</head>\n<body>\n"
            "<header><a href=\"index.html\">Contents</a></header>\n<main>\n";
    page += body;
    if (!body.empty() && body.back() != '\n')
        page += '\n';
    page += "</main>\n</body>\n</html>\n";
    return page;
}

// The output of the generate step is the same file that the register step adds to the collection,
// which is why `qchFile` is written twice; different names would register a file that this project
// does not produce.
std::string HelpCollectionProjectXml(std::string_view qhpFile, std::string_view qchFile) {
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<QHelpCollectionProject version=\"1.0\">\n";
    out += "  <docFiles>\n    <generate>\n      <file>\n        <input>" + xmlEscaped(qhpFile) +
           "</input>\n        <output>" + xmlEscaped(qchFile) + "</output>\n      </file>\n    </generate>\n";
    out += "    <register>\n      <file>" + xmlEscaped(qchFile) + "</file>\n    </register>\n  </docFiles>\n";
    out += "</QHelpCollectionProject>\n";
    return out;
}

} // namespace help
