// The help service on its own: a topic opens its page (with its section)
// through the desktop seam; a missing page or a failed open is told to the
// user; the Help button of a message box and F1 in a dialog reach it.
#include "help/HelpService.h"

#include "graphs/common/DialogButtons.h"
#include "platform/Ui.h"

#include "FakeUi.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QTest>

namespace {

namespace fs = std::filesystem;

class HelpServiceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        help::HelpService::setProgramFolder(QString::fromStdString(dir.path().string()));
    }
    void TearDown() override { help::HelpService::setProgramFolder(QString()); }

    void installPage(const std::string& page) {
        fs::create_directories(dir.path() / "help");
        testsupport::writeFileBytes(dir.path() / "help" / page, "<!DOCTYPE html>\n<title>t</title>\n");
    }
    QUrl pageUrl(const std::string& page, const QString& fragment = QString()) const {
        QUrl url = QUrl::fromLocalFile(QString::fromStdString((dir.path() / "help" / page).string()));
        if (!fragment.isEmpty())
            url.setFragment(fragment);
        return url;
    }

    testsupport::TempDir dir;
    testsupport::FakeUi ui;
    platform::ScopedUi scoped{ui};
};

TEST_F(HelpServiceTest, TopicOpensItsPageAtItsSection) {
    installPage("index.html");
    installPage("graph-output.html");
    EXPECT_TRUE(help::HelpService::show(help::Contents));
    EXPECT_TRUE(help::HelpService::show(help::PageSetup));
    EXPECT_EQ(ui.openedUrls, (QList<QUrl>{pageUrl("index.html"),
                                          pageUrl("graph-output.html", QStringLiteral("page-setup"))}));
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(HelpServiceTest, MissingPageOrFailedOpenIsTold) {
    // No page: nothing is opened, the user learns which file is missing.
    EXPECT_FALSE(help::HelpService::show(help::Pca));
    EXPECT_TRUE(ui.openedUrls.isEmpty());
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(ui.lastMessage().contains(QStringLiteral("pca.html"))) << ui.lastMessage().toStdString();
    EXPECT_TRUE(ui.lastMessage().startsWith(QStringLiteral("The help page for this topic is missing")));

    // A page the desktop cannot open.
    installPage("pca.html");
    ui.openDesktopResult = false;
    EXPECT_FALSE(help::HelpService::show(help::Pca));
    ASSERT_EQ(ui.messages.size(), 2);
    EXPECT_TRUE(ui.lastMessage().startsWith(QStringLiteral("The help page could not be opened")));
}

TEST_F(HelpServiceTest, HelpButtonOfAMessageBoxOpensThePageAndLeavesTheBoxOpen) {
    installPage("data-importing.html");
    ui.buttonAnswers = {platform::Help, platform::Yes};
    const platform::MsgButton answer = platform::ui().messageBox(
        platform::MsgKind::Warning, QStringLiteral("Reserved"), QString(), platform::Yes | platform::Cancel,
        platform::Yes, help::helpFor(help::ReservedFileName));
    EXPECT_EQ(answer, platform::Yes);
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(ui.messages.front().hasHelp);
    EXPECT_EQ(ui.openedUrls, QList<QUrl>{pageUrl("data-importing.html")});
}

TEST_F(HelpServiceTest, F1AndHelpInADialogWithTheSharedButtons) {
    installPage("graph-output.html");
    QDialog dialog;
    QDialogButtonBox* buttons = graphs::makeOkCancelHelpBox(dialog, help::Resolution);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    QTest::keyClick(&dialog, Qt::Key_F1);
    buttons->button(QDialogButtonBox::Help)->click();
    const QUrl page = pageUrl("graph-output.html", QStringLiteral("resolution"));
    EXPECT_EQ(ui.openedUrls, (QList<QUrl>{page, page}));
    EXPECT_TRUE(dialog.isVisible()); // help leaves the dialog open
}

} // namespace
