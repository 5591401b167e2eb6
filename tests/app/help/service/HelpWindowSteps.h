// Steps of the help tests that start the program: the compiled help beside
// the program, and F1 pressed in the DCA set-up dialog while it runs modal,
// as the program runs it.
#pragma once

#include "MainFormFixture.h"

#include "help/HelpWindow.h"
#include "options/TDecoranaSetupForm.h"

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <functional>
#include "BuildPaths.h"

class HelpWindowFixture : public MainFormFixture {
  protected:
    void TearDown() override {
        delete help::HelpWindow::current();
        MainFormFixture::TearDown();
    }
    // The compiled help, as the build puts it beside the program.
    void installHelpCollection() {
        namespace fs = std::filesystem;
        const fs::path help = root.path() / "prog" / "help";
        fs::create_directories(help);
        for (const char* file : {"tavrel.qhc", "tavrel.qch"})
            fs::copy_file(fs::path(TAVREL_PROGRAM_DIR) / "help" / file, help / file,
                          fs::copy_options::overwrite_existing);
    }
    // Opens a main matrix of 8 x 6, then Ordination > DCA; in its set-up
    // dialog, shown modal and active, presses F1 and hands the dialog to
    // `inDialog`, then cancels it. False when the set-up never showed.
    bool pressF1InDcaSetup(TMainForm& f, const std::function<void(QDialog&)>& inDialog) {
        const std::filesystem::path mainFile = writeMatrix(userFiles() / "Plots.qel", 8, 6);
        fakeUi.fileAnswers.push_back(QString::fromStdString(mainFile.string()));
        f.action(QStringLiteral("OpenMain"))->trigger();
        modalAnswer = [&](QDialog& d) {
            if (!qobject_cast<TDecoranaSetupForm*>(&d)) {
                d.reject();
                return d.result();
            }
            QTimer::singleShot(0, &d, [&] {
                EXPECT_TRUE(QTest::qWaitForWindowExposed(&d));
                QApplication::setActiveWindow(&d);
                EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
                QTest::keyClick(d.windowHandle(), Qt::Key_F1);
                inDialog(d);
                d.reject();
            });
            return d.exec();
        };
        f.action(QStringLiteral("DCA"))->trigger();
        modalAnswer = nullptr; // it holds `inDialog`
        return shownModals.contains(QStringLiteral("DCA Setup"));
    }
};
