// The project file: options part and settings sections written together,
// safely, and read back; stored slot paths resolved against the project's
// folder.
#include "main/core/ProjectFile.h"
#include "options/core/SettingsFile.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;
using tavrel::app::IniFile;
using tavrel::app::ProjectFile;

namespace {

TEST(ProjectFileTest, StoredSlotPathsResolveAgainstTheProjectFolder) {
    struct Case {
        const char* stored;
        const char* folder;
        const char* expected;
    } cases[] = {
        {"data.qel", "/p", "/p/data.qel"},                   // bare name
        {"data.qel", "/p/", "/p/data.qel"},                  // folder with its separator
        {"Sub\\data.qel", "/p", "/p/Sub/data.qel"},          // Windows relative path
        {"Sub/data.qel", "/p/", "/p/Sub/data.qel"},          // relative path
        {"./data.qel", "/p", "/p/data.qel"},                 // current folder spelled out
        {"/home/u/x.qel", "/p", "/home/u/x.qel"},            // absolute stays
        {"C:\\Data\\x.qel", "/p", "C:/Data/x.qel"},          // drive path: separators only
        {"", "/p", ""},                                      // empty slot stays empty
        {"x.gph", "", "x.gph"},                              // no folder known
        {"..\\other\\r.txt", "/p/q", "/p/q/../other/r.txt"}, // parent folder kept for the system
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProjectFile::resolveSlotPath(c.stored, c.folder), c.expected)
            << c.stored << " in " << c.folder;
}

// A slot file not at its stored place, looked for as in a project moved
// with its files: at the same place relative to the project as when it was
// saved, else beside the project; nowhere when neither holds it.
TEST(ProjectFileTest, AMovedProjectsFilesAreLookedForRelativeToIt) {
    const auto exists = [](const std::string& f) {
        return f == "/new/m.qel" || f == "/new/sub/e.qel" || f == "/new/e.qel" || f == "/new/r.txt";
    };
    struct Case {
        const char* stored;
        const char* saved;
        const char* expected;
    } cases[] = {
        {"/old/m.qel", "/old/", "/new/m.qel"},         // beside the project, then and now
        {"/old/sub/e.qel", "/old", "/new/sub/e.qel"},  // same subfolder: before the name alone
        {"/else/r.txt", "/old/", "/new/r.txt"},        // outside the old folder: beside it now
        {"/old/m.qel", "", "/new/m.qel"},              // saved folder unknown: beside it
        {"C:\\old\\m.qel", "C:\\old\\", "/new/m.qel"}, // written on another system
        {"/old/gone.qel", "/old/", ""},                // nowhere
        {"", "/old/", ""},                             // empty slot
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProjectFile::relocatedSlotPath(c.stored, c.saved, "/new", exists), c.expected)
            << c.stored << " saved in " << c.saved;
}

TEST(ProjectFileTest, AFileWithoutSlotSectionsIsNoProject) {
    struct Case {
        const char* bytes;
        bool project;
    } cases[] = {
        {"Tavrel 7\r\n[Main Window]\r\nFile=\r\n", true},
        {"Tavrel 7\r\n[Result Window]\r\nFile=r.txt\r\n[Folders]\r\n", true},
        {"Some notes about the field work.\nNothing else.\n", false},
        {"Tavrel 7\r\n[Folders]\r\nDefault Path=/p/\r\n", false},
        {"", false},
    };
    for (const Case& c : cases) {
        ProjectFile f;
        f.parse(c.bytes);
        EXPECT_EQ(f.isProject(), c.project) << c.bytes;
    }
    ProjectFile f;
    f.parse("x\r\n[Main Window]\r\nFile=m.qel\r\n[Result Window]\r\nFile=/r/r.txt\r\n");
    const auto files = f.slotFiles("/p");
    EXPECT_EQ(files[0], "/p/m.qel");
    EXPECT_EQ(files[1], "");
    EXPECT_EQ(files[5], "/r/r.txt");
}

TEST(ProjectFileTest, RecognisesOlderAndDefaultProjects) {
    EXPECT_TRUE(ProjectFile::isOlderProject("/a/old.prj"));
    EXPECT_TRUE(ProjectFile::isOlderProject("C:\\A\\OLD.PRJ"));
    EXPECT_FALSE(ProjectFile::isOlderProject("/a/new.7prj"));
    EXPECT_FALSE(ProjectFile::isOlderProject("/a.prj/new"));
    EXPECT_FALSE(ProjectFile::isOlderProject("prj"));

    EXPECT_TRUE(ProjectFile::isDefaultProject("/p/Default.7prj"));
    EXPECT_TRUE(ProjectFile::isDefaultProject("C:\\p\\Default.7prj"));
    // Compared with letter case as written.
    EXPECT_FALSE(ProjectFile::isDefaultProject("/p/default.7prj"));
    EXPECT_FALSE(ProjectFile::isDefaultProject("/p/Default.7PRJ"));
    EXPECT_FALSE(ProjectFile::isDefaultProject("/p/MyDefault.7prj"));
}

TEST(ProjectFileTest, WritesOptionsThenSectionsAndReadsThemBack) {
    testsupport::TempDir dir;
    const fs::path file = dir.file("p.7prj");
    // An options part whose last line lacks its line end, and a run title
    // that looks like a section line: neither may disturb the other part.
    const std::string options = "Tavrel 7\r\nTitle\r\n[not a section]\r\n3";
    std::array<tavrel::app::TChildParams, tavrel::app::SlotCount> slots{};
    const char* names[] = {"Main", "Second", "Traits", "Row", "Column", "Result"};
    for (int k = 0; k < 6; ++k)
        slots[k].name = names[k];
    slots[0].path = "data.qel";
    slots[5].path = "/r/RESULT.TXT";
    ASSERT_TRUE(ProjectFile::write(file.string(), options,
                                   [&](IniFile& ini) { tavrel::app::writeWindowFiles(ini, slots); }));
    const std::string bytes = testsupport::readFileBytes(file);
    EXPECT_EQ(bytes.rfind(options, 0), 0u);
    EXPECT_NE(bytes.find("\r\n[Main Window]\r\nFile=data.qel\r\n"), std::string::npos);

    ProjectFile read;
    ASSERT_TRUE(read.load(file.string()));
    EXPECT_EQ(read.bytes(), bytes);
    std::array<tavrel::app::TChildParams, tavrel::app::SlotCount> back{};
    for (int k = 0; k < 6; ++k)
        back[k].name = names[k];
    tavrel::app::readWindowFiles(read.sections(), back);
    EXPECT_EQ(back[0].path, "data.qel");
    EXPECT_EQ(back[1].path, "");
    EXPECT_EQ(back[5].path, "/r/RESULT.TXT");
    // Nothing but the project itself is left in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST(ProjectFileTest, AFailedWriteLeavesTheOldProjectWhole) {
    testsupport::TempDir dir;
    const fs::path file = dir.file("p.7prj");
    testsupport::writeFileBytes(file, "old project");
    // A folder where the temporary file should go cannot take it: the
    // target folder does not exist.
    EXPECT_FALSE(ProjectFile::write((dir.path() / "missing" / "p.7prj").string(), "x", nullptr));
    // Replacing a folder by the rename fails: the old entry stays.
    fs::create_directory(dir.file("busy.7prj"));
    EXPECT_FALSE(ProjectFile::write(dir.file("busy.7prj").string(), "x", nullptr));
    EXPECT_TRUE(fs::is_directory(dir.file("busy.7prj")));
    EXPECT_EQ(testsupport::readFileBytes(file), "old project");
    ProjectFile none;
    EXPECT_FALSE(none.load(dir.file("absent.7prj").string()));
}

} // namespace
