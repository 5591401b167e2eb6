// The two-way indicator species analysis run: options, matrix, pseudospecies,
// both classifications, the orders, the table and the report frame.
#pragma once

namespace divisplit {

// The whole run in the current (work) folder; failures leave TAVREL.ERR.
void runTwinspan();

} // namespace divisplit
