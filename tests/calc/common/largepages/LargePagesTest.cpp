// Blocks for the big vectors of a run: a block of a large page or more
// starts on a large page (else the system cannot back it with large pages),
// any other size is ordinary room, and a vector of them grows and keeps its
// entries like any other; a released big block goes back to the system.
#include "calc/LargePages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <unistd.h>

TEST(LargePages, BigBlocksStartOnALargePageAndEverySizeIsUsable) {
    for (const std::size_t bytes : {std::size_t{0}, std::size_t{1}, std::size_t{4096}, calc::LargePage - 1,
                                    calc::LargePage, 3 * calc::LargePage + 17}) {
        void* p = calc::allocateLargePages(bytes, bytes % 2 == 1);
        ASSERT_NE(p, nullptr) << bytes;
        if (bytes >= calc::LargePage) {
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % calc::LargePage, 0u) << bytes;
        }
        std::memset(p, 0x5a, bytes);
        if (bytes > 0) {
            EXPECT_EQ(static_cast<unsigned char*>(p)[bytes - 1], 0x5a) << bytes;
        }
        calc::releaseLargePages(p, bytes);
    }

    calc::LargeVector<std::int32_t> v;
    const std::int32_t count = static_cast<std::int32_t>(calc::LargePage / sizeof(std::int32_t)) + 5;
    for (std::int32_t i = 0; i < count; ++i)
        v.push_back(i);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(v.data()) % calc::LargePage, 0u);
    EXPECT_EQ(v.front(), 0);
    EXPECT_EQ(v.back(), count - 1);
    calc::LargeVector<std::int32_t> copy(v.begin() + 1, v.begin() + 4);
    EXPECT_EQ(copy, (calc::LargeVector<std::int32_t>{1, 2, 3}));
}

namespace {

// The process's resident memory in bytes, from the system's own count.
std::size_t residentBytes() {
    std::ifstream statm("/proc/self/statm");
    std::size_t size = 0, resident = 0;
    statm >> size >> resident;
    return resident * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

} // namespace

// Blocks of the same size taken and released again and again (the
// randomized runs of a scaling do so) leave nothing resident behind: the
// memory a run held is the system's again once it is released. An address
// sanitizer keeps the shadow of a block it saw touched (an eighth of the
// block) resident after the block itself has gone; a block held back would
// keep all of it.
TEST(LargePages, AReleasedBigBlockLeavesNothingResident) {
    constexpr std::size_t Bytes = 96 * calc::LargePage + 4096, MiB = std::size_t(1) << 20;
    constexpr std::size_t Allowed = 16 * MiB + Bytes / 8;
    const std::size_t before = residentBytes();
    ASSERT_GT(before, 0u);
    for (int round = 0; round < 4; ++round) {
        auto* p = static_cast<unsigned char*>(calc::allocateLargePages(Bytes, round % 2 == 1));
        std::memset(p, 0x5a, Bytes);
        EXPECT_GE(residentBytes(), before + Bytes - 8 * MiB) << "round " << round;
        calc::releaseLargePages(p, Bytes);
        EXPECT_LT(residentBytes(), before + Allowed) << "round " << round;
    }
}
