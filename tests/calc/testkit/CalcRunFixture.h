// Runs calculation-library code as the program does: in a fresh private
// work folder made current for the test, with the test gauge loaded so that
// the library binds it. The clock is fixed (5 Sep 2016, 9:07:03) so result
// files are reproducible; the previous folder and clock are restored after.
#pragma once

#include "FakeGauge.h"
#include "TempDir.h"
#include "calc/Clock.h"
#include "calc/EntryFrame.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include "BuildPaths.h"

namespace testsupport {

// Makes a folder current for its lifetime.
class CurrentFolder {
  public:
    explicit CurrentFolder(const std::filesystem::path& folder) : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~CurrentFolder() {
        std::error_code ec;
        std::filesystem::current_path(previous_, ec);
    }
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;

  private:
    std::filesystem::path previous_;
};

class CalcRunFixture : public ::testing::Test {
  protected:
    // The gauge to load; a test may override with FakeGauge::withoutEntryPath(...).
    virtual std::string gaugePath() const { return TAVREL_FAKE_GAUGE; }

    void SetUp() override {
        dir_ = std::make_unique<TempDir>();
        cwd_ = std::make_unique<CurrentFolder>(dir_->path());
        calc::LocalDateTime fixed;
        fixed.year = 2016;
        fixed.month = 9;
        fixed.day = 5;
        fixed.hour = 9;
        fixed.minute = 7;
        fixed.second = 3;
        calc::setFixedClock(fixed);
        gauge_ = std::make_unique<FakeGauge>(0, gaugePath());
        ASSERT_TRUE(gauge_->loaded()) << gauge_->error();
    }

    void TearDown() override {
        calc::COMMONEXIT();
        gauge_.reset();
        calc::setFixedClock(std::nullopt);
        cwd_.reset();
        dir_.reset();
    }

    // Calls an entry routine (or any code that stands for one).
    template <typename Entry> void runEntry(Entry&& entry) { entry(); }

    std::filesystem::path workFile(const std::string& name) const { return dir_->file(name); }
    bool exists(const std::string& name) const { return std::filesystem::exists(workFile(name)); }
    std::string read(const std::string& name) const { return readFileBytes(workFile(name)); }
    void write(const std::string& name, const std::string& bytes) const {
        writeFileBytes(workFile(name), bytes);
    }
    // The text of TAVREL.ERR, "" when there is none.
    std::string errorText() const { return read("TAVREL.ERR"); }

    FakeGauge& gauge() { return *gauge_; }

  private:
    std::unique_ptr<TempDir> dir_;
    std::unique_ptr<CurrentFolder> cwd_;
    std::unique_ptr<FakeGauge> gauge_;
};

} // namespace testsupport
