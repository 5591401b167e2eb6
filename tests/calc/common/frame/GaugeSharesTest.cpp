// The parts of a run on one bar by their expected work, and the packed
// distances that step the gauge when a run asks them to.
#include "calc/Distances.h"
#include "calc/EntryFrame.h"
#include "calc/GaugeShares.h"

#include "CalcRunFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using GaugeShares = testsupport::CalcRunFixture;

// Parts of work 1, 0 and 3: the first takes a quarter of the bar, the
// skipped one none, the last the rest; the last loop starting again at 0
// does not take the bar back.
TEST_F(GaugeShares, EachPartTakesItsShareOfTheBarByItsWork) {
    ASSERT_EQ(calc::BINDGAUGE(), 0);
    calc::BEGINRUN();
    std::int32_t cancel = 0;
    {
        calc::GaugeShares bar({1.0, 0.0, 3.0});
        bar.enter(0);
        calc::GAUGE(500, cancel);
        calc::GAUGE(1000, cancel);
        bar.enter(1);
        calc::GAUGE(1000, cancel);
        bar.enter(2);
        calc::GAUGE(0, cancel);
        calc::GAUGE(500, cancel);
        calc::GAUGE(1000, cancel);
    }
    calc::GAUGE(400, cancel); // the run's parts are over: as given
    EXPECT_EQ(gauge().permilles(), (std::vector<int>{125, 250, 250, 250, 625, 1000, 400}));
}

// A part made of parts of its own (a run over two matrices, each profiled
// in two steps) keeps them inside its share.
TEST_F(GaugeShares, PartsOfAPartStayInsideItsShare) {
    ASSERT_EQ(calc::BINDGAUGE(), 0);
    calc::BEGINRUN();
    std::int32_t cancel = 0;
    calc::GaugeShares bar({1.0, 1.0});
    for (std::size_t k = 0; k < 2; ++k) {
        bar.enter(k);
        calc::GaugeShares steps({1.0, 1.0});
        steps.enter(0);
        calc::GAUGE(1000, cancel);
        steps.enter(1);
        calc::GAUGE(0, cancel);
        calc::GAUGE(1000, cancel);
    }
    EXPECT_EQ(gauge().permilles(), (std::vector<int>{250, 250, 500, 750, 750, 1000}));
}

// The packed triangle of 40 rows: without being asked it makes no gauge
// call; asked, it steps forward to the top with the same distances, and a
// cancel stops it with 50.
TEST_F(GaugeShares, PackedDistancesStepTheGaugeWhenAskedAndStopAtCancel) {
    ASSERT_EQ(calc::BINDGAUGE(), 0);
    calc::BEGINRUN();
    const std::int32_t n = 40, m = 5;
    std::vector<float> x(static_cast<std::size_t>(n) * m);
    for (std::size_t i = 0; i < x.size(); ++i)
        x[i] = static_cast<float>((i * 37) % 11 + 1);
    const std::vector<std::string> names(m, std::string(12, ' '));
    const std::string types(m, 'Q');
    const auto packed = [&](std::int32_t gaugeOff, std::vector<float>& out) {
        std::vector<float> data = x;
        out.assign(static_cast<std::size_t>(n) * (n - 1) / 2, -1.0f);
        std::vector<double> stats(m + 1, 0.0);
        std::int32_t request = 0;
        std::string name;
        return calc::DISTMATRIX(4, data.data(), n, m, out.data(), 0, names, name, types, request,
                                stats.data(), gaugeOff);
    };
    std::vector<float> quiet, stepped;
    ASSERT_EQ(packed(1, quiet), 0);
    EXPECT_TRUE(gauge().permilles().empty());
    ASSERT_EQ(packed(0, stepped), 0);
    EXPECT_EQ(stepped, quiet);
    const std::vector<int> shown = gauge().permilles();
    ASSERT_FALSE(shown.empty());
    for (std::size_t i = 1; i < shown.size(); ++i)
        EXPECT_GT(shown[i], shown[i - 1]);
    EXPECT_EQ(shown.back(), 1000);

    gauge().reset(3);
    calc::cancelFlag() = 0;
    EXPECT_EQ(packed(0, stepped), 50);
    EXPECT_EQ(gauge().permilles().size(), 3u);
    calc::cancelFlag() = 0;
}
