// Tools > Memory Requirements and Help > Check For Software Updates from
// the main window. The update check talks to a test server on 127.0.0.1
// that records every request; nothing but the version file is fetched and
// nothing is written or started.
#include "options/core/OptionValues.h"
#include "base/DialogControls.h"

#include "MainFormFixture.h"

#include "main/commands/TMainOptionsForm.h"
#include "main/commands/TMemoryRequirementsForm.h"
#include "main/commands/TSoftwareUpdateForm.h"
#include "matrix/core/TChildParams.h"
#include "platform/SystemSeams.h"

#include "TempDir.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <filesystem>
#include "session/core/Session.h"
#include "BuildPaths.h"

namespace fs = std::filesystem;
namespace app = tavrel::app;

namespace {

// Answers every request with `body` and records the request lines.
class VersionServer {
  public:
    VersionServer() {
        // Port 0 lets the system pick a free port, so no fixed number can collide with another
        // process. address() reads the chosen port back, which works only once listen() has run.
        server_.listen(QHostAddress::LocalHost, 0);
        // One newConnection signal can stand for several waiting sockets, so the loop drains the
        // queue. Nothing is answered until the event loop runs, so the code that sends the request
        // has to keep it running while it waits.
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    // A request may arrive in pieces, so bytes are gathered until the blank line
                    // that ends the headers. The buffer belongs to the server and not to the
                    // socket, so requests have to come one after another.
                    buffer_ += socket->readAll();
                    if (!buffer_.contains("\r\n\r\n"))
                        return;
                    requests << QString::fromLatin1(buffer_.left(buffer_.indexOf("\r\n")));
                    buffer_.clear();
                    // The body is read when the answer is written, so a test can change it between
                    // two checks. Content-Length counts bytes: "7.04\r\n" gives 6.
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: " + contentType + "\r\nContent-Length: " +
                                  QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
                    // Closes only after the bytes still waiting have been written, so the answer
                    // is not cut short.
                    socket->disconnectFromHost();
                });
                // The socket is emitting this signal itself, so its deletion is put off until
                // control is back in the event loop.
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    // Ends in a slash because page names are appended to it directly.
    QString address() const { return QStringLiteral("http://127.0.0.1:%1/").arg(server_.serverPort()); }

    QByteArray body;
    QByteArray contentType = "text/plain";
    QStringList requests;

  private:
    QTcpServer server_;
    QByteArray buffer_;
};

class MemoryAndUpdateTest : public MainFormFixture {
  protected:
    void trigger(const char* name) { triggerMenu(*form, name); }
    // The tests call this after start() and before the command, so they rely on the address being
    // picked up from the ini file when the check runs.
    void useServer(const QString& address) {
        testsupport::writeFileBytes(work() / "TAVREL7.ini",
                                    "[Software Update]\r\nAddress=" + address.toStdString() + "\r\n");
    }
};

// setText() alone emits textChanged but not textEdited, which Qt keeps for edits by the user.
// Emitting it by hand makes the form react as if the text had been typed.
void type(QLineEdit* edit, const QString& text) {
    edit->setText(text);
    emit edit->textEdited(text);
}

} // namespace

TEST_F(MemoryAndUpdateTest, MemoryRequirementsFollowTheSizesTyped) {
    // The cast comes before the shift so that 8 << 30, which is 8589934592 bytes or 8 GiB, is
    // computed in 64 bits.
    platform::systemSeams().availableMemory = [] { return std::uint64_t(8) << 30; };
    start();
    const fs::path community = userFiles() / "Community.qel";
    // The test opens a copy in the user's folder, so the shipped example stays out of reach of
    // anything done to the open matrix.
    fs::copy_file(fs::path(TAVREL_EXAMPLES_DIR) / "Community.qel", community);
    form->ReOpenClick(app::MainSlot, QString::fromStdString(community.string()));
    settle();
    const app::TChildParams& main = tavrel::app::Session::current().slotTable().record(app::MainSlot);
    ASSERT_NE(main.window, nullptr);

    // Filled while the dialog is open and checked after it has closed. They start empty, so if the
    // form never appears the comparisons below fail instead of passing unnoticed.
    QString rowsShown, secondRowsShown, available;
    QString mrppRun, mrbpRun, mrppLabelStyle, speciesLists, pcaRun;
    QString zeroSpeciesLists, zeroRun;
    modalAnswer = [&](QDialog& d) {
        auto* m = dynamic_cast<TMemoryRequirementsForm*>(&d);
        if (!m) {
            d.reject();
            return d.result();
        }
        rowsShown = ControlOf<QLineEdit>(*m, "MainRowsEdit")->text();
        secondRowsShown = ControlOf<QLineEdit>(*m, "SecondRowsEdit")->text();
        available = ControlOf<QLabel>(*m, "AvailableMemoryLabel")->text();
        // Finds the operation by its text and takes the label at the same index in the other list.
        // This needs both groups of labels to be created in the same order; a name not found gives
        // "(missing)", which no check accepts.
        const auto label = [m](const char* op, bool run) {
            const QList<QLabel*> operations = m->findChildren<QLabel*>(QStringLiteral("OperationLabels"));
            const QList<QLabel*> shown =
                m->findChildren<QLabel*>(run ? QStringLiteral("RunLabels") : QStringLiteral("MemoryLabels"));
            for (qsizetype i = 0; i < operations.size(); ++i)
                if (operations[i]->text() == QLatin1String(op))
                    return shown[i]->text();
            return QStringLiteral("(missing)");
        };
        // 16384 is the first row count at which MRPP and MRBP are refused; the estimate's own test
        // shows 16383 still passing. The columns keep the values of the open matrix, and PCA must
        // still say Yes.
        type(ControlOf<QLineEdit>(*m, "MainRowsEdit"), QStringLiteral("16384"));
        mrppRun = label("MRPP", true);
        mrbpRun = label("Blocked MRPP (MRBP) *", true);
        mrppLabelStyle = ControlOf<QLabel>(*m, "MRPPLabel1")->styleSheet();
        pcaRun = label("PCA", true);
        for (QLineEdit* e :
             {ControlOf<QLineEdit>(*m, "MainRowsEdit"), ControlOf<QLineEdit>(*m, "MainColsEdit"),
              ControlOf<QLineEdit>(*m, "SecondRowsEdit"), ControlOf<QLineEdit>(*m, "SecondColsEdit")})
            type(e, QStringLiteral("0"));
        // With every size at zero only the constant term is left: 1.25 x 42000 = 52500 bytes, or
        // 0.0501 mb. That is just over the 0.05 limit, so the text is "0.1 mb" and not "< 0.05
        // mb".
        zeroSpeciesLists = label("Species Lists", false);
        zeroRun = label("Species Lists", true);
        d.accept();
        return d.result();
    };
    trigger("MemoryRequirements");
    EXPECT_EQ(rowsShown, QString::number(main.dataRows));
    EXPECT_EQ(secondRowsShown, QStringLiteral("0"));
    EXPECT_TRUE(available.endsWith(QStringLiteral(" mb"))) << available.toStdString();
    EXPECT_EQ(mrppRun, QStringLiteral("No"));
    EXPECT_EQ(mrbpRun, QStringLiteral("No"));
    EXPECT_TRUE(mrppLabelStyle.contains(QStringLiteral("red")));
    EXPECT_EQ(pcaRun, QStringLiteral("Yes"));
    // No taxalists7 beside the program: 1.25 x 42000 bytes.
    EXPECT_EQ(zeroSpeciesLists, QStringLiteral("0.1 mb"));
    EXPECT_EQ(zeroRun, QStringLiteral("Yes"));
}

TEST_F(MemoryAndUpdateTest, AnEqualVersionIsUpToDateAndADifferentOneOnlyOffersThePage) {
    VersionServer server;
    start();
    useServer(server.address());

    // The version file as editors leave it, with a line end: up to date.
    server.body = "7.04\r\n";
    fakeUi.messages.clear();
    trigger("CheckForUpdates");
    // Stops the test here when no request came, because the next line reads the first entry.
    ASSERT_EQ(server.requests.size(), 1);
    EXPECT_EQ(server.requests[0], QStringLiteral("GET /downloads/TavrelVersion7.txt HTTP/1.1"));
    EXPECT_EQ(fakeUi.lastMessage(), QStringLiteral("Tavrel is up to date."));

    // Another version: the exact question; Cancel opens nothing.
    server.body = "7.05";
    // The answer has to be queued before the command runs, since the question is asked and
    // answered inside trigger().
    fakeUi.buttonAnswers.push_back(platform::Cancel);
    trigger("CheckForUpdates");
    EXPECT_EQ(fakeUi.lastMessage(), QStringLiteral("7.05 is current version\r\r7.04 is your version\r\r"
                                                   "Do you want to update now?"));
    EXPECT_TRUE(fakeUi.openedUrls.isEmpty());

    // Yes opens the update page in the browser, and that is all.
    fakeUi.buttonAnswers.push_back(platform::Yes);
    trigger("CheckForUpdates");
    ASSERT_EQ(fakeUi.openedUrls.size(), 1);
    // The page lies under the same configured address as the version file, so a changed address
    // moves both.
    EXPECT_EQ(fakeUi.openedUrls[0].toString(), server.address() + QStringLiteral("tavrel7fixes.htm"));
    EXPECT_EQ(server.requests.size(), 3); // the version file each time, nothing else
    for (const char* file : {"Fixes.exe", "tavrel7fixes.zip", "QelUpdate.txt"})
        EXPECT_FALSE(fs::exists(work() / file)) << file;
}

// A server that answers the version file with a web page (a portal, an
// error page): no version is read from it and nothing is offered.
TEST_F(MemoryAndUpdateTest, AWebPageInPlaceOfTheVersionSaysTheCheckCouldNotBeMade) {
    VersionServer server;
    server.contentType = "text/html";
    start();
    useServer(server.address());
    // The second body holds a version number inside its markup and the third starts with one, yet
    // neither may be taken for a version. All four are sent as text/html.
    for (const char* body : {"<!DOCTYPE html>\r\n<html><body>Not here</body></html>",
                             "<html><head><title>7.05</title></head></html>", "7.05 beta", "..."}) {
        server.body = body;
        // Emptied in each round so that the count of one below covers this check alone.
        fakeUi.messages.clear();
        trigger("CheckForUpdates");
        ASSERT_EQ(fakeUi.messages.size(), 1) << body;
        EXPECT_EQ(fakeUi.messages[0].kind, platform::MsgKind::Error) << body;
        EXPECT_TRUE(fakeUi.lastMessage().contains(QStringLiteral("could not be made"))) << body;
        EXPECT_FALSE(fakeUi.lastMessage().contains(QStringLiteral("current version"))) << body;
    }
    EXPECT_EQ(server.requests.size(), 4);
    EXPECT_TRUE(fakeUi.openedUrls.isEmpty());
}

TEST_F(MemoryAndUpdateTest, AnUnreachableServerIsReported) {
    // A listening socket closed again: its port refuses the connection.
    QString address;
    {
        QTcpServer gone;
        gone.listen(QHostAddress::LocalHost, 0);
        address = QStringLiteral("http://127.0.0.1:%1/").arg(gone.serverPort());
    }
    // The listener has left its scope by now, so the port in the address is a real one with nobody
    // behind it.
    start();
    useServer(address);
    trigger("CheckForUpdates");
    EXPECT_TRUE(fakeUi.lastMessage().startsWith(QStringLiteral("Error ")))
        << fakeUi.lastMessage().toStdString();
    // Only the frame of the message is checked; the error's number and wording between these parts
    // are left open.
    EXPECT_TRUE(fakeUi.lastMessage().contains(QStringLiteral(" Description ")));
    EXPECT_TRUE(fakeUi.openedUrls.isEmpty());
    // The help's section on the check names this answer besides the two a
    // reachable server gives.
    const std::string help =
        testsupport::readFileBytes(fs::path(TAVREL_PROGRAM_DIR) / "help" / "main-window.html");
    const std::size_t section = help.find("id=\"updates\"");
    ASSERT_NE(section, std::string::npos);
    // Cuts the section from its id to the next h2 heading. If none follows, the length becomes
    // huge and substr() stops at the end of the text.
    const std::string updates = help.substr(section, help.find("<h2", section + 1) - section);
    EXPECT_NE(updates.find("\"Tavrel is up to date.\""), std::string::npos);
    // The line break is part of the text searched for, so rewrapping this paragraph of the help
    // makes the test fail.
    EXPECT_NE(updates.find("cannot be\nreached"), std::string::npos) << updates;
    EXPECT_NE(updates.find("\"Error 3 Description Host"), std::string::npos) << updates;
}

// The reminder window, reached from the Preferences' "View" button: its
// check box is stored whatever closes it, and "Check Now" runs the check.
TEST_F(MemoryAndUpdateTest, TheReminderStoresItsSwitchAndChecksNow) {
    VersionServer server;
    server.body = "7.04";
    start();
    useServer(server.address());
    // Starts switched off, so finding it on afterwards proves that the reminder stored it.
    form->settings().options.SuppressSoftwareUpdateMsg = false;
    int reminders = 0;
    // Captured by reference, so flipping it later makes the same handler press the other button on
    // the second pass.
    bool checkNow = true;
    modalAnswer = [&](QDialog& d) {
        if (auto* prefs = dynamic_cast<TMainOptionsForm*>(&d)) {
            // The click opens the reminder, which comes back into this same handler before click()
            // returns. Only then are the Preferences cancelled, and the reminder's switch must
            // survive that.
            prefs->findChildren<QPushButton*>(QStringLiteral("ViewButtons"))
                .at(TMainOptionsForm::SoftwareUpdates)
                ->click();
            ControlOf<QPushButton>(*prefs, "CancelButton")->click();
            return prefs->result();
        }
        if (auto* reminder = dynamic_cast<TSoftwareUpdateForm*>(&d)) {
            ++reminders;
            EXPECT_EQ(reminder->windowTitle(), QStringLiteral("Software Updates"));
            ControlOf<QCheckBox>(*reminder, "SuppressSoftwareUpdateCheckBox")->setChecked(true);
            (checkNow ? ControlOf<QPushButton>(*reminder, "CheckNowBtn")
                      : ControlOf<QPushButton>(*reminder, "DoThisLaterButton"))
                ->click();
            return reminder->result();
        }
        d.reject();
        return d.result();
    };
    trigger("Preferences");
    EXPECT_EQ(reminders, 1);
    EXPECT_TRUE(form->settings().options.SuppressSoftwareUpdateMsg);
    EXPECT_EQ(server.requests.size(), 1);
    EXPECT_EQ(fakeUi.lastMessage(), QStringLiteral("Tavrel is up to date."));

    checkNow = false;
    trigger("Preferences");
    EXPECT_EQ(reminders, 2);
    // Still the one request of the first pass.
    EXPECT_EQ(server.requests.size(), 1); // "Do This Later" asks nothing
}
