// The one relative-tolerance comparison for numerical results.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace testsupport {

// |actual - expected| <= rel * max(|expected|, floor). `floor` keeps values
// near zero from demanding an impossible relative precision.
::testing::AssertionResult nearRel(double actual, double expected, double rel = 1e-6, double floor = 1e-12);

} // namespace testsupport

#define EXPECT_NEAR_REL(actual, expected, rel)                                                               \
    EXPECT_TRUE(::testsupport::nearRel((actual), (expected), (rel)))
#define ASSERT_NEAR_REL(actual, expected, rel)                                                               \
    ASSERT_TRUE(::testsupport::nearRel((actual), (expected), (rel)))
