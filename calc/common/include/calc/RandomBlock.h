// Many successive values of the shared generator (calc/Random.h) at once,
// drawn on several threads. The three congruential generators can jump
// ahead (and, their multipliers being invertible, step back); the shuffle
// table is the only thing that ties one draw to the next, and each
// thread's stretch of draws needs only the table as the stretches before it
// left it: the last value written to each of the 97 entries. So the block
// is cut into stretches, each stretch first finds which entries it writes
// last and when (walking back from its end), those writes are carried
// forward in order, and then every stretch draws its values with the table
// it starts from. The values, the generator states and the table come out
// exactly as from the same number of calls of UNIFRAND one after another.
#pragma once

#include <cstdint>

namespace calc {

class WorkerPool;

// out[0..count-1] := the next `count` values UNIFRAND(seed, s1, s2, s3)
// returns with a positive seed (an uninitialised table is first built as
// UNIFRAND builds it); s1, s2, s3 and RANDSTATE are left as after those
// calls. Values that are 1.0 stay in the block: the caller skips them as
// it would skip them one at a time. pool may be null (one thread).
void UNIFRANDBLOCK(float* out, std::int64_t count, std::int32_t& s1, std::int32_t& s2, std::int32_t& s3,
                   WorkerPool* pool);

} // namespace calc
