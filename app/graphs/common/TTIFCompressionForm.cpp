/*
 * Offers four compression methods as radio buttons whose group ids are the method codes
 * themselves, so no table translates between them. The caller passes the current code to the
 * constructor and reads Compression() after OK; nothing is stored elsewhere.
 */
#include "graphs/common/TTIFCompressionForm.h"

#include "base/DialogControls.h"
#include "platform/Ui.h"
#include "help/HelpService.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace graphs {

TTIFCompressionForm::TTIFCompressionForm(int compression, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("TIF Compression Factor"));
    setObjectName(QStringLiteral("TIFCompressionForm"));
    auto* layout = new QVBoxLayout(this);
    auto* box = new QGroupBox(QStringLiteral("Compression Method"), this);
    auto* boxLayout = new QVBoxLayout(box);
    method_ = NewControl<QButtonGroup>(this, "MethodGroup");
    const char* names[] = {"None", "LZW", "PackBits", "Deflate compression"};
    // The index serves as both button id and returned code, so the order of the names must not
    // change.
    for (int i = 0; i < 4; ++i) {
        auto* b = new QRadioButton(QString::fromLatin1(names[i]), box);
        method_->addButton(b, i);
        boxLayout->addWidget(b);
    }
    // Has to follow the loop, since it looks up a button by id.
    SetCompression(compression);
    auto* buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    layout->addWidget(box);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    help::connectHelp(*this, buttons->button(QDialogButtonBox::Help), help::TiffCompression);
}

int TTIFCompressionForm::Compression() const {
    // Without a checked button checkedId() is -1, which is returned as 0, no compression.
    return std::max(0, method_->checkedId());
}

void TTIFCompressionForm::SetCompression(int compression) {
    // A code outside 0 to 3 selects "None": 7 and -1 both become 0.
    if (QAbstractButton* b = method_->button(compression >= 0 && compression <= 3 ? compression : 0))
        b->setChecked(true);
}

} // namespace graphs
