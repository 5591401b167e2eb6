// Generator of Press et al. (ran1), with one departure: where the published
// version stops when the table index falls outside 1..97, this one draws the
// third generator again.
#include "calc/Random.h"

#include "RandomConstants.h"
#include "calc/Clock.h"
#include "calc/OptValues.h"

namespace calc {

RandState RANDSTATE;

using namespace randomdetail;

float UNIFRAND(int32_t& seed, int32_t& s1, int32_t& s2, int32_t& s3) {
    if (seed < 0 || !RANDSTATE.initialised) {
        RANDSTATE.initialised = true;
        // Formed in 64 bits and reduced to 0..M1-1: for every seed the
        // engines use (up to 54773) this is the plain remainder; a larger
        // seed would otherwise drive the states negative and could keep the
        // table index out of range for ever.
        int64_t start = (static_cast<int64_t>(IC1) - static_cast<int64_t>(seed)) % M1;
        if (start < 0)
            start += M1;
        s1 = static_cast<int32_t>(start);
        s1 = step1(s1);
        s2 = s1 % M2;
        s1 = step1(s1);
        s3 = s1 % M3;
        for (int j = 0; j < 97; ++j) {
            s1 = step1(s1);
            s2 = step2(s2);
            RANDSTATE.table[j] = combine(s1, s2);
        }
        seed = 1;
    }
    s1 = step1(s1);
    s2 = step2(s2);
    int32_t j;
    do {
        s3 = step3(s3);
        j = 1 + static_cast<int32_t>((static_cast<int64_t>(97) * s3) / M3);
    } while (j < 1 || j > 97);
    const float result = RANDSTATE.table[j - 1];
    RANDSTATE.table[j - 1] = combine(s1, s2);
    return result;
}

int32_t optionSeed(Item clockItem, Item seedItem) {
    OptValues& o = OPTVALS();
    if (o.i(clockItem) != 1)
        return o.i(seedItem);
    const LocalDateTime now = localNow();
    const int32_t seed = 100 * now.second + now.hundredths;
    o.setI(seedItem, seed);
    return seed;
}

} // namespace calc
