/*
 * Builds the error texts for failed file work and runs the file steps, some of which report their
 * own failures in a message box. The text builders end in the private withReason, which joins
 * message and reason. CheckFileWritable changes nothing itself, so a caller runs it before its own
 * write.
 */
#include "base/FileChecks.h"

#include "base/Locale.h"
#include "base/core/FileUtils.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"

#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavrel::app {

using platform::MsgButton;
using platform::MsgKind;

namespace {

// With "Could not save a.txt" and "Disk full" the result is "Could not save a.txt:", a \r, then
// "Disk full."; a full stop already there is not doubled. A blank reason gives the text back
// unchanged, without the colon.
QString withReason(QString text, const QString& reason) {
    QString why = reason.trimmed();
    if (why.isEmpty())
        return text;
    if (!why.endsWith(QLatin1Char('.')))
        why += QLatin1Char('.');
    return text + QStringLiteral(":\r") + why;
}

} // namespace

QString CouldNotSaveText(const QString& what, const QString& reason) {
    return withReason(QStringLiteral("Could not save ") + what, reason);
}

QString CouldNotWriteText(const QString& what, const QString& reason) {
    return withReason(QStringLiteral("Could not write ") + what, reason);
}

QString WithReason(const QString& text, const std::string& reason) {
    // The system's words come in the locale's own encoding.
    return withReason(text, QString::fromLocal8Bit(reason.c_str()));
}

QString WithReason(const QString& text, const QString& reason) {
    return withReason(text, reason);
}

// Goes through WithReason, not withReason directly, as a std::string reason has to be decoded from
// the locale's encoding first.
QString CouldNotSaveText(const QString& what, const std::string& reason) {
    return WithReason(QStringLiteral("Could not save ") + what, reason);
}

QString CouldNotWriteText(const QString& what, const std::string& reason) {
    return WithReason(QStringLiteral("Could not write ") + what, reason);
}

bool AppendFile(const QString& source, const QString& target) {
    if (AppendFileRaw(source.toStdString(), target.toStdString()))
        return true;
    platform::ui().messageBox(MsgKind::Error, QStringLiteral("Could not append\r\r") + source);
    return false;
}

// The result reads opposite to the name: true means stop, false that the caller may go ahead.
// Folder, permissions, opening and lock are tested in that order, so the message fits the first
// obstacle found.
bool CheckFileWritable(const QString& file) {
    const std::string path = file.toStdString();
    const QString full = QFileInfo(file).absoluteFilePath();
    for (;;) {
        struct stat st {};
        // A path that does not exist yet has nothing in its way.
        if (::stat(path.c_str(), &st) != 0)
            return false;
        // A folder of that name is in the way: no program holds it, and no
        // file can be written there.
        if (S_ISDIR(st.st_mode)) {
            platform::ui().messageBox(
                MsgKind::Error, full +
                                    QStringLiteral("\ris a folder, not a file.\rChoose another name for ") +
                                    QFileInfo(file).fileName() + QStringLiteral(" or move the folder."));
            return true;
        }
        // The read-only attribute: no write permission bits, or no right to
        // write for this user.
        if ((st.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0) {
            // Mode 0444 & 0222 is 0, which stops even root, whom access() would let through; with
            // mode 0644 the answer rests on access().
            platform::ui().messageBox(MsgKind::Error,
                                      full + QStringLiteral("\ris marked as read-only.\rYou must unmark ") +
                                          QFileInfo(file).fileName() +
                                          QStringLiteral(" as read-only before continuing."));
            return true;
        }
        // Without O_CREAT or O_TRUNC the test neither makes nor empties a file.
        const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
        if (fd < 0) {
            // Not a lock: the system says why the file cannot be opened.
            platform::ui().messageBox(MsgKind::Error, WithReason(QStringLiteral("Could not open ") + full,
                                                                 std::string(std::strerror(errno))));
            return true;
        }
        // LOCK_NB makes flock return at once instead of waiting. A lock won here goes again with
        // the close below, so the caller does not inherit it.
        const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
        ::close(fd);
        if (!held)
            return false;
        const MsgButton b = platform::ui().messageBox(
            MsgKind::Warning,
            full + QStringLiteral("\ropened and locked by another program.\rYou must close ") +
                QFileInfo(file).fileName() +
                QStringLiteral(" in other program\rbefore continuing.\rDo you wish to continue now?"),
            QString(), platform::Yes | platform::No, platform::Yes);
        // Yes repeats the whole test from stat, so a file removed meanwhile ends the loop with
        // false.
        if (b != platform::Yes)
            return true;
    }
}

bool ConvertFileToDotSeparators(const QString& file, ProgressSink& progress) {
    // The flag selects the direction: true for dots, false in the sister function for the locale's
    // separators.
    return ConvertFileSeparators(file.toStdString(), true, LocaleDecimalSeparator(), LocaleListSeparator(),
                                 progress);
}

bool ConvertFileToLocalSeparators(const QString& file, ProgressSink& progress) {
    return ConvertFileSeparators(file.toStdString(), false, LocaleDecimalSeparator(), LocaleListSeparator(),
                                 progress);
}

// Writes a text window's text as the file's bytes (Windows-1252) through a
// temporary file in the target's folder, so a failed write leaves the old
// file whole; tells the user when it fails.
bool WriteTextReplacing(const QString& path, const QString& text) {
    const std::string bytes = platform::toFileText(text);
    QSaveFile out(path);
    // Commit runs only after a complete write, and it alone puts the temporary file in the
    // target's place; without it QSaveFile discards the temporary.
    const bool ok =
        out.open(QIODevice::WriteOnly) &&
        out.write(bytes.data(), static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size()) &&
        out.commit();
    if (!ok)
        platform::ui().messageBox(platform::MsgKind::Error, CouldNotSaveText(path, out.errorString()));
    return ok;
}

} // namespace tavrel::app
