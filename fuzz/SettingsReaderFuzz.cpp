// Feeds arbitrary text to the settings and project readers as an INI file:
// every input must give settings (factory values where the text has none),
// never a crash; what is read must be writable and read back the same.
#include "options/core/IniFile.h"
#include "options/core/SettingsFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace app = tavrel::app;

namespace {

std::array<app::TChildParams, app::SlotCount> freshSlots() {
    std::array<app::TChildParams, app::SlotCount> slots{};
    const char* const names[6] = {"Main", "Second", "Traits", "Row", "Column", "Result"};
    for (int k = 0; k < app::SlotCount; ++k) {
        slots[k].slotNumber = static_cast<std::uint8_t>(k);
        slots[k].name = names[k];
    }
    return slots;
}

bool exists(const std::string&) {
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    app::IniFile ini;
    ini.parse(std::string_view(reinterpret_cast<const char*>(data), size));
    app::ProgramSettings settings;
    app::SharedSettings shared;
    auto slots = freshSlots();
    app::readProgramSettings(ini, settings, slots, {1920, 1080}, {1000, 600});
    app::readFoldersSection(ini, shared, slots, "/docs/", exists, exists);
    app::readProjectSettings(ini, shared, slots, "/docs/", exists, exists);

    // What was read survives a write and a second read.
    app::IniFile out;
    app::writeProgramSettings(out, settings, slots);
    app::writeFoldersSection(out, shared, slots);
    app::IniFile back;
    back.parse(out.text());
    app::SharedSettings again;
    auto slots2 = freshSlots();
    app::readFoldersSection(back, again, slots2, "/docs/", exists, exists);
    if (!(again.deleteFilters == shared.deleteFilters) || !(again.graphs == shared.graphs) ||
        !(again.envelopeCurves == shared.envelopeCurves))
        std::abort();
    return 0;
}
