/*
 * Lets the user mark modules and collects the marked row numbers in chosen_, without removing
 * anything itself. The rows follow the order of the vector given to the constructor, so the
 * numbers are only meaningful against that same, unchanged order. The selection is read in accept,
 * which closes the window only when something is marked.
 */
#include "main/TRemoveModuleForm.h"

#include "main/core/FileUtils.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

TRemoveModuleForm::TRemoveModuleForm(const std::vector<std::string>& modules, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("Remove Module"));
    auto* layout = new QVBoxLayout(this);
    for (const char* text : {"Mark modules to", "remove from Tools", "menu list"})
        layout->addWidget(new QLabel(QString::fromLatin1(text), this));
    ModuleListBox = new QListWidget(this);
    ModuleListBox->setSelectionMode(QAbstractItemView::MultiSelection);
    // Row i stands for modules[i]; sorting the list box would break that link. Only the file title
    // is shown, so the position is what identifies a module.
    for (const std::string& path : modules)
        ModuleListBox->addItem(platform::fromFileText(tavrel::app::FileTitle(path)));
    layout->addWidget(ModuleListBox, 1);
    auto* buttons = new QHBoxLayout;
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setDefault(true);
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    HelpButton = new QPushButton(QStringLiteral("&Help"), this);
    for (QPushButton* b : {OKButton, CancelButton, HelpButton})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    connect(OKButton, &QPushButton::clicked, this, &TRemoveModuleForm::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpButton, &QPushButton::clicked, this,
            [] { platform::ui().showHelp(QStringLiteral("11511")); });
}

void TRemoveModuleForm::accept() {
    // accept can run several times in one showing, so each attempt starts afresh. Marking rows 0
    // and 2 gives {0, 2}, in ascending order.
    chosen_.clear();
    for (int i = 0; i < ModuleListBox->count(); ++i)
        if (ModuleListBox->item(i)->isSelected())
            chosen_.push_back(i);
    if (chosen_.empty()) {
        const platform::MsgButton answer = platform::ui().messageBox(
            platform::MsgKind::Error, QStringLiteral("Nothing selected.  Select one or more items in list."),
            QString(), platform::Ok | platform::Cancel);
        // Cancel in the message gives up the whole dialog, while OK returns to the list for
        // another try.
        if (answer == platform::Cancel) {
            reject();
            return;
        }
        ModuleListBox->setFocus();
        return;
    }
    QDialog::accept();
}
