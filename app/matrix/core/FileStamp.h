// What a file was when the program last read it: its identity (device and
// inode), size and modification time. Another program that rewrites the
// file, or replaces it with another under the same name, changes it.
#pragma once

#include <cstdint>
#include <string>

namespace tavrel::app {

struct FileStamp {
    bool present = false; // false: no such file (or it could not be examined)
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedNs = 0;

    static FileStamp of(const std::string& path);

    bool operator==(const FileStamp&) const = default;
};

} // namespace tavrel::app
