// Writes the help project (.qhp) and collection project (.qhcp) of the help
// pages into a folder that already holds copies of them; the help generator
// then compiles them there.
//   makehelpproject <folder> <page or style sheet>...
#include "help/core/HelpProject.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

bool writeText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    if (argc < 2) {
        std::fputs("usage: makehelpproject <folder> <file>...\n", stderr);
        return 2;
    }
    const fs::path folder(argv[1]);
    std::vector<help::HelpPageSource> pages;
    std::vector<std::string> extras;
    for (int i = 2; i < argc; ++i) {
        const fs::path file(argv[i]);
        if (file.extension() != ".html") {
            extras.push_back(file.filename().string());
            continue;
        }
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "makehelpproject: cannot read %s\n", argv[i]);
            return 1;
        }
        std::ostringstream text;
        text << in.rdbuf();
        pages.push_back({file.filename().string(), text.str()});
    }
    if (!writeText(folder / "tavrel.qhp", help::HelpProjectXml(pages, extras)) ||
        !writeText(folder / "tavrel.qhcp", help::HelpCollectionProjectXml("tavrel.qhp", "tavrel.qch"))) {
        std::fprintf(stderr, "makehelpproject: cannot write into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
