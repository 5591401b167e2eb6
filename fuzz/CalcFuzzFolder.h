// The calculation libraries read and write their work files in the current
// folder: a fuzz target makes a private folder current once, before its
// first input, so that READTMP.LOG, TAVREL.ERR and the value-label files of
// every run land there and nowhere else. The folder goes at a normal exit
// and stays after a finding, beside the reproducer.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fuzzsupport {

inline std::string& privateFolder() {
    static std::string folder;
    return folder;
}

inline void enterPrivateFolder() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/tavrel-fuzz-XXXXXX";
    if (!mkdtemp(pattern.data()) || chdir(pattern.c_str()) != 0)
        std::abort();
    privateFolder() = pattern;
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(privateFolder(), ec);
    });
}

// The bytes as an open binary stream over an anonymous memory file: a
// real file descriptor, so that the reader sees the file's size as it would
// on disk.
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
