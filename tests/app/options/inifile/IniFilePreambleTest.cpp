// The classic profile behaviour the settings, project and batch files rely
// on, beyond plain key lookup.
#include "base/core/IniFile.h"

#include "TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>

using tavrel::app::IniFile;

TEST(IniFileProfile, TextBeforeTheFirstSectionIsKeptByteForByte) {
    // A project file: the options part (with a line that looks like a key)
    // comes first and must come back unchanged, CR LF included.
    const std::string options = "Tavrel 7.04 options\r\n1 item=5\r\n   \r\n";
    IniFile ini;
    ini.parse(options + "[Main Window]\r\nFile=/data/a.qel\r\n");
    ini.writeString("main window", "Width", "300");
    EXPECT_EQ(ini.preamble(), options);
    const std::string out = ini.text();
    EXPECT_EQ(out.substr(0, options.size()), options);
    EXPECT_NE(out.find("[Main Window]\r\nFile=/data/a.qel\r\nWidth=300\r\n"), std::string::npos);
}

TEST(IniFileProfile, APreambleWithoutALineEndKeepsTheSectionsAfterIt) {
    // A batch file that is all options part, its last line unended: a
    // section written after it must not join that line and be lost.
    for (const std::string preamble : {"options\r\n[ not a section", "one line", "x\n  "}) {
        IniFile ini;
        ini.parse(preamble);
        ini.writeInteger("Tavrel Options", "Count", 7);
        IniFile again;
        again.parse(ini.text());
        EXPECT_EQ(again.readInteger("Tavrel Options", "Count", 0), 7) << preamble;
        EXPECT_EQ(again.preamble(), preamble + "\r\n") << preamble;
        EXPECT_EQ(again.text(), ini.text()) << preamble;
    }
    IniFile set;
    set.setPreamble("written options");
    set.writeString("Folders", "Default Path", "/data");
    EXPECT_EQ(set.text(), "written options\r\n[Folders]\r\nDefault Path=/data\r\n");
}

TEST(IniFileProfile, KeyOrderAndBlanksInNamesSurviveRewrites) {
    IniFile ini;
    ini.parse(
        "[Tavrel Options]\nFixed Pitch=1\nProject=\nRow Names Cell=A2\n[Screen Font]\nMatrix Name=Mono\n");
    ini.writeString("TAVREL OPTIONS", "row names cell", "C3");   // in place, old spelling kept
    ini.writeBool("tavrel options", "Show Cell Headings", true); // new key at the end of its section
    const std::vector<std::string> keys = ini.keys("Tavrel Options");
    ASSERT_EQ(keys.size(), 4u);
    EXPECT_EQ(keys[0], "Fixed Pitch");
    EXPECT_EQ(keys[2], "Row Names Cell");
    EXPECT_EQ(keys[3], "Show Cell Headings");
    EXPECT_EQ(ini.readString("Tavrel Options", "ROW NAMES CELL"), "C3");
    EXPECT_EQ(ini.readString("Tavrel Options", "Show Cell Headings"), "1");
    EXPECT_EQ(ini.readString("screen font", "matrix name"), "Mono");
}

TEST(IniFileProfile, ErasingASectionLeavesTheOthers) {
    IniFile ini;
    ini.parse("lead\n[A]\nk=1\n[Main History]\nFile0=/x\nFile1=/y\n[B]\nk=2\n");
    ini.eraseSection("MAIN history");
    EXPECT_FALSE(ini.hasSection("Main History"));
    EXPECT_EQ(ini.readString("A", "k"), "1");
    EXPECT_EQ(ini.readString("B", "k"), "2");
    EXPECT_EQ(ini.preamble(), "lead\n");
}

TEST(IniFileProfile, SaveGoesThroughATemporaryFileAndLeavesNoneBehind) {
    testsupport::TempDir dir;
    const std::string path = dir.file("TAVREL7.ini").string();
    testsupport::writeFileBytes(path, "[Old]\r\nk=1\r\n");
    IniFile ini;
    ASSERT_TRUE(ini.load(path));
    ini.writeString("New", "k", "2");
    ASSERT_TRUE(ini.save(path));
    int entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
        (void)e;
        ++entries;
    }
    EXPECT_EQ(entries, 1);
    IniFile back;
    ASSERT_TRUE(back.load(path));
    EXPECT_EQ(back.readString("Old", "k"), "1");
    EXPECT_EQ(back.readString("New", "k"), "2");

    // A folder that cannot take the temporary file: the save fails and the
    // old file stays whole.
    const std::string missing = (dir.path() / "no such folder" / "TAVREL7.ini").string();
    EXPECT_FALSE(ini.save(missing));
    EXPECT_EQ(testsupport::readFileBytes(path), back.text());
}
