// The advisor's step keeper: the opening, the steps and the close as the
// advisor window makes them, the record it keeps and the nodes it refuses;
// and the library's one export with its three integer arguments.
#include "advisorcore7/AdvisorCore.h"

#include "CalcRunFixture.h"
#include "TempDir.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include "BuildPaths.h"

namespace fs = std::filesystem;

namespace {

// A small tree of three nodes. Node 1 asks a question with two answers, each written as the node
// it leads to and a label; node 2 has none; node 3, marked by a double #, is a conclusion with
// step codes 65 and 63.
const char* const Tree =
    "#1\nStart?\n?\n2\n2,Left\n3,Right\n#2\nLeft side\n?\n0\n##3\nDo it\n?\n2\n@65 PCA\n@63\n";

class AdvisorCoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        queries = dir.path() / "Queries7.txt";
        testsupport::writeFileBytes(queries, Tree);
        fs::create_directories(dir.path() / "work");
        // The tests look for WIZARD.LOG and TAVREL.ERR under work, so it has to be the current
        // folder before the first step; the tree lies outside it and is passed by path.
        cwd = std::make_unique<testsupport::CurrentFolder>(dir.path() / "work");
    }
    std::string log() const { return testsupport::readFileBytes(dir.path() / "work" / "WIZARD.LOG"); }

    // Members are destroyed in reverse order, so cwd goes before dir and must stay declared after
    // it.
    testsupport::TempDir dir;
    fs::path queries;
    std::unique_ptr<testsupport::CurrentFolder> cwd;
};

} // namespace

TEST_F(AdvisorCoreTest, OpeningStepsAndCloseAreRecorded) {
    // One byte is enough here: the record calls the main matrix open without a valid sheet in the
    // file.
    testsupport::writeFileBytes(dir.path() / "work" / "WORK.QEL", "x");
    std::int32_t node = 0;
    advisorcore::advisorStep(node, 0, 0, queries.string());
    EXPECT_EQ(node, 1);
    // Node 3 is the second answer listed under node 1, hence "answer 2" in the record below.
    node = 3;
    advisorcore::advisorStep(node, 1, 0, queries.string());
    EXPECT_EQ(node, 3);
    advisorcore::advisorStep(node, 0, 1, queries.string());
    const std::string text = log();
    EXPECT_NE(text.find("Main matrix open, second matrix not open."), std::string::npos) << text;
    EXPECT_NE(text.find("Step 1: answer 2 leads to node 3\r\n  Conclusion: Do it\r\n"
                        "  Recommended step code 65\r\n  Recommended step code 63\r\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("Advisor closed at node 3 after 1 step."), std::string::npos);
    EXPECT_FALSE(fs::exists(dir.path() / "work" / "TAVREL.ERR"));
}

TEST_F(AdvisorCoreTest, ANodeTheTreeLacksOrAMissingTreeFails) {
    std::int32_t node = 9;
    advisorcore::advisorStep(node, 0, 0, queries.string());
    EXPECT_EQ(node, 0);
    EXPECT_NE(testsupport::readFileBytes(dir.path() / "work" / "TAVREL.ERR").find("Node 9 is not in"),
              std::string::npos);
    node = 0;
    // A node of 0 asks for the opening, which would come back as 1 had the tree been read; staying
    // 0 marks the failure.
    advisorcore::advisorStep(node, 0, 0, (dir.path() / "none.txt").string());
    EXPECT_EQ(node, 0);
}

TEST_F(AdvisorCoreTest, TheLibraryExportsItsEntryWithThreeArguments) {
    void* lib = dlopen((fs::path(TAVREL_PROGRAM_DIR) / "advisorcore7.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr) << dlerror();
    using Entry = void (*)(std::int32_t*, std::int32_t*, std::int32_t*);
    auto entry = reinterpret_cast<Entry>(dlsym(lib, "ADVISORCORE7"));
    ASSERT_NE(entry, nullptr);
    // The tree beside the library is the program's own.
    std::int32_t node = 0, answer = 0, state = 0;
    entry(&node, &answer, &state);
    EXPECT_EQ(node, 1);
    node = 65; // not a node of the program's tree
    entry(&node, &answer, &state);
    EXPECT_EQ(node, 0);
    // The refused call left node at 0, so it is set again. Node 21 of the program's tree must
    // record step code 65, which is a step code and not a node number.
    node = 21;
    entry(&node, &answer, &state);
    EXPECT_EQ(node, 21);
    state = 1;
    entry(&node, &answer, &state);
    // Null arguments are refused without a crash.
    entry(nullptr, &answer, &state);
    dlclose(lib);
    EXPECT_NE(log().find("Recommended step code 65"), std::string::npos) << log();
}
