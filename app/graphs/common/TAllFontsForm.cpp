/*
 * Three tick boxes act as a mask for copying one chosen font onto graph fonts. Apply reads the
 * boxes when it is called, so the same ticks can serve a whole series of fonts once the dialog has
 * closed.
 */
#include "graphs/common/TAllFontsForm.h"

#include "base/DialogButtons.h"
#include "base/DialogControls.h"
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
    name_ = NewControl<QCheckBox>(this, "FontCheckBox", QStringLiteral("Font"));
    size_ = NewControl<QCheckBox>(this, "SizeCheckBox", QStringLiteral("Size"));
    style_ = NewControl<QCheckBox>(this, "StyleCheckBox", QStringLiteral("Style"));
    name_->setChecked(true);
    size_->setChecked(false);
    style_->setChecked(true);
    for (QCheckBox* c : {name_, size_, style_})
        layout->addWidget(c);
    layout->addWidget(makeOkCancelHelpBox(*this, help::AllFonts));
}

void TAllFontsForm::Apply(const QFont& chosen, TGraphFont& font) const {
    // The choice is converted into a copy first, so unticked parts of `font` stay as they were.
    // With Size unticked, a 9-point font stays at 9 when the chosen one has 14.
    TGraphFont taken = font;
    takeGraphFont(taken, chosen);
    if (name_->isChecked())
        font.name = taken.name;
    if (size_->isChecked())
        font.size = taken.size;
    if (style_->isChecked())
        font.style = taken.style;
}

} // namespace graphs
