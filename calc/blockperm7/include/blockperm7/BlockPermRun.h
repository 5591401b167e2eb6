// One MRBP run in the work folder, as the module entry makes it.
#pragma once

namespace blockperm {

void runBlockPerm();

// Threads for the block-triangle sums: 0 (the default) takes the machine's cores.
void setWorkerThreads(int threads);

} // namespace blockperm
