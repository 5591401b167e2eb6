// The dialogs over the categories of a graph's group coding: one list entry
// per category in legend order, the entry carrying its category number.
// HiddenCategoriesDialog adds the multiple-choice list of the categories
// (or hulls) that are not drawn, with its "Clear" button.
#pragma once

#include <QDialog>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

class QListWidget;
class QPushButton;

namespace graphs {

struct GroupCodingState;

class CategoryListDialog : public QDialog {
  public:
    // One entry per category in legend order: its text and category number.
    void addCategory(const QString& text, int category);
    // The category numbers of the entries in list order.
    std::vector<int> categoryOrder() const;

  protected:
    CategoryListDialog(GroupCodingState& coding, QWidget* parent);

    // The category number of entry `row`.
    int categoryAt(int row) const;

    GroupCodingState& coding_;
    QListWidget* list_ = nullptr;
};

class HiddenCategoriesDialog : public CategoryListDialog {
  public:
    void clearSelection();
    void done(int result) override;

  protected:
    using HiddenList = std::optional<std::vector<std::int32_t>> GroupCodingState::*;

    // `hidden` is the coding's list the dialog edits, `showAll` empties it,
    // and `allHiddenMessage` refuses OK when every entry is chosen.
    HiddenCategoriesDialog(GroupCodingState& coding, HiddenList hidden, void (*showAll)(GroupCodingState&),
                           const QString& allHiddenMessage, QWidget* parent);

    void showEvent(QShowEvent* e) override;

    QPushButton* clear_ = nullptr;

  private:
    HiddenList hidden_;
    void (*showAll_)(GroupCodingState&);
    QString allHiddenMessage_;
};

} // namespace graphs
