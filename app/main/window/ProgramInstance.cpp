#include "main/window/ProgramInstance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QUrl>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The first line of a hand-over; the file lines follow, one percent-encoded
// path each, and an empty line ends the request.
constexpr char kRequest[] = "open";
constexpr char kAnswer[] = "OK";
// The answer of a program that is ending: it takes no files.
constexpr char kEnding[] = "ENDING";
// A request is a list of paths: anything longer is no request of ours.
constexpr qsizetype kLongestRequest = 1 << 20;
// How long a second start waits for the running program, which may be
// busy for a moment (opening a large matrix, a dialog starting up).
constexpr int kAnswerMilliseconds = 20000;

// How long a second start waits between its tries.
constexpr int kRetryMilliseconds = 100;
constexpr int kEndingRetryMilliseconds = 250;

// A folder of this user that no one else may enter: only there can a lock
// and a socket not be taken or answered by someone else.
bool privateToThisUser(const struct stat& st) {
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

// The peer of a connected local socket runs as this user.
bool peerIsThisUser(qintptr descriptor) {
    struct ucred credentials {};
    socklen_t size = sizeof credentials;
    if (::getsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0)
        return false;
    return credentials.uid == ::getuid();
}

QString meetingName(const QString& workFolder) {
    QString key = QDir::cleanPath(QFileInfo(workFolder).absoluteFilePath());
    const QString canonical = QFileInfo(key).canonicalFilePath();
    if (!canonical.isEmpty())
        key = canonical;
    return QStringLiteral("tavrel-") +
           QString::fromLatin1(
               QCryptographicHash::hash(QFile::encodeName(key), QCryptographicHash::Sha256).toHex().left(24));
}

} // namespace

ProgramInstance::ProgramInstance(QObject* parent) : QObject(parent) {}

ProgramInstance::~ProgramInstance() {
    // The socket goes before the lock: a start that takes the lock next
    // finds no socket of ours left to answer it.
    if (server_)
        server_->close();
    if (lockFd_ >= 0)
        ::close(lockFd_);
}

QString ProgramInstance::MeetingFolder(const QString& runtimeFolder, const QString& temporaryFolder) {
    if (!runtimeFolder.isEmpty()) {
        struct stat st {};
        if (::stat(QFile::encodeName(runtimeFolder).constData(), &st) == 0 && privateToThisUser(st))
            return runtimeFolder;
    }
    // A runtime folder others may enter (mode 0755, say), or none: the
    // program's own folder in the temporary folder serves instead, so that
    // two programs still meet, whatever the runtime folder.
    if (temporaryFolder.isEmpty())
        return QString();
    const QString own = OwnMeetingFolder(temporaryFolder);
    const QByteArray path = QFile::encodeName(own);
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return QString();
    // Opened without following a link: a link planted in its place, or a
    // folder someone else made, is refused.
    const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return QString();
    struct stat st {};
    bool usable = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
    // Made by this user under a looser setting: only the owner may close it.
    if (usable && (st.st_mode & 077) != 0)
        usable = ::fchmod(fd, 0700) == 0;
    ::close(fd);
    return usable ? own : QString();
}

QString ProgramInstance::OwnMeetingFolder(const QString& temporaryFolder) {
    return QDir::cleanPath(temporaryFolder) + QStringLiteral("/tavrel-meeting-") +
           QString::number(::geteuid());
}

QString ProgramInstance::MeetingFolder() {
    return MeetingFolder(qEnvironmentVariable("XDG_RUNTIME_DIR"), QDir::tempPath());
}

ProgramInstance::Claim ProgramInstance::claim(const QString& workFolder, const QStringList& files) {
    const QString folder = MeetingFolder();
    if (folder.isEmpty())
        return Claim::NoPlace;
    const QString base = folder + QLatin1Char('/') + meetingName(workFolder);
    const QString socketPath = base + QStringLiteral(".socket");
    const QByteArray lockPath = QFile::encodeName(base + QStringLiteral(".lock"));
    QDeadlineTimer deadline(kAnswerMilliseconds);
    for (;;) {
        // The lock is the system's: it goes with the program that holds it,
        // however that program ends.
        const int fd = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0)
            return Claim::NoPlace;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            lockFd_ = fd;
            // A socket left by a program that ended without closing it.
            QLocalServer::removeServer(socketPath);
            server_ = new QLocalServer(this);
            server_->setSocketOptions(QLocalServer::UserAccessOption);
            connect(server_, &QLocalServer::newConnection, this, &ProgramInstance::accept);
            server_->listen(socketPath);
            return Claim::Own;
        }
        ::close(fd);
        const Answer answer = handOver(socketPath, files);
        if (answer == Answer::Taken)
            return Claim::HandedOver;
        if (answer == Answer::Ending) {
            // The running program is ending (asking whether to save, saving
            // its settings): wait for it as long as it answers, then work
            // alone, or hand the files over should it go on after all.
            deadline = QDeadlineTimer(kAnswerMilliseconds);
            QThread::msleep(kEndingRetryMilliseconds);
            continue;
        }
        if (deadline.hasExpired())
            return Claim::NoAnswer;
        // The running program has not begun to listen yet, or has just
        // ended: try again in a moment.
        QThread::msleep(kRetryMilliseconds);
    }
}

ProgramInstance::Answer ProgramInstance::handOver(const QString& socketPath, const QStringList& files) {
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(1000) || !peerIsThisUser(socket.socketDescriptor()))
        return Answer::None;
    QByteArray request = QByteArray(kRequest) + '\n';
    for (const QString& file : files)
        request += QUrl::toPercentEncoding(file) + '\n';
    request += '\n';
    socket.write(request);
    if (!socket.waitForBytesWritten(kAnswerMilliseconds))
        return Answer::None;
    QByteArray answer;
    const QDeadlineTimer deadline(kAnswerMilliseconds);
    while (!answer.contains('\n') && !deadline.hasExpired()) {
        socket.waitForReadyRead(static_cast<int>(deadline.remainingTime()));
        const QByteArray more = socket.readAll();
        if (more.isEmpty() && socket.state() != QLocalSocket::ConnectedState)
            break;
        answer += more;
    }
    if (answer.startsWith(QByteArray(kAnswer) + '\n'))
        return Answer::Taken;
    if (answer.startsWith(QByteArray(kEnding) + '\n'))
        return Answer::Ending;
    return Answer::None;
}

void ProgramInstance::accept() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!peerIsThisUser(socket->socketDescriptor())) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { read(socket); });
        read(socket);
    }
}

void ProgramInstance::read(QLocalSocket* socket) {
    QByteArray buffer = socket->property("request").toByteArray() + socket->readAll();
    const qsizetype end = buffer.indexOf("\n\n");
    if (end < 0) {
        if (buffer.size() > kLongestRequest)
            socket->abort();
        else
            socket->setProperty("request", buffer);
        return;
    }
    socket->setProperty("request", QByteArray());
    QList<QByteArray> lines = buffer.left(end).split('\n');
    if (lines.isEmpty() || lines.front() != kRequest) {
        socket->abort();
        return;
    }
    if (ending_) {
        // Files taken now would be dropped as the program ends.
        socket->write(QByteArray(kEnding) + '\n');
        socket->flush();
        socket->disconnectFromServer();
        return;
    }
    lines.removeFirst();
    QStringList files;
    for (const QByteArray& line : lines)
        if (!line.isEmpty())
            files << QUrl::fromPercentEncoding(line);
    socket->write(QByteArray(kAnswer) + '\n');
    socket->flush();
    socket->disconnectFromServer();
    emit filesArrived(files);
}
