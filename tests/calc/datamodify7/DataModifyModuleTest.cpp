// The data-modification module as the runner calls it: options file, work
// matrix and choices in the current folder, the test gauge loaded, then
// the entry; the result comes back as TEMP.QEL or as TAVREL.ERR.
#include "options/core/OptionValues.h"
#include "options/core/OptionsFileWriter.h"

#include "calc/MatrixReader.h"
#include "calc/SheetWriter.h"
#include "tavrel/QelFormat.h"

#include "FakeGauge.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <filesystem>

namespace fs = std::filesystem;
using testsupport::readFileBytes;
using testsupport::writeFileBytes;

namespace {

class DataModifyModule : public ::testing::Test {
  protected:
    void SetUp() override {
        saved = fs::current_path();
        fs::current_path(dir.path());
        ASSERT_TRUE(gauge.loaded()) << gauge.error();
        const std::string path = std::string(TAVREL_PROGRAM_DIR) + "/datamodify7.so";
        module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(module, nullptr) << dlerror();
        entry = reinterpret_cast<void (*)()>(dlsym(module, "DATAMODIFY7"));
        ASSERT_NE(entry, nullptr);
    }
    void TearDown() override {
        if (module)
            dlclose(module);
        fs::current_path(saved);
    }

    // WORK.QEL with rows SU1 = (1, 3, 0) and SU2 = (2, 0, 6).
    void writeWork() {
        std::FILE* file = std::fopen("WORK.QEL", "wb");
        ASSERT_NE(file, nullptr);
        const float values[] = {1, 2, 3, 0, 0, 6};
        std::vector<std::string> rows = {"SU1", "SU2"}, columns = {"A", "B", "C"};
        std::string rowEntity = "Plots", colEntity = "Species";
        ASSERT_EQ(calc::WRITESHEET(file, 2, 3, values, rows, columns, "QQQ", rowEntity, colEntity, 0, 1, 1),
                  0);
    }

    void writeOptions(std::uint16_t trans, std::uint16_t rowColHeld) {
        tavrel::app::OptionValues values = tavrel::app::OptionValues::factory();
        values.TransOption = trans;
        values.RelativizeOptions.RowCol = rowColHeld;
        values.MatrixOption = 0;
        ASSERT_TRUE(tavrel::app::WriteOptionsFile(values, "TAVREL7.OPT", '.').ok);
    }

    fs::path saved;
    testsupport::TempDir dir;
    testsupport::FakeGauge gauge;
    void* module = nullptr;
    void (*entry)() = nullptr;
};

} // namespace

TEST_F(DataModifyModule, HellingerByRowsLeavesTempQel) {
    writeWork();
    writeOptions(17, 0);
    entry();
    ASSERT_FALSE(fs::exists("TAVREL.ERR")) << readFileBytes("TAVREL.ERR");
    calc::CalcMatrix m;
    ASSERT_EQ(calc::READMATRIX("TEMP.QEL", 1, 1, 0, 1, 0, m), 0);
    ASSERT_EQ(m.nent, 2);
    ASSERT_EQ(m.natt, 3);
    // sqrt(x / row total): totals 4 and 8
    const double expected[2][3] = {{0.5, 0.8660254, 0}, {0.5, 0, 0.8660254}};
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(m.at(i, j), expected[i][j], 1e-6);
    EXPECT_EQ(m.rowNames[1].substr(0, 3), "SU2");
    const std::string report = readFileBytes("RESULT.TXT");
    EXPECT_NE(report.find("Hellinger by rows."), std::string::npos);
    EXPECT_NE(report.find("written to TEMP.QEL"), std::string::npos);
}

TEST_F(DataModifyModule, FailureLeavesTheErrorFileAndNoMatrix) {
    writeWork();
    writeFileBytes("CHOICES.TMP", "C\r\n");
    writeOptions(3, 0); // arcsine of 6
    entry();
    EXPECT_EQ(readFileBytes("TAVREL.ERR"), "Values too large for arcsine transform.\r\n");
    EXPECT_FALSE(fs::exists("TEMP.QEL"));
}

TEST_F(DataModifyModule, CategoryNamesFollowTheirColumn) {
    // Columns A (Q), G (C: 1 wet, 2 dry), B (Q); rows SU1 = (1, 1, 3), SU2 = (2, 2, 0).
    {
        std::FILE* file = std::fopen("WORK.QEL", "wb");
        ASSERT_NE(file, nullptr);
        const float values[] = {1, 2, 1, 2, 3, 0};
        std::vector<std::string> rows = {"SU1", "SU2"}, columns = {"A", "G", "B"};
        std::string rowEntity = "Plots", colEntity = "Variables";
        ASSERT_EQ(calc::WRITESHEET(file, 2, 3, values, rows, columns, "QCQ", rowEntity, colEntity, 0, 1, 0),
                  0);
        char record[64];
        for (const auto& [code, name] : {std::pair<std::uint32_t, const char*>{1, "wet"}, {2, "dry"}})
            std::fwrite(record, 1, tavrel::qel::putCategory(record, 2, code, name), file);
        const char eof[4] = {1, 0, 0, 0};
        std::fwrite(eof, 1, 4, file);
        std::fclose(file);
    }
    writeFileBytes("CHOICES.TMP", "A\r\n");
    writeOptions(21, 1); // delete the listed column A
    entry();
    ASSERT_FALSE(fs::exists("TAVREL.ERR")) << readFileBytes("TAVREL.ERR");
    calc::CalcMatrix m;
    ASSERT_EQ(calc::READMATRIX("TEMP.QEL", 1, 1, 0, 1, 0, m), 0);
    EXPECT_EQ(m.natt, 2);
    EXPECT_EQ(m.types, "CQ");
    // The category records now name column 1.
    const std::string bytes = readFileBytes("TEMP.QEL");
    char expected[64];
    const std::size_t n = tavrel::qel::putCategory(expected, 1, 2, "dry");
    EXPECT_NE(bytes.find(std::string(expected, n)), std::string::npos);
    EXPECT_EQ(bytes.substr(bytes.size() - 4), std::string("\x01\x00\x00\x00", 4));
}

TEST_F(DataModifyModule, CategoryRecordsOutsideTheMatrixOrItsCodesAreIgnored) {
    // Column G (C) has two categories; records for columns the matrix does
    // not have, and a code beyond the column's records, would otherwise size
    // the lists (gigabytes for a few kilobytes of file) or overflow the
    // column number when written back.
    {
        std::FILE* file = std::fopen("WORK.QEL", "wb");
        ASSERT_NE(file, nullptr);
        const float values[] = {1, 2, 1, 2, 3, 0};
        std::vector<std::string> rows = {"SU1", "SU2"}, columns = {"A", "G", "B"};
        std::string rowEntity = "Plots", colEntity = "Variables";
        ASSERT_EQ(calc::WRITESHEET(file, 2, 3, values, rows, columns, "QCQ", rowEntity, colEntity, 0, 1, 0),
                  0);
        char record[64];
        const struct {
            std::uint32_t column, code;
            const char* name;
        } records[] = {{2, 1, "wet"},           {2, 2, "dry"},         {2, 65535, "far"}, {4, 1, "none"},
                       {0x7FFFFFFF, 1, "edge"}, {0x80000000, 1, "neg"}, {0xFFFFFFFF, 65535, "max"}};
        for (const auto& r : records)
            std::fwrite(record, 1, tavrel::qel::putCategory(record, r.column, r.code, r.name), file);
        const char eof[4] = {1, 0, 0, 0};
        std::fwrite(eof, 1, 4, file);
        std::fclose(file);
    }
    writeFileBytes("CHOICES.TMP", "A\r\n");
    writeOptions(21, 1); // delete the listed column A
    entry();
    ASSERT_FALSE(fs::exists("TAVREL.ERR")) << readFileBytes("TAVREL.ERR");
    // What follows the cells: exactly G's two categories, now in column 1.
    std::string expected;
    char record[64];
    expected.append(record, tavrel::qel::putCategory(record, 1, 1, "wet"));
    expected.append(record, tavrel::qel::putCategory(record, 1, 2, "dry"));
    expected.append("\x01\x00\x00\x00", 4);
    const std::string bytes = readFileBytes("TEMP.QEL");
    ASSERT_GE(bytes.size(), expected.size());
    EXPECT_EQ(bytes.substr(bytes.size() - expected.size()), expected);
}

TEST_F(DataModifyModule, QuantitativeToCategoricalWritesNewCategories) {
    writeWork(); // A = (1, 2)
    writeFileBytes("CHOICES.TMP", "A\r\n");
    writeOptions(27, 0);
    entry();
    ASSERT_FALSE(fs::exists("TAVREL.ERR")) << readFileBytes("TAVREL.ERR");
    calc::CalcMatrix m;
    ASSERT_EQ(calc::READMATRIX("TEMP.QEL", 1, 1, 0, 1, 0, m), 0);
    EXPECT_EQ(m.types, "CQQ");
    const std::string bytes = readFileBytes("TEMP.QEL");
    for (const auto& [code, name] : {std::pair<std::uint32_t, const char*>{1, "1"}, {2, "2"}}) {
        char record[64];
        const std::size_t n = tavrel::qel::putCategory(record, 1, code, name);
        EXPECT_NE(bytes.find(std::string(record, n)), std::string::npos) << name;
    }
}
