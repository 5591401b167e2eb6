// Set-up dialog frame.
#include "options/SetupDialog.h"

#include "platform/Ui.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

SetupDialog::SetupDialog(const QString& caption, int helpContext, DefaultsKind defaults, QWidget* parent)
    : QDialog(parent), helpContext_(helpContext) {
    setWindowTitle(caption);
    auto* outer = new QVBoxLayout(this);
    body_ = new QVBoxLayout;
    outer->addLayout(body_);
    auto* buttons = new QHBoxLayout;
    ok_ = new QPushButton(tr("OK"), this);
    ok_->setDefault(true);
    auto* cancel = new QPushButton(tr("Cancel"), this);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel);
    if (defaults == DefaultsKind::Single) {
        defaults_ = new QPushButton(QStringLiteral("&Defaults"), this);
        defaults_->setToolTip(QStringLiteral("Set graph defaults on this tab"));
    } else if (defaults == DefaultsKind::Paged) {
        defaults_ = new QPushButton(QStringLiteral("&Page Defaults"), this);
        defaults_->setToolTip(QStringLiteral("Set graph defaults on this tab"));
        allDefaults_ = new QPushButton(QStringLiteral("&All Defaults"), this);
        allDefaults_->setToolTip(QStringLiteral("Set graph defaults on all tabs in this dialog box"));
    }
    for (QPushButton* b : {defaults_, allDefaults_})
        if (b) {
            b->setAutoDefault(false);
            buttons->addWidget(b);
        }
    auto* help = new QPushButton(QStringLiteral("&Help"), this);
    help->setAutoDefault(false);
    cancel->setAutoDefault(false);
    buttons->addWidget(help);
    outer->addLayout(buttons);

    connect(ok_, &QPushButton::clicked, this, &SetupDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &SetupDialog::reject);
    connect(help, &QPushButton::clicked, this,
            [this] { platform::ui().showHelp(QString::number(helpContext_)); });
    if (defaults_)
        connect(defaults_, &QPushButton::clicked, this, [this] { LoadDefaults(); });
    if (allDefaults_)
        connect(allDefaults_, &QPushButton::clicked, this, [this] { LoadAllDefaults(); });
}

void SetupDialog::accept() {
    if (!ChecksPass())
        return;
    Store();
    QDialog::accept();
}

bool SetupDialog::Refuse(QWidget* widget) {
    if (widget)
        widget->setFocus();
    return false;
}

void SetupDialog::SetDigitFilter(QLineEdit* edit) {
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
}

void SetupDialog::SetRealFilter(QLineEdit* edit, char decimal) {
    const QString sep = QRegularExpression::escape(QString(QChar::fromLatin1(decimal)));
    edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9+\\-eE") + sep + "]*"), edit));
}
