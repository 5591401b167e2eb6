// Queries on a matrix slot's column types and the texts of the standard
// refusals that analysis and modification commands show. A query needs the
// slot's window and its type list; without a window it is false. "M"
// columns count as neither quantitative nor categorical.
#pragma once

#include <string>

namespace tavrel::app {

bool AllColumnsCategorical(int slot);
bool HasSeveralCategoricalColumns(int slot);
bool HasCategoricalColumns(int slot);
bool HasQuantitativeColumns(int slot);

// Texts of the refusals and questions, for the slot's name.
std::string CategoricalForDistanceText(int slot);
std::string CategoricalForMathText(int slot);
std::string AllCategoricalText(int slot);
std::string RelativizeQuantitativeOnlyText(int slot);
std::string GrayScaleShadesText(int categories);

} // namespace tavrel::app
