// Where two programs of one user meet: the runtime folder only when it is
// private to the user; otherwise the program's own folder in the temporary
// folder, made private, and never a link or a folder someone else made.
#include "main/window/ProgramInstance.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <sys/stat.h>
#include <unistd.h>
#include "PathText.h"

namespace fs = std::filesystem;

namespace {

constexpr fs::perms kOpen = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec;

class MeetingFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(runtime());
        fs::create_directories(temporary());
    }
    fs::path runtime() const { return root.path() / "run"; }
    fs::path temporary() const { return root.path() / "tmp"; }
    fs::path own() const { return temporary() / ("tavrel-meeting-" + std::to_string(::geteuid())); }
    QString meeting() const { return ProgramInstance::MeetingFolder(qs(runtime()), qs(temporary())); }

    testsupport::TempDir root;
};

TEST_F(MeetingFolder, APrivateRuntimeFolderServes) {
    fs::permissions(runtime(), fs::perms::owner_all, fs::perm_options::replace);
    EXPECT_EQ(meeting(), qs(runtime()));
    EXPECT_FALSE(fs::exists(own()));
}

TEST_F(MeetingFolder, OtherwiseTheProgramsOwnFolderMadePrivate) {
    struct Case {
        const char* name;
        bool runtimeGiven;
        bool ownExistsOpen; // made earlier by this user, open to others
    };
    const Case cases[] = {
        {"runtime folder of mode 0755", true, false},
        {"no runtime folder", false, false},
        {"own folder left open to others", true, true},
    };
    fs::permissions(runtime(), kOpen, fs::perm_options::replace);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(own());
        if (c.ownExistsOpen) {
            fs::create_directory(own());
            fs::permissions(own(), kOpen, fs::perm_options::replace);
        }
        const QString folder =
            ProgramInstance::MeetingFolder(c.runtimeGiven ? qs(runtime()) : QString(), qs(temporary()));
        EXPECT_EQ(folder, qs(own()));
        EXPECT_EQ(fs::status(own()).permissions() & fs::perms::all, fs::perms::owner_all);
    }
}

TEST_F(MeetingFolder, APlantedLinkOrAnotherUsersFolderIsRefused) {
    fs::permissions(runtime(), kOpen, fs::perm_options::replace);
    // A link in the folder's place, to a folder the planter could read.
    const fs::path elsewhere = root.path() / "elsewhere";
    fs::create_directory(elsewhere);
    fs::create_directory_symlink(elsewhere, own());
    EXPECT_TRUE(meeting().isEmpty());
    EXPECT_TRUE(fs::is_empty(elsewhere));
    fs::remove(own());

    // A folder made by someone else, even one open to no one.
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give a folder to another user";
    fs::create_directory(own());
    fs::permissions(own(), fs::perms::owner_all, fs::perm_options::replace);
    ASSERT_EQ(::chown(own().c_str(), 65534, 65534), 0);
    EXPECT_TRUE(meeting().isEmpty());
    // Nor is a private runtime folder of another user taken: the own
    // folder serves.
    fs::remove(own());
    fs::permissions(runtime(), fs::perms::owner_all, fs::perm_options::replace);
    ASSERT_EQ(::chown(runtime().c_str(), 65534, 65534), 0);
    EXPECT_EQ(meeting(), qs(own()));
}

} // namespace
