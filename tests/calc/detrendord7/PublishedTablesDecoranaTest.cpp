// DCA and RA of three published community tables against the figures of
// Hill's program in the port that R's vegan carries (decorana, run outside
// the project; the R lines and versions are in data/README.md beside the
// tables): the Doubs fish without its empty site, whose long first axis
// ends in a site of a single species beyond empty segments, the oribatid
// mites, with and without downweighting, and the fish of ade4's jv73.
#include "detrendord7/Correspondence.h"

#include "BuildPaths.h"
#include "CountTable.h"
#include "Tolerance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

namespace {

using detrendord::analyse;
using detrendord::CaResult;
using detrendord::CaSettings;

std::string dataFile(const char* name) {
    return std::string(DETRENDORD7_TEST_DATA) + "/" + name;
}

CaResult runTable(const testsupport::CountTable& t, CaSettings s) {
    const std::vector<float> a = t.columns();
    CaResult r;
    EXPECT_EQ(analyse(a.data(), static_cast<std::int32_t>(t.samples.size()),
                      static_cast<std::int32_t>(t.species.size()), s, r),
              0);
    EXPECT_EQ(r.axes, 4);
    return r;
}

// decorana(f), decorana(mite) and decorana(mite, iweigh = 1, mk = 24, 27,
// 30): evals.decorana, and the ranges of the sample scores as the lengths.
// The Doubs fish: the first axis is 4.42 SD long before rescaling, its
// top site holds brown trout alone, and empty segments lie before it; its
// length (3.855) is the one figure users read against the 4 SD that
// separates linear from unimodal methods.
TEST(PublishedTablesDecorana, DcaEigenvaluesAndLengthsAreHills) {
    struct Case {
        const char* file;
        bool downweight;
        int segments;
        double eig[4], length[4];
    };
    const Case cases[] = {
        {"doubs_fish.csv",
         false,
         26,
         {0.600993, 0.128314, 0.061107, 0.032930},
         {3.855271, 1.467229, 2.392270, 1.790481}},
        {"mite.csv",
         false,
         26,
         {0.525114, 0.144116, 0.099520, 0.066116},
         {2.840410, 1.744726, 1.459846, 1.577478}},
        {"mite.csv",
         true,
         24,
         {0.524211, 0.148761, 0.113346, 0.076136},
         {2.809050, 1.786433, 1.908035, 1.955936}},
        {"mite.csv",
         true,
         27,
         {0.524211, 0.148788, 0.101486, 0.070136},
         {2.809050, 1.742493, 1.789128, 1.977381}},
        {"mite.csv",
         true,
         30,
         {0.524211, 0.144886, 0.094291, 0.071212},
         {2.809050, 1.856938, 1.955547, 1.583536}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + (c.downweight ? ", downweighted, " : ", ") +
                     std::to_string(c.segments));
        const testsupport::CountTable t = testsupport::readCountTable(dataFile(c.file));
        ASSERT_FALSE(t.samples.empty());
        CaSettings s;
        s.downweight = c.downweight;
        s.segments = c.segments;
        const CaResult r = runTable(t, s);
        for (int k = 0; k < 4; ++k) {
            SCOPED_TRACE(k + 1);
            const std::size_t kk = static_cast<std::size_t>(k);
            EXPECT_NEAR_REL(r.eigenvalues[kk], c.eig[k], 2e-5);
            EXPECT_NEAR_REL(r.lengths[kk], c.length[k], 1e-3);
            EXPECT_TRUE(r.rescaled[kk]);
        }
    }
}

// Hill's program tells a segment of samples that hold a single species
// (within-sample variance 0) from an empty one in its smoothing only where
// the abundances are large enough: on ade4's jv73 fish, downweighted, its
// axis 4 is 1.524309 SD long on the counts as they stand, 1.505093 on the
// counts x 1000 and 1.508159 on the counts x 0.1 (axis 3 2.168579); the
// Doubs fish give 3.855271 SD on axis 1 as they stand and 4.116046 x 0.1.
// Correspondence analysis is the same in any units, and so is this one:
// such a segment is without variance whatever the units, and the figures
// are the program's on the data in large units, on all three tables
// (decorana(f * 1000, iweigh = 1), decorana(doubs) and decorana(meau * 10)
// as above). On ade4's meau, as it stands, the program counts the segment
// of its two samples of a single taxon as occupied on axis 1 (1.555939 SD
// there, 1.556829 x 10 and above; its later axes the same in all units).
TEST(PublishedTablesDecorana, DcaFiguresDoNotDependOnTheUnitsOfTheData) {
    struct Case {
        const char* file;
        bool downweight;
        double eig[4], length[4];
    };
    const Case cases[] = {
        {"jv73_fish.csv",
         true,
         {0.49195368, 0.16854176, 0.10638909, 0.06140893},
         {3.536701, 1.908489, 2.168241, 1.505093}},
        {"doubs_fish.csv",
         false,
         {0.600993, 0.128314, 0.061107, 0.032930},
         {3.855271, 1.467229, 2.392270, 1.790481}},
        {"meau.csv",
         false,
         {0.19304734711, 0.10147177441, 0.05687706771, 0.02182831840},
         {1.5568288074, 1.5511300475, 1.2241139957, 0.8252938106}},
    };
    for (const Case& c : cases) {
        testsupport::CountTable t = testsupport::readCountTable(dataFile(c.file));
        ASSERT_FALSE(t.samples.empty());
        const testsupport::CountTable asRead = t;
        for (double units : {1.0, 1000.0, 0.1}) {
            SCOPED_TRACE(std::string(c.file) + " x " + std::to_string(units));
            for (std::size_t i = 0; i < t.counts.size(); ++i)
                for (std::size_t j = 0; j < t.counts[i].size(); ++j)
                    t.counts[i][j] = asRead.counts[i][j] * units;
            CaSettings s;
            s.downweight = c.downweight;
            const CaResult r = runTable(t, s);
            for (int k = 0; k < 4; ++k) {
                SCOPED_TRACE(k + 1);
                const std::size_t kk = static_cast<std::size_t>(k);
                EXPECT_NEAR_REL(r.eigenvalues[kk], c.eig[k], 2e-5);
                EXPECT_NEAR_REL(r.lengths[kk], c.length[k], 1e-4);
            }
        }
    }
}

// decorana(mite, iweigh = 1) with its 26 segments: axes 1 and 2 are Hill's,
// and so is every sample score of axis 2 to the program's own precision
// (its cycles stop about 1e-4 short of the fixed point). Sample 69 lies
// within that of the boundary between segments 12 and 13 of axis 2: the
// program puts it 0.0008 of a segment above (12.0008), the converged axis
// 0.0004 below, and the detrending of axes 3 and 4 then takes it in
// another segment (Hill's 0.097697 and 0.069240 come back when it is
// detrended in segment 13). With 24, 27 and 30 segments, where no sample
// lies so near a boundary, all four axes are Hill's (above).
TEST(PublishedTablesDecorana, DownweightedMitesAxisTwoIsHillsToItsPrecision) {
    const testsupport::CountTable t = testsupport::readCountTable(dataFile("mite.csv"));
    ASSERT_EQ(t.samples.size(), 70u);
    CaSettings s;
    s.downweight = true;
    const CaResult r = runTable(t, s);
    const double eig[2] = {0.524211, 0.148031}, length[2] = {2.809050, 1.709013};
    for (int k = 0; k < 2; ++k) {
        EXPECT_NEAR_REL(r.eigenvalues[static_cast<std::size_t>(k)], eig[k], 2e-5) << k + 1;
        EXPECT_NEAR_REL(r.lengths[static_cast<std::size_t>(k)], length[k], 1e-4) << k + 1;
    }
    const double hills[70] = {
        0.089435, 0.174763, 0.108003, 0.280226, 0.229991, 0.399078, 0.553656, 0.286054, 0.031170, 0.463872,
        0.073659, 0.585581, 0.664715, 0.341000, 0.000000, 0.366862, 0.377285, 0.587588, 0.813692, 0.216581,
        0.973136, 1.002372, 0.572376, 0.291366, 0.288949, 0.522371, 0.768896, 0.825346, 0.385149, 0.568600,
        0.772112, 0.904874, 0.854439, 0.919469, 1.505557, 1.247507, 1.629660, 0.514704, 0.943084, 1.071433,
        0.903543, 1.050959, 0.317468, 0.002226, 1.287232, 1.213396, 1.709013, 1.085034, 1.403777, 0.910816,
        1.252712, 1.259063, 1.150146, 1.123618, 1.330927, 0.816169, 1.167509, 1.702380, 0.220330, 1.012365,
        1.030934, 0.995190, 0.683457, 0.900791, 0.409194, 1.069031, 0.394210, 0.597761, 0.788828, 0.921225};
    const double* x = r.rowScores.data() + 70;
    const double hi = *std::max_element(x, x + 70);
    // Hill's orientation is kept; allow a reflection all the same.
    const bool reflected = std::fabs(x[46] - hills[46]) > std::fabs(hi - x[46] - hills[46]);
    EXPECT_FALSE(reflected);
    for (int i = 0; i < 70; ++i)
        EXPECT_NEAR(reflected ? hi - x[i] : x[i], hills[i], 2e-4) << "sample " << i + 1;
    const double place = x[68] / hi * 26.0;
    EXPECT_GT(place, 11.999);
    EXPECT_LT(place, 12.0);
}

// Reciprocal averaging: decorana(f, ira = 1), decorana(mite, ira = 1) and
// decorana(mite, ira = 1, iweigh = 1), evals.
TEST(PublishedTablesDecorana, RaEigenvaluesAreHills) {
    struct Case {
        const char* file;
        bool downweight;
        double eig[4];
    };
    const Case cases[] = {
        {"doubs_fish.csv", false, {0.600993, 0.144371, 0.107294, 0.083373}},
        {"mite.csv", false, {0.525114, 0.227276, 0.174017, 0.126612}},
        {"mite.csv", true, {0.524211, 0.226657, 0.173689, 0.126265}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + (c.downweight ? ", downweighted" : ""));
        const testsupport::CountTable t = testsupport::readCountTable(dataFile(c.file));
        ASSERT_FALSE(t.samples.empty());
        CaSettings s;
        s.detrended = false;
        s.downweight = c.downweight;
        const CaResult r = runTable(t, s);
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR_REL(r.eigenvalues[static_cast<std::size_t>(k)], c.eig[k], 1e-5) << k + 1;
    }
}

} // namespace
