// One program per user and work folder. The work folder's files (the
// results, graph files, work matrices, options and settings) belong to the
// program working in it: a second start, as a second double-click on a
// project in a file manager makes, hands the files it was given to the
// program already running, which opens them, and ends without reading or
// writing any of those files.
//
// The programs meet through a lock and a local socket named after the work
// folder, in the user's runtime folder when it is private to the user, or
// else in a private folder of the program's own in the temporary folder;
// each side makes sure that the other runs as the same user. A program
// that is ending takes no files: the later start waits until it has ended
// (or has gone on after all) and then works alone or hands the files over.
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
        NoPlace,    // no private place to meet other programs was found
    };

    explicit ProgramInstance(QObject* parent = nullptr);
    ~ProgramInstance() override;
    ProgramInstance(const ProgramInstance&) = delete;
    ProgramInstance& operator=(const ProgramInstance&) = delete;

    // Claims `workFolder` for this program, or hands `files` (full paths)
    // to the program that holds it.
    Claim claim(const QString& workFolder, const QStringList& files);

    // The folder where the programs of this user meet: `runtimeFolder`
    // when it is a folder of this user that no one else may enter, else
    // "tavrel-<user id>" in `temporaryFolder`, made private (mode 0700) or
    // found so, never through a link; empty when neither will do.
    static QString MeetingFolder(const QString& runtimeFolder, const QString& temporaryFolder);
    // The meeting folder of this program's environment.
    static QString MeetingFolder();
    // The program's own meeting folder in `temporaryFolder`.
    static QString OwnMeetingFolder(const QString& temporaryFolder);

    // Set as the program begins to end, and cleared when it goes on after
    // all: an ending program answers a later start that it takes no files.
    void setEnding(bool ending) { ending_ = ending; }

  signals:
    // Files handed over by a later start; empty when it named none (the
    // window is then only brought to the front).
    void filesArrived(const QStringList& files);

  private:
    void accept();
    void read(QLocalSocket* socket);
    enum class Answer { Taken, Ending, None };
    Answer handOver(const QString& socketPath, const QStringList& files);

    int lockFd_ = -1;
    QLocalServer* server_ = nullptr;
    bool ending_ = false;
};
