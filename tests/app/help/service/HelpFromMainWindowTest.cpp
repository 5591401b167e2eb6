// Help as a user reaches it in the running program: Help > Contents, and
// F1 in the PCA set-up dialog opened from Ordination > PCA. The program
// folder of the fixture holds only the pages a test puts there.
#include "MainFormFixture.h"

#include "matrix/core/TChildParams.h"
#include "options/TPCASetupForm.h"

#include <QAction>
#include <QApplication>
#include <QTest>

namespace {

namespace fs = std::filesystem;
namespace app = tavrel::app;

class HelpFromMainWindowTest : public MainFormFixture {
  protected:
    // Opens a main matrix, then Ordination > PCA, pressing F1 in its set-up.
    void pressF1InPcaSetup(TMainForm& f) {
        const fs::path mainFile = writeMatrix(userFiles() / "Plots.qel", 6, 4);
        fakeUi.fileAnswers.push_back(QString::fromStdString(mainFile.string()));
        f.action(QStringLiteral("OpenMain"))->trigger();
        ASSERT_NE(app::SlotRecord(app::MainSlot).window, nullptr) << fakeUi.lastMessage().toStdString();
        modalAnswer = [&](QDialog& d) {
            if (qobject_cast<TPCASetupForm*>(&d)) {
                d.show();
                QApplication::setActiveWindow(&d);
                EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
                QTest::keyClick(&d, Qt::Key_F1);
            }
            d.reject();
            return d.result();
        };
        f.action(QStringLiteral("PCA"))->trigger();
        ASSERT_TRUE(shownModals.contains(QStringLiteral("Principal Components Analysis Setup")));
    }
};

TEST_F(HelpFromMainWindowTest, ContentsOpensTheContentsPage) {
    installHelpPages({"index.html"});
    TMainForm& f = start();
    fakeUi.openedUrls.clear();
    f.action(QStringLiteral("Contents"))->trigger();
    EXPECT_EQ(fakeUi.openedUrls, QList<QUrl>{helpPageUrl("index.html")});
    stop();
}

TEST_F(HelpFromMainWindowTest, F1InThePcaSetupOpensThePcaPage) {
    installHelpPages({"pca.html"});
    TMainForm& f = start();
    fakeUi.openedUrls.clear();
    pressF1InPcaSetup(f);
    EXPECT_EQ(fakeUi.openedUrls, QList<QUrl>{helpPageUrl("pca.html")});
    stop();
}

TEST_F(HelpFromMainWindowTest, F1WithoutThePageSaysSo) {
    TMainForm& f = start();
    fakeUi.openedUrls.clear();
    fakeUi.messages.clear();
    pressF1InPcaSetup(f);
    EXPECT_TRUE(fakeUi.openedUrls.isEmpty());
    bool told = false;
    for (const testsupport::ShownMessage& m : fakeUi.messages)
        told = told || (m.text.startsWith(QStringLiteral("The help page for this topic is missing")) &&
                        m.text.contains(QStringLiteral("pca.html")));
    EXPECT_TRUE(told) << fakeUi.lastMessage().toStdString();
    stop();
}

} // namespace
