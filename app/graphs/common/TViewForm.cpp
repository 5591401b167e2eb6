/*
 * Shows read-only text in a modeless window that can stay open while the user works elsewhere,
 * each setText() replacing the whole content.
 */
#include "graphs/common/TViewForm.h"

#include "base/DialogControls.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace graphs {

TViewForm::TViewForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Boxplot Statistics"));
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    memo_ = NewControl<QPlainTextEdit>(this, "Memo");
    memo_->setReadOnly(true);
    // Long lines scroll sideways instead of breaking, which keeps each line of statistics whole.
    memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
    layout->addWidget(memo_);
}

void TViewForm::setText(const QString& text) {
    memo_->setPlainText(text);
}

} // namespace graphs
