#include "modify/TTransposeForm.h"

#include <QBoxLayout>
#include <QLabel>

TTransposeForm::TTransposeForm(QWidget* parent)
    : SetupDialog(QStringLiteral("Transpose Matrix"), 3005, DefaultsKind::None, parent) {
    TransposeLabel = new QLabel(this);
    TransposeLabel->setAlignment(Qt::AlignCenter);
    body()->addWidget(TransposeLabel);
}
