// advisorcore7: the advisor's step keeper. The program calls it with the
// addresses of three 32-bit integers (node, answer, state): once when the
// advisor opens (node 0), at every Next with the node the chosen answer
// leads to, and once at the close (state 1). It answers with the node to
// show, or 0 after a failure.
//
// Reads:  Queries7.txt beside the library (the question tree), WORK.QEL and
//         WORK2.QEL (only whether they are present).
// Writes: WIZARD.LOG (the record of the steps, appended); TAVREL.ERR when a
//         node is not in the question tree or the tree is unreadable.
// Errors: none by number; the message lines of TAVREL.ERR name the fault.
#include "advisorcore7/AdvisorCore.h"

#include <dlfcn.h>

#include <cstdint>
#include <string>

namespace {

std::string libraryFolder() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&libraryFolder), &info) == 0 || !info.dli_fname)
        return {};
    std::string path = info.dli_fname;
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

} // namespace

extern "C" __attribute__((visibility("default"))) void ADVISORCORE7(std::int32_t* node, std::int32_t* answer,
                                                                    std::int32_t* state) {
    if (!node || !answer || !state)
        return;
    try {
        advisorcore::advisorStep(*node, *answer, *state, libraryFolder() + "Queries7.txt");
    } catch (...) {
        // Nothing thrown may leave the library: a failed step shows no node.
        *node = 0;
    }
}
