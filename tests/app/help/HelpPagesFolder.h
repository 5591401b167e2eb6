// Reading the help folder for the checks of the topic table and the pages:
// the page files, the ids each declares and the internal links each holds.
#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace helptest {

struct PageLink {
    std::string file;   // empty: a link within the same page
    std::string anchor; // empty: the page itself
    std::string href;   // as written
};

std::string readText(const std::filesystem::path& file);

// The .html files of `folder`, by file name.
std::vector<std::string> pageFiles(const std::filesystem::path& folder);

// The values of every id="..." attribute.
std::set<std::string> pageIds(const std::string& html);

// Every href="..." that is not a web, mail or other scheme link.
std::vector<PageLink> internalLinks(const std::string& html);

} // namespace helptest
