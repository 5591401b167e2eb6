/*
 * Offers every column not typed "C" for transformation, with the choosing left to ChoiceListDialog
 * in its KeepMarks mode.
 */
#include "modify/TTransForm.h"
#include "help/core/HelpTopics.h"

#include <QBoxLayout>
#include <QLabel>

TTransForm::TTransForm(std::vector<tavrel::app::ChoiceItem>& list, const std::vector<std::string>& types,
                       QWidget* parent)
    : ChoiceListDialog(QString(), help::PowerTransformation, Kind::KeepMarks, list, types,
                       ColumnsNotOfType(types, "C"), parent) {}
