// One program per user and work folder. The work folder's files (the
// results, graph files, work matrices, options and settings) belong to the
// program working in it: a second start, as a second double-click on a
// project in a file manager makes, hands the files it was given to the
// program already running, which opens them, and ends without reading or
// writing any of those files.
//
// The programs meet through a lock and a local socket in the user's private
// runtime folder, named after the work folder; each side makes sure that
// the other runs as the same user.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QLocalServer;
class QLocalSocket;

class ProgramInstance : public QObject {
    Q_OBJECT

  public:
    enum class Claim {
        Own,        // this program works in the work folder
        HandedOver, // another program works in it and took the files
        NoAnswer,   // another program works in it but did not answer
    };

    explicit ProgramInstance(QObject* parent = nullptr);
    ~ProgramInstance() override;
    ProgramInstance(const ProgramInstance&) = delete;
    ProgramInstance& operator=(const ProgramInstance&) = delete;

    // Claims `workFolder` for this program, or hands `files` (full paths)
    // to the program that holds it. A program that cannot meet others (no
    // private runtime folder) works on its own.
    Claim claim(const QString& workFolder, const QStringList& files);

  signals:
    // Files handed over by a later start; empty when it named none (the
    // window is then only brought to the front).
    void filesArrived(const QStringList& files);

  private:
    void accept();
    void read(QLocalSocket* socket);
    Claim handOver(const QString& socketPath, const QStringList& files);

    int lockFd_ = -1;
    QLocalServer* server_ = nullptr;
};
