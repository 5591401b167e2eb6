#include "main/commands/TRemoveModuleForm.h"

#include "main/commands/TAddModuleForm.h"

#include "base/DialogButtons.h"
#include "base/core/FileUtils.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"
#include "help/core/HelpTopics.h"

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
    for (const std::string& path : modules)
        ModuleListBox->addItem(platform::fromFileText(tavrel::app::FileTitle(path)));
    layout->addWidget(ModuleListBox, 1);
    const graphs::OkCancelHelpRow buttons = ModuleDialogButtons(*this, *layout);
    OKButton = buttons.ok;
    CancelButton = buttons.cancel;
    HelpButton = buttons.help;
}

void TRemoveModuleForm::accept() {
    chosen_.clear();
    for (int i = 0; i < ModuleListBox->count(); ++i)
        if (ModuleListBox->item(i)->isSelected())
            chosen_.push_back(i);
    if (chosen_.empty()) {
        const platform::MsgButton answer = platform::ui().messageBox(
            platform::MsgKind::Error, QStringLiteral("Nothing selected.  Select one or more items in list."),
            QString(), platform::Ok | platform::Cancel);
        if (answer == platform::Cancel) {
            reject();
            return;
        }
        ModuleListBox->setFocus();
        return;
    }
    QDialog::accept();
}
