// The file that the program's own writer produces reads back item by item
// into the values of the shared item table.
#include "calc/FieldFormat.h"
#include "calc/OptValues.h"
#include "calc/OptionsReader.h"
#include "calc/FieldReader.h"
#include "options/core/OptionsFileReader.h"
#include "options/core/OptionsFileWriter.h"
#include "tavrel/OptionItems.h"

#include "CalcRunFixture.h"
#include "OptionsFileBuilder.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <functional>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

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

namespace {

namespace to = tavrel::options;
using LF = to::LibraryField;
using testsupport::OptionsFileBuilder;

// Index of the item's first value line in a file of CR LF lines.
std::size_t firstValueLine(int number) {
    std::size_t line = 1; // the version line
    for (int n = 1; n < number; ++n)
        line += 1 + static_cast<std::size_t>(to::valueLineCount(to::optionItem(n)));
    return line + 1;
}

std::vector<std::string> crLfLines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t end = bytes.find("\r\n", start);
        lines.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines)
        out += line + "\r\n";
    return out;
}

bool numericItem(const to::OptionItem& it) {
    return it.libField == LF::Integer || it.libField == LF::IntegerPair || it.libField == LF::Real;
}

// The items whose value the program checks as a number when it reads a file.
bool programChecksNumber(const to::OptionItem& it) {
    if (it.read != to::ReadRule::Checked && it.read != to::ReadRule::BatchOnly)
        return false;
    switch (it.kind) {
    case to::ProgramKind::Real:
    case to::ProgramKind::Choice:
    case to::ProgramKind::OffsetChoice:
    case to::ProgramKind::Integer:
    case to::ProgramKind::Integer32:
        return true;
    case to::ProgramKind::ShortText:
    case to::ProgramKind::SeedPair:
        return it.numericText;
    default:
        return false;
    }
}

// The program's written value line(s) of one item after it read `bytes`.
std::vector<std::string> programKeeps(const std::string& bytes, int number) {
    tavrel::app::OptionValues values = tavrel::app::OptionValues::initial();
    tavrel::app::readOptionsText(values, bytes, {'.', true});
    const auto lines = crLfLines(tavrel::app::formatOptionsFile(values, '.'));
    const std::size_t first = firstValueLine(number);
    const auto count = static_cast<std::size_t>(to::valueLineCount(to::optionItem(number)));
    return {lines.begin() + static_cast<std::ptrdiff_t>(first),
            lines.begin() + static_cast<std::ptrdiff_t>(first + count)};
}

// A number in exponent form without a decimal point ("25E-2" for 0.25),
// the form a person may type or write into the file by hand.
std::string exponentWithoutPoint(double value) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    const std::string sci(buf, r.ptr);
    const auto e = sci.find('e');
    std::string digits;
    for (std::size_t i = 0; i < e; ++i)
        if (sci[i] != '.')
            digits += sci[i];
    const std::size_t lead = sci[0] == '-' ? 2 : 1;
    const int exponent = std::atoi(sci.c_str() + e + 1) - static_cast<int>(digits.size() - lead);
    return digits + "E" + std::to_string(exponent);
}

const char* const NotFinite[] = {"nan", "NaN", "inf", "-Infinity", "1.0E+999", "3.5E+38", "-3.5E+38"};

} // namespace

// Every real and integer item, written into the file as NaN, an infinity, a
// number beyond the single range, out of its range or in a decimal or
// exponent form: the program, reading the file, holds what it holds for a
// value line that does not read at all (the item's fallback); what it then
// writes, the libraries read back as that very value, never as a number the
// calculations cannot use.
TEST(OptionsRoundTrip, ProgramRefusesWhatNoCalculationCanUseAndWritesWhatTheLibrariesReadBack) {
    const std::string fresh = tavrel::app::formatOptionsFile(tavrel::app::OptionValues::initial(), '.');
    const auto freshLines = crLfLines(fresh);
    for (const auto& it : to::optionItems()) {
        if (!programChecksNumber(it) || it.kind == to::ProgramKind::CutLevels)
            continue;
        SCOPED_TRACE("item " + std::to_string(it.number) + " " + it.name);
        const std::size_t first = firstValueLine(it.number);
        auto withLine = [&](const std::string& text) {
            auto lines = freshLines;
            lines[first] = text;
            return joined(lines);
        };
        const auto unreadable = programKeeps(withLine("x"), it.number);
        std::vector<std::string> refused(std::begin(NotFinite), std::end(NotFinite));
        const bool real = it.kind == to::ProgramKind::Real;
        if (!real) {
            refused.insert(refused.end(), {"99.0", "9.9E+01", "5x0", "1E2"});
        }
        const double below = it.min - (real ? std::max(1.0, std::fabs(it.min)) : 1.0);
        refused.push_back(real ? OptionsFileBuilder::realText(below) : std::to_string(std::llround(below)));
        if (it.hasMax) {
            const double above = it.max + (real ? std::max(1.0, std::fabs(it.max)) : 1.0);
            const std::string text =
                real ? OptionsFileBuilder::realText(above) : std::to_string(std::llround(above));
            // A whole number held as a short text is cut to its first
            // characters before it is checked ("12345" is the seed 1234).
            if (real || it.capacity == 0 || text.size() <= it.capacity)
                refused.push_back(text);
        }
        for (const std::string& bad : refused) {
            SCOPED_TRACE(bad);
            EXPECT_EQ(programKeeps(withLine(bad), it.number), unreadable);
        }
        if (real && std::string(it.initial).size() > 0) {
            // An exponent form without a point is the number it says, and is
            // written so that the libraries read that number too.
            const double initial = std::strtod(it.initial, nullptr);
            const std::string typed = exponentWithoutPoint(initial);
            const auto kept = programKeeps(withLine(typed), it.number);
            ASSERT_EQ(kept.size(), 1u);
            double back = 0.0;
            ASSERT_TRUE(calc::fmt::readReal(kept[0], 3, back)) << kept[0];
            EXPECT_FLOAT_EQ(static_cast<float>(back), static_cast<float>(initial))
                << typed << " -> " << kept[0];
        }
    }
}

// The same forms in every real and integer item at once, read by the
// program and written again: the libraries read every value without a read
// error, each the number the program holds.
TEST(OptionsRoundTrip, EveryValueTheProgramWritesReadsBackAsThatValue) {
    testsupport::TempDir dir;
    testsupport::CurrentFolder cwd(dir.path());
    const auto freshLines =
        crLfLines(tavrel::app::formatOptionsFile(tavrel::app::OptionValues::initial(), '.'));
    std::vector<std::string> forms(std::begin(NotFinite), std::end(NotFinite));
    forms.insert(forms.end(), {"99.0", "9.9E+01", "2E+00", "1E-05", "1000", "-1000"});
    for (const std::string& form : forms) {
        SCOPED_TRACE(form);
        auto lines = freshLines;
        for (const auto& it : to::optionItems())
            if (programChecksNumber(it))
                lines[firstValueLine(it.number)] = form;
        tavrel::app::OptionValues values = tavrel::app::OptionValues::initial();
        tavrel::app::readOptionsText(values, joined(lines), {'.', true});
        const std::string written = tavrel::app::formatOptionsFile(values, '.');
        testsupport::writeFileBytes(dir.file("TAVREL7.OPT"), written);
        calc::OPTVALS().clear();
        std::int32_t status = -1, fileCode = -1, row = -1;
        ASSERT_EQ(calc::READOPTS(status, fileCode, row), 0);
        EXPECT_EQ(testsupport::readFileBytes(dir.file("TMPERR.TXT")).find("Read error"), std::string::npos);
        const auto writtenLines = crLfLines(written);
        for (const auto& it : to::optionItems()) {
            if (!numericItem(it))
                continue;
            SCOPED_TRACE("item " + std::to_string(it.number) + " " + it.name);
            const std::string line = writtenLines[firstValueLine(it.number)];
            const Item n = to::itemAt(it.number);
            if (it.libField == LF::Real) {
                const float read = calc::OPTVALS().r(n);
                EXPECT_TRUE(std::isfinite(read));
                const auto held = to::parseReal(line);
                EXPECT_FLOAT_EQ(read, held ? static_cast<float>(*held) : 0.0f) << line;
            } else {
                const auto held = to::parseWhole(line);
                EXPECT_EQ(calc::OPTVALS().i(n), held ? *held : 0) << line;
            }
        }
    }
}

// The libraries' own reading of a file they are handed, every real and
// integer item holding the same text: a real that is no finite single is
// refused, named in the log with its text, and the item keeps the library's
// value; an integer in a decimal or exponent form does not read and is
// refused the same way; a finite number out of the item's range is logged
// and stays in force; a real without a point takes three implied decimals.
TEST(OptionsRoundTrip, LibrariesRefuseEveryRealThatIsNoFiniteSingle) {
    testsupport::TempDir dir;
    testsupport::CurrentFolder cwd(dir.path());
    const auto readWith = [&](const std::function<std::string(const to::OptionItem&)>& value) {
        OptionsFileBuilder file;
        calc::OPTVALS().clear();
        for (const auto& it : to::optionItems()) {
            if (!numericItem(it))
                continue;
            std::vector<std::string> lines{value(it)};
            if (it.libField == LF::IntegerPair)
                lines.push_back("0");
            file.set(to::itemAt(it.number), lines);
            calc::OPTVALS().setR(to::itemAt(it.number), 0.5f);
            calc::OPTVALS().setI(to::itemAt(it.number), 7);
        }
        testsupport::writeFileBytes(dir.file("TAVREL7.OPT"), file.build());
        std::int32_t status = -1, fileCode = -1, row = -1;
        EXPECT_EQ(calc::READOPTS(status, fileCode, row), 0);
        return testsupport::readFileBytes(dir.file("TMPERR.TXT"));
    };
    const auto readError = [](const to::OptionItem& it) {
        return calc::fmt::A(it.label, 80) + "\r\n" + (it.libField == LF::IntegerPair ? "" : " ") +
               "Read error in TAVREL7.OPT, item:" + calc::fmt::I(it.number, 5) + "\r\n";
    };
    std::vector<std::string> refused(std::begin(NotFinite), std::end(NotFinite));
    refused.insert(refused.end(), {"99.0", "9.9E+01", "5x0"});
    for (const std::string& bad : refused) {
        SCOPED_TRACE(bad);
        const bool integerForm = bad == "99.0" || bad == "9.9E+01";
        const std::string log = readWith([&](const to::OptionItem&) { return bad; });
        for (const auto& it : to::optionItems()) {
            if (!numericItem(it) || (integerForm && it.libField == LF::Real))
                continue;
            SCOPED_TRACE("item " + std::to_string(it.number) + " " + it.name);
            const Item n = to::itemAt(it.number);
            EXPECT_NE(log.find(readError(it)), std::string::npos);
            if (it.libField == LF::Real) {
                EXPECT_EQ(calc::OPTVALS().r(n), 0.5f);
                if (bad != "5x0") {
                    EXPECT_NE(log.find(readError(it) + " Not a finite number: " + bad), std::string::npos);
                }
            } else {
                EXPECT_EQ(calc::OPTVALS().i(n), 7);
            }
        }
    }
    const auto above = [](const to::OptionItem& it) { return it.libMax + 1000.0; };
    const std::string log = readWith([&](const to::OptionItem& it) {
        return it.libField == LF::Real ? OptionsFileBuilder::realText(above(it))
                                       : std::to_string(std::llround(above(it)));
    });
    for (const auto& it : to::optionItems()) {
        if (!numericItem(it))
            continue;
        SCOPED_TRACE("item " + std::to_string(it.number) + " " + it.name);
        EXPECT_NE(log.find("Out of range value in TAVREL7.OPT, item:" + calc::fmt::I(it.number, 5)),
                  std::string::npos);
        if (it.libField == LF::Real) {
            EXPECT_FLOAT_EQ(calc::OPTVALS().r(to::itemAt(it.number)), static_cast<float>(above(it)));
        } else {
            EXPECT_EQ(calc::OPTVALS().i(to::itemAt(it.number)), std::llround(above(it)));
        }
    }
    readWith([](const to::OptionItem&) { return std::string("2E+00"); });
    for (const auto& it : to::optionItems()) {
        if (it.libField == LF::Real) {
            EXPECT_FLOAT_EQ(calc::OPTVALS().r(to::itemAt(it.number)), 0.002f) << "item " << it.number;
        }
    }
}
