// The file that the program's own writer produces reads back item by item
// into the values of the shared item table.
#include "calc/FieldFormat.h"
#include "calc/OptValues.h"
#include "calc/OptionsReader.h"
#include "options/core/OptionsFileWriter.h"
#include "tavrel/OptionItems.h"

#include "CalcRunFixture.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>

using tavrel::options::Item;

// Cut levels typed in exponent form, or as whole numbers, are written with
// the point the libraries' implied decimals need, and read back to the
// values typed.
TEST(OptionsRoundTrip, CutLevelsInEveryNotationReadBack) {
    testsupport::TempDir dir;
    testsupport::CurrentFolder cwd(dir.path());
    tavrel::app::OptionValues values = tavrel::app::OptionValues::initial();
    const char* const typed[] = {"0", "1E-6", "2.5e3", "1000", ".5", "3,25"};
    const float expected[] = {0.0f, 1e-6f, 2500.0f, 1000.0f, 0.5f, 3.25f};
    for (std::size_t k = 0; k < std::size(typed); ++k)
        values.TwinspanOptions.NineUserCutLevels[k] = typed[k];
    testsupport::writeFileBytes(dir.file("TAVREL7.OPT"), tavrel::app::formatOptionsFile(values, ','));
    calc::OPTVALS().clear();
    std::int32_t status = -1, fileCode = -1, row = -1;
    ASSERT_EQ(calc::READOPTS(status, fileCode, row), 0);
    EXPECT_EQ(calc::OPTVALS().unreadableCutLevel(), "");
    for (std::size_t k = 0; k < std::size(typed); ++k)
        EXPECT_FLOAT_EQ(calc::OPTVALS().cutLevel(static_cast<int>(k)), expected[k]) << typed[k];
}

TEST(OptionsRoundTrip, ProgramWriterFileReadsBackEveryItem) {
    testsupport::TempDir dir;
    testsupport::CurrentFolder cwd(dir.path());
    testsupport::writeFileBytes(dir.file("TAVREL7.OPT"),
                                tavrel::app::formatOptionsFile(tavrel::app::OptionValues::initial(), '.'));
    calc::OPTVALS().clear();
    std::int32_t status = -1, fileCode = -1, row = -1;
    ASSERT_EQ(calc::READOPTS(status, fileCode, row), 0);
    const calc::OptValues& ov = calc::OPTVALS();
    EXPECT_EQ(std::string(calc::fmt::trimRight(ov.versionText())), tavrel::options::VersionText);

    using LF = tavrel::options::LibraryField;
    for (const auto& it : tavrel::options::optionItems()) {
        const std::string init = it.initial;
        const Item n = tavrel::options::itemAt(it.number);
        switch (it.libField) {
        case LF::Integer:
            EXPECT_EQ(ov.i(n), init.empty() ? 0 : std::atoi(init.c_str())) << "item " << it.number;
            break;
        case LF::IntegerPair:
            EXPECT_EQ(ov.i(n), init.empty() ? 0 : std::atoi(init.c_str())) << "item " << it.number;
            if (n != Item::RdaRandomSeeds) {
                EXPECT_EQ(ov.i2(n), 0) << "item " << it.number;
            }
            break;
        case LF::Real:
            EXPECT_EQ(ov.r(n), init.empty() ? 0.0f : static_cast<float>(std::strtod(init.c_str(), nullptr)))
                << "item " << it.number;
            break;
        case LF::NineValues:
            for (int k = 0; k < 9; ++k)
                EXPECT_EQ(ov.cutLevel(k), 0.0f);
            break;
        default:
            EXPECT_EQ(ov.text(n), calc::fmt::A(init, calc::OptValues::textWidth(n))) << "item " << it.number;
            break;
        }
    }
}
