// The advisor answers file: its layout with the initial answers, what the
// data-profile library reads from it, and reading that keeps a value whose
// line is damaged or missing.
#include "options/core/AdvisorOptionsFile.h"
#include "options/core/OptionValues.h"
#include "options/core/OptionsFileWriter.h"

#include "datasketch7/ProfileOptionsReader.h"
#include "tavrel/TextLines.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include "session/core/Session.h"

using namespace tavrel::app;
namespace fs = std::filesystem;

namespace {

// Runs in `dir` for as long as it lives.
class InFolder {
  public:
    // The initializer list saves the working folder before the body changes it. Saved after the
    // change, kept_ would hold `dir` and the destructor would lead nowhere else.
    explicit InFolder(const fs::path& dir) : kept_(fs::current_path()) { fs::current_path(dir); }
    // Runs on an early return from a failed ASSERT too, so later tests do not start in a temporary
    // folder.
    ~InFolder() { fs::current_path(kept_); }

  private:
    fs::path kept_;
};

// Index 0 is the version line. Pair n has its label at 2n - 1 and its value at 2n, so pair 9 is
// read from index 18. The index is not checked: `text` must hold that many lines.
std::string valueLine(const std::string& text, int pair) {
    return tavrel::SplitLines(text)[static_cast<std::size_t>(2 * pair)];
}

// Swaps one value line and joins the lines again with CR LF. The line count stays the same, so the
// other pairs keep their positions, provided `line` holds no line end itself.
std::string withValueLine(const std::string& text, int pair, const std::string& line) {
    std::vector<std::string> lines = tavrel::SplitLines(text);
    lines[static_cast<std::size_t>(2 * pair)] = line;
    std::string out;
    for (const auto& l : lines)
        out += l + "\r\n";
    return out;
}

TEST(AdvisorOptionsFile, FreshFileHas107LinesWithTheInitialAnswers) {
    const std::string text = FormatAdvisorOptions(AdvisorOptions(), "Community.qel", "");
    const std::vector<std::string> lines = tavrel::SplitLines(text);
    // One version line and 53 pairs of label and value: 1 + 2 * 53 = 107.
    ASSERT_EQ(lines.size(), 107u);
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
    // The first LF must directly follow the first CR. With no CR LF in the text, npos + 1 wraps to
    // 0 and the comparison fails as well.
    EXPECT_EQ(text.find("\n"), text.find("\r\n") + 1);
    EXPECT_EQ(lines[0], "7.04");
    struct Pair {
        int pair;
        const char* label;
        const char* value;
    };
    const Pair pairs[] = {
        {1, "MainAbundancePresenceData", "1"},
        {2, "MainCountData", ""},
        {3, "SecondAbundancePresenceData", "1"},
        {7, "MainMatrix", "Community.qel"},
        {8, "SecondMatrix", ""},
        {9, "Goal", "1"},
        {10, "Groups", "2"},
        {11, "GroupingVariable", ""},
        {12, "Gradients", "1"},
        {13, "Relationships", "1"},
        {14, "MainDeleteColumns", "3"},
        {26, "MainRelRowMax", "3"},
        {27, "SecondDeleteColumns", "3"},
        {39, "SecondRelRowMax", "3"},
        {40, "BrayCurtis", "3"},
        {51, "UnderlyingModels", "3"},
        {52, "Profiler Main Distance", "1"},
        {53, "Profiler Main Distance", "1"},
    };
    for (const Pair& p : pairs) {
        EXPECT_EQ(lines[static_cast<std::size_t>(2 * p.pair - 1)], p.label) << p.pair;
        EXPECT_EQ(lines[static_cast<std::size_t>(2 * p.pair)], p.value) << p.pair;
    }
}

TEST(AdvisorOptionsFile, TheProfileLibraryReadsWhatTheProgramWrites) {
    testsupport::TempDir dir;
    ASSERT_TRUE(WriteOptionsFile(OptionValues::initial(), (dir.path() / "TAVREL7.OPT").string(), '.'));
    AdvisorOptions& store = tavrel::app::Session::current().advisorOptions();
    // `store` refers to the session's own record, so this copy is what puts the session back as it
    // was for the tests that follow.
    const AdvisorOptions kept = store;
    store = AdvisorOptions();
    store.Profile.MainAbundance = 1;
    store.Profile.MainDistance = 3;    // Euclidean
    store.Profile.SecondDistance = 10; // Gower ignore 0,0
    // Choices are held from 0 and written from 1: this 0 goes out as 1 on pair 51, whose initial
    // answer is 3. In the same way the distances 3 and 10 arrive below as 4 and 11.
    store.Answers.Analyses[11] = 0;
    store.Answers.GroupingVariable = "Treatment";
    ASSERT_TRUE(WriteAdvisorOptions(store, dir.path().string(), "Community.qel", "Environment.qel"));
    store = kept;

    // The library call is given no path, so the working folder has to be the one that holds the
    // two files just written.
    InFolder in(dir.path());
    std::int32_t ierr = -1, fileCode = -1, row = -1;
    datasketch::ProfileOptions read;
    datasketch::READPROFOPTS(ierr, fileCode, row, read);
    ASSERT_EQ(ierr, 0) << "file " << fileCode << " row " << row;
    // advisorInts is indexed by pair number, and the library keeps the numbers as the file has
    // them, without taking the 1 off again.
    EXPECT_EQ(read.advisorInts[1], 2);
    EXPECT_EQ(read.advisorInts[3], 1);
    EXPECT_EQ(read.advisorInts[10], 2);
    EXPECT_EQ(read.advisorInts[14], 3);
    EXPECT_EQ(read.advisorInts[51], 1);
    EXPECT_EQ(read.advisorInts[52], 4);
    EXPECT_EQ(read.advisorInts[53], 11);
    // The name has 13 characters. Comparing 14 takes in one blank after it, which shows that the
    // name ends there and that blanks follow.
    EXPECT_EQ(read.mainPath.substr(0, 14), "Community.qel ");
    EXPECT_EQ(read.secondPath.substr(0, 16), "Environment.qel ");
}

TEST(AdvisorOptionsFile, ReadingGivesBackEveryWrittenValueIncludingTheProfileDistances) {
    AdvisorOptions written;
    written.Profile = {1, 0, 8, 9};
    written.Answers.Goal = 2;
    written.Answers.GroupingVariable = "Grazing";
    written.Answers.SecondTreatments[4] = 0;
    const std::string text = FormatAdvisorOptions(written, "a.qel", "b.qel");
    // Starts from the initial answers, so a changed value that the parser missed would differ from
    // `written`.
    AdvisorOptions read;
    ParseAdvisorOptions(text, read);
    EXPECT_EQ(read, written);
}

TEST(AdvisorOptionsFile, ADamagedOrMissingLineKeepsTheEarlierValue) {
    AdvisorOptions earlier;
    earlier.Answers.Goal = 4;
    // The sound file has 2 for this pair, held as 1. Starting from 0 shows that reading goes on
    // past the damaged line before it.
    earlier.Answers.Groups = 0;
    earlier.Profile.MainDistance = 5;
    earlier.Profile.SecondDistance = 6;
    const std::string good = FormatAdvisorOptions(AdvisorOptions(), "", "");
    struct Case {
        int pair;
        const char* line;
    };
    // Not a number, no answer (0 would be held as 65535 and written as
    // 65536), beyond 16 bits, and trailing text.
    const Case cases[] = {{9, "x"}, {9, "0"}, {9, "65536"}, {9, "2x"}, {9, ""}};
    for (const Case& c : cases) {
        // A fresh copy for each case, so that a value let through by one case cannot hide in the
        // next.
        AdvisorOptions v = earlier;
        ParseAdvisorOptions(withValueLine(good, c.pair, c.line), v);
        EXPECT_EQ(v.Answers.Goal, 4) << c.line;
        EXPECT_EQ(v.Answers.Groups, 1) << c.line; // its own line was sound
        EXPECT_EQ(valueLine(FormatAdvisorOptions(v, "", ""), 9), "5") << c.line;
    }
    // A file that ends after pair 10 leaves the later values as they were.
    std::vector<std::string> lines = tavrel::SplitLines(good);
    std::string shortFile;
    // Indexes 0 to 20 are the version line and pairs 1 to 10. Goal (9) and Groups (10) are
    // therefore read, while the distances on pairs 52 and 53 are missing.
    for (std::size_t i = 0; i <= 20; ++i)
        shortFile += lines[i] + "\r\n";
    AdvisorOptions v = earlier;
    ParseAdvisorOptions(shortFile, v);
    EXPECT_EQ(v.Answers.Goal, 0);
    EXPECT_EQ(v.Answers.Groups, 1);
    EXPECT_EQ(v.Profile.MainDistance, 5);
    EXPECT_EQ(v.Profile.SecondDistance, 6);
}

TEST(AdvisorOptionsFile, MissingFileChangesNothingAndAnUnwritableFolderWritesNothing) {
    testsupport::TempDir dir;
    AdvisorOptions& store = tavrel::app::Session::current().advisorOptions();
    const AdvisorOptions kept = store;
    // 7 is not the initial answer, so a reader that reset the record on finding no file would be
    // noticed.
    store.Answers.Goal = 7;
    ReadAdvisorOptions(store, dir.path().string());
    EXPECT_EQ(store.Answers.Goal, 7);
    EXPECT_FALSE(WriteAdvisorOptions(store, (dir.path() / "no such folder").string(), "", ""));
    store = kept;
}

} // namespace
