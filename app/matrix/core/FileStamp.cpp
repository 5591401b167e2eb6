/*
 * Takes a file's identity, size and modification time from one stat call; when stat fails the
 * stamp keeps its defaults, so two stamps of missing files compare equal.
 */
#include "matrix/core/FileStamp.h"

#include <sys/stat.h>

namespace tavrel::app {

FileStamp FileStamp::of(const std::string& path) {
    FileStamp stamp;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return stamp;
    stamp.present = true;
    stamp.device = static_cast<std::uint64_t>(st.st_dev);
    stamp.inode = static_cast<std::uint64_t>(st.st_ino);
    stamp.size = static_cast<std::int64_t>(st.st_size);
    stamp.modifiedNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return stamp;
}

} // namespace tavrel::app
