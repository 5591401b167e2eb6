#include "graphs/common/TDendrogramPages.h"

#include "base/DialogButtons.h"
#include "help/core/HelpTopics.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

namespace graphs {

TDendrogramPages::TDendrogramPages(std::int32_t& pages, QWidget* parent) : QDialog(parent), pages_(pages) {
    setWindowTitle(QStringLiteral("Dendrogram Pages"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Expand dendrogram graphic over:"), this), 0, 0);
    PagesSpinEdit = new QSpinBox(this);
    PagesSpinEdit->setRange(1, 100);
    PagesSpinEdit->setValue(pages_);
    grid->addWidget(PagesSpinEdit, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("page(s)"), this), 0, 2);
    PagesToPrintLabel = new QLabel(QStringLiteral("For this size dendrogram we suggest "), this);
    grid->addWidget(PagesToPrintLabel, 1, 0, 1, 3);
    QDialogButtonBox* buttons = makeOkCancelHelpBox(*this, help::DendrogramPages);
    for (QAbstractButton* b : buttons->buttons())
        if (auto* p = qobject_cast<QPushButton*>(b)) {
            p->setAutoDefault(false);
            p->setDefault(false);
        }
    grid->addWidget(buttons, 2, 0, 1, 3);
}

void TDendrogramPages::keyPressEvent(QKeyEvent* e) {
    // This dialog has no Enter handling of its own.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        return;
    QDialog::keyPressEvent(e);
}

void TDendrogramPages::accept() {
    pages_ = PagesSpinEdit->value();
    QDialog::accept();
}

} // namespace graphs
