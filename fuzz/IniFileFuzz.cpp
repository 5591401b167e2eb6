// Feeds arbitrary text to the INI layer: it is read, queried, changed and
// written again; the text written must read back to itself, so nothing the
// layer keeps is lost or altered by a save.
#include "base/core/IniFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

using tavrel::app::IniFile;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    IniFile ini;
    ini.parse(text);
    const std::string first = ini.text();
    IniFile again;
    again.parse(first);
    if (again.text() != first)
        std::abort();
    // Queries with names the text itself offers, then edits in place.
    const std::string section = "Tavrel Options";
    for (const std::string& key : ini.keys(section)) {
        (void)ini.readInteger(section, key, -1);
        (void)ini.readBool(section, key, true);
        (void)ini.readString(section, key, "x");
    }
    ini.writeInteger(section, "Count", 7);
    ini.writeBool("New Section", "Flag", true);
    ini.deleteKey(section, "File0");
    ini.eraseSection("Folders");
    if (ini.readInteger(section, "Count", 0) != 7 || !ini.readBool("New Section", "Flag", false))
        std::abort();
    IniFile edited;
    edited.parse(ini.text());
    if (edited.readInteger(section, "Count", 0) != 7)
        std::abort();
    return 0;
}
