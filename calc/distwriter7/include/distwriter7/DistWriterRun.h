// The run of distwriter7 (see the module's contract in DistWriter7.cpp).
#pragma once

namespace distwriter {

void runDistWriter();

} // namespace distwriter
