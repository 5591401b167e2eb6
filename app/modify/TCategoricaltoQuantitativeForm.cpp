/*
 * Supplies a caption, a help topic and a filter that admits the "C" columns, and leaves the
 * filling, checks and marking of the list to the base class.
 */
#include "modify/TCategoricaltoQuantitativeForm.h"
#include "help/core/HelpTopics.h"

#include <QBoxLayout>
#include <QLabel>

TCategoricaltoQuantitativeForm::TCategoricaltoQuantitativeForm(std::vector<tavrel::app::ChoiceItem>& list,
                                                               const std::vector<std::string>& types,
                                                               QWidget* parent)
    : ChoiceListDialog(QStringLiteral("Categorical To Quantitative"), help::CategoricalToQuantitative,
                       Kind::Fresh, list, types, ColumnsOfType(types, "C"), parent) {}
