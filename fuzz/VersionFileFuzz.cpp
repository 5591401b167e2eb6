// Feeds arbitrary bytes to the update check as the server's version file
// and as the configured server address: the version text stays within its
// 20 bytes on one printable line, and an accepted address is an http(s)
// address ending in '/'.
#include "main/core/UpdateVersionCheck.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string version = tavrel::app::ServerVersionText(bytes);
    if (version.size() > tavrel::app::VersionTextLimit)
        std::abort();
    for (char c : version)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            std::abort();
    if (!version.empty() && (version.front() == ' ' || version.back() == ' '))
        std::abort();
    const std::string question = tavrel::app::UpdateQuestion(version, "7.04");
    if (question.find(" is current version") == std::string::npos)
        std::abort();
    if (tavrel::app::IsUpdateServerAddress(bytes)) {
        if (bytes.back() != '/' || (bytes.substr(0, 7) != "http://" && bytes.substr(0, 8) != "https://"))
            std::abort();
    }
    return 0;
}
