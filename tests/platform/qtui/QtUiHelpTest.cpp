// The real help service answers every request: without the help pages it
// tells the user so instead of doing nothing.
#include "platform/QtUi.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

TEST(QtUiHelpTest, AMissingHelpPageIsReportedNotIgnored) {
    platform::QtUi ui;
    QString shown;
    QTimer closer;
    closer.setInterval(10);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shown = box->text();
            box->done(QMessageBox::Ok);
        }
    });
    closer.start();
    // No "help" folder lies beside the test program.
    ui.showHelp(QStringLiteral("424242"));
    closer.stop();
    EXPECT_TRUE(shown.contains(QStringLiteral("help pages are not installed"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("424242"))) << shown.toStdString();
}
