/*
 * Shows the caller's question, centred, to confirm a transposition; no option is read or stored.
 */
#include "modify/TTransposeForm.h"
#include "help/core/HelpTopics.h"

#include <QBoxLayout>
#include <QLabel>

TTransposeForm::TTransposeForm(const QString& question, QWidget* parent)
    : SetupDialog(QStringLiteral("Transpose Matrix"), help::Transpose, DefaultsKind::None, parent) {
    auto* label = new QLabel(question, this);
    label->setAlignment(Qt::AlignCenter);
    body()->addWidget(label);
}
