#include "graphs/common/TAllFontsForm.h"

#include "graphs/common/DialogButtons.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QVBoxLayout>

namespace graphs {

TAllFontsForm::TAllFontsForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("All Fonts"));
    auto* layout = new QVBoxLayout(this);
    FontCheckBox = new QCheckBox(QStringLiteral("Font"), this);
    SizeCheckBox = new QCheckBox(QStringLiteral("Size"), this);
    StyleCheckBox = new QCheckBox(QStringLiteral("Style"), this);
    FontCheckBox->setChecked(true);
    StyleCheckBox->setChecked(true);
    for (QCheckBox* c : {FontCheckBox, SizeCheckBox, StyleCheckBox})
        layout->addWidget(c);
    layout->addWidget(makeOkCancelHelpBox(*this, QStringLiteral("All Fonts")));
}

} // namespace graphs
