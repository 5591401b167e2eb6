// The run of dataconvert7: one import or export as the options file asks.
#pragma once

namespace dataconvert {

void runDataConvert();

} // namespace dataconvert
