/*
 * Runs a first start of the real main window inside a temporary folder and closes it again through
 * the event loop. The global hooks for folders, printer, startup paths and modal windows are set
 * before the session and the form are built, and those without a scoped guard are reset by hand at
 * the end.
 */
#include "main/window/TMainForm.h"
#include "main/core/FileAssociations.h"
#include "platform/SpecialFolders.h"
#include "platform/SystemSeams.h"

#include "FakeUi.h"
#include "TempDir.h"
#include "session/core/Session.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QTimer>
#include <gtest/gtest.h>

TEST(MainForm, StartsAndClosesCleanly) {
    testsupport::TempDir root;
    testsupport::FakeUi fakeUi;
    platform::ScopedUi scopedUi(fakeUi);
    platform::ScopedSpecialFolders scopedFolders;
    platform::ScopedSystemSeams scopedSeams;
    const QString base = QString::fromStdString(root.path().string());
    platform::specialFolders().documents = [base] { return base + QStringLiteral("/docs/"); };
    platform::specialFolders().userData = [base] { return base + QStringLiteral("/work/"); };
    platform::systemSeams().printerAvailable = [] { return false; };
    tavrel::app::FileAssociationsEnabled() = false;
    TMainForm::startupPaths() = {base, base + QStringLiteral("/"), QString(), QString()};
    // The Getting Started window of a first start is closed unseen.
    QStringList modals;
    // The runner holds a reference to the local modals, so it must be cleared before the test
    // returns.
    TMainForm::ModalRunner() = [&modals](QDialog& dialog) {
        modals << dialog.windowTitle();
        dialog.reject();
        return dialog.result();
    };
    {
        // The form is destroyed before the session it was given, and both are gone before the ini
        // file is looked for.
        tavrel::app::Session session;
        TMainForm form(session);
        form.show();
        EXPECT_TRUE(form.windowTitle().startsWith(QStringLiteral("Tavrel 7.04")));
        // The zero timer fires only once events are processed, so the close comes from the event
        // loop.
        QTimer::singleShot(0, &form, &QWidget::close);
        QApplication::processEvents();
        QApplication::processEvents();
        EXPECT_FALSE(form.isVisible());
    }
    EXPECT_TRUE(QDir(base + QStringLiteral("/work")).exists(QStringLiteral("TAVREL7.ini")));
    EXPECT_EQ(modals, QStringList{QStringLiteral("Getting Started")});
    TMainForm::ModalRunner() = nullptr;
    TMainForm::startupPaths() = {};
    tavrel::app::FileAssociationsEnabled() = true;
    QDir::setCurrent(QDir::tempPath());
}
