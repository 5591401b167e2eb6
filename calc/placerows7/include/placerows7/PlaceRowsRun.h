// The placement run of placerows7 (see PlaceRows7.cpp for the contract).
#pragma once

#include <cstdint>

namespace placerows {

// The whole run after the gauge is bound: options, inputs, fitting,
// outputs. Returns 0 or the status of the failure (already reported).
// threads: trial evaluation threads (0: as many as the machine has).
std::int32_t runPlaceRows(std::int32_t threads = 0);

} // namespace placerows
