// The Groups menu dialogs that the three dendrogram-type windows (one-way,
// two-way and ordered matrix) share: choosing the grouping column of the
// second matrix, reordering its categories and editing the legend's
// symbols and colours. Each returns true when the user accepted.
#pragma once

#include <QDialog>

#include <functional>
#include <string>
#include <utility>
#include <vector>

class QWidget;

namespace graphs {

struct GraphState;

using DialogRunner = std::function<int(QDialog&)>;

// Shows the grouping variables; on OK sets `selected` and the dendrogram
// options' symbol and colour coding.
bool SelectDendrogramGroup(GraphState& state, QWidget* parent,
                           const std::vector<std::pair<std::string, int>>& variables, int& selected,
                           const DialogRunner& run);

// Lets the user put `categories` in a new order; on OK `order` holds the
// category numbers in legend order.
bool ReorderDendrogramCategories(GraphState& state, QWidget* parent,
                                 const std::vector<std::string>& categories, std::vector<int>& order,
                                 const DialogRunner& run);

// The legend's symbols and colours for `categories` (names may be edited).
bool EditDendrogramLegend(GraphState& state, QWidget* parent, std::vector<std::string>& categories,
                          const DialogRunner& run);

} // namespace graphs
