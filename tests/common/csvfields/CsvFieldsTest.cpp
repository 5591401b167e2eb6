// Cutting a line of separated text into fields: quotes, blanks, empty
// fields, line ends and stray quotes, each case worked out by hand.
#include "tavrel/CsvFields.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Fields = std::vector<std::string>;

struct Case {
    const char* line;
    char separator;
    bool quotes;
    Fields fields;
};

const Case Cases[] = {
    // Plain fields, blanks around them trimmed.
    {"a,b,c", ',', true, {"a", "b", "c"}},
    {" a , b\t,\tc ", ',', true, {"a", "b", "c"}},
    // Empty fields, an empty line, a separator at the end or the start.
    {"", ',', true, {""}},
    {"a,,b", ',', true, {"a", "", "b"}},
    {"a,b,", ',', true, {"a", "b", ""}},
    {",a", ',', true, {"", "a"}},
    {",", ',', true, {"", ""}},
    {" , ", ',', true, {"", ""}},
    // A CR left at the end of the line is not part of the last field.
    {"a,b\r", ',', true, {"a", "b"}},
    {"a,\r", ',', true, {"a", ""}},
    {"a,\"b\"\r", ',', true, {"a", "b"}},
    // Quoted fields: separators inside, doubled quotes, blanks before the quote.
    {"\"a,b\",c", ',', true, {"a,b", "c"}},
    {"\"say \"\"hi\"\"\",x", ',', true, {"say \"hi\"", "x"}},
    {"  \"a,b\"  ,c", ',', true, {"a,b", "c"}},
    {"\"\",x", ',', true, {"", "x"}},
    {"\"\"\"\"", ',', true, {"\""}},
    {"\"a\"\",b\"", ',', true, {"a\",b"}},
    // Text after the closing quote stays as written.
    {"\"a\"b,c", ',', true, {"ab", "c"}},
    {"\"a\" \"b\",c", ',', true, {"a \"b\"", "c"}},
    // An unclosed quote runs to the end of the line.
    {"\"a,b", ',', true, {"a,b"}},
    {"x,\"", ',', true, {"x", ""}},
    // A quote that does not open the field is an ordinary character.
    {"a\"b,c", ',', true, {"a\"b", "c"}},
    {"a\"b,c\"d", ',', true, {"a\"b", "c\"d"}},
    {"5\" nail,2", ',', true, {"5\" nail", "2"}},
    // Without quote handling a quote is always ordinary.
    {"\"a,b\"", ',', false, {"\"a", "b\""}},
    // Other separators: TAB (blanks are not skipped past it) and semicolon.
    {"a\t\tb", '\t', false, {"a", "", "b"}},
    {"\t\"x\ty\"\t", '\t', true, {"", "x\ty", ""}},
    {"1,5;\"2;3\";", ';', true, {"1,5", "2;3", ""}},
};

TEST(CsvFields, LinesCutAsWorkedOutByHand) {
    for (const Case& c : Cases) {
        EXPECT_EQ(tavrel::SplitCsvFields(c.line, c.separator, c.quotes), c.fields) << '[' << c.line << ']';
        EXPECT_EQ(tavrel::CountCsvFields(c.line, c.separator, c.quotes), c.fields.size())
            << '[' << c.line << ']';
    }
}

TEST(CsvFields, ReusedVectorHoldsOnlyTheNewLine) {
    Fields fields = {"old", "old", "old", "old"};
    tavrel::SplitCsvFields("p,\"q\"", ',', true, fields);
    EXPECT_EQ(fields, (Fields{"p", "q"}));
}

} // namespace
