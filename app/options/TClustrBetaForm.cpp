// Cluster flexible beta dialog.
#include "options/core/OptionValues.h"

#include "options/TClustrBetaForm.h"

#include "base/EntryEdits.h"
#include "platform/TextCodec.h"
#include "help/core/HelpTopics.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

using namespace tavrel::app;

TClustrBetaForm::TClustrBetaForm(tavrel::app::OptionValues& options, char decimalSeparator, QWidget* parent)
    : OptionsDialog(QStringLiteral("Cluster Flexible Beta Value"), help::ClusterAnalysis, DefaultsKind::None,
                    options, parent) {
    ClustrBetaValueEdit = new QLineEdit(this);
    ClustrBetaValueEdit->setMaxLength(8);
    SetRealFilter(ClustrBetaValueEdit, decimalSeparator);
    ClustrBetaValueEdit->setText(platform::fromFileText(options_.ClustrBetaValue));
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("beta ="), this));
    row->addWidget(ClustrBetaValueEdit);
    body()->addLayout(row);
    body()->addWidget(new QLabel(QStringLiteral("-1.0 <= beta < 1"), this));
}

bool TClustrBetaForm::ChecksPass() {
    if (!CheckRealEdit(ClustrBetaValueEdit->text(), false, -1.0f, 0.999999f))
        return Refuse(ClustrBetaValueEdit);
    return true;
}

void TClustrBetaForm::Store() {
    options_.ClustrBetaValue = platform::toFileText(ClustrBetaValueEdit->text(), 8);
}
