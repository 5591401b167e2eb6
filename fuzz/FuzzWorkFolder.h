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
#include <vector>

namespace fuzzsupport {

inline std::string& workFolder() {
    static std::string path;
    return path;
}

// The fuzzer's own paths (corpus folders, inputs, artifact prefix) are
// made absolute first, since they were given relative to the folder the run
// started in.
inline void absolutePaths(int* argc, char*** argv) {
    static std::vector<std::string> kept;
    static std::vector<char*> args;
    kept.reserve(static_cast<std::size_t>(*argc));
    for (int k = 0; k < *argc; ++k) {
        std::string a = (*argv)[k];
        if (k > 0) {
            for (const char* option : {"-artifact_prefix=", "-exact_artifact_path=", "-dict="}) {
                const std::string o(option);
                if (a.rfind(o, 0) == 0 && a.size() > o.size() && a[o.size()] != '/') {
                    std::string value = std::filesystem::absolute(a.substr(o.size())).string();
                    // A prefix that names a folder keeps its final slash.
                    if (a.back() == '/' && value.back() != '/')
                        value += '/';
                    a = o + value;
                }
            }
            if (!a.empty() && a[0] != '-')
                a = std::filesystem::absolute(a).string();
        }
        kept.push_back(a);
    }
    for (std::string& a : kept)
        args.push_back(a.data());
    args.push_back(nullptr);
    *argv = args.data();
}

// Makes a private folder (mode 0700) under TMPDIR and enters it; it is
// removed when the run ends normally.
inline void enterWorkFolder(int* argc, char*** argv) {
    absolutePaths(argc, argv);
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
