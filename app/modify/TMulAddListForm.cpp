#include "modify/TMulAddListForm.h"
#include "help/core/HelpTopics.h"

#include <QBoxLayout>
#include <QLabel>

TMulAddListForm::TMulAddListForm(std::vector<tavrel::app::ChoiceItem>& list,
                                 const std::vector<std::string>& types, int rowCol, QWidget* parent)
    : ChoiceListDialog(
          QString(), help::MultiplyOrAddConstant, Kind::KeepMarks, list, types,
          [&types, rowCol](int e) {
              return rowCol == 0 || static_cast<std::size_t>(e) >= types.size() ||
                     types[static_cast<std::size_t>(e)] != "C";
          },
          parent) {
    MulAddLabel = new QLabel(this);
    body()->insertWidget(0, MulAddLabel);
}
