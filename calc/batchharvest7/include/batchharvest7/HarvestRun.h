#pragma once

namespace batchharvest {

// The whole run of the library: options, the results file, RESULT.TXT.
void runHarvest();

} // namespace batchharvest
