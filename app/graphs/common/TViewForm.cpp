#include "graphs/common/TViewForm.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace graphs {

TViewForm::TViewForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Boxplot Statistics"));
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Memo = new QPlainTextEdit(this);
    Memo->setReadOnly(true);
    Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    layout->addWidget(Memo);
}

} // namespace graphs
