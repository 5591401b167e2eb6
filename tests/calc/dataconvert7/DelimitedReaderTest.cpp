// Record splitting of delimited text: RFC 4180 quoting, line ends, the
// list format's blank runs, and numbers read the same in every locale.
#include "dataconvert7/DelimitedReader.h"
#include "dataconvert7/NumberText.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <clocale>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Records = std::vector<std::vector<std::string>>;

// Passes the bytes through a real file and gathers records until next returns false. The same
// fields vector is refilled on each call, so push_back keeps a copy of every record.
Records split(const std::string& bytes, const std::string& delimiters, const std::string& quotes,
              bool collapse) {
    testsupport::TempDir dir;
    const auto path = dir.file("in.txt");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before fopen opens it. Binary mode keeps \r\n and a lone \r as given.
    std::ofstream(path, std::ios::binary) << bytes;
    std::FILE* f = std::fopen(path.string().c_str(), "rb");
    dataconvert::DelimitedReader r(f, delimiters, quotes, collapse);
    Records out;
    std::vector<std::string> fields;
    while (r.next(fields))
        out.push_back(fields);
    std::fclose(f);
    return out;
}

TEST(DelimitedReader, SplitsRecordsAsRfc4180Says) {
    struct Case {
        const char* name;
        std::string bytes;
        Records expected;
    };
    const std::vector<Case> cases = {
        {"plain CRLF", "a,b\r\nc,d\r\n", {{"a", "b"}, {"c", "d"}}},
        {"LF and no final end", "a,b\nc", {{"a", "b"}, {"c"}}},
        {"quoted comma, quote, CRLF",
         "\"x,y\",\"say \"\"hi\"\"\",\"l1\r\nl2\"\r\nz\r\n",
         {{"x,y", "say \"hi\"", "l1\r\nl2"}, {"z"}}},
        {"empty fields kept", ",,\r\n", {{"", "", ""}}},
        {"blank line is one empty field", "a\r\n\r\nb\r\n", {{"a"}, {""}, {"b"}}},
        {"signs are data", "-5,+sp\r\n", {{"-5", "+sp"}}},
        {"lone CR inside a field stays", "a\rb,c\n", {{"a\rb", "c"}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(split(c.bytes, ",", "\"", false), c.expected) << c.name;
}

TEST(DelimitedReader, BlankRunsSeparateOnceWhenSpaceIsADelimiter) {
    // With collapse on, leading and trailing blanks make no empty fields, and a mixed run such as
    // tab plus space counts as one separator. A blank inside quotes stays, so 'Plot 2' is one
    // field.
    EXPECT_EQ(split("  P1   ACRU\t 3.5  \r\n'Plot 2' 'A b' 1\n", " \t", "'", true),
              (Records{{"P1", "ACRU", "3.5"}, {"Plot 2", "A b", "1"}}));
    EXPECT_EQ(split("P1;ACRU;;2\n", ";", "\"", false), (Records{{"P1", "ACRU", "", "2"}}));
}

TEST(DelimitedReader, AnUnclosedQuoteIsNoticed) {
    testsupport::TempDir dir;
    const auto path = dir.file("in.txt");
    std::ofstream(path, std::ios::binary) << "a,\"open\r\nstill";
    std::FILE* f = std::fopen(path.string().c_str(), "rb");
    dataconvert::DelimitedReader r(f, ",", "\"", false);
    std::vector<std::string> fields;
    ASSERT_TRUE(r.next(fields));
    // The record cut off by the end of the file is still delivered, so a caller learns of the open
    // quote only by asking after next.
    EXPECT_TRUE(r.unclosedQuote());
    std::fclose(f);
}

TEST(NumberText, ReadsDotDecimalsWhateverTheLocaleAndWritesShortestForms) {
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // The returned pointer may refer to storage that a later setlocale overwrites, hence the copy.
    // The checks below are EXPECTs, so a failed one still reaches the call that restores the
    // locale.
    const std::string kept = previous ? previous : "C";
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8"); // may be missing: the check holds either way
    float v = 0.0f;
    EXPECT_TRUE(dataconvert::parseNumber("0.25", v));
    EXPECT_EQ(v, 0.25f);
    EXPECT_TRUE(dataconvert::parseNumber(" +3 ", v));
    EXPECT_EQ(v, 3.0f);
    // D is taken as an exponent letter like E: 1.5 times 10 squared is 150.
    EXPECT_TRUE(dataconvert::parseNumber("1.5D2", v));
    EXPECT_EQ(v, 150.0f);
    EXPECT_FALSE(dataconvert::parseNumber("0,25", v));
    EXPECT_FALSE(dataconvert::parseNumber("", v));
    EXPECT_FALSE(dataconvert::parseNumber("nan", v));
    EXPECT_FALSE(dataconvert::parseNumber("1e60", v)); // beyond single precision
    EXPECT_EQ(dataconvert::shortestText(0.1f), "0.1");
    EXPECT_EQ(dataconvert::shortestText(3.0f), "3");
    // Halves round away from zero here, 2.5 to 3, where printf's %.0f would commonly give 2 by
    // rounding to even.
    EXPECT_EQ(dataconvert::styledText(2.5f, 0), "3");
    EXPECT_EQ(dataconvert::styledText(-2.5f, 0), "-3");
    EXPECT_EQ(dataconvert::styledText(1234.5f, 2), "1.234500e+03");
    std::setlocale(LC_NUMERIC, kept.c_str());
}

} // namespace
