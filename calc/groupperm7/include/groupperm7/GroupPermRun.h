// One MRPP run in the work folder, as the module entry makes it.
#pragma once

namespace groupperm {

void runGroupPerm();

// Threads for the triangle sums: 0 (the default) takes the machine's cores.
void setWorkerThreads(int threads);

} // namespace groupperm
