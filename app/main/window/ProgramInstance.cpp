#include "main/window/ProgramInstance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>
#include <QUrl>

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
// A request is a list of paths: anything longer is no request of ours.
constexpr qsizetype kLongestRequest = 1 << 20;
// How long a second start waits for the running program, which may be
// busy for a moment (opening a large matrix, a dialog starting up).
constexpr int kAnswerMilliseconds = 20000;

// The user's runtime folder, when it is private to this user: only there
// can a lock and a socket not be taken or answered by someone else.
QString privateRuntimeFolder() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        return QString();
    struct stat st {};
    if (::stat(QFile::encodeName(folder).constData(), &st) != 0 || !S_ISDIR(st.st_mode) ||
        st.st_uid != ::getuid() || (st.st_mode & 077) != 0)
        return QString();
    return folder;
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

ProgramInstance::Claim ProgramInstance::claim(const QString& workFolder, const QStringList& files) {
    const QString folder = privateRuntimeFolder();
    if (folder.isEmpty())
        return Claim::Own;
    const QString base = folder + QLatin1Char('/') + meetingName(workFolder);
    const QString socketPath = base + QStringLiteral(".socket");
    const QByteArray lockPath = QFile::encodeName(base + QStringLiteral(".lock"));
    const QDeadlineTimer deadline(kAnswerMilliseconds);
    for (;;) {
        // The lock is the system's: it goes with the program that holds it,
        // however that program ends.
        const int fd = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0)
            return Claim::Own;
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
        const Claim handed = handOver(socketPath, files);
        if (handed == Claim::HandedOver || deadline.hasExpired())
            return handed;
        // The running program has not begun to listen yet, or has just
        // ended: try again in a moment.
        QThread::msleep(100);
    }
}

ProgramInstance::Claim ProgramInstance::handOver(const QString& socketPath, const QStringList& files) {
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(1000) || !peerIsThisUser(socket.socketDescriptor()))
        return Claim::NoAnswer;
    QByteArray request = QByteArray(kRequest) + '\n';
    for (const QString& file : files)
        request += QUrl::toPercentEncoding(file) + '\n';
    request += '\n';
    socket.write(request);
    if (!socket.waitForBytesWritten(kAnswerMilliseconds))
        return Claim::NoAnswer;
    QByteArray answer;
    const QDeadlineTimer deadline(kAnswerMilliseconds);
    while (!answer.contains('\n') && !deadline.hasExpired()) {
        socket.waitForReadyRead(static_cast<int>(deadline.remainingTime()));
        const QByteArray more = socket.readAll();
        if (more.isEmpty() && socket.state() != QLocalSocket::ConnectedState)
            break;
        answer += more;
    }
    return answer.startsWith(QByteArray(kAnswer) + '\n') ? Claim::HandedOver : Claim::NoAnswer;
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
