// Makes the help folder from the page bodies kept in the sources, and the
// project files the help generator compiles the pages from.
//   makehelpproject --pages <folder> <page body or style sheet>...
//     writes each whole page (the common head and header around its body)
//     and copies each style sheet into <folder>;
//   makehelpproject <folder> <page or style sheet>...
//     writes the help project (.qhp) and collection project (.qhcp) of the
//     pages into a folder that already holds copies of them.
#include "help/core/HelpProject.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>
#include <utility>

namespace {

bool readText(const std::filesystem::path& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream read;
    read << in.rdbuf();
    text = read.str();
    return static_cast<bool>(in);
}

bool writeText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    return static_cast<bool>(out);
}

// Writes the whole pages and copies the other files into `folder`.
int writePages(const std::filesystem::path& folder, int count, char** files) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    for (int i = 0; i < count; ++i) {
        const std::filesystem::path file(files[i]);
        std::string text;
        if (!readText(file, text)) {
            std::fprintf(stderr, "makehelpproject: cannot read %s\n", files[i]);
            return 1;
        }
        if (file.extension() == ".html") {
            text = help::HelpPageHtml(text);
            if (text.empty()) {
                std::fprintf(stderr, "makehelpproject: %s has no <h1> title\n", files[i]);
                return 1;
            }
        }
        const std::filesystem::path target = folder / file.filename();
        if (!writeText(target, text)) {
            std::fprintf(stderr, "makehelpproject: cannot write %s\n", target.string().c_str());
            return 1;
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    if (argc < 2 || (std::string_view(argv[1]) == "--pages" && argc < 3)) {
        std::fputs("usage: makehelpproject [--pages] <folder> <file>...\n", stderr);
        return 2;
    }
    if (std::string_view(argv[1]) == "--pages")
        return writePages(argv[2], argc - 3, argv + 3);
    const fs::path folder(argv[1]);
    std::vector<help::HelpPageSource> pages;
    std::vector<std::string> extras;
    for (int i = 2; i < argc; ++i) {
        const fs::path file(argv[i]);
        if (file.extension() != ".html") {
            extras.push_back(file.filename().string());
            continue;
        }
        std::string text;
        if (!readText(file, text)) {
            std::fprintf(stderr, "makehelpproject: cannot read %s\n", argv[i]);
            return 1;
        }
        pages.push_back({file.filename().string(), std::move(text)});
    }
    if (!writeText(folder / "tavrel.qhp", help::HelpProjectXml(pages, extras)) ||
        !writeText(folder / "tavrel.qhcp", help::HelpCollectionProjectXml("tavrel.qhp", "tavrel.qch"))) {
        std::fprintf(stderr, "makehelpproject: cannot write into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
