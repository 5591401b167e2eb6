/*
 * Runs the Groups menu dialogs modally: each function fills a form from the caller's data, runs
 * it, and reads the answer back only when it was accepted. A cancelled selection or reordering
 * therefore leaves the caller's choice or order as it was.
 */
#include "graphs/dendrogram/DendrogramGroupDialogs.h"

#include "graphs/common/GroupCodingBoxes.h"
#include "graphs/common/TColorGroupForm.h"
#include "graphs/common/TLegendSymbolOrderForm.h"
#include "graphs/common/TReorderCategoriesForm.h"
#include "graphs/common/core/TDendrogramOptions.h"

#include <QCheckBox>
#include <QListWidget>

#include <algorithm>

namespace graphs {

namespace {
// Passes the length explicitly, so the text does not end at an embedded zero byte.
QString latin(const std::string& s) {
    return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
}

// An empty runner falls back to the dialog's own exec.
int runGroupModal(QDialog& d, const DialogRunner& run) {
    return run ? run(d) : d.exec();
}
} // namespace

bool SelectDendrogramGroup(GraphState& state, QWidget* parent,
                           const std::vector<std::pair<std::string, int>>& variables, int& selected,
                           const DialogRunner& run) {
    TColorGroupForm form(state.coding, parent);
    TDendrogramOptions& options = state.dendrogramOptions;
    QStringList names;
    for (const auto& v : variables)
        names.push_back(latin(v.first));
    form.listVariables(names, selected);
    setCodingBoxes(form, options);
    if (runGroupModal(form, run) != QDialog::Accepted)
        return false;
    // A negative answer from the form becomes 0, the first variable, so `selected` can serve as an
    // index.
    selected = std::max(0, form.chosenVariable());
    takeCodingBoxes(form, options);
    return true;
}

bool ReorderDendrogramCategories(GraphState& state, QWidget* parent,
                                 const std::vector<std::string>& categories, std::vector<int>& order,
                                 const DialogRunner& run) {
    TReorderCategoriesForm form(state.coding, parent);
    form.setCallerReadsOrder();
    // Categories are listed in the present legend order, each with its own number k. With order
    // {2, 0, 1} the form starts with category 2. Each entry of `order` must be a valid index into
    // `categories`.
    for (int k : order)
        form.addCategory(latin(categories[static_cast<std::size_t>(k)]), k);
    if (runGroupModal(form, run) != QDialog::Accepted)
        return false;
    const std::vector<int> chosen = form.categoryOrder();
    // Bounded by both lengths, so `order` keeps its size whatever the form returns.
    for (std::size_t i = 0; i < chosen.size() && i < order.size(); ++i)
        order[i] = chosen[i];
    return true;
}

bool EditDendrogramLegend(GraphState& state, QWidget* parent, std::vector<std::string>& categories,
                          const DialogRunner& run) {
    TLegendSymbolOrderForm form(state, parent);
    form.setColoring(state.dendrogramOptions.GraphColor, state.dendrogramOptions.GrayScale);
    // The form gets a pointer to the caller's names, so `categories` has to outlive the modal run.
    form.setCategoryNames(&categories);
    return runGroupModal(form, run) == QDialog::Accepted;
}

} // namespace graphs
