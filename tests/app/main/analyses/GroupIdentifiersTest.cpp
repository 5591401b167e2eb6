// The groups of the group tests as the user sees them, from the main
// window's menus through the real libraries: the "Exclude Groups" list after
// the matrices changed (rows deleted, all windows closed and other data
// opened) and the groups the indicator species report names. The reference
// figures come from R (vegan 2.6-4 mrpp with Bray-Curtis distance and
// weight.type 1; labdsv indval) on ade4's jv73 (fish counts of 92 sites on
// 12 rivers, listed here river by river in turn, as field sheets often are)
// and on vegan's varespec with four groups identified 1, 2, 4 and 19.
#include "base/DialogControls.h"
#include "options/core/OptionValues.h"

#include "ColumnAlignment.h"
#include "GoldenText.h"
#include "MainFormFixture.h"
#include "QuietProgress.h"

#include "main/project/TModifiedForm.h"
#include "matrix/core/QelMatrixWriter.h"
#include "matrix/core/QelMemoryMatrix.h"
#include "matrix/core/TChildParams.h"
#include "modify/TDeleteSForm.h"
#include "options/RadioGroup.h"
#include "options/TIndicatorSetupForm.h"
#include "options/TMRPPGroupNumbersForm.h"
#include "options/TMRPPGroupVariableForm.h"
#include "options/TMRPPGroupWeightForm.h"
#include "options/TMRPPGroupingMatrixForm.h"

#include "TempDir.h"

#include <QAction>
#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>
#include "session/core/Session.h"
#include "BuildPaths.h"

namespace fs = std::filesystem;
namespace app = tavrel::app;

namespace {

struct Table {
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;
};

Table readCsv(const char* name) {
    Table t;
    std::ifstream in(fs::path(GROUP_IDENTIFIERS_DATA) / name);
    std::string line;
    bool first = true;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::vector<std::string> cells;
        std::stringstream s(line);
        for (std::string cell; std::getline(s, cell, ',');)
            cells.push_back(cell);
        if (first)
            t.header = cells;
        else
            t.rows.push_back(cells);
        first = false;
    }
    return t;
}

// The given columns of the table, each by its type: numbers, or for a "C"
// column category names.
void writeColumns(const fs::path& file, const Table& t, const std::vector<int>& columns,
                  const std::vector<std::string>& types, const std::vector<std::string>& names,
                  const char* columnEntity) {
    app::QelMemoryMatrix m(static_cast<std::int64_t>(t.rows.size()),
                           static_cast<std::int64_t>(columns.size()));
    m.rowEntity = "Site";
    m.columnEntity = columnEntity;
    m.columnTypes = types;
    m.columnNames = names;
    for (std::size_t r = 0; r < t.rows.size(); ++r) {
        m.rowNames[r] = "S" + t.rows[r][0];
        for (std::size_t c = 0; c < columns.size(); ++c) {
            const std::string& cell = t.rows[r][static_cast<std::size_t>(columns[c])];
            if (types[c] == "C")
                m.at(static_cast<std::int64_t>(r), static_cast<std::int64_t>(c)).setText(cell);
            else
                m.at(static_cast<std::int64_t>(r), static_cast<std::int64_t>(c)).setNumber(std::stod(cell));
        }
    }
    QuietProgress progress;
    const app::QelWriteResult result = app::QelMatrixWriter::write(file, m, progress);
    ASSERT_TRUE(result.ok()) << result.message;
}

std::vector<int> range(int from, int to) {
    std::vector<int> r;
    for (int i = from; i < to; ++i)
        r.push_back(i);
    return r;
}

// jv73: the fish counts as the main matrix, the site number and the river
// (categorical) as the second.
void writeJv73(const fs::path& fish, const fs::path& rivers) {
    const Table t = readCsv("jv73.csv");
    const std::vector<int> species = range(2, static_cast<int>(t.header.size()));
    writeColumns(fish, t, species, std::vector<std::string>(species.size(), "Q"),
                 std::vector<std::string>(t.header.begin() + 2, t.header.end()), "Fish");
    writeColumns(rivers, t, {0, 1}, {"Q", "C"}, {"Site", "river"}, "Factor");
}

// varespec: the cover of 44 species as the main matrix; the group as a
// number (Part) and as a category (Clus, as Cluster Analysis adds it).
void writeVarespec(const fs::path& cover, const fs::path& groups) {
    const Table t = readCsv("varespec.csv");
    const std::vector<int> species = range(2, static_cast<int>(t.header.size()));
    writeColumns(cover, t, species, std::vector<std::string>(species.size(), "Q"),
                 std::vector<std::string>(t.header.begin() + 2, t.header.end()), "Species");
    writeColumns(groups, t, {1, 1}, {"Q", "C"}, {"Part", "Clus"}, "Groups");
}

const QStringList Rivers = {"Allaine", "Audeux",    "Clauge",  "Cuisance", "Cusancin", "Dessoubre",
                            "Doubs",   "Doulonnes", "Drugeon", "Furieuse", "Lison",    "Loue"};

// The figure before `text` on the report line that holds it.
double figureBefore(const std::string& report, const std::string& text) {
    const std::size_t at = report.find(text);
    if (at == std::string::npos)
        return NAN;
    const std::size_t start = report.rfind('\n', at);
    return std::stod(report.substr(start == std::string::npos ? 0 : start + 1, at));
}

// The lines of a table that starts after `heading`.
std::vector<std::string> linesAfter(const std::string& report, const std::string& heading) {
    std::vector<std::string> lines;
    std::size_t at = report.find(heading);
    if (at == std::string::npos)
        return lines;
    std::stringstream s(report.substr(at));
    for (std::string line; std::getline(s, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> w;
    std::stringstream s(text);
    for (std::string t; s >> t;)
        w.push_back(t);
    return w;
}

// Maxgrp and observed IV of a species in the Monte Carlo table.
struct MaxGroup {
    std::string group;
    double iv = NAN;
};
MaxGroup monteCarloRow(const std::string& report, const std::string& species) {
    for (const std::string& line : linesAfter(report, "MONTE CARLO test of significance")) {
        if (line.size() <= 21 || words(line.substr(9, 12)) != std::vector<std::string>{species})
            continue;
        const std::vector<std::string> rest = words(line.substr(21));
        if (rest.size() < 5)
            break;
        MaxGroup m;
        for (std::size_t i = 0; i + 4 < rest.size(); ++i)
            m.group += (i ? " " : "") + rest[i];
        m.iv = std::stod(rest[rest.size() - 4]);
        return m;
    }
    return {};
}

// MaxGrp of a species in the table of indicator values.
std::string indicatorTableGroup(const std::string& report, const std::string& species) {
    for (const std::string& line : linesAfter(report, "INDICATOR VALUES (% of perfect indication,"))
        if (line.size() > 37 && words(line.substr(9, 12)) == std::vector<std::string>{species})
            return words(line.substr(30, 7)).empty() ? std::string() : words(line.substr(30, 7))[0];
    return "";
}

class GroupIdentifiers : public MainFormFixture {
  protected:
    void SetUp() override {
        MainFormFixture::SetUp();
        installLibraries(TAVREL_PROGRAM_DIR, {"groupperm7.so", "fidelval7.so", "datamodify7.so"});
        // Every dialog is answered by `answer` for its kind, then accepted.
        modalAnswer = [this](QDialog& dialog) {
            shown << dialog.windowTitle();
            if (auto* m = dynamic_cast<TMRPPGroupingMatrixForm*>(&dialog)) {
                ControlOf<RadioGroup>(*m, "GroupingIndexRadioGroup")->setIndex(1);
            } else if (auto* v = dynamic_cast<TMRPPGroupVariableForm*>(&dialog)) {
                QListWidget* list = ControlOf<QListWidget>(*v, "VariableListBox");
                const QList<QListWidgetItem*> found = list->findItems(variable, Qt::MatchExactly);
                EXPECT_EQ(found.size(), 1) << variable.toStdString();
                if (!found.isEmpty())
                    list->setCurrentItem(found.front());
            } else if (auto* w = dynamic_cast<TMRPPGroupWeightForm*>(&dialog)) {
                ControlOf<RadioGroup>(*w, "DistanceRadioGroup")->setIndex(0); // Sorensen
                ControlOf<RadioGroup>(*w, "OptionRadioGroup")->setIndex(0);   // n/sum(n)
                ControlOf<QCheckBox>(*w, "ExcludeCheckBox")->setChecked(true);
                ControlOf<QCheckBox>(*w, "PairwiseCheckBox")->setChecked(false);
                ControlOf<QCheckBox>(*w, "TransformCheckBox")->setChecked(false);
            } else if (auto* i = dynamic_cast<TIndicatorSetupForm*>(&dialog)) {
                ControlOf<RadioGroup>(*i, "AnalysisRadioGroup")->setIndex(0);
                ControlOf<QCheckBox>(*i, "ExcludeCheckBox")->setChecked(!excluded.isEmpty());
                ControlOf<QCheckBox>(*i, "RandomizationTestCheckBox")->setChecked(true);
            } else if (auto* x = dynamic_cast<TMRPPGroupNumbersForm*>(&dialog)) {
                const QTableWidget* grid = ControlOf<QTableWidget>(*x, "GroupsStringGrid");
                listed.clear();
                for (int row = 0; row < grid->rowCount(); ++row) {
                    listed << grid->item(row, 1)->text();
                    x->SetMark(row, excluded.contains(listed.back()));
                }
            } else if (auto* modified = dynamic_cast<TModifiedForm*>(&dialog)) {
                // The earlier results give way to the next run's.
                ControlOf<QPushButton>(*modified, "DiscardButton")->click();
                return dialog.result();
            } else if (auto* d = dynamic_cast<TDeleteSForm*>(&dialog)) {
                QListWidget* list = ControlOf<QListWidget>(*d, "SpeciesListBox");
                for (int r = 0; r < list->count(); ++r)
                    list->item(r)->setSelected(deleted.contains(list->item(r)->text()));
            }
            dialog.accept();
            return dialog.result();
        };
    }
    void open(int slot, const fs::path& file) {
        form->ReOpenClick(slot, QString::fromStdString(file.string()));
        settle();
        ASSERT_NE(tavrel::app::Session::current().slotTable().record(slot).window, nullptr) << file;
    }
    void run(const char* command) {
        QAction* item = form->action(QString::fromLatin1(command));
        ASSERT_NE(item, nullptr) << command;
        ASSERT_TRUE(item->isEnabled()) << command;
        item->trigger();
        settle();
    }
    std::string resultText() const {
        return fs::exists(work() / "RESULT.TXT") ? testsupport::readFileBytes(work() / "RESULT.TXT") : "";
    }
    std::string errorText() const {
        return fs::exists(work() / "TAVREL.ERR") ? testsupport::readFileBytes(work() / "TAVREL.ERR") : "";
    }
    static QStringList sorted(QStringList l) {
        l.sort();
        return l;
    }

    QString variable;
    QStringList excluded, deleted, listed, shown;
};

// jv73's two sites without fish deleted from both matrices after a first
// MRPP by river: the list shows the 12 rivers once each, and without
// Doulonnes the run takes the 87 sites of the other 11 rivers, as vegan's
// mrpp on them (delta 0.5458715, A 0.1436142; 0.5412614 and 0.1529284 with
// Doulonnes).
TEST_F(GroupIdentifiers, MrppExcludesTheMarkedRiverAfterRowsWereDeleted) {
    writeJv73(userFiles() / "Fish.qel", userFiles() / "Rivers.qel");
    start();
    open(app::MainSlot, userFiles() / "Fish.qel");
    open(app::SecondSlot, userFiles() / "Rivers.qel");
    variable = QStringLiteral("river");
    excluded = QStringList{QStringLiteral("Doulonnes")};
    // Sorensen distances need the sites without fish gone.
    run("MRPP");
    EXPECT_EQ(sorted(listed), Rivers);
    EXPECT_TRUE(fakeUi.lastMessage().startsWith(QStringLiteral("Delete empty rows")))
        << fakeUi.lastMessage().toStdString();

    deleted = QStringList{QStringLiteral("S7"), QStringLiteral("S28")};
    run("DeleteRowsYouSpecifyMainSecond");
    ASSERT_EQ(errorText(), "");
    ASSERT_EQ(tavrel::app::Session::current().slotTable().record(app::SecondSlot).dataRows, 90);

    fs::remove(work() / "RESULT.TXT");
    listed.clear();
    run("MRPP");
    EXPECT_EQ(sorted(listed), Rivers);
    ASSERT_EQ(errorText(), "");
    const std::string report = resultText();
    EXPECT_NE(report.find("Input data has:       87 Site"), std::string::npos) << report;
    EXPECT_NEAR(figureBefore(report, " = observed delta"), 0.5458715, 2e-6) << report;
    EXPECT_NEAR(figureBefore(report, " = A = chance-corrected"), 0.1436142, 2e-6) << report;
    // The groups left and their sizes: 87 sites on 11 rivers.
    const std::map<std::string, int> sizes = {
        {"Allaine", 7}, {"Audeux", 5},  {"Clauge", 6},   {"Cuisance", 8}, {"Cusancin", 4}, {"Dessoubre", 5},
        {"Doubs", 15},  {"Drugeon", 6}, {"Furieuse", 9}, {"Lison", 5},    {"Loue", 17}};
    for (const auto& [river, n] : sizes) {
        const std::size_t at = report.find("\r\n" + river + " ");
        ASSERT_NE(at, std::string::npos) << river << "\n" << report;
        EXPECT_EQ(std::stoi(report.substr(at + 2 + river.size(), 30)), n) << river;
    }
    EXPECT_EQ(report.find("\r\nDoulonnes "), std::string::npos) << report;
}

// Indicator species by varespec's four groups identified 1, 2, 4 and 19,
// as a number and as categories named so: both reports name the group
// with the maximum indicator value by its identifier (labdsv's indval:
// Cladcerv 11.74 and Pinusylv 55.46 in 19, Hylosple 64.89 in 4, Callvulg
// 52.35 in 1, Dicrsp 63.11 in 2).
TEST_F(GroupIdentifiers, IndicatorSpeciesNamesTheMaximumGroupAsTheUserSeesIt) {
    writeVarespec(userFiles() / "Cover.qel", userFiles() / "Groups.qel");
    start();
    open(app::MainSlot, userFiles() / "Cover.qel");
    open(app::SecondSlot, userFiles() / "Groups.qel");
    const std::map<std::string, MaxGroup> expected = {{"Cladcerv", {"19", 11.74}},
                                                      {"Pinusylv", {"19", 55.46}},
                                                      {"Hylosple", {"4", 64.89}},
                                                      {"Callvulg", {"1", 52.35}},
                                                      {"Dicrsp", {"2", 63.11}}};
    for (const char* by : {"Part", "Clus"}) {
        variable = QString::fromLatin1(by);
        fs::remove(work() / "RESULT.TXT");
        run("IndicatorSpeciesAnalysis");
        ASSERT_EQ(errorText(), "") << by;
        const std::string report = resultText();
        for (const auto& [species, group] : expected) {
            const MaxGroup got = monteCarloRow(report, species);
            EXPECT_EQ(got.group, group.group) << by << " " << species << "\n" << report;
            EXPECT_NEAR(got.iv, group.iv, 0.051) << by << " " << species;
            EXPECT_EQ(indicatorTableGroup(report, species), group.group) << by << " " << species;
        }
    }
}

// Indicator species by varespec's four groups under identifiers that need
// wider fields (1, 2, 4 and 19 as 100000, 2000000, 4 and 2147483647): the
// report names them whole, with labdsv's figures as above, and its tables
// keep the columns they have under the ordinary identifiers.
TEST_F(GroupIdentifiers, IndicatorSpeciesKeepsItsColumnsUnderWideIdentifiers) {
    Table t = readCsv("varespec.csv");
    writeVarespec(userFiles() / "Cover.qel", userFiles() / "Groups.qel");
    const std::map<std::string, std::string> wide = {
        {"1", "100000"}, {"2", "2000000"}, {"4", "4"}, {"19", "2147483647"}};
    for (std::vector<std::string>& row : t.rows)
        row.push_back(wide.at(row[1]));
    writeColumns(userFiles() / "Groups.qel", t, {1, static_cast<int>(t.header.size())}, {"Q", "Q"},
                 {"Part", "Wide"}, "Groups");
    start();
    open(app::MainSlot, userFiles() / "Cover.qel");
    open(app::SecondSlot, userFiles() / "Groups.qel");
    std::vector<std::vector<std::vector<std::string>>> tables;
    for (const char* by : {"Part", "Wide"}) {
        variable = QString::fromLatin1(by);
        fs::remove(work() / "RESULT.TXT");
        run("IndicatorSpeciesAnalysis");
        ASSERT_EQ(errorText(), "") << by;
        tables.push_back(testsupport::indicatorSpeciesTables(testsupport::textLines(resultText())));
    }
    const std::string report = resultText();
    const std::map<std::string, MaxGroup> expected = {{"Cladcerv", {"2147483647", 11.74}},
                                                      {"Hylosple", {"4", 64.89}},
                                                      {"Callvulg", {"100000", 52.35}},
                                                      {"Dicrsp", {"2000000", 63.11}}};
    for (const auto& [species, group] : expected) {
        const MaxGroup got = monteCarloRow(report, species);
        EXPECT_EQ(got.group, group.group) << species << "\n" << report;
        EXPECT_NEAR(got.iv, group.iv, 0.051) << species;
    }
    ASSERT_EQ(tables[0].size(), 4u) << report;
    ASSERT_EQ(tables[1].size(), tables[0].size()) << report;
    for (std::size_t i = 0; i < tables[0].size(); ++i)
        EXPECT_EQ(testsupport::columnBreak(tables[0][i], tables[1][i]), "") << "table " << i;
}

// After indicator species on varespec without group 2, File > Close > All
// and jv73 opened: the list shows jv73's 12 rivers, and without Doulonnes
// the report takes the 89 sites of the other rivers and names each
// species' river as labdsv's indval does (Lot 70.03 in Clauge, Bar 38.19
// in Loue, Chb 21.41 in Lison, Van 16.20 in Drugeon, Tru 12.95 in
// Cusancin).
TEST_F(GroupIdentifiers, IndicatorSpeciesListsTheGroupsOfDataOpenedAfterClosingAll) {
    writeVarespec(userFiles() / "Cover.qel", userFiles() / "Groups.qel");
    writeJv73(userFiles() / "Fish.qel", userFiles() / "Rivers.qel");
    start();
    open(app::MainSlot, userFiles() / "Cover.qel");
    open(app::SecondSlot, userFiles() / "Groups.qel");
    variable = QStringLiteral("Clus");
    excluded = QStringList{QStringLiteral("2")};
    run("IndicatorSpeciesAnalysis");
    ASSERT_EQ(errorText(), "");
    EXPECT_EQ(listed, (QStringList{"1", "2", "4", "19"}));
    // labdsv on the 13 plots left: Callvulg 72.41 in 1, Dicrsp 49.22 in 4.
    EXPECT_NEAR(monteCarloRow(resultText(), "Callvulg").iv, 72.41, 0.051);
    EXPECT_EQ(monteCarloRow(resultText(), "Dicrsp").group, "4");

    run("CloseAll");
    ASSERT_EQ(tavrel::app::Session::current().slotTable().record(app::SecondSlot).window, nullptr);
    open(app::MainSlot, userFiles() / "Fish.qel");
    open(app::SecondSlot, userFiles() / "Rivers.qel");
    variable = QStringLiteral("river");
    excluded = QStringList{QStringLiteral("Doulonnes")};
    fs::remove(work() / "RESULT.TXT");
    listed.clear();
    run("IndicatorSpeciesAnalysis");
    EXPECT_EQ(sorted(listed), Rivers);
    ASSERT_EQ(errorText(), "");
    const std::string report = resultText();
    EXPECT_NE(report.find("Input data has:      89 Site"), std::string::npos) << report;
    const std::map<std::string, MaxGroup> expected = {{"Lot", {"Clauge", 70.03}},
                                                      {"Bar", {"Loue", 38.19}},
                                                      {"Chb", {"Lison", 21.41}},
                                                      {"Van", {"Drugeon", 16.20}},
                                                      {"Tru", {"Cusancin", 12.95}}};
    for (const auto& [species, group] : expected) {
        const MaxGroup got = monteCarloRow(report, species);
        EXPECT_EQ(got.group, group.group) << species << "\n" << report;
        EXPECT_NEAR(got.iv, group.iv, 0.051) << species;
    }
}

} // namespace
