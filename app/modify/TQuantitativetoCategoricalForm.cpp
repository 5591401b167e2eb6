/*
 * Offers the columns of type "Q" as candidates for becoming categorical, leaving the choosing to
 * ChoiceListDialog, which gets the caller's list by reference and the column types.
 */
#include "modify/TQuantitativetoCategoricalForm.h"
#include "help/core/HelpTopics.h"

#include <QBoxLayout>
#include <QLabel>

TQuantitativetoCategoricalForm::TQuantitativetoCategoricalForm(std::vector<tavrel::app::ChoiceItem>& list,
                                                               const std::vector<std::string>& types,
                                                               QWidget* parent)
    : ChoiceListDialog(QStringLiteral("Quantitative To Categorical"), help::QuantitativeToCategorical,
                       Kind::Fresh, list, types, ColumnsOfType(types, "Q"), parent) {}
