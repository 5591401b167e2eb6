// The projector built once per run must give the coefficients of the
// one-off regressions it replaces (which solve the normal equations in
// single-precision products: equal to a few units of the last place), and
// refuse collinear predictors.
#include "CalcRunFixture.h"

#include "calc/Regression.h"
#include "constrord7/RegressionProjector.h"

#include <cmath>

namespace {

class RegressionProjectorTest : public testsupport::CalcRunFixture {};

TEST_F(RegressionProjectorTest, SameCoefficientsAsTheOneOffRegressions) {
    const int n = 37, k = 3;
    std::vector<float> x(n * k), w(n), y(n);
    for (int i = 0; i < n; ++i) {
        x[i] = std::sin(0.3f * i);
        x[i + n] = 0.1f * i;
        x[i + 2 * n] = std::cos(1.7f * i) + 2.0f;
        w[i] = 1.0f + (i % 4);
        y[i] = 2.0f * x[i] - 0.5f * x[i + n] + 0.25f * std::sin(5.0f * i);
    }
    for (bool weighted : {true, false}) {
        SCOPED_TRACE(weighted ? "weighted" : "unweighted");
        constrord::RegressionProjector p;
        std::int32_t st = 0;
        ASSERT_EQ(p.build(x.data(), n, k, weighted ? w.data() : nullptr, st), 0);
        float b[3], ref[3], sst, ssr, q;
        p.coefficients(y.data(), b);
        if (weighted)
            calc::WREGRESS(y.data(), x.data(), n, k, w.data(), ref, sst, ssr, q, st);
        else
            calc::WREGRESS2(y.data(), x.data(), n, k, ref, sst, ssr, q, st);
        ASSERT_EQ(st, 0);
        for (int j = 0; j < k; ++j)
            EXPECT_NEAR(b[j], ref[j], 4e-6 * std::fabs(ref[j])) << "coefficient " << j;
    }
}

TEST_F(RegressionProjectorTest, CollinearPredictorsFailWithTheSingularMatrixCode) {
    const int n = 10;
    std::vector<float> x(n * 2);
    for (int i = 0; i < n; ++i) {
        x[i] = static_cast<float>(i);
        x[i + n] = 3.0f * i;
    }
    constrord::RegressionProjector p;
    std::int32_t st = 0;
    EXPECT_EQ(p.build(x.data(), n, 2, nullptr, st), calc::SingularMatrix);
    EXPECT_TRUE(exists("TAVREL.ERR"));
}

} // namespace
