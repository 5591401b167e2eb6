// Feeds arbitrary bytes to the project reader as a project file: the
// options part, the slot files and the shared settings are read, each slot
// path is resolved (and looked for as in a moved project), the window
// places are read, the options part is made fit for another machine as an
// export makes it, and the whole is written back and read again.
#include "graphs/common/core/GraphPreferenceSections.h"
#include "graphs/common/core/GraphState.h"
#include "main/core/ProjectFile.h"
#include "options/core/OptionValues.h"
#include "options/core/OptionsFileReader.h"
#include "options/core/OptionsFileWriter.h"
#include "options/core/OptionsTextFolders.h"
#include "options/core/SettingsFile.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

using namespace tavrel::app;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The graph sections are read into and written from a state of the fuzzer's own.
    static graphs::GraphState graph;
    ProjectFile project;
    project.parse(std::string_view(reinterpret_cast<const char*>(data), size));

    std::array<TChildParams, SlotCount> slots{};
    const char* names[] = {"Main", "Second", "Traits", "Row", "Column", "Result"};
    for (std::size_t k = 0; k < SlotCount; ++k)
        slots[k].name = names[k];
    SharedSettings shared;
    const auto exists = [](const std::string& path) { return path.size() % 2 == 0; };
    readProjectSettings(project.sections(), shared, slots, "/home/user/Documents", exists, exists);
    graphs::readAllGraphSections(graph, project.sections());
    WindowPlaces places;
    readProjectPlaces(project.sections(), slots, places, AreaSize{1024, 768});
    // An export only ever empties lines: the text never grows.
    const std::string exported = OptionsTextWithoutFolders(project.sections().preamble());
    if (exported.size() > project.sections().preamble().size())
        __builtin_trap();
    OptionValues values = OptionValues::initial();
    readOptionsText(values, project.bytes(), OptionsReadContext{'.', false});
    (void)project.isProject();
    (void)project.slotFiles("/home/user/Projects");
    for (TChildParams& slot : slots) {
        slot.path = ProjectFile::resolveSlotPath(slot.path, "/home/user/Projects");
        (void)ProjectFile::isOlderProject(slot.path);
        (void)ProjectFile::isDefaultProject(slot.path);
        // The folder the project was saved in comes from the file too.
        (void)ProjectFile::relocatedSlotPath(slot.path, values.Project, "/home/user/Moved", exists);
    }

    IniFile ini;
    ini.setPreamble(formatOptionsFile(values, '.'));
    writeProjectSettings(ini, shared, slots);
    graphs::writeAllGraphSections(graph, ini);
    writeProjectPlaces(ini, slots, places);
    ProjectFile again;
    again.parse(ini.text());
    readProjectSettings(again.sections(), shared, slots, "/home/user/Documents", exists, exists);
    return 0;
}
