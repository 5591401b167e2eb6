// Exporting a project: the exported project is the source's own options and
// sections with only the six "File" keys replaced; relative entries are
// taken in the source's folder; files already in the destination are left
// alone unless they may be overwritten; a failed copy writes no project.
#include "main/core/ProjectExport.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;
using tavrel::app::ExportMark;
using tavrel::app::IniFile;
using tavrel::app::ProjectExport;

namespace {

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class ProjectExportTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(src / "Sub");
        fs::create_directories(dst);
        std::ofstream(src / "a.qel") << "main";
        std::ofstream(src / "Sub" / "b.qel") << "second";
        std::ofstream(src / "r.txt") << "result";
        std::ofstream(dst / "r.txt") << "older result";
        // The options part, a bare name, a Windows relative path, an empty
        // slot, an absolute path, the folder and a graph section.
        std::ofstream(src / "Field.7prj", std::ios::binary)
            << "Run title\r\n 1 2 3\r\n"
            << "[Main Window]\r\nFile=a.qel\r\n[Second Window]\r\nFile=Sub\\b.qel\r\n[Traits "
               "Window]\r\nFile=\r\n"
            << "[Row Window]\r\nFile=\r\n[Column Window]\r\nFile=\r\n[Result Window]\r\nFile=r.txt\r\n"
            << "[Folders]\r\nUser Data Folder=/data/\r\n[Graph Preferences]\r\nSymbolSize=7\r\n";
    }
    bool exists(const std::string& p) const { return fs::exists(p); }
    static bool copy(const std::string& from, const std::string&, const std::string& to) {
        std::error_code ec;
        fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
        return !ec;
    }

    testsupport::TempDir root;
    fs::path src = root.path() / "src";
    fs::path dst = root.path() / "dst";
};

TEST_F(ProjectExportTest, CarriesTheSourceAndNamesTheCopiedFilesByBareNames) {
    ProjectExport ex;
    ASSERT_TRUE(ex.readSource((src / "Field.7prj").string()));
    EXPECT_EQ(ex.entries()[1].source, (src / "Sub" / "b.qel").string());
    ASSERT_TRUE(ex.planDestinations(dst.string() + "/", [this](const std::string& p) { return exists(p); }));
    EXPECT_EQ(ex.entries()[0].destination, (dst / "a.qel").string());
    EXPECT_EQ(ex.entries()[1].destination, (dst / "b.qel").string());
    EXPECT_TRUE(ex.entries()[2].destination.empty());
    const ExportMark marks[6] = {ExportMark::Green, ExportMark::Green, ExportMark::None,
                                 ExportMark::None,  ExportMark::None,  ExportMark::Red};
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(ex.mark(k, false), marks[k]) << k;
    EXPECT_EQ(ex.copyCount(false), 2);
    EXPECT_EQ(ex.copyCount(true), 3);
    EXPECT_EQ(ex.exportedProjectPath(), (dst / "Field.7prj").string());
    EXPECT_EQ(ex.listFilePath(), (dst / "Field project file list.txt").string());

    const ProjectExport::Outcome out = ex.run(false, copy);
    EXPECT_TRUE(out.projectWritten);
    EXPECT_TRUE(out.listWritten);
    EXPECT_EQ(readAll(dst / "b.qel"), "second");
    EXPECT_EQ(readAll(dst / "r.txt"), "older result"); // not overwritten
    EXPECT_EQ(readAll(dst / "Field project file list.txt"),
              (dst / "a.qel").string() + "\r\n" + (dst / "b.qel").string() + "\r\n");

    const std::string text = readAll(dst / "Field.7prj");
    EXPECT_EQ(text.rfind("Run title\r\n 1 2 3\r\n[Main Window]\r\n", 0), 0u);
    IniFile exported;
    exported.parse(text);
    EXPECT_EQ(exported.readString("Main Window", "File"), "a.qel");
    EXPECT_EQ(exported.readString("Second Window", "File"), "b.qel");
    EXPECT_EQ(exported.readString("Traits Window", "File"), "");
    // The result stays in the source folder, found from the new one.
    EXPECT_EQ(exported.readString("Result Window", "File"), (src / "r.txt").string());
    // The sender's folders stay behind: opened, the copy works in its own.
    EXPECT_EQ(exported.readString("Folders", "User Data Folder"), "");
    EXPECT_EQ(exported.readString("Graph Preferences", "SymbolSize"), "7");
    for (const auto& e : fs::directory_iterator(dst))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
    EXPECT_FALSE(fs::exists(ProjectExport::stagedPath((dst / "a.qel").string())));
    EXPECT_FALSE(fs::exists(ProjectExport::stagedPath((dst / "Field.7prj").string())));
}

TEST_F(ProjectExportTest, RefusesTheSourceFolderAndWritesNoProjectAfterAFailedCopy) {
    ProjectExport ex;
    ASSERT_TRUE(ex.readSource((src / "Field.7prj").string()));
    EXPECT_FALSE(ex.planDestinations(src.string() + "/./", [](const std::string&) { return false; }));
    EXPECT_EQ(ex.copyCount(true), 0);

    ASSERT_TRUE(ex.planDestinations(dst.string(), [this](const std::string& p) { return exists(p); }));
    int calls = 0;
    const ProjectExport::Outcome out =
        ex.run(true, [&](const std::string& from, const std::string& to, const std::string& writeTo) {
            return ++calls == 1 && copy(from, to, writeTo);
        });
    EXPECT_EQ(out.failedSlot, 1);
    EXPECT_FALSE(out.projectWritten);
    EXPECT_FALSE(fs::exists(dst / "Field.7prj"));
    EXPECT_FALSE(fs::exists(dst / "Field project file list.txt"));
    // Nothing of the failed export is left, not the file copied before it
    // failed: the folder holds what it held.
    for (const auto& e : fs::directory_iterator(dst))
        EXPECT_EQ(e.path().filename(), "r.txt");
    EXPECT_EQ(readAll(dst / "r.txt"), "older result");

    ProjectExport missing;
    EXPECT_FALSE(missing.readSource((src / "none.7prj").string()));
}

// The copies are written but the project is not (a full disk fails so; here
// a folder stands where it is written): the copies go too, and the reason
// comes back.
TEST_F(ProjectExportTest, AProjectThatCannotBeWrittenTakesItsCopiesWithIt) {
    ProjectExport ex;
    ASSERT_TRUE(ex.readSource((src / "Field.7prj").string()));
    ASSERT_TRUE(ex.planDestinations(dst.string(), [this](const std::string& p) { return exists(p); }));
    fs::create_directory(ProjectExport::stagedPath((dst / "Field.7prj").string()));
    const ProjectExport::Outcome out = ex.run(false, copy);
    EXPECT_EQ(out.failedSlot, -1);
    EXPECT_FALSE(out.projectWritten);
    EXPECT_FALSE(out.reason.empty());
    EXPECT_TRUE(out.copied.empty());
    EXPECT_FALSE(fs::exists(dst / "a.qel"));
    EXPECT_FALSE(fs::exists(dst / "b.qel"));
    EXPECT_FALSE(fs::exists(ProjectExport::stagedPath((dst / "a.qel").string())));
    EXPECT_FALSE(fs::exists(dst / "Field.7prj"));
    EXPECT_EQ(readAll(dst / "r.txt"), "older result");
}

} // namespace
