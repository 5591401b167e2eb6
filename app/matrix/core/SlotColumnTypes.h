// Queries on a matrix slot's column types and the texts of the standard
// refusals that analysis and modification commands show. A query needs the
// slot's window and its type list; without a window it is false. "M"
// columns count as neither quantitative nor categorical.
#pragma once

#include <string>

namespace tavrel::app {

struct SlotTable;

bool AllColumnsCategorical(SlotTable& table, int slot);
bool HasSeveralCategoricalColumns(SlotTable& table, int slot);
bool HasCategoricalColumns(SlotTable& table, int slot);
bool HasQuantitativeColumns(SlotTable& table, int slot);

// Texts of the refusals and questions, for the slot's name.
std::string CategoricalForDistanceText(SlotTable& table, int slot);
std::string CategoricalForMathText(SlotTable& table, int slot);
std::string AllCategoricalText(SlotTable& table, int slot);
std::string RelativizeQuantitativeOnlyText(SlotTable& table, int slot);
std::string GrayScaleShadesText(int categories);

} // namespace tavrel::app
