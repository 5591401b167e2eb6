#include "RealFileDialog.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QListView>

namespace testsupport {

namespace {

QFileDialog* showingFileDialog() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible())
            return d;
    return nullptr;
}

// The names of the files (not folders) the dialog's list shows.
QStringList listedFiles(QFileDialog& dialog) {
    QStringList names;
    auto* view = dialog.findChild<QListView*>(QStringLiteral("listView"));
    auto* files = dialog.findChild<QFileSystemModel*>();
    if (!view || !view->model() || !files)
        return names;
    const QAbstractItemModel* model = view->model();
    const QModelIndex root = view->rootIndex();
    for (int r = 0; r < model->rowCount(root); ++r) {
        const QModelIndex at = model->index(r, 0, root);
        const QString path = at.data(QFileSystemModel::FilePathRole).toString();
        if (!QFileInfo(path).isDir())
            names << at.data().toString();
    }
    names.sort();
    return names;
}

} // namespace

RealFileDialog::RealFileDialog(FakeUi& fake, QString answer, QString waitFor, QString caption)
    : fake_(fake), answer_(std::move(answer)), waitFor_(std::move(waitFor)) {
    fake_.fileDialogs = &real_;
    fake_.fileDialogCaption = std::move(caption);
    timer_.setInterval(20);
    QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
    timer_.start();
}

RealFileDialog::~RealFileDialog() {
    if (fake_.fileDialogs == &real_)
        fake_.fileDialogs = nullptr;
    fake_.fileDialogCaption.clear();
}

void RealFileDialog::tick() {
    QFileDialog* dialog = showingFileDialog();
    if (!dialog)
        return;
    shown = true;
    ++ticks_;
    const QStringList now = listedFiles(*dialog);
    steady_ = now.size() == lastCount_ ? steady_ + 1 : 0;
    lastCount_ = now.size();
    const bool loaded = waitFor_.isEmpty() ? steady_ >= 10 : now.contains(waitFor_);
    if (!loaded && ticks_ < 100)
        return;
    timer_.stop();
    listed = now;
    nameFilters = dialog->nameFilters();
    // One dialog only: the next ones are the fake's.
    fake_.fileDialogs = nullptr;
    fake_.fileDialogCaption.clear();
    if (answer_.isEmpty()) {
        dialog->reject();
        return;
    }
    // Typed, as a user would: the name box may have the focus, and then
    // selectFile() leaves it alone.
    dialog->selectFile(answer_);
    if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        name->setText(answer_);
    static_cast<QDialog*>(dialog)->accept(); // QFileDialog::accept, which checks the name
    // A name the dialog would not take: cancelled, so the test fails
    // instead of waiting for ever.
    if (dialog->isVisible())
        dialog->reject();
}

} // namespace testsupport
