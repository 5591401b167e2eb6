// The whole run of the clustering library, as its entry routine makes it.
#pragma once

namespace hierjoin {

// One run: options, WORK.QEL (and WORK2.QEL for group variables), one or two
// clustering passes, RESULT.TXT, the dendrogram file, TEMP2.QEL; failures in
// TAVREL.ERR. Always returns normally.
void runHierJoin();

} // namespace hierjoin
