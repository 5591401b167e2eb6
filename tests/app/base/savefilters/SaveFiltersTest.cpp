// The kinds of a save dialog's filters: the filter a proposed file starts
// on, and the name a chosen file is saved under.
#include "base/core/SaveFilters.h"

#include <gtest/gtest.h>

#include <string>

using tavrel::app::SaveFilters;

namespace {

const SaveFilters sheets("Qel (*.qel);;Comma-delimited (*.csv)");

TEST(SaveFilters, EachFilterNamesItsOneExtension) {
    ASSERT_EQ(sheets.filters.size(), 2u);
    EXPECT_EQ(sheets.extensions[0], "qel");
    EXPECT_EQ(sheets.extensions[1], "csv");
    const SaveFilters mixed("Graph file (*.gph);;All files (*.*);;Pictures (*.png *.jpg);;Tables (*.CSV)");
    ASSERT_EQ(mixed.extensions.size(), 4u);
    EXPECT_EQ(mixed.extensions[0], "gph");
    EXPECT_EQ(mixed.extensions[1], "") << "all files name no kind";
    EXPECT_EQ(mixed.extensions[2], "") << "two patterns name no one kind";
    EXPECT_EQ(mixed.extensions[3], "csv");
    EXPECT_EQ(mixed.indexOf("All files (*.*)"), 1);
    EXPECT_EQ(mixed.indexOf("Other (*.txt)"), -1);
}

TEST(SaveFilters, TheDialogStartsOnTheProposedFilesKind) {
    struct Case {
        const char* proposed;
        int start;
    } cases[] = {
        {"/data/dist.csv", 1}, {"/data/DIST.CSV", 1}, {"/data/dist.qel", 0},
        {"/data/dist.xls", 0}, {"/data/dist", 0},     {"", 0},
        {"/data.csv/dist", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sheets.startFor(c.proposed), c.start) << c.proposed;
}

TEST(SaveFilters, TheNameTakesTheChosenKindUnlessItsExtensionNamesOne) {
    struct Case {
        const char* typed;
        int chosen;
        const char* saved;
    } cases[] = {
        {"/d/dist", 1, "/d/dist.csv"}, // bare name: the filter's kind
        {"/d/dist", 0, "/d/dist.qel"},
        {"/d/dist.qel", 1, "/d/dist.qel"}, // a typed kind wins over the filter
        {"/d/dist.CSV", 0, "/d/dist.CSV"},
        {"/d/dist.txt", 1, "/d/dist.txt.csv"}, // an extension of no kind is part of the name
        {"/d/dist.", 1, "/d/dist.csv"},
        {"/d/v1.2/dist", 1, "/d/v1.2/dist.csv"}, // a dot in a folder is no extension
        {"/d/dist", -1, "/d/dist"},              // no filter known: as typed
        {"", 1, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sheets.pathFor(c.typed, c.chosen), c.saved) << c.typed << " under " << c.chosen;
    const SaveFilters any("All files (*.*)");
    EXPECT_EQ(any.pathFor("/d/notes", 0), "/d/notes");
}

} // namespace
