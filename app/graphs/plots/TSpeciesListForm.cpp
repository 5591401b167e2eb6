/*
 * Lets the user pick several entries from a list and type an axis title, and refuses to close with
 * OK until both are usable. The caller fills the dialog with addItem and setTitle, runs it, and
 * then reads Selected and Title. The checks sit in done(), which QDialog's accept() and reject()
 * both go through.
 */
#include "graphs/plots/TSpeciesListForm.h"

#include "base/DialogControls.h"
#include "graphs/plots/core/DistributionsFileReader.h"
#include "platform/Ui.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace graphs {

TSpeciesListForm::TSpeciesListForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Distributions"));
    auto* layout = new QVBoxLayout(this);
    list_ = NewControl<QListWidget>(this, "SpeciesListBox");
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    layout->addWidget(list_);
    auto* all = new QPushButton(QStringLiteral("Select All"), this);
    connect(all, &QPushButton::clicked, list_, &QListWidget::selectAll);
    layout->addWidget(all);
    layout->addWidget(new QLabel(QStringLiteral("Vertical axis title"), this));
    title_ = NewControl<QLineEdit>(this, "Vertical2DAxisEdit");
    layout->addWidget(title_);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(ok);
    row->addWidget(cancel);
    layout->addLayout(row);
}

void TSpeciesListForm::addItem(const QString& text, bool selected) {
    // Passing the list as parent appends the item and gives the list ownership. It must come
    // before setSelected, which has no effect on an item outside a list.
    auto* item = new QListWidgetItem(text, list_);
    item->setSelected(selected);
}

void TSpeciesListForm::setTitle(const QString& title) {
    title_->setText(title);
}

std::vector<int> TSpeciesListForm::Selected() const {
    std::vector<int> out;
    // Walks the rows from the top, so the indexes come out ascending whatever order the user
    // clicked in.
    for (int i = 0; i < list_->count(); ++i)
        if (list_->item(i)->isSelected())
            out.push_back(i);
    return out;
}

QString TSpeciesListForm::Title() const {
    // Trimming makes a title of nothing but spaces count as empty in done().
    return title_->text().trimmed();
}

// Cancel skips the checks. On a failed check the base method is not called, which is what keeps
// the dialog open.
void TSpeciesListForm::done(int result) {
    if (result == QDialog::Accepted) {
        const auto count = static_cast<int>(Selected().size());
        QString message;
        QWidget* focus = list_;
        // Only the first failure is reported, the count before the title. Exactly the maximum
        // still passes.
        if (count > MaxDistributionSeries)
            message = QStringLiteral("You selected ") + QString::number(count) + QStringLiteral(" species.") +
                      QStringLiteral("\r") + QStringLiteral("Maximum number of species you can plot is ") +
                      QString::number(MaxDistributionSeries) + QStringLiteral(".");
        else if (count == 0)
            message = QStringLiteral("No species variables selected.");
        else if (Title().isEmpty()) {
            message = QStringLiteral("You did not enter a vertical axis title.");
            focus = title_;
        }
        if (!message.isEmpty()) {
            platform::ui().messageBox(platform::MsgKind::Error, message);
            // Goes to the control that needs correcting: the title field for a missing title,
            // otherwise the list.
            focus->setFocus();
            return;
        }
    }
    QDialog::done(result);
}

} // namespace graphs
