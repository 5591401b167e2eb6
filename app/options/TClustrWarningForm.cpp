// Cluster incompatibility warning.
#include "options/TClustrWarningForm.h"

#include "options/ClusterDistances.h"
#include "help/core/HelpTopics.h"

#include <QBoxLayout>
#include <QLabel>

TClustrWarningForm::TClustrWarningForm(int method, QWidget* parent)
    : SetupDialog(QStringLiteral("Cluster Incompatibility Warning"), help::ClusterAnalysis,
                  DefaultsKind::None, parent) {
    MethodLabel = new QLabel(ClusterLinkageName(method) +
                                 QStringLiteral(" linkage method is incompatible with") + QLatin1Char('\n') +
                                 QStringLiteral("Sorensen, Jaccard, and Gower ignore 0,0 distances."),
                             this);
    body()->addWidget(MethodLabel);
    body()->addWidget(new QLabel(QStringLiteral("Do you wish to continue?"), this));
}
