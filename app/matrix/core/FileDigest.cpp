#include "matrix/core/FileDigest.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace tavrel::app {
namespace {

// One 64-bit word into the running value. Each step (xor, multiplication by
// an odd constant, xor-shift) is invertible, so a file that differs from
// another in one word always gets another value.
std::uint64_t mix(std::uint64_t hash, std::uint64_t word) {
    hash = (hash ^ word) * 0x9e3779b97f4a7c15ull;
    return hash ^ (hash >> 29);
}

} // namespace

FileDigest FileDigest::of(const std::string& path) {
    FileDigest digest;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return digest;
    constexpr std::size_t BlockBytes = 1 << 20;
    const auto block = std::make_unique<char[]>(BlockBytes);
    std::uint64_t hash = 0x7a3d5c1b2e4f6089ull;
    std::int64_t size = 0;
    std::size_t filled = 0;
    for (;;) {
        const ssize_t got = ::read(fd, block.get() + filled, BlockBytes - filled);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            ::close(fd);
            return digest;
        }
        filled += static_cast<std::size_t>(got);
        size += got;
        // Whole words only; the few bytes left over wait for the next read.
        const std::size_t words = filled / 8;
        for (std::size_t i = 0; i < words; ++i) {
            std::uint64_t word;
            std::memcpy(&word, block.get() + i * 8, 8);
            hash = mix(hash, word);
        }
        const std::size_t rest = filled - words * 8;
        std::memmove(block.get(), block.get() + words * 8, rest);
        filled = rest;
        if (got == 0)
            break;
    }
    ::close(fd);
    std::uint64_t tail = 0;
    std::memcpy(&tail, block.get(), filled);
    hash = mix(mix(hash, tail), static_cast<std::uint64_t>(size));
    digest.present = true;
    digest.size = size;
    digest.hash = hash;
    return digest;
}

} // namespace tavrel::app
