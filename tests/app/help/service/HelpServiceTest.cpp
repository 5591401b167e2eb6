// The help service on its own: a topic opens its page (with its section) in
// the help window through the Ui seam; a page that cannot be shown is told to
// the user, naming it; a web address the desktop cannot open is told too;
// the Help button of a message box and F1 in a dialog reach the service.
#include "help/HelpService.h"

#include "base/DialogButtons.h"
#include "platform/HelpViewer.h"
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

    static QUrl topicUrl(const QString& page, const QString& fragment = QString()) {
        QUrl url(QStringLiteral("qthelp://org.tavrel.help/doc/") + page);
        if (!fragment.isEmpty())
            url.setFragment(fragment);
        return url;
    }

    testsupport::TempDir dir;
    testsupport::FakeUi ui;
    platform::ScopedUi scoped{ui};
};

TEST_F(HelpServiceTest, TopicOpensItsPageAtItsSection) {
    EXPECT_TRUE(help::HelpService::show(help::Contents));
    EXPECT_TRUE(help::HelpService::show(help::PageSetup));
    EXPECT_EQ(ui.helpPages,
              (QList<QUrl>{topicUrl(QStringLiteral("index.html")),
                           topicUrl(QStringLiteral("graph-output.html"), QStringLiteral("page-setup"))}));
    EXPECT_TRUE(ui.openedUrls.isEmpty()) << "help needs no web browser";
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(HelpServiceTest, PageThatCannotBeShownIsTold) {
    ui.showHelpResult = false;
    EXPECT_FALSE(help::HelpService::show(help::Pca));
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(
        ui.lastMessage().startsWith(QStringLiteral("The help page could not be opened in the help window")))
        << ui.lastMessage().toStdString();
    EXPECT_TRUE(ui.lastMessage().contains(QStringLiteral("pca.html"))) << ui.lastMessage().toStdString();
}

TEST_F(HelpServiceTest, MissingHelpCollectionIsToldNamingPageAndCollection) {
    // The real help window, with no collection in the program's help folder.
    ui.realHelpWindow = true;
    EXPECT_FALSE(help::HelpService::show(help::Pca));
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(ui.lastMessage().contains(QStringLiteral("pca.html"))) << ui.lastMessage().toStdString();
    EXPECT_TRUE(ui.lastMessage().contains(QStringLiteral("tavrel.qhc"))) << ui.lastMessage().toStdString();
}

TEST_F(HelpServiceTest, WebAddressTheDesktopCannotOpenIsTold) {
    const QUrl address(QStringLiteral("https://www.example.org/book.htm"));
    EXPECT_TRUE(platform::openWebAddress(address));
    EXPECT_TRUE(ui.messages.isEmpty());
    ui.openDesktopResult = false;
    EXPECT_FALSE(platform::openWebAddress(address));
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(ui.lastMessage().contains(address.toString())) << ui.lastMessage().toStdString();
    EXPECT_EQ(ui.openedUrls, (QList<QUrl>{address, address}));
}

TEST_F(HelpServiceTest, HelpButtonOfAMessageBoxOpensThePageAndLeavesTheBoxOpen) {
    ui.buttonAnswers = {platform::Help, platform::Yes};
    const platform::MsgButton answer = platform::ui().messageBox(
        platform::MsgKind::Warning, QStringLiteral("Reserved"), QString(), platform::Yes | platform::Cancel,
        platform::Yes, help::helpFor(help::ReservedFileName));
    EXPECT_EQ(answer, platform::Yes);
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(ui.messages.front().hasHelp);
    EXPECT_EQ(ui.helpPages, QList<QUrl>{topicUrl(QStringLiteral("data-importing.html"))});
}

TEST_F(HelpServiceTest, F1AndHelpInADialogWithTheSharedButtons) {
    QDialog dialog;
    QDialogButtonBox* buttons = graphs::makeOkCancelHelpBox(dialog, help::Resolution);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    QTest::keyClick(&dialog, Qt::Key_F1);
    buttons->button(QDialogButtonBox::Help)->click();
    const QUrl page = topicUrl(QStringLiteral("graph-output.html"), QStringLiteral("resolution"));
    EXPECT_EQ(ui.helpPages, (QList<QUrl>{page, page}));
    EXPECT_TRUE(dialog.isVisible()); // help leaves the dialog open
}

} // namespace
