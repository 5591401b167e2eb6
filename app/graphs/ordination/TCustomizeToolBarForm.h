// "Customize Toolbar": the user's toolbar made by dragging buttons from the
// list of all buttons onto the customized list, ordering it by dragging
// within it, and deleting entries by dragging them back or with Delete.
// Also the three toolbar switches. OK stores the list and the switches.
#pragma once

#include "base/FieldBindings.h"
#include "graphs/common/core/TGraphOptions.h"
#include "graphs/ordination/core/ToolBarCustomization.h"

#include <QDialog>
#include <QIcon>

#include <functional>
#include <vector>

class QCheckBox;
class QListWidget;

namespace graphs {

struct GraphState;

class ToolBarListBox;

class TCustomizeToolBarForm : public QDialog {
    Q_OBJECT
  public:
    // `itemText` and `itemIcon` give each toolbar item's text and picture.
    TCustomizeToolBarForm(GraphState& state, std::function<QString(int item)> itemText,
                          std::function<QIcon(int item)> itemIcon, QWidget* parent = nullptr);

    // The customized list as it stands.
    const std::vector<int>& items() const { return list_.items(); }
    // What a drop on a list does: from the available list onto the
    // customized one (at `row`, -1 below the last), within the customized
    // list, or from the customized list back onto the available one.
    void DropOnCustomized(QListWidget* source, int row);
    void DropOnAvailable(QListWidget* source);
    void DeleteSelected();

    void accept() override;

  private:
    GraphState& state_;
    void fill(const std::vector<int>& select = {});
    std::vector<int> selectedRows(QListWidget* list) const;
    std::function<QString(int)> text_;
    std::function<QIcon(int)> icon_;
    ToolBarCustomization list_;
    bool minimizeClicked_ = false;
    ToolBarListBox* available_;
    ToolBarListBox* customized_;
    QCheckBox* minimize_;
    FieldBindings<TGraphOptions> fields_;
};

} // namespace graphs
