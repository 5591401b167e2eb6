#include "graphs/dendrogram/DendrogramGroupDialogs.h"

#include "graphs/common/TColorGroupForm.h"
#include "graphs/common/TLegendSymbolOrderForm.h"
#include "graphs/common/TReorderCategoriesForm.h"
#include "graphs/common/core/TDendrogramOptions.h"

#include <QCheckBox>
#include <QListWidget>

#include <algorithm>

namespace graphs {

namespace {
QString latin(const std::string& s) {
    return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
}

int runModal(QDialog& d, const DialogRunner& run) {
    return run ? run(d) : d.exec();
}
} // namespace

bool SelectDendrogramGroup(GraphState& state, QWidget* parent,
                           const std::vector<std::pair<std::string, int>>& variables, int& selected,
                           const DialogRunner& run) {
    TColorGroupForm form(state.coding, parent);
    TDendrogramOptions& options = state.dendrogramOptions;
    for (const auto& v : variables)
        form.ColorCategoryListBox->addItem(latin(v.first));
    form.ColorCategoryListBox->setCurrentRow(selected);
    form.SymbolCodeCheckBox->setChecked(options.SymbolCode);
    form.ColorCodeCheckBox->setChecked(options.ColorCode);
    if (runModal(form, run) != QDialog::Accepted)
        return false;
    selected = std::max(0, form.ColorCategoryListBox->currentRow());
    options.SymbolCode = form.SymbolCodeCheckBox->isChecked();
    options.ColorCode = form.ColorCodeCheckBox->isChecked();
    return true;
}

bool ReorderDendrogramCategories(GraphState& state, QWidget* parent,
                                 const std::vector<std::string>& categories, std::vector<int>& order,
                                 const DialogRunner& run) {
    TReorderCategoriesForm form(state.coding, parent);
    form.CallerReadsOrder = true;
    for (int k : order)
        form.addCategory(latin(categories[static_cast<std::size_t>(k)]), k);
    if (runModal(form, run) != QDialog::Accepted)
        return false;
    for (int i = 0; i < form.SortCategoriesListBox->count() && i < static_cast<int>(order.size()); ++i)
        order[static_cast<std::size_t>(i)] = form.SortCategoriesListBox->item(i)->data(Qt::UserRole).toInt();
    return true;
}

bool EditDendrogramLegend(GraphState& state, QWidget* parent, std::vector<std::string>& categories,
                          const DialogRunner& run) {
    TLegendSymbolOrderForm form(state, parent);
    form.BackgroundSetting = state.dendrogramOptions.GraphColor;
    form.ShadeMode = state.dendrogramOptions.GrayScale;
    form.CategoryNames = &categories;
    return runModal(form, run) == QDialog::Accepted;
}

} // namespace graphs
