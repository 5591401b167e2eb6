// The program's version, as every file and window that names it writes it:
// line 1 of the options files, the result log, batch files, reports and the
// About box.
#pragma once

namespace tavrel {

inline constexpr const char* ProgramVersion = "7.04";

} // namespace tavrel
