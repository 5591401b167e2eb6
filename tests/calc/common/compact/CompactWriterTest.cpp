// The compact writer against the compact reader: what one writes the other
// reads back unchanged, in both layouts, and names the format cannot carry
// are refused rather than altered.
#include "calc/CompactReader.h"
#include "calc/CompactWriter.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A file that cannot be opened gives no lines. The reader then finds no data, and the test fails
// at moreData().
std::vector<std::string> linesOf(const std::string& path) {
    calc::TextFile f;
    std::vector<std::string> lines;
    if (!f.open(path, calc::TextFile::Mode::Read))
        return lines;
    std::string l;
    while (f.readLine(l))
        lines.push_back(l);
    return lines;
}

// Values are kept as text, the form in which pair() takes them, and are turned into numbers only
// for the comparison.
struct Unit {
    std::string name;
    std::vector<std::pair<std::int32_t, std::string>> pairs;
};

TEST(CompactWriter, BothLayoutsReadBackThroughTheReader) {
    // The names are awkward on purpose: one reads like a number, one starts with a sign and one
    // contains a blank. The second sample has no pairs and must still come back, with a count of
    // 0.
    const std::vector<Unit> units = {
        {"-5", {{1, "3"}, {2, "0.25"}, {7, "-1.5"}}},
        {"+sp", {}},
        {"Plot 9",
         {{3, "1e-07"}, {4, "12"}, {5, "1"}, {6, "2"}, {8, "3"}, {9, "4"}, {10, "5"}, {11, "6"}, {12, "7"}}},
    };
    for (bool oneLine : {false, true}) {
        testsupport::TempDir dir;
        const std::string path = dir.file("data.txt").string();
        {
            // The file lives only in this inner block, so it is closed and complete before
            // linesOf() opens the same path.
            calc::TextFile data;
            ASSERT_TRUE(data.open(path, calc::TextFile::Mode::Write));
            calc::CompactWriter w(data, oneLine);
            for (const Unit& u : units) {
                ASSERT_EQ(w.sampleNameProblem(u.name), "");
                ASSERT_TRUE(w.beginSample(u.name));
                for (const auto& [code, value] : u.pairs)
                    ASSERT_TRUE(w.pair(code, value));
                ASSERT_TRUE(w.endSample());
            }
        }
        calc::TextFile log;
        ASSERT_TRUE(log.open(dir.file("log.txt").string(), calc::TextFile::Mode::Write));
        calc::CompactReader r(log, linesOf(path));
        // The layout is recognised from the lines alone and must agree with the one written; the
        // samples are then read in that layout.
        EXPECT_EQ(r.detectOneLine(), oneLine) << oneLine;
        for (const Unit& u : units) {
            // Each call moves on to one sample, so the loop must follow the order of writing.
            r.READCOMPACT(2, 1, 0, 0.0f, oneLine);
            ASSERT_TRUE(r.moreData()) << u.name;
            std::string name = u.name;
            // The reader gives names padded with blanks to twelve characters, so "-5" is compared
            // with ten blanks behind it.
            name.resize(12, ' ');
            EXPECT_EQ(r.sampleName(), name) << oneLine;
            ASSERT_EQ(r.nv(), static_cast<std::int32_t>(u.pairs.size())) << u.name << " " << oneLine;
            for (std::size_t k = 0; k < u.pairs.size(); ++k) {
                EXPECT_EQ(r.codes()[k], u.pairs[k].first);
                // stof gives the nearest float to the text that was written, so exact equality is
                // asked for, even for 1e-07.
                EXPECT_EQ(r.values()[k], std::stof(u.pairs[k].second));
            }
        }
        EXPECT_EQ(r.nerr(), 0);
    }
}

TEST(CompactWriter, SpeciesLinesParseToTheirCodesAndNames) {
    // The last name fills all twelve characters and is compared without padding.
    for (const char* name : {"-5", "+sp", "ACRU", "twelve_chars"}) {
        const calc::SpeciesLine l = calc::parseSpeciesLine(calc::CompactWriter::speciesLine(42, name));
        ASSERT_EQ(l.kind, calc::SpeciesLine::Entry) << name;
        EXPECT_EQ(l.entry.code, 42);
        std::string padded = name;
        padded.resize(12, ' ');
        EXPECT_EQ(l.entry.shortName, padded);
    }
}

TEST(CompactWriter, NamesTheFormatCannotCarryAreRefused) {
    // An empty answer means that the name can be written. A blank inside, a comma, or blanks alone
    // are refused for species.
    EXPECT_NE(calc::CompactWriter::speciesNameProblem("Acer rubrum"), "");
    EXPECT_NE(calc::CompactWriter::speciesNameProblem("a,b"), "");
    EXPECT_NE(calc::CompactWriter::speciesNameProblem("   "), "");
    EXPECT_EQ(calc::CompactWriter::speciesNameProblem("+sp"), "");
    // The file is never opened: the check of a name depends on the layout alone.
    calc::TextFile none;
    const calc::CompactWriter lines(none, false), single(none, true);
    // The layouts differ in what they accept: this name is refused with separate lines and taken
    // in the one-line form. A name with both kinds of quotation mark is refused even there.
    EXPECT_NE(lines.sampleNameProblem("Breakwater"), "");
    EXPECT_EQ(single.sampleNameProblem("Breakwater"), "");
    EXPECT_NE(single.sampleNameProblem("it's \"x\""), "");
    EXPECT_EQ(lines.sampleNameProblem("Plot 9"), "");
}

} // namespace
