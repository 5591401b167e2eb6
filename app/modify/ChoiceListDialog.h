// The column and row lists of the data modifications. The list box shows a
// subset of the command's ChoiceList; each item carries the index of its
// entry, so that marks go back to the right entry. Keep-marks lists start
// with the marked entries selected and on OK set the marks of the entries
// they show only; fresh lists start with nothing selected and on OK leave
// exactly the selected entries marked. OK with nothing selected asks
// "Nothing selected.  Select one or more items in list.": OK stays, Cancel
// closes the dialog as cancelled.
#pragma once

#include "help/core/HelpTopics.h"
#include "base/core/ChoiceItem.h"
#include "options/SetupDialog.h"

#include <functional>
#include <string>
#include <vector>

class QListWidget;

class ChoiceListDialog : public SetupDialog {
    Q_OBJECT
  public:
    enum class Kind { KeepMarks, Fresh };

    // `types` are the column types ("C", "Q") by entry, or empty for a list
    // of rows; `shows` says which entries the list holds.
    ChoiceListDialog(const QString& caption, help::Topic helpContext, Kind kind,
                     std::vector<tavrel::app::ChoiceItem>& list, const std::vector<std::string>& types,
                     const std::function<bool(int entry)>& shows, QWidget* parent = nullptr);

    // Which entries a list of columns shows: those whose type is `type`,
    // or those whose type is not (columns without a type among them).
    static std::function<bool(int entry)> ColumnsOfType(const std::vector<std::string>& types,
                                                        const char* type);
    static std::function<bool(int entry)> ColumnsNotOfType(const std::vector<std::string>& types,
                                                           const char* type);

    // The heading above the list: "Mark columns" (or `mark`), the entity
    // of the listed items, and what is done to them.
    void SetMarkText(const QString& mark);
    void SetEntity(const QString& entity);

  protected:
    bool ChecksPass() override;
    void Store() override;

  private:
    Kind kind_;
    std::vector<tavrel::app::ChoiceItem>& list_;
    QListWidget* items_;
};
