/*
 * Checks that binding to a gauge module that is not loaded says so and clears addresses already
 * held.
 */
#include "calc/GaugeBinding.h"

#include <gtest/gtest.h>

TEST(GaugeBinding, AbsentModuleIsNeverLoadedByTheLibrary) {
    calc::GaugeProcs procs;
    procs.update = reinterpret_cast<GaugeUpdateFn>(1);
    EXPECT_EQ(calc::bindGauge(procs, "no-such-gauge-module.so"), calc::GaugeBindResult::NotLoaded);
    EXPECT_EQ(procs.update, nullptr);
}
