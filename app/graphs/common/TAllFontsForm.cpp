#include "graphs/common/TAllFontsForm.h"

#include "graphs/common/DialogButtons.h"
#include "platform/TextCodec.h"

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
    layout->addWidget(makeOkCancelHelpBox(*this, QStringLiteral("4570")));
}

void TAllFontsForm::Apply(const QFont& chosen, TGraphFont& font) const {
    if (FontCheckBox->isChecked())
        font.name = platform::toFileText(chosen.family());
    if (SizeCheckBox->isChecked() && chosen.pointSize() > 0)
        font.size = chosen.pointSize();
    if (StyleCheckBox->isChecked())
        font.style = static_cast<std::uint8_t>((chosen.bold() ? 1 : 0) | (chosen.italic() ? 2 : 0) |
                                               (chosen.underline() ? 4 : 0) | (chosen.strikeOut() ? 8 : 0));
}

} // namespace graphs
