/*
 * Lets the user browse for a file and remembers its path. The constructor builds the widgets and
 * connects the Browse button to BrowseBtnClick, which stores the choice and refreshes both
 * read-only fields. The path is stored as soon as a file is picked, so modulePath() can be set
 * even when the dialog is then cancelled.
 */
#include "main/commands/TAddModuleForm.h"

#include "base/DialogButtons.h"
#include "base/DialogControls.h"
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
    name_ = NewControl<QLineEdit>(this, "ModuleNameEdit");
    name_->setReadOnly(true);
    auto* browse = NewControl<QPushButton>(this, "BrowseBtn", QStringLiteral("Browse"));
    // Push buttons in a dialog are auto-default, so without this Enter could press Browse.
    browse->setAutoDefault(false);
    row->addWidget(name_, 1);
    row->addWidget(browse);
    layout->addLayout(row);
    description_ = NewControl<QPlainTextEdit>(this, "AddInMemo");
    description_->setReadOnly(true);
    description_->hide();
    layout->addWidget(description_, 1);
    ModuleDialogButtons(*this, *layout);
    connect(browse, &QPushButton::clicked, this, &TAddModuleForm::BrowseBtnClick);
}

void TAddModuleForm::BrowseBtnClick() {
    const QString chosen = platform::ui().openFileName(
        QStringLiteral("Module File"), startFolder_, QStringLiteral("Library (*.so);;Program (*)"), nullptr);
    // Cancelling the file dialog leaves the earlier path, name and description as they were.
    if (chosen.isEmpty())
        return;
    modulePath_ = chosen;
    name_->setText(QFileInfo(chosen).fileName());
    // Hidden first, so a previous module's text does not stay when the new one has none.
    description_->hide();
    const QFileInfo info(chosen);
    // The suffix goes together with its dot: "/m/fit.so" has 9 characters, 9 - 2 - 1 = 6 keeps
    // "/m/fit", giving "/m/fit.txt".
    const QString base =
        info.suffix().isEmpty() ? chosen : chosen.left(chosen.size() - info.suffix().size() - 1);
    QFile description(base + QStringLiteral(".txt"));
    if (description.open(QIODevice::ReadOnly)) {
        description_->setPlainText(platform::fromFileText(description.readAll().toStdString()));
        description_->show();
    }
}

void ModuleDialogButtons(QDialog& dialog, QBoxLayout& layout) {
    // The row reads its help topic when Help is clicked, so it must outlive the window.
    static constexpr help::Topic helpTopic = help::AddRemoveModule;
    const graphs::OkCancelHelpRow buttons = graphs::makeOkCancelHelpRow(dialog, helpTopic);
    layout.addLayout(buttons.layout);
    buttons.ok->setObjectName(QStringLiteral("OKButton"));
    buttons.cancel->setObjectName(QStringLiteral("CancelButton"));
    buttons.help->setObjectName(QStringLiteral("HelpButton"));
}
