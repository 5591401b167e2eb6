/*
 * Asks how many pages a printed dendrogram should spread over and hands the answer back through
 * the caller's reference. The spin box holds the edited number, so the reference changes only in
 * accept; Cancel leaves it as it was.
 */
#include "graphs/common/TDendrogramPages.h"

#include "base/DialogButtons.h"
#include "base/DialogControls.h"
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
    pagesSpin_ = NewControl<QSpinBox>(this, "PagesSpinEdit");
    pagesSpin_->setRange(1, 100);
    // Set after the range because the spin box clamps to it: a stored 0 shows as 1, and OK then
    // stores 1.
    pagesSpin_->setValue(pages_);
    grid->addWidget(pagesSpin_, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("page(s)"), this), 0, 2);
    suggestion_ =
        NewControl<QLabel>(this, "PagesToPrintLabel", QStringLiteral("For this size dendrogram we suggest "));
    grid->addWidget(suggestion_, 1, 0, 1, 3);
    QDialogButtonBox* buttons = makeOkCancelHelpBox(*this, help::DendrogramPages);
    // Clears both flags so that no button is left as the one Enter presses, in line with
    // keyPressEvent.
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

// Completes the opening words set in the constructor by appending to them, so call it once per
// dialog.
void TDendrogramPages::suggestPages(int count) {
    suggestion_->setText(suggestion_->text() + QString::number(count) + QStringLiteral(" page(s)"));
}

void TDendrogramPages::accept() {
    pages_ = pagesSpin_->value();
    QDialog::accept();
}

} // namespace graphs
