// Build-time generator of the factory graph preferences: writes every graph
// section that the program reads from a settings file, from the factory
// records, into the file given as the only argument, so that "Restore
// Graphs Options Defaults" always restores what a first start has.
#include "graphs/common/core/GraphPreferenceSections.h"
#include "graphs/common/core/GraphState.h"
#include "base/core/IniFile.h"

#include <cstdio>
#include <filesystem>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: makegraphdefaults <output file>\n");
        return 2;
    }
    // Written afresh every time: nothing of an earlier file is kept.
    std::error_code ec;
    std::filesystem::remove(argv[1], ec);
    tavrel::app::IniFile ini;
    // A graph state of its own, set to the factory records.
    graphs::GraphState state;
    graphs::ResetAllGraphOptions(state);
    graphs::writeAllGraphSections(state, ini);
    if (!ini.save(argv[1])) {
        std::fprintf(stderr, "could not write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
