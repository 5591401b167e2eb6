// Feeds arbitrary bytes to the scatterplot's dominance-matrix reader as the
// file the dominance-curve analysis leaves. Every input must end in one of
// the reader's results, never in a crash, an overrun or a runaway
// allocation; a matrix it accepts holds exactly its declared cells.
#include "graphs/plots/core/DominanceMatrixReader.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

void agree(bool same) {
    if (!same)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const int fd = memfd_create("domin", MFD_CLOEXEC);
    if (fd < 0)
        return 0;
    for (std::size_t done = 0; done < size;) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n <= 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    const std::string path = "/proc/self/fd/" + std::to_string(fd);
    graphs::DominanceMatrix m;
    // A bound on the table like the one the window passes, small enough
    // that a huge declared size is refused rather than allocated.
    const graphs::DominanceReadStatus status = graphs::readDominanceMatrix(path, 64u << 20, m);
    if (status == graphs::DominanceReadStatus::Ok) {
        agree(m.rows >= 1 && m.columns >= 1);
        agree(m.values.size() == static_cast<std::size_t>(m.rows * m.columns));
        agree(m.rowNames.size() == static_cast<std::size_t>(m.rows));
        agree(m.columnNames.size() == static_cast<std::size_t>(m.columns));
        agree(m.column(m.columns - 1).size() == static_cast<std::size_t>(m.rows));
    } else {
        agree(m.empty());
    }
    ::close(fd);
    return 0;
}
