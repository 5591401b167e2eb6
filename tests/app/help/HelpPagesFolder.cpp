/*
 * Lists the pages of a help folder and pulls ids and links out of their text with regular
 * expressions, not an HTML parser. The functions share no state: a caller takes the file names,
 * joins each to the folder, reads it and hands the text to the two scanners. The links of one page
 * can then be matched against the ids of another.
 */
#include "HelpPagesFolder.h"

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>

namespace helptest {

std::string readText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> pageFiles(const std::filesystem::path& folder) {
    std::vector<std::string> pages;
    std::error_code ec;
    // With `ec`, a folder that cannot be opened gives an empty list instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".html")
            pages.push_back(entry.path().filename().string());
    // Directory order is unspecified; sorting keeps the result the same from run to run.
    std::sort(pages.begin(), pages.end());
    return pages;
}

std::set<std::string> pageIds(const std::string& html) {
    // The leading \s keeps out names that merely end in id, such as data-id.
    static const std::regex id(R"re(\sid\s*=\s*"([^"]*)")re", std::regex::icase);
    std::set<std::string> ids;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), id); it != std::sregex_iterator(); ++it)
        ids.insert((*it)[1].str());
    return ids;
}

std::vector<PageLink> internalLinks(const std::string& html) {
    static const std::regex href(R"re(\shref\s*=\s*"([^"]*)")re", std::regex::icase);
    static const std::regex scheme(R"re(^[A-Za-z][A-Za-z0-9+.-]*:)re");
    std::vector<PageLink> links;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), href); it != std::sregex_iterator(); ++it) {
        const std::string target = (*it)[1].str();
        if (std::regex_search(target, scheme))
            continue;
        PageLink link;
        link.href = target;
        const std::size_t hash = target.find('#');
        // Without a '#', `hash` is npos and the whole target is the file; "#options" gives an
        // empty file and the anchor "options".
        link.file = target.substr(0, hash);
        if (hash != std::string::npos)
            link.anchor = target.substr(hash + 1);
        links.push_back(link);
    }
    return links;
}

} // namespace helptest
