// Feeds arbitrary text to the settings readers as TAVREL7.ini or as the
// settings part of a project: every key ends in its value or its factory
// value, and indexes into fixed tables stay in range.
#include "graphs/common/core/GraphPreferenceSections.h"
#include "graphs/common/core/GraphState.h"
#include "graphs/ordination/core/GraphOptionsFile.h"
#include "base/core/IniFile.h"
#include "options/core/SettingsFile.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

using namespace tavrel::app;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The graph sections are read into and written from a state of the fuzzer's own.
    static graphs::GraphState graph;
    IniFile ini;
    ini.parse(std::string_view(reinterpret_cast<const char*>(data), size));

    ProgramSettings program;
    std::array<TChildParams, SlotCount> slots{};
    readProgramSettings(ini, program, slots, AreaSize{1280, 1024}, AreaSize{1200, 900});
    SharedSettings shared;
    const auto exists = [](const std::string& path) { return path.size() % 2 == 0; };
    readFoldersSection(ini, shared, slots, "/home/user/Documents", exists, exists);
    readWindowFiles(ini, slots);
    readProjectSettings(ini, shared, slots, "/home/user/Documents", exists, exists);
    for (const std::string& section : DialogHistorySections()) {
        std::vector<std::string> list;
        readHistorySection(ini, section, list);
    }

    graphs::TGraphOptions options;
    graphs::TGraphOptionExtras extras;
    graphs::GraphFontArray fonts{};
    graphs::readGraphOptionsSection(ini, options, extras, fonts);
    (void)graphs::readToolBarSection(ini);
    // Every graph section, as the settings file, a project or an option
    // file gives them.
    graphs::readAllGraphSections(graph, ini);

    // What was read is written back and read again without trouble.
    writeProgramSettings(ini, program, slots);
    writeFoldersSection(ini, shared, slots);
    graphs::writeGraphOptionsSection(ini, options, extras, fonts);
    graphs::writeAllGraphSections(graph, ini);
    IniFile again;
    again.parse(ini.text());
    readProgramSettings(again, program, slots, AreaSize{1280, 1024}, AreaSize{1200, 900});
    return 0;
}
