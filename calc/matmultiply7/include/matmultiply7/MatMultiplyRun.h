// One run of the matrix-product engine in the current work folder.
#pragma once

namespace matmultiply {

// The whole run behind MATMULTIPLY7: reads TAVREL7.OPT, WORK.QEL and
// WORK2.QEL or WORK3.QEL, writes RESULT.TXT and the result matrices or
// graph files; a failure leaves TAVREL.ERR.
void runMatMultiply();

} // namespace matmultiply
