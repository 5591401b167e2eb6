/*
 * Answers which column types a slot has and composes the messages that refuse or question a
 * command because of them. The queries share typesOf(), which yields nothing for a slot without a
 * window, and they compare whole type strings. The message functions take the slot's name from its
 * record and do not check the types themselves, so the caller has to ask a query first.
 */
#include "matrix/core/SlotColumnTypes.h"

#include "matrix/core/SlotTable.h"

#include <algorithm>

namespace tavrel::app {
namespace {

// Starts with a line break of its own, so a text ending in "\r" is followed by a blank line.
const char* const kHowTo =
    "\rIf you wish to do this, delete categorical variables:\r\tModify Data | Delete Columns\r\r"
    "Or convert the variable type to Quantitative:\r\tModify Data | Categorical To Quantitative\r\r"
    "Or convert the variable to Binary:\r\tModify Data | Categorical To Binary";

// The pointer leads into the slot's record and is not a copy, so it follows later changes of the
// list.
const std::vector<std::string>* typesOf(SlotTable& table, int slot) {
    const TChildParams& p = table.record(slot);
    return p.window ? &p.columnTypes : nullptr;
}

} // namespace

// True for a window with an empty type list, since all_of finds no exception there; one "M" column
// is enough to make it false.
bool AllColumnsCategorical(SlotTable& table, int slot) {
    const auto* types = typesOf(table, slot);
    return types && std::all_of(types->begin(), types->end(), [](const std::string& t) { return t == "C"; });
}

// Stops at the second "C": with types C, Q, C, M the answer is found at the third entry.
bool HasSeveralCategoricalColumns(SlotTable& table, int slot) {
    const auto* types = typesOf(table, slot);
    if (!types)
        return false;
    int count = 0;
    for (const auto& t : *types)
        if (t == "C" && ++count > 1)
            return true;
    return false;
}

bool HasCategoricalColumns(SlotTable& table, int slot) {
    const auto* types = typesOf(table, slot);
    return types && std::find(types->begin(), types->end(), "C") != types->end();
}

bool HasQuantitativeColumns(SlotTable& table, int slot) {
    const auto* types = typesOf(table, slot);
    return types && std::find(types->begin(), types->end(), "Q") != types->end();
}

std::string CategoricalForDistanceText(SlotTable& table, int slot) {
    return table.record(slot).name + " Matrix has at least one categorical variable.\r" +
           "Categorical variables are compatible only with\rGower distance measures.\r" + kHowTo;
}

std::string CategoricalForMathText(SlotTable& table, int slot) {
    return table.record(slot).name + " Matrix has at least one categorical variable.\r" +
           "Categorical variables cannot be used mathematically.\r" + kHowTo;
}

// Leaves out the advice in kHowTo, unlike the two texts above.
std::string AllCategoricalText(SlotTable& table, int slot) {
    return table.record(slot).name + " Matrix has all categorical variable.\r" +
           "Categorical variables cannot be used mathematically.\r";
}

// Ends in a question, so the caller needs an answer from the user before going on.
std::string RelativizeQuantitativeOnlyText(SlotTable& table, int slot) {
    return table.record(slot).name + " Matrix has at least one categorical variable.\r" +
           "Categorical variables cannot be used mathematically.\r" +
           "Only quantitative variables will be relativized.\r\rDo you want to continue?";
}

std::string GrayScaleShadesText(int categories) {
    return "You're data has " + std::to_string(categories) + " categories.\r" +
           "For highest Gray Sale contrast,\r" + "usually it's best to select the same for Shades.\r\r" +
           "Do you want to change the number of Gray Scale Shades?";
}

} // namespace tavrel::app
