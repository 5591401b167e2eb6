// One data set profile run in the current work folder.
#pragma once

namespace datasketch {

// The whole run behind DATASKETCH7: reads TAVREL7.OPT, ADVISOR7.OPT,
// WORK.QEL and WORK2.QEL when present; writes RESULT.TXT, appends to
// PROFILES.TXT, rewrites PROFILE1.TMP / PROFILE2.TMP and OUTLIERS.TMP; a
// failure leaves TAVREL.ERR.
void runDataSketch();

} // namespace datasketch
