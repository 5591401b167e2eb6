/*
 * Asks the user to confirm that the data lie between 0 and 1 before an arcsine transformation; it
 * only asks and does not look at the data itself.
 */
#include "modify/TTransArcForm.h"
#include "help/core/HelpTopics.h"

#include <QBoxLayout>
#include <QLabel>

TTransArcForm::TTransArcForm(const QString& formula, QWidget* parent)
    : SetupDialog(QString(), help::ArcsineTransformation, DefaultsKind::None, parent) {
    body()->addWidget(new QLabel(QStringLiteral("Are data between 0 and 1, inclusive?"), this));
    body()->addWidget(new QLabel(QStringLiteral("If not, select a relativization"), this));
    body()->addWidget(new QLabel(formula, this));
}
