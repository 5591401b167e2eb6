// Tools > Remove Module: the add-ins of the Tools menu, of which the user
// marks those to take off the menu.
#pragma once

#include <QDialog>

#include <string>
#include <vector>

class QListWidget;

class TRemoveModuleForm : public QDialog {
    Q_OBJECT
  public:
    // `modules`: the full paths of the add-in list, in list order.
    explicit TRemoveModuleForm(const std::vector<std::string>& modules, QWidget* parent = nullptr);

    // The list lines marked when the dialog closed with OK, in order.
    const std::vector<int>& Chosen() const { return chosen_; }

    void accept() override;

  private:
    QListWidget* modules_;
    std::vector<int> chosen_;
};
