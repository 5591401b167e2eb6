// The row group coding that all the cluster graph windows share: the
// categories of a grouping column of the second matrix give each row item
// a colour and a plot symbol, and the group legend its entries.
#pragma once

#include "graphs/dendrogram/DendrogramGroupDialogs.h"
#include "graphs/dendrogram/DendrogramPainter.h"

#include <QString>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class QWidget;

namespace tavrel::app {
struct TChildParams;
}

namespace graphs {

struct GraphState;

class DendrogramGroupStyle {
  public:
    enum class Result { Coded, NotCoded, TooMany };
    // Builds `style` for the rows from the column's cells (one per row item,
    // in file order). `categories` and `legendOrder` carry the legend order
    // the user chose over a rebuild: the order goes back to sorted when the
    // categories changed. Nothing is coded when coding is off in the
    // dendrogram options of `state`, or the cells do not match the rows one
    // to one; the colours and symbols come from its legend orders.
    static Result build(const GraphState& state, const std::string& variableName,
                        const std::vector<std::string>& cells, int rowCount,
                        std::vector<std::string>& categories, std::vector<int>& legendOrder,
                        DendrogramRowStyle& style);
};

// What a cluster graph window asks of the main window about the second
// matrix, for group coding of the rows: whether it is open, its row names,
// its categorical columns (name, column index) and the cells of one
// column. Empty: the rows are never coded.
struct SecondMatrixHost {
    std::function<bool()> SecondOpen;
    std::function<std::vector<std::string>()> SecondRowNames;
    std::function<std::vector<std::pair<std::string, int>>()> SecondCategoricalColumns;
    std::function<std::vector<std::string>(int)> SecondColumnCells;
    // The main slot's record (for the outline chooser's names).
    std::function<const tavrel::app::TChildParams*()> MainRecord;
    QString MainSlotName = QStringLiteral("Main");
    QString SecondSlotName = QStringLiteral("Second");
};

// A window's grouping state: the second matrix's categorical columns, the
// one chosen, its categories and the order the legend lists them in, with
// the Groups menu commands over them.
class DendrogramGroups {
  public:
    // The coding options, legend orders and colours come from `state`.
    explicit DendrogramGroups(GraphState& state) : state_(state) {}

    std::vector<std::pair<std::string, int>> variables;
    int selected = 0;
    std::vector<std::string> categories;
    std::vector<int> legendOrder;
    // Runs before a message box (a window may hold a wait cursor).
    std::function<void()> BeforeMessage;

    void Clear();
    // Clears the state; when the second matrix is open and names `rows` in
    // the same order, its categorical columns become the variables. A name
    // that differs is reported. True when the names match.
    bool Match(const SecondMatrixHost& second, const std::vector<std::string>& rows);
    // Codes `style` by the chosen variable's categories (coding off or no
    // variable: nothing coded, no categories).
    void Build(const SecondMatrixHost& second, int rowCount, DendrogramRowStyle& style);
    // The Groups menu's dialogs; true when the user changed something.
    bool Select(GraphState& state, QWidget* parent, const DialogRunner& run);
    bool Reorder(GraphState& state, QWidget* parent, const DialogRunner& run, DendrogramRowStyle& style);
    bool EditLegend(GraphState& state, QWidget* parent, const DialogRunner& run);

  private:
    void message(int kind, const QString& text) const;
    GraphState& state_;
};

} // namespace graphs
