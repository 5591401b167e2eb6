// Every test runs in a private temporary folder of its own, made its current
// folder before the test starts and removed after it ends. The program and
// the calculation libraries write work files (TAVREL.ERR, work matrices) in
// the current folder, so a test started from the source tree would otherwise
// leave them there, and tests run side by side could see each other's files.
// This object file is linked into every suite (an OBJECT library, so it is
// never dropped).
#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <system_error>

namespace {

class WorkFolderPerTest : public ::testing::EmptyTestEventListener {
  public:
    void OnTestStart(const ::testing::TestInfo&) override {
        previous_ = std::filesystem::current_path();
        folder_ = std::make_unique<testsupport::TempDir>();
        std::filesystem::current_path(folder_->path());
    }
    void OnTestEnd(const ::testing::TestInfo&) override {
        std::error_code ec;
        std::filesystem::current_path(previous_, ec);
        folder_.reset();
    }

  private:
    std::filesystem::path previous_;
    std::unique_ptr<testsupport::TempDir> folder_;
};

[[maybe_unused]] const bool g_registered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new WorkFolderPerTest);
    return true;
}();

} // namespace
