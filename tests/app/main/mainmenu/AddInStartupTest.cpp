// The add-in that comes with the program reaches the user's documents
// folder on the first start.
#include "MainFormFixture.h"

#include <fstream>
#include "BuildPaths.h"

namespace fs = std::filesystem;

using AddInStartupTest = MainFormFixture;

TEST_F(AddInStartupTest, FirstStartCopiesPacktest7IntoTheDocumentsFolder) {
    // The build stages the module in the program's "Add-In Modules".
    const fs::path staged = fs::path(TAVREL_PROGRAM_DIR) / "Add-In Modules" / "packtest7.so";
    ASSERT_TRUE(fs::is_regular_file(staged)) << staged;
    const fs::path programAddIns = root.path() / "prog" / "Add-In Modules";
    fs::create_directories(programAddIns);
    fs::copy_file(staged, programAddIns / "packtest7.so");
    std::ofstream(programAddIns / "ReadMe.txt") << "add-ins\n";
    const auto stamp = fs::last_write_time(programAddIns / "packtest7.so") - std::chrono::hours(24);
    fs::last_write_time(programAddIns / "packtest7.so", stamp);

    start();
    const fs::path copied = docs() / "Add-In Modules" / "packtest7.so";
    ASSERT_TRUE(fs::is_regular_file(copied));
    EXPECT_EQ(fs::file_size(copied), fs::file_size(staged));
    EXPECT_EQ(fs::last_write_time(copied), stamp);
    EXPECT_TRUE(fs::is_regular_file(docs() / "Add-In Modules" / "ReadMe.txt"));
    stop();

    // Later starts leave the user's folder alone: a removed file stays removed.
    fs::remove(docs() / "Add-In Modules" / "ReadMe.txt");
    start();
    EXPECT_FALSE(fs::exists(docs() / "Add-In Modules" / "ReadMe.txt"));
    stop();
}

TEST_F(AddInStartupTest, NothingIsCopiedWithoutTheModuleBesideTheProgram) {
    start();
    EXPECT_TRUE(fs::is_directory(docs() / "Add-In Modules"));
    EXPECT_FALSE(fs::exists(docs() / "Add-In Modules" / "packtest7.so"));
    stop();
}
