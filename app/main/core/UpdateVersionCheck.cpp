#include "main/core/UpdateVersionCheck.h"

namespace tavrel::app {

std::string ServerVersionText(std::string_view bytes) {
    bytes = bytes.substr(0, VersionTextLimit);
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!bytes.empty() && blank(bytes.front()))
        bytes.remove_prefix(1);
    // The first line only: anything after a line end is not the version.
    const std::size_t end = bytes.find_first_of("\r\n");
    if (end != std::string_view::npos)
        bytes = bytes.substr(0, end);
    while (!bytes.empty() && blank(bytes.back()))
        bytes.remove_suffix(1);
    // A version is digits and dots: anything else in the place of the
    // version file (a web page, an error text) is no answer.
    bool digit = false;
    for (char c : bytes) {
        if (c >= '0' && c <= '9')
            digit = true;
        else if (c != '.')
            return {};
    }
    return digit ? std::string(bytes) : std::string();
}

std::string UpdateQuestion(std::string_view server, std::string_view running) {
    std::string text(server);
    text += " is current version\r\r";
    text += running;
    text += " is your version\r\rDo you want to update now?";
    return text;
}

bool IsUpdateServerAddress(std::string_view a) {
    std::string_view rest;
    if (a.substr(0, 7) == "http://")
        rest = a.substr(7);
    else if (a.substr(0, 8) == "https://")
        rest = a.substr(8);
    else
        return false;
    if (rest.empty() || rest.front() == '/' || a.back() != '/')
        return false;
    for (char c : a)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f)
            return false;
    return true;
}

} // namespace tavrel::app
