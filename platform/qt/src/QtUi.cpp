#include "platform/QtUi.h"

#include "platform/FolderDialogText.h"
#include "platform/HelpViewer.h"
#include "platform/ToolkitText.h"

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QGridLayout>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <memory>

namespace platform {
namespace {

Ui* g_installed = nullptr;

QWidget* dialogParent() {
    return QApplication::activeWindow();
}

QMessageBox::StandardButton toQt(MsgButton b) {
    switch (b) {
    case Ok:
        return QMessageBox::Ok;
    case Cancel:
        return QMessageBox::Cancel;
    case Yes:
        return QMessageBox::Yes;
    case No:
        return QMessageBox::No;
    case Abort:
        return QMessageBox::Abort;
    case Retry:
        return QMessageBox::Retry;
    case Ignore:
        return QMessageBox::Ignore;
    case YesToAll:
        return QMessageBox::YesToAll;
    case NoToAll:
        return QMessageBox::NoToAll;
    case Help:
        return QMessageBox::Help;
    default:
        return QMessageBox::NoButton;
    }
}

MsgButton fromQt(int b) {
    for (unsigned bit = 1; bit <= Help; bit <<= 1)
        if (toQt(static_cast<MsgButton>(bit)) == b)
            return static_cast<MsgButton>(bit);
    return NoButton;
}

} // namespace

void Ui::setClipboardData(QMimeData* data) {
    const std::unique_ptr<QMimeData> owned(data);
    if (owned && owned->hasImage())
        setClipboardImage(qvariant_cast<QImage>(owned->imageData()));
}

QString Ui::appendFileName(const QString& caption, const QString& dir, const QString& filter) {
    return saveFileName(caption, dir, filter, nullptr);
}

Ui& ui() {
    static QtUi real;
    return g_installed ? *g_installed : real;
}

void setUi(Ui* services) {
    g_installed = services;
}

ScopedUi::ScopedUi(Ui& services) : previous_(g_installed) {
    g_installed = &services;
}
ScopedUi::~ScopedUi() {
    g_installed = previous_;
}

MsgButton QtUi::messageBox(MsgKind kind, const QString& text, const QString& caption, unsigned buttons,
                           MsgButton defaultButton, const std::function<void()>& help) {
    QMessageBox box(dialogParent());
    switch (kind) {
    case MsgKind::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case MsgKind::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case MsgKind::Error:
        box.setIcon(QMessageBox::Critical);
        break;
    case MsgKind::Confirmation:
        box.setIcon(QMessageBox::Question);
        break;
    }
    box.setWindowTitle(caption.isEmpty() ? QGuiApplication::applicationDisplayName() : caption);
    // Messages are plain text: a "<" in one must not turn it into rich text,
    // where its line breaks would run together.
    box.setTextFormat(Qt::PlainText);
    box.setText(plainTextLines(text));
    if (help)
        buttons |= Help;
    else
        buttons &= ~unsigned(Help);
    if (buttons == NoButton)
        buttons = Ok;
    for (unsigned bit = 1; bit <= Help; bit <<= 1)
        if (buttons & bit)
            box.addButton(toQt(static_cast<MsgButton>(bit)));
    if (defaultButton != NoButton)
        box.setDefaultButton(toQt(defaultButton));
    for (;;) {
        const int pressed = box.exec();
        if (pressed == QMessageBox::Help) {
            help();
            continue;
        }
        // Escape or the close box: the cancelling button, if there is one.
        if (pressed == QMessageBox::NoButton || pressed == QMessageBox::Escape)
            return (buttons & Cancel) ? Cancel : (buttons & No) ? No : Ok;
        return fromQt(pressed);
    }
}

bool QtUi::inputBox(const QString& caption, const QString& prompt, QString& value) {
    bool ok = false;
    const QString text =
        QInputDialog::getText(dialogParent(), caption, plainTextLines(prompt), QLineEdit::Normal, value, &ok);
    if (ok)
        value = text;
    return ok;
}

QString QtUi::openFileName(const QString& caption, const QString& dir, const QString& filter,
                           QString* selectedFilter) {
    return QFileDialog::getOpenFileName(dialogParent(), caption, dir, qtFileFilter(filter), selectedFilter);
}

QStringList QtUi::openFileNames(const QString& caption, const QString& dir, const QString& filter) {
    return QFileDialog::getOpenFileNames(dialogParent(), caption, dir, qtFileFilter(filter));
}

QString QtUi::saveFileName(const QString& caption, const QString& dir, const QString& filter,
                           QString* selectedFilter) {
    return QFileDialog::getSaveFileName(dialogParent(), caption, dir, qtFileFilter(filter), selectedFilter);
}

QString QtUi::appendFileName(const QString& caption, const QString& dir, const QString& filter) {
    return QFileDialog::getSaveFileName(dialogParent(), caption, dir, qtFileFilter(filter), nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

QString& folderDialogExplanation() {
    static QString text;
    return text;
}

QString QtUi::folderName(const QString& caption, const QString& dir) {
    const QString explanation = folderDialogExplanation();
    if (explanation.isEmpty())
        return QFileDialog::getExistingDirectory(dialogParent(), caption, dir);
    // The platform's own folder dialog takes no text of ours: Qt's dialog
    // gets the explanation as a row of its own above the buttons.
    QFileDialog dialog(dialogParent(), caption, dir);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    auto* label = new QLabel(plainTextLines(explanation), &dialog);
    label->setWordWrap(true);
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
        grid->addWidget(label, grid->rowCount(), 0, 1, grid->columnCount());
    else if (dialog.layout())
        dialog.layout()->addWidget(label);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().front();
}

bool QtUi::chooseColor(QColor& color, const QString& caption) {
    const QColor chosen = QColorDialog::getColor(color, dialogParent(), caption);
    if (!chosen.isValid())
        return false;
    color = chosen;
    return true;
}

bool QtUi::chooseFont(QFont& font, const QString& caption) {
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, font, dialogParent(), caption);
    if (ok)
        font = chosen;
    return ok;
}

void QtUi::beep() {
    QApplication::beep();
}

void QtUi::setClipboardText(const QString& text) {
    QGuiApplication::clipboard()->setText(text);
}

void QtUi::setClipboardImage(const QImage& image) {
    QGuiApplication::clipboard()->setImage(image);
}

void QtUi::setClipboardData(QMimeData* data) {
    if (data)
        QGuiApplication::clipboard()->setMimeData(data);
}

QString QtUi::clipboardText() {
    return QGuiApplication::clipboard()->text();
}

bool QtUi::openDesktop(const QUrl& url) {
    // Help pages go to the program's own help window.
    if (isHelpPage(url))
        return showInHelpViewer(url);
    return QDesktopServices::openUrl(url);
}

} // namespace platform
