// The frame end to end: a library built like every calculation library,
// called once in a work folder with the test gauge loaded.
#include "CalcRunFixture.h"
#include "GoldenText.h"
#include "OptionsFileBuilder.h"
#include "QelBuilder.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include "BuildPaths.h"

using tavrel::options::Item;

namespace {

class ProbeRun : public testsupport::CalcRunFixture {
  protected:
    void SetUp() override {
        CalcRunFixture::SetUp();
        module_ = dlopen(FRAME_PROBE_MODULE, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(module_, nullptr) << dlerror();
        entry_ = reinterpret_cast<void (*)()>(dlsym(module_, "FRAMEPROBE7"));
        ASSERT_NE(entry_, nullptr);
        write("TAVREL7.OPT", testsupport::OptionsFileBuilder()
                                 .set(Item::Description, {"Probe run"})
                                 .set(Item::Project, {"/home/u/Projects/probe.prj"})
                                 .set(Item::Main312, {"/home/u/Data/plots.qel"})
                                 .build());
        write("WORK.QEL", testsupport::standardMatrix());
    }
    void TearDown() override {
        if (module_)
            dlclose(module_);
        CalcRunFixture::TearDown();
    }

    void* module_ = nullptr;
    void (*entry_)() = nullptr;
};

} // namespace

TEST_F(ProbeRun, ExportsOnlyItsPlainEntryName) {
    EXPECT_EQ(dlsym(module_, "_FRAMEPROBE7@0"), nullptr);
    // Shared routines stay hidden inside the library.
    EXPECT_EQ(dlsym(module_, "_ZN4calc9BINDGAUGEEv"), nullptr);
    EXPECT_EQ(dlsym(module_, "_ZN4calc7OPTVALSEv"), nullptr);
}

TEST_F(ProbeRun, ResultFileMatchesTheGoldenText) {
    runEntry(entry_);
    EXPECT_EQ(errorText(), "");
    EXPECT_FALSE(exists("TAVREL.ERR"));
    EXPECT_TRUE(testsupport::sameTextMaskingDates(
        read("RESULT.TXT"),
        testsupport::readFileBytes(std::string(TAVREL_TEST_DATA_DIR) + "/probe_result.txt")));
    EXPECT_FALSE(exists("READTMP.LOG"));
    EXPECT_EQ(gauge().texts(), (std::vector<std::string>{"Reading main matrix"}));
}

TEST_F(ProbeRun, CancelEndsTheRunWithError50) {
    // Gauge calls: 1 the status text, 2-4 the matrix rows, 5-6 the columns.
    struct Case {
        int call;
        const char* expected;
    };
    const Case cases[] = {
        {1, "Program interrupted by user.\r\n"},
        {3, "Error reading main matrix.\r\nProgram interrupted by user.\r\n"}, // the reader's caller adds the
                                                                               // file
        {5, "Program interrupted by user.\r\n"},
    };
    for (const Case& c : cases) {
        gauge().reset(c.call);
        runEntry(entry_);
        EXPECT_EQ(errorText(), c.expected) << c.call;
        EXPECT_EQ(read("RESULT.TXT").find("Operation completed"), std::string::npos);
        std::filesystem::remove(workFile("TAVREL.ERR"));
    }
}

TEST_F(ProbeRun, MatrixFailureIsReportedWithItsFileCode) {
    write("WORK.QEL", testsupport::QelBuilder().header(0, 2).eof().bytes);
    runEntry(entry_);
    EXPECT_EQ(errorText(), "Error reading main matrix.\r\n Row:       1\r\nMatrix too small.\r\n");
    EXPECT_TRUE(exists("READTMP.LOG"));
}

TEST_F(ProbeRun, MissingOptionsFileFailsTheRun) {
    std::filesystem::remove(workFile("TAVREL7.OPT"));
    runEntry(entry_);
    EXPECT_EQ(errorText(), "Cannot find Tavrel options file\r\n");
}

// Nothing thrown inside a run reaches the program: the entry returns, the
// failure is in TAVREL.ERR, and RESULT.TXT keeps every line written before.
TEST_F(ProbeRun, ExceptionsEndTheRunWithAnErrorAndKeepTheResultFile) {
    struct Case {
        const char* title;
        const char* error;
    };
    const Case cases[] = {
        {"Throw storage", "Out of memory OR error allocating memory.\r\n"},
        {"Throw other", "Unexpected condition. Routine terminated.\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        std::filesystem::remove(workFile("TAVREL.ERR"));
        write("TAVREL7.OPT", testsupport::OptionsFileBuilder().set(Item::Description, {c.title}).build());
        runEntry(entry_);
        EXPECT_EQ(errorText(), c.error);
        const std::string result = read("RESULT.TXT");
        EXPECT_NE(result.find(std::string(10, '*') + " Column totals " + std::string(10, '*')),
                  std::string::npos);
        EXPECT_NE(result.find(c.title), std::string::npos);
        EXPECT_EQ(result.find("Operation completed"), std::string::npos);
        // The last column total, written just before the throw, reached the file.
        EXPECT_NE(result.find("SOIL             4.00000  0.4000E+01\r\n"), std::string::npos);
    }
    // The library is usable again after the failure.
    std::filesystem::remove(workFile("TAVREL.ERR"));
    write("TAVREL7.OPT", testsupport::OptionsFileBuilder().set(Item::Description, {"Probe run"}).build());
    runEntry(entry_);
    EXPECT_FALSE(exists("TAVREL.ERR"));
    EXPECT_NE(read("RESULT.TXT").find("Operation completed"), std::string::npos);
}
