// Readers that take a file name read from the current folder: each target
// runs in a private folder of its own, made once, and writes its input there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace fuzzsupport {

inline std::string& workFolder() {
    static std::string path;
    return path;
}

// Makes a private folder (mode 0700) under TMPDIR and enters it; it is
// removed when the run ends normally.
inline void enterWorkFolder() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/tavrel-fuzz-XXXXXX";
    if (!mkdtemp(pattern.data()) || chdir(pattern.c_str()) != 0)
        std::abort();
    workFolder() = pattern;
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(workFolder(), ec);
    });
}

inline void writeInput(const char* name, const std::uint8_t* data, std::size_t size) {
    std::FILE* f = std::fopen(name, "wb");
    if (!f)
        std::abort();
    if (size > 0 && std::fwrite(data, 1, size, f) != size)
        std::abort();
    std::fclose(f);
}

} // namespace fuzzsupport
