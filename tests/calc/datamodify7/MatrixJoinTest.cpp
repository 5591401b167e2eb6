// Appending, augmenting, combining traits, random samples and the
// categorical and memory rules of the relativizations, against hand-worked
// values.
#include "datamodify7/MatrixJoin.h"

#include "Tolerance.h"

#include <gtest/gtest.h>

#include <set>

using namespace datamodify;

namespace {

calc::ExactMatrix matrix(std::int32_t rows, std::int32_t columns, std::vector<double> byColumns,
                         std::vector<std::string> rowNames, std::vector<std::string> colNames,
                         std::string types) {
    calc::ExactMatrix m;
    m.nent = rows;
    m.natt = columns;
    m.values = std::move(byColumns);
    for (std::string& n : rowNames)
        n.resize(12, ' ');
    for (std::string& n : colNames)
        n.resize(12, ' ');
    m.rowNames = std::move(rowNames);
    m.colNames = std::move(colNames);
    m.types = std::move(types);
    return m;
}

std::string trim(const std::string& s) {
    return s.substr(0, s.find_last_not_of(' ') + 1);
}

} // namespace

TEST(DataModifyColumns, RelativizingColumnsPassesCategoricalColumnsOver) {
    // A = (1, 2), G categorical (codes 3, 1), C = (0, 6): by column maxima
    // A becomes (0.5, 1) and C (0, 1); G keeps its codes.
    calc::ExactMatrix m = matrix(2, 3, {1, 2, 3, 1, 0, 6}, {"SU1", "SU2"}, {"A", "G", "C"}, "QCQ");
    Params p;
    p.trans = 8;
    p.rowCol = 2;
    std::vector<std::string> report;
    std::vector<std::int32_t> origin;
    ASSERT_EQ(Modify(m, p, report, origin), 0);
    const float expected[] = {0.5f, 1.0f, 3.0f, 1.0f, 0.0f, 1.0f};
    for (std::size_t k = 0; k < 6; ++k)
        EXPECT_FLOAT_EQ(m.values[k], expected[k]) << k;
    EXPECT_EQ(report.back(), "   1 categorical columns left unchanged.");
    // Along rows the categorical codes would enter every total: refused.
    p.rowCol = 1;
    EXPECT_EQ(Modify(m, p, report, origin), 313);
}

TEST(DataModifyColumns, BealsSmoothingChecksItsTableAgainstFreeMemory) {
    // Three species need a 3 x 3 table of 4-byte counts: 36 bytes.
    EXPECT_EQ(BealsTableBytes(3), 36u);
    EXPECT_EQ(BealsTableBytes(23170), 23170ull * 23170ull * 4ull);
    Params p;
    p.trans = 6;
    p.rowCol = 2;
    std::vector<std::string> report;
    std::vector<std::int32_t> origin;
    for (const auto& [free, code] : {std::pair<std::uint64_t, std::int32_t>{35, 9}, {36, 0}, {0, 0}}) {
        calc::ExactMatrix m = matrix(2, 3, {1, 2, 3, 0, 0, 6}, {"SU1", "SU2"}, {"A", "B", "C"}, "QQQ");
        p.memoryAvailable = free;
        EXPECT_EQ(Modify(m, p, report, origin), code) << free;
        if (code == 9) {
            EXPECT_FLOAT_EQ(m.values[0], 1.0f) << "untouched after the refusal";
        }
    }
}

TEST(DataModifySample, CountsAcceptedBySimpleSamples) {
    const UniformIndex first = [](std::int32_t) { return 0; };
    std::vector<std::int32_t> picked;
    struct Case {
        std::int32_t count;
        bool replacement;
        std::int32_t code;
    };
    const Case cases[] = {{0, false, 271}, {1, false, 0},   {9, false, 0}, {10, false, 272},
                          {10, true, 0},   {11, true, 272}, {0, true, 271}};
    for (const Case& c : cases) {
        EXPECT_EQ(SampleRows(10, c.count, c.replacement, {}, first, picked), c.code)
            << c.count << " " << c.replacement;
        if (c.code == 0) {
            EXPECT_EQ(picked.size(), static_cast<std::size_t>(c.count));
        }
    }
}

TEST(DataModifySample, WithoutReplacementEveryRowAtMostOnce) {
    // Draws that always take the last place: k = 0 takes row 9 and leaves
    // row 0 at place 9; k = 1 takes place 9 again, now row 0; k = 2 takes
    // place 9 again, now row 1: rows 0, 1, 9 and no row twice.
    const UniformIndex last = [](std::int32_t top) { return top; };
    std::vector<std::int32_t> picked;
    ASSERT_EQ(SampleRows(10, 3, false, {}, last, picked), 0);
    EXPECT_EQ(picked, (std::vector<std::int32_t>{0, 1, 9}));
    // A draw sequence 2, 0, 1 over 0..9, 0..8, 0..7: row 2, then row 1,
    // then place 3 (row 3): rows 1, 2, 3.
    std::vector<std::int32_t> script = {2, 0, 1};
    std::size_t next = 0;
    const UniformIndex scripted = [&](std::int32_t) { return script[next++]; };
    ASSERT_EQ(SampleRows(10, 3, false, {}, scripted, picked), 0);
    EXPECT_EQ(picked, (std::vector<std::int32_t>{1, 2, 3}));
}

TEST(DataModifySample, StratifiedSamplesKeepTheNumberPerStratum) {
    // Strata 0: rows 0, 2, 4, 6; 1: rows 1, 3, 5; 2: rows 7, 8, 9.
    const std::vector<std::int32_t> strata = {0, 1, 0, 1, 0, 1, 0, 2, 2, 2};
    const UniformIndex first = [](std::int32_t) { return 0; };
    std::vector<std::int32_t> picked;
    ASSERT_EQ(SampleRows(10, 2, false, strata, first, picked), 0);
    EXPECT_EQ(picked, (std::vector<std::int32_t>{0, 1, 2, 3, 7, 8}));
    // Three of each: every stratum can give three without replacement.
    ASSERT_EQ(SampleRows(10, 3, false, strata, first, picked), 0);
    std::map<std::int32_t, int> perStratum;
    for (std::int32_t r : picked)
        ++perStratum[strata[static_cast<std::size_t>(r)]];
    EXPECT_EQ(perStratum, (std::map<std::int32_t, int>{{0, 3}, {1, 3}, {2, 3}}));
    // Four: strata 1 and 2 are too small without replacement, not with it.
    EXPECT_EQ(SampleRows(10, 4, false, strata, first, picked), 343);
    ASSERT_EQ(SampleRows(10, 4, true, strata, first, picked), 0);
    EXPECT_EQ(picked.size(), 12u);
}

TEST(DataModifySample, RowsTakenTwiceGetUniqueNames) {
    calc::ExactMatrix m = matrix(2, 1, {5, 7}, {"LongRowName1", "B"}, {"A"}, "Q");
    TakeRows(m, {0, 0, 1});
    ASSERT_EQ(m.nent, 3);
    EXPECT_EQ(trim(m.rowNames[0]), "LongRowName1");
    EXPECT_EQ(trim(m.rowNames[1]), "LongRowNam-2");
    EXPECT_EQ(trim(m.rowNames[2]), "B");
    EXPECT_EQ(m.values, (std::vector<double>{5, 5, 7}));
    EXPECT_EQ(StrataOf(matrix(4, 1, {2, 1, 2, 3}, {"a", "b", "c", "d"}, {"G"}, "C"), 0),
              (std::vector<std::int32_t>{0, 1, 0, 2}));
}

TEST(DataModifyAppend, AppendedRowsMatchColumnsByName) {
    // Base: A (Q), G (C: 1 wet, 2 dry), rows r1 = (1, wet), r2 = (2, dry).
    Labelled base{matrix(2, 2, {1, 2, 1, 2}, {"r1", "r2"}, {"A", "G"}, "QC"), {{1, {"wet", "dry"}}}};
    // Added: g (C: 1 dry, 2 moist), N (Q); rows r3 = (dry, 4), r4 = (moist, 5).
    Labelled add{matrix(2, 2, {1, 2, 4, 5}, {"r3", "r4"}, {"g", "N"}, "CQ"), {{0, {"dry", "moist"}}}};
    MissingRules rules;
    std::vector<std::string> report;
    EXPECT_EQ(AppendRows(base, add, rules, report), 340) << "A and N are not in both";

    rules.allow = true;
    rules.assignQuantitative = true;
    rules.quantitativeValue = -1.0f;
    rules.assignCategorical = true;
    rules.categoricalValue = "NA";
    ASSERT_EQ(AppendRows(base, add, rules, report), 0);
    const calc::ExactMatrix& m = base.m;
    ASSERT_EQ(m.nent, 4);
    ASSERT_EQ(m.natt, 3);
    EXPECT_EQ(m.types, "QCQ");
    EXPECT_EQ(trim(m.colNames[2]), "N");
    EXPECT_EQ(trim(m.rowNames[3]), "r4");
    // A: 1, 2, missing, missing; G: wet, dry, dry, moist; N: missing, missing, 4, 5.
    EXPECT_EQ(m.values, (std::vector<double>{1, 2, -1, -1, 1, 2, 2, 3, -1, -1, 4, 5}));
    EXPECT_EQ(base.categories.at(1), (std::vector<std::string>{"wet", "dry", "moist"}));

    // A categorical column that is quantitative in the other matrix.
    Labelled clash{matrix(1, 1, {3}, {"r5"}, {"A"}, "C"), {{0, {"x"}}}};
    EXPECT_EQ(AppendRows(base, clash, rules, report), 342);
}

TEST(DataModifyAppend, MissingCategoricalValuesWithoutAssignment) {
    Labelled base{matrix(1, 1, {1}, {"r1"}, {"G"}, "C"), {{0, {"wet"}}}};
    Labelled add{matrix(1, 1, {9}, {"r2"}, {"A"}, "Q"), {}};
    MissingRules rules;
    rules.allow = true;
    std::vector<std::string> report;
    ASSERT_EQ(AppendRows(base, add, rules, report), 0);
    // G of r2 is the category "Missing"; A of r1 is 0.
    EXPECT_EQ(base.categories.at(0), (std::vector<std::string>{"wet", "Missing"}));
    EXPECT_EQ(base.m.values, (std::vector<double>{1, 2, 0, 9}));
}

TEST(DataModifyAppend, AugmentingMatchesRowsByName) {
    Labelled base{matrix(3, 1, {1, 2, 3}, {"a", "b", "c"}, {"X"}, "Q"), {}};
    // Rows in another order, one of base's missing, one extra.
    Labelled add{matrix(3, 1, {30, 10, 99}, {"C", "A", "z"}, {"Y"}, "Q"), {}};
    MissingRules rules;
    std::vector<std::string> report;
    EXPECT_EQ(AugmentColumns(base, add, rules, report), 341);
    rules.allow = true;
    rules.assignQuantitative = true;
    rules.quantitativeValue = -5.0f;
    ASSERT_EQ(AugmentColumns(base, add, rules, report), 0);
    EXPECT_EQ(base.m.natt, 2);
    EXPECT_EQ(base.m.values, (std::vector<double>{1, 2, 3, 10, -5, 30}));
    EXPECT_EQ(report.back(), "   1 rows of the added matrix not in the matrix.");
}

TEST(DataModifyTraits, CombiningTwoCategoricalTraits) {
    // Growth form (1 tree, 2 shrub) and leaf (1 broad, 2 needle) of three species.
    Labelled traits{
        matrix(3, 3, {1, 2, 1, 1, 2, 1, 7, 8, 9}, {"sp1", "sp2", "sp3"}, {"Form", "Leaf", "Height"}, "CCQ"),
        {{0, {"tree", "shrub"}}, {1, {"broad", "needle"}}}};
    std::vector<std::string> report;
    EXPECT_EQ(CombineTraits(traits, {"Form"}, "FormLeaf", report), 317);
    EXPECT_EQ(CombineTraits(traits, {"Form", "Height"}, "FormLeaf", report), 320);
    ASSERT_EQ(CombineTraits(traits, {"Form", "Leaf"}, "FormLeaf", report), 0);
    ASSERT_EQ(traits.m.natt, 4);
    EXPECT_EQ(traits.m.types, "CCQC");
    EXPECT_EQ(trim(traits.m.colNames[3]), "FormLeaf");
    EXPECT_EQ(traits.categories.at(3), (std::vector<std::string>{"tree-broad", "shrub-needle"}));
    EXPECT_EQ(std::vector<double>(traits.m.values.begin() + 9, traits.m.values.end()),
              (std::vector<double>{1, 2, 1}));
}

TEST(DataModifyDeletion, KeepLinesMovesCategoryListsWithTheirColumns) {
    calc::ExactMatrix m = matrix(1, 3, {1, 2, 3}, {"r"}, {"A", "G", "H"}, "QCC");
    Categories categories{{1, {"g"}}, {2, {"h"}}};
    Params p;
    p.trans = 21;
    p.rowCol = 2;
    p.chosen = {"G"};
    std::vector<bool> keep;
    std::int32_t removed = 0;
    ASSERT_EQ(DeletionKeep(m, p, keep, removed), 0);
    EXPECT_EQ(removed, 1);
    KeepLines(m, false, keep, categories);
    EXPECT_EQ(m.types, "QC");
    EXPECT_EQ(categories, (Categories{{1, {"h"}}}));
}
