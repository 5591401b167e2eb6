/*
 * Wraps the window-free helpers with the user's locale and with message boxes, so that callers
 * mostly get a plain result after the user has been told. The Reopen settings, the add-in list and
 * the hooks are function-local statics handed out by reference: one shared instance each, changed
 * by assigning through the call. The hooks start empty and are tested before use, so menus and
 * Save As take effect only once they have been set. Adding a recent file updates its list first
 * and then rebuilds the menu from it.
 */
#include "main/Utils.h"

#include "base/core/FileUtils.h"
#include "graphs/common/core/GraphFileDimensions.h"
#include "matrix/core/TChildParams.h"

#include "platform/SystemSeams.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"
#include "help/HelpService.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QMenu>
#include <QSaveFile>
#include <QUrl>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavrel::app {
namespace {

using platform::MsgButton;
using platform::MsgKind;

std::string native(const QString& path) { return path.toStdString(); }

// Reduces a locale separator to one byte of the file encoding. An empty string, or a character
// that comes out as '?' because the encoding cannot hold it, gives the fallback.
char toByte(const QString& s, char fallback) {
    if (s.isEmpty())
        return fallback;
    const std::string b = platform::toFileText(s.left(1));
    return b.empty() || b[0] == '?' ? fallback : b[0];
}

QString fileName(const QString& path) { return QFileInfo(path).fileName(); }

} // namespace

char LocaleDecimalSeparator() { return toByte(QLocale().decimalPoint(), '.'); }

// Desktop locales have no list separator of their own here: a comma
// decimal separator implies the semicolon, as spreadsheet programs assume.
char LocaleListSeparator() { return LocaleDecimalSeparator() == ',' ? ';' : ','; }

NumberSeparators LocaleSeparators() {
    NumberSeparators s;
    s.decimal = LocaleDecimalSeparator();
    s.group = toByte(QLocale().groupSeparator(), ' ');
    // The two must differ or a number could not be read unambiguously. If the decimal separator
    // falls back to '.' while the group separator is '.', the group becomes a space.
    if (s.group == s.decimal)
        s.group = ' ';
    return s;
}

std::string DotToLocalDecimal(std::string_view text) {
    // The two-argument overload does the work; this one only supplies the separator, so the call
    // does not recurse.
    return tavrel::app::DotToLocalDecimal(text, LocaleDecimalSeparator());
}

std::string LocalDecimalToDot(std::string_view text) {
    return tavrel::app::LocalDecimalToDot(text, LocaleDecimalSeparator());
}

// ---- Guards -----------------------------------------------------------------

int CheckReservedFileName(const QString& path) {
    if (!IsReservedWorkFileName(native(path)))
        return 1;
    const QString name = fileName(path).toUpper();
    const MsgButton b = platform::ui().messageBox(
        MsgKind::Warning,
        name + QStringLiteral(" is a reserved name used by Tavrel.\rDo you wish to select another file?"), QString(),
        platform::Yes | platform::Cancel | platform::Help, platform::Yes, help::helpFor(help::ReservedFileName));
    // Yes means that the user wants to pick another file. Every other answer, Help included,
    // counts as 2.
    return b == platform::Yes ? 6 : 2;
}

std::function<bool(int slot)>& SaveSlotAsHook() {
    static std::function<bool(int)> hook;
    return hook;
}

int ReservedFileNameMsg(const QString& path, int slot) {
    if (!IsReservedCopyName(native(path)))
        return 0;
    const QString name = fileName(path);
    const MsgButton b = platform::ui().messageBox(
        MsgKind::Warning,
        name + QStringLiteral(" is a reserved filename used by Tavrel.\rDo you wish to copy ") + name +
            QStringLiteral(" to another file?"),
        QString(), platform::Yes | platform::Cancel, platform::Yes);
    if (b == platform::Yes) {
        TChildParams& p = SlotRecord(slot);
        const std::string saved = p.path;
        // The slot's path is pointed at the work file for the duration of Save As, so that the
        // hook finds that file as the slot's own. If the hook is not set or reports failure, the
        // old path is put back; after success, the path is left as it then stands.
        p.path = native(path);
        const bool saved_ok = SaveSlotAsHook() && SaveSlotAsHook()(slot);
        if (!saved_ok)
            p.path = saved;
    }
    // Says only that the name was reserved. The result is the same whether the copy was made,
    // failed or was declined.
    return 1;
}

int IsFileInUse(const QString& path) {
    // Paths are compared exactly after canonicalisation: two spellings that
    // differ in case are two files here.
    const QString canon = QFileInfo(path).absoluteFilePath();
    bool inUse = false;
    // A slot with an empty fileName counts as holding nothing, whatever its path says.
    for (const TChildParams& p : ChildParams())
        if (!p.fileName.empty() && QFileInfo(QString::fromStdString(p.path)).absoluteFilePath() == canon)
            inUse = true;
    if (!inUse)
        return 1;
    const MsgButton b = platform::ui().messageBox(
        MsgKind::Warning,
        path + QStringLiteral("\ris currently in use by Tavrel.\rDo you wish to select another file?"), QString(),
        platform::Yes | platform::Cancel, platform::Yes);
    return b == platform::Yes ? 6 : 2;
}

// ---- Messages -------------------------------------------------------------

void FileAccessError(const QString& file) {
    platform::ui().messageBox(MsgKind::Error, QStringLiteral("File access error ") + file);
}

void FileAccessErrorCsvHint(const QString& file) {
    platform::ui().messageBox(MsgKind::Error, QStringLiteral("File access error ") + file +
                                                  QStringLiteral("\r\rIn Excel, save ") + file +
                                                  QStringLiteral(" as CSV type.\rIn Tavrel, then File | Import | CSV."));
}

void TooManyCategoriesMsg(int column) {
    const auto& names = SlotRecord(SecondSlot).columnNames;
    // A column outside the list gives an empty name in the message instead of an access past the
    // end of the vector.
    const QString name = column >= 0 && static_cast<std::size_t>(column) < names.size()
                             ? platform::fromFileText(names[static_cast<std::size_t>(column)])
                             : QString();
    platform::ui().messageBox(MsgKind::Information, QStringLiteral("Maximum displayable categories is 32.\rThe '") +
                                                        name + QStringLiteral("' category exceeds that."));
}

// ---- Files ------------------------------------------------------------------

bool AppendFile(const QString& source, const QString& target) {
    if (AppendFileRaw(native(source), native(target)))
        return true;
    platform::ui().messageBox(MsgKind::Error, QStringLiteral("Could not append\r\r") + source);
    return false;
}

bool CheckFileWritable(const QString& file) {
    const std::string path = native(file);
    const QString full = QFileInfo(file).absoluteFilePath();
    for (;;) {
        struct stat st{};
        // A file whose status cannot be read, such as one that does not exist yet, is not held
        // back.
        if (::stat(path.c_str(), &st) != 0)
            return false;
        // The read-only attribute: no write permission bits, or no right to
        // write for this user.
        if ((st.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0) {
            platform::ui().messageBox(MsgKind::Error, full + QStringLiteral("\ris marked as read-only.\rYou must unmark ") +
                                                          fileName(file) +
                                                          QStringLiteral(" as read-only before continuing."));
            return true;
        }
        // Opened without creating or truncating, so the test leaves the contents alone. LOCK_NB
        // makes flock fail at once instead of waiting, and closing the descriptor gives up the
        // lock just taken. A failed open is treated like a lock held elsewhere.
        const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
        bool held = fd < 0;
        if (fd >= 0) {
            if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
                held = true;
            ::close(fd);
        }
        if (!held)
            return false;
        const MsgButton b = platform::ui().messageBox(
            MsgKind::Warning,
            full + QStringLiteral("\ropened and locked by another program.\rYou must close ") + fileName(file) +
                QStringLiteral(" in other program\rbefore continuing.\rDo you wish to continue now?"),
            QString(), platform::Yes | platform::No, platform::Yes);
        // Yes goes round the loop and repeats all the tests, the read-only one included, so the
        // user can close the other program first and then answer.
        if (b != platform::Yes)
            return true;
    }
}

bool ConvertFileToDotSeparators(const QString& file, ProgressSink& progress) {
    // The flag gives the direction: true converts to dots, false to the user's separators. With a
    // decimal comma, both directions pass ',' and ';'.
    return ConvertFileSeparators(native(file), true, LocaleDecimalSeparator(), LocaleListSeparator(), progress);
}

bool ConvertFileToLocalSeparators(const QString& file, ProgressSink& progress) {
    return ConvertFileSeparators(native(file), false, LocaleDecimalSeparator(), LocaleListSeparator(), progress);
}

bool GetGraphFileDimensions(const QString& path, long& points, int& axes) {
    GraphFileDims dims;
    const GraphFileRead r = ReadGraphFileDimensions(native(path), dims);
    // The counts are copied out whatever the outcome, so they are meaningful only when the result
    // is true. Only a file that cannot be opened brings a message; other failures just return
    // false.
    points = dims.points;
    axes = dims.axes;
    if (r == GraphFileRead::CannotOpen)
        FileAccessError(path);
    return r == GraphFileRead::Ok;
}

// ---- Recent files and menus ---------------------------------------------

ReopenSettings& ReopenOptions() {
    static ReopenSettings settings;
    return settings;
}

std::function<QMenu*(int kind)>& ReopenMenuHook() {
    static std::function<QMenu*(int)> hook;
    return hook;
}

std::function<void(int kind, const QString& path)>& ReopenClickHook() {
    static std::function<void(int, const QString&)> hook;
    return hook;
}

void AddToRecentList(int kind, RecentList& list, const QString& path) {
    QString canon = path;
    if (!path.isEmpty()) {
        // Resolving links and relative parts makes one file reached by two spellings give the same
        // entry. canonicalFilePath is empty for a file that does not exist, in which case the
        // absolute path is used.
        const QString c = QFileInfo(path).canonicalFilePath();
        canon = c.isEmpty() ? QFileInfo(path).absoluteFilePath() : c;
    }
    // A negative maxFiles is raised to 0 first, since the cast to an unsigned type would turn it
    // into a huge limit.
    tavrel::app::AddToRecentList(kind, list, native(canon),
                                 static_cast<std::size_t>(std::max(ReopenOptions().maxFiles, 0)));
    if (kind != RecentNoMenu)
        BuildReopenMenu(kind, list);
}

void BuildReopenMenu(int kind, RecentList& list) {
    // The caller's list itself is trimmed, even when no menu is found afterwards.
    TrimRecentListForMenu(list, static_cast<std::size_t>(std::max(ReopenOptions().maxFiles, 0)));
    QMenu* menu = ReopenMenuHook() ? ReopenMenuHook()(kind) : nullptr;
    if (!menu)
        return;
    // Clearing also deletes the actions that the menu owns, and their connections with them, so
    // old entries cannot fire with outdated paths.
    menu->clear();
    for (std::size_t n = 0; n < list.size(); ++n) {
        const QString full = QString::fromStdString(list[n]);
        const QString shown = ReopenOptions().showPaths ? full : QFileInfo(full).fileName();
        QAction* a = menu->addAction(QStringLiteral("&") + QChar::fromLatin1(RecentMenuKey(n)) + QLatin1Char(' ') + shown);
        a->setObjectName(QStringLiteral("Reopen") + QString::number(n));
        a->setStatusTip(full);
        a->setToolTip(full);
        a->setData(kind);
        // The path is captured by value, because the list may change before the click. The hook is
        // looked up at the click, so it may be set after the menu was built.
        QObject::connect(a, &QAction::triggered, menu, [kind, full] {
            if (ReopenClickHook())
                ReopenClickHook()(kind, full);
        });
    }
    menu->setEnabled(!list.empty());
}

RecentList& AddInModuleList() {
    static RecentList list;
    return list;
}

// Rebuilds the tail of the Tools menu. Everything behind the action named "RemoveModule" is
// treated as left from an earlier build, so fixed entries belong before it.
void BuildAddInMenu(QMenu* toolsMenu, const std::function<void(int)>& onClick) {
    if (!toolsMenu)
        return;
    // The loop runs over its own copy of the action list, since it removes actions from the menu
    // as it goes.
    const QList<QAction*> actions = toolsMenu->actions();
    bool after = false;
    for (QAction* a : actions) {
        if (after) {
            toolsMenu->removeAction(a);
            // An action with another owner is only taken out of the menu; deleting it would leave
            // that owner with a dangling pointer.
            if (a->parent() == toolsMenu)
                delete a;
        } else if (a->objectName() == QLatin1String("RemoveModule")) {
            after = true;
        }
    }
    RecentList& list = AddInModuleList();
    // Modules whose files are gone are dropped from the shared list before numbering, so that each
    // tag is an index into the list as it now stands. With three modules and the second missing,
    // the third gets tag 1.
    list.erase(std::remove_if(list.begin(), list.end(), [](const std::string& p) { return !RecentFileExists(p); }),
               list.end());
    if (list.empty())
        return;
    QAction* sep = toolsMenu->addSeparator();
    sep->setObjectName(QStringLiteral("AddIn"));
    for (std::size_t n = 0; n < list.size(); ++n) {
        const QString title = QString::fromStdString(FileTitle(list[n]));
        QAction* a = toolsMenu->addAction(QStringLiteral("&") + QChar::fromLatin1(RecentMenuKey(n)) + QLatin1Char(' ') + title);
        a->setObjectName(QStringLiteral("AddIn") + QString::number(n));
        a->setData(static_cast<int>(n));
        const int tag = static_cast<int>(n);
        // The handler is copied into the connection, as the caller's function object may be gone
        // by the time of the click.
        QObject::connect(a, &QAction::triggered, toolsMenu, [onClick, tag] {
            if (onClick)
                onClick(tag);
        });
    }
}

// ---- Entry validation -------------------------------------------------------

bool CheckRealEdit(const QString& text, bool blankAllowed, float minimum, float maximum) {
    if (IsRealEntryValid(platform::toFileText(text), blankAllowed, minimum, maximum, LocaleDecimalSeparator()))
        return true;
    // The limits are written with the user's own separators, matching the decimal separator that
    // the entry is checked against.
    platform::ui().messageBox(MsgKind::Error,
                              platform::fromFileText(RealRangeMessage(minimum, maximum, LocaleSeparators())));
    return false;
}

bool CheckIntegerEdit(const QString& text, long long minimum, long long maximum, bool blankAllowed) {
    if (IsIntegerEntryValid(platform::toFileText(text), minimum, maximum, blankAllowed, LocaleDecimalSeparator()))
        return true;
    platform::ui().messageBox(MsgKind::Error, QString::fromStdString(IntegerRangeMessage(minimum, maximum)));
    return false;
}

bool CheckNotBlank(QString& text) {
    // The caller's text is trimmed in place, also when the check then fails; an entry of spaces
    // alone counts as blank.
    text = text.trimmed();
    if (!text.isEmpty())
        return true;
    platform::ui().messageBox(MsgKind::Error, QStringLiteral("Entry is blank"));
    return false;
}

// ---- Desktop ------------------------------------------------------------------

void ExploreWeb(QWidget* window, const QString& document) {
    (void)window;
    // Text without a scheme is taken as a file relative to the current directory, so "guide.html"
    // is not mistaken for a web host.
    const QUrl url = QUrl::fromUserInput(document, QDir::currentPath(), QUrl::AssumeLocalFile);
    if (platform::ui().openDesktop(url))
        return;
    QString text;
    // Existence is tested only after opening has failed, and only for local files, to choose
    // between the two messages.
    if (url.isLocalFile() && !QFileInfo::exists(url.toLocalFile()))
        text = QStringLiteral("Error: File not found");
    else
        // No program is associated with the document.
        text = QStringLiteral("Error Nr: 31 in ShellExecute");
    platform::ui().messageBox(MsgKind::Error, text, QStringLiteral("Error ExploreWeb"));
}

void ShellOpen(const QString& file) {
    // Unlike ExploreWeb, this drops the result, so a failed opening passes without a message.
    platform::ui().openDesktop(QUrl::fromUserInput(file, QDir::currentPath(), QUrl::AssumeLocalFile));
}

std::uint64_t GetAvailPhysMemory() { return platform::systemSeams().availableMemory(); }

// Writes a text window's text as the file's bytes (Windows-1252) through a
// temporary file in the target's folder, so a failed write leaves the old
// file whole; tells the user when it fails.
bool WriteTextReplacing(const QString& path, const QString& text) {
    const std::string bytes = platform::toFileText(text);
    QSaveFile out(path);
    // The order matters: commit, which puts the new file in place of the old, is reached only
    // after every byte was accepted. A short write fails the size comparison, and the uncommitted
    // temporary file is discarded with the QSaveFile.
    const bool ok =
        out.open(QIODevice::WriteOnly) &&
        out.write(bytes.data(), static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size()) &&
        out.commit();
    if (!ok)
        platform::ui().messageBox(platform::MsgKind::Error, QStringLiteral("Could not save ") + path);
    return ok;
}

} // namespace tavrel::app
