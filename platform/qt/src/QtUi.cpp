#include "platform/QtUi.h"

#include "platform/FolderDialogText.h"
#include "platform/HelpViewer.h"
#include "platform/ToolkitText.h"

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QGridLayout>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <memory>

#include <unistd.h>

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

// Qt's file dialog with the default extension every dialog of the program
// has: a save dialog adds the chosen filter's extension to a typed name that
// has none, and an open dialog takes a typed name that names no file with
// that extension added, when that names one. Without this, "EnvClust" typed
// under "Qel (*.qel)" would be saved as a file the open dialogs never list.
class ExtensionFileDialog final : public QFileDialog {
  public:
    ExtensionFileDialog(const QString& caption, const QString& dir, const QString& filter, AcceptMode mode)
        : QFileDialog(dialogParent(), caption, dir, filter) {
        setAcceptMode(mode);
        connect(this, &QFileDialog::filterSelected, this, [this](const QString& chosen) { follow(chosen); });
        if (mode == AcceptOpen)
            if (QLineEdit* edit = nameEdit())
                connect(edit, &QLineEdit::textChanged, this, [this] { allowCompletedName(); });
        if (mode == AcceptSave)
            if (QLineEdit* edit = nameEdit()) {
                // Qt's dialog greys Save for a name longer than the folder
                // allows and says nothing: a line below says why.
                lengthNote_ = new QLabel(this);
                lengthNote_->setObjectName(QStringLiteral("NameLengthNote"));
                lengthNote_->setWordWrap(true);
                lengthNote_->hide();
                if (auto* grid = qobject_cast<QGridLayout*>(layout()))
                    grid->addWidget(lengthNote_, grid->rowCount(), 0, 1, grid->columnCount());
                else if (layout())
                    layout()->addWidget(lengthNote_);
                connect(edit, &QLineEdit::textChanged, this, [this] { noteNameLength(); });
                connect(this, &QFileDialog::directoryEntered, this, [this] { noteNameLength(); });
            }
    }

    // Takes the extension of `chosen`, the filter in force.
    void follow(const QString& chosen) {
        extension_ = defaultExtension(nameFilters(), chosen);
        if (acceptMode() == AcceptSave)
            setDefaultSuffix(extension_);
    }

    void accept() override {
        if (acceptMode() == AcceptOpen)
            if (QLineEdit* edit = nameEdit()) {
                const QString completed = completedNames(edit->text());
                if (completed != edit->text())
                    edit->setText(completed);
            }
        QFileDialog::accept();
    }

  private:
    // The name box of Qt's own dialog (none in a platform dialog).
    QLineEdit* nameEdit() const { return findChild<QLineEdit*>(QStringLiteral("fileNameEdit")); }

    // A typed name as the dialog takes it: as typed when it has an
    // extension of its own or names a file the chosen filter shows, else
    // with the default extension when that names a file.
    QString completedName(const QString& typed) const {
        if (typed.isEmpty() || extension_.isEmpty())
            return typed;
        const QFileInfo asTyped(directory(), typed);
        if (asTyped.fileName().contains(QLatin1Char('.')))
            return typed;
        const QStringList shown = filterPatterns(selectedNameFilter());
        if (asTyped.exists() && (shown.isEmpty() || QDir::match(shown, asTyped.fileName())))
            return typed;
        const QString with = typed + QLatin1Char('.') + extension_;
        return QFileInfo(directory(), with).exists() ? with : typed;
    }

    // The name box's text with each name completed; several names stand
    // in double quotes.
    QString completedNames(const QString& text) const {
        if (!text.contains(QLatin1Char('"')))
            return completedName(text);
        static const QRegularExpression quoted(QStringLiteral("\"([^\"]*)\""));
        QString out;
        qsizetype done = 0;
        for (const QRegularExpressionMatch& m : quoted.globalMatch(text)) {
            out += text.mid(done, m.capturedStart(1) - done) + completedName(m.captured(1));
            done = m.capturedEnd(1);
        }
        return out + text.mid(done);
    }

    // Qt's dialog disables Open while the typed name names no file; a name
    // that does with the default extension may be opened.
    void allowCompletedName() {
        const QLineEdit* edit = nameEdit();
        auto* buttons = findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        QPushButton* open = buttons ? buttons->button(QDialogButtonBox::Open) : nullptr;
        if (edit && open && completedNames(edit->text()) != edit->text())
            open->setEnabled(true);
    }

    // The name as the dialog would save it (the default extension added to
    // a name without one), measured as the dialog measures it against the
    // longest name the folder takes.
    void noteNameLength() {
        const QLineEdit* edit = nameEdit();
        if (!edit || !lengthNote_)
            return;
        QString name = QFileInfo(edit->text()).fileName();
        if (!name.isEmpty() && !name.contains(QLatin1Char('.')) && !defaultSuffix().isEmpty())
            name += QLatin1Char('.') + defaultSuffix();
        const QString folder = QFileInfo(edit->text()).isAbsolute() ? QFileInfo(edit->text()).absolutePath()
                                                                    : directory().absolutePath();
        const long longest = ::pathconf(QFile::encodeName(folder).constData(), _PC_NAME_MAX);
        const bool tooLong = longest > 0 && name.size() > longest;
        if (tooLong)
            lengthNote_->setText(QStringLiteral("The name \"") + name.left(20) + QChar(0x2026) +
                                 QStringLiteral("\" has ") + QString::number(name.size()) +
                                 QStringLiteral(" characters; a file name in ") + folder +
                                 QStringLiteral(" may have at most ") + QString::number(longest) +
                                 QStringLiteral(". Shorten it to save."));
        lengthNote_->setVisible(tooLong);
    }

    QString extension_;
    QLabel* lengthNote_ = nullptr;
};

// Shows a file dialog and returns the files chosen: none when cancelled.
QStringList runFileDialog(const QString& caption, const QString& dir, const QString& filter,
                          QFileDialog::AcceptMode mode, QFileDialog::FileMode files, QString* selectedFilter,
                          QFileDialog::Options options = {}) {
    ExtensionFileDialog dialog(caption, dir, qtFileFilter(filter), mode);
    dialog.setFileMode(files);
    dialog.setOptions(options);
    if (selectedFilter && !selectedFilter->isEmpty())
        dialog.selectNameFilter(*selectedFilter);
    dialog.follow(dialog.selectedNameFilter());
    if (dialog.exec() != QDialog::Accepted)
        return {};
    if (selectedFilter)
        *selectedFilter = dialog.selectedNameFilter();
    return dialog.selectedFiles();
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
    return runFileDialog(caption, dir, filter, QFileDialog::AcceptOpen, QFileDialog::ExistingFile,
                         selectedFilter)
        .value(0);
}

QStringList QtUi::openFileNames(const QString& caption, const QString& dir, const QString& filter) {
    return runFileDialog(caption, dir, filter, QFileDialog::AcceptOpen, QFileDialog::ExistingFiles, nullptr);
}

QString QtUi::saveFileName(const QString& caption, const QString& dir, const QString& filter,
                           QString* selectedFilter) {
    return runFileDialog(caption, dir, filter, QFileDialog::AcceptSave, QFileDialog::AnyFile, selectedFilter)
        .value(0);
}

QString QtUi::appendFileName(const QString& caption, const QString& dir, const QString& filter) {
    return runFileDialog(caption, dir, filter, QFileDialog::AcceptSave, QFileDialog::AnyFile, nullptr,
                         QFileDialog::DontConfirmOverwrite)
        .value(0);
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
    return openWithDesktop(url);
}

} // namespace platform
