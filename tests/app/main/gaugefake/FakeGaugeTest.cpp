// The test gauge other suites rely on: found by module name once loaded,
// cancels from the requested call on, records what it receives, and its
// variants lack exactly the entry they are named after.

#include "FakeGauge.h"
#include "TempDir.h"

#include "tavrel/GaugeApi.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

namespace {

// Checks the test gauge from a client's side: a FakeGauge object loads the module, bindByName
// finds it by module name and looks up an entry, and the test calls that entry through the raw
// pointer, then reads the records back from the object. A null result means either that the module
// is not loaded or that it lacks the entry. The pointers hold only while the gauge object keeps
// the module loaded, so the gauge must be created before binding and outlive the calls.
template <typename Fn> Fn bindByName(const char* entry) {
    // RTLD_NOLOAD never loads anything: it gives a handle only if the module is already in the
    // process.
    void* h = dlopen("progressgauge7.so", RTLD_NOW | RTLD_NOLOAD);
    if (!h)
        return nullptr;
    Fn fn = reinterpret_cast<Fn>(dlsym(h, entry));
    // Gives back the reference that dlopen just added; without this the module would stay loaded
    // after the gauge object is gone.
    dlclose(h);
    return fn;
}

TEST(FakeGauge, BoundByNameOnceLoadedAndGoneAfterwards) {
    // Fails if something earlier in the process left the module loaded, which would make the check
    // after the block meaningless.
    EXPECT_EQ(dlopen("progressgauge7.so", RTLD_NOW | RTLD_NOLOAD), nullptr);
    {
        testsupport::FakeGauge gauge;
        ASSERT_TRUE(gauge.loaded()) << gauge.error();
        for (const char* entry :
             {"UPDATE", "GAUGE", "FOCUSTHERM", "HIDENMS", "INITNMS", "UPDATENMS", "SAVENMS"})
            EXPECT_NE(bindByName<void*>(entry), nullptr) << entry;
    }
    EXPECT_EQ(dlopen("progressgauge7.so", RTLD_NOW | RTLD_NOLOAD), nullptr);
}

TEST(FakeGauge, CancelsFromTheRequestedCallOn) {
    testsupport::FakeGauge gauge(3);
    ASSERT_TRUE(gauge.loaded()) << gauge.error();
    auto update = bindByName<GaugeUpdateFn>("UPDATE");
    auto step = bindByName<GaugeGaugeFn>("GAUGE");
    auto updateNms = bindByName<GaugeUpdateNmsFn>("UPDATENMS");
    auto focus = bindByName<GaugeFocusThermFn>("FOCUSTHERM");

    std::int32_t cancel = 0, permille = 10, run = 1, it = 7, dims = 3;
    float stress = 21.5f;
    update("one", &cancel);
    focus(); // carries no flag: does not count
    step(&permille, &cancel);
    EXPECT_EQ(cancel, 0);
    updateNms(&permille, &cancel, &run, &stress, &it, &dims); // third
    EXPECT_EQ(cancel, 1);
    // The caller clears the flag, so the 1 after the next call shows the gauge setting it again on
    // the fourth counted call.
    cancel = 0;
    step(&permille, &cancel);
    EXPECT_EQ(cancel, 1);

    ASSERT_EQ(gauge.nmsPoints().size(), 1u);
    const FakeGaugeNmsPoint p = gauge.nmsPoints()[0];
    EXPECT_EQ(p.permille, 10);
    EXPECT_EQ(p.run, 1);
    EXPECT_FLOAT_EQ(p.stressTimes100, 21.5f);
    EXPECT_EQ(p.iteration, 7);
    EXPECT_EQ(p.dimensions, 3);
    EXPECT_EQ(gauge.calls(FAKEGAUGE_GAUGE), 2);
    EXPECT_EQ(gauge.calls(FAKEGAUGE_FOCUSTHERM), 1);

    // Without arguments, reset drops both the cancel point and the records: two permilles were
    // stored before, and only the one sent afterwards remains.
    gauge.reset();
    cancel = 0;
    step(&permille, &cancel);
    EXPECT_EQ(cancel, 0);
    EXPECT_EQ(gauge.permilles(), (std::vector<int>{10}));
}

TEST(FakeGauge, TextWithoutNulIsCutAtTheBufferEnd) {
    testsupport::FakeGauge gauge;
    auto update = bindByName<GaugeUpdateFn>("UPDATE");
    char buffer[tavrel::gauge::StatusTextCapacity];
    // Fills the whole buffer, leaving no terminator, so the recorded length of 70 can come only
    // from the capacity limit.
    std::memset(buffer, 'z', sizeof buffer);
    std::int32_t cancel = 0;
    update(buffer, &cancel);
    ASSERT_EQ(gauge.texts().size(), 1u);
    EXPECT_EQ(gauge.texts()[0], std::string(70, 'z'));
}

TEST(FakeGauge, RecordsInitNmsAndCanWriteChartFiles) {
    testsupport::FakeGauge gauge;
    gauge.reset(0, true);
    auto init = bindByName<GaugeInitNmsFn>("INITNMS");
    auto save = bindByName<GaugeSaveNmsFn>("SAVENMS");
    std::int32_t maxIt = 200, real = 10, randomized = 0;
    init(&maxIt, &real, &randomized);
    ASSERT_EQ(gauge.nmsInits().size(), 1u);
    EXPECT_EQ(gauge.nmsInits()[0].maxIterations, 200);
    EXPECT_EQ(gauge.nmsInits()[0].realRuns, 10);
    EXPECT_EQ(gauge.nmsInits()[0].randomizedRuns, 0);

    testsupport::TempDir dir;
    // save() takes no path and the charts are looked for in the temporary directory, so that is
    // made current for the call. It is switched back before the directory object is destroyed.
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    save();
    std::filesystem::current_path(previous);
    const std::string small = testsupport::readFileBytes(dir.file("NMSChart.bmp"));
    const std::string large = testsupport::readFileBytes(dir.file("NMSChart2.bmp"));
    // In a BMP the width is at bytes 18 to 21 and the height at 22 to 25, so 26 bytes cover both.
    ASSERT_GE(small.size(), 26u);
    ASSERT_GE(large.size(), 26u);
    EXPECT_EQ(small.substr(0, 2), "BM");
    // Compares only the lowest width byte, which is enough while the larger width is below 256.
    EXPECT_EQ(static_cast<unsigned char>(large[18]), 2 * static_cast<unsigned char>(small[18]));
    EXPECT_EQ(gauge.calls(FAKEGAUGE_SAVENMS), 1);
}

TEST(FakeGauge, EachVariantLacksOnlyItsEntry) {
    const char* entries[] = {"UPDATE", "GAUGE", "FOCUSTHERM", "HIDENMS", "INITNMS", "UPDATENMS", "SAVENMS"};
    for (const char* missing : entries) {
        // Lives for one pass, so each variant is unloaded before the next is looked up under the
        // same module name.
        testsupport::FakeGauge gauge(0, testsupport::FakeGauge::withoutEntryPath(missing));
        ASSERT_TRUE(gauge.loaded()) << missing << ": " << gauge.error();
        for (const char* entry : entries)
            EXPECT_EQ(bindByName<void*>(entry) == nullptr, std::strcmp(entry, missing) == 0)
                << entry << " in the gauge without " << missing;
    }
}

} // namespace
