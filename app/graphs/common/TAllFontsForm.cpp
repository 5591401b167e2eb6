#include "graphs/common/TAllFontsForm.h"

#include "base/DialogButtons.h"
#include "graphs/common/GdiCanvas.h"
#include "help/core/HelpTopics.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFont>
#include <QVBoxLayout>

namespace graphs {

TAllFontsForm::TAllFontsForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("All Fonts"));
    auto* layout = new QVBoxLayout(this);
    FontCheckBox = new QCheckBox(QStringLiteral("Font"), this);
    SizeCheckBox = new QCheckBox(QStringLiteral("Size"), this);
    StyleCheckBox = new QCheckBox(QStringLiteral("Style"), this);
    FontCheckBox->setChecked(true);
    SizeCheckBox->setChecked(false);
    StyleCheckBox->setChecked(true);
    for (QCheckBox* c : {FontCheckBox, SizeCheckBox, StyleCheckBox})
        layout->addWidget(c);
    layout->addWidget(makeOkCancelHelpBox(*this, help::AllFonts));
}

void TAllFontsForm::Apply(const QFont& chosen, TGraphFont& font) const {
    TGraphFont taken = font;
    takeGraphFont(taken, chosen);
    if (FontCheckBox->isChecked())
        font.name = taken.name;
    if (SizeCheckBox->isChecked())
        font.size = taken.size;
    if (StyleCheckBox->isChecked())
        font.style = taken.style;
}

} // namespace graphs
