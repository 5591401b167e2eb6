#include "calc/Random.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>
#include "BuildPaths.h"

namespace {

using calc::UNIFRAND;

// Known answers from the independent transcription in data/ (bit patterns
// of the single-precision values), per restart seed, and the call at which
// seed -6 first gives exactly 1.0.
struct Reference {
    std::map<int32_t, std::vector<uint32_t>> bits;
    int32_t oneSeed = 0;
    long oneCall = 0;
};

Reference loadReference() {
    Reference ref;
    std::ifstream in(std::string(TAVREL_TEST_DATA_DIR) + "/unifrand_reference.txt");
    std::string line;
    int32_t seed = 0;
    while (std::getline(in, line)) {
        std::istringstream ls(line);
        std::string first;
        ls >> first;
        if (first == "seed") {
            ls >> seed;
        } else if (first == "one") {
            ls >> ref.oneSeed >> ref.oneCall;
        } else if (!first.empty()) {
            ref.bits[seed].push_back(static_cast<uint32_t>(std::stoul(first, nullptr, 16)));
        }
    }
    return ref;
}

class UnifrandTest : public ::testing::Test {
  protected:
    // Each test starts as a freshly loaded library does.
    void SetUp() override { calc::RANDSTATE = calc::RandState{}; }
};

TEST_F(UnifrandTest, MatchesKnownAnswersForEachSeed) {
    const Reference ref = loadReference();
    ASSERT_EQ(ref.bits.size(), 3u);
    for (const auto& [start, expected] : ref.bits) {
        SCOPED_TRACE("seed " + std::to_string(start));
        ASSERT_EQ(expected.size(), 60u);
        calc::RANDSTATE = calc::RandState{}; // seed 0 starts only a fresh table
        int32_t seed = start;
        int32_t s1 = 0, s2 = 0, s3 = 0;
        for (size_t i = 0; i < expected.size(); ++i) {
            const float u = UNIFRAND(seed, s1, s2, s3);
            ASSERT_EQ(std::bit_cast<uint32_t>(u), expected[i]) << "call " << i + 1;
            ASSERT_EQ(seed, 1);
        }
    }
}

TEST_F(UnifrandTest, RestartRepeatsTheSequenceAndSetsTheSeedToOne) {
    int32_t seed = -1, s1 = 0, s2 = 0, s3 = 0;
    std::vector<float> first;
    for (int i = 0; i < 500; ++i)
        first.push_back(UNIFRAND(seed, s1, s2, s3));
    EXPECT_EQ(seed, 1);
    // A restart rebuilds table and states from the seed alone, whatever the
    // states held.
    seed = -1;
    s1 = 12345;
    s2 = 777;
    s3 = 4;
    for (int i = 0; i < 500; ++i)
        ASSERT_EQ(UNIFRAND(seed, s1, s2, s3), first[i]) << i;
}

TEST_F(UnifrandTest, ZeroSeedStartsOnlyAnUninitialisedGenerator) {
    const Reference ref = loadReference();
    const auto& zero = ref.bits.at(0);
    int32_t seed = 0, s1 = 0, s2 = 0, s3 = 0;
    EXPECT_EQ(std::bit_cast<uint32_t>(UNIFRAND(seed, s1, s2, s3)), zero[0]);
    EXPECT_EQ(seed, 1);
    // Later a 0 does not restart: the sequence goes on.
    seed = 0;
    EXPECT_EQ(std::bit_cast<uint32_t>(UNIFRAND(seed, s1, s2, s3)), zero[1]);
    EXPECT_EQ(seed, 0);
}

TEST_F(UnifrandTest, ValuesStayInTheUnitIntervalAndCanBeExactlyOne) {
    const Reference ref = loadReference();
    ASSERT_EQ(ref.oneSeed, -6);
    int32_t seed = ref.oneSeed, s1 = 0, s2 = 0, s3 = 0;
    long firstOne = 0;
    double sum = 0.0;
    const long calls = 600000;
    for (long call = 1; call <= calls; ++call) {
        const float u = UNIFRAND(seed, s1, s2, s3);
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
        ASSERT_GE(s1, 0);
        ASSERT_GE(s2, 0);
        ASSERT_GE(s3, 0);
        sum += u;
        if (u == 1.0f && firstOne == 0)
            firstOne = call;
    }
    EXPECT_EQ(firstOne, ref.oneCall);
    EXPECT_NEAR(sum / calls, 0.5, 0.002);
}

TEST_F(UnifrandTest, LargeRestartSeedsKeepTheStatesInRange) {
    // Seeds beyond 54773 are outside what the engines use; they must still
    // neither overflow nor loop.
    for (int32_t start : {-2147483647 - 1, -300000, 54773}) {
        calc::RANDSTATE = calc::RandState{};
        int32_t seed = start, s1 = 0, s2 = 0, s3 = 0;
        for (int i = 0; i < 1000; ++i) {
            const float u = UNIFRAND(seed, s1, s2, s3);
            ASSERT_GE(u, 0.0f);
            ASSERT_LE(u, 1.0f);
        }
    }
    calc::RANDSTATE = calc::RandState{};
    int32_t seed = 100000, s1 = 0, s2 = 0, s3 = 0; // first call of a run
    for (int i = 0; i < 1000; ++i)
        ASSERT_LE(UNIFRAND(seed, s1, s2, s3), 1.0f);
    EXPECT_GE(s3, 0);
}

} // namespace
