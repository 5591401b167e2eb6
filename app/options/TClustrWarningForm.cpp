// Cluster incompatibility warning.
#include "options/TClustrWarningForm.h"

#include "base/DialogControls.h"
#include "options/ClusterDistances.h"
#include "help/core/HelpTopics.h"

#include <QBoxLayout>
#include <QLabel>

// The dialog only asks a question: it takes no options and stores nothing, so the caller has to
// act on how it was closed.
TClustrWarningForm::TClustrWarningForm(int method, QWidget* parent)
    : SetupDialog(QStringLiteral("Cluster Incompatibility Warning"), help::ClusterAnalysis,
                  DefaultsKind::None, parent) {
    // The linkage name is put in once, when the dialog is built, and the line break splits the
    // sentence into two lines.
    body()->addWidget(NewControl<QLabel>(
        this, "MethodLabel",
        ClusterLinkageName(method) + QStringLiteral(" linkage method is incompatible with") +
            QLatin1Char('\n') + QStringLiteral("Sorensen, Jaccard, and Gower ignore 0,0 distances.")));
    body()->addWidget(new QLabel(QStringLiteral("Do you wish to continue?"), this));
}
