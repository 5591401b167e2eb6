// Several successive SHUFFLECOLS of one matrix at once, for randomization
// tests that evaluate their passes on worker threads. The generator's
// values are drawn as one block (UNIFRANDBLOCK) in the order the one-by-one
// shuffles would draw them; each column then goes through its shuffles of
// all the passes on one thread. Every pass's matrix, the matrix left at the
// end and the generator state are exactly those of the same number of
// silent SHUFFLECOLS calls.
#pragma once

#include <cstdint>
#include <vector>

namespace calc {

class WorkerPool;

// Shuffles the columns of x (n x p, column by column) `passes` times in
// succession as SHUFFLECOLS(x, n, p, s1, s2, s3, 1, status) would, and
// copies the matrix after pass b (0-based) to passOut + b n p. x is left as
// after the last pass. draws is scratch kept from call to call. pool may be
// null (one thread). May throw std::bad_alloc (draws growing).
void SHUFFLECOLSPASSES(float* x, std::int32_t n, std::int32_t p, std::int32_t passes, float* passOut,
                       std::int32_t& s1, std::int32_t& s2, std::int32_t& s3, std::vector<float>& draws,
                       WorkerPool* pool);

// The two halves of SHUFFLECOLSPASSES, for a caller that overlaps the
// shuffles of one batch of passes with the work on the previous one. The
// draw half takes the generator's values for `passes` passes into draws
// (in order) and returns false, drawing nothing, when n is too large for
// the block route (the caller then uses SHUFFLECOLSPASSES). The column
// half then shuffles column c through those passes as SHUFFLECOLSPASSES
// does; distinct columns may go on distinct threads.
bool SHUFFLECOLSPASSESDRAW(std::int32_t n, std::int32_t p, std::int32_t passes, std::int32_t& s1,
                           std::int32_t& s2, std::int32_t& s3, std::vector<float>& draws, WorkerPool* pool);
void SHUFFLECOLSPASSESCOLUMN(float* x, std::int32_t n, std::int32_t p, std::int32_t passes, float* passOut,
                             const float* draws, std::int32_t c);

} // namespace calc
