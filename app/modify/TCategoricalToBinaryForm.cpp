/*
 * Offers just the "C" columns, leaving the listing, checks and marks to the base class.
 */
#include "modify/TCategoricalToBinaryForm.h"
#include "help/core/HelpTopics.h"

#include <QBoxLayout>
#include <QLabel>

TCategoricalToBinaryForm::TCategoricalToBinaryForm(std::vector<tavrel::app::ChoiceItem>& list,
                                                   const std::vector<std::string>& types, QWidget* parent)
    : ChoiceListDialog(QStringLiteral("Categorical To Binary"), help::CategoricalToBinary, Kind::Fresh, list,
                       types, ColumnsOfType(types, "C"), parent) {
    // Index 0 puts the heading above whatever the base constructor laid out.
    body()->insertWidget(0, new QLabel(QStringLiteral("Categorical Variables"), this));
}
