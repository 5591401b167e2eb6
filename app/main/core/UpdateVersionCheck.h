// The version comparison of the software update check. The version file on
// the update server holds the current version text; a file written with a
// line end (as text editors and servers leave it) must not count as a
// different version, so blanks, tabs and line ends around the text are
// trimmed before comparing. The comparison is for equality only.
#pragma once

#include <string>
#include <string_view>

namespace tavrel::app {

// The relative address of the version file and of the update page.
inline constexpr const char* VersionFilePart = "downloads/TavrelVersion7.txt";
inline constexpr const char* UpdatePagePart = "tavrel7fixes.htm";
// At most this many bytes of the version file are read.
inline constexpr std::size_t VersionTextLimit = 20;

// The version text of the first bytes of the version file: at most 20
// bytes, trimmed, taken only when it is digits and dots with at least one
// digit; empty otherwise (the check could not be made).
std::string ServerVersionText(std::string_view bytes);

// The question asked when the server's version differs from `running`.
std::string UpdateQuestion(std::string_view server, std::string_view running);

// A usable update server address: http or https, with a host, ending in
// '/'. Anything else falls back to the maker's address.
bool IsUpdateServerAddress(std::string_view address);

} // namespace tavrel::app
