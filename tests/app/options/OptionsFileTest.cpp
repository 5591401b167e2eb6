// The analysis options file: writer, reader and the round trip between them.
#include "options/core/OptionsFileReader.h"
#include "options/core/OptionsFileWriter.h"

#include "tavrel/OptionItems.h"
#include "tavrel/WorkFiles.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include "BuildPaths.h"

using namespace tavrel::app;
namespace to = tavrel::options;

namespace {

// Stricter than the options reader, which takes LF alone as well: here a line without CR LF fails
// the test. A closing CR LF adds no empty line at the end, so the size is the true line count.
std::vector<std::string> splitCrLf(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        const auto eol = bytes.find("\r\n", pos);
        // The failure is recorded without stopping the test, and the rest is kept as one line so
        // that the checks after it can still report.
        if (eol == std::string::npos) {
            ADD_FAILURE() << "line without CR LF at byte " << pos;
            lines.push_back(bytes.substr(pos));
            break;
        }
        lines.push_back(bytes.substr(pos, eol - pos));
        pos = eol + 2;
    }
    return lines;
}

// Undoes splitCrLf. Every line gets its CR LF, the last one too, and an empty list gives an empty
// text.
std::string joinCrLf(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines)
        out += l + "\r\n";
    return out;
}

// 0-based index of the label line of an item in a complete file.
std::size_t labelLine(to::Item item) {
    std::size_t line = 1;
    for (int n = 1; n < to::itemNumber(item); ++n)
        line += 1 + static_cast<std::size_t>(to::valueLineCount(to::optionItem(n)));
    return line;
}

// Gives an empty list when the file cannot be opened, so callers have to check the size before
// they index it.
std::vector<std::string> readLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// A file whose value line(s) of one item are replaced.
std::string withValue(const std::string& bytes, to::Item item, const std::vector<std::string>& values) {
    // Lines are overwritten, not inserted, so the later items stay where the reader expects them.
    // `values` may be shorter than the item's lines, and the rest then stays as it was, but it
    // must not be longer or it would run into the next label.
    auto lines = splitCrLf(bytes);
    const std::size_t first = labelLine(item) + 1;
    for (std::size_t i = 0; i < values.size(); ++i)
        lines[first + i] = values[i];
    return joinCrLf(lines);
}

// Starting from the initial values makes an item that was not read recognizable: it still holds
// its initial value.
OptionValues read(const std::string& bytes, char sep = '.', bool batch = false) {
    OptionValues v = OptionValues::initial();
    readOptionsText(v, bytes, {sep, batch});
    return v;
}

// Whether the item holds the same value in both stores.
bool sameItem(OptionValues& a, OptionValues& b, to::Item item) {
    // The stores are taken by non-const reference because a slot holds pointers through which the
    // value may be changed. Both slots belong to the same item and so have the same pointer set,
    // which is why testing x alone is enough.
    const auto x = a.itemSlots(item).current;
    const auto y = b.itemSlots(item).current;
    if (x.u16)
        return *x.u16 == *y.u16;
    if (x.i32)
        return *x.i32 == *y.i32;
    if (x.text)
        return *x.text == *y.text;
    if (x.cuts)
        return *x.cuts == *y.cuts;
    // An item without a place in the store has nothing that could differ.
    return true;
}

// A store whose values differ from the initial ones almost everywhere (all
// within range), for round trips and partial reads.
OptionValues unusualValues(char sep) {
    // Writes the reals below in the user's notation: with a comma as `sep`, "2.5" is held as
    // "2,5". The file made from the store has to come out the same whatever `sep` is.
    const auto r = [sep](std::string text) {
        for (auto& c : text)
            if (c == '.')
                c = sep;
        return text;
    };
    OptionValues v = OptionValues::initial();
    // Single bytes above 127 that are not valid UTF-8, to show that texts pass through
    // unconverted. The escape ends at the t, which is no hexadecimal digit.
    v.Description = "Dune meadows, run \xE9t\xE9 2";
    v.TransOption = 5;
    v.PowerPValue = r("0.5");
    v.RelativizeOptions.RelPValue = r("2.5");
    v.RelativizeOptions.RowCol = 1;
    v.NValue = "3";
    v.MulAddOptions.Constant = r("-2.5");
    v.RowColOutliersOption = 3;
    v.OutlierOptions.OutliersOption = 1;
    v.OutlierOptions.Cutoff = r("3.5");
    v.ClusterOptions.ClustrInfo = 2;
    v.ClusterOptions.ClustrMethod = 3;
    v.ClusterGroupOptions.GroupLevel = "4";
    v.ClusterGroupOptions.GroupName = "Groups 4";
    v.ClustrBetaValue = r("-0.5");
    v.ImportName = "/data/my dune/file one.csv";
    v.NmsOptions.Axes = "5";
    v.NmsOptions.MaxIterations = "400";
    v.NmsOptions.StepLength = r("2.5");
    v.NmsOptions.NMSRandomSeeds = "4321";
    v.NmsOptions.NMSStable = r("0.00001");
    v.NmsOptions.NmsRandomizationRuns = "99";
    v.MrppOptions.MRPPWeight = 3;
    v.MrppOptions.MRPPDistance = 7;
    v.TwinspanOptions.TwinSpanCutLevel = 3;
    // Four levels are left empty, since an empty level has to come back empty and not as a zero.
    v.TwinspanOptions.NineUserCutLevels = {r("0.0"), r("0.5"), r("2.0"), r("5.0"), r("10.0"), "", "", "", ""};
    v.NmsScoresOptions.Limit = r("12.5");
    v.NmsScoresOptions.UserFlag = "100"; // held without a point: written "100."
    v.BlockedMrppOptions.BMRPPDistance = 7;
    v.DistributionsOptions.LognormalConstant = r("0.01");
    v.DistributionsOptions.FixedPercent = r("12.5");
    v.TreeDataOptions.TreeCutOff = r("1.5");
    v.DcaOptions.DcaThreshold = r("0.5");
    v.IndicatorOptions.IndicatorGroupSize = r("0.25");
    v.PerMANOVAOptions.PerMANOVARandomSeeds = "17";
    v.PerMANOVAOptions.PerMANOVAFactor1 = "Treatment";
    v.Axes1stFile = 2;
    v.Axes2ndFile = 3;
    v.FunctionalDiversityOptions.DoQ = 0;
    v.FunctionalDiversityOptions.ListCWM = 1;
    v.SpeciesAreaOptions.Replicates = "1000";
    v.AppendAugmentOptions.QuantitativeValue = "-1";
    v.AppendAugmentOptions.CategoricalValue = "Absent";
    v.RdaOptions.dbRDA = 7;
    v.LogOptions.LogForm = 2;
    v.LogOptions.LogBase = 1;
    return v;
}

} // namespace

TEST(OptionsFileWriter, FreshFileHas685LinesWithTheTranscribedLabels) {
    const std::string bytes = formatOptionsFile(OptionValues::factory(), '.');
    const auto lines = splitCrLf(bytes);
    // The version line, a label and a value for each of 334 items, eight more lines for the nine
    // cut levels, and eight second lines of seed items: 1 + 668 + 8 + 8 = 685.
    ASSERT_EQ(lines.size(), 685u);
    EXPECT_EQ(lines[0], "7.04");

    // The label list has one label per line in item order, so item n is at index n - 1. The size
    // is asserted first because a missing list would read as empty.
    const auto golden = readLines(std::string(TAVREL_TEST_DATA_DIR) + "/option_labels.txt");
    ASSERT_EQ(golden.size(), 334u);
    for (int n = 1; n <= 334; ++n)
        EXPECT_EQ(lines[labelLine(to::itemAt(n))], golden[static_cast<std::size_t>(n - 1)]) << "item " << n;
}

TEST(OptionsFileWriter, FactoryValueLinesAreTheDefaultsRecords) {
    // The values are those of the file, not the held ones. NMSAutopilot is held as 0 in the
    // defaults record and written as 1, and UserFlag gets a point because it is a real, while
    // NMSRealRuns, a text, stays "100".
    const auto lines = splitCrLf(formatOptionsFile(OptionValues::factory(), '.'));
    struct Case {
        to::Item item;
        std::vector<std::string> values;
    };
    // Written by hand from the item tables and the NMS factory exceptions.
    const std::vector<Case> cases = {
        {to::Item::Description, {""}},
        {to::Item::TransOption, {"0"}},
        {to::Item::PowerPValue, {"0."}},
        {to::Item::RelPValue, {"1."}},
        {to::Item::Constant, {""}},
        {to::Item::Combine, {""}},
        {to::Item::Entity, {""}},
        {to::Item::RowColOutliersOption, {"1"}},
        {to::Item::RowColOption, {"3"}},
        {to::Item::OutliersOption, {"4"}},
        {to::Item::Cutoff, {"2.0"}},
        {to::Item::ClustrInfo, {"2"}},
        {to::Item::ClustrBetaValue, {"-.25"}},
        {to::Item::Axes60, {"3"}},
        {to::Item::MaxIterations, {"500"}},
        {to::Item::Reduction, {"1"}},
        {to::Item::StepLength, {".20"}},
        {to::Item::ListStress, {"1"}},
        {to::Item::Rotation, {"3"}},
        {to::Item::NMSRandomSeeds, {"", "0"}},
        {to::Item::NmsRandomizationRuns, {"249"}},
        {to::Item::NineUserCutLevels, {"", "", "", "", "", "", "", "", ""}},
        {to::Item::Limit, {"5."}},
        {to::Item::UserFlag, {"100."}},
        {to::Item::BMRPPDistance, {"4"}},
        {to::Item::BcordGraphCol, {"1"}},
        {to::Item::NMSGraphCol, {"2"}},
        {to::Item::NMSRealRuns, {"100"}},
        {to::Item::NMSStable, {"0.000001"}},
        {to::Item::NMSLastN, {"10"}},
        {to::Item::NMSAutopilot, {"1"}},
        {to::Item::LognormalConstant, {"1."}},
        {to::Item::PerMANOVARandomSeeds, {""}},
        {to::Item::PerMANOVARandomizationTest, {"2"}},
        {to::Item::PerMANOVARandomizationRuns, {"4999"}},
        {to::Item::FixedPercent, {"15."}},
        {to::Item::IndicatorGroupSize, {"0.5"}},
        {to::Item::NmsTieHandling, {"2"}},
        {to::Item::Axes1stFile, {"0"}},
        {to::Item::QuantitativeValue, {"0"}},
        {to::Item::CategoricalValue, {"Missing"}},
        {to::Item::Second305, {"10"}},
        {to::Item::Traits306, {"10"}},
        {to::Item::DoQ, {"1"}},
        {to::Item::NonEuclidAdj, {"2"}},
        {to::Item::Replicates, {"500"}},
        {to::Item::IncludeDistanceCurves, {"2"}},
    };
    for (const auto& c : cases) {
        // The first value line is the one after the label. An item with several lines is compared
        // line by line, so an empty seed must still be followed by its "0".
        const std::size_t first = labelLine(c.item) + 1;
        for (std::size_t i = 0; i < c.values.size(); ++i)
            EXPECT_EQ(lines[first + i], c.values[i]) << "item " << to::itemNumber(c.item) << " line " << i;
    }
    // Item 207 has no second line: item 208's label follows its seed.
    EXPECT_EQ(lines[labelLine(to::Item::PerMANOVARandomSeeds) + 2], "PerMANOVARandomizationTest 1, 2, 2");
}

TEST(OptionsFileWriter, ValueLinesFollowEachKindAtTheirPositions) {
    // Changes at least one item of each numeric kind, and items before and after the seeds and cut
    // levels, so that both a wrong offset and a wrong line count show up below.
    OptionValues v = OptionValues::initial();
    v.RelativizeOptions.RowCol = 0;      // choice: held from 0, written from 1
    v.ClusterOptions.ClustrMethod = 7;   // last choice of eight
    v.OutlierOptions.OutliersOption = 1; // held + 4
    v.RowColOutliersOption = 3;          // integer: as held
    v.Axes1stFile = 2;                   // 32-bit integer
    v.NmsOptions.NMSRandomSeeds = "123"; // seed then "0"
    v.PerMANOVAOptions.PerMANOVARandomSeeds = "77";
    v.RdaOptions.RdaRandomSeeds = "9999";
    v.TwinspanOptions.NineUserCutLevels = {"0", ".02", "0.05", "1", "", "20", "", "", "1000000"};
    v.FunctionalDiversityOptions.DoFDis = 0;
    const auto lines = splitCrLf(formatOptionsFile(v, '.'));
    ASSERT_EQ(lines.size(), 685u);

    // Positions (1-based line numbers) worked out by hand: item n's label is
    // line 2n plus one line for each seed item before it and eight for the
    // cut levels once past item 82.
    struct Case {
        int line;
        std::string text;
    };
    // Typed in by hand instead of computed with labelLine, so a mistake in the item table's line
    // counts cannot cancel itself out.
    const Case cases[] = {
        {10, "RowCol 1, 2, 1=Row 2=Col"},
        {11, "1"},
        {22, "RowColOutliersOption 1, 3, 1=Summary, 2=Outliers, 3=Categorical Counts"},
        {23, "3"},
        {26, "OutliersOption 4, 5, 4"},
        {27, "5"},
        {41, "8"}, // item 20
        {142, "NMSRandomSeeds 1, 9999"},
        {143, "123"},
        {144, "0"},
        {145, "NMSRandomFile"},
        {165, "NineUserCutLevels"},
        {166, "0."},
        {167, ".02"},
        {168, "0.05"},
        {169, "1."},
        {170, ""},
        {171, "20."},
        {174, "1000000."},
        {175, "GroupSize 2, 100, 5"},
        {427, "PerMANOVARandomSeeds 1, 9999"},
        {428, "77"},
        {429, "PerMANOVARandomizationTest 1, 2, 2"},
        {543, "Axes1stFile 1, 3"},
        {544, "2"},
        {581, "RdaRandomSeeds 1, 9999"},
        {582, "9999"},
        {583, "0"},
        {668, "DoFDis 0, 1, 1"},
        {669, "0"},
        {684, "IncludeDistanceCurves 1, 2, 2"},
        {685, "2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lines[static_cast<std::size_t>(c.line - 1)], c.text) << "line " << c.line;
}

// A line end inside a text would shift all later items for the reader, so the LF and the CR are
// each written as a blank. Double and trailing blanks are the user's own and stay.
TEST(OptionsFileWriter, TextsKeepTheirBytesButNeverBreakTheLineLayout) {
    OptionValues v = OptionValues::initial();
    v.Description = "Caf\xE9 plots  with blanks ";
    v.ExportName = "/tmp/odd\nname\r.qel";
    const auto lines = splitCrLf(formatOptionsFile(v, '.'));
    ASSERT_EQ(lines.size(), 685u);
    // Index 2 is the value line of item 1, after the version line and the label.
    EXPECT_EQ(lines[2], "Caf\xE9 plots  with blanks ");
    EXPECT_EQ(lines[labelLine(to::Item::ExportName) + 1], "/tmp/odd name .qel");
}

TEST(OptionsFileRoundTrip, GermanLocaleGivesIdenticalBytesAndValues) {
    const OptionValues original = unusualValues(',');
    // The store holds commas but the file must hold points, as the lines checked below show. The
    // libraries that read the file do not know the user's separator.
    const std::string first = formatOptionsFile(original, ',');
    const auto lines = splitCrLf(first);
    // Held as "3,5".
    EXPECT_EQ(lines[labelLine(to::Item::Cutoff) + 1], "3.5");
    EXPECT_EQ(lines[labelLine(to::Item::Limit) + 1], "12.5");
    EXPECT_EQ(lines[labelLine(to::Item::UserFlag) + 1], "100.");
    EXPECT_EQ(lines[labelLine(to::Item::NineUserCutLevels) + 2], "0.5");

    // Writing, reading and writing again must give the same bytes, and a second reading the same
    // store, so that repeated saving and loading does not wear the values down.
    OptionValues once = read(first, ',');
    const std::string second = formatOptionsFile(once, ',');
    EXPECT_EQ(second, first);
    OptionValues twice = read(second, ',');
    EXPECT_TRUE(once == twice);

    // Every item read back holds what was written; the items the program
    // sets itself are not read and keep their initial values.
    OptionValues expected = original;
    OptionValues fresh = OptionValues::initial();
    for (const auto& item : to::optionItems()) {
        // Reading here is outside a batch, so the items kept for batches are left alone just like
        // those that are not read at all.
        if (item.read == to::ReadRule::NotRead || item.read == to::ReadRule::BatchOnly) {
            EXPECT_TRUE(sameItem(once, fresh, to::itemAt(item.number))) << item.number;
            continue;
        }
        // This is UserFlag. Its held "100" comes back as "100,", which a comparison of texts would
        // refuse, so it is checked by itself after the loop.
        if (item.number == 141)
            continue;
        EXPECT_TRUE(sameItem(once, expected, to::itemAt(item.number))) << item.number;
    }
    // A real held as 100 comes back as the same number in the same notation.
    EXPECT_EQ(once.NmsScoresOptions.UserFlag, "100,");
}

TEST(OptionsFileRoundTrip, EveryValueADialogMayStoreSurvives) {
    // For each item, the ends of its accepted range and a few values the
    // set-up dialogs store, written and read back one item at a time.
    int checked = 0;
    for (const auto& item : to::optionItems()) {
        // Items read only in a batch stay in the test: the readings below pass `true` for the
        // batch flag.
        if (item.read == to::ReadRule::NotRead || item.kind == to::ProgramKind::NotUsed)
            continue;
        OptionValues v = OptionValues::initial();
        // The slot points into `v`, so storing through it below changes the store that is then
        // written. `v` must not be replaced while the slot is in use.
        OptionSlot slot = v.itemSlots(item.number).current;
        std::vector<std::string> texts;
        std::vector<long long> wholes;
        switch (item.kind) {
        case to::ProgramKind::Choice:
        case to::ProgramKind::OffsetChoice:
        case to::ProgramKind::Integer:
        case to::ProgramKind::Integer32:
            // Runs over the numbers of the file and turns each accepted one into its held form.
            // OutliersOption goes from 4 to 5 with an offset of 4, which gives the held values 0
            // and 1.
            for (long long f = static_cast<long long>(item.min); f <= static_cast<long long>(item.max); ++f)
                if (to::acceptsWhole(item, f))
                    wholes.push_back(f - to::writeOffset(item));
            break;
        case to::ProgramKind::ShortText:
        case to::ProgramKind::SeedPair:
            // Numeric texts are tried at the ends of their range, with the upper end left out
            // where there is none. The empty text is tried only where the item accepts it, as it
            // would otherwise come back as the fallback.
            if (item.numericText) {
                texts.push_back(std::to_string(static_cast<long long>(item.min)));
                if (item.hasMax)
                    texts.push_back(std::to_string(static_cast<long long>(item.max)));
                if (item.emptyAccepted)
                    texts.push_back("");
            } else {
                texts = {"", "Name with 12", "x"};
            }
            break;
        case to::ProgramKind::LongText:
            texts = {"", "/home/a user/data set (1).qel", "\xC9t\xE9"};
            break;
        case to::ProgramKind::Real:
            // Each has its point already, so the writer adds nothing and the held text can be
            // compared as it is.
            texts = {"0.5", "1.", "1.0"};
            break;
        case to::ProgramKind::CutLevels:
            texts = {"0.02", "1000000.", ""};
            break;
        case to::ProgramKind::NotUsed:
            break;
        }
        for (const long long w : wholes) {
            // Among the whole-number kinds, a slot without the 16-bit pointer is an Integer32 one.
            if (slot.u16)
                *slot.u16 = static_cast<std::uint16_t>(w);
            else
                *slot.i32 = static_cast<std::int32_t>(w);
            OptionValues back = read(formatOptionsFile(v, '.'), '.', true);
            EXPECT_TRUE(sameItem(back, v, to::itemAt(item.number))) << item.number << " held " << w;
            ++checked;
        }
        for (const auto& t : texts) {
            // Reals outside the item's range are passed over, as reading would replace them. Cut
            // levels get the same text in all nine places. Other texts are first cut to the item's
            // capacity, where 0 stands for no limit, since a longer one could not come back whole.
            if (item.kind == to::ProgramKind::Real) {
                if (!to::acceptsReal(item, *to::parseReal(t)))
                    continue;
                *slot.text = t;
            } else if (item.kind == to::ProgramKind::CutLevels) {
                slot.cuts->fill(t);
            } else {
                *slot.text = t.substr(0, item.capacity ? item.capacity : t.size());
            }
            OptionValues back = read(formatOptionsFile(v, '.'), '.', true);
            EXPECT_TRUE(sameItem(back, v, to::itemAt(item.number))) << item.number << " held '" << t << "'";
            ++checked;
        }
    }
    // Guards the loops themselves: if a changed item table made them skip nearly everything, the
    // test would otherwise pass without testing.
    EXPECT_GT(checked, 700);

    // Values of particular dialogs that lay outside the old reading ranges,
    // and values that used to be cut on storing.
    struct Held {
        to::Item item;
        std::string text; // texts and reals
    };
    const Held held[] = {
        {to::Item::Axes60, "4"},
        {to::Item::Axes60, "6"},
        {to::Item::StepLength, "5"},
        {to::Item::StepLength, "0.5"},
        {to::Item::NMSStable, "99"},
        {to::Item::NMSStable, "0.000001"},
        {to::Item::Limit, "12.5"},
        {to::Item::Limit, "0"},
        {to::Item::Limit, "50"},
        {to::Item::UserFlag, "99.5"},
        {to::Item::UserFlag, "100"},
        {to::Item::IndicatorGroupSize, "0.25"},
        {to::Item::FixedPercent, "12.5"},
        {to::Item::Cutoff, "0.001"},
        {to::Item::ClustrBetaValue, "0.999999"},
        // The ends of the indicator group size and the DCA threshold, and
        // the polar ordination's axes that its set-up accepts.
        {to::Item::IndicatorGroupSize, "0"},
        {to::Item::IndicatorGroupSize, "1"},
        {to::Item::DcaThreshold, "1"},
        {to::Item::DcaThreshold, "0.125"},
        {to::Item::Axes91, "9"},
        {to::Item::ListResidual, "9"},
        {to::Item::BcordNSEPA, "9"},
        {to::Item::DcaSegments, "14"},
        {to::Item::DcaSegments, "50"},
    };
    for (const auto& h : held) {
        OptionValues v = OptionValues::initial();
        *v.itemSlots(h.item).current.text = h.text;
        OptionValues back = read(formatOptionsFile(v, '.'));
        // The writer gives a real without a point one at its end, and reading keeps it: UserFlag
        // "100" comes back as "100.", while Axes60 "4" is no real and stays "4".
        const std::string expected =
            h.text.find('.') == std::string::npos && to::optionItem(h.item).kind == to::ProgramKind::Real
                ? h.text + "."
                : h.text;
        EXPECT_EQ(*back.itemSlots(h.item).current.text, expected) << to::itemNumber(h.item);
    }
    struct Choice {
        to::Item item;
        std::uint16_t held;
    };
    // Held values, one less than in the file: ClustrInfo 2 is written as 3 and BMRPPDistance 7 as
    // 8.
    const Choice choices[] = {{to::Item::ClustrInfo, 2},    {to::Item::MRPPWeight, 2},
                              {to::Item::MRPPWeight, 3},    {to::Item::BMRPPDistance, 3},
                              {to::Item::BMRPPDistance, 7}, {to::Item::Main185, 5},
                              {to::Item::BcordEndPoint, 3}, {to::Item::PerMANOVADesign, 4}};
    for (const auto& c : choices) {
        OptionValues v = OptionValues::initial();
        *v.itemSlots(c.item).current.u16 = c.held;
        OptionValues back = read(formatOptionsFile(v, '.'));
        EXPECT_EQ(*back.itemSlots(c.item).current.u16, c.held) << to::itemNumber(c.item);
    }
}

// The fallback is the item's own and need not be its initial value: MaxIterations starts at 500
// but falls back to 250, and NMSLastN starts at 10 but falls back to 15.
TEST(OptionsFileReader, ValueLinesThatFailTheirCheckTakeTheItemsFallback) {
    const std::string base = formatOptionsFile(OptionValues::initial(), '.');
    struct Text {
        to::Item item;
        std::vector<std::string> lines;
        std::string held;
    };
    // The order of cutting and checking decides the result. A seed is cut first, so "10000"
    // becomes 1000 and is in range. A real is checked as written and cut afterwards, so "12.3456"
    // passes and is held as "12.34".
    const Text texts[] = {
        {to::Item::NMSRandomSeeds, {"12345", "0"}, "1234"}, // cut to four characters, then in range
        {to::Item::NMSRandomSeeds, {"0", "0"}, ""},
        {to::Item::NMSRandomSeeds, {"x", "0"}, ""},
        {to::Item::PerMANOVARandomSeeds, {"10000"}, "1000"},
        {to::Item::NmsRandomizationRuns, {"0"}, "249"}, // the NMS defaults record's run count
        {to::Item::NmsRandomizationRuns, {"abc"}, "249"},
        {to::Item::PcaRandomizationRuns, {"0"}, "999"},
        {to::Item::PerMANOVARandomizationRuns, {"16000"}, "4999"},
        {to::Item::RelPValue, {"0.00009"}, "1"},
        {to::Item::RelPValue, {"9.1"}, "1"},
        {to::Item::RelPValue, {"0.0001"}, "0.0001"},
        {to::Item::MaxIterations, {"1000"}, "250"},
        {to::Item::MaxIterations, {"250"}, "250"},
        {to::Item::Replicates, {"1"}, "500"},
        {to::Item::Replicates, {"1000"}, "1000"},
        {to::Item::FixedPercent, {"12.3456"}, "12.34"}, // cut after its range check
        {to::Item::IndicatorGroupSize, {"0.12345"}, "0.12"},
        {to::Item::ClustrBetaValue, {"x"}, "-0.25"},
        {to::Item::Constant, {""}, ""},
        {to::Item::Constant, {"200000."}, ""},
        {to::Item::QuadratSize, {""}, ""},
        {to::Item::LognormalConstant, {"-1."}, "1"},
        // Cut to eight characters the number would lose two of its digits:
        // the same number is held in a form that fits.
        {to::Item::LognormalConstant, {"5000000000."}, "5e+09"},
        {to::Item::FixedPercent, {"9.9E+01"}, "99"},
        {to::Item::NValue, {"0"}, "1"},
        {to::Item::NValue, {"70000"}, "70000"},
        {to::Item::GroupLevel, {""}, ""},
        {to::Item::GroupLevel, {"0"}, ""},
        {to::Item::Axes60, {"7"}, "2"},
        {to::Item::NMSLastN, {"1"}, "15"},
        {to::Item::Divisions, {"13"}, "6"}, // TWINSPAN divides no deeper than 12 levels
        {to::Item::Divisions, {"12"}, "12"},
        {to::Item::CategoricalValue, {"Absent value"}, "Absent value"},
    };
    for (const auto& t : texts) {
        OptionValues v = read(withValue(base, t.item, t.lines));
        EXPECT_EQ(*v.itemSlots(t.item).current.text, t.held)
            << "item " << to::itemNumber(t.item) << " line '" << t.lines[0] << "'";
    }

    struct Whole {
        to::Item item;
        std::string line;
        long long held;
    };
    // `line` is the number in the file and `held` what the store has after the offset is taken
    // off: OutliersOption "5" gives 1, while "6" is out of range and falls back to 0. A trailing
    // blank spoils a number: ClustrMethod "2 " would be held as 1 but takes its fallback 5.
    const Whole wholes[] = {
        {to::Item::TransOption, "9", 1},          {to::Item::TransOption, "23", 1},
        {to::Item::TransOption, "30", 1},         {to::Item::TransOption, "0", 0},
        {to::Item::TransOption, "5", 5},          {to::Item::RowColOutliersOption, "3", 3},
        {to::Item::RowColOutliersOption, "0", 1}, {to::Item::RowColOutliersOption, "4", 1},
        {to::Item::OutliersOption, "3", 0},       {to::Item::OutliersOption, "6", 0},
        {to::Item::OutliersOption, "5", 1},       {to::Item::Axes1stFile, "4", 1},
        {to::Item::Axes1stFile, "3", 3},          {to::Item::Axes1stFile, "0", 0},
        {to::Item::ListTraitDist, "2", 0},        {to::Item::Second305, "12", 0},
        {to::Item::Traits306, "12", 9},           {to::Item::ClustrInfo, "3", 2},
        {to::Item::ClustrInfo, "4", 0},           {to::Item::BMRPPDistance, "8", 7},
        {to::Item::BMRPPDistance, "3", 3},        {to::Item::TwinSpanCutLevel, "", 0},
        {to::Item::RowColOption, "x", 1},         {to::Item::RowCol, " 2", 1},
        {to::Item::ClustrMethod, "2 ", 5},
    };
    for (const auto& w : wholes) {
        OptionValues v = read(withValue(base, w.item, {w.line}));
        const auto slot = v.itemSlots(w.item).current;
        // The wider type takes both the 16-bit and the 32-bit values without changing them.
        const long long held = slot.u16 ? *slot.u16 : *slot.i32;
        EXPECT_EQ(held, w.held) << "item " << to::itemNumber(w.item) << " line '" << w.line << "'";
    }

    // The nine levels are judged one by one. "abc" and "1.5." are no numbers and become "0", an
    // empty level stays empty, and "0.5" is held with the user's comma. A bad level leaves its
    // neighbours as they are.
    OptionValues cuts = read(
        withValue(base, to::Item::NineUserCutLevels, {"0.5", "abc", "", "7", "1.5.", "", "", "", "-2"}), ',');
    const CutLevelTexts expected = {"0,5", "0", "", "7", "0", "", "", "", "-2"};
    EXPECT_EQ(cuts.TwinspanOptions.NineUserCutLevels, expected);
}

TEST(OptionsFileReader, ItemsTheProgramSetsItselfAreNotReadBack) {
    const std::string base = formatOptionsFile(unusualValues('.'), '.');
    // The lines put in differ from the initial values, so an item that was read after all would
    // show in the comparisons with `fresh`.
    std::string file = base;
    file = withValue(file, to::Item::MatrixOption, {"4"});
    file = withValue(file, to::Item::ExecutablePath, {"/elsewhere"});
    file = withValue(file, to::Item::CCA, {"2"});
    file = withValue(file, to::Item::Multiply, {"3"});
    file = withValue(file, to::Item::AppendToResults, {"1"});
    file = withValue(file, to::Item::Main312, {"/data/main.qel"});
    file = withValue(file, to::Item::DCARA, {"2"});
    OptionValues v = read(file);
    const OptionValues fresh = OptionValues::initial();
    EXPECT_EQ(v.MatrixOption, fresh.MatrixOption);
    EXPECT_EQ(v.ExecutablePath, fresh.ExecutablePath);
    EXPECT_EQ(v.CCA, fresh.CCA);
    EXPECT_EQ(v.MultiplyOptions.Multiply, fresh.MultiplyOptions.Multiply);
    EXPECT_EQ(v.AppendToResults, fresh.AppendToResults);
    EXPECT_EQ(v.MainMatrix, fresh.MainMatrix);
    EXPECT_EQ(v.DCARA, 0); // outside a batch
    // The same file read as a batch does set the item, and there it is checked: 4 is refused and
    // gives 0.
    EXPECT_EQ(read(file, '.', true).DCARA, 2);
    EXPECT_EQ(read(withValue(base, to::Item::DCARA, {"4"}), '.', true).DCARA, 0);
}

TEST(OptionsFileReader, AShortFileSetsOnlyItsLeadingItems) {
    const OptionValues source = unusualValues('.');
    const auto lines = splitCrLf(formatOptionsFile(source, '.'));
    // The version line and items 1 to 40, no seed or cut levels among them.
    const std::vector<std::string> head(lines.begin(), lines.begin() + 81);
    // Starts from the factory values, not the initial ones, so the items past the cut must match a
    // copy taken before reading.
    OptionValues target = OptionValues::factory();
    OptionValues untouched = target;
    OptionValues sourceCopy = source;
    readOptionsText(target, joinCrLf(head), {});
    for (int n = 1; n <= 334; ++n) {
        // Items that the program sets itself, or that only a batch reads, would not take the
        // file's value and are left out.
        if (to::optionItem(n).read != to::ReadRule::Checked && to::optionItem(n).read != to::ReadRule::AsRead)
            continue;
        if (n <= 40) {
            EXPECT_TRUE(sameItem(target, sourceCopy, to::itemAt(n))) << n;
        } else {
            EXPECT_TRUE(sameItem(target, untouched, to::itemAt(n))) << n;
        }
    }
    // Item 41's label without its value line: item 41 keeps its value too.
    std::vector<std::string> cut = head;
    // Index 81 is the label of item 41: one version line and 40 items of two lines come before it.
    cut.push_back(lines[81]);
    OptionValues partial = OptionValues::factory();
    // Set away from its factory value, so that a reader which took the missing value line as empty
    // or as a fallback would be caught.
    partial.CompactImportOptions.SpeciesList = 1;
    readOptionsText(partial, joinCrLf(cut), {});
    EXPECT_EQ(partial.CompactImportOptions.SpeciesList, 1);
    // Defaults records are never touched by reading.
    EXPECT_EQ(target.DefaultNmsOptions, untouched.DefaultNmsOptions);
}

TEST(OptionsFileReader, EmptyFileEmptiesOnlyTheTitle) {
    OptionValues v = unusualValues('.');
    OptionValues before = v;
    readOptionsText(v, "", {});
    EXPECT_EQ(v.Description, "");
    // With the title cleared in the copy as well, the comparison of whole stores shows that no
    // other field was touched.
    before.Description.clear();
    EXPECT_TRUE(v == before);
}

TEST(OptionsFileReader, ReadingStopsAfterTheLastItemOfAProjectFile) {
    const OptionValues source = unusualValues('.');
    // The lines added after the last item stand for the rest of a project file. The reader has to
    // stop by its item count, as nothing in the options part marks its end.
    const std::string project = formatOptionsFile(source, '.') + "[Settings]\r\nMain=/x.qel\r\n1\r\n2\r\n";
    OptionValues v = read(project);
    OptionValues expected = read(formatOptionsFile(source, '.'));
    EXPECT_TRUE(v == expected);
    // LF line ends are read as well.
    std::string lf = formatOptionsFile(source, '.');
    // Erasing the CR leaves the LF in place, and the search starts again until no CR LF is left.
    for (std::size_t p; (p = lf.find("\r\n")) != std::string::npos;)
        lf.erase(p, 1);
    EXPECT_TRUE(read(lf) == expected);
}

// Even without a file the held reals must follow the user's separator, because the initial texts
// have points.
TEST(OptionsFileReader, MissingFileOnlyLocalizesTheInitialReals) {
    testsupport::TempDir dir;
    OptionValues v = OptionValues::initial();
    EXPECT_EQ(ReadOptionsFile(v, dir.file("none.opt").string(), {',', false}), OptionsReadOutcome::NotOpened);
    EXPECT_EQ(v.OutlierOptions.Cutoff, "2,0");
    EXPECT_EQ(v.ClustrBetaValue, "-,25");
    EXPECT_EQ(v.NmsOptions.StepLength, ",20");
    EXPECT_EQ(v.NmsOptions.NMSStable, "0,000001");
    EXPECT_EQ(v.IndicatorOptions.IndicatorGroupSize, "0,5");
    // The whole store is compared, which shows that these five texts are the only ones changed:
    // other texts are not taken for numbers.
    OptionValues expected = OptionValues::initial();
    expected.OutlierOptions.Cutoff = "2,0";
    expected.ClustrBetaValue = "-,25";
    expected.NmsOptions.StepLength = ",20";
    expected.NmsOptions.NMSStable = "0,000001";
    expected.IndicatorOptions.IndicatorGroupSize = "0,5";
    EXPECT_TRUE(v == expected);

    OptionValues dotted = OptionValues::initial();
    // With the default settings there is nothing to replace, so the store stays equal to the
    // initial one.
    EXPECT_EQ(ReadOptionsFile(dotted, dir.file("none.opt").string(), {}), OptionsReadOutcome::NotOpened);
    EXPECT_TRUE(dotted == OptionValues::initial());
}

TEST(OptionsFileIo, WriteReplacesTheFileAndLeavesNoTemporaryBehind) {
    testsupport::TempDir dir;
    const auto target = dir.file(tavrel::workfiles::OptionsFile);
    // An older file at the target shows that it is replaced as a whole and not appended to or
    // partly overwritten.
    testsupport::writeFileBytes(target, "old contents");
    const OptionValues v = unusualValues('.');
    const auto result = WriteOptionsFile(v, target.string(), '.');
    ASSERT_TRUE(result.ok) << result.message;
    EXPECT_EQ(testsupport::readFileBytes(target), formatOptionsFile(v, '.'));
    int files = 0;
    // The iterator gives the folder's entries without "." and "..", so a count of 1 means that the
    // target is alone there.
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path()))
        ++files;
    EXPECT_EQ(files, 1);

    OptionValues back = OptionValues::initial();
    EXPECT_EQ(ReadOptionsFile(back, target.string(), {}), OptionsReadOutcome::Read);
    EXPECT_EQ(back.Description, v.Description);
}

TEST(OptionsFileIo, FailedWriteIsReportedAndKeepsTheOldFile) {
    testsupport::TempDir dir;
    // The parent folder does not exist and the writer must not create it. The message has to name
    // the full path so that the user can see which file failed.
    const auto missingFolder = dir.path() / "no such folder" / tavrel::workfiles::OptionsFile;
    const auto result = WriteOptionsFile(OptionValues::initial(), missingFolder.string(), '.');
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.message.find(missingFolder.string()), std::string::npos);

    // A target that cannot be replaced (a folder of that name) fails too and
    // is left as it was, with no temporary file beside it.
    const auto blocked = dir.file("blocked.opt");
    std::filesystem::create_directory(blocked);
    // A file inside keeps the folder from being removed as an empty one to make room for the
    // options file.
    testsupport::writeFileBytes(blocked / "keep", "x");
    EXPECT_FALSE(WriteOptionsFile(OptionValues::initial(), blocked.string(), '.').ok);
    EXPECT_EQ(testsupport::readFileBytes(blocked / "keep"), "x");
    int entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path()))
        ++entries;
    // The iterator does not go into the blocked folder, so "keep" is not counted. A temporary file
    // left behind would make this 2.
    EXPECT_EQ(entries, 1);
}

TEST(OptionsFileIo, BuildWritesTheFactoryFileIntoTheProgramFolder) {
    const auto path = std::filesystem::path(TAVREL_PROGRAM_DIR) / tavrel::workfiles::DefaultOptionsFile;
    const std::string bytes = testsupport::readFileBytes(path);
    // An empty result is checked first, with the path in the message, since the line count alone
    // would not tell where the file was looked for.
    ASSERT_FALSE(bytes.empty()) << path;
    EXPECT_EQ(splitCrLf(bytes).size(), 685u);
    // Restoring the factory settings over a changed store gives the
    // factory values for every item that is read back.
    OptionValues v = unusualValues('.');
    ASSERT_EQ(ReadOptionsFile(v, path.string(), {}), OptionsReadOutcome::Read);
    OptionValues factory = OptionValues::factory();
    for (const auto& item : to::optionItems()) {
        // The other items are not read outside a batch, so the changed store says nothing about
        // them.
        if (item.read != to::ReadRule::Checked && item.read != to::ReadRule::AsRead)
            continue;
        if (item.kind == to::ProgramKind::Real) {
            // "15" comes back as "15.", the same number.
            const auto& got = *v.itemSlots(item.number).current.text;
            const auto& want = *factory.itemSlots(item.number).current.text;
            EXPECT_EQ(to::parseReal(got), to::parseReal(want)) << item.number;
            continue;
        }
        EXPECT_TRUE(sameItem(v, factory, to::itemAt(item.number))) << item.number;
    }
}

namespace {

// Every held value set apart from every other: a choice holds its item
// number, a whole number three times it, a text names its item. A value
// that lands in another item's line shows in the written text.
OptionValues everyItemMarked() {
    // The marks ignore the items' ranges, which is possible because the store is only written:
    // reading it back would replace many of them by fallbacks.
    OptionValues v = OptionValues::factory();
    for (int n = 1; n <= to::ItemCount; ++n) {
        const OptionSlot s = v.itemSlots(n).current;
        // Items without a place have no pointer set and are passed over by all four tests.
        if (s.u16)
            *s.u16 = static_cast<std::uint16_t>(n);
        if (s.i32)
            *s.i32 = 3 * n;
        if (s.text)
            *s.text = "t" + std::to_string(n);
        // Each level adds its own index to the item number, so item 82 holds "82.0" to "82.8" and
        // two swapped levels show as well.
        if (s.cuts)
            for (std::size_t i = 0; i < s.cuts->size(); ++i)
                (*s.cuts)[i] = std::to_string(n) + "." + std::to_string(i);
    }
    return v;
}

// Read as raw bytes, since the comparison includes the CR LF line ends and the bytes above 127.
std::string dataFile(const std::string& name) {
    return testsupport::readFileBytes(std::filesystem::path(TAVREL_TEST_DATA_DIR) / name);
}

} // namespace

// The written files, byte for byte, as the program wrote them before the
// records were described field by field: the factory settings, a store of
// unusual values, and a store in which every item holds its own mark.
TEST(OptionsFileGolden, WrittenFilesKeepTheirBytes) {
    EXPECT_EQ(formatOptionsFile(OptionValues::factory(), '.'), dataFile("options_factory.opt"));
    EXPECT_EQ(formatOptionsFile(unusualValues('.'), '.'), dataFile("options_unusual.opt"));
    EXPECT_EQ(formatOptionsFile(everyItemMarked(), '.'), dataFile("options_marked.opt"));
}

TEST(OptionsFileGolden, UnusualFileReadsBackToTheSameBytes) {
    OptionValues v = OptionValues::initial();
    // Items that are not read keep their initial values here, and unusualValues left those at
    // their initial values too. That is why the bytes can match in full.
    readOptionsText(v, dataFile("options_unusual.opt"), {});
    EXPECT_EQ(formatOptionsFile(v, '.'), dataFile("options_unusual.opt"));
}
