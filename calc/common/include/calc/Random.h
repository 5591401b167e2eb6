// The portable random-number generator shared by every randomization test:
// three linear congruential generators and a 97-entry shuffle table (the
// three-generator shuffling generator published as ran1 by Press et al.,
// Numerical Recipes, 1986, section 7.1). The same seed and the same sequence
// of calls repeat exactly on every machine, because all integer arithmetic
// is 32-bit and every real operation is rounded to single precision.
#pragma once

#include "tavrel/OptionItemNames.h"

#include <cstdint>

namespace calc {

// The shuffle table lives in the library for the whole run; the three
// generator states live in the caller and go with every call.
struct RandState {
    float table[97] = {};
    bool initialised = false;
};

// The library's one shuffle table. Clear when the library is loaded; a call
// with a negative seed (or the first call of all) rebuilds it from the seed.
extern RandState RANDSTATE;

// Uniform deviate in [0, 1]. A negative seed (or an uninitialised table)
// restarts the generator and sets the seed to 1. The result can be exactly
// 1.0: s1 + s2/134456 rounds up to 259200 in single precision when s1 is
// 259199 and s2 is large, so callers that need u < 1 (an index truncate(u*m)
// for instance) must draw again when u is 1. A restart seed must not exceed
// 54773; the engines restart with -9999..0.
float UNIFRAND(int32_t& seed, int32_t& s1, int32_t& s2, int32_t& s3);

// The seed of a randomization test chosen in the options: from the clock
// (100 seconds + hundredths, 0..5999) when item `clockItem` is 1, and then
// stored in item `seedItem` so that the run can be repeated; otherwise the
// value of `seedItem`.
int32_t optionSeed(tavrel::options::Item clockItem, tavrel::options::Item seedItem);

} // namespace calc
