#include "graphs/common/GraphPreferencesDialog.h"

#include "help/HelpService.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace graphs {

GraphPreferencesDialog::GraphPreferencesDialog(std::function<void()> update, QWidget* parent)
    : QDialog(parent), update_(std::move(update)) {
    setWindowTitle(QStringLiteral("Preferences"));
    PreferencesPageControl = new QTabWidget(this);
}

void GraphPreferencesDialog::AddButtonRow(help::Topic topic, bool defaultsHints, bool enterIsOk) {
    auto* ok = OkButton = new QPushButton(QStringLiteral("OK"), this);
    auto* cancel = CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    ApplyButton = new QPushButton(QStringLiteral("Apply"), this);
    auto* pageDefaults = PageDefaultsButton = new QPushButton(QStringLiteral("&Page Defaults"), this);
    auto* allDefaults = AllDefaultsButton = new QPushButton(QStringLiteral("&All Defaults"), this);
    if (defaultsHints) {
        pageDefaults->setToolTip(QStringLiteral("Set graph defaults on this tab"));
        allDefaults->setToolTip(QStringLiteral("Set graph defaults on all tabs in this dialog box"));
    }
    auto* help = new QPushButton(QStringLiteral("&Help"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ApplyButton, &QPushButton::clicked, this, [this] {
        if (SetOptions() && update_)
            update_();
    });
    connect(pageDefaults, &QPushButton::clicked, this, [this] {
        PageDefaults(PreferencesPageControl->currentIndex());
        MarkChanged();
    });
    connect(allDefaults, &QPushButton::clicked, this, [this] {
        for (int p = 0; p < PreferencesPageControl->count(); ++p)
            PageDefaults(p);
        MarkChanged();
    });
    help::connectHelp(*this, help, topic);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {ok, cancel, ApplyButton, pageDefaults, allDefaults, help}) {
        buttons->addWidget(b);
        if (enterIsOk && b != ok)
            b->setAutoDefault(false);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PreferencesPageControl);
    layout->addLayout(buttons);
}

void GraphPreferencesDialog::MarkChanged() {
    if (loading_)
        return;
    Changed = true;
    ApplyButton->setEnabled(true);
}

void GraphPreferencesDialog::done(int result) {
    if (Changed && result != QDialog::Accepted) {
        // Cancel takes back whatever was applied.
        RestoreBackup();
        if (update_)
            update_();
        QDialog::done(QDialog::Rejected);
        return;
    }
    if (Changed && result == QDialog::Accepted && ApplyButton->isEnabled()) {
        if (!SetOptions())
            return;
        QDialog::done(QDialog::Accepted);
        return;
    }
    // Nothing new since the last Apply (or nothing changed): the window
    // needs no update.
    QDialog::done(QDialog::Rejected);
}

} // namespace graphs
