#include "graphs/common/core/FileDateText.h"

#include <sys/stat.h>

namespace graphs {

namespace {
// Seconds between 1 January 1601 and 1 January 1970.
constexpr long long kEpochDifference = 11644473600LL;
} // namespace

std::string GetFileDateText(const std::string& path) {
    // The file is named by its path: the current folder is left alone.
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return "0";
    const long long ticks = (static_cast<long long>(st.st_mtim.tv_sec) + kEpochDifference) * 10000000LL +
                            st.st_mtim.tv_nsec / 100;
    return std::to_string(ticks);
}

} // namespace graphs
