/*
 * Feeds short INI texts to the parser and checks what reads, edits and erasure make of them. Each
 * test builds its own documents, and the last also takes one through a file in a temporary folder.
 */
#include "base/core/IniFile.h"

#include "TempDir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

using tavrel::app::IniFile;

TEST(IniFile, NamesIgnoreCaseAndMayHoldBlanks) {
    IniFile ini;
    ini.parse("[Graph Options]\r\nTick Marks=1\r\nSymbols Row = 289 \r\n");
    EXPECT_TRUE(ini.readBool("GRAPH OPTIONS", "tick marks", false));
    EXPECT_EQ(ini.readInteger("graph options", "SYMBOLS ROW", 0), 289);
    EXPECT_EQ(ini.readString("Graph Options", "Missing", "dflt"), "dflt");
    // The default 7 differs from the stored 1, so a lookup that missed would show.
    EXPECT_EQ(ini.readInteger("Graph Options", "Tick Marks", 7), 1);
}

TEST(IniFile, ValuesAreReplacedInPlaceAndOrderIsKept) {
    IniFile ini;
    ini.parse("; options part\r\nkept verbatim\r\n[A]\r\nx=1\r\ny=2\r\n\r\n[B]\r\nz=3\r\n");
    // Matches [A] and x despite the case; their spelling stays and x=1 becomes x=10.
    ini.writeString("a", "X", "10");
    // A new key goes after y=2 but before the blank line that parts [A] from [B].
    ini.writeBool("A", "w", true);
    ini.writeBool("C", "v", false);
    EXPECT_EQ(
        ini.text(),
        "; options part\r\nkept verbatim\r\n[A]\r\nx=10\r\ny=2\r\nw=1\r\n\r\n[B]\r\nz=3\r\n[C]\r\nv=0\r\n");
}

TEST(IniFile, NonNumbersFallBackToTheDefault) {
    IniFile ini;
    ini.parse("[S]\nn=12abc\nb=yes\nneg=-5\n");
    // Leading digits are not enough: 12abc gives the default 4, not 12.
    EXPECT_EQ(ini.readInteger("S", "n", 4), 4);
    EXPECT_TRUE(ini.readBool("S", "b", true));
    // Asked with both defaults, since either alone could pass if "yes" had a fixed meaning.
    EXPECT_FALSE(ini.readBool("S", "b", false));
    EXPECT_EQ(ini.readInteger("S", "neg", 0), -5);
}

TEST(IniFile, EraseSectionAndKeysInOrder) {
    IniFile ini;
    ini.parse("[T]\n2=5\n0=1\n1=0\n[U]\na=b\n");
    // File order, not sorted order.
    EXPECT_EQ(ini.keys("t"), (std::vector<std::string>{"2", "0", "1"}));
    ini.eraseSection("T");
    EXPECT_FALSE(ini.hasSection("T"));
    EXPECT_TRUE(ini.hasKey("U", "A"));
}

TEST(IniFile, SaveReplacesTheFileAndLoadReadsItBack) {
    testsupport::TempDir dir;
    const std::string path = dir.file("x.ini").string();
    { std::ofstream(path, std::ios::binary) << "old"; }
    IniFile ini;
    ini.writeString("S", "k", "v");
    ASSERT_TRUE(ini.save(path));
    IniFile back;
    ASSERT_TRUE(back.load(path));
    EXPECT_EQ(back.readString("S", "k"), "v");
    // Text ahead of the first section would land here, so "old" is gone.
    EXPECT_EQ(back.preamble(), "");
    // A missing file is an empty document.
    EXPECT_TRUE(back.load(dir.file("none.ini").string()));
    // The earlier load put S in this object, so loading a missing file must also clear it.
    EXPECT_FALSE(back.hasSection("S"));
    // A folder that does not exist cannot be written and the error is told.
    EXPECT_FALSE(ini.save(dir.file("no/such/folder.ini").string()));
}
