// Input bytes as an open binary stream over an anonymous memory file: a
// real file descriptor, so that a reader sees the file's size as it would
// on disk, and no folder is needed.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace fuzzsupport {

inline std::FILE* memoryStream(const std::uint8_t* data, std::size_t size) {
    const int fd = memfd_create("matrix", MFD_CLOEXEC);
    if (fd < 0)
        return nullptr;
    for (std::size_t done = 0; done < size;) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n <= 0) {
            ::close(fd);
            return nullptr;
        }
        done += static_cast<std::size_t>(n);
    }
    ::lseek(fd, 0, SEEK_SET);
    std::FILE* f = fdopen(fd, "rb");
    if (!f)
        ::close(fd);
    return f;
}

} // namespace fuzzsupport
