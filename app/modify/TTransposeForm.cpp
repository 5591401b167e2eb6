#include "modify/TTransposeForm.h"
#include "help/core/HelpTopics.h"

#include <QBoxLayout>
#include <QLabel>

TTransposeForm::TTransposeForm(QWidget* parent)
    : SetupDialog(QStringLiteral("Transpose Matrix"), help::Transpose, DefaultsKind::None, parent) {
    TransposeLabel = new QLabel(this);
    TransposeLabel->setAlignment(Qt::AlignCenter);
    body()->addWidget(TransposeLabel);
}
