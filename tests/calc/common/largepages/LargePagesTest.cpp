// Blocks for the big vectors of a run: a block of a large page or more
// starts on a large page (else the system cannot back it with large pages),
// any other size is ordinary room, and a vector of them grows and keeps its
// entries like any other.
#include "calc/LargePages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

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
        std::free(p);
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
