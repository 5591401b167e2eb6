/*
 * Lets the user pick an add-in module file and shows the description stored beside it. The
 * constructor builds the form with the description box hidden; BrowseBtnClick then keeps the full
 * path in ModulePath, shows the bare file name and fills the box from a text file of the same base
 * name.
 */
#include "main/TAddModuleForm.h"

#include "platform/TextCodec.h"
#include "platform/Ui.h"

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
    // Buttons in a QDialog are auto-default; without this, Enter with the focus on Browse would
    // open the file dialog instead of pressing OK.
    BrowseBtn->setAutoDefault(false);
    row->addWidget(ModuleNameEdit, 1);
    row->addWidget(BrowseBtn);
    layout->addLayout(row);
    AddInMemo = new QPlainTextEdit(this);
    AddInMemo->setReadOnly(true);
    AddInMemo->hide();
    layout->addWidget(AddInMemo, 1);
    auto* buttons = new QHBoxLayout;
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setDefault(true);
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    HelpButton = new QPushButton(QStringLiteral("&Help"), this);
    for (QPushButton* b : {OKButton, CancelButton, HelpButton})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    connect(BrowseBtn, &QPushButton::clicked, this, &TAddModuleForm::BrowseBtnClick);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpButton, &QPushButton::clicked, this,
            [] { platform::ui().showHelp(QStringLiteral("11511")); });
}

void TAddModuleForm::BrowseBtnClick() {
    const QString chosen = platform::ui().openFileName(
        QStringLiteral("Module File"), startFolder_, QStringLiteral("Library (*.so);;Program (*)"), nullptr);
    if (chosen.isEmpty())
        return;
    ModulePath = chosen;
    ModuleNameEdit->setText(QFileInfo(chosen).fileName());
    // Hidden first, so a module without a description does not show the previous one's text.
    AddInMemo->hide();
    const QFileInfo info(chosen);
    // Only the last suffix and its dot go: "/m/calc.so" loses 2 + 1 characters and gives
    // "/m/calc.txt", while "/m/calc" is used whole.
    const QString base =
        info.suffix().isEmpty() ? chosen : chosen.left(chosen.size() - info.suffix().size() - 1);
    QFile description(base + QStringLiteral(".txt"));
    if (description.open(QIODevice::ReadOnly)) {
        AddInMemo->setPlainText(platform::fromFileText(description.readAll().toStdString()));
        AddInMemo->show();
    }
}
