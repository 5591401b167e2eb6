#include "main/commands/TAddModuleForm.h"

#include "base/DialogButtons.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"
#include "help/core/HelpTopics.h"

#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TAddModuleForm::TAddModuleForm(QString startFolder, QWidget* parent)
    : QDialog(parent), startFolder_(std::move(startFolder)) {
    setWindowTitle(QStringLiteral("Add Module"));
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    ModuleNameEdit = new QLineEdit(this);
    ModuleNameEdit->setReadOnly(true);
    BrowseBtn = new QPushButton(QStringLiteral("Browse"), this);
    BrowseBtn->setAutoDefault(false);
    row->addWidget(ModuleNameEdit, 1);
    row->addWidget(BrowseBtn);
    layout->addLayout(row);
    AddInMemo = new QPlainTextEdit(this);
    AddInMemo->setReadOnly(true);
    AddInMemo->hide();
    layout->addWidget(AddInMemo, 1);
    const graphs::OkCancelHelpRow buttons = ModuleDialogButtons(*this, *layout);
    OKButton = buttons.ok;
    CancelButton = buttons.cancel;
    HelpButton = buttons.help;
    connect(BrowseBtn, &QPushButton::clicked, this, &TAddModuleForm::BrowseBtnClick);
}

void TAddModuleForm::BrowseBtnClick() {
    const QString chosen = platform::ui().openFileName(
        QStringLiteral("Module File"), startFolder_, QStringLiteral("Library (*.so);;Program (*)"), nullptr);
    if (chosen.isEmpty())
        return;
    ModulePath = chosen;
    ModuleNameEdit->setText(QFileInfo(chosen).fileName());
    AddInMemo->hide();
    const QFileInfo info(chosen);
    const QString base =
        info.suffix().isEmpty() ? chosen : chosen.left(chosen.size() - info.suffix().size() - 1);
    QFile description(base + QStringLiteral(".txt"));
    if (description.open(QIODevice::ReadOnly)) {
        AddInMemo->setPlainText(platform::fromFileText(description.readAll().toStdString()));
        AddInMemo->show();
    }
}

graphs::OkCancelHelpRow ModuleDialogButtons(QDialog& dialog, QBoxLayout& layout) {
    // The row reads its help topic when Help is clicked, so it must outlive the window.
    static constexpr help::Topic helpTopic = help::AddRemoveModule;
    const graphs::OkCancelHelpRow buttons = graphs::makeOkCancelHelpRow(dialog, helpTopic);
    layout.addLayout(buttons.layout);
    return buttons;
}
