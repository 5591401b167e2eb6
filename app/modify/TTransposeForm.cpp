#include "modify/TTransposeForm.h"

#include <QBoxLayout>
#include <QLabel>
#include "help/core/HelpTopics.h"

TTransposeForm::TTransposeForm(QWidget* parent)
    : SetupDialog(QStringLiteral("Transpose Matrix"), help::Transpose, DefaultsKind::None, parent) {
    TransposeLabel = new QLabel(this);
    TransposeLabel->setAlignment(Qt::AlignCenter);
    body()->addWidget(TransposeLabel);
}
