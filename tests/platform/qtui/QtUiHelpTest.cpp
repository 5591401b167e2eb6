// The real message box with a Help button: Help runs the help request and
// leaves the box open; the box answers with the button that closed it. A
// box without a help request shows no Help button, even when asked for one.
#include "platform/QtUi.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

namespace {

// Presses the given buttons of the modal message box in turn, one per tick.
struct Presser {
    std::vector<QMessageBox::StandardButton> presses;
    QStringList buttonTexts;
    QTimer timer;
    Presser() {
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || presses.empty())
                return;
            buttonTexts.clear();
            for (QAbstractButton* b : box->buttons())
                buttonTexts << b->text();
            QAbstractButton* b = box->button(presses.front());
            presses.erase(presses.begin());
            if (b)
                b->click();
            else
                box->done(QMessageBox::Cancel);
        });
        timer.start();
    }
};

} // namespace

TEST(QtUiHelpTest, HelpButtonRunsTheRequestAndKeepsTheBoxOpen) {
    platform::QtUi ui;
    Presser presser;
    presser.presses = {QMessageBox::Help, QMessageBox::Help, QMessageBox::Yes};
    int helps = 0;
    const platform::MsgButton answer =
        ui.messageBox(platform::MsgKind::Warning, QStringLiteral("Question"), QString(),
                      platform::Yes | platform::Cancel, platform::Yes, [&helps] { ++helps; });
    EXPECT_EQ(helps, 2);
    EXPECT_EQ(answer, platform::Yes);
}

TEST(QtUiHelpTest, NoHelpRequestNoHelpButton) {
    platform::QtUi ui;
    Presser presser;
    presser.presses = {QMessageBox::Ok};
    const platform::MsgButton answer =
        ui.messageBox(platform::MsgKind::Information, QStringLiteral("Note"), QString(),
                      platform::Ok | platform::Help, platform::Ok, {});
    EXPECT_EQ(answer, platform::Ok);
    EXPECT_EQ(presser.buttonTexts.size(), 1) << presser.buttonTexts.join(QLatin1Char(',')).toStdString();
}
