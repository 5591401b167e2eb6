// What a file holds, in short: its size and a hash of its bytes. A file
// only touched, or written again with the same bytes, keeps its digest; a
// file rewritten with other contents changes it. The hash tells files
// apart within one run of the program; it is not kept anywhere.
#pragma once

#include <cstdint>
#include <string>

namespace tavrel::app {

struct FileDigest {
    bool present = false; // false: no such file, or it could not be read through
    std::int64_t size = 0;
    std::uint64_t hash = 0;

    static FileDigest of(const std::string& path);

    bool operator==(const FileDigest&) const = default;
};

} // namespace tavrel::app
