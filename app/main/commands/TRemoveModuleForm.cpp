/*
 * Lists the add-ins by file title and, on OK, records which rows were marked; the caller reads
 * them back through Chosen.
 */
#include "main/commands/TRemoveModuleForm.h"
#include "base/StdText.h"

#include "main/commands/TAddModuleForm.h"

#include "base/DialogButtons.h"
#include "base/DialogControls.h"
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
    modules_ = NewControl<QListWidget>(this, "ModuleListBox");
    modules_->setSelectionMode(QAbstractItemView::MultiSelection);
    // Rows are added in the order of `modules`, so a row number is also an index into that vector.
    for (const std::string& path : modules)
        modules_->addItem(stdtext::q(tavrel::app::FileTitle(path)));
    layout->addWidget(modules_, 1);
    ModuleDialogButtons(*this, *layout);
}

// Starts from an empty list because OK can be pressed several times before the dialog closes.
// Marking the first and third rows yields {0, 2}.
void TRemoveModuleForm::accept() {
    chosen_.clear();
    for (int i = 0; i < modules_->count(); ++i)
        if (modules_->item(i)->isSelected())
            chosen_.push_back(i);
    // With nothing marked the dialog does not close as accepted: Cancel in the message rejects the
    // whole dialog, any other answer returns to the list.
    if (chosen_.empty()) {
        const platform::MsgButton answer = platform::ui().messageBox(
            platform::MsgKind::Error, QStringLiteral("Nothing selected.  Select one or more items in list."),
            QString(), platform::Ok | platform::Cancel);
        if (answer == platform::Cancel) {
            reject();
            return;
        }
        modules_->setFocus();
        return;
    }
    QDialog::accept();
}
