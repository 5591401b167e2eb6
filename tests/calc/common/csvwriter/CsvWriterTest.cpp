#include "calc/CsvWriter.h"
#include "calc/ErrorReport.h"
#include "calc/ValueLabels.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using calc::WRITECSV;

class CsvWriterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        old_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_.path());
        // Labels of the main matrix's column 2: codes 1 and 2.
        ASSERT_EQ(calc::CREATEBPMFILES(1, 3), 0);
        ASSERT_TRUE(calc::writeValueLabelPointer(1, 2, 1));
        ASSERT_TRUE(calc::writeValueLabelRecord(1, 1, 2, 1, "  Sandy"));
        ASSERT_TRUE(calc::writeValueLabelRecord(1, 2, 2, 2, "Clay, loam"));
        calc::CLOSEBPMFILES();
    }
    void TearDown() override {
        calc::CLOSEBPMFILES();
        std::filesystem::current_path(old_);
    }

    // Writes and returns the file's text.
    std::string csv(int32_t rows, int32_t cols, const std::vector<float>& values,
                    std::vector<std::string> rowNames, std::vector<std::string> colNames,
                    const std::string& types, int32_t header, int32_t expectStatus = 0) {
        std::FILE* f = std::fopen("OUT.CSV", "wb");
        EXPECT_NE(f, nullptr);
        std::string line;
        EXPECT_EQ(WRITECSV(f, rows, cols, "Plots       ", "Species     ", line, 0, values.data(), rowNames,
                           colNames, types, header, 1),
                  expectStatus);
        EXPECT_EQ(f, nullptr) << "closed";
        return testsupport::readFileBytes(dir_.file("OUT.CSV"));
    }

    testsupport::TempDir dir_;
    std::filesystem::path old_;
};

TEST_F(CsvWriterTest, LayoutWithHeaderAndLabels) {
    // 2 rows x 3 columns, column by column; column 2 categorical (2.7 is
    // code 2, code 5 has no label).
    const std::vector<float> values = {12.5f, 3.0f, 1.0f, 2.7f, -0.25f, 0.0f};
    const std::string text =
        csv(2, 3, values, {"  Plot1     ", "P2          "}, {"Carex       ", "Soil", "Poa   "}, "QCQ", 1);
    EXPECT_EQ(text, "2,Plots,,\r\n"
                    "3,Species,,\r\n"
                    ",Q,C,Q\r\n"
                    ",Carex,Soil,Poa\r\n"
                    "  Plot1,12.5,Sandy,-0.25,\r\n"
                    "P2,3.,\"Clay, loam\",0.,\r\n");
}

TEST_F(CsvWriterTest, WithoutHeaderAndWithoutRows) {
    const std::vector<float> values = {5.0f, 1.0f};
    EXPECT_EQ(csv(1, 2, values, {"r"}, {"a", "            "}, "cQ", 0), ",a,\r\nr,,1.,\r\n")
        << "lower-case c is categorical too; code 5 has no label";
    EXPECT_EQ(csv(0, 2, values, {}, {"a", "b"}, "QQ", 1), "0,Plots,\r\n2,Species,\r\n,Q,Q\r\n,a,b\r\n");
}

TEST_F(CsvWriterTest, NumberFormatting) {
    struct Case {
        float value;
        const char* text;
    };
    const Case cases[] = {
        {12.5f, "12.5"},
        {3.0f, "3."},
        {-0.25f, "-0.25"},
        {0.0f, "0."},
        {0.1234567f, "0.123457"},
        {1e12f, "1e+12"},
        {-1.5e17f, "-1.5e+17"},
        {INFINITY, "****************"},
        {-123456.5f, "-123456.5"},
        {9999999.0f, "9999999."},
        // A single holds about seven digits: no decimals past them
        // (Domin.CSV's "14876.332031"); whole digits all stay.
        {1234567.9f, "1234568."},
        {14876.332031f, "14876.33"},
        {-0.5f + 1024.0f, "1023.5"},
        {123456792.0f, "123456792."},
        // Six decimals would keep fewer digits of a small value than the six
        // they keep of a value of 0.1 or more.
        {1.06e-6f, "1.06e-06"},
        {-2.5e-9f, "-2.5e-09"},
        {0.001f, "0.001"},
        {0.0123f, "0.0123"},
        {1.3964240e-5f, "1.396424e-05"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(calc::csvNumber(c.value), c.text) << c.value;
}

// One form down a column: where one figure needs the exponent form, its
// whole column takes it (Domin.CSV's "0.000001" beside "5e-07" at 1E-12
// of the data); a column the six decimals hold stays fixed, and zero is
// "0." in either.
TEST_F(CsvWriterTest, AColumnTakesOneForm) {
    const std::vector<float> values = {1e-6f, 5e-7f, 0.0f, 0.5f, 0.25f, 3.0f, 2e-5f, 1234.5f, 8e-7f};
    EXPECT_EQ(csv(3, 3, values, {"a", "b", "c"}, {"Small", "Fixed", "Mixed"}, "QQQ", 0),
              ",Small,Fixed,Mixed\r\n"
              "a,1e-06,0.5,2e-05,\r\n"
              "b,5e-07,0.25,1.2345e+03,\r\n"
              "c,0.,3.,8e-07,\r\n");
}

// Names and labels are data: they go out unchanged (a leading = + - or @
// gains nothing), quoted only where RFC 4180 needs it.
TEST_F(CsvWriterTest, TextFieldsAreQuotedOnlyWhereTheyMustBe) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"Carex", "Carex"},
        {"=SUM(A1:A9)", "=SUM(A1:A9)"},
        {"+1", "+1"},
        {"-5m", "-5m"},
        {"@cmd", "@cmd"},
        {"'quoted", "'quoted"},
        {"a,b", "\"a,b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"=x,y", "\"=x,y\""},
        {"two\nlines", "\"two\nlines\""},
        {"cr\rhere", "\"cr\rhere\""},
        {"", ""},
        {"  lead", "  lead"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(calc::csvQuoted(c.in), c.out) << c.in;

    const std::vector<float> values = {-1.5f};
    EXPECT_EQ(csv(1, 1, values, {"=HYPERLINK("}, {"-depth"}, "Q", 0), ",-depth\r\n=HYPERLINK(,-1.5,\r\n");
    EXPECT_EQ(csv(1, 1, values, {"Smith, J"}, {"pH \"KCl\""}, "Q", 0),
              ",\"pH \"\"KCl\"\"\"\r\n\"Smith, J\",-1.5,\r\n");
}

TEST_F(CsvWriterTest, FieldAndIntegerWriters) {
    std::string line;
    int32_t pos = 1;
    EXPECT_EQ(calc::CSVINT(pos, -42, line, 0), 0);
    calc::CSVFIELD(pos, "Name   ", 3, line, 0);
    EXPECT_EQ(line, "-42,Name,,");
    EXPECT_EQ(pos, 11);
    // A position inside the line overwrites from there.
    pos = 5;
    calc::CSVFIELD(pos, "X", 1, line, 0);
    EXPECT_EQ(line, "-42,X");
}

TEST_F(CsvWriterTest, FailedWriteIsReported) {
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    std::FILE* f = std::fopen("/dev/full", "wb");
    ASSERT_NE(f, nullptr);
    const std::vector<float> values(3000, 1.25f);
    std::vector<std::string> rows(3000, "row"), cols = {"a"};
    std::string line;
    EXPECT_EQ(WRITECSV(f, 3000, 1, "R", "C", line, 0, values.data(), rows, cols, "Q", 1, 1), -6);
    std::string expected;
    for (const auto& l : calc::errorMessage(-6, 0, 0, {}))
        expected += l + "\r\n";
    EXPECT_EQ(testsupport::readFileBytes(dir_.file("TAVREL.ERR")), expected);
    if (f)
        std::fclose(f);
}

} // namespace
