// One run of distvariance7 (permutational MANOVA or SumF), from the options
// to the closing date line; called by the entry routine DISTVARIANCE7.
#pragma once

namespace distvariance {

// Worker threads for the randomized passes (0: chosen from the machine).
// Results do not depend on it.
void setWorkerThreads(int threads);

void runDistVariance();

} // namespace distvariance
