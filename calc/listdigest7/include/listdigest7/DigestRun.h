// One compact-data summary or import run in the current work folder.
#pragma once

namespace listdigest {

// The whole run behind LISTDIGEST7: reads TAVREL7.OPT, the compact data
// file and the species file that it names; writes RESULT.TXT,
// DebugSummary.txt and, for an import, TEMP.QEL or TEMP2.QEL; a failure
// leaves TAVREL.ERR.
void runListDigest();

} // namespace listdigest
